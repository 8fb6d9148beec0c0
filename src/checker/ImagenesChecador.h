#pragma once

// The kiosk's own pictures: the built-in background, which a picture named by configuracion.ini
// replaces, and the logo in the bottom-left corner.

#include <QImage>
#include <QSize>
#include <QString>

namespace zant::checker {

// At least the design's client area of 1024 × 768, at `tamano` when larger: the screen's whole
// window covered, the card behind the code box and the product's data where the design puts them.
QImage FondoIntegrado(QSize tamano);

// 70 × 95, transparent around the tag.
QImage LogoDelChecador();

// The background picture `archivo` (line 3 of the settings file named it `nombre`), read in the
// format its extension names: JPEG (.jpg, .jpeg), PNG or bitmap (.bmp). Throws files::FileError
// with the reason when it cannot be read so.
QImage ImagenDeFondo(const QString& nombre, const QString& archivo);

} // namespace zant::checker
