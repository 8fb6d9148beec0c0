#include "checker/EtiquetaChecador.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QTextLayout>

namespace zant::checker {

namespace {

// The layout's widths were measured by the Windows font engine, whose hinted advances run a pixel
// or two narrower over a caption than FreeType's: a line breaks only where its next word would run
// past the label by more than this, so that a caption laid out on one line stays on one line.
constexpr qreal Holgura = 3;

} // namespace

TEtiquetaChecador::TEtiquetaChecador(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TEtiquetaChecador::paintEvent(QPaintEvent*)
{
    QString texto = text();
    texto.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    texto.replace(u'\n', QChar::LineSeparator);
    texto.replace(u'\r', QChar::LineSeparator);
    QTextLayout disposicion(texto, font(), this);
    QTextOption opcion;
    opcion.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    // Lines stand on whole pixels, as the Windows font engine's do. Each one is made only when at
    // least half of it is inside the label (the first always): a line made and left unplaced
    // would be drawn over the first, and one just below the label would show a row of its top.
    const int paso = qMax(1, qRound(QFontMetricsF(font()).height()));
    for (int y = 0; y == 0 || y + paso / 2 < height(); y += paso) {
        QTextLine linea = disposicion.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(width() + Holgura);
        linea.setPosition(QPointF(0, y));
    }
    disposicion.endLayout();
    QPainter pintor(this);
    pintor.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    disposicion.draw(&pintor, QPointF(0, 0));
}

} // namespace zant::checker
