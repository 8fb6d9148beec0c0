#pragma once

// The documents of a saved sale: the ticket or note, the credit note, the drawer opening and the
// hand-off to invoicing, with the datasets and variables the templates read. The sale save calls
// it last, once the note and its lines are stored; it shows no box of its own except the copy
// message, and a template or printer failure travels as an exception.

#include "core/ImpresionDeDocumentos.h"
#include "platform/report/ReportDataset.h"

#include <QString>

#include <functional>
#include <memory>

class TSesion;

namespace zant::sales {

// What the sale screen knows of the sale beside its stored rows.
struct TDatosDocumentoVenta
{
    int Nota = 0;                 // the sale number, tbl_app_saldos.Id
    int Cliente = 0;              // 0: "Público en General"
    bool SinNota = false;         // ChkSinNota: no ticket, maybe the drawer
    bool SegundaOpcion = false;   // Chk2daopcion (heard only while Conf2daopcion is 1)
    bool Factura = false;         // ChkFactura: hand the note to invoicing instead of printing
    bool Credito = false;         // the credit switch: the credit note
    bool MonederoVisible = false; // LblMonCant shown: the wallet balance after the sale prints
    double SaldoMonedero = 0;
    QString MensajeRPM;           // the top-up text, empty without one
    QString MensajeEVO;           // the card terminal's voucher text
    bool PagoConTarjeta = false;  // a debit or credit card amount was paid
};

// What the step did, for the screen and the tests.
enum class TDocumentoEmitido { Ninguno, Cajon, Factura, NotaCredito, Nota };

// The ticket query of a note: one row per line, in the columns the templates bind.
QString ConsultaTicket(bool ordenAlfabetico);

// The sale templates' datasets, by the names the templates use.
class TDatosDeTicket
{
public:
    TDatosDeTicket(const QString& conexion, int nota, int cliente, bool ordenAlfabetico);
    // Fdata and FDataReitras (the lines), frxDBDataset2 (company), FDCliente,
    // DSDatosExtrasNotas, FDConLetraenprincipal (the amount in words, from the first line's
    // Total) and FDAdeudo (the customer's open credit).
    void Entregar(report::Report& reporte);
    // The report forgets the datasets handed by Entregar (they live no longer than this).
    static void Retirar(report::Report& reporte);
    QString ImporteEnLetra();

private:
    report::SqlDataset ticket_;
    report::SqlDataset datos_;
    report::SqlDataset cliente_;
    report::SqlDataset datosExtras_;
    report::SqlDataset adeudo_;
    std::unique_ptr<report::MemoryDataset> conLetra_;
};

class TDocumentosVenta
{
public:
    // conexion: the main connection's name; the templates come from the session's Reportes.
    explicit TDocumentosVenta(const TSesion& sesion, QString conexion = QStringLiteral("cnn"));

    // The invoicing hand-off: opens the invoicing screen for the customer with the note ticked.
    // The one registered (FacturacionDeVenta.h) unless replaced; without one, a sale to invoice
    // prints nothing.
    std::function<void(int nota, int cliente)> Facturar;

    // The document step of the save. The screen resets itself after it, whatever it gave.
    TDocumentoEmitido Emitir(const TDatosDocumentoVenta& venta);

    core::TImpresionDeDocumentos& Impresion() { return impresion_; }

private:
    const TSesion& sesion_;
    QString conexion_;
    core::TImpresionDeDocumentos impresion_;
};

} // namespace zant::sales
