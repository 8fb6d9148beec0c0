#include "backoffice/inventory/InventarioFisicoEnCurso.h"

namespace zant::backoffice {

TResultadoAlAgregar TInventarioFisicoEnCurso::Agregar(const TLineaInventario& linea, bool permitirRepetidos)
{
    for (TLineaInventario& contada : lineas_) {
        if (contada.Producto != linea.Producto)
            continue;
        if (!permitirRepetidos)
            return TResultadoAlAgregar::Repetida;
        // The stock stays the one of the first scan: the difference is against it.
        contada.Cantidad += linea.Cantidad;
        return TResultadoAlAgregar::Sumada;
    }
    lineas_ << linea;
    return TResultadoAlAgregar::Agregada;
}

void TInventarioFisicoEnCurso::Quitar(int fila)
{
    if (fila >= 0 && fila < lineas_.size())
        lineas_.removeAt(fila);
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
