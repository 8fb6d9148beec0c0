#include "core/Estilo.h"

TFrmEstilo* FrmEstilo = nullptr;

TFrmEstilo::TFrmEstilo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEstilo"));
    setWindowTitle(QStringLiteral("Estilo"));
}

TFrmEstilo::~TFrmEstilo()
{
    if (FrmEstilo == this)
        FrmEstilo = nullptr;
}
