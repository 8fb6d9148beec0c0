#pragma once

// The sums of the older invoicing modes (CFDI 3.2 stamped here, and remote invoicing, where the
// provider builds the 3.2 itself) and the CFDI 3.2 invoice of the listed notes: header, issuer
// with its fiscal and expedition addresses, receptor, concepts, taxes, local taxes (ISH) and the
// INE complement. Plain inputs in, texts out: no database, no widgets.

#include "invoicing/cfdi/ContenidoCFDI40.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::invoicing {

// A line as the older modes count it: unit price to four decimals, quantity to three, amount
// to two.
struct TRenglon32
{
    const TRenglonNota* Renglon = nullptr;
    int Nota = 0;
    double Unitario = 0;
    double Cantidad = 0;
    double Importe = 0;
};

struct TSumas32
{
    QList<TRenglon32> Renglones;
    double Subtotal = 0;
    double IVA = 0;
    double IEPS = 0;
    double ISH = 0;
    double TasaIEPSUltima = 0;   // the last line's IEPS rate (0 when it has none)
    double TasaISHUltima = 0;    // likewise for ISH
    double TasaIEPSPositiva = 0; // the last positive IEPS rate met
    double TasaISHPositiva = 0;  // likewise for ISH
    QList<int> NotasConRenglones;
    QString ListaDeNotas;        // the Ids joined by ", "
    QStringList Resumenes;       // "Id por un total de $1,234.50, …", each closed past 1000 characters
    double IVARetenido = 0;
    double ISRRetenido = 0;
    double Total = 0;
};

// The sums of the listed notes, rounded to two decimals, the retentions (IVA withheld as a
// share of the IVA sum relative to `ivaGeneral`, ISR on the subtotal) and the total. Throws
// text::EConvertError when a ticked retention's percentage is not a number.
TSumas32 SumarNotas32(const QList<TNotaAFacturar>& notas, const TOpcionesFactura& opciones, double ivaGeneral);

struct TDomicilio32
{
    QString calle, noExterior, noInterior, colonia, localidad, municipio, estado, pais, codigoPostal;
};

struct TEmisorCFDI32
{
    QString rfc, nombre;
    TDomicilio32 DomicilioFiscal;
    std::optional<TDomicilio32> ExpedidoEn; // the branch's address, when it has a street
    QString Regimen;
    QString LugarExpedicion; // Contacto5
};

struct TReceptorCFDI32
{
    QString rfc, nombre;
    TDomicilio32 Domicilio;
    QString Correo;
    QString Correo2;
};

struct TConcepto32
{
    QString cantidad, unidad, descripcion, valorUnitario, importe;
};

struct TImpuesto32
{
    QString impuesto, tasa, importe; // a retention has no rate
};

struct TImpuestosLocales32
{
    QString TotaldeRetenciones, TotaldeTraslados, ImpLocTrasladado, TasadeTraslado, Importe;
};

struct TEntradaCFDI32
{
    QList<TNotaAFacturar> Notas;
    TEmisorCFDI32 Emisor;
    TReceptorCFDI32 Receptor;
    TOpcionesFactura Opciones;
    TDatosINE INE;
    double IVAGeneral = 16; // ConfIVA
    QString Serie;
    QString Folio;
    QDateTime Ahora;
};

struct TFacturaCFDI32
{
    QString version = QStringLiteral("3.2");
    QString serie, folio, fecha;
    QString tipoDeComprobante = QStringLiteral("ingreso");
    QString formaDePago, condicionesDePago, subTotal;
    QString Moneda = QStringLiteral("MXN");
    QString total, metodoDePago, LugarExpedicion, NumCtaPago;
    TEmisorCFDI32 Emisor;
    TReceptorCFDI32 Receptor;
    QList<TConcepto32> Conceptos;
    QList<TImpuesto32> Retenciones;
    QString totalImpuestosRetenidos;
    QList<TImpuesto32> Traslados;
    QString totalImpuestosTrasladados;
    std::optional<TImpuestosLocales32> ImpuestosLocales;
    std::optional<TDatosINE> INE;

    TSumas32 Sumas;
    int NotaEncabezado = 0;
    QString MetodoPagoGuardado; // the note's text unchanged, or "NA"
};

// "-Efectivo", "-Otros" and the other payment-form names taken out of a note's payment text
// (case ignored); "NA" when nothing is left.
QString MetodoDePago32(const QString& metodoPagoNota);

// Throws text::Refusal (MensajeSinRenglones) when the notes hold no line, text::EConvertError
// for a retention percentage that is not a number.
TFacturaCFDI32 ContenidoCFDI32(const TEntradaCFDI32& entrada);

} // namespace zant::invoicing
