/*
 * Lays out one notice tile and fills it from a database row. The constructor builds the labels and
 * grid once; Llenar writes a row into them and may run again for another row. The unread state has
 * no field of its own and lives in the title's bold font, while seleccionado_ keeps the selection
 * so that the colour can return after a hover. Background changes go through pintar, with colours
 * read from the current style. A left press emits Pulsado and leaves the selecting to the
 * receiver.
 */
#include "core/Mensaje.h"

#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Styles.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlRecord>

using namespace zant;

namespace {

// The welcome flag wins over the kind. An unlisted kind gives an empty name, on which Llenar
// leaves the icon as it is.
QString nombreDeIcono(int tipo, bool bienvenida)
{
    if (bienvenida)
        return QStringLiteral("dialog-information");
    switch (tipo) {
    case 1:
        return QStringLiteral("dialog-information");
    case 2:
        return QStringLiteral("package-x-generic");
    case 3:
        return QStringLiteral("mail-forward");
    case 4:
        return QStringLiteral("x-office-document");
    default:
        return {};
    }
}

void ponerNegrita(QLabel* etiqueta, bool negrita)
{
    QFont letra = etiqueta->font();
    letra.setBold(negrita);
    etiqueta->setFont(letra);
}

} // namespace

TFraMensaje::TFraMensaje(QWidget* parent)
    : QFrame(parent)
    , ImgIcono(new QLabel(this))
    , LblTitulo(new QLabel(this))
    , LblRemitente(new QLabel(this))
    , LblFecha(new QLabel(this))
    , LblResumen(new QLabel(this))
{
    setObjectName(QStringLiteral("FraMensaje"));
    ImgIcono->setObjectName(QStringLiteral("ImgIcono"));
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblRemitente->setObjectName(QStringLiteral("LblRemitente"));
    LblFecha->setObjectName(QStringLiteral("LblFecha"));
    LblResumen->setObjectName(QStringLiteral("LblResumen"));
    // 97 pixels, or as tall as a long title or summary needs at the list's width.
    setMinimumHeight(AltoMinimo);
    // The wrapped labels need more height as the list narrows, so the layout must ask for the
    // height at each width.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    setFrameShape(QFrame::NoFrame);
    // Without this a child widget does not fill itself with the Window colour that pintar sets.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    ImgIcono->setFixedSize(24, 24);
    QFont grande = LblTitulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.25);
    LblTitulo->setFont(grande);
    // Titles, senders and summaries come from branches and the cloud: shown as written, never
    // as markup.
    for (QLabel* texto : {LblTitulo, LblRemitente, LblFecha, LblResumen})
        texto->setTextFormat(Qt::PlainText);
    LblTitulo->setWordWrap(true);
    LblResumen->setWordWrap(true);
    LblResumen->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LblFecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFixedHeight(1);

    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(6, 4, 6, 0);
    rejilla->setSpacing(2);
    rejilla->addWidget(ImgIcono, 0, 0);
    rejilla->addWidget(LblTitulo, 0, 1, 1, 2);
    rejilla->addWidget(LblRemitente, 1, 0, 1, 2);
    rejilla->addWidget(LblFecha, 1, 2);
    rejilla->addWidget(LblResumen, 2, 0, 1, 3);
    rejilla->addWidget(linea, 3, 0, 1, 3);
    rejilla->setRowStretch(2, 1);
    rejilla->setColumnStretch(1, 1);
    pintar(ui::styleTileColours(ui::currentStyle()).generic);
}

void TFraMensaje::Llenar(const QSqlRecord& aviso, bool bienvenida)
{
    // A null Id or Tipo becomes 0.
    Id = aviso.value(QStringLiteral("Id")).toInt();
    Tipo = aviso.value(QStringLiteral("Tipo")).toInt();
    const QString icono = nombreDeIcono(Tipo, bienvenida);
    if (!icono.isEmpty())
        ImgIcono->setPixmap(ui::themeIcon(icono).pixmap(24, 24));
    LblTitulo->setText(aviso.value(QStringLiteral("Titulo")).toString());
    LblRemitente->setText(aviso.value(QStringLiteral("Remitente")).toString());
    LblResumen->setText(aviso.value(QStringLiteral("Resumen")).toString());
    // In this Delphi-style format "nn" is the minutes and "mmm" the short month name.
    LblFecha->setText(text::FormatDateTime(QStringLiteral("dd/mmm/yyyy hh:nn am/pm"),
                                           db::readDateTime(aviso.value(QStringLiteral("Fecha")))));
    // Only the exact text "Sin Leer" counts as unread; a null Status shows as read.
    PonerSinLeer(aviso.value(QStringLiteral("Status")).toString() == QLatin1String(StatusSinLeer));
}

void TFraMensaje::PonerSinLeer(bool sinLeer)
{
    ponerNegrita(LblTitulo, sinLeer);
    ponerNegrita(LblRemitente, sinLeer);
}

bool TFraMensaje::SinLeer() const
{
    // Bold type on the title for another purpose would make the notice count as unread.
    return LblTitulo->font().bold();
}

void TFraMensaje::PonerSeleccionado(bool seleccionado)
{
    // Kept before painting because leaveEvent repaints from it.
    seleccionado_ = seleccionado;
    const auto colores = ui::styleTileColours(ui::currentStyle());
    pintar(seleccionado ? colores.focused : colores.generic);
}

void TFraMensaje::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Pulsado(this);
    QFrame::mousePressEvent(event);
}

void TFraMensaje::enterEvent(QEnterEvent* event)
{
    // The hover colour covers even a selected tile; seleccionado_ is left alone, so the selection
    // is not lost.
    pintar(ui::styleTileColours(ui::currentStyle()).hot);
    QFrame::enterEvent(event);
}

void TFraMensaje::leaveEvent(QEvent* event)
{
    PonerSeleccionado(seleccionado_);
    QFrame::leaveEvent(event);
}

void TFraMensaje::pintar(const QColor& fondo)
{
    // Only the Window colour changes in this copy; the other palette entries stay.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, fondo);
    setPalette(paleta);
}
