#pragma once

// The CFDI 4.0 payment receipt (voucher type "P") with the Pagos 2.0 complement: one credit
// payment and the invoices of the sale notes it settles. Plain inputs in, the receipt's texts,
// its document and its original string out: no database, no widgets.
//
// The notes settled that belong to one invoice make one related document, with the invoice's
// balances. Its taxes are declared for the part this payment covers: each note's bases are taken
// in the proportion of the amount paid to the note's total (never more than the whole), so that
// the instalments of a note declare its tax once between them.

#include "invoicing/cfdi/ContenidoCFDI40.h"
#include "invoicing/cfdi/XmlCFDI40.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zant::invoicing {

// The credit payment (Tbl_App_SaldosCredito).
struct TPagoDeCredito
{
    int Id = 0;
    int Cliente = 0;
    QDateTime Fecha;
    QString FormaDePago; // begins with the two-digit SAT key, "03-Transferencia electrónica de fondos"
    double Cantidad = 0;
    QString NoOperacion;
    QString RFCEmisorCuentaOrdenante;
    QString NombreBancoOrdenante;
    QString CuentaOrdenante;
    QString RFCBancoCuentaBeneficiaria;
    QString CuentaBeneficiaria;
};

// A sale note the payment settles, with its invoice and the sums of its lines.
struct TNotaPagada
{
    int Nota = 0;
    QString IdDocumento; // the invoice's UUID
    QString Serie;
    QString Folio;
    int NumParcialidad = 1;
    double SaldoAnterior = 0;
    double Pagado = 0;
    double SaldoActual = 0;
    double TotalNota = 0;
    // The note's lines without IVA by rate (Iva 16, 8, 0 with the product's TasaCero, 0 without
    // it), and the IVA of the zero-rated ones.
    double Base16 = 0;
    double Base8 = 0;
    double Base0 = 0;
    double Impuesto0 = 0;
    double Exento = 0;
    double Subtotal = 0; // the invoice's
    double TasaISR = 0;  // the invoice's TasaISRRetenido, percent
    // The invoice as a whole, over every note it holds, settled by this payment or not.
    double SaldoAnteriorFactura = 0; // its open balance before this payment
    double SaldoInsolutoFactura = 0; // and after it
    double TotalFactura = 0;         // its notes' totals
    int ParcialidadFactura = 1;      // the payments made on it, this one included
};

struct TEntradaReciboPago
{
    TPagoDeCredito Pago;
    QList<TNotaPagada> Notas; // in read order; the notes of one invoice carry the same invoice sums
    TEmisorCFDI Emisor;
    int Cliente = 0; // the customer the receipt is made out to: its Receptor
    TReceptorCFDI Receptor;
    QString Folio; // "58P"
    QDateTime Ahora;
};

struct TDoctoRelacionado
{
    QString IdDocumento;
    QString Serie; // empty: left out
    QString Folio;
    QString NumParcialidad;
    QString ImpSaldoAnt;
    QString ImpPagado;
    QString ImpSaldoInsoluto;
    QString ObjetoImpDR;
    bool ConImpuestos = false;
    QList<TImpuestoCFDI> Retenciones;
    QList<TImpuestoCFDI> Traslados; // IVA 16, 8, 0, exempt (no rate, no amount)
};

// Every text cleaned already; an empty optional one is left out.
struct TReciboPago40
{
    QString Folio;
    QString Fecha;
    QString LugarExpedicion;
    QString EmisorRfc;
    QString EmisorNombre;
    QString EmisorRegimenFiscal;
    QString ReceptorRfc;
    QString ReceptorNombre;
    QString DomicilioFiscalReceptor;
    QString RegimenFiscalReceptor;

    QString MontoTotalPagos;
    QString TotalRetencionesISR;
    QString TotalTrasladosBaseIVA16;
    QString TotalTrasladosImpuestoIVA16;
    QString TotalTrasladosBaseIVA8;
    QString TotalTrasladosImpuestoIVA8;
    QString TotalTrasladosBaseIVA0;
    QString TotalTrasladosImpuestoIVA0;
    QString TotalTrasladosBaseIVAExento;

    QString FechaPago;
    QString FormaDePagoP;
    QString Monto;
    QString NumOperacion;
    QString RfcEmisorCtaOrd;
    QString NomBancoOrdExt;
    QString CtaOrdenante;
    QString RfcEmisorCtaBen;
    QString CtaBeneficiario;

    QList<TDoctoRelacionado> Documentos;
    QList<TImpuestoCFDI> RetencionesP;
    QList<TImpuestoCFDI> TrasladosP;
};

TReciboPago40 ContenidoReciboPago(const TEntradaReciboPago& entrada);

TCadenaOriginal CadenaOriginalReciboPago(const TReciboPago40& recibo, const TCertificadoCFDI& certificado);
QByteArray DocumentoReciboPago(const TReciboPago40& recibo, const TCertificadoCFDI& certificado, const QString& sello);

// Certificate, chain (Cadena.txt), SHA-256 seal and document (Factura.xml) in `carpeta`, as
// SellarCFDI40 does for an invoice.
TCFDISellado SellarReciboPago(const TReciboPago40& recibo, const TLlavesDelEmisor& llaves, const QString& carpeta);

} // namespace zant::invoicing
