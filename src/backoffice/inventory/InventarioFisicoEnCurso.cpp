/*
 * Keeps the lines of a count in a list, beside a hash that gives each product's row. The methods
 * that add, remove or clear lines change both together, so a product has one row at most. The
 * total and the check for missing reasons are worked out from the list at each call.
 */
#include "backoffice/inventory/InventarioFisicoEnCurso.h"

namespace zant::backoffice {

TResultadoAlAgregar TInventarioFisicoEnCurso::Agregar(const TLineaInventario& linea, bool permitirRepetidos)
{
    if (const auto fila = filas_.constFind(linea.Producto); fila != filas_.cend()) {
        if (!permitirRepetidos)
            return TResultadoAlAgregar::Repetida;
        // The stock stays the one of the first scan: the difference is against it.
        lineas_[*fila].Cantidad += linea.Cantidad;
        return TResultadoAlAgregar::Sumada;
    }
    filas_.insert(linea.Producto, int(lineas_.size()));
    lineas_ << linea;
    return TResultadoAlAgregar::Agregada;
}

void TInventarioFisicoEnCurso::Limpiar()
{
    lineas_.clear();
    filas_.clear();
}

void TInventarioFisicoEnCurso::Quitar(int fila)
{
    if (fila < 0 || fila >= lineas_.size())
        return;
    // The rows below the removed one move up, so every index is worked out again: without row 1 of
    // three, row 2 becomes row 1.
    lineas_.removeAt(fila);
    filas_.clear();
    for (int f = 0; f < lineas_.size(); ++f)
        filas_.insert(lineas_[f].Producto, f);
}

void TInventarioFisicoEnCurso::PonerMotivo(int fila, const QString& motivo)
{
    if (fila >= 0 && fila < lineas_.size())
        lineas_[fila].Motivo = motivo;
}

double TInventarioFisicoEnCurso::Total() const
{
    double total = 0;
    for (const TLineaInventario& l : lineas_)
        total += l.Total();
    return total;
}

bool TInventarioFisicoEnCurso::FaltanMotivos() const
{
    for (const TLineaInventario& l : lineas_)
        if (l.Diferencia() != 0 && l.Motivo.isEmpty())
            return true;
    return false;
}

} // namespace zant::backoffice
