/*
 * Builds the narrow strip that stands in for the parameters panel: two icon buttons, a vertical
 * caption and a handle. CrearFranjaCompacta creates the widgets and returns pointers to them,
 * while the strip, as their parent, owns them. The handle receives the callback that toggles the
 * panel.
 */
#include "reports/PanelParametros.h"

#include "platform/ui/Controls.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Width and height are swapped for the turned text: a 70 by 16 label asks for 16 by 70.
QSize TEtiquetaVertical::sizeHint() const
{
    const QSize s = QLabel::sizeHint();
    return {s.height(), s.width()};
}

void TEtiquetaVertical::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Moves the origin to the bottom left corner before turning, so the text reads upwards and
    // stays inside the widget.
    painter.translate(0, height());
    painter.rotate(-90);
    // In turned coordinates the long side is horizontal, hence height() as the width.
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

TAsaDelPanel::TAsaDelPanel(const QString& texto, std::function<void()> alPulsar, QWidget* parent)
    : QLabel(texto, parent), alPulsar_(std::move(alPulsar))
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

TFranjaCompacta CrearFranjaCompacta(QWidget* parent, QAction* actualizar, QAction* configuracion, std::function<void()> alternar)
{
    TFranjaCompacta franja;
    franja.Franja = new QWidget(parent);
    franja.Franja->setObjectName(QStringLiteral("FranjaCompacta"));
    franja.Franja->setFixedWidth(AnchoParametrosCompacto);
    auto* vertical = new QVBoxLayout(franja.Franja);
    vertical->setContentsMargins(4, 4, 4, 4);
    franja.Actualizar = zant::ui::iconButton(franja.Franja, QStringLiteral("Button3"), actualizar);
    franja.Configuracion = zant::ui::iconButton(franja.Franja, QStringLiteral("Button2"), configuracion);
    for (QPushButton* cuadrado : {franja.Actualizar, franja.Configuracion})
        cuadrado->setFixedSize(34, 34);
    franja.Asa = new TAsaDelPanel(QStringLiteral("||||"), std::move(alternar), franja.Franja);
    franja.Asa->setObjectName(QStringLiteral("RzLabel2"));
    auto* leyenda = new TEtiquetaVertical(QStringLiteral("Parámetros"), franja.Franja);
    leyenda->setObjectName(QStringLiteral("LblParametros"));
    QFont negrita = leyenda->font();
    negrita.setBold(true);
    leyenda->setFont(negrita);
    vertical->addWidget(franja.Actualizar);
    vertical->addWidget(franja.Configuracion);
    vertical->addSpacing(8);
    vertical->addWidget(leyenda, 0, Qt::AlignHCenter);
    vertical->addStretch(1);
    vertical->addWidget(franja.Asa);
    // Matches the stretch above the handle, which keeps it centred in the free space.
    vertical->addStretch(1);
    return franja;
}
