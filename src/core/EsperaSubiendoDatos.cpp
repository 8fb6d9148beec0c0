#include "core/EsperaSubiendoDatos.h"

TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos = nullptr;

TFrmEsperaSubiendoDatos::TFrmEsperaSubiendoDatos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEsperaSubiendoDatos"));
    setWindowTitle(QStringLiteral("Subiendo Datos"));
}

TFrmEsperaSubiendoDatos::~TFrmEsperaSubiendoDatos()
{
    if (FrmEsperaSubiendoDatos == this)
        FrmEsperaSubiendoDatos = nullptr;
}
