/*
 * Describes the count's voucher in one constant and hands each public call to it, so showing and
 * designing work from the same template and the same SQL.
 */
#include "backoffice/inventory/ComprobanteInvFisico.h"

#include "backoffice/ComprobanteDeDocumento.h"

namespace zant::backoffice {

namespace {

// The LEFT JOIN keeps the counted lines when their header row is missing. The second query gives
// the last count's number.
constexpr TComprobanteDeDocumento ComprobanteDelConteo{
    "ComInvFisico.fr3", "DSTicketInvFis",
    "SELECT A.Id, A.Saldo, A.Codigo, A.CBarras, A.CProveedor, A.Nombre, A.Cantidad, "
    "A.Existencia, A.Diferencia, A.Costo, A.Total, A.Motivo, A.Fecha, B.Id AS IdSaldos, "
    "B.Fecha AS FechaSaldos, B.Usuario, B.Total AS TotalSaldos, B.Almacen "
    "FROM tbl_app_kardexinventariofisico AS A "
    "LEFT JOIN Tbl_App_SaldosInventarioFisico AS B ON A.Saldo = B.Id "
    "WHERE A.Saldo = :numero ORDER BY A.Id",
    "SELECT MAX(Id) FROM Tbl_App_SaldosInventarioFisico"};

} // namespace

QString TComprobanteInvFisico::Plantilla()
{
    return ComprobanteDelConteo.Ruta();
}

void TComprobanteInvFisico::Mostrar(int conteo)
{
    ComprobanteDelConteo.Mostrar(conteo);
}

void TComprobanteInvFisico::Disenar(QWidget* padre)
{
    ComprobanteDelConteo.Disenar(padre);
}

} // namespace zant::backoffice
