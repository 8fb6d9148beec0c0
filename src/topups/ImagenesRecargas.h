#pragma once

// Our own pictures of the top-up windows (no picture of the platform's or the carriers').

#include <QPixmap>
#include <QString>

namespace zant::topups {

// The top-up blue with `titulo` in white, `tamLetra` pixels, in `area` of the picture.
QPixmap FondoRecargas(const QSize& tam, const QString& titulo, int tamLetra, const QRect& area);

} // namespace zant::topups
