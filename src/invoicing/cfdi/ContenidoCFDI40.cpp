/*
 * Builds the content of a CFDI 4.0 invoice, texts and amounts, from plain inputs. ContenidoCFDI40
 * makes a TConstructor whose Construir runs fixed steps: a first pass over the lines, the header,
 * the concepts (by line or by note), the tax summary and the totals. The steps hand their results
 * on through the members: the concepts fill sumas_, Resumen turns it into entries and transferred
 * sums, and Totales adds those up. Their order therefore matters.
 */
#include "invoicing/cfdi/ContenidoCFDI40.h"

#include "invoicing/cfdi/NombresCFDI.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace zant::invoicing {

namespace {

// Rates are compared as six-decimal texts, not as doubles, so that a rate got by dividing by 100
// matches its constant even if the last bits differ.
const QString TasaDieciseis = QStringLiteral("0.160000");
const QString TasaOcho = QStringLiteral("0.080000");
const QString TasaCeroTexto = QStringLiteral("0.000000");

// The IEPS rates: slots 0 to 11 are fixed percentages, 12 to 19 take the amounts per unit in the
// order they are first met.
constexpr int PrimeraRanuraDeCuota = 12;
constexpr int Ranuras = 20;
// A position here is also the slot's index in TSumas::IEPS and in ConceptosPorNota's baseIEPS, and
// it sets the order of the summary's entries.
constexpr std::array<double, PrimeraRanuraDeCuota> TasasIEPS{0.265, 0.30, 0.53, 0.50, 1.60, 0.304,
                                                             0.25,  0.09, 0.08, 0.07, 0.06, 0.03};

// In a percentage slot Tasa is a fraction (0.08 for 8 %) and Base is money. In a slot of an amount
// per unit Tasa is that amount, Base counts units, and a Tasa of 0 marks the slot as free.
struct TRanuraIEPS
{
    double Tasa = 0;
    double Importe = 0;
    double Base = 0;
};

// The tax at one IVA rate and the amount it is charged on, added up over the concepts.
struct TSumaIVA
{
    double Importe = 0;
    double Base = 0;
};

// The tax sums the summary is made of.
struct TSumas
{
    std::array<TRanuraIEPS, Ranuras> IEPS;
    TSumaIVA Dieciseis;
    TSumaIVA Ocho;
    // This flag, not the base below, decides whether the summary gets a zero-rate entry.
    bool ConTasaCero = false;
    double BaseTasaCero = 0;
    double Subtotal = 0;
    // Resumen tests this sum to choose the IVA entries and Totales reports it; the invoice's total
    // is built from the two rate sums above.
    double IVA = 0;
    double IEPSConceptos = 0;
    double IVARetenido = 0;
    double ISRRetenido = 0;

    // The percentage slots know their rate from the start; the others stay at 0, which
    // RanuraDeCuota takes as free.
    TSumas()
    {
        for (int i = 0; i < PrimeraRanuraDeCuota; ++i)
            IEPS[i].Tasa = TasasIEPS[i];
    }
};

// A percentage ranura whose text is `tasaOCuota`; none when no fixed rate matches.
TRanuraIEPS* RanuraDeTasa(TSumas& sumas, const QString& tasaOCuota)
{
    // A line at 8 % arrives as "0.080000" and finds slot 8.
    for (int i = 0; i < PrimeraRanuraDeCuota; ++i)
        if (TextoSeisDecimales(sumas.IEPS[i].Tasa) == tasaOCuota)
            return &sumas.IEPS[i];
    return nullptr;
}

// The slot of an amount per unit: the one holding it already, else the first free one; none when
// all eight hold other amounts.
TRanuraIEPS* RanuraDeCuota(TSumas& sumas, double cuota, const QString& tasaOCuota)
{
    // The slots already taken are searched first, so that lines with the same amount per unit add
    // up in one summary entry.
    for (int i = PrimeraRanuraDeCuota; i < Ranuras; ++i)
        if (TextoSeisDecimales(sumas.IEPS[i].Tasa) == tasaOCuota)
            return &sumas.IEPS[i];
    for (int i = PrimeraRanuraDeCuota; i < Ranuras; ++i)
        if (sumas.IEPS[i].Tasa == 0) {
            // Writing the amount claims the slot. `tasaOCuota` has to be the text of `cuota`, or
            // the next line with this amount would not find it.
            sumas.IEPS[i].Tasa = cuota;
            return &sumas.IEPS[i];
        }
    return nullptr;
}

double ValorUnitarioDeLaNota(const TRenglonNota& renglon, const TOpcionesFactura& opciones)
{
    return opciones.NoDesglosarIVA ? dec2(renglon.Precio) : dec2(renglon.PrecioSIVA);
}

// A withholding rate, read from the screen's text the first time a concept needs it.
class TTasaRetenida
{
public:
    explicit TTasaRetenida(const QString& texto)
        : texto_(texto)
    {
    }
    double Valor()
    {
        // Read once and kept for the following concepts. The reading can throw on a text that is
        // not a number, so doing it this late means a bad percentage does no harm while its
        // retention is not ticked. "10.6667" gives 0.106667.
        if (!valor_)
            valor_ = dec6(text::StrToFloat(texto_) / 100);
        return *valor_;
    }

private:
    QString texto_;
    std::optional<double> valor_;
};

// The values go in by position, so their order must match the members of TImpuestoCFDI; Resumen's
// retentions rely on the same order.
TImpuestoCFDI Entrada(const QString& base, const QString& impuesto, const QString& factor, const QString& tasa,
                      const QString& importe)
{
    return {base, impuesto, factor, tasa, importe};
}

TImpuestoCFDI EntradaTasaCero(const QString& base)
{
    return Entrada(base, ImpuestoIVA, FactorTasa, TasaCeroTexto, QStringLiteral("0.00"));
}

// Builds one invoice. The sums and counters in its members only grow, so an object serves for a
// single call of Construir, and it refers to the input without copying it, so the input must
// outlive it.
class TConstructor
{
public:
    explicit TConstructor(const TEntradaCFDI40& entrada)
        : entrada_(entrada)
        , opciones_(entrada.Opciones)
        , retencionIVA_(entrada.Opciones.PorcentajeRetencionIVA)
        , retencionISR_(entrada.Opciones.PorcentajeRetencionISR)
    {
    }

    TFacturaCFDI40 Construir()
    {
        PrePaso();
        // The count comes from PrePaso, so an invoice without lines is refused before anything
        // else is built.
        if (renglones_ == 0)
            throw text::Refusal(QString::fromUtf8(MensajeSinRenglones));
        Encabezado();
        // A global invoice goes by note unless its products are broken out; with CartaPorte it
        // goes by note even then. Any other invoice goes by line.
        if (opciones_.Global && (!opciones_.DesglosarProductos || opciones_.CartaPorte))
            ConceptosPorNota();
        else
            ConceptosPorRenglon();
        Resumen();
        Totales();
        if (entrada_.INE.Presente())
            factura_.INE = entrada_.INE;
        return factura_;
    }

private:
    // The discounts, the notes' own taxes and the line count, over every line.
    void PrePaso()
    {
        double iva = 0;
        double ieps = 0;
        double ish = 0;
        for (const TNotaAFacturar& nota : entrada_.Notas) {
            // The first note with lines gives the account, and on an invoice that is not global
            // also the payment form.
            if (!primeraConRenglones_ && !nota.Renglones.isEmpty())
                primeraConRenglones_ = &nota;
            for (const TRenglonNota& renglon : nota.Renglones) {
                // A negative price marks a discount: a line at -50 adds 50 here, and
                // ConceptosPorRenglon later makes no concept of it.
                if (renglon.PrecioSIVA < 0)
                    descuento_ += std::abs(renglon.PrecioSIVA);
                if (!opciones_.NoDesglosarIVA)
                    iva += renglon.TotalIVA;
                ieps += renglon.TotalIEPS;
                ish += renglon.TotalISH;
                // With several ISH rates the last positive one stays.
                if (renglon.ISH > 0)
                    factura_.Importes.TasaISH = renglon.ISH;
                ++renglones_;
            }
        }
        // These sums come from the notes' own figures, not from the concepts. IEPSNotas later
        // opens the IEPS part of the summary, and ISH enters the total and the local taxes.
        factura_.Importes.IVANotas = dec2(iva);
        factura_.Importes.IEPSNotas = dec2(ieps);
        factura_.Importes.ISH = dec2(ish);
    }

    void Encabezado()
    {
        TFacturaCFDI40& f = factura_;
        f.Global = opciones_.Global;
        f.Serie = entrada_.Serie;
        f.Folio = entrada_.Folio;
        // Without a valid date in the input the computer's clock is used.
        const QDateTime ahora = entrada_.Ahora.isValid() ? entrada_.Ahora : QDateTime::currentDateTime();
        // The invoice is dated one minute back: 10:00:30 is written as 09:59:30.
        f.Fecha = ahora.addSecs(-60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));

        const TNotaAFacturar* notaDeLaForma = f.Global ? NotaDeMayorTotal() : primeraConRenglones_;
        const QString metodo = notaDeLaForma ? notaDeLaForma->MetodoPago : QString();
        // The code is the first two characters of the note's text, as in "99 - Por Definir". An
        // empty text falls back to that same "99" below, for the invoice and for the stored text
        // alike.
        f.FormaPago = metodo.left(2);
        f.MetodoPagoNota = metodo;
        if (f.FormaPago.isEmpty()) {
            f.FormaPago = QStringLiteral("99");
            f.MetodoPagoNota = QStringLiteral("99 - Por Definir");
        }
        f.Cuenta = primeraConRenglones_ ? primeraConRenglones_->Cuenta : QString();
        if (!f.Global && opciones_.CartaPorte)
            f.CondicionesDePago = opciones_.Credito ? QStringLiteral("Crédito") : QStringLiteral("Contado");
        else if (!f.Global)
            f.CondicionesDePago = opciones_.Credito ? QStringLiteral("CREDITO") : QStringLiteral("CONTADO");
        // A global invoice is "PUE" even with Parcialidades ticked.
        f.MetodoPago = opciones_.Parcialidades && !f.Global ? QStringLiteral("PPD") : QStringLiteral("PUE");

        const TEmisorCFDI& emisor = entrada_.Emisor;
        // The branch's postal code comes first and the issuer's is the substitute. It is settled
        // before the receptor because a global invoice repeats it as the receptor's.
        f.LugarExpedicion = text::Trim(emisor.CodigoPostalSucursal);
        if (f.LugarExpedicion.isEmpty())
            f.LugarExpedicion = text::Trim(emisor.CodigoPostal);
        if (f.Global) {
            f.Periodicidad = opciones_.Periodicidad.left(2);
            f.Meses = opciones_.Meses.left(2);
            f.Anio = opciones_.Anio;
        }
        f.EmisorRfc = text::Trim(emisor.RFC);
        f.EmisorNombre = text::Trim(emisor.RazonSocial);
        // Only the code at the start of the text is kept: a text beginning with "601" gives "601".
        // The receptor's regime and the use are cut the same way below.
        f.EmisorRegimenFiscal = emisor.Regimen.left(3);

        // A global invoice is made out to the general public with SAT's generic RFC, and the
        // customer in the input is not read.
        if (f.Global) {
            f.ReceptorRfc = QStringLiteral("XAXX010101000");
            f.ReceptorNombre = QStringLiteral("PUBLICO EN GENERAL");
            f.DomicilioFiscalReceptor = f.LugarExpedicion;
            f.RegimenFiscalReceptor = QStringLiteral("616");
            f.UsoCFDI = QStringLiteral("S01");
        } else {
            const TReceptorCFDI& receptor = entrada_.Receptor;
            f.ReceptorRfc = text::Trim(receptor.RFC);
            f.ReceptorNombre = text::Trim(receptor.RazonSocial);
            f.DomicilioFiscalReceptor = text::Trim(receptor.CP);
            f.RegimenFiscalReceptor = receptor.RegimenFiscal.left(3);
            f.UsoCFDI = opciones_.UsoCFDI.left(3);
        }
    }

    // The note of the highest Total; the first of them on a tie, as the notes are listed.
    const TNotaAFacturar* NotaDeMayorTotal() const
    {
        // Only a strictly higher total replaces the note held, which is what keeps the first one
        // on a tie; null when there are no notes.
        const TNotaAFacturar* mayor = nullptr;
        for (const TNotaAFacturar& nota : entrada_.Notas)
            if (!mayor || nota.Total > mayor->Total)
                mayor = &nota;
        return mayor;
    }

    void ConceptosPorRenglon()
    {
        std::vector<double> importes;
        for (const TNotaAFacturar& nota : entrada_.Notas)
            for (const TRenglonNota& renglon : nota.Renglones) {
                // Discount lines were gathered by PrePaso, and a line at price 0 has nothing to
                // charge; neither becomes a concept.
                if (renglon.PrecioSIVA <= 0)
                    continue;
                // The concept and its amount are appended together, so that importes[i] belongs to
                // Conceptos[i]; RepartirDescuento relies on it.
                double importe = 0;
                factura_.Conceptos.append(ConceptoDeRenglon(renglon, &importe));
                importes.push_back(importe);
            }
        RepartirDescuento(importes);
    }

    // The discount is divided in proportion to the concepts' amounts, so that none carries more
    // than its own amount; the cents left by rounding go to the largest concept, so that the
    // concepts' discounts add up to the invoice's.
    void RepartirDescuento(const std::vector<double>& importes)
    {
        const double suma = std::accumulate(importes.begin(), importes.end(), 0.0);
        // Nothing to divide, or nothing to divide it by: the test on `suma` also guards the
        // division below.
        if (descuento_ <= 0 || importes.empty() || suma <= 0)
            return;
        size_t mayor = 0; // the last of the largest on a tie
        for (size_t i = 0; i < importes.size(); ++i)
            if (importes[i] >= importes[mayor])
                mayor = i;
        std::vector<double> partes(importes.size());
        double repartido = 0;
        for (size_t i = 0; i < importes.size(); ++i) {
            // A discount of 10.00 over three concepts of 100.00 gives 3.33 each, 9.99 in all.
            partes[i] = dec2(descuento_ * importes[i] / suma);
            repartido += partes[i];
        }
        // The missing 0.01 of that example goes to the third concept, the last of the largest,
        // which ends with 3.34. The difference can also be negative, when the parts were rounded
        // up.
        partes[mayor] = dec2(partes[mayor] + descuento_ - repartido);
        for (size_t i = 0; i < importes.size(); ++i)
            if (partes[i] > 0)
                factura_.Conceptos[qsizetype(i)].Descuento = TextoSimple(partes[i]);
    }

    TConceptoCFDI ConceptoDeRenglon(const TRenglonNota& renglon, double* importeConcepto)
    {
        double unidad = ValorUnitarioDeLaNota(renglon, opciones_);
        // With the IEPS not broken out, it is folded into the unit price: 100.00 with a TotalIEPS
        // of 16.00 over 2 units becomes 108.00, and no IEPS entry follows. CartaPorte switches
        // this off.
        const bool noDesglosarIEPS = opciones_.NoDesglosarIEPS && !opciones_.CartaPorte;
        if (noDesglosarIEPS)
            unidad = dec2(renglon.PrecioSIVA + renglon.TotalIEPS / renglon.Cantidad);
        const double cantidad = dec3(renglon.Cantidad);
        // Price and quantity are already rounded here, so the amount agrees with the two texts the
        // concept shows.
        const double importe = dec2(unidad * cantidad);
        *importeConcepto = importe;
        sumas_.Subtotal += importe;

        TConceptoCFDI c;
        c.Cantidad = TextoSimple(cantidad);
        c.ValorUnitario = TextoSimple(unidad);
        c.Importe = TextoSimple(importe);
        c.NoIdentificacion = renglon.Codigo;
        c.Descripcion = text::Trim(renglon.Nombre);
        c.ClaveProdServ = text::Trim(renglon.ClaveSAT).isEmpty() ? QStringLiteral("01010101") : renglon.ClaveSAT;
        const QString claveUnidad = text::Trim(renglon.UnidadSAT);
        // A line without a unit code gets "XUN" and "Unidad"; the catalogue is not consulted.
        if (claveUnidad.isEmpty()) {
            c.ClaveUnidad = QStringLiteral("XUN");
            c.Unidad = QStringLiteral("Unidad");
        } else {
            c.ClaveUnidad = renglon.UnidadSAT;
            // The catalogue is searched by the code in capitals. Its symbol is preferred, then
            // "Kit" for XKI, then its name; a code it does not hold leaves Unidad empty.
            const auto fila = entrada_.Unidades.constFind(claveUnidad.toUpper());
            if (fila != entrada_.Unidades.constEnd()) {
                if (!text::Trim(fila->Simbolo).isEmpty())
                    c.Unidad = fila->Simbolo;
                else
                    c.Unidad = fila->ClaveUnidad.compare(QLatin1String("XKI"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("Kit")
                                   : fila->Nombre;
            }
        }
        if (opciones_.Global)
            c.Unidad.clear();

        // Worked out before the IVA, whose base includes it, but added to the concept after it.
        std::optional<TImpuestoCFDI> ieps;
        double importeIEPS = 0;
        if (renglon.TotalIEPS > 0 && !noDesglosarIEPS) {
            // IEPS as an amount per unit: its base is the quantity, not money. 3 units at 1.5086
            // give 4.5258, kept to six decimals.
            if (renglon.TipoIEPS != 0 && !opciones_.CartaPorte) {
                // Six decimals, as the schema takes an amount; the sums are made of these.
                importeIEPS = dec6(renglon.Cantidad * dec6(renglon.IEPS));
                const QString tasa = TextoSeisDecimales(renglon.IEPS);
                ieps = Entrada(TextoSimple(renglon.Cantidad), ImpuestoIEPS, FactorCuota, tasa, TextoSimple(importeIEPS));
                if (TRanuraIEPS* ranura = RanuraDeCuota(sumas_, renglon.IEPS, tasa)) {
                    ranura->Importe += importeIEPS;
                    ranura->Base += renglon.Cantidad;
                }
            } else {
                // IEPS as a percentage of the amount: 8 on 100.00 gives 8.00, kept to two
                // decimals.
                const double tasa = renglon.IEPS / 100;
                importeIEPS = dec2(dec2(importe) * dec6(tasa));
                const QString tasaTexto = TextoSeisDecimales(tasa);
                ieps = Entrada(TextoDosDecimales(importe), ImpuestoIEPS, FactorTasa, tasaTexto, TextoSimple(importeIEPS));
                if (TRanuraIEPS* ranura = RanuraDeTasa(sumas_, tasaTexto)) {
                    ranura->Importe += importeIEPS;
                    ranura->Base += importe;
                }
            }
            sumas_.IEPSConceptos += importeIEPS;
        }

        if (!opciones_.NoDesglosarIVA) {
            // IVA is charged on the amount plus ISH and IEPS: 100.00 with 8.00 of IEPS makes a
            // base of 108.00, and 16 % of it is 17.28.
            const double base = dec2(renglon.TotalISH + importe + importeIEPS);
            if (renglon.TotalIVA > 0) {
                const double tasa = renglon.Iva / 100;
                const double iva = dec2(dec2(base) * dec6(tasa));
                const QString tasaTexto = TextoSeisDecimales(tasa);
                c.Traslados.append(Entrada(TextoDosDecimales(base), ImpuestoIVA, FactorTasa, tasaTexto, TextoDosDecimales(iva)));
                sumas_.IVA += iva;
                TSumaIVA* suma = tasaTexto == TasaDieciseis ? &sumas_.Dieciseis
                                 : tasaTexto == TasaOcho    ? &sumas_.Ocho
                                                            : nullptr;
                if (suma) {
                    suma->Importe += iva;
                    suma->Base += base;
                }
            } else if (renglon.TasaCero) {
                // A zero-rate line still declares its base, with a tax of 0.00. A line with
                // neither IVA nor TasaCero gets no IVA entry.
                c.Traslados.append(EntradaTasaCero(TextoDosDecimales(base)));
                sumas_.ConTasaCero = true;
                sumas_.BaseTasaCero += base;
            }
        }
        if (ieps)
            c.Traslados.append(*ieps);

        // The retention does not depend on NoDesglosarIVA and uses the same base as the IVA. On
        // 1,000.00 a percentage of 10.6667 withholds 106.67.
        if (opciones_.RetencionIVA) {
            const double base = dec2(renglon.TotalISH + importe + importeIEPS);
            const double tasa = retencionIVA_.Valor();
            const double retenido = dec2(base * tasa);
            c.Retenciones.append(Entrada(TextoDosDecimales(base), ImpuestoIVA, FactorTasa, TextoSeisDecimales(tasa),
                                         TextoDosDecimales(retenido)));
            sumas_.IVARetenido += retenido;
        }
        if (opciones_.RetencionISR) {
            // Unlike the IVA's, this base leaves the IEPS out unless CartaPorte is set.
            const double base = dec2(renglon.TotalISH + importe + (opciones_.CartaPorte ? importeIEPS : 0.0));
            const double tasa = retencionISR_.Valor();
            const double retenido = dec2(base * tasa);
            c.Retenciones.append(Entrada(TextoDosDecimales(base), ImpuestoISR, FactorTasa, TextoSeisDecimales(tasa),
                                         TextoDosDecimales(retenido)));
            sumas_.ISRRetenido += retenido;
        }
        // "02" when the concept carries a tax entry and "01" when it has none, so it can only be
        // set after the entries are in.
        c.ObjetoImp = c.TieneImpuestos() ? QStringLiteral("02") : QStringLiteral("01");
        return c;
    }

    // A global invoice without "Desglosar Productos": one concept per note, with no discount.
    void ConceptosPorNota()
    {
        // The negative lines are already taken off in each note's sum below; keeping the discount
        // PrePaso gathered would count them twice.
        descuento_ = 0;
        for (const TNotaAFacturar& nota : entrada_.Notas) {
            double suma = 0;
            for (const TRenglonNota& renglon : nota.Renglones)
                suma += dec2(ValorUnitarioDeLaNota(renglon, opciones_) * dec3(renglon.Cantidad));
            const double importeNota = dec2(suma);
            // A note whose lines cancel out, or come to less than zero, gives no concept and adds
            // nothing to the sums.
            if (importeNota <= 0)
                continue;

            TConceptoCFDI c;
            c.Cantidad = QStringLiteral("1");
            c.ClaveUnidad = QStringLiteral("ACT");
            c.ClaveProdServ = QStringLiteral("01010101");
            c.NoIdentificacion = QString::number(nota.Id);
            c.Descripcion = QStringLiteral("Venta");
            c.ValorUnitario = TextoDosDecimales(importeNota);
            c.Importe = c.ValorUnitario;

            // The bases start from zero for each note, since its concept declares only its own
            // taxes; they join sumas_ once the note is read.
            std::array<double, PrimeraRanuraDeCuota> baseIEPS{};
            double baseDieciseis = 0;
            double baseOcho = 0;
            double baseTasaCero = 0;
            bool conIVA = false;
            for (const TRenglonNota& renglon : nota.Renglones) {
                const double importe = dec2(ValorUnitarioDeLaNota(renglon, opciones_) * dec3(renglon.Cantidad));
                sumas_.Subtotal += importe;
                if (renglon.TotalIEPS > 0) {
                    const QString tasa = TextoSeisDecimales(renglon.IEPS / 100);
                    for (int i = 0; i < PrimeraRanuraDeCuota; ++i)
                        if (TextoSeisDecimales(TasasIEPS[i]) == tasa) {
                            baseIEPS[i] += importe;
                            break;
                        }
                }
                // A line without IVA counts as zero rate only when it is marked so, and not under
                // CartaPorte.
                if (renglon.TotalIVA <= 0 || opciones_.NoDesglosarIVA) {
                    if (renglon.TasaCero && !opciones_.CartaPorte) {
                        baseTasaCero += importe;
                        sumas_.ConTasaCero = true;
                    }
                } else {
                    conIVA = true;
                    const QString tasa = TextoSeisDecimales(renglon.Iva / 100);
                    if (tasa == TasaDieciseis)
                        baseDieciseis += importe;
                    else if (tasa == TasaOcho)
                        baseOcho += importe;
                }
            }

            QList<TImpuestoCFDI> ieps;
            double iepsNota = 0;
            for (int i = 0; i < PrimeraRanuraDeCuota; ++i) {
                const double base = baseIEPS[i];
                // Rates the note does not use, or whose lines cancel out, get no entry.
                if (base <= 0)
                    continue;
                const double importe = dec2(base * TasasIEPS[i]);
                ieps.append(Entrada(TextoSimple(base), ImpuestoIEPS, FactorTasa, TextoSeisDecimales(TasasIEPS[i]),
                                    TextoDosDecimales(base * TasasIEPS[i])));
                sumas_.IEPS[i].Importe += importe;
                sumas_.IEPS[i].Base += base;
                iepsNota += importe;
            }

            auto tasaCero = [&] {
                if (baseTasaCero > 0) {
                    c.Traslados.append(EntradaTasaCero(TextoSimple(baseTasaCero)));
                    sumas_.BaseTasaCero += baseTasaCero;
                }
            };
            if (conIVA) {
                auto iva = [&](double base, double tasa, const QString& tasaTexto, TSumaIVA& suma) {
                    if (base <= 0)
                        return;
                    c.Traslados.append(Entrada(TextoSimple(base), ImpuestoIVA, FactorTasa, tasaTexto, TextoDosDecimales(base * tasa)));
                    suma.Importe += dec2(base * tasa);
                    suma.Base += base;
                    sumas_.IVA += dec2((base + iepsNota) * tasa);
                };
                iva(baseDieciseis, 0.16, TasaDieciseis, sumas_.Dieciseis);
                iva(baseOcho, 0.08, TasaOcho, sumas_.Ocho);
            }
            // The zero rate comes after the positive ones and the IEPS last, so that IVA precedes
            // IEPS as it does in the concepts by line.
            tasaCero();
            c.Traslados.append(ieps);
            c.ObjetoImp = c.TieneImpuestos() ? QStringLiteral("02") : QStringLiteral("01");
            factura_.Conceptos.append(c);
        }
    }

    void Resumen()
    {
        TFacturaCFDI40& f = factura_;
        // CartaPorte forces the taxes on even if no concept has one; otherwise a single concept
        // with a tax is enough.
        f.ConImpuestos = opciones_.CartaPorte;
        for (const TConceptoCFDI& c : f.Conceptos)
            f.ConImpuestos = f.ConImpuestos || c.TieneImpuestos();

        // The summary's retentions name only the tax and its amount; base, factor and rate stay
        // empty.
        if (opciones_.RetencionIVA)
            f.RetencionesResumen.append({{}, ImpuestoIVA, {}, {}, TextoDosDecimales(sumas_.IVARetenido)});
        if (opciones_.RetencionISR)
            f.RetencionesResumen.append({{}, ImpuestoISR, {}, {}, TextoDosDecimales(sumas_.ISRRetenido)});
        // Each sum is rounded before adding, so that the total equals the entries as written. The
        // transferred taxes follow the same rule below.
        if (!f.RetencionesResumen.isEmpty())
            f.TotalImpuestosRetenidos = TextoDosDecimales(dec2(sumas_.IVARetenido) + dec2(sumas_.ISRRetenido));

        if (f.Importes.IEPSNotas > 0)
            for (int i = 0; i < Ranuras; ++i) {
                // Slots run in index order, so the percentages come before the amounts per unit,
                // and a slot no concept used is skipped.
                const TRanuraIEPS& ranura = sumas_.IEPS[i];
                if (ranura.Importe <= 0)
                    continue;
                f.TrasladosResumen.append(Entrada(TextoDosDecimales(ranura.Base), ImpuestoIEPS,
                                                  i < PrimeraRanuraDeCuota ? FactorTasa : FactorCuota,
                                                  TextoSeisDecimales(ranura.Tasa), TextoDosDecimales(ranura.Importe)));
                iepsTrasladado_ += dec2(ranura.Importe);
            }

        const QString baseTasaCero = TextoDosDecimales(sumas_.BaseTasaCero);
        if (sumas_.IVA <= 0) {
            // With no IVA charged, the zero-rate entry is the only one for IVA, and it appears
            // only if some line was at that rate.
            if (sumas_.ConTasaCero)
                f.TrasladosResumen.append(EntradaTasaCero(baseTasaCero));
        } else {
            if (sumas_.Dieciseis.Importe > 0)
                f.TrasladosResumen.append(Entrada(TextoDosDecimales(sumas_.Dieciseis.Base), ImpuestoIVA, FactorTasa,
                                                  TasaDieciseis, TextoDosDecimales(sumas_.Dieciseis.Importe)));
            if (sumas_.Ocho.Importe > 0)
                f.TrasladosResumen.append(Entrada(TextoDosDecimales(sumas_.Ocho.Base), ImpuestoIVA, FactorTasa, TasaOcho,
                                                  TextoDosDecimales(sumas_.Ocho.Importe)));
            if (sumas_.ConTasaCero)
                f.TrasladosResumen.append(EntradaTasaCero(baseTasaCero));
        }
        ivaTrasladado_ = dec2(sumas_.Dieciseis.Importe) + dec2(sumas_.Ocho.Importe);
        // No entries, no text: the total of transferred taxes is left unset instead of being
        // written as zero.
        if (!f.TrasladosResumen.isEmpty())
            f.TotalImpuestosTrasladados = TextoDosDecimales(ivaTrasladado_ + iepsTrasladado_);
    }

    void Totales()
    {
        TFacturaCFDI40& f = factura_;
        TImportesFactura& importes = f.Importes;
        f.SubTotal = TextoDosDecimales(sumas_.Subtotal);
        const double subtotal = dec2(sumas_.Subtotal);
        double total = 0;
        // For a subtotal of 1,000.00, IVA of 160.00 and retentions of 106.67 and 100.00, the
        // second branch gives 953.33.
        if (!opciones_.RetencionIVA && !opciones_.RetencionISR)
            total = subtotal + ivaTrasladado_ + iepsTrasladado_ + importes.ISH;
        else
            total = ivaTrasladado_ - dec2(sumas_.IVARetenido) + subtotal + iepsTrasladado_ + importes.ISH
                    - sumas_.ISRRetenido;
        // SubTotal keeps the amount before the discount, which is taken off the total here. By
        // note it is 0 by now, so no Descuento is written.
        if (descuento_ > 0) {
            f.Descuento = TextoDosDecimales(descuento_);
            total = dec2(total) - descuento_;
        }
        f.Total = TextoDosDecimales(total);

        // ISH is declared as a local tax: it counts in the total but not in
        // TotalImpuestosTrasladados.
        if (importes.ISH > 0)
            f.ImpuestosLocales = TImpuestosLocales{QStringLiteral("0"), TextoSimple(importes.ISH), QStringLiteral("ISH"),
                                                   TextoSimple(importes.TasaISH), TextoSimple(importes.ISH)};

        // The results again as numbers, beside the texts; PrePaso filled the notes' own figures
        // earlier.
        importes.Subtotal = subtotal;
        importes.Descuento = descuento_;
        importes.IVA = sumas_.IVA;
        importes.IEPS = sumas_.IEPSConceptos;
        importes.IVARetenido = sumas_.IVARetenido;
        importes.ISRRetenido = sumas_.ISRRetenido;
        importes.Total = dec2(total);
    }

    const TEntradaCFDI40& entrada_;
    const TOpcionesFactura& opciones_;
    TTasaRetenida retencionIVA_;
    TTasaRetenida retencionISR_;
    TFacturaCFDI40 factura_;
    TSumas sumas_;
    // Points into entrada_.Notas; null until PrePaso meets a note with lines.
    const TNotaAFacturar* primeraConRenglones_ = nullptr;
    // A positive amount: added up by PrePaso, set back to 0 by ConceptosPorNota, and read by
    // RepartirDescuento and Totales.
    double descuento_ = 0;
    int renglones_ = 0;
    // This sum and the next are left by Resumen for Totales, already made of rounded amounts.
    double ivaTrasladado_ = 0;
    double iepsTrasladado_ = 0;
};

} // namespace

TFacturaCFDI40 ContenidoCFDI40(const TEntradaCFDI40& entrada)
{
    // A new builder for each call, so no sum carries over from one invoice to the next.
    return TConstructor(entrada).Construir();
}

} // namespace zant::invoicing
