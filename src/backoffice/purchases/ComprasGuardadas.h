#pragma once

// "Compras Guardadas": the purchase captures parked under a name, newest first. Opened by the
// purchase screen with its save panel ("Guardar Captura de Compra": the screen's capture parked
// under the name typed) or its open panel ("Abrir Captura de Compra": the chosen capture in place
// of the screen's). The rules and the save are CompraGuardada.h.

#include <QDialog>
#include <QList>
#include <QPointer>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;
class TFrmCompras;

class TFrmComprasGuardadas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmComprasGuardadas(QWidget* parent = nullptr);

    // Shows the dialog modally over `padre` with its save panel, or with its open panel.
    void MostrarParaGuardar(TFrmCompras* padre);
    void MostrarParaAbrir(TFrmCompras* padre);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mostrar(TFrmCompras* padre, bool guardar);
    void LeerLista();
    void BtnGuardarClick();
    void BtnAbrirClick();

    QPointer<TFrmCompras> Padre;
    QList<int> IdsDeCompras;
    QTableWidget* DBGrid1;
    QWidget* PnGuardar;
    QLineEdit* TxtNombre;
    QPushButton* BtnGuardar;
    QWidget* PnAbrir;
    QPushButton* BtnAbrir;
    QProgressBar* ProgressBar1;
};

extern TFrmComprasGuardadas* FrmComprasGuardadas;
