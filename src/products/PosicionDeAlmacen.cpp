#include "products/PosicionDeAlmacen.h"

#include "platform/db/Query.h"

#include <QSqlQuery>

namespace zant::products {

int PosicionDeAlmacen(const QSqlDatabase& cnn, int almacen)
{
    if (almacen <= 0)
        return 0;
    // Counted over the list itself, so that a name the engine orders in its own way (an empty
    // one) takes the place the lists show it in.
    QSqlQuery lista = db::exec(cnn, QStringLiteral("SELECT Id FROM tbl_app_almacenes ORDER BY Almacen, Id"));
    for (int posicion = 1; lista.next(); ++posicion)
        if (lista.value(0).toInt() == almacen)
            return posicion;
    return 0;
}

} // namespace zant::products
