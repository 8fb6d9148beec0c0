#pragma once

// What follows the storing of a stamped CFDI, shared by invoices and payment receipts: the files
// folder XML/ and the QR bitmaps of CBBs/ under RutaServerArchivos, the QR bitmap itself, the QR
// picture handed to a printout, the receipts' printout CFDI33Pagos.fr3, and the steps after the
// commit that may each fail alone (the document is stored; a reprint makes the files again).

#include <QString>

#include <functional>
#include <memory>

namespace zant::report {
class Report;
class SqlDataset;
} // namespace zant::report

namespace zant::invoicing {

QString CarpetaXml();
QString ArchivoCBB(const QString& uuid);

// The QR bitmap of a stamped document (level L, margin 4, 3 px), named by its UUID. Throws when
// it cannot be written.
void EscribirCBB(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor, double total,
                 const QString& sello);
// The bitmap's bytes into the printout's "CBB", when the template has the picture "Picture2" and
// no preview is being made; a missing or broken bitmap says so.
void PonerCBB(report::Report& reporte, const QString& uuid, bool previsualizar);

// Runs a step after the commit; its failure is shown as an error box and the run goes on.
// Returns whether it ended well.
bool PasoPosterior(const std::function<void()>& paso);

// The printout CFDI33Pagos.fr3 of a stored receipt with its datasets DSCFDi (Tbl_App_CFDIs by
// folio), DSSaldosCFDIPagos (the receipt's row with its customer, IdPago and IdCliente) and
// DSKardexCFDIPagos (its related invoices), and its variable "cancelada".
class TReporteCFDIPagos
{
public:
    TReporteCFDIPagos();
    ~TReporteCFDIPagos();

    void Preparar(const QString& folio, const QString& uuid, const QString& cancelada = {});
    report::Report& Reporte() { return *reporte_; }

private:
    std::unique_ptr<report::Report> reporte_;
    std::unique_ptr<report::SqlDataset> cfdi_;
    std::unique_ptr<report::SqlDataset> saldos_;
    std::unique_ptr<report::SqlDataset> kardex_;
};

} // namespace zant::invoicing
