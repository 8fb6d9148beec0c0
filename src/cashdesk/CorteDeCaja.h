#pragma once

// "Corte de Caja": the amounts counted in the drawer for a date and user, the fund, and
// "Procesar Corte de Caja", which stores them, prints the cut's ticket with what the drawer
// should hold and, in shift mode, closes the user's shift. An MDI screen, a new one per opening;
// the window mirrors the day's counted row: locked while a processed row exists, until
// "Desbloquear Corte".

#include "cashdesk/ImpresionCorte.h"

#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TFrmCorteDeCaja : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCorteDeCaja(QWidget* parent = nullptr);
    ~TFrmCorteDeCaja() override;

    // Loads the counted row of the chosen date and user into the boxes and sets their lock.
    void ActivarTxt();
    void BtnProcesarClick();
    void BitBtn1Click();
    void BitBtn3Click();

    // What the last processing printed and closed.
    const std::optional<zant::cashdesk::TResultadoCorte>& UltimoCorte() const { return ultimo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int UsuarioDelCorte() const;
    void CargarUsuarios();
    QLineEdit* Monto(const char* nombre);

    QDateTimeEdit* FechaCorte;
    QCheckBox* ChkCorte;
    QComboBox* CmbUsuarios;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QLineEdit* Edit1;
    QLineEdit* Edit9;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QCheckBox* ChkNotas;
    QCheckBox* ChkIva;
    QCheckBox* ChkIeps;
    QPushButton* BtnProcesar;
    QPushButton* BitBtn3;
    QList<int> IndiceUsuarios;
    std::optional<zant::cashdesk::TResultadoCorte> ultimo_;
};
