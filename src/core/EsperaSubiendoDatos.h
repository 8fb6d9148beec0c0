#pragma once

// The progress window of the catalogue exchange; the exchange sets its caption, status and gauge.

#include <QDialog>

class QLabel;
class QProgressBar;

class TFrmEsperaSubiendoDatos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEsperaSubiendoDatos(QWidget* parent = nullptr);
    ~TFrmEsperaSubiendoDatos() override;

    // A run starts: its caption, the gauge at zero.
    void Empezar(const QString& titulo);
    void Estado(const QString& texto);
    // The gauge goes from zero to `maximo` (none below zero), a step at a time.
    void Medidor(int maximo);
    void Avanzar();

private:
    QLabel* LblStatus;
    QProgressBar* Pb;
};

extern TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos;
