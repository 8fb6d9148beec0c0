/*
 * Prints the layaway ticket and the payment receipt through one shared template. Each query
 * returns the same column names, so the template finds its fields whichever document it prints.
 * The public methods look up the customer and choose the query; imprimir then binds four datasets
 * to the report, works out the amount in words, settles the printer mode and prints. The report
 * outlives those datasets, so they are detached before the method ends.
 */
#include "sales/DocumentosApartado.h"

#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDataset.h"
#include "platform/text/Utf8.h"

#include <QSqlDatabase>

#include <memory>

namespace zant::sales {

namespace {

core::TImpresoraDeDocumento Impresora(const TSesion& s)
{
    return {s.ConfImpApartado, s.ConfNImpApartado, s.ConfCImpApartado, s.ConfHImpApartado, text::u8("Apartados")};
}

// The wallet part of the layaway's first payment (the header keeps no wallet column).
const char PagoMonedero[] =
    "COALESCE((SELECT -SUM(m.CantidadAbonada) FROM tbl_app_saldospagosapartados pp JOIN tbl_app_KardexMonedero m ON "
    "m.Producto = 'Abono Apartado ' || CAST(pp.Id AS TEXT) AND m.Tipo = 'Retiro' WHERE pp.Apartado = S.Id AND pp.Tipo "
    "IS NULL AND pp.Nota IS NULL), 0)";

} // namespace

// One row per layaway line, with the header's payment columns repeated on each. The header is an
// inner join, so lines without one give no rows; the left joins keep a line whose product, family,
// unit, user or salesperson is gone. PagoMonedero refers to S.Id, so the header must keep the
// alias S. It adds up the wallet withdrawals tied to the layaway's payments by text, such as
// "Abono Apartado 7" for payment 7, and flips the sign: a stored -50 prints as 50. Layaway 125
// gets the barcode R125.
QString ConsultaTicketApartado(bool ordenAlfabetico, bool nuevo)
{
    return text::u8("SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, K.Tipo, K.Saldo, "
             "K.Costo, K.TotalIVA, K.SubTotalIVA AS SubtotalIVA, K.PrecioSIVA, K.PrecioEspecial, K.ISH, K.TotalISH, ")
        + (nuevo ? text::u8("0.0001 AS IEPS, 0.0001 AS TotalIEPS, ") : text::u8("K.IEPS, K.TotalIEPS, "))
        + text::u8("S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque, S.InfoDescuento AS "
            "InfoDesc, S.TipoDeCambio AS TC, S.Descuento, S.Dolares, S.InfoExtra AS InformacionExtra, S.FechaVencimiento AS "
            "FechaVen, COALESCE(V.Nombre, '') AS Vendedor, A.CodigoProveedor AS CodProveedor, A.CodigoDeBarras AS CodBarras, "
            "A.Descripcion AS DescripcionProd, F.Nombre AS NomFamilia, N.Abreviatura AS Unidad, U.Nombre AS NomUsuario, "
            "'R' || CAST(K.Saldo AS TEXT) AS Barcode, 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA, "
            "0 AS SaldoAnt, 0 AS SaldoActual, ")
        + QLatin1String(PagoMonedero)
        + text::u8(" AS PagoMonedero FROM tbl_app_kardexapartados K JOIN tbl_app_saldosapartados S ON S.Id = K.Saldo "
            "LEFT JOIN tbl_app_vendedores V ON V.Id = S.Vendedor LEFT JOIN tbl_app_productos A ON A.Id = K.Codigo "
            "LEFT JOIN tbl_app_familias F ON F.Id = A.Familia LEFT JOIN tbl_app_unidades N ON N.Id = A.Unidad "
            "LEFT JOIN tbl_app_usuarios U ON U.Id = K.Usuario WHERE K.Saldo = :n")
        + (ordenAlfabetico ? text::u8(" ORDER BY K.Nombre, K.Id") : text::u8(" ORDER BY K.Id"));
}

// Shapes one payment as a ticket line: a payment of 300 gives Precio, Subtotal and Total of 300
// under the name "Abono Apartado". The constants stand in for ticket columns a payment lacks, so a
// column added to the layaway ticket needs a counterpart here. Saldo and the barcode carry the
// layaway's number, while :n is the payment's. A pay-off puts 0.000000001 in cheque where other
// receipts repeat the card amount.
QString ConsultaReciboApartado(bool liquidacion)
{
    return text::u8("SELECT P.Apartado AS Id, P.Apartado AS Saldo, 0 AS Codigo, 'Abono Apartado' AS Nombre, P.Total AS Precio, "
             "P.Total AS Subtotal, P.Total AS Total, P.Total AS Costo, P.Fecha, P.Tipo, P.Efectivo AS efectivo, "
             "P.Cambio AS cambio, P.Tarjeta AS tarjeta, ")
        + (liquidacion ? text::u8("0.000000001") : text::u8("P.Tarjeta"))
        + text::u8(" AS cheque, U.Nombre AS NomUsuario, S.FechaVencimiento AS FechaVen, S.InfoExtra AS InformacionExtra, "
            "COALESCE(V.Nombre, '') AS Vendedor, '0.00' AS InfoDesc, '' AS CodProveedor, '' AS CodBarras, "
            "'R' || CAST(P.Apartado AS TEXT) AS Barcode, '' AS NomFamilia, '' AS DescripcionProd, '' AS Unidad, "
            "1.0000001 AS Cantidad, 1.000001 AS TotalIVA, "
            "1.00000001 AS SubTotalIVA, 1.00000001 AS PrecioSIVA, 1.00000001 AS Dolares, 1.00000001 AS SaldoAnt, "
            "1.00000001 AS SaldoActual, 1.00000001 AS Descuento, 1.0000001 AS PrecioEspecial, 1.000000001 AS TC, "
            "0.00001 AS ISH, 0.00001 AS TotalISH, 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA, "
            "0 AS IEPS, 0 AS TotalIEPS, 0 AS PagoMonedero "
            "FROM tbl_app_saldospagosapartados P LEFT JOIN tbl_app_saldosapartados S ON S.Id = P.Apartado "
            "LEFT JOIN tbl_app_vendedores V ON V.Id = S.Vendedor LEFT JOIN tbl_app_usuarios U ON U.Id = P.Usuario WHERE P.Id = :n");
}

// The session is kept by reference and read again at each print, so it must outlive this object,
// and later changes to its settings take effect. RutaSistema has to end in a separator, since none
// is added before "Reportes/".
TDocumentosApartado::TDocumentosApartado(const TSesion& sesion, QString conexion)
    : sesion_(sesion)
    , conexion_(std::move(conexion))
    , impresion_(sesion.RutaSistema + QStringLiteral("Reportes/"))
{
}

bool TDocumentosApartado::Imprime() const
{
    return sesion_.ConfHImpApartado == 1;
}

// The customer's number comes from the layaway header, for the FDCliente dataset; the name passed
// in is a separate value that goes to the report variable.
void TDocumentosApartado::ImprimirApartado(int apartado, const QString& nombreCliente, bool nuevo, TDestino destino)
{
    const int cliente = db::scalar(QSqlDatabase::database(conexion_),
                                   text::u8("SELECT Cliente FROM tbl_app_saldosapartados WHERE Id = :n"), {{text::u8("n"), apartado}})
                            .toInt();
    imprimir(ConsultaTicketApartado(sesion_.ConfOrdenAlfabetico == 1, nuevo), apartado, cliente, nombreCliente, destino);
}

// Here the number is the payment's Id, and the customer is read from the payment row, not from the
// layaway. A receipt follows the window's rule, so it previews when it does not print.
void TDocumentosApartado::ImprimirRecibo(int pago, const QString& nombreCliente, bool liquidacion)
{
    const int cliente = db::scalar(QSqlDatabase::database(conexion_),
                                   text::u8("SELECT Cliente FROM tbl_app_saldospagosapartados WHERE Id = :n"), {{text::u8("n"), pago}})
                            .toInt();
    imprimir(ConsultaReciboApartado(liquidacion), pago, cliente, nombreCliente, TDestino::Ventana);
}

void TDocumentosApartado::imprimir(const QString& consulta, int numero, int cliente, const QString& nombreCliente,
                                   TDestino destino)
{
    report::Report& reporte = impresion_.Reporte();
    report::SqlDataset ticket(conexion_, consulta, {{text::u8("n"), numero}});
    report::SqlDataset datos(conexion_, text::u8("SELECT * FROM View_App_Datos"));
    report::SqlDataset clientes(conexion_, text::u8("SELECT * FROM tbl_app_clientes WHERE Id = :c"), {{text::u8("c"), cliente}});
    // Opened now, ahead of the print, because the amount in words needs the first row's Total;
    // with no rows the amount is 0.
    ticket.open();
    const int total = ticket.fieldIndex(text::u8("Total"));
    // A receipt's words are those of its payment; the layaway ticket's, of the layaway total.
    const double importe = ticket.rowCount() > 0 ? ticket.value(0, total).toDouble() : 0.0;
    report::MemoryDataset conLetra({text::u8("totalletra")}, {{core::ImporteConLetra(importe)}});
    reporte.setDataset(text::u8("Fdata"), &ticket);
    reporte.setDataset(text::u8("frxDBDataset2"), &datos);
    reporte.setDataset(text::u8("FDCliente"), &clientes);
    reporte.setDataset(text::u8("FDConLetraenprincipal"), &conLetra);
    // The datasets are locals but the report belongs to impresion_ and holds pointers to them.
    // This guard is declared after them, so it is destroyed first and clears the pointers while
    // the datasets still exist, also when printing throws.
    struct TOlvidar
    {
        report::Report& r;
        ~TOlvidar()
        {
            for (const char* nombre : {"Fdata", "frxDBDataset2", "FDCliente", "FDConLetraenprincipal"})
                r.setDataset(QString::fromLatin1(nombre), nullptr);
        }
    } olvidar{reporte};
    reporte.setVariable(text::u8("nombrecliente"), nombreCliente);
    core::TImpresoraDeDocumento impresora = Impresora(sesion_);
    // With a setting of 0 the window gets a preview (2) while the sales screen keeps 0; a setting
    // of 1 is left alone in both. Only the local copy changes, not the session.
    if (destino == TDestino::Ventana && impresora.Modo != 1)
        impresora.Modo = 2;
    // Type 1 takes the small template; any other value falls to the laser one.
    const QString archivo = impresora.Tipo == 1 ? text::u8("ApartadoMini.fr3") : text::u8("ApartadoLaser.fr3");
    impresion_.Imprimir(impresora, archivo, archivo);
}

} // namespace zant::sales
