/*
 * Describes the purchase order printout as constant data, a template name plus the queries that
 * feed it, and hands showing and designing to TComprobanteDeDocumento.
 */
#include "backoffice/purchaseorders/ComprobanteOrdenDeCompra.h"

#include "backoffice/ComprobanteDeDocumento.h"

#include <iterator>

namespace zant::backoffice {

namespace {

// Cliente holds the supplier's Id here. The LEFT JOIN still yields the header when that supplier
// no longer exists, with its data empty. Fdatos takes no parameter, as it does not depend on the
// order.
constexpr TConjuntoDeComprobante EncabezadoYEmpresa[] = {
    {"DSSaldos",
     "SELECT S.Id, S.Total, S.Fecha, S.Cliente, S.Tipo, S.FechaPedido, S.FechaEntrega, S.TerminosEntrega, "
     "S.TerminosPago, S.LugarEntrega, S.CostosExtras, S.Credito, P.Nombre AS NomProveedor, P.Direccion, "
     "P.Ciudad, P.Estado, P.Telefono, P.Correo, P.Contacto, P.Contacto_Nombre, P.Contacto_Telefono, "
     "P.Contacto_Celular, P.Dias_Credito FROM Tbl_App_Saldos_OrdenesDeCompra AS S "
     "LEFT JOIN tbl_app_proveedores AS P ON P.Id = S.Cliente WHERE S.Id = :numero"},
    {"Fdatos", "SELECT * FROM View_App_Datos"},
};

// The lines query and the DSSaldos query share the :numero parameter, so header and lines belong
// to the same order. Importe is worked out in the query, as the lines table is not asked for one:
// 24 at 10 prints 240.
constexpr TComprobanteDeDocumento ComprobanteDeLaOrden{
    "OrdenDeCompraMexico.fr3", "DSKardex",
    "SELECT K.Id, K.Cantidad, K.CodigoInterno, K.CodigoDeBarras, K.CodigoDeProveedor, K.Nombre, K.Costo, "
    "K.Saldo, K.Cantidad * K.Costo AS Importe, F.Nombre AS FamiliaNom, P.Descripcion AS InfoExtra "
    "FROM Tbl_App_Kardex_OrdenesDeCompra AS K LEFT JOIN tbl_app_productos AS P ON P.Id = K.CodigoInterno "
    "LEFT JOIN tbl_app_familias AS F ON F.Id = P.Familia WHERE K.Saldo = :numero ORDER BY K.Id",
    "SELECT MAX(Id) FROM Tbl_App_Saldos_OrdenesDeCompra", EncabezadoYEmpresa, std::size(EncabezadoYEmpresa)};

} // namespace

QString TComprobanteOrdenDeCompra::Plantilla()
{
    return ComprobanteDeLaOrden.Ruta();
}

void TComprobanteOrdenDeCompra::Mostrar(int orden)
{
    ComprobanteDeLaOrden.Mostrar(orden);
}

void TComprobanteOrdenDeCompra::Disenar(QWidget* padre)
{
    ComprobanteDeLaOrden.Disenar(padre);
}

} // namespace zant::backoffice
