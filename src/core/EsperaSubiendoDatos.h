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

    QLabel* LblStatus;
    QProgressBar* Pb;
};

extern TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos;
