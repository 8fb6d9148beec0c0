#pragma once

// "Configuración Campos Órdenes de Trabajo": the captions of the work orders' user fields and how
// many of them the windows show. Created once at start-up, shown modally.

#include <QDialog>
#include <QList>

class QLineEdit;
class QSpinBox;

class TFrmCamposOrdenDeTrabajo : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCamposOrdenDeTrabajo(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Guardar();

    QSpinBox* NoCampos;
    QList<QLineEdit*> Campos;
};

extern TFrmCamposOrdenDeTrabajo* FrmCamposOrdenDeTrabajo;
