/*
 * Keeps a process-wide table of hand-offs keyed by caller kind and sub-case. Callers register
 * theirs first, and a later lookup tries the exact pair before the kind's general entry.
 */
#include "products/EntregasBuscador.h"

#include <QHash>
#include <QPair>

namespace zant::products {

namespace {

QHash<QPair<int, int>, TEntregaDelBuscador>& entregas()
{
    // Built on first use, so registrations made during static initialization find it ready.
    static QHash<QPair<int, int>, TEntregaDelBuscador> porTipo;
    return porTipo;
}

} // namespace

int TEleccionDelBuscador::Id() const
{
    return Actual.value(QStringLiteral("Id")).toInt();
}

QString TEleccionDelBuscador::Nombre() const
{
    return Actual.value(QStringLiteral("Nombre")).toString();
}

void RegistrarEntregaDelBuscador(int ventana, TEntregaDelBuscador entrega, int opcion)
{
    const QPair<int, int> clave(ventana, opcion);
    if (entrega.Entregar)
        entregas().insert(clave, std::move(entrega));
    else
        entregas().remove(clave);
}

// The pointer aims into the table: use it before another registration, which may move or remove
// the entry.
const TEntregaDelBuscador* EntregaDelBuscador(int ventana, int opcion)
{
    const auto& registro = entregas();
    auto it = registro.constFind(qMakePair(ventana, opcion));
    if (it == registro.cend())
        it = registro.constFind(qMakePair(ventana, CualquierOpcion));
    return it == registro.cend() ? nullptr : &it.value();
}

} // namespace zant::products
