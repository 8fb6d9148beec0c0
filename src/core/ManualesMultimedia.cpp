#include "core/ManualesMultimedia.h"

TFrmManualesMultimedia* FrmManualesMultimedia = nullptr;

TFrmManualesMultimedia::TFrmManualesMultimedia(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmManualesMultimedia"));
    setWindowTitle(QStringLiteral("Manuales Multimedia"));
}

TFrmManualesMultimedia::~TFrmManualesMultimedia()
{
    if (FrmManualesMultimedia == this)
        FrmManualesMultimedia = nullptr;
}
