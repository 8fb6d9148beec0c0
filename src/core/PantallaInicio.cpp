/*
 * Shows a home picture with a count badge and turns a click on either into one signal. The
 * constructor prepares every pixmap once, and later calls only swap them. Mouse events reach the
 * labels, so an event filter on both handles them here, and the hover state is passed on to the
 * main window.
 */
#include "core/PantallaInicio.h"

#include "core/VentanaPrincipal.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

QPixmap insignia(const QString& texto)
{
    QPixmap imagen(30, 16);
    // A new pixmap has undefined content, so it is cleared before the rounded shape is drawn.
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0xd3, 0x2f, 0x2f));
    pintor.drawRoundedRect(QRectF(0.5, 0.5, 29, 15), 7.5, 7.5);
    QFont letra = pintor.font();
    letra.setBold(true);
    letra.setPixelSize(11);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(0, 0, 30, 16), Qt::AlignCenter, texto);
    return imagen;
}

} // namespace

TfrmInicio::TfrmInicio(QWidget* parent)
    : QWidget(parent)
    , ImgInicio(new QLabel(this))
    , ImgAvisos(new QLabel(this))
{
    setObjectName(QStringLiteral("frmInicio"));
    ImgInicio->setObjectName(QStringLiteral("ImgInicio"));
    ImgAvisos->setObjectName(QStringLiteral("ImgAvisos"));
    const QIcon casa = zant::ui::themeIcon(QStringLiteral("go-home"));
    Image1 = casa.pixmap(LadoDeImagen, LadoDeImagen, QIcon::Normal);
    Image2 = casa.pixmap(LadoDeImagen, LadoDeImagen, QIcon::Active);
    for (int n = 1; n <= 9; ++n)
        ImgAvisosN[n - 1] = insignia(QString::number(n));
    ImgAvisosN[9] = insignia(QStringLiteral("10+"));
    ImgInicio->setGeometry((Ancho - LadoDeImagen) / 2, (Alto - LadoDeImagen) / 2, LadoDeImagen, LadoDeImagen);
    ImgInicio->setPixmap(Image1);
    ImgAvisos->setGeometry(30, 0, 30, 16);
    for (QLabel* imagen : {ImgInicio, ImgAvisos}) {
        imagen->setCursor(Qt::PointingHandCursor);
        // Enter and Leave go to the label itself, not to its parent, hence the filter.
        imagen->installEventFilter(this);
    }
    ImgAvisos->hide();
    resize(Ancho, Alto);
}

void TfrmInicio::MostrarAvisosSinLeer(int total)
{
    if (total <= 0) {
        ImgAvisos->hide();
        return;
    }
    // Index is count less one: 3 uses entry 2, while 10 and above share entry 9.
    ImgAvisos->setPixmap(ImgAvisosN[std::min(total, 10) - 1]);
    ImgAvisos->show();
    // The badge starts at x 30 and the picture spans 14 to 46, so they overlap and the badge must
    // be on top.
    ImgAvisos->raise();
}

void TfrmInicio::ResaltarInicio(bool dentro)
{
    ImgInicio->setPixmap(dentro ? Image2 : Image1);
    // Without a main window only the picture changes.
    if (zant::core::TVentanaPrincipal* ventana = zant::core::VentanaPrincipal())
        ventana->PunteroEnInicio(dentro);
}

bool TfrmInicio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ImgInicio || objeto == ImgAvisos) {
        switch (evento->type()) {
        // The release of whichever button counts as the click and ends here; Enter and Leave still
        // go on to the base class.
        case QEvent::MouseButtonRelease:
            zant::ui::guard(this, [this] { emit MenuPedido(); });
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            ResaltarInicio(evento->type() == QEvent::Enter);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
