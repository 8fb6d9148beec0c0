/*
 * Keeps one table of handlers for the whole program, keyed by screen class and action name.
 * Registering fills or empties an entry, and running looks it up by the screen's own class and
 * calls it with that screen.
 */
#include "core/AccionesDePantalla.h"

#include <QHash>
#include <QMetaObject>

namespace zant::core {

namespace {

QHash<QString, AccionDePantalla>& acciones()
{
    // Built on first use, so a registration made during static initialisation already finds the
    // table.
    static QHash<QString, AccionDePantalla> porClaseYAccion;
    return porClaseYAccion;
}

QString clave(const QString& clase, const QString& accion)
{
    return clase + QLatin1Char('/') + accion;
}

} // namespace

void RegistrarAccionDePantalla(const QString& clase, const QString& accion,
                               AccionDePantalla ejecutar)
{
    if (ejecutar)
        acciones().insert(clave(clase, accion), std::move(ejecutar));
    else
        acciones().remove(clave(clase, accion));
}

AccionDePantalla AccionDePantallaRegistrada(const QString& clase, const QString& accion)
{
    return acciones().value(clave(clase, accion));
}

bool HayAccionDePantalla(const QString& clase, const QString& accion)
{
    return acciones().contains(clave(clase, accion));
}

bool EjecutarAccionDePantalla(QWidget& pantalla, const QString& accion)
{
    // className() gives the name with its namespace, as registrations must spell it. The handler
    // is held as a copy, so it may replace or remove its own entry while running.
    const AccionDePantalla ejecutar =
        AccionDePantallaRegistrada(QString::fromLatin1(pantalla.metaObject()->className()), accion);
    if (!ejecutar)
        return false;
    ejecutar(pantalla);
    return true;
}

} // namespace zant::core
