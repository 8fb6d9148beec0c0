/*
 * Builds a fixed-size dialog from a painted advertisement and a red notice, and opens the help
 * page on a click on either. Both labels send their events through the dialog's event filter,
 * which reads the address from the settings at the moment of the click.
 */
#include "topups/PublicidadRecargas.h"

#include "topups/AjustesRecargas.h"
#include "topups/ImagenesRecargas.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Shell.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

QPixmap Anuncio(const QSize& tam)
{
    // At 679 x 420 the title gets 639 x 280 pixels from y = 20; the carrier names below get 639 x
    // 120 from y = 280.
    QPixmap p = zant::topups::FondoRecargas(tam, QStringLiteral("Vende recargas electrónicas y pago de servicios en tu negocio"),
                                            38, QRect(20, 20, tam.width() - 40, tam.height() - 140));
    QPainter pintor(&p);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(20);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(20, 280, tam.width() - 40, tam.height() - 300), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("Telcel · Movistar · Unefon · CFE · Telmex y más"));
    return p;
}

} // namespace

TFrmPublicidadRecargas::TFrmPublicidadRecargas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPublicidadRecargas"));
    setWindowTitle(QStringLiteral("Información Recargas y Pago de Servicios"));
    setFixedSize(699, 500);
    // The dialog must not delete itself on closing, because AbrirRecargas creates it on the stack.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QLabel* imagen = zant::ui::picture(this, QStringLiteral("Image1"), Anuncio(QSize(679, 420)));
    imagen->setGeometry(10, 10, 679, 420);
    imagen->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the click is caught as an event.
    imagen->installEventFilter(this);
    QLabel* aviso = zant::ui::label(this, zant::text::u8("Contacte a su ejecutivo de ventas o DE CLICK AQUI PARA MAS INFORMACIÓN"),
                                    QStringLiteral("Label1"));
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setGeometry(10, 440, 679, 40);
    aviso->setCursor(Qt::PointingHandCursor);
    aviso->installEventFilter(this);
}

bool TFrmPublicidadRecargas::eventFilter(QObject* objeto, QEvent* evento)
{
    // The object is not checked: a release of any mouse button on either label opens the page.
    if (evento->type() == QEvent::MouseButtonRelease) {
        // The page's address is an installation setting: the maker moves it without a new build.
        zant::ui::openExternalUrl(QUrl(zant::topups::DireccionDeAyuda(zant::topups::ClaveUrlAyudaRecargas)));
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
