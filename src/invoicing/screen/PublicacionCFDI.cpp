/*
 * Saves and reloads the QR bitmap of a stamped CFDI and builds the payment receipt's printout
 * around it. EscribirCBB and PonerCBB meet only through ArchivoCBB: one saves the bitmap under the
 * document's UUID, the other loads it by the same path, so it has to be written before a printout
 * can carry it. PasoPosterior turns a step's exception into an error box and a false result, so
 * the caller can go on to the next step.
 */
#include "invoicing/screen/PublicacionCFDI.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/db/Query.h"
#include "platform/report/Codes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace zant::invoicing {

// The folder name is joined on as plain text, here and in ArchivoCBB, so RutaServerArchivos has to
// end in its own separator.
QString CarpetaXml()
{
    return core::Sesion().RutaServerArchivos + QStringLiteral("XML/");
}

QString ArchivoCBB(const QString& uuid)
{
    return core::Sesion().RutaServerArchivos + QStringLiteral("CBBs/") + uuid + QStringLiteral(".bmp");
}

void EscribirCBB(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor, double total,
                 const QString& sello)
{
    QDir().mkpath(core::Sesion().RutaServerArchivos + QStringLiteral("CBBs"));
    const QString texto = TextoQR(AjusteConNombre(AjusteUrlVerificacionCFDI), uuid, rfcEmisor, rfcReceptor, total, sello);
    // save tells of a failure only through its result, which also covers a folder that mkpath
    // could not make.
    if (!report::qrCodeImage(texto, report::QrLevel::L, 4, 3).save(ArchivoCBB(uuid), "BMP"))
        throw std::runtime_error(QStringLiteral("No se pudo escribir el código QR %1").arg(ArchivoCBB(uuid)).toStdString());
}

void PonerCBB(report::Report& reporte, const QString& uuid, bool previsualizar)
{
    // A template reads no file outside its own folder: the bitmap goes in as bytes.
    reporte.setVariable(QStringLiteral("CBB"), QByteArray());
    if (previsualizar || !report::findObject(reporte.reportTemplate(), QStringLiteral("Picture2")))
        return;
    QFile cbb(ArchivoCBB(uuid));
    const QByteArray bytes = cbb.open(QIODevice::ReadOnly) ? cbb.readAll() : QByteArray();
    // A file that cannot be opened gives empty bytes, and those decode to a null image, so missing
    // and broken bitmaps share this message. The printout goes on with CBB left empty.
    if (QImage::fromData(bytes).isNull())
        ui::ShowMessage(QStringLiteral("Error con el CBB, favor de revisar archivos."));
    else
        reporte.setVariable(QStringLiteral("CBB"), bytes);
}

bool PasoPosterior(const std::function<void()>& paso)
{
    try {
        paso();
        return true;
    } catch (const std::exception& e) {
        ui::MessageDlg(QString::fromUtf8(e.what()), ui::MessageKind::Error, ui::Buttons::Ok);
        return false;
    }
}

TReporteCFDIPagos::TReporteCFDIPagos() : reporte_(std::make_unique<report::Report>()) {}
// Defined here because the header only declares Report and SqlDataset, and unique_ptr needs the
// whole type to delete it.
TReporteCFDIPagos::~TReporteCFDIPagos() = default;

void TReporteCFDIPagos::Preparar(const QString& folio, const QString& uuid, const QString& cancelada)
{
    const QString conexion = QString::fromLatin1(core::CnnPrincipal);
    report::Report& reporte = *reporte_;
    reporte.loadFromFile(core::Sesion().RutaSistema + QStringLiteral("Reportes/CFDI33Pagos.fr3"));
    reporte.setVariable(QStringLiteral("cancelada"), cancelada);
    const QVariantMap porFolio{{QStringLiteral("folio"), folio}};
    cfdi_ = std::make_unique<report::SqlDataset>(conexion, QStringLiteral("SELECT * FROM Tbl_App_CFDIs WHERE Folio = :folio"),
                                                 porFolio);
    // The LEFT JOIN keeps the receipt when its customer is not found, with null customer fields.
    // The CROSS JOIN repeats it for each row of View_App_Datos, so one receipt row needs exactly
    // one row there.
    saldos_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT s.Id AS IdPago, s.Folio, s.Cliente, s.RFCCliente, c.Id AS IdCliente, c.Nombre, c.RazonSocial, "
                       "c.CP, c.RegimenFiscal, c.Direccion, c.Numeroext, c.Colonia, c.Correo, d.RazonSocial AS "
                       "RazonSocialEmisor, d.RFC AS RFCEmisor, d.Regimen AS RegimenEmisor, (SELECT SUM(CAST(k.ImpPago AS REAL)) "
                       "FROM Tbl_App_KardexCFDIPagos k WHERE k.Saldo = s.Id) AS Monto FROM Tbl_App_SaldosCFDIPagos s "
                       "LEFT JOIN tbl_app_clientes c ON s.Cliente = c.Id CROSS JOIN View_App_Datos d WHERE s.Folio = :folio"),
        porFolio);
    // The related invoices point to the receipt by its row Id, not by its folio, so the Id is
    // looked up first.
    const int idPago = db::scalar(core::Conexion(core::CnnPrincipal),
                                  QStringLiteral("SELECT Id FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio"), porFolio)
                           .toInt();
    kardex_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT k.*, p.CodigoDeBarras FROM Tbl_App_KardexCFDIPagos k LEFT JOIN tbl_app_Productos p ON "
                       "k.Codigo = p.Id WHERE k.Saldo = :pago ORDER BY k.Id"),
        QVariantMap{{QStringLiteral("pago"), idPago}});
    // The report gets plain pointers; the members keep the datasets alive after this method
    // returns.
    reporte.setDataset(QStringLiteral("DSCFDi"), cfdi_.get());
    reporte.setDataset(QStringLiteral("DSSaldosCFDIPagos"), saldos_.get());
    reporte.setDataset(QStringLiteral("DSKardexCFDIPagos"), kardex_.get());
    PonerCBB(reporte, uuid, false);
    reporte.prepare();
}

} // namespace zant::invoicing
