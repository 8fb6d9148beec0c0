/*
 * Holds the transfer voucher's template, queries and extra dataset in one constant, which the
 * three public methods share by passing their calls on to it.
 */
#include "backoffice/inventory/ComprobanteTraspasoAlmacenes.h"

#include "backoffice/ComprobanteDeDocumento.h"

#include <iterator>

namespace zant::backoffice {

namespace {

constexpr TConjuntoDeComprobante ConjuntosDelTraspaso[] = {{"FDDatosPrincipal", "SELECT * FROM View_App_Datos"}};

// The lines store warehouse names in AlmacenOrigen and AlmacenDestino while the header stores Ids
// under the same column names, hence the aliases ending in Saldos. Both product codes come from
// the product's present row, not from the transfer, so a later change of code shows on an old
// voucher and a deleted product leaves them null.
constexpr TComprobanteDeDocumento ComprobanteDelTraspaso{
    "TraspasoAlmacenes.fr3", "Fdatatrasalm",
    "SELECT A.id, A.AlmacenOrigen, A.AlmacenDestino, A.Codigo, A.Cantidad, A.Producto, A.Fecha, A.Saldo, "
    "A.ExAct, A.Usuario, B.Id AS IdSaldos, B.AlmacenOrigen AS AlmacenOrigenSaldos, "
    "B.AlmacenDestino AS AlmacenDestinoSaldos, B.AlmacenOrigenNom, B.AlmacenDestinoNom, B.Fecha AS FechaSaldos, "
    "B.Usuario AS UsuarioSaldos, "
    "(SELECT P.CodigoDeBarras FROM tbl_app_productos AS P WHERE P.Id = A.Codigo) AS CodBarrasProd, "
    "(SELECT P.CodigoProveedor FROM tbl_app_productos AS P WHERE P.Id = A.Codigo) AS CodProveedorProd "
    "FROM tbl_app_kardextraspasosalmacenes AS A "
    "LEFT JOIN Tbl_App_SaldosTraspasosAlmacenes AS B ON A.Saldo = B.Id "
    "WHERE A.Saldo = :numero ORDER BY A.id",
    "SELECT MAX(Id) FROM Tbl_App_SaldosTraspasosAlmacenes", ConjuntosDelTraspaso, std::size(ConjuntosDelTraspaso)};

} // namespace

QString TComprobanteTraspasoAlmacenes::Plantilla()
{
    return ComprobanteDelTraspaso.Ruta();
}

void TComprobanteTraspasoAlmacenes::Mostrar(int traspaso)
{
    ComprobanteDelTraspaso.Mostrar(traspaso);
}

void TComprobanteTraspasoAlmacenes::Disenar(QWidget* padre)
{
    ComprobanteDelTraspaso.Disenar(padre);
}

} // namespace zant::backoffice
