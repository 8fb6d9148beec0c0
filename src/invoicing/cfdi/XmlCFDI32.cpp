/*
 * Writes a CFDI 3.2 invoice as XML and as the original string that is sealed. One function,
 * Escribir, walks the invoice for both and is run twice: first for the chain alone, then for the
 * document, which carries the seal made from that chain. TEscritor32 sends each value to the XML,
 * the chain or both. The order of the calls is therefore the order of the chain, and moving one
 * changes what is sealed. SellarCFDI32 runs the whole sequence and writes the file.
 */
#include "invoicing/cfdi/XmlCFDI32.h"

#include "invoicing/cfdi/NombresCFDI.h"
#include "invoicing/seal/FacturacionOpenSSL.h"
#include "platform/files/FileContent.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace zant::invoicing {

namespace {

// Writes the document and the chain together, in the order of SAT's 3.2 transformation: a value
// marked for the chain is cleaned once and goes into both.
class TEscritor32
{
public:
    // `xml` must point to a buffer that outlives the writer; `cadena` may be null, and then only
    // the document is written.
    TEscritor32(QByteArray* xml, TCadenaOriginal* cadena) : xml_(xml), cadena_(cadena)
    {
        // The line breaks and indents fall between elements and do not touch the chain, which
        // takes attribute values only.
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
    }

    // Direct access, for the parts whose order in the chain differs from their order in the
    // document.
    QXmlStreamWriter& Xml() { return xml_; }
    void Inicio(const char* elemento) { xml_.writeStartElement(QString::fromLatin1(elemento)); }
    void Fin() { xml_.writeEndElement(); }
    // Written even when empty; into the chain when `enCadena`.
    void Requerido(const char* nombre, const QString& valor, bool enCadena = true) { Escribir(nombre, valor, true, enCadena); }
    // Written only when it holds something once cleaned.
    void Opcional(const char* nombre, const QString& valor, bool enCadena = true) { Escribir(nombre, valor, false, enCadena); }
    // Writes the value as it is, uncleaned and outside the chain: for namespaces, the certificate
    // and the seal.
    void Tal(const QString& nombre, const QString& valor) { xml_.writeAttribute(nombre, valor); }

    // The fiscal address requires its street, municipality, state and postal code; the others
    // only the country.
    void Domicilio(const char* elemento, const TDomicilio32& d, bool fiscal)
    {
        // The order of these calls is the order in the chain. With an empty street, the fiscal
        // address still gets an empty calle attribute, while the other addresses leave it out.
        Inicio(elemento);
        Escribir("calle", d.calle, fiscal, true);
        Opcional("noExterior", d.noExterior);
        Opcional("noInterior", d.noInterior);
        Opcional("colonia", d.colonia);
        Opcional("localidad", d.localidad);
        Escribir("municipio", d.municipio, fiscal, true);
        Escribir("estado", d.estado, fiscal, true);
        Requerido("pais", d.pais);
        Escribir("codigoPostal", d.codigoPostal, fiscal, true);
        Fin();
    }

    // Must follow Inicio before any child element is opened, since the stream writer takes
    // attributes only there. Whether a value is empty is decided after cleaning, so an optional
    // one that cleaning empties goes into neither the XML nor the chain.
    void Escribir(const char* nombre, const QString& valor, bool requerido, bool enCadena)
    {
        const QString limpio = LimpiaCampo(valor);
        if (!requerido && limpio.isEmpty())
            return;
        xml_.writeAttribute(QString::fromLatin1(nombre), limpio);
        if (enCadena && cadena_) {
            if (requerido)
                cadena_->AgregarRequerido(limpio);
            else
                cadena_->AgregarLimpio(limpio);
        }
    }

private:
    QXmlStreamWriter xml_;
    // Not owned; null when only the document is wanted.
    TCadenaOriginal* cadena_;
};

// One writing for both: with `xml` null only the chain is wanted.
void Escribir(const TFacturaCFDI32& f, const TCertificadoCFDI* certificado, const QString& sello, QByteArray* xml,
              TCadenaOriginal* cadena)
{
    // The stream writer needs a target even when only the chain is asked for; that XML ends up
    // here and is dropped.
    QByteArray descartado;
    TEscritor32 w(xml ? xml : &descartado, cadena);
    QXmlStreamWriter& x = w.Xml();
    x.writeStartDocument(QStringLiteral("1.0"));
    w.Inicio("cfdi:Comprobante");
    w.Tal(QStringLiteral("xmlns:cfdi"), NamespaceCFDI3);
    w.Tal(QStringLiteral("xmlns:xsi"), NamespaceXSI);
    // The attribute is a list of pairs, namespace and then schema, so each complement adds both,
    // and only when the invoice has it.
    QString ubicaciones = NamespaceCFDI3 + u' ' + EsquemaCFDI32;
    if (f.ImpuestosLocales)
        ubicaciones += u' ' + NamespaceImpLocal + u' ' + EsquemaImpLocal;
    if (f.INE)
        ubicaciones += u' ' + NamespaceINE + u' ' + EsquemaINE;
    w.Tal(QStringLiteral("xsi:schemaLocation"), ubicaciones);
    w.Requerido("version", f.version);
    // Series and folio go into the document but not the chain, so the seal does not cover them.
    w.Opcional("serie", f.serie, false);
    w.Opcional("folio", f.folio, false);
    w.Requerido("fecha", f.fecha);
    w.Requerido("tipoDeComprobante", f.tipoDeComprobante);
    w.Requerido("formaDePago", f.formaDePago);
    w.Opcional("condicionesDePago", f.condicionesDePago);
    w.Requerido("subTotal", f.subTotal);
    w.Opcional("Moneda", f.Moneda);
    w.Requerido("total", f.total);
    w.Requerido("metodoDePago", f.metodoDePago);
    w.Requerido("LugarExpedicion", f.LugarExpedicion);
    w.Opcional("NumCtaPago", f.NumCtaPago);
    if (f.ImpuestosLocales)
        w.Tal(QStringLiteral("xmlns:implocal"), NamespaceImpLocal);
    if (f.INE)
        w.Tal(QStringLiteral("xmlns:ine"), NamespaceINE);
    // Null in the chain's run. Neither value enters the chain.
    if (certificado) {
        w.Tal(QStringLiteral("noCertificado"), certificado->NoCertificado);
        w.Tal(QStringLiteral("certificado"), certificado->Certificado);
    }
    // The seal is computed from the chain and so cannot be part of it; in the chain's run this
    // text is empty.
    w.Tal(QStringLiteral("sello"), sello);

    w.Inicio("cfdi:Emisor");
    w.Requerido("rfc", f.Emisor.rfc);
    w.Opcional("nombre", f.Emisor.nombre);
    w.Domicilio("cfdi:DomicilioFiscal", f.Emisor.DomicilioFiscal, true);
    if (f.Emisor.ExpedidoEn)
        w.Domicilio("cfdi:ExpedidoEn", *f.Emisor.ExpedidoEn, false);
    // RegimenFiscal is a child of Emisor: the first Fin below closes it, the second closes Emisor.
    w.Inicio("cfdi:RegimenFiscal");
    w.Requerido("Regimen", f.Emisor.Regimen);
    w.Fin();
    w.Fin();

    w.Inicio("cfdi:Receptor");
    w.Requerido("rfc", f.Receptor.rfc);
    w.Opcional("nombre", f.Receptor.nombre);
    w.Domicilio("cfdi:Domicilio", f.Receptor.Domicilio, false);
    w.Fin();

    w.Inicio("cfdi:Conceptos");
    // Line by line, the five values of a concept go into the chain before those of the next one.
    for (const TConcepto32& c : f.Conceptos) {
        w.Inicio("cfdi:Concepto");
        w.Requerido("cantidad", c.cantidad);
        w.Requerido("unidad", c.unidad);
        w.Requerido("descripcion", c.descripcion);
        w.Requerido("valorUnitario", c.valorUnitario);
        w.Requerido("importe", c.importe);
        w.Fin();
    }
    w.Fin();

    // The totals are attributes of Impuestos, but SAT's transformation reads each withheld entry
    // before its total, then each transfer before its own.
    w.Inicio("cfdi:Impuestos");
    // Attributes have to be written before the child elements, so both totals go out here with the
    // chain switched off and are added to it by hand below.
    w.Opcional("totalImpuestosRetenidos", f.totalImpuestosRetenidos, false);
    w.Opcional("totalImpuestosTrasladados", f.totalImpuestosTrasladados, false);
    if (cadena) {
        for (const TImpuesto32& r : f.Retenciones) {
            cadena->AgregarRequerido(LimpiaCampo(r.impuesto));
            cadena->AgregarRequerido(LimpiaCampo(r.importe));
        }
        cadena->AgregarLimpio(LimpiaCampo(f.totalImpuestosRetenidos));
        // A transfer of IVA at 16.00 for 160.00, under a total of 160.00, adds IVA, 16.00 and
        // 160.00, and then the total 160.00.
        for (const TImpuesto32& t : f.Traslados) {
            cadena->AgregarRequerido(LimpiaCampo(t.impuesto));
            cadena->AgregarRequerido(LimpiaCampo(t.tasa));
            cadena->AgregarRequerido(LimpiaCampo(t.importe));
        }
        cadena->AgregarLimpio(LimpiaCampo(f.totalImpuestosTrasladados));
    }
    // Written through the stream writer directly, because these values are in the chain already
    // and Requerido would add them a second time. An empty list leaves out its whole group; the
    // same goes for the transfers.
    if (!f.Retenciones.isEmpty()) {
        x.writeStartElement(QStringLiteral("cfdi:Retenciones"));
        for (const TImpuesto32& r : f.Retenciones) {
            x.writeStartElement(QStringLiteral("cfdi:Retencion"));
            x.writeAttribute(QStringLiteral("impuesto"), LimpiaCampo(r.impuesto));
            x.writeAttribute(QStringLiteral("importe"), LimpiaCampo(r.importe));
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    if (!f.Traslados.isEmpty()) {
        x.writeStartElement(QStringLiteral("cfdi:Traslados"));
        for (const TImpuesto32& t : f.Traslados) {
            x.writeStartElement(QStringLiteral("cfdi:Traslado"));
            x.writeAttribute(QStringLiteral("impuesto"), LimpiaCampo(t.impuesto));
            x.writeAttribute(QStringLiteral("tasa"), LimpiaCampo(t.tasa));
            x.writeAttribute(QStringLiteral("importe"), LimpiaCampo(t.importe));
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    w.Fin();

    // Without either complement no empty Complemento is written. When both are present, the local
    // taxes come before the INE data in the document and the chain.
    if (f.ImpuestosLocales || f.INE) {
        w.Inicio("cfdi:Complemento");
        if (const auto& l = f.ImpuestosLocales) {
            w.Inicio("implocal:ImpuestosLocales");
            w.Tal(QStringLiteral("xmlns:implocal"), NamespaceImpLocal);
            w.Requerido("version", QStringLiteral("1.0"));
            w.Requerido("TotaldeRetenciones", l->TotaldeRetenciones);
            w.Requerido("TotaldeTraslados", l->TotaldeTraslados);
            w.Inicio("implocal:TrasladosLocales");
            w.Requerido("ImpLocTrasladado", l->ImpLocTrasladado);
            w.Requerido("TasadeTraslado", l->TasadeTraslado);
            w.Requerido("Importe", l->Importe);
            w.Fin();
            w.Fin();
        }
        if (const auto& i = f.INE) {
            w.Inicio("ine:INE");
            w.Tal(QStringLiteral("xmlns:ine"), NamespaceINE);
            w.Requerido("Version", QStringLiteral("1.1"));
            w.Requerido("TipoProceso", i->TipoProceso);
            w.Opcional("TipoComite", i->TipoComite);
            w.Opcional("IdContabilidad", i->IdContabilidad.trimmed());
            // The accounting id of an entity is written only inside its Entidad, so without
            // ClaveEntidad it is left out too.
            if (!i->ClaveEntidad.isEmpty()) {
                w.Inicio("ine:Entidad");
                w.Requerido("ClaveEntidad", i->ClaveEntidad);
                w.Opcional("Ambito", i->Ambito);
                // Tested trimmed, so that an id of blanks alone does not open a Contabilidad
                // element.
                if (!i->IdContabilidadEntidad.trimmed().isEmpty()) {
                    w.Inicio("ine:Contabilidad");
                    w.Requerido("IdContabilidad", i->IdContabilidadEntidad.trimmed());
                    w.Fin();
                }
                w.Fin();
            }
            w.Fin();
        }
        w.Fin();
    }
    w.Fin();
    x.writeEndDocument();
    // Closed only here, after the complements have added their values.
    if (cadena)
        cadena->Cerrar();
}

} // namespace

// Needs neither certificate nor seal, as neither is in the chain; that is why it can run before
// the seal exists.
TCadenaOriginal CadenaOriginalCFDI32(const TFacturaCFDI32& factura)
{
    TCadenaOriginal cadena;
    Escribir(factura, nullptr, QString(), nullptr, &cadena);
    return cadena;
}

// Runs the same walk without a chain, so the seal passed in must come from the chain of this same,
// unchanged invoice.
QByteArray DocumentoCFDI32(const TFacturaCFDI32& factura, const TCertificadoCFDI& certificado, const QString& sello)
{
    QByteArray xml;
    Escribir(factura, &certificado, sello, &xml, nullptr);
    return xml;
}

// The order is fixed: the chain is built first, the seal is made over it, and the document is
// written last because it holds the seal and the certificate.
TCFDISellado SellarCFDI32(const TFacturaCFDI32& factura, const TLlavesDelEmisor& llaves, const QString& carpeta)
{
    TCFDISellado r;
    r.Certificado = CertificadoDelEmisor(llaves.Certificado);
    // These exact UTF-8 bytes are what is digested below, and they are also returned to the
    // caller.
    r.Cadena = CadenaOriginalCFDI32(factura).Utf8();
    const std::unique_ptr<IOpenSSL> sello = SelloDelEmisor(llaves);
    r.Sello = QString::fromLatin1(sello->HacerDigestion(r.Cadena, TMetodoDigestion::tdSHA1));
    r.Xml = DocumentoCFDI32(factura, r.Certificado, r.Sello);
    // The file holds the same bytes as r.Xml. Its permissions let other accounts read it, but only
    // the owner may write.
    files::writeFileAtomically(QDir(carpeta).filePath(QString::fromLatin1(ArchivoFactura)), r.Xml,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther);
    return r;
}

} // namespace zant::invoicing
