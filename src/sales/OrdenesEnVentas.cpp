/*
 * Turns the concepts of a work order into sale lines with a single query, in Id order. The
 * customer repeats on each row, so it is taken from the first one.
 */
#include "sales/OrdenesEnVentas.h"

#include "platform/db/Query.h"
#include "products/EntornoProductos.h"

namespace zant::sales {

TOrdenParaCobrar LeerOrdenParaCobrar(int orden)
{
    // A concept's code is text, so the product id is cast before comparing. The LEFT JOIN keeps
    // concepts that match no product; their stock comes back null and the line's Existencia is
    // left at its default.
    auto q = db::exec(products::ConexionPrincipal(),
                      QStringLiteral("SELECT O.Cliente, K.Codigo, K.Nombre, K.Cantidad, K.PrecioSIVA, A.Existencia, "
                                     "A.Inactivo FROM tbl_app_OrdenesDeTrabajo_Conceptos AS K "
                                     "JOIN tbl_app_OrdenesDeTrabajo AS O ON O.Id = K.Saldo "
                                     "LEFT JOIN tbl_app_productos AS A ON CAST(A.Id AS TEXT) = K.Codigo "
                                     "WHERE K.Saldo = :orden ORDER BY K.Id"),
                      {{QStringLiteral("orden"), orden}});
    TOrdenParaCobrar o;
    bool primera = true;
    while (q.next()) {
        if (primera)
            o.Cliente = q.value(0).toInt();
        primera = false;
        TLineaNueva linea;
        linea.Codigo = q.value(1).toString();
        linea.Nombre = q.value(2).toString();
        linea.Cantidad = q.value(3).toDouble();
        linea.PrecioBruto = q.value(4).toDouble();
        linea.CodigoExterno = linea.Codigo;
        // The stock of a product that exists and is active.
        if (!q.value(5).isNull() && q.value(6).toInt() == 0)
            linea.Existencia = q.value(5).toDouble();
        o.Lineas.append(linea);
    }
    return o;
}

} // namespace zant::sales
