/*
 * Holds the pointer to the current session and hands it to callers. Installers nest like a stack,
 * each remembering the session it replaced; none owns one, so a session must outlive its
 * installer.
 */
#include "core/Sesion.h"

#include "core/ZANT_Usuario.h"

#include <stdexcept>

TSesion::TSesion() = default;
TSesion::~TSesion() = default;

int TSesion::IdUsuario() const
{
    // Without a user object, the configured id stands in.
    return UsuarioActual ? UsuarioActual->TU_UsuarioId : ConfUsuario;
}

namespace zant::core {

namespace {

TSesion* instalada = nullptr;

} // namespace

TSesion& Sesion()
{
    if (!instalada)
        throw std::logic_error("no hay una sesión instalada");
    return *instalada;
}

bool HaySesion()
{
    return instalada != nullptr;
}

void PantallaUnicaCerrada(const QString& bandera)
{
    if (instalada)
        instalada->PonerPantallaUnicaAbierta(bandera, false);
}

TSesionInstalada::TSesionInstalada(TSesion& sesion)
    : sesion_(&sesion)
    , anterior_(instalada)
{
    instalada = sesion_;
}

TSesionInstalada::~TSesionInstalada()
{
    // An installer that ends out of order leaves the newer session in place.
    if (instalada == sesion_)
        instalada = anterior_;
}

} // namespace zant::core
