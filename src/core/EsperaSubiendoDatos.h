#pragma once

// The progress window of the catalogue exchange.

#include <QDialog>

class TFrmEsperaSubiendoDatos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEsperaSubiendoDatos(QWidget* parent = nullptr);
    ~TFrmEsperaSubiendoDatos() override;
};

extern TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos;
