#pragma once

// "Configuración Tipo de Cambio": the pesos per dollar of setting 111, shown on every activation
// and stored by Enter or "Guardar"; the session takes the new rate at once.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrmTipoDeCambio : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTipoDeCambio(QWidget* parent = nullptr);

    void Guardar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* TxtTipoCambio;
    QPushButton* BtnGuardar;
};

extern TFrmTipoDeCambio* FrmTipoDeCambio;
