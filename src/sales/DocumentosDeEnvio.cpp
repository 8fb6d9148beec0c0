/*
 * Prints remission and transfer tickets from queries that give their lines the column names of a
 * sale ticket. Each query joins its own header and users, then appends the product columns,
 * product joins and ordering both share; those fragments rely on the aliases K for the line and A
 * for the product. TDatosDelTicket attaches the rows and company data to the report for one print.
 * The print methods choose the query, set the report variables, pick the template by printer type
 * and print.
 */
#include "sales/DocumentosDeEnvio.h"

#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDataset.h"

#include <QSqlDatabase>

#include <memory>

namespace zant::sales {

namespace {

// plantilla("Remision", true) gives RemisionMini.fr3, and false gives RemisionLaser.fr3.
QString plantilla(const char* documento, bool mini)
{
    return QString::fromLatin1(documento) + (mini ? QStringLiteral("Mini.fr3") : QStringLiteral("Laser.fr3"));
}

QString orden(bool ordenAlfabetico)
{
    return ordenAlfabetico ? QStringLiteral(" ORDER BY A.Nombre, K.Id") : QStringLiteral(" ORDER BY K.Id");
}

// The product columns of both tickets, and the sale ticket's columns neither document has.
const char ColumnasDelProducto[] =
    "A.CodigoProveedor AS CodProveedor, A.CodigoDeBarras AS CodBarras, F.Nombre AS NomFamilia, "
    "A.Descripcion AS DescripcionProd, N.Abreviatura AS Unidad, 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA, NULL AS Dolares, NULL AS TC, NULL AS SaldoAnt, "
    "NULL AS SaldoActual, NULL AS Descuento, NULL AS PagoMonedero, NULL AS FechaVen";
// The printed code that scans the document back.
const char CodigoDelDocumento[] = "'R' || CAST(K.Saldo AS TEXT) AS Barcode, ";
// Starts with a space because it is appended straight after the caller's own joins. Left joins
// keep a line whose product was deleted; its product columns are then NULL.
const char UnionesDelProducto[] =
    " LEFT JOIN tbl_app_productos A ON A.Id = K.Codigo LEFT JOIN tbl_app_familias F ON F.Id = A.Familia "
    "LEFT JOIN tbl_app_unidades N ON N.Id = A.Unidad";

// The ticket's datasets while one document prints; the report forgets them on every way out.
class TDatosDelTicket
{
public:
    // The query must take its document number as :n, the only parameter bound here.
    TDatosDelTicket(report::Report& reporte, const QString& conexion, const QString& consulta, int numero)
        : reporte_(reporte)
        , ticket_(conexion, consulta, {{QStringLiteral("n"), numero}})
        , datos_(conexion, QStringLiteral("SELECT * FROM View_App_Datos"))
    {
        reporte_.setDataset(QStringLiteral("Fdata"), &ticket_);
        reporte_.setDataset(QStringLiteral("frxDBDataset2"), &datos_);
    }
    // Runs before the members are destroyed, so the report never keeps a pointer to a dead
    // dataset. The words dataset is cleared by name whether or not ConLetra was called.
    ~TDatosDelTicket()
    {
        for (const char* nombre : {"Fdata", "frxDBDataset2", "FDConLetraenprincipal"})
            reporte_.setDataset(QString::fromLatin1(nombre), nullptr);
    }
    // The amount in words of the first row's Total, as the sale ticket has it.
    void ConLetra()
    {
        // The rows have to be open before the Total can be read; a document without rows gives the
        // words for 0.
        ticket_.open();
        const int total = ticket_.fieldIndex(QStringLiteral("Total"));
        const double importe = ticket_.rowCount() > 0 ? ticket_.value(0, total).toDouble() : 0.0;
        // Created this late because the amount is unknown until the ticket is open, and owned by
        // the object because the report receives only a bare pointer.
        conLetra_ = std::make_unique<report::MemoryDataset>(QStringList{QStringLiteral("totalletra")},
                                                            QList<QVariantList>{{core::ImporteConLetra(importe)}});
        reporte_.setDataset(QStringLiteral("FDConLetraenprincipal"), conLetra_.get());
    }

private:
    report::Report& reporte_;
    report::SqlDataset ticket_;
    report::SqlDataset datos_;
    std::unique_ptr<report::MemoryDataset> conLetra_;
};

} // namespace

// Activa = 1 stands in the join, not in the WHERE: for an inactive remission the lines still come
// out, but with the header's columns NULL, an empty Vendedor and no user name. Moving the test to
// the WHERE would drop those lines. The columns returned as NULL keep the names the sale ticket
// has.
QString ConsultaTicketRemision(bool ordenAlfabetico)
{
    return QStringLiteral("SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, K.Tipo, "
                          "K.Saldo, K.Costo, K.TotalIVA, K.SubtotalIVA, K.PrecioSIVA, K.PrecioEspecial, K.IEPS, "
                          "K.TotalIEPS, K.ISH, K.TotalISH, S.Efectivo AS efectivo, S.InfoExtra AS InformacionExtra, "
                          "COALESCE(V.Nombre, '') AS Vendedor, U.Nombre AS NomUsuario, NULL AS cambio, "
                          "NULL AS tarjeta, NULL AS cheque, NULL AS InfoDesc, ")
        + QLatin1String(CodigoDelDocumento) + QLatin1String(ColumnasDelProducto)
        + QStringLiteral(" FROM tbl_app_kardexremisiones K "
                         "LEFT JOIN tbl_app_saldosremisiones S ON S.Id = K.Saldo AND S.Activa = 1 "
                         "LEFT JOIN tbl_app_vendedores V ON V.Id = S.Vendedor "
                         "LEFT JOIN tbl_app_usuarios U ON U.Id = S.Usuario")
        + QLatin1String(UnionesDelProducto) + QStringLiteral(" WHERE K.Saldo = :n") + orden(ordenAlfabetico);
}

// Vendedor carries the branch's name here, because the line's Vendedor column holds a branch Id.
// SubtotalIVA is computed rather than read: a PrecioSIVA of 10 and a quantity of 3 give 30.
QString ConsultaTicketTraspaso(bool ordenAlfabetico, TTicketTraspaso ticket)
{
    const bool reimpresion = ticket == TTicketTraspaso::Reimpresion;
    // The reprint has always shown "Admin", the product's own barcode and a token IEPS.
    const QString usuario = reimpresion ? QStringLiteral("'Admin' AS NomUsuario, ") : QStringLiteral("U.Nombre AS NomUsuario, ");
    const QString ieps = reimpresion ? QStringLiteral("0.001 AS IEPS, 0.001 AS TotalIEPS, ")
                                     : QStringLiteral("0.0001 AS IEPS, 0.0001 AS TotalIEPS, ");
    const QString codigo = reimpresion ? QStringLiteral("A.CodigoDeBarras AS Barcode, ") : QLatin1String(CodigoDelDocumento);
    // A reprint ignores the alphabetical setting and keeps the order in which the lines were
    // stored, through the condition passed to orden at the end. On a first print, transfer 48
    // carries the barcode R48 on each line.
    return QStringLiteral("SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, K.Tipo, "
                          "K.Saldo, K.Costo, K.TotalIVA, K.PrecioSIVA * K.Cantidad AS SubtotalIVA, K.PrecioSIVA, "
                          "K.PrecioEspecial, ")
        + ieps
        + QStringLiteral("0.0001 AS ISH, 0.0001 AS TotalISH, "
                         "S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque, "
                         "S.InfoDescuento AS InfoDesc, COALESCE(B.Sucursal, '') AS Vendedor, ")
        + usuario + QStringLiteral("NULL AS InformacionExtra, ") + codigo + QLatin1String(ColumnasDelProducto)
        + QStringLiteral(" FROM tbl_app_kardexTraspasos K "
                         "LEFT JOIN tbl_app_saldosTraspasos S ON S.Id = K.Saldo "
                         "LEFT JOIN tbl_App_Sucursales B ON B.Id = K.Vendedor "
                         "LEFT JOIN tbl_app_usuarios U ON U.Id = K.Usuario")
        + QLatin1String(UnionesDelProducto) + QStringLiteral(" WHERE K.Saldo = :n") + orden(ordenAlfabetico && !reimpresion);
}

// The session is held by reference and must outlive this object; the printer settings and the
// ordering are read from it at each print.
TDocumentosDeEnvio::TDocumentosDeEnvio(const TSesion& sesion, QString conexion)
    : sesion_(sesion)
    , conexion_(std::move(conexion))
    , impresion_(sesion.RutaSistema + QStringLiteral("Reportes/"))
{
}

void TDocumentosDeEnvio::ImprimirRemision(int numero, bool segundaImpresion)
{
    report::Report& reporte = impresion_.Reporte();
    TDatosDelTicket datos(reporte, conexion_, ConsultaTicketRemision(sesion_.ConfOrdenAlfabetico == 1), numero);
    // Needed before printing, since this is the call that attaches the amount in words; the
    // transfer ticket does without it.
    datos.ConLetra();
    core::TImpresoraDeDocumento impresora = core::ImpresoraRemision(sesion_);
    // The second print uses the opposite format: type 1 becomes 2, and any other type becomes 1.
    // It has to come before the template name is built from Tipo, and it alters only this local
    // copy of the settings.
    if (segundaImpresion)
        impresora.Tipo = impresora.Tipo == 1 ? 2 : 1;
    reporte.setVariable(QStringLiteral("pfx"), QStringLiteral("RR"));
    // The customer the goods went to, as the layaway's ticket names its customer.
    reporte.setVariable(QStringLiteral("nombrecliente"),
                        db::scalar(QSqlDatabase::database(conexion_),
                                   QStringLiteral("SELECT C.Nombre FROM tbl_app_saldosremisiones S JOIN tbl_app_clientes C "
                                                  "ON C.Id = S.Cliente WHERE S.Id = :n"),
                                   {{QStringLiteral("n"), numero}})
                            .toString());
    const QString archivo = plantilla("Remision", impresora.Tipo == 1);
    impresion_.Imprimir(impresora, archivo, archivo);
}

// The branch name printed as NombreSucursal is the caller's, independent of the one the query
// finds for Vendedor. FDConLetraenprincipal is not attached for this document, so a transfer
// template cannot count on the amount in words.
void TDocumentosDeEnvio::ImprimirTraspaso(int numero, const QString& sucursal, TTicketTraspaso ticket)
{
    report::Report& reporte = impresion_.Reporte();
    TDatosDelTicket datos(reporte, conexion_, ConsultaTicketTraspaso(sesion_.ConfOrdenAlfabetico == 1, ticket), numero);
    const core::TImpresoraDeDocumento impresora = core::ImpresoraTraspaso(sesion_);
    reporte.setVariable(QStringLiteral("NombreSucursal"), sucursal);
    const QString archivo = plantilla("Traspaso", impresora.Tipo == 1);
    impresion_.Imprimir(impresora, archivo, archivo);
}

} // namespace zant::sales
