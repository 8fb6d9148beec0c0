#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QApplication;

// The windows created at start-up: every registered one (core::RegistrarVentanaPrecreada), in
// the order of the system's start-up table. The windows kept over the main window (menu, help
// balloon) are its children and die with it; the others are held here and freed in the reverse
// order. Needs the main window.
class FormulariosDelSistema
{
public:
    FormulariosDelSistema();
    ~FormulariosDelSistema();
    FormulariosDelSistema(const FormulariosDelSistema&) = delete;
    FormulariosDelSistema& operator=(const FormulariosDelSistema&) = delete;

    void Crear();

    // The instance of that class created here, or null.
    QWidget* Ventana(const QString& clase) const;

private:
    struct Creada
    {
        QString clase;
        QPointer<QWidget> ventana;
        std::function<void()> olvidar;
        bool propia;
    };
    std::vector<Creada> creadas_;
};

// The program block of ZANT_Caja_8: splash, style, data module, main window, the windows created
// at start-up, the login and the message loop. Returns the process exit code.
int EjecutarZantCaja(QApplication& aplicacion);
