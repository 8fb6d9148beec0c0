#include "checker/EtiquetaChecador.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QTextLayout>

namespace zant::checker {

namespace {

// The layout's widths were measured by the Windows font engine, whose hinted advances run a pixel
// or two narrower over a caption than FreeType's: a line breaks only where its next word would run
// past the label by more than this, so that a caption laid out on one line stays on one line, and
// such a line is drawn that much narrower so that it shows whole.
constexpr qreal Holgura = 3;

// Lays `texto` out from the top, lines on whole pixels, each one made only when at least half of
// it is inside the label (the first always): a line made and left unplaced would be drawn over the
// first, and one just below the label would show a row of its top. Gives the widest line's width.
qreal Disponer(QTextLayout& disposicion, const QTextOption& opcion, qreal ancho, int alto)
{
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    const int paso = qMax(1, qRound(QFontMetricsF(disposicion.font()).height()));
    qreal masAncha = 0;
    for (int y = 0; y == 0 || y + paso / 2 < alto; y += paso) {
        QTextLine linea = disposicion.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho + Holgura);
        linea.setPosition(QPointF(0, y));
        masAncha = qMax(masAncha, linea.naturalTextWidth());
    }
    disposicion.endLayout();
    return masAncha;
}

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
    QTextOption opcion;
    opcion.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout disposicion(texto, font(), this);
    const qreal masAncha = Disponer(disposicion, opcion, width(), height());
    if (masAncha > width() && masAncha <= width() + Holgura) {
        // Advances that much narrower bring such a line inside the label.
        QFont estrecha = font();
        estrecha.setLetterSpacing(QFont::PercentageSpacing, 100.0 * width() / masAncha);
        disposicion.setFont(estrecha);
        Disponer(disposicion, opcion, width(), height());
    }
    QPainter pintor(this);
    pintor.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    disposicion.draw(&pintor, QPointF(0, 0));
}

} // namespace zant::checker
