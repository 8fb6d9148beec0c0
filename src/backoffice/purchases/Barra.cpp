#include "backoffice/purchases/Barra.h"

#include "platform/ui/Controls.h"

#include <QVBoxLayout>

TFrmBarra* FrmBarra = nullptr;

TFrmBarra::TFrmBarra(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmBarra"));
    setWindowTitle(QStringLiteral("Calculando..."));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(zant::ui::label(this, QStringLiteral("Calculando, favor de esperar..."), QStringLiteral("Label1")));
    setMinimumWidth(280);
}

void TFrmBarra::showEvent(QShowEvent* evento)
{
    if (Padre)
        Padre->setEnabled(false);
    QDialog::showEvent(evento);
}

void TFrmBarra::hideEvent(QHideEvent* evento)
{
    if (Padre)
        Padre->setEnabled(true);
    QDialog::hideEvent(evento);
}

namespace zant::backoffice {

TEsperaDeCalculo::TEsperaDeCalculo(QWidget* padre)
{
    if (!FrmBarra)
        return;
    FrmBarra->PonerPadre(padre);
    FrmBarra->show();
}

TEsperaDeCalculo::~TEsperaDeCalculo()
{
    if (FrmBarra)
        FrmBarra->hide();
}

} // namespace zant::backoffice
