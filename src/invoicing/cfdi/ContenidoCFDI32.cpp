/*
 * Turns the listed notes into sums and then into the texts of the invoice. SumarNotas32 goes over
 * the lines once, rounding each line and afterwards the sums, and takes the retentions and the
 * total from the rounded sums. ContenidoCFDI32 calls it first, refuses when no line came out, and
 * formats the header, concepts and taxes from its result and the input.
 */
#include "invoicing/cfdi/ContenidoCFDI32.h"

#include "invoicing/cfdi/NumerosCFDI.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"

namespace zant::invoicing {

namespace {

constexpr int LargoDeResumen = 1000;

double dec4(double valor)
{
    return text::roundHalfAway(valor, 4);
}

} // namespace

TSumas32 SumarNotas32(const QList<TNotaAFacturar>& notas, const TOpcionesFactura& o, double ivaGeneral)
{
    TSumas32 s;
    QStringList ids;
    QString resumen;
    for (const TNotaAFacturar& nota : notas) {
        ids << QString::number(nota.Id);
        resumen += QString::number(nota.Id) + QStringLiteral(" por un total de ") + text::FormatMoney(nota.Total)
            + QStringLiteral(", ");
        // Tested after a note is added, so a note's text is never split between two summaries;
        // what remains is stored after the loop.
        if (resumen.size() > LargoDeResumen) {
            s.Resumenes << resumen;
            resumen.clear();
        }
        if (!nota.Renglones.isEmpty())
            s.NotasConRenglones << nota.Id;
        for (const TRenglonNota& r : nota.Renglones) {
            // The line keeps a pointer into `notas`, so the result may be read only while the
            // caller's notes are alive and unchanged. Price and quantity are rounded before they
            // are multiplied: 33.33335 by 3 counts as 33.3334 by 3, which is 100.00.
            TRenglon32 linea{&r, nota.Id, dec4(o.NoDesglosarIVA ? r.Precio : r.PrecioSIVA), text::roundHalfAway(r.Cantidad, 3)};
            linea.Importe = dec2(linea.Unitario * linea.Cantidad);
            s.Subtotal += linea.Importe;
            // With NoDesglosarIVA the price comes from Precio and the IVA sum stays at 0.
            s.IVA = o.NoDesglosarIVA ? 0.0 : s.IVA + r.TotalIVA;
            s.IEPS += r.TotalIEPS;
            s.ISH += r.TotalISH;
            s.TasaIEPSUltima = r.IEPS > 0 ? r.IEPS : 0.0;
            s.TasaISHUltima = r.ISH > 0 ? r.ISH : 0.0;
            if (r.IEPS > 0)
                s.TasaIEPSPositiva = r.IEPS;
            if (r.ISH > 0)
                s.TasaISHPositiva = r.ISH;
            s.Renglones << linea;
        }
    }
    if (!resumen.isEmpty())
        s.Resumenes << resumen;
    s.ListaDeNotas = ids.join(QStringLiteral(", "));
    // Rounded before the retentions and the total, so that those start from two-decimal figures.
    s.Subtotal = dec2(s.Subtotal);
    s.IVA = dec2(s.IVA);
    s.IEPS = dec2(s.IEPS);
    s.ISH = dec2(s.ISH);
    // A share of the IVA sum relative to the general rate, not to the invoice's rate.
    if (o.RetencionIVA)
        s.IVARetenido = dec2(text::StrToFloat(o.PorcentajeRetencionIVA) * 100 / ivaGeneral / 100 * s.IVA);
    // ISR is a plain percentage of the subtotal: 10 on 1,000.00 withholds 100.00. The IVA one
    // above is a proportion: 10.6667 against a general rate of 16 withholds about two thirds of
    // the IVA, 106.67 out of 160.00.
    if (o.RetencionISR)
        s.ISRRetenido = dec2(text::StrToFloat(o.PorcentajeRetencionISR) / 100 * s.Subtotal);
    s.Total = s.Subtotal + s.IVA + s.IEPS + s.ISH - s.IVARetenido - s.ISRRetenido;
    return s;
}

QString MetodoDePago32(const QString& metodoPagoNota)
{
    // "01-Efectivo" becomes "01", and "-Efectivo" alone becomes "NA".
    QString metodo = metodoPagoNota;
    for (const char* nombre : {"-Otros", "-Efectivo", "-Tarjeta de Débito", "-Tarjeta de Crédito", "-Cheque Nominativo",
                               "-Transferencia electrónica de fondos"})
        metodo.remove(QString::fromUtf8(nombre), Qt::CaseInsensitive);
    return metodo.isEmpty() ? QStringLiteral("NA") : metodo;
}

TFacturaCFDI32 ContenidoCFDI32(const TEntradaCFDI32& e)
{
    const TOpcionesFactura& o = e.Opciones;
    TFacturaCFDI32 f;
    f.Sumas = SumarNotas32(e.Notas, o, e.IVAGeneral);
    const TSumas32& s = f.Sumas;
    // This has to come before the header note is looked up: one line is enough to guarantee that
    // NotasConRenglones has a first element and that `encabezado` is found.
    if (s.Renglones.isEmpty())
        throw text::Refusal(QString::fromUtf8(MensajeSinRenglones));

    f.NotaEncabezado = s.NotasConRenglones.first();
    const TNotaAFacturar* encabezado = nullptr;
    for (const TNotaAFacturar& n : e.Notas)
        if (n.Id == f.NotaEncabezado)
            encabezado = &n;

    f.serie = e.Serie;
    f.folio = e.Folio;
    f.fecha = e.Ahora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    f.formaDePago = o.Parcialidades ? QStringLiteral("Pago en parcialidades") : QStringLiteral("Pago en una sola exhibición");
    f.condicionesDePago = o.Credito ? QStringLiteral("Crédito") : QStringLiteral("Contado");
    f.subTotal = TextoSimple(s.Subtotal);
    f.total = TextoSimple(s.Total);
    f.metodoDePago = MetodoDePago32(encabezado->MetodoPago);
    // For "01-Efectivo" the invoice carries "01" while the stored text stays "01-Efectivo".
    f.MetodoPagoGuardado = f.metodoDePago == QLatin1String("NA") ? f.metodoDePago : encabezado->MetodoPago;
    f.LugarExpedicion = e.Emisor.LugarExpedicion;
    f.NumCtaPago = o.Global ? QString() : encabezado->Cuenta;
    f.Emisor = e.Emisor;
    f.Receptor = e.Receptor;

    // The first concept carries the whole subtotal with quantity 1. The ones after it only list
    // the notes, with zero quantity and amounts, so they add nothing to it.
    if (o.Global) {
        f.Conceptos << TConcepto32{QStringLiteral("1"), QStringLiteral("N/A"), QStringLiteral("Factura contiene las notas:"),
                                   TextoSimple(dec4(s.Subtotal)), TextoSimple(dec2(s.Subtotal))};
        for (const QString& resumen : s.Resumenes)
            if (!resumen.trimmed().isEmpty())
                f.Conceptos << TConcepto32{QStringLiteral("0"), QStringLiteral("N/A"), resumen.trimmed(), QStringLiteral("0"),
                                           QStringLiteral("0")};
    } else {
        for (const TRenglon32& l : s.Renglones)
            f.Conceptos << TConcepto32{TextoSimple(l.Cantidad),
                                       l.Renglon->Unidad.isEmpty() ? QStringLiteral("NA") : l.Renglon->Unidad,
                                       l.Renglon->Nombre.trimmed(), TextoSimple(l.Unitario), TextoSimple(l.Importe)};
    }

    if (o.RetencionIVA)
        f.Retenciones << TImpuesto32{QStringLiteral("IVA"), QString(), TextoSimple(s.IVARetenido)};
    if (o.RetencionISR)
        f.Retenciones << TImpuesto32{QStringLiteral("ISR"), QString(), TextoSimple(s.ISRRetenido)};
    f.totalImpuestosRetenidos = TextoSimple(s.IVARetenido + s.ISRRetenido);
    if (s.IEPS > 0)
        f.Traslados << TImpuesto32{QStringLiteral("IEPS"), TextoSimple(s.TasaIEPSUltima), TextoSimple(s.IEPS)};
    // The IVA entry is written even when its sum is 0, unlike the IEPS one.
    f.Traslados << TImpuesto32{QStringLiteral("IVA"), TextoSimple(e.IVAGeneral), TextoSimple(s.IVA)};
    f.totalImpuestosTrasladados = TextoSimple(s.IVA + s.IEPS);
    // ISH goes into the local taxes and stays out of totalImpuestosTrasladados, although the total
    // includes it.
    if (s.ISH > 0)
        f.ImpuestosLocales = TImpuestosLocales32{QStringLiteral("0"), TextoSimple(s.ISH), QStringLiteral("ISH"),
                                                 TextoSimple(s.TasaISHUltima), TextoSimple(s.ISH)};
    if (e.INE.Presente())
        f.INE = e.INE;
    return f;
}

} // namespace zant::invoicing
