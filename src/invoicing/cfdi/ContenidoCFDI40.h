#pragma once

// What a CFDI 4.0 invoice (voucher type "I") of the listed sale notes carries: its header, its
// concepts with their transferred and withheld taxes, the summary of taxes, the totals, the local
// taxes (ISH) and the INE complement. Plain inputs in, the invoice's texts out: no database, no
// widgets.
//
// An ordinary invoice (for the loaded customer) and a global one with "Desglosar Productos" have
// one concept per sale line (per-line mode); a global invoice without it has one concept "Venta"
// per note (per-note mode).

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zant::invoicing {

// A line of a sale note (tbl_app_kardex) with the columns its product (tbl_app_productos) adds.
struct TRenglonNota
{
    QString Codigo;
    QString Nombre;
    double Precio = 0;     // unit price with IVA
    double PrecioSIVA = 0; // unit price without IVA; negative on a discount line
    double Cantidad = 0;
    double Iva = 0; // percent
    double TotalIVA = 0;
    double IEPS = 0; // percent, or the amount per unit when the product's TipoIEPS is not 0
    double TotalIEPS = 0;
    double ISH = 0; // percent
    double TotalISH = 0;
    // The product's; empty, 0 and false when there is no product.
    QString UnidadSAT;
    QString ClaveSAT;
    QString CodigoDeBarras;
    int TipoIEPS = 0;
    bool TasaCero = false;
    QString Unidad; // the line's own unit text (tbl_app_kardex)
};

// A listed sale note (tbl_app_saldos) with its lines, in list order.
struct TNotaAFacturar
{
    int Id = 0;
    QString MetodoPago; // the payment-form text, "01-Efectivo"
    QString Cuenta;
    double Total = 0;
    double SubTotal = 0;
    double TotalIVA = 0;
    double TotalIEPS = 0;
    double Iva = 0; // the note's IVA rate; 0: the general one
    QString InfoDescuento;
    bool Credito = false;
    QList<TRenglonNota> Renglones;
};

// A row of the SAT units catalogue (Tbl_SAT_Unidades).
struct TUnidadSAT
{
    QString ClaveUnidad;
    QString Simbolo;
    QString Nombre;
};

// The rows of the units the lines name, by their key in capitals; a key without a row is absent.
using TCatalogoUnidades = QHash<QString, TUnidadSAT>;

// The company (View_App_Datos) and the branch's postal code (ConfSuc_CP).
struct TEmisorCFDI
{
    QString RFC;
    QString RazonSocial;
    QString Regimen; // begins with the three-digit SAT key
    QString CodigoPostal;
    QString CodigoPostalSucursal;
};

// The customer of an ordinary invoice (tbl_app_clientes).
struct TReceptorCFDI
{
    QString RFC;
    QString RazonSocial;
    QString CP;
    QString RegimenFiscal; // begins with the three-digit SAT key
};

// The invoicing screen's options.
struct TOpcionesFactura
{
    bool Global = false;             // "Factura Global"
    bool DesglosarProductos = false; // "Desglosar Productos"
    QString Periodicidad = QStringLiteral("04 Mensual");
    QString Meses = QStringLiteral("01 Enero");
    QString Anio; // "Año:"
    bool Parcialidades = false; // "Pago en parcialidades"
    bool Credito = false;       // "Crédito" chosen in the conditions
    QString UsoCFDI;            // the entry's text, "G03 Gastos en general."
    bool NoDesglosarIVA = false;
    bool NoDesglosarIEPS = false;
    bool RetencionIVA = false;
    QString PorcentajeRetencionIVA; // as typed; read as a number when the first concept needs it
    bool RetencionISR = false;
    QString PorcentajeRetencionISR;
    // The Carta Porte tab's invoice: always per note when global, no fixed-amount IEPS, the IEPS
    // of every line broken down, the ISR base with IEPS, no zero-rate entries per note, and the
    // summary of taxes always present.
    bool CartaPorte = false;
};

// The INE complement's data (the dialog "Complemento INE"); no process: no complement.
struct TDatosINE
{
    QString TipoProceso;
    QString TipoComite;
    QString IdContabilidad; // the national accounting Id
    QString ClaveEntidad;   // none: no entity
    QString Ambito;
    QString IdContabilidadEntidad; // the entity's accounting Id

    bool Presente() const { return !TipoProceso.isEmpty(); }
};

struct TEntradaCFDI40
{
    QList<TNotaAFacturar> Notas;
    TCatalogoUnidades Unidades;
    TEmisorCFDI Emisor;
    TReceptorCFDI Receptor;
    TOpcionesFactura Opciones;
    TDatosINE INE;
    QString Serie; // FacturaSerie
    QString Folio; // the invoice number taken, as text
    QDateTime Ahora;
};

// A tax entry: Base, Impuesto ("001" ISR, "002" IVA, "003" IEPS), TipoFactor ("Tasa", "Cuota"),
// TasaOCuota and Importe. Summary withholdings carry only Impuesto and Importe.
struct TImpuestoCFDI
{
    QString Base;
    QString Impuesto;
    QString TipoFactor;
    QString TasaOCuota;
    QString Importe;
};

struct TConceptoCFDI
{
    QString ObjetoImp;
    QString Cantidad;
    QString Unidad; // none on a global invoice
    QString Descripcion;
    QString ValorUnitario;
    QString Importe;
    QString Descuento; // empty: none
    QString NoIdentificacion;
    QString ClaveUnidad;
    QString ClaveProdServ;
    QList<TImpuestoCFDI> Traslados;
    QList<TImpuestoCFDI> Retenciones;

    bool TieneImpuestos() const { return !Traslados.isEmpty() || !Retenciones.isEmpty(); }
};

// The local-taxes complement (lodging tax).
struct TImpuestosLocales
{
    QString TotaldeRetenciones;
    QString TotaldeTraslados;
    QString ImpLocTrasladado;
    QString TasadeTraslado;
    QString Importe;
};

// The amounts the stored invoice keeps.
struct TImportesFactura
{
    double Subtotal = 0;
    double Descuento = 0;
    double IVA = 0;         // the IVA total of the concepts (per-note mode: with the notes' IEPS)
    double IEPS = 0;        // the IEPS total of the concepts
    double ISH = 0;
    double TasaISH = 0;
    double IVARetenido = 0;
    double ISRRetenido = 0;
    double IVANotas = 0;  // the notes' own IVA, summed before the concepts are made
    double IEPSNotas = 0; // the notes' own IEPS, likewise
    double Total = 0;
};

struct TFacturaCFDI40
{
    QString Version = QStringLiteral("4.0");
    QString Serie; // empty: left out
    QString Folio; // empty: left out
    QString Fecha;
    QString FormaPago;
    QString CondicionesDePago; // none on a global invoice
    QString SubTotal;
    QString Descuento; // empty: none
    QString Moneda = QStringLiteral("MXN");
    QString Total;
    QString TipoDeComprobante = QStringLiteral("I");
    QString Exportacion = QStringLiteral("01");
    QString MetodoPago;
    QString LugarExpedicion;

    bool Global = false;
    QString Periodicidad;
    QString Meses;
    QString Anio;

    QString EmisorRfc;
    QString EmisorNombre;
    QString EmisorRegimenFiscal;

    QString ReceptorRfc;
    QString ReceptorNombre; // empty: left out
    QString UsoCFDI;
    QString RegimenFiscalReceptor;
    QString DomicilioFiscalReceptor;

    QList<TConceptoCFDI> Conceptos;

    // The summary of taxes, present when a concept has taxes.
    bool ConImpuestos = false;
    QList<TImpuestoCFDI> RetencionesResumen;
    QString TotalImpuestosRetenidos; // with the withholdings only
    QList<TImpuestoCFDI> TrasladosResumen;
    QString TotalImpuestosTrasladados; // with the transfers only

    std::optional<TImpuestosLocales> ImpuestosLocales;
    std::optional<TDatosINE> INE;

    TImportesFactura Importes;
    // The payment-form text as the invoice stores it ("99 - Por Definir" when none).
    QString MetodoPagoNota;
    // The account of the first listed note that has lines.
    QString Cuenta;
};

inline constexpr char MensajeSinRenglones[] = "Por favor selecciona las notas a incluir en la factura, gracias";

// The invoice of the listed notes. Throws text::Refusal when the notes hold no line, and
// text::EConvertError when a withholding percentage needed is not a number.
TFacturaCFDI40 ContenidoCFDI40(const TEntradaCFDI40& entrada);

} // namespace zant::invoicing
