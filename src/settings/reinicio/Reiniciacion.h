#pragma once

// "Reiniciación de Datos": the boxes of the data kept (the rest is deleted), "Seleccionar
// Todos", "Reinicializar" and the bar. Created once at start-up and shown modally by its action;
// the boxes keep their state between showings. The reset itself is ReinicioDeDatos.

#include <QDialog>
#include <QHash>

class QCheckBox;
class QCloseEvent;
class QProgressBar;
class QPushButton;
class QShowEvent;

class TFrmReiniciacion : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmReiniciacion(QWidget* parent = nullptr);
    ~TFrmReiniciacion() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void BtnReinicializarClick();
    void LiderCambiado(const QString& lider, bool marcado);

    QHash<QString, QCheckBox*> Cajas;
    QCheckBox* ChkTodos;
    QPushButton* BtnReinicializar;
    QProgressBar* Pb;
    bool reiniciando_ = false;
};

extern TFrmReiniciacion* FrmReiniciacion;
