/*
 * Takes a payment receipt from its folio to its stored rows. ApartarFolioDePago comes first: it
 * gives the number and claims the payment. FilasDelRecibo then turns the receipt into a
 * TReciboAGuardar, the record that travels through the pending JSON file and that
 * GuardarReciboTimbrado finally inserts, dropping the claim in the same transaction. After a
 * failure, RecibosPendientesDelEquipo rebuilds the records from their files, and
 * PagosApartadosSinEnviar finds the claims that have no file, which LiberarApartadoDePago can
 * undo.
 */
#include "invoicing/cfdi/ReciboTimbrado.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>

namespace zant::invoicing {

namespace {

// Both are rows of Tbl_App_Consecutivos2, but they count differently. This one holds the last
// folio given out, so it is raised and then read; the next one holds the next free Id, so it is
// read and then raised.
constexpr int ConsecutivoFolioPagos = 29;
constexpr int ConsecutivoPagosCFDI = 30;

// Named by the folio alone, which is known before stamping, so that writing and removing reach the
// same path at any stage: Numero 58 gives 58P.json.
QString ArchivoPendiente(const TReciboAGuardar& r)
{
    return CarpetaPendientesDePagos() + r.Folio() + QStringLiteral(".json");
}

} // namespace

// Read from the stamped XML on each call and not kept as a field, so it means something only once
// Timbrado is filled.
QString TReciboAGuardar::UUID() const
{
    return ValorDelTimbre(Timbrado, QStringLiteral("UUID"));
}

QString TReciboAGuardar::NombreArchivos() const
{
    return Folio() + QLatin1Char('_') + UUID();
}

// The keys must match those DeJson reads. Enviado is raw bytes and goes as base64, because a JSON
// string holds text only.
QJsonObject TReciboAGuardar::ComoJson() const
{
    QJsonArray documentos;
    // The row maps built by FilasDelRecibo hold only strings, amounts included, so no figure is
    // rounded or changes type on its way through JSON.
    for (const QVariantMap& d : Documentos)
        documentos.append(QJsonObject::fromVariantMap(d));
    return QJsonObject{{"Equipo", Equipo},
                       {"Numero", Numero},
                       {"Pago", Pago},
                       {"Cliente", Cliente},
                       {"RFCCliente", RFCCliente},
                       {"RFCEmisor", RFCEmisor},
                       {"Correo", Correo},
                       {"Correo2", Correo2},
                       {"CFDI", QJsonObject::fromVariantMap(CFDI)},
                       {"Documentos", documentos},
                       {"Enviado", QString::fromLatin1(Enviado.toBase64())},
                       {"Timbrado", Timbrado}};
}

// A key that is absent gives an empty text or 0 and no error. Escrito stays unset here;
// RecibosPendientesDelEquipo fills it from the file.
TReciboAGuardar TReciboAGuardar::DeJson(const QJsonObject& j)
{
    TReciboAGuardar r;
    r.Equipo = j.value("Equipo").toString();
    r.Numero = j.value("Numero").toInt();
    r.Pago = j.value("Pago").toInt();
    r.Cliente = j.value("Cliente").toInt();
    r.RFCCliente = j.value("RFCCliente").toString();
    r.RFCEmisor = j.value("RFCEmisor").toString();
    r.Correo = j.value("Correo").toString();
    r.Correo2 = j.value("Correo2").toString();
    r.CFDI = j.value("CFDI").toObject().toVariantMap();
    for (const QJsonValue& d : j.value("Documentos").toArray())
        r.Documentos << d.toObject().toVariantMap();
    r.Enviado = QByteArray::fromBase64(j.value("Enviado").toString().toLatin1());
    r.Timbrado = j.value("Timbrado").toString();
    return r;
}

// Both checks come before the counter moves, so a refused payment uses up no folio.
int ApartarFolioDePago(int pago, const QString& equipo)
{
    return core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("tomar el folio del pago")),
                                  [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        // A Factura that is null, blank or "0" counts as no receipt yet; other values refuse the
        // payment.
        const QString factura = db::scalar(cnn, QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = :id"),
                                           {{QStringLiteral("id"), pago}})
                                    .toString()
                                    .trimmed();
        if (!factura.isEmpty() && factura != QLatin1String("0"))
            throw text::Refusal(QStringLiteral("El pago %1 ya tiene su factura de pago %2, gracias!").arg(pago).arg(factura));
        // The claim is looked up by payment only, so one left by this same workstation also
        // refuses until it is released or its receipt is stored.
        if (db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion WHERE Pago = :id"),
                       {{QStringLiteral("id"), pago}})
                .toInt()
            > 0)
            throw text::Refusal(QStringLiteral("El pago %1 se está facturando en otra caja en este momento, gracias!").arg(pago));
        const QVariantMap folio{{QStringLiteral("id"), ConsecutivoFolioPagos}};
        // Raised first and read afterwards, so that the number read is the one this transaction
        // wrote: 57 becomes 58, and a null counter starts at 1.
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = COALESCE(Consecutivo, 0) + 1 WHERE Id = :id"),
                 folio);
        const int numero =
            db::scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"), folio).toInt();
        // The folio is kept with the claim so that PagosApartadosSinEnviar can hand back both
        // numbers that a release needs.
        db::exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_PagosEnFacturacion (Pago, Folio, Equipo, Fecha) VALUES (:pago, :folio, "
                                ":equipo, :fecha)"),
                 {{QStringLiteral("pago"), pago},
                  {QStringLiteral("folio"), numero},
                  {QStringLiteral("equipo"), equipo},
                  {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())}});
        return numero;
    });
}

// The claim goes in either case. The number goes back only by a conditional update: with numero 58
// the counter becomes 57 only while it still reads 58.
void LiberarApartadoDePago(int pago, int numero, bool devolverNumero)
{
    core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("liberar el pago")), [&](core::TDocumentoAbierto& d) {
        db::exec(d.Conexion(), QStringLiteral("DELETE FROM Tbl_App_PagosEnFacturacion WHERE Pago = :pago"),
                 {{QStringLiteral("pago"), pago}});
        // Another workstation's later folio stays: then this one is skipped for good.
        if (devolverNumero)
            db::exec(d.Conexion(),
                     QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :anterior WHERE Id = :id AND "
                                    "Consecutivo = :numero"),
                     {{QStringLiteral("anterior"), numero - 1},
                      {QStringLiteral("id"), ConsecutivoFolioPagos},
                      {QStringLiteral("numero"), numero}});
    });
}

// Works in memory only. Equipo, Enviado and Timbrado are left empty for the caller: without Equipo
// the pending file is not found again for its workstation, and without Timbrado there is no UUID
// to store.
TReciboAGuardar FilasDelRecibo(const TEntradaReciboPago& e, const TReciboPago40& recibo, int numero,
                               const QString& comentario, const QString& correo, const QString& correo2)
{
    TReciboAGuardar r;
    r.Numero = numero;
    r.Pago = e.Pago.Id;
    // The customer the document is made out to, so that a resend mails that one.
    r.Cliente = e.Cliente;
    r.RFCCliente = recibo.ReceptorRfc;
    r.RFCEmisor = recibo.EmisorRfc;
    r.Correo = correo;
    r.Correo2 = correo2;
    const TPagoDeCredito& p = e.Pago;
    // r.Numero must be set by now, since Folio() is built from it. The columns that come from the
    // stamp are missing here and are merged in by GuardarReciboTimbrado.
    r.CFDI = QVariantMap{{"UsoCFDI", QStringLiteral("P01 -\tPor definir")},
                         {"Folio", r.Folio()},
                         {"LugarExpedicion", e.Emisor.CodigoPostal.trimmed()},
                         {"MetodoPago", QString()},
                         {"Cuenta", QString()},
                         {"CondicionesDePago", QString()},
                         {"Comentario", comentario},
                         {"NoOperacion", p.NoOperacion},
                         {"RFCEmisorCuentaOrdenante", p.RFCEmisorCuentaOrdenante},
                         {"NombreBancoOrdenante", p.NombreBancoOrdenante},
                         {"CuentaOrdenante", p.CuentaOrdenante},
                         {"RFCBancoCuentaBeneficiaria", p.RFCBancoCuentaBeneficiaria},
                         {"CuentaBeneficiaria", p.CuentaBeneficiaria}};
    // The balances and the amount paid are the very texts of the receipt's related documents, so
    // the table and the XML agree to the last decimal. The payment form and date repeat on each
    // row.
    for (const TDoctoRelacionado& d : recibo.Documentos)
        r.Documentos << QVariantMap{{"IdDocumento", d.IdDocumento},
                                    {"Folio", d.Folio},
                                    {"MonedaDR", QStringLiteral("MXN")},
                                    {"MetodoDePagoDR", QStringLiteral("PPD")},
                                    {"NumParcialidad", d.NumParcialidad},
                                    {"ImpSaldoAnt", d.ImpSaldoAnt},
                                    {"ImpPago", d.ImpPagado},
                                    {"ImpSaldoInsoluto", d.ImpSaldoInsoluto},
                                    {"FormaDePagoP", p.FormaDePago},
                                    {"FechaPago", recibo.FechaPago}};
    return r;
}

// Can be run again for the same record, for instance from its pending file, because the UUID
// decides whether anything is left to do.
void GuardarReciboTimbrado(const TReciboAGuardar& r)
{
    const QString uuid = r.UUID();
    core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("guardar la factura de pago ") + r.Folio()),
                           [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        // A store whose commit landed before a failure is not made twice.
        if (db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE UUID = :uuid"),
                       {{QStringLiteral("uuid"), uuid}})
                .toInt()
            > 0)
            return;
        d.Paso(QStringLiteral("CFDI"));
        // A copy, since the record is const. Where a column is in both maps, the stamp's value
        // replaces the earlier one.
        QVariantMap cfdi = r.CFDI;
        cfdi.insert(ColumnasDelTimbre(r.Timbrado));
        InsertarFila(cnn, QStringLiteral("Tbl_App_CFDIs"), cfdi);
        d.Paso(QStringLiteral("recibo"));
        const QVariantMap contador{{QStringLiteral("id"), ConsecutivoPagosCFDI}};
        // The value read is the Id used, and the counter is left on the next one: reading 12
        // stores the receipt as 12 and leaves 13.
        const int id =
            db::scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"), contador).toInt();
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :siguiente WHERE Id = :id"),
                 {{QStringLiteral("siguiente"), id + 1}, {QStringLiteral("id"), ConsecutivoPagosCFDI}});
        db::exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_SaldosCFDIPagos (Id, Folio, Cliente, RFCCliente) VALUES (:id, :folio, "
                                ":cliente, :rfc)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("folio"), r.Folio()},
                  {QStringLiteral("cliente"), r.Cliente},
                  {QStringLiteral("rfc"), r.RFCCliente}});
        d.Paso(QStringLiteral("documentos"));
        // Copied per row to add Saldo, the link to the receipt's row, whose Id is not known until
        // this transaction.
        for (QVariantMap documento : r.Documentos) {
            documento.insert(QStringLiteral("Saldo"), id);
            InsertarFila(cnn, QStringLiteral("Tbl_App_KardexCFDIPagos"), documento);
        }
        d.Paso(QStringLiteral("pago"));
        // This Factura is what ApartarFolioDePago checks, so from here on the payment is refused a
        // second receipt.
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_SaldosCredito SET FechaFactura = :fecha, Factura = :folio WHERE Id = :id"),
                 {{QStringLiteral("fecha"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                  {QStringLiteral("folio"), r.Folio()},
                  {QStringLiteral("id"), r.Pago}});
        // Deleted together with the mark above, so that other workstations do not see the payment
        // without either its claim or its folio.
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_PagosEnFacturacion WHERE Pago = :pago"),
                 {{QStringLiteral("pago"), r.Pago}});
    });
}

// Call it only after stamping: the name carries the UUID and the content is the stamped XML, not
// the document sent.
void ArchivarXml(const TReciboAGuardar& r)
{
    EscribirXml(core::Sesion().RutaServerArchivos + QStringLiteral("XML/") + r.NombreArchivos() + QStringLiteral(".xml"),
                r.Timbrado);
}

// The closing slash is needed, because ArchivoPendiente appends the file name directly.
QString CarpetaPendientesDePagos()
{
    return CarpetaPendientes() + QStringLiteral("Pagos/");
}

// Saves the record as it stands at the call, so it has to be called again once Timbrado is filled
// for the file to hold the stamp.
void EscribirPendiente(const TReciboAGuardar& r)
{
    EscribirArchivoPendiente(ArchivoPendiente(r), r.ComoJson());
}

// A file that is not there is no error; the result of the removal is not looked at.
void QuitarPendiente(const TReciboAGuardar& r)
{
    QFile::remove(ArchivoPendiente(r));
}

// Files written for another workstation are passed over and stay where they are.
QList<TReciboAGuardar> RecibosPendientesDelEquipo(const QString& equipo)
{
    QList<TReciboAGuardar> pendientes;
    for (const auto& [json, escrito] : ArchivosPendientes(CarpetaPendientesDePagos())) {
        TReciboAGuardar r = TReciboAGuardar::DeJson(json);
        r.Escrito = escrito;
        if (r.Equipo == equipo)
            pendientes << r;
    }
    return pendientes;
}

// Claims minus pending files, matched by payment: with claims on payments 7 and 9 and a file for
// 7, only 9 and its folio number come back.
QList<std::pair<int, int>> PagosApartadosSinEnviar(const QString& equipo)
{
    QSet<int> conArchivo;
    for (const TReciboAGuardar& r : RecibosPendientesDelEquipo(equipo))
        conArchivo.insert(r.Pago);
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Pago, Folio FROM Tbl_App_PagosEnFacturacion WHERE Equipo = :equipo"),
                      {{QStringLiteral("equipo"), equipo}});
    QList<std::pair<int, int>> sinEnviar;
    while (q.next()) {
        if (!conArchivo.contains(q.value(0).toInt()))
            sinEnviar.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    return sinEnviar;
}

} // namespace zant::invoicing
