/*
 * Shows a tutorial's address as a link in a small window that stays on top, and has the system
 * open the page; hiding the window empties it, so each showing starts from MostrarManual.
 */
#include "core/ManualesMultimedia.h"

#include "core/Principal.h"
#include "platform/ui/Shell.h"

#include <QHideEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

TFrmManualesMultimedia* FrmManualesMultimedia = nullptr;

namespace {

constexpr int MargenConLaVentana = 20;

} // namespace

TFrmManualesMultimedia::TFrmManualesMultimedia(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , web(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("FrmManualesMultimedia"));
    setWindowTitle(QStringLiteral("Manuales Multimedia"));
    setFixedSize(674, 412);
    web->setObjectName(QStringLiteral("web"));
    // Stops the text box from trying to load the page itself; the click is still signalled and
    // goes to openExternalUrl.
    web->setOpenLinks(false);
    connect(web, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { zant::ui::openExternalUrl(url); });
    auto* marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    marco->addWidget(web);
}

TFrmManualesMultimedia::~TFrmManualesMultimedia()
{
    // Clears the global pointer only if it names this window, so destroying a second instance
    // leaves it intact.
    if (FrmManualesMultimedia == this)
        FrmManualesMultimedia = nullptr;
}

void TFrmManualesMultimedia::MostrarManual(const QUrl& pagina)
{
    // Encoded as a URL first, then escaped for HTML: the "&" in "a=1&b=2" becomes "&amp;" and the
    // link stays whole.
    const QString direccion = pagina.toString(QUrl::FullyEncoded).toHtmlEscaped();
    web->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(direccion));
    // With a main window of 1024 by 768, the corner goes to (330, 336).
    if (FrmPrincipal)
        move(FrmPrincipal->width() - width() - MargenConLaVentana,
             FrmPrincipal->height() - height() - MargenConLaVentana);
    show();
    zant::ui::openExternalUrl(pagina);
}

void TFrmManualesMultimedia::hideEvent(QHideEvent* evento)
{
    // The blank page of the original stops a playing video; here the link is dropped.
    web->clear();
    QDialog::hideEvent(evento);
}
