/*
 * Builds and seals the payment receipt, a CFDI 4.0 of type P with the Pagos 2.0 complement.
 * ContenidoReciboPago groups the settled notes by invoice, computes each related document's taxes
 * and the receipt's totals, and leaves nearly everything as finished text.
 * CadenaOriginalReciboPago and DocumentoReciboPago then read that same content, one for the chain
 * that is sealed and the other for the XML. SellarReciboPago joins the two, since the seal must be
 * made from the chain before the document can carry it. A value changed in only one of them would
 * break the match between seal and document.
 */
#include "invoicing/cfdi/ReciboPagoCFDI40.h"

#include "invoicing/cfdi/NombresCFDI.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "platform/text/Delphi.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace zant::invoicing {

namespace {

// Trims before LimpiaCampo. The texts that come from outside pass through here while the content
// is built, so the chain and the XML later take the same strings.
QString Limpio(const QString& texto)
{
    return LimpiaCampo(text::Trim(texto));
}

// Totales are amounts of two decimals (tdCFDI:t_ImporteMXN).
QString Total(double valor)
{
    return TextoSimple(dec2(valor));
}

// Running sums over all the related documents: each call of Documento adds its own share, and
// ContenidoReciboPago writes the totals from them. B is a base and T its tax, at 16, 8 and 0
// percent; EX is the exempt base.
struct TSumasDelPago
{
    double ISR = 0, B16 = 0, T16 = 0, B8 = 0, T8 = 0, B0 = 0, T0 = 0, EX = 0;
};

// One related document: the settled notes of one invoice.
TDoctoRelacionado Documento(const QList<TNotaPagada>& notas, TSumasDelPago& sumas)
{
    // `notas` must hold at least one note. The invoice's own data (folio, instalment, balances,
    // subtotal, ISR rate) is read from the first note only, so the notes of a group are expected
    // to carry the same.
    const TNotaPagada& n = notas.first();
    TDoctoRelacionado d;
    d.IdDocumento = Limpio(n.IdDocumento);
    d.Serie = Limpio(n.Serie);
    d.Folio = Limpio(n.Folio);
    d.NumParcialidad = QString::number(n.ParcialidadFactura);
    // Only the paid amount is added up over the notes; the previous and remaining balances are the
    // invoice's and are written as they come.
    double pagado = 0;
    for (const TNotaPagada& nota : notas)
        pagado += nota.Pagado;
    d.ImpSaldoAnt = TextoDosDecimales(n.SaldoAnteriorFactura);
    d.ImpPagado = TextoDosDecimales(pagado);
    d.ImpSaldoInsoluto = TextoDosDecimales(n.SaldoInsolutoFactura);

    // The part of each note this payment covers.
    double base16 = 0, base8 = 0, base0 = 0, impuesto0 = 0, exento = 0;
    for (const TNotaPagada& nota : notas) {
        // The paid fraction scales each base: 580 paid on a note of 1160 gives 0.5, so a Base16 of
        // 1000 counts as 500. A payment above the note's total is capped at 1, and a total of zero
        // or less takes the bases whole, which also avoids the division by zero.
        const double parte = nota.TotalNota > 0 ? std::min(1.0, nota.Pagado / nota.TotalNota) : 1.0;
        base16 += dec6(nota.Base16 * parte);
        base8 += dec6(nota.Base8 * parte);
        base0 += dec6(nota.Base0 * parte);
        impuesto0 += dec6(nota.Impuesto0 * parte);
        exento += dec6(nota.Exento * parte);
    }
    // Adding rounded doubles can leave binary residue, so the sums are rounded again before they
    // are compared with zero, taxed and written.
    base16 = dec6(base16);
    base8 = dec6(base8);
    base0 = dec6(base0);
    impuesto0 = dec6(impuesto0);
    exento = dec6(exento);
    // The part of the invoice's subtotal.
    const double parteFactura = n.TotalFactura > 0 ? std::min(1.0, pagado / n.TotalFactura) : 1.0;
    // ISR is worked out on the invoice, not note by note. With a subtotal of 1000, a total of
    // 1147.50 and 573.75 paid, the fraction is 0.5 and the subtotal 500; a TasaISR of 1.25 is a
    // percentage, becomes 0.0125 and gives 6.25.
    const double subtotal = dec6(n.Subtotal * parteFactura);
    const double tasaISR = n.TasaISR / 100;
    const double isr = dec2(subtotal * tasaISR);
    // The tax is computed once per document from its summed base, so cents are rounded once and
    // not per note: a base of 500 gives 80.00. The amount for the 0 rate is not computed here but
    // comes from the notes.
    const double impuesto16 = dec2(base16 * 0.16);
    const double impuesto8 = dec2(base8 * 0.08);
    // The ISR and the 16 and 8 percent taxes go into the sums already rounded to cents, as this
    // document prints them, so the receipt's totals equal the sum of the printed amounts.
    sumas.ISR += isr;
    sumas.B16 += base16;
    sumas.T16 += impuesto16;
    sumas.B8 += base8;
    sumas.T8 += impuesto8;
    sumas.B0 += base0;
    sumas.T0 += impuesto0;
    sumas.EX += exento;

    d.ObjetoImpDR = base16 > 0 || base8 > 0 || base0 > 0 || subtotal > 0 ? QStringLiteral("02") : QStringLiteral("01");
    d.ConImpuestos = base16 > 0 || base8 > 0 || base0 > 0 || subtotal > 0 || exento > 0;
    // The withholding's base is the prorated subtotal with two decimals, while the transferred
    // taxes below keep up to six decimals in their bases.
    if (isr > 0)
        d.Retenciones << TImpuestoCFDI{TextoDosDecimales(subtotal), ImpuestoISR, FactorTasa, TextoSeisDecimales(tasaISR),
                                       TextoDosDecimales(isr)};
    if (base16 > 0)
        d.Traslados << TImpuestoCFDI{TextoSimple(base16), ImpuestoIVA, FactorTasa, QStringLiteral("0.160000"), TextoDosDecimales(impuesto16)};
    if (base8 > 0)
        d.Traslados << TImpuestoCFDI{TextoSimple(base8), ImpuestoIVA, FactorTasa, QStringLiteral("0.080000"), TextoDosDecimales(impuesto8)};
    if (base0 > 0)
        d.Traslados << TImpuestoCFDI{TextoSimple(base0), ImpuestoIVA, FactorTasa, QStringLiteral("0.000000"), TextoDosDecimales(impuesto0)};
    // An exempt base has neither rate nor amount; both stay empty and the writer leaves their
    // attributes out.
    if (exento > 0)
        d.Traslados << TImpuestoCFDI{TextoSimple(exento), ImpuestoIVA, FactorExento, {}, {}};
    return d;
}

// A thin layer over QXmlStreamWriter that writes into the caller's string, which must outlive it.
// `xml` is public because DocumentoReciboPago opens and closes the elements itself; attributes can
// only be written right after their element is opened, before any child.
class TEscritorDeRecibo
{
public:
    explicit TEscritorDeRecibo(QString* destino) : xml(destino)
    {
        // The line breaks and indentation do not touch the seal, which is made from the chain and
        // not from the XML text.
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
    }
    // Leaves out an attribute without a value. ContenidoReciboPago relies on this: a total that
    // does not apply simply stays empty.
    void Opcional(const QString& nombre, const QString& valor)
    {
        if (!valor.isEmpty())
            xml.writeAttribute(nombre, valor);
    }
    void Atributo(const QString& nombre, const QString& valor) { xml.writeAttribute(nombre, valor); }
    // Writes one tax at either level: `sufijo` is DR inside a related document and P for the whole
    // payment, so Base becomes BaseDR or BaseP. Only the tax key is always written, because a
    // payment's withholding has just key and amount, and an exempt transfer has no rate or amount.
    void Impuesto(const QString& elemento, const QString& sufijo, const TImpuestoCFDI& i)
    {
        xml.writeStartElement(elemento);
        Opcional(QStringLiteral("Base") + sufijo, i.Base);
        Atributo(QStringLiteral("Impuesto") + sufijo, i.Impuesto);
        Opcional(QStringLiteral("TipoFactor") + sufijo, i.TipoFactor);
        Opcional(QStringLiteral("TasaOCuota") + sufijo, i.TasaOCuota);
        Opcional(QStringLiteral("Importe") + sufijo, i.Importe);
        xml.writeEndElement();
    }

    QXmlStreamWriter xml;
};

} // namespace

// Computes the whole content once, as text, before anything is sealed. The documents must be built
// before the totals, since building them fills the sums.
TReciboPago40 ContenidoReciboPago(const TEntradaReciboPago& e)
{
    TReciboPago40 r;
    r.Folio = Limpio(e.Folio);
    // The receipt is dated ten minutes back, 12:05 becoming 11:55, so a workstation clock up to
    // ten minutes fast still does not give a future time.
    const QDateTime fecha = e.Ahora.addSecs(-600);
    r.Fecha = fecha.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // The branch's postal code goes first; the issuer's own is used only when the branch has none
    // left after cleaning.
    r.LugarExpedicion = Limpio(e.Emisor.CodigoPostalSucursal);
    if (r.LugarExpedicion.isEmpty())
        r.LugarExpedicion = Limpio(e.Emisor.CodigoPostal);
    r.EmisorRfc = Limpio(e.Emisor.RFC);
    r.EmisorNombre = Limpio(e.Emisor.RazonSocial);
    // SAT's regime keys have three characters, so any description after the key is dropped; the
    // payment form below is cut to its two in the same way.
    r.EmisorRegimenFiscal = Limpio(e.Emisor.Regimen.left(3));
    r.ReceptorRfc = Limpio(e.Receptor.RFC);
    r.ReceptorNombre = Limpio(e.Receptor.RazonSocial);
    r.DomicilioFiscalReceptor = Limpio(e.Receptor.CP);
    r.RegimenFiscalReceptor = Limpio(e.Receptor.RegimenFiscal.left(3));

    const TPagoDeCredito& p = e.Pago;
    r.FechaPago = p.Fecha.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    r.FormaDePagoP = Limpio(p.FormaDePago.left(2));
    r.Monto = TextoDosDecimales(p.Cantidad);
    r.MontoTotalPagos = TextoDosDecimales(dec2(p.Cantidad));
    r.NumOperacion = Limpio(p.NoOperacion);
    r.RfcEmisorCtaOrd = Limpio(p.RFCEmisorCuentaOrdenante);
    r.NomBancoOrdExt = Limpio(p.NombreBancoOrdenante);
    r.CtaOrdenante = Limpio(p.CuentaOrdenante);
    r.RfcEmisorCtaBen = Limpio(p.RFCBancoCuentaBeneficiaria);
    r.CtaBeneficiario = Limpio(p.CuentaBeneficiaria);

    // The settled notes by invoice, in the order each invoice first appears.
    QList<QList<TNotaPagada>> facturas;
    // Notes of invoices A, B, A give the groups A, A and B, hence two related documents. The ids
    // are compared as they come, before cleaning. A group is created with its first note, so
    // first() always has an element here and in Documento.
    for (const TNotaPagada& n : e.Notas) {
        auto factura = std::find_if(facturas.begin(), facturas.end(),
                                    [&](const QList<TNotaPagada>& f) { return f.first().IdDocumento == n.IdDocumento; });
        if (factura == facturas.end())
            facturas.append({n});
        else
            factura->append(n);
    }
    // Documento returns the related document and adds to `s` as a side effect; the blocks below
    // need the sums complete.
    TSumasDelPago s;
    for (const QList<TNotaPagada>& notas : facturas)
        r.Documentos << Documento(notas, s);

    // Each block fills its fields only when there is something to declare; otherwise they stay
    // empty and the XML omits them.
    if (s.ISR > 0) {
        r.TotalRetencionesISR = Total(s.ISR);
        // The payment's withholding carries only the tax and its amount, and the chain adds just
        // those two.
        r.RetencionesP << TImpuestoCFDI{{}, ImpuestoISR, {}, {}, TextoSimple(s.ISR)};
    }
    // Totales takes two decimals while the payment's tax keeps the sum's precision: a base of
    // 33.333333 is written as 33.33 in the total and as 33.333333 in TrasladosP.
    if (s.B16 > 0) {
        r.TotalTrasladosBaseIVA16 = Total(s.B16);
        r.TotalTrasladosImpuestoIVA16 = Total(s.T16);
        r.TrasladosP << TImpuestoCFDI{TextoSimple(s.B16), ImpuestoIVA, FactorTasa, QStringLiteral("0.160000"), TextoSimple(s.T16)};
    }
    if (s.B8 > 0) {
        r.TotalTrasladosBaseIVA8 = Total(s.B8);
        r.TotalTrasladosImpuestoIVA8 = Total(s.T8);
        r.TrasladosP << TImpuestoCFDI{TextoSimple(s.B8), ImpuestoIVA, FactorTasa, QStringLiteral("0.080000"), TextoSimple(s.T8)};
    }
    // The condition looks at the base, not at the tax, so an amount at the 0 rate is declared even
    // though its tax is normally zero.
    if (s.B0 > 0) {
        r.TotalTrasladosBaseIVA0 = Total(s.B0);
        r.TotalTrasladosImpuestoIVA0 = Total(s.T0);
        r.TrasladosP << TImpuestoCFDI{TextoSimple(s.B0), ImpuestoIVA, FactorTasa, QStringLiteral("0.000000"), TextoSimple(s.T0)};
    }
    if (s.EX > 0) {
        r.TotalTrasladosBaseIVAExento = Total(s.EX);
        r.TrasladosP << TImpuestoCFDI{TextoSimple(s.EX), ImpuestoIVA, FactorExento, {}, {}};
    }
    return r;
}

// Lists the values in the sequence SAT prescribes for the chain, which is not the order of the
// attributes in the XML. The fixed values are repeated as literals here and in
// DocumentoReciboPago, and must be changed in both. The certificate's number takes part; the
// certificate itself and the seal do not.
TCadenaOriginal CadenaOriginalReciboPago(const TReciboPago40& r, const TCertificadoCFDI& certificado)
{
    TCadenaOriginal cadena;
    const auto agregar = [&cadena](std::initializer_list<QString> valores) {
        for (const QString& valor : valores)
            cadena.AgregarLimpio(valor);
    };
    // The receipt itself moves no money: subtotal and total are 0 and the currency is XXX, "no
    // currency". The amounts are in the complement, in MXN.
    agregar({QStringLiteral("4.0"), r.Folio, r.Fecha, certificado.NoCertificado, QStringLiteral("0"), QStringLiteral("XXX"),
             QStringLiteral("0"), QStringLiteral("P"), QStringLiteral("01"), r.LugarExpedicion});
    agregar({r.EmisorRfc, r.EmisorNombre, r.EmisorRegimenFiscal});
    agregar({r.ReceptorRfc, r.ReceptorNombre, r.DomicilioFiscalReceptor, r.RegimenFiscalReceptor, QStringLiteral("CP01")});
    // The single fixed line of a payment receipt: product key, quantity, unit, description, unit
    // value, amount and tax object.
    agregar({QStringLiteral("84111506"), QStringLiteral("1"), QStringLiteral("ACT"), QStringLiteral("Pago"), QStringLiteral("0"),
             QStringLiteral("0"), QStringLiteral("01")});
    // MontoTotalPagos closes the totals here, though the XML writes it first.
    agregar({QStringLiteral("2.0"), r.TotalRetencionesISR, r.TotalTrasladosBaseIVA16, r.TotalTrasladosImpuestoIVA16,
             r.TotalTrasladosBaseIVA8, r.TotalTrasladosImpuestoIVA8, r.TotalTrasladosBaseIVA0, r.TotalTrasladosImpuestoIVA0,
             r.TotalTrasladosBaseIVAExento, r.MontoTotalPagos});
    agregar({r.FechaPago, r.FormaDePagoP, QStringLiteral("MXN"), QStringLiteral("1"), r.Monto, r.NumOperacion,
             r.RfcEmisorCtaOrd, r.NomBancoOrdExt, r.CtaOrdenante, r.RfcEmisorCtaBen, r.CtaBeneficiario});
    // Each document is followed at once by its own taxes, withholdings before transfers; the
    // payment's taxes come after the last document.
    for (const TDoctoRelacionado& d : r.Documentos) {
        agregar({d.IdDocumento, d.Serie, d.Folio, QStringLiteral("MXN"), QStringLiteral("1"), d.NumParcialidad, d.ImpSaldoAnt,
                 d.ImpPagado, d.ImpSaldoInsoluto, d.ObjetoImpDR});
        for (const TImpuestoCFDI& i : d.Retenciones)
            AgregarImpuesto(cadena, i);
        for (const TImpuestoCFDI& i : d.Traslados)
            AgregarImpuesto(cadena, i);
    }
    // Not AgregarImpuesto, as for the others: a withholding of the payment has only these two
    // values.
    for (const TImpuestoCFDI& i : r.RetencionesP)
        agregar({i.Impuesto, i.Importe});
    for (const TImpuestoCFDI& i : r.TrasladosP)
        AgregarImpuesto(cadena, i);
    cadena.Cerrar();
    return cadena;
}

// Writes the XML from the same content the chain was made from, adding only the certificate, the
// seal and the namespace data, none of which the chain holds.
QByteArray DocumentoReciboPago(const TReciboPago40& r, const TCertificadoCFDI& certificado, const QString& sello)
{
    QString documento;
    TEscritorDeRecibo e(&documento);
    QXmlStreamWriter& xml = e.xml;
    xml.writeStartDocument(QStringLiteral("1.0"));
    // The prefixes are plain text in every element name, and the namespaces are declared below as
    // ordinary attributes, so the names used further on must keep exactly the prefixes cfdi and
    // pago20.
    xml.writeStartElement(QStringLiteral("cfdi:Comprobante"));
    e.Atributo(QStringLiteral("xmlns:cfdi"), NamespaceCFDI);
    e.Atributo(QStringLiteral("xmlns:xsi"), NamespaceXSI);
    e.Atributo(QStringLiteral("xmlns:pago20"), NamespacePagos);
    e.Atributo(QStringLiteral("xsi:schemaLocation"),
               NamespaceCFDI + u' ' + EsquemaCFDI + u' ' + NamespacePagos + u' ' + EsquemaPagos);
    e.Atributo(QStringLiteral("Version"), QStringLiteral("4.0"));
    e.Opcional(QStringLiteral("Folio"), r.Folio);
    e.Atributo(QStringLiteral("Fecha"), r.Fecha);
    e.Atributo(QStringLiteral("TipoDeComprobante"), QStringLiteral("P"));
    e.Atributo(QStringLiteral("Exportacion"), QStringLiteral("01"));
    e.Atributo(QStringLiteral("SubTotal"), QStringLiteral("0"));
    e.Atributo(QStringLiteral("Moneda"), QStringLiteral("XXX"));
    e.Atributo(QStringLiteral("Total"), QStringLiteral("0"));
    e.Atributo(QStringLiteral("LugarExpedicion"), r.LugarExpedicion);
    e.Atributo(QStringLiteral("NoCertificado"), certificado.NoCertificado);
    e.Atributo(QStringLiteral("Certificado"), certificado.Certificado);
    e.Atributo(QStringLiteral("Sello"), sello);

    xml.writeStartElement(QStringLiteral("cfdi:Emisor"));
    e.Atributo(QStringLiteral("RegimenFiscal"), r.EmisorRegimenFiscal);
    e.Atributo(QStringLiteral("Nombre"), r.EmisorNombre);
    e.Atributo(QStringLiteral("Rfc"), r.EmisorRfc);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("cfdi:Receptor"));
    e.Opcional(QStringLiteral("Nombre"), r.ReceptorNombre);
    e.Atributo(QStringLiteral("Rfc"), r.ReceptorRfc);
    e.Atributo(QStringLiteral("UsoCFDI"), QStringLiteral("CP01"));
    e.Atributo(QStringLiteral("RegimenFiscalReceptor"), r.RegimenFiscalReceptor);
    e.Atributo(QStringLiteral("DomicilioFiscalReceptor"), r.DomicilioFiscalReceptor);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("cfdi:Conceptos"));
    xml.writeStartElement(QStringLiteral("cfdi:Concepto"));
    e.Atributo(QStringLiteral("Cantidad"), QStringLiteral("1"));
    e.Atributo(QStringLiteral("Descripcion"), QStringLiteral("Pago"));
    e.Atributo(QStringLiteral("ValorUnitario"), QStringLiteral("0"));
    e.Atributo(QStringLiteral("Importe"), QStringLiteral("0"));
    e.Atributo(QStringLiteral("ClaveUnidad"), QStringLiteral("ACT"));
    e.Atributo(QStringLiteral("ClaveProdServ"), QStringLiteral("84111506"));
    e.Atributo(QStringLiteral("ObjetoImp"), QStringLiteral("01"));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cfdi:Complemento"));
    xml.writeStartElement(QStringLiteral("pago20:Pagos"));
    e.Atributo(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("pago20:Totales"));
    // The total paid is always present; the rest appear only for the taxes this payment has.
    e.Atributo(QStringLiteral("MontoTotalPagos"), r.MontoTotalPagos);
    e.Opcional(QStringLiteral("TotalRetencionesISR"), r.TotalRetencionesISR);
    e.Opcional(QStringLiteral("TotalTrasladosBaseIVA16"), r.TotalTrasladosBaseIVA16);
    e.Opcional(QStringLiteral("TotalTrasladosImpuestoIVA16"), r.TotalTrasladosImpuestoIVA16);
    e.Opcional(QStringLiteral("TotalTrasladosBaseIVA8"), r.TotalTrasladosBaseIVA8);
    e.Opcional(QStringLiteral("TotalTrasladosImpuestoIVA8"), r.TotalTrasladosImpuestoIVA8);
    e.Opcional(QStringLiteral("TotalTrasladosBaseIVA0"), r.TotalTrasladosBaseIVA0);
    e.Opcional(QStringLiteral("TotalTrasladosImpuestoIVA0"), r.TotalTrasladosImpuestoIVA0);
    e.Opcional(QStringLiteral("TotalTrasladosBaseIVAExento"), r.TotalTrasladosBaseIVAExento);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("pago20:Pago"));
    e.Atributo(QStringLiteral("FechaPago"), r.FechaPago);
    e.Atributo(QStringLiteral("FormaDePagoP"), r.FormaDePagoP);
    e.Atributo(QStringLiteral("MonedaP"), QStringLiteral("MXN"));
    e.Atributo(QStringLiteral("TipoCambioP"), QStringLiteral("1"));
    e.Atributo(QStringLiteral("Monto"), r.Monto);
    e.Opcional(QStringLiteral("NumOperacion"), r.NumOperacion);
    e.Opcional(QStringLiteral("RfcEmisorCtaOrd"), r.RfcEmisorCtaOrd);
    e.Opcional(QStringLiteral("NomBancoOrdExt"), r.NomBancoOrdExt);
    e.Opcional(QStringLiteral("CtaOrdenante"), r.CtaOrdenante);
    e.Opcional(QStringLiteral("RfcEmisorCtaBen"), r.RfcEmisorCtaBen);
    e.Opcional(QStringLiteral("CtaBeneficiario"), r.CtaBeneficiario);
    // One element per invoice, in the order of `Documentos`, which the chain follows too;
    // reordering only one of them would make the seal fail.
    for (const TDoctoRelacionado& d : r.Documentos) {
        xml.writeStartElement(QStringLiteral("pago20:DoctoRelacionado"));
        e.Atributo(QStringLiteral("EquivalenciaDR"), QStringLiteral("1"));
        e.Atributo(QStringLiteral("IdDocumento"), d.IdDocumento);
        e.Opcional(QStringLiteral("Serie"), d.Serie);
        e.Opcional(QStringLiteral("Folio"), d.Folio);
        e.Atributo(QStringLiteral("MonedaDR"), QStringLiteral("MXN"));
        e.Atributo(QStringLiteral("NumParcialidad"), d.NumParcialidad);
        e.Atributo(QStringLiteral("ImpSaldoAnt"), d.ImpSaldoAnt);
        e.Atributo(QStringLiteral("ImpPagado"), d.ImpPagado);
        e.Atributo(QStringLiteral("ImpSaldoInsoluto"), d.ImpSaldoInsoluto);
        e.Atributo(QStringLiteral("ObjetoImpDR"), d.ObjetoImpDR);
        if (d.ConImpuestos) {
            xml.writeStartElement(QStringLiteral("pago20:ImpuestosDR"));
            // Each list gets its container only when it has entries, withholdings first, as in the
            // chain.
            if (!d.Retenciones.isEmpty()) {
                xml.writeStartElement(QStringLiteral("pago20:RetencionesDR"));
                for (const TImpuestoCFDI& i : d.Retenciones)
                    e.Impuesto(QStringLiteral("pago20:RetencionDR"), QStringLiteral("DR"), i);
                xml.writeEndElement();
            }
            if (!d.Traslados.isEmpty()) {
                xml.writeStartElement(QStringLiteral("pago20:TrasladosDR"));
                for (const TImpuestoCFDI& i : d.Traslados)
                    e.Impuesto(QStringLiteral("pago20:TrasladoDR"), QStringLiteral("DR"), i);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // The payment's taxes go after all the related documents, inside the Pago element that is
    // still open.
    if (!r.RetencionesP.isEmpty() || !r.TrasladosP.isEmpty()) {
        xml.writeStartElement(QStringLiteral("pago20:ImpuestosP"));
        if (!r.RetencionesP.isEmpty()) {
            xml.writeStartElement(QStringLiteral("pago20:RetencionesP"));
            for (const TImpuestoCFDI& i : r.RetencionesP)
                e.Impuesto(QStringLiteral("pago20:RetencionP"), QStringLiteral("P"), i);
            xml.writeEndElement();
        }
        if (!r.TrasladosP.isEmpty()) {
            xml.writeStartElement(QStringLiteral("pago20:TrasladosP"));
            for (const TImpuestoCFDI& i : r.TrasladosP)
                e.Impuesto(QStringLiteral("pago20:TrasladoP"), QStringLiteral("P"), i);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // writeEndElement closes the innermost open element, so these four depend on every block above
    // having closed its own.
    xml.writeEndElement(); // Pago
    xml.writeEndElement(); // Pagos
    xml.writeEndElement(); // Complemento
    xml.writeEndElement(); // Comprobante
    xml.writeEndDocument();
    // Written to a QString, the document's declaration names no encoding. Everything up to the
    // first "?>" is replaced by one that says UTF-8, matching the bytes toUtf8 gives; the 2 skips
    // the two characters of "?>".
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
           + documento.mid(documento.indexOf(QLatin1String("?>")) + 2).toUtf8();
}

// The certificate reaches both steps from SellarConArchivos, so the chain's certificate number and
// the document's come from there. The lambdas hold `recibo` by reference and must not be kept
// beyond this call.
TCFDISellado SellarReciboPago(const TReciboPago40& recibo, const TLlavesDelEmisor& llaves, const QString& carpeta)
{
    return SellarConArchivos(
        llaves, carpeta, [&](const TCertificadoCFDI& c) { return CadenaOriginalReciboPago(recibo, c).Utf8(); },
        [&](const TCertificadoCFDI& c, const QString& sello) { return DocumentoReciboPago(recibo, c, sello); });
}

} // namespace zant::invoicing
