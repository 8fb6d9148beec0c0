#include "core/AcercaDe.h"

TFrmAcercaDe* FrmAcercaDe = nullptr;

TFrmAcercaDe::TFrmAcercaDe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de..."));
}

TFrmAcercaDe::~TFrmAcercaDe()
{
    if (FrmAcercaDe == this)
        FrmAcercaDe = nullptr;
}
