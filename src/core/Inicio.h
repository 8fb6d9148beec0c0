#pragma once

class QApplication;

// The program block of ZANT_Caja_8: splash, style, data module, main window, the windows created
// at start-up, the login and the message loop. Returns the process exit code.
int EjecutarZantCaja(QApplication& aplicacion);
