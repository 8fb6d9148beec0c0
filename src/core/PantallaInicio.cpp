#include "core/PantallaInicio.h"

#include <QLabel>

TfrmInicio::TfrmInicio(QWidget* parent)
    : QWidget(parent)
    , ImgInicio(new QLabel(this))
    , ImgAvisos(new QLabel(this))
{
    setObjectName(QStringLiteral("frmInicio"));
    ImgInicio->setObjectName(QStringLiteral("ImgInicio"));
    ImgAvisos->setObjectName(QStringLiteral("ImgAvisos"));
    ImgAvisos->hide();
    resize(60, 52);
}

void TfrmInicio::MostrarAvisosSinLeer(int) {}
