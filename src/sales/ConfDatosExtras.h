#pragma once

// "Configuración Datos Extras": how many extra values a sale asks for, whether every sale asks,
// and the 25 captions.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmConfDatosExtras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConfDatosExtras(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void BtnAceptarClick();
    void MostrarCampos();

    QSpinBox* SpCantidad;
    QCheckBox* ChkMostrarSiempre;
    QLineEdit* TxtCampo[25];
    QLabel* LblCampo[25];
    QPushButton* BtnAceptar;
};

extern TFrmConfDatosExtras* FrmConfDatosExtras;
