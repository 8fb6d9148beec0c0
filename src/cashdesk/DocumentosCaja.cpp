/*
 * Prints or opens in the designer the cash desk's documents: cancellation and return tickets,
 * withdrawal vouchers, exchange tickets and exchange vouchers. Each function reads stored rows
 * back by Id, pairs them with the company's data, hands both datasets to a report under the names
 * its template reads, and picks the .fr3 by printer kind. Cancellations and returns share one
 * column list and one print routine; exchanges share one query and pass in what to do with the
 * filled report. The rows must be stored before the call, and the datasets are locals that have to
 * outlive the print or designer call using them.
 */
#include "cashdesk/DocumentosCaja.h"

#include "core/Conexiones.h"
#include "core/ImpresionDeDocumentos.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/text/Utf8.h"

#include <QSqlDatabase>

#include <functional>

namespace zant::cashdesk {

namespace {

// The datasets take the connection by its name, while the scalar queries resolve that same name
// through QSqlDatabase::database, so both read the same database.
QString Cnn()
{
    return QString::fromLatin1(core::CnnPrincipal);
}

// The fields the cancellation ticket's lines share with the return ticket's.
const char CamposDeRenglon[] =
    "k.Id, k.Codigo, k.Nombre, k.Precio, k.Cantidad, k.Subtotal, k.Total, k.Fecha, k.Tipo, k.Saldo, k.Costo, "
    "k.TotalIVA, k.PrecioSIVA * k.Cantidad AS SubtotalIVA, k.PrecioSIVA, k.PrecioEspecial, s.Efectivo AS efectivo, "
    "s.Cambio AS cambio, s.Tarjeta AS tarjeta, s.Cheque AS cheque, s.InfoDescuento AS InfoDesc, s.Dolares, "
    "s.TipoDeCambio AS TC, s.SaldoAnterior AS SaldoAnt, s.SaldoActual, p.CodigoProveedor AS CodProveedor, "
    "p.CodigoDeBarras AS CodBarras, u.Nombre AS NomUsuario";

// Per copy, as the cash sale's settings say: ConfImpVenta 1 the ticket, 2 the page, any other
// nothing; ConfHImpVenta 1 prints, any other value previews (once per copy, as it always did).
void ImprimirTicketDeCaja(report::ReportDataset& renglones, const QString& voucherEVO)
{
    const TSesion& s = core::Sesion();
    const core::TImpresoraDeDocumento venta = core::ImpresoraVenta(s);
    QString plantilla;
    // The template is settled before any query runs, so a kind that prints nothing costs no read.
    if (venta.Tipo == 1)
        plantilla = text::u8("CancelacionMini.fr3");
    else if (venta.Tipo == 2)
        plantilla = text::u8("CancelacionLaser.fr3");
    else
        return;
    // Both datasets are declared ahead of the print object that receives their addresses; C++
    // destroys locals in reverse order, so the report goes first and is not left pointing at dead
    // datasets.
    report::SqlDataset empresa(Cnn(), text::u8("SELECT * FROM View_App_Datos"));
    renglones.open();
    empresa.open();
    core::TImpresionDeDocumentos impresion(s.RutaSistema + text::u8("Reportes/"));
    impresion.Reporte().setDataset(text::u8("Fdata"), &renglones);
    impresion.Reporte().setDataset(text::u8("FdatosCancelaciones"), &empresa);
    // The voucher text reaches the ticket only; on the page the variable is set to an empty string
    // even when the caller passed a voucher.
    impresion.Reporte().setVariable(text::u8("EVO"), venta.Tipo == 1 ? voucherEVO : QString());
    core::TImpresoraDeDocumento copia = venta;
    // The loop below does the repeating, so each call asks for a single copy; with Copias left at
    // 3 the three passes would each ask for 3. Modo keeps 1 and turns anything else, 0 included,
    // into 2.
    copia.Copias = 1;
    copia.Modo = venta.Modo == 1 ? 1 : 2;
    // A Copias of 0 or less prints and previews nothing.
    for (int i = 0; i < venta.Copias; ++i)
        impresion.Imprimir(copia, plantilla, plantilla);
}

// The cancellation ticket's rows of note :n.
QString ConsultaCancelacion()
{
    // The header is an inner join, so a note without its row in tbl_app_saldoscanceladas gives no
    // lines at all; product and user are left joins, so a line whose product or user was deleted
    // still prints. Barcode is R plus the note's number: note 152 gives R152.
    return text::u8("SELECT ") + text::u8(CamposDeRenglon)
        + text::u8(", 'R' || CAST(k.Saldo AS TEXT) AS Barcode, s.Motivo AS MotivoCan FROM Tbl_App_KardexCanceladas AS k "
            "JOIN tbl_app_saldoscanceladas AS s ON s.Id = k.Saldo LEFT JOIN tbl_app_productos AS p ON p.Id = k.Codigo "
            "LEFT JOIN tbl_app_usuarios AS u ON u.Id = k.Usuario WHERE k.Saldo = :n ORDER BY k.Id");
}

} // namespace

// Reads the cancelled copies, not the live sale, so the cancellation has to be stored before this
// is called.
void ImprimirCancelacion(int nota, const QString& voucherEVO)
{
    report::SqlDataset renglones(Cnn(), ConsultaCancelacion(), {{text::u8("n"), nota}});
    ImprimirTicketDeCaja(renglones, voucherEVO);
}

void DisenarCancelacion(QWidget* parent)
{
    const TSesion& s = core::Sesion();
    // Kind 1 opens the ticket and every other value the page, so the designer has a template even
    // under a setting with which ImprimirTicketDeCaja would print nothing.
    const QString plantilla = s.ConfImpVenta == 1 ? text::u8("CancelacionMini.fr3") : text::u8("CancelacionLaser.fr3");
    // The designer's preview shows the last note cancelled, when there is one.
    report::SqlDataset renglones(Cnn(), ConsultaCancelacion(),
                                 {{text::u8("n"), db::scalar(QSqlDatabase::database(Cnn()),
                                                      text::u8("SELECT COALESCE(MAX(Id), 0) FROM tbl_app_saldoscanceladas"))}});
    report::SqlDataset empresa(Cnn(), text::u8("SELECT * FROM View_App_Datos"));
    report::Report reporte;
    reporte.setDataset(text::u8("Fdata"), &renglones);
    reporte.setDataset(text::u8("FdatosCancelaciones"), &empresa);
    // No real voucher is at hand in the designer, so the variable is given empty.
    reporte.setVariable(text::u8("EVO"), QString());
    report::designReport(reporte, s.RutaSistema + text::u8("Reportes/") + plantilla, parent);
}

void ImprimirDevoluciones(const QList<int>& registros)
{
    // Without Ids the IN list below would have nothing to match, and no ticket is due.
    if (registros.isEmpty())
        return;
    QVariantMap params;
    QVariantList ids;
    for (int id : registros)
        ids << id;
    // The prefix "id" and the number of values must be the same here and in inList below, or the
    // placeholders and the bound values stop matching.
    db::bindList(params, text::u8("id"), ids);
    // Header, cancelled header, product and user are all left joins: a return still prints when
    // its note is in only one of the two header tables. If the note is no longer in
    // tbl_app_saldos, the payment fields come out null. Barcode is a bare R, with no note number.
    report::SqlDataset renglones(
        Cnn(),
        text::u8("SELECT ") + text::u8(CamposDeRenglon)
            + text::u8(", 'R' AS Barcode, c.Motivo AS MotivoCan FROM Tbl_App_KardexDevolucionesInv AS k "
                "LEFT JOIN tbl_app_saldos AS s ON s.Id = k.Saldo LEFT JOIN tbl_app_saldoscanceladas AS c ON c.Id = k.Saldo "
                "LEFT JOIN tbl_app_productos AS p ON p.Id = k.Codigo LEFT JOIN tbl_app_usuarios AS u ON u.Id = k.Usuario "
                "WHERE k.Id IN (")
            + db::inList(text::u8("id"), ids.size()) + text::u8(") ORDER BY k.Id"),
        params);
    ImprimirTicketDeCaja(renglones, QString());
}

void ImprimirRetiro(int id)
{
    const TSesion& s = core::Sesion();
    const core::TImpresoraDeDocumento impresora = core::ImpresoraRetiro(s);
    // Leaves before the queries when the settings ask for no voucher.
    if (impresora.modo() == core::ModoDeImpresion::Ninguno)
        return;
    // The left join keeps the withdrawal's row when its category no longer exists; MotivoTexto is
    // then null.
    report::SqlDataset retiro(Cnn(),
                              text::u8("SELECT r.*, c.Categoria AS MotivoTexto FROM tbl_app_KardexRetiros AS r LEFT JOIN "
                                "tbl_app_categoriasfinanzas AS c ON c.Id = r.Motivo WHERE r.Id = :id"),
                              {{text::u8("id"), id}});
    report::SqlDataset empresa(Cnn(), text::u8("SELECT * FROM View_App_Datos"));
    retiro.open();
    empresa.open();
    core::TImpresionDeDocumentos impresion(s.RutaSistema + text::u8("Reportes/"));
    impresion.Reporte().setDataset(text::u8("FDRetiros"), &retiro);
    impresion.Reporte().setDataset(text::u8("FDDatosretiro"), &empresa);
    // Any kind other than 1 takes the page template, unlike the sale's tickets, which print
    // nothing for an unknown kind.
    const QString plantilla = impresora.Tipo == 1 ? text::u8("RetiroEfectivoMini.fr3") : text::u8("RetiroEfectivoLaser.fr3");
    // The printer settings go through untouched, Copias included; there is no loop here as in
    // ImprimirTicketDeCaja.
    impresion.Imprimir(impresora, plantilla, plantilla);
}

namespace {

// The exchange's lines with its header's amounts, under the names the templates read.
void ConDatosDelCambio(int id, const std::function<void(core::TImpresionDeDocumentos&)>& imprimir)
{
    const TSesion& s = core::Sesion();
    report::SqlDataset renglones(
        Cnn(),
        text::u8("SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, K.Tipo, K.Saldo, K.Costo, "
          "K.TotalIVA, K.PrecioSIVA * K.Cantidad AS SubtotalIVA, K.PrecioSIVA, K.PrecioEspecial, S.Efectivo AS efectivo, "
          "S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque, S.InfoDescuento AS InfoDesc, S.Dolares, "
          "S.TipoDeCambio AS TC, A.CodigoProveedor AS CodProveedor, A.CodigoDeBarras AS CodBarras, U.Nombre AS NomUsuario, "
          "'R' || CAST(K.Saldo AS TEXT) AS Barcode, K.Precio AS SaldoAnt, K.Precio AS SaldoActual "
          "FROM Tbl_App_KardexCambios K LEFT JOIN tbl_app_saldoscambios S ON S.Id = K.Saldo "
          "LEFT JOIN tbl_app_productos A ON A.Id = K.Codigo LEFT JOIN tbl_app_usuarios U ON U.Id = K.Usuario "
          "WHERE K.Saldo = :id ORDER BY K.Id"),
        {{text::u8("id"), id}});
    report::SqlDataset empresa(Cnn(), text::u8("SELECT * FROM View_App_Datos"));
    renglones.open();
    empresa.open();
    core::TImpresionDeDocumentos impresion(s.RutaSistema + text::u8("Reportes/"));
    impresion.Reporte().setDataset(text::u8("Fdata"), &renglones);
    impresion.Reporte().setDataset(text::u8("FdatosCancelaciones"), &empresa);
    // The callback runs while both datasets are still alive on this stack; it must finish its work
    // with the report before returning and keep no reference to it.
    imprimir(impresion);
}

// The exchange ticket by ConfImpVenta; none for any other printer kind.
QString PlantillaDeCambio(int tipoDeImpresora)
{
    // The empty string is the sign to stop: ImprimirCambio and DisenarCambio return on it before
    // reading any data.
    return tipoDeImpresora == 1 ? text::u8("CambioMini.fr3") : tipoDeImpresora == 2 ? text::u8("CambioLaser.fr3") : QString();
}

} // namespace

void ImprimirCambio(int id)
{
    core::TImpresoraDeDocumento impresora = core::ImpresoraVenta(core::Sesion());
    // Anything but printing previews, as the exchange always did.
    impresora.Modo = impresora.Modo == 1 ? 1 : 2;
    const QString plantilla = PlantillaDeCambio(impresora.Tipo);
    if (plantilla.isEmpty())
        return;
    // Capturing by reference is enough, because the callback runs inside this call.
    ConDatosDelCambio(id, [&](core::TImpresionDeDocumentos& impresion) { impresion.Imprimir(impresora, plantilla, plantilla); });
}

void DisenarCambio(QWidget* parent)
{
    const TSesion& s = core::Sesion();
    const QString plantilla = PlantillaDeCambio(s.ConfImpVenta);
    if (plantilla.isEmpty())
        return;
    // The designer's preview shows the last exchange, when there is one.
    const int ultimo = db::scalar(QSqlDatabase::database(Cnn()), text::u8("SELECT COALESCE(MAX(Id), 0) FROM tbl_app_saldoscambios")).toInt();
    ConDatosDelCambio(ultimo, [&](core::TImpresionDeDocumentos& impresion) {
        // The designer gets the report already filled by ConDatosDelCambio, so it offers the same
        // fields as the printed ticket.
        report::designReport(impresion.Reporte(), s.RutaSistema + text::u8("Reportes/") + plantilla, parent);
    });
}

void ImprimirValeCambio(int id, int vale)
{
    core::TImpresoraDeDocumento impresora = core::ImpresoraVenta(core::Sesion());
    // Overrides the sale's setting, so that the voucher is previewed whatever the shop prints by
    // default. The kind is not looked at either: there is one template for all.
    impresora.Modo = 2;
    ConDatosDelCambio(id, [&](core::TImpresionDeDocumentos& impresion) {
        // The template's Id is the voucher's number, not the exchange's; the exchange's id only
        // selects the rows.
        impresion.Reporte().setVariable(text::u8("Id"), vale);
        impresion.Imprimir(impresora, text::u8("ValeCambio.fr3"), text::u8("ValeCambio.fr3"));
    });
}

} // namespace zant::cashdesk
