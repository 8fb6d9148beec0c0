/*
 * Reprints stored CFDIs, mails them again and saves their XML, starting from the row in
 * Tbl_App_CFDIs and not from files written earlier. LeerCFDI fetches that row by folio; a report
 * is prepared from it and either handed to the caller's viewer or exported as a PDF next to the
 * XML and mailed with it. ConfTipoFactura picks the route for invoices: mode 3 resends through the
 * remote service, the rest through the invoicing mail account. The queries here only read.
 */
#include "invoicing/screen/ArchivosDeCFDI.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/screen/PublicacionCFDI.h"
#include "invoicing/screen/ServicioRemotoCFDI.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace zant::invoicing {

namespace {

// The leading space parts the mark from the folio in a list entry; FolioDelRecibo compares it
// trimmed.
const QString MarcaCancelada = QStringLiteral(" ***CANCELADA");

struct TCFDIGuardado
{
    QString Serie;
    QString Folio;
    QString UUID;
    QString CFDI;
    bool Global = false;

    QString Nombre() const { return Serie + Folio; }
    // Serie "A" and Folio "15" give "A15_" followed by the UUID, which keeps the files of two
    // CFDIs with the same folio apart.
    QString NombreArchivos() const { return Nombre() + QLatin1Char('_') + UUID; }
};

// Looks up by folio alone; when several rows share it, the one with the highest ID wins. An
// unknown folio returns an empty record, not an error.
TCFDIGuardado LeerCFDI(const QString& folio)
{
    TCFDIGuardado c;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Serie, Folio, UUID, CFDI, GlobalPerodicidad FROM Tbl_App_CFDIs WHERE Folio = :folio "
                                     "ORDER BY ID DESC LIMIT 1"),
                      {{QStringLiteral("folio"), folio}});
    // Filled by position, so the columns of the SELECT and the fields of the struct must keep the
    // same order. Any non-blank GlobalPerodicidad marks a global invoice.
    if (q.next())
        c = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             !q.value(4).toString().trimmed().isEmpty()};
    return c;
}

struct TCorreosCliente
{
    QString Correo;
    QString Correo2;
};

// The table name cannot be a bound parameter, so it is put into the text; callers pass fixed names
// only. One row is enough, as a folio may have several, one per note. Both addresses are empty
// when no row or customer matches.
TCorreosCliente CorreosDe(const QString& tablaDelDocumento, const QVariant& folio)
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT c.Correo, c.Correo2 FROM %1 s JOIN tbl_app_clientes c ON c.Id = s.Cliente WHERE "
                                     "s.Folio = :folio ORDER BY s.Id LIMIT 1")
                          .arg(tablaDelDocumento),
                      {{QStringLiteral("folio"), folio}});
    return q.next() ? TCorreosCliente{q.value(0).toString(), q.value(1).toString()} : TCorreosCliente{};
}

bool ModoCFDI40()
{
    return core::Sesion().Configuracion->ConfFacturacion33->Dat(1) == QLatin1String("1");
}

// The template has to be chosen before Preparar. Outside CFDI 4.0 mode it is CFDi.fr3; otherwise
// the report keeps its own.
void PrepararFactura(TReporteCFDI33& reporte, const QString& folio, const TCFDIGuardado& c, const QString& cancelada)
{
    if (!ModoCFDI40())
        reporte.Plantilla = QStringLiteral("CFDi.fr3");
    reporte.Preparar(folio, c.UUID, false, cancelada, c.Global ? QStringLiteral("Factura Global") : QString());
}

// The PDF made again from `reporte`, the XML saved again, and both mailed.
void EnviarArchivos(report::Report& reporte, const TCFDIGuardado& c, const TCorreosCliente& correos,
                    const TCuentaFacturacion& cuenta, const net::ConnectionSettings& conexion)
{
    const QString nombre = c.NombreArchivos();
    // The folder must exist before the PDF and the XML are written; mkpath does nothing when it is
    // already there.
    QDir().mkpath(CarpetaXml());
    report::exportReport(reporte.prepared(), report::ExportFormat::Pdf, CarpetaXml() + nombre + QStringLiteral(".pdf"));
    EscribirXml(CarpetaXml() + nombre + QStringLiteral(".xml"), c.CFDI);
    const QString resultado = EnviarCorreoFactura(cuenta, nombre + QStringLiteral(".xml"), nombre + QStringLiteral(".pdf"),
                                                  CarpetaXml(), correos.Correo, correos.Correo2, cuenta.ConfCuentacopia,
                                                  c.Nombre(), conexion);
    // The mail call reports failure as the text "False", so only that exact text raises the
    // warning.
    if (resultado == QLatin1String("False"))
        AvisarCorreoFallido();
}

// Returns true once the service has answered, even with a refusal, which is shown to the user;
// false means there was no reply to show. The mail goes to the customer's first address.
bool ReenviarPorElServicioRemoto(const QString& folio)
{
    const TCFDIGuardado c = LeerCFDI(folio);
    const TCorreosCliente correos = CorreosDe(QStringLiteral("Tbl_App_SaldosCFDI"), folio.toInt());
    const std::optional<TRespuestaRemota> respuesta = LlamarServicioRemoto(
        [&](IServicioRemotoCFDI& servicio, const TCredencialesRemotas& credenciales) {
            return servicio.EnviarCFDI(credenciales, c.UUID, correos.Correo);
        });
    if (!respuesta)
        return false;
    if (respuesta->OperacionExitosa)
        ui::ShowMessage(QStringLiteral("Factura enviada correctamente al correo: ") + correos.Correo);
    else
        ui::ShowMessage(QStringLiteral("El envío de la factura al correo: ") + correos.Correo
                        + QStringLiteral(" ha fallado, por las siguientes razones: ") + respuesta->ErrorGeneral
                        + QStringLiteral(", ") + respuesta->ErrorDetallado
                        + QStringLiteral(", Por favor corrige los datos y presiona el botón \"Enviar de Nuevo\", Gracias!"));
    return true;
}

} // namespace

// Takes the folio out of a list entry: "125 ***CANCELADA" becomes "125". The last trim removes the
// space left in front of the mark; an entry without the mark is only trimmed.
QString FolioDelRecibo(const QString& texto)
{
    QString folio = texto.trimmed();
    if (folio.endsWith(MarcaCancelada.trimmed()))
        folio.chop(MarcaCancelada.trimmed().size());
    return folio.trimmed();
}

// Does nothing unless the invoice type is 3 or 5. Whether the print says "Cancelada" depends on
// the text of the list entry, not on the stored row.
void ReimprimirFactura(const QString& folio, const QString& textoDeLaEntrada, const TMostrarReporte& mostrar)
{
    const int tipo = core::Sesion().ConfTipoFactura;
    if (tipo != 3 && tipo != 5)
        return;
    const QString cancelada =
        textoDeLaEntrada.contains(QLatin1String("***CANCELADA")) ? QStringLiteral("Cancelada") : QString();
    TReporteCFDI33 reporte;
    PrepararFactura(reporte, folio, LeerCFDI(folio), cancelada);
    // The report belongs to this function, so `mostrar` has to be done with it by the time it
    // returns.
    mostrar(reporte.Reporte());
}

void ReimprimirReciboDePago(const QString& folio, const TMostrarReporte& mostrar)
{
    TReporteCFDIPagos reporte;
    reporte.Preparar(folio, LeerCFDI(folio).UUID);
    mostrar(reporte.Reporte());
}

// The result speaks for the remote route only: true when the service answered. The mail route
// returns false even when the mail went out, and gives its own warning on failure.
bool ReenviarFactura(const QString& folio, const TCuentaFacturacion& cuenta, const net::ConnectionSettings& conexion)
{
    if (core::Sesion().ConfTipoFactura == 3)
        return ReenviarPorElServicioRemoto(folio);
    const TCFDIGuardado c = LeerCFDI(folio);
    TReporteCFDI33 reporte;
    PrepararFactura(reporte, folio, c, QString());
    EnviarArchivos(reporte.Reporte(), c, CorreosDe(QStringLiteral("Tbl_App_SaldosCFDI"), folio.toInt()), cuenta, conexion);
    return false;
}

void ReenviarReciboDePago(const QString& folio, const TCuentaFacturacion& cuenta, const net::ConnectionSettings& conexion)
{
    const TCFDIGuardado c = LeerCFDI(folio);
    TReporteCFDIPagos reporte;
    reporte.Preparar(folio, c.UUID);
    // Payment receipts have their own table, where the folio is looked up as text; the invoice
    // lookups convert it to a number first.
    EnviarArchivos(reporte.Reporte(), c, CorreosDe(QStringLiteral("Tbl_App_SaldosCFDIPagos"), folio), cuenta, conexion);
}

void GuardarXmlDelCFDI(const QString& folio)
{
    const TCFDIGuardado c = LeerCFDI(folio);
    // The row is read before the dialog because its UUID is the suggested file name. Cancelling
    // the dialog writes nothing.
    const std::optional<QString> ruta =
        ui::saveFileDialog(QStringLiteral("Guardar XML"), QStringLiteral("XML|*.xml"), c.UUID + QStringLiteral(".xml"));
    if (!ruta)
        return;
    EscribirXml(*ruta, c.CFDI);
}

} // namespace zant::invoicing
