#include "backoffice/purchases/Barra.h"

#include "platform/ui/Controls.h"

#include <QApplication>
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
    // Disabling the screen takes the focus from its box: it goes back there afterwards.
    QWidget* enfocado = QApplication::focusWidget();
    Enfocado = Padre && Padre->isAncestorOf(enfocado) ? enfocado : nullptr;
    Activa = Padre && Padre->isActiveWindow();
    if (Padre)
        Padre->setEnabled(false);
    QDialog::showEvent(evento);
}

void TFrmBarra::hideEvent(QHideEvent* evento)
{
    QDialog::hideEvent(evento);
    // The keys go back to the screen that was costed (when it had them): the user goes on typing
    // where they were.
    if (Padre) {
        Padre->setEnabled(true);
        if (Activa && Padre->isVisible())
            Padre->activateWindow();
        if (Enfocado)
            Enfocado->setFocus();
    }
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
