#pragma once

// The price checker program ZANT_Checador. It is started without arguments from its folder
// (VerificadorDePrecios of the installation), reads configuracion.ini from its working folder and
// the installation above its own folder.

#include <QString>

namespace zant::checker {

// The program: its application object, then ArrancarChecador on the folder above the program's.
int EjecutarChecador(int& argc, char** argv);

// The kiosk on the installation at `raiz` until a user of the shop closes it. Returns the exit
// code: 1 when start-up failed (its message was shown and the window never was).
int ArrancarChecador(const QString& raiz);

// What the program sets before its window: the installation at `raiz`, its look, its title and
// the font its screen is laid out for.
void PrepararChecador(const QString& raiz);

} // namespace zant::checker
