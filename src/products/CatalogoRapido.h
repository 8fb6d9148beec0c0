#pragma once

// The quick product editor's statements: the whole catalogue with the family and the supplier's
// name, the search by code (Id, barcode, supplier code, then the extra barcodes) or by name, and
// the order of each column title. Typed text reaches them only as parameters.

#include "products/BusquedaProductos.h"

#include <QList>
#include <QString>

namespace zant::products {

// A column of the quick editor's grid: its title, the row's field, its width (0: the grid's own),
// whether it is typed into, and the order a click on its title reloads the list in.
struct TColumnaRapida
{
    const char* Titulo;
    const char* Campo;
    int Ancho;
    bool SoloLectura;
    const char* Orden;
};

// The fourteen columns in the grid's order.
const QList<TColumnaRapida>& ColumnasRapidas();

// The full list, by the family's name and then Id.
TSentencia ListaRapida();
// The full list in the order of the clicked column (ColumnasRapidas' index).
TSentencia ListaRapidaOrdenada(int columna);
// The code box: Id (when the text is a number), barcode or supplier code equal to the text.
TSentencia ListaRapidaPorCodigo(const QString& codigo);
// The product of an extra barcode equal to the text, when the codes find none.
TSentencia ListaRapidaPorCodigoExtra(const QString& codigo);
// The name box: names that contain the text.
TSentencia ListaRapidaPorNombre(const QString& nombre);

} // namespace zant::products
