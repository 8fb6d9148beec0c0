#pragma once

#include <memory>

class QApplication;
class TFrmAcercaDe;
class TFrmConfAvisos;
class TFrmEnviarCorreo;
class TFrmEsperaSubiendoDatos;
class TFrmEstilo;
class TFrmLogin;
class TFrmManualesMultimedia;
class TFrmPrevisualizacion;

// The windows created at start-up, in the order the system gives, as their classes exist. The
// windows kept over the main window (menu, help balloon) are its children and die with it; the
// dialogs are held here. Needs the main window.
struct FormulariosDelSistema
{
    std::unique_ptr<TFrmLogin> Login;
    std::unique_ptr<TFrmEstilo> Estilo;
    std::unique_ptr<TFrmAcercaDe> AcercaDe;
    std::unique_ptr<TFrmPrevisualizacion> Previsualizacion;
    std::unique_ptr<TFrmEnviarCorreo> EnviarCorreo;
    std::unique_ptr<TFrmManualesMultimedia> ManualesMultimedia;
    std::unique_ptr<TFrmEsperaSubiendoDatos> EsperaSubiendoDatos;
    std::unique_ptr<TFrmConfAvisos> ConfAvisos;

    FormulariosDelSistema();
    void Crear();
    ~FormulariosDelSistema();
};

// The program block of ZANT_Caja_8: splash, style, data module, main window, the windows created
// at start-up, the login and the message loop. Returns the process exit code.
int EjecutarZantCaja(QApplication& aplicacion);
