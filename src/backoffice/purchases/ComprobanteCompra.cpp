/*
 * Ties the purchase voucher to one constant that holds its template name, dataset name, row query
 * and the query for the last purchase. The three methods only hand over to that constant, so the
 * template path, the preview and the designer work from the same template and the same columns.
 */
#include "backoffice/purchases/ComprobanteCompra.h"

#include "backoffice/ComprobanteDeDocumento.h"

namespace zant::backoffice {

namespace {

// The left joins keep a line on the voucher when its supplier, warehouse, product or user row is
// gone. Renaming an alias breaks a template field that uses it.
constexpr TComprobanteDeDocumento ComprobanteDeLaCompra{
    "ComprobanteCompra.fr3", "FDCompra",
    "SELECT K.*, S.Fecha AS FechaCompra, S.Id AS numcompra, S.Flete, S.OtrosGastos, S.Descuento, "
    "S.IVA, S.IEPS, S.IVATot AS IvaTot, S.Subtotal AS SubSIVA, PR.Nombre AS NomProveedor, "
    "S.Documento AS numfactura, S.Serie, S.UUID, S.TipoPago AS condicionfac, "
    "COALESCE(A.Almacen, '') AS NomAlmacen, P.Precio1, P.Precio2, P.Precio3, P.Precio4, "
    "P.Precio5, U.Nombre AS NomUsuario, P.CodigoDeBarras AS CodBarras, "
    "P.CodigoProveedor AS CodProveedor FROM tbl_app_kardexCompras AS K "
    "JOIN tbl_app_saldosCompras AS S ON S.Id = K.Saldo "
    "LEFT JOIN tbl_app_proveedores AS PR ON PR.Id = S.Proveedor "
    "LEFT JOIN tbl_app_almacenes AS A ON A.Id = S.Almacen "
    "LEFT JOIN tbl_app_productos AS P ON P.Id = K.Codigo "
    "LEFT JOIN tbl_app_usuarios AS U ON U.Id = K.Usuario WHERE K.Saldo = :numero ORDER BY K.Id",
    "SELECT MAX(Id) FROM tbl_app_saldosCompras"};

} // namespace

QString TComprobanteCompra::Plantilla()
{
    return ComprobanteDeLaCompra.Ruta();
}

void TComprobanteCompra::Mostrar(int compra)
{
    ComprobanteDeLaCompra.Mostrar(compra);
}

void TComprobanteCompra::Disenar(QWidget* padre)
{
    ComprobanteDeLaCompra.Disenar(padre);
}

} // namespace zant::backoffice
