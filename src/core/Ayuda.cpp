#include "core/Ayuda.h"

TFrmAyuda* FrmAyuda = nullptr;

TFrmAyuda::TFrmAyuda(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAyuda"));
    hide();
}

TFrmAyuda::~TFrmAyuda()
{
    if (FrmAyuda == this)
        FrmAyuda = nullptr;
}

void TFrmAyuda::MostrarAyuda(const QString&) {}
