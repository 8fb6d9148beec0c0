#pragma once

// "Captura de datos extras": the values a sale asks for, filled before the sale is stored. Each
// box suggests the first earlier value that begins with what is typed; Enter takes it and moves
// on. The values are read back by the sale save (Valores()), which stores them with the note.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCapturaDatosExtras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCapturaDatosExtras(QWidget* parent = nullptr);

    // Shows the window modally with the captions of the settings row; true when the user saved,
    // and then Valores() holds the 25 values (hidden boxes give empty ones).
    bool Capturar();
    QStringList Valores() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Preparar();
    void BtnGuardarClick();
    void Sugerir(int campo);
    void OcultarSugerencia();

    QLabel* LblCampo[25];
    QLineEdit* TxtCampo[25];
    QLabel* PnlSugerencia;
    QPushButton* BtnGuardar;
    int sugeridoEn_ = -1;
};

extern TFrmCapturaDatosExtras* FrmCapturaDatosExtras;
