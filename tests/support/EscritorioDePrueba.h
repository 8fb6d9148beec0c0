#pragma once

// A desktop for the tests of one screen (core/Escritorio.h): it opens nothing and records what the
// screen asks of it: the on-screen keypad, how often the rights are taken again, and the menu's
// actions the screen runs (those named in `disponibles` may run).

#include "core/Escritorio.h"

#include <QList>
#include <QStringList>

namespace zant::test {

class EscritorioDePrueba : public core::TEscritorio
{
public:
    void MdiChildCreado(QWidget*) override {}
    void MdiChildDestruido(QWidget*) override {}
    QWidget* AbrirPantallaDeClase(const QString&) override { return nullptr; }
    QWidget* AbrirPantallaUnica(const QString&, const QString&) override { return nullptr; }
    void UsuarioCambiado() override {}
    void AplicarPermisos() override { ++permisosAplicados; }
    void MostrarTeclado(bool visible) override { teclado << visible; }
    void EjecutarAccionDelMenu(const QString& accion) override { ejecutadas << accion; }
    bool AccionDelMenuDisponible(const QString& accion) const override { return disponibles.contains(accion); }

    QList<bool> teclado;
    int permisosAplicados = 0;
    QStringList disponibles;
    QStringList ejecutadas;
};

} // namespace zant::test
