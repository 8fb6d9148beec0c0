#pragma once

// The pictures of the start-up windows, drawn here so that nothing depends on picture files.

#include <QColor>
#include <QPixmap>
#include <QSize>

// The colour of the login background that is painted transparent (the window colour gray).
inline const QColor ColorTransparenteDeAcceso(128, 128, 128);

// The product picture of the splash window, of the given size.
QPixmap ImagenDelProducto(const QSize& tamano);

// The login background: a rounded panel on ColorTransparenteDeAcceso.
QPixmap FondoDeAcceso(const QSize& tamano);

// The login's picture buttons: a tick for "Entrar", a cross for "Cancelar".
QPixmap ImagenEntrar(const QSize& tamano);
QPixmap ImagenCancelar(const QSize& tamano);
