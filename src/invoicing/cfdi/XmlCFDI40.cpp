/*
 * Turns an invoice into a signed XML document: text values are cleaned, joined in a fixed order
 * into a chain, the chain is signed, and the document is written with the signature inside. Chain
 * and document are built by separate functions that must agree on values, element order and which
 * blocks are present, since the signature is checked against a chain rebuilt from the document.
 * The document comes last because it carries the seal. SellarDocumentoCFDI40 does this in memory
 * with a key object from the caller; SellarConArchivos works from certificate and key files and
 * saves chain and document on the way.
 */
#include "invoicing/cfdi/XmlCFDI40.h"

#include "invoicing/cfdi/NombresCFDI.h"
#include "invoicing/seal/FacturacionOpenSSL.h"
#include "invoicing/seal/OpenSSLUtils.h"
#include "platform/files/FileContent.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace zant::invoicing {

namespace {

const QString InicioPEM = QStringLiteral("-----BEGIN CERTIFICATE-----");
const QString FinPEM = QStringLiteral("-----END CERTIFICATE-----");

// The basic overload, on which the others rest: a new field type needs its own overload that ends
// here, so that a single cleaning rule serves the whole invoice.
void Limpiar(QString& valor)
{
    valor = LimpiaCampo(valor);
}

void Limpiar(TImpuestoCFDI& impuesto)
{
    // The loop runs over pointers because an initializer list of QString values would hold copies,
    // and cleaning those would leave the tax as it was.
    for (QString* valor : {&impuesto.Base, &impuesto.Impuesto, &impuesto.TipoFactor, &impuesto.TasaOCuota,
                           &impuesto.Importe})
        Limpiar(*valor);
}

void Limpiar(QList<TImpuestoCFDI>& impuestos)
{
    for (TImpuestoCFDI& impuesto : impuestos)
        Limpiar(impuesto);
}

// Attributes written with the values of a cleaned invoice: a required one always, an optional one
// only when it holds something.
class TEscritorDeFactura
{
public:
    // The writer keeps the pointer and appends to the string as elements are written, so destino
    // must outlive this object and must not be changed elsewhere meanwhile.
    explicit TEscritorDeFactura(QString* destino)
        : xml_(destino)
    {
        // Indentation adds white space between elements only; the values are attributes, so the
        // chain is not affected by it.
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
    }

    QXmlStreamWriter& Xml() { return xml_; }
    void Requerido(const QString& nombre, const QString& valor) { xml_.writeAttribute(nombre, valor); }
    // Tests for emptiness after cleaning, so a field that cleaning reduced to nothing is left out
    // as well. That is why the document functions expect a cleaned invoice.
    void Opcional(const QString& nombre, const QString& valor)
    {
        if (!valor.isEmpty())
            xml_.writeAttribute(nombre, valor);
    }

    // Used for the taxes of a concept, where Importe is required. The summary writes its own
    // elements in DocumentoCFDI40, because there a retention has two attributes and a transfer may
    // lack Importe. TasaOCuota may be missing in both places.
    void Impuesto(const QString& elemento, const TImpuestoCFDI& i)
    {
        xml_.writeStartElement(elemento);
        Requerido(QStringLiteral("Importe"), i.Importe);
        Opcional(QStringLiteral("TasaOCuota"), i.TasaOCuota);
        Requerido(QStringLiteral("TipoFactor"), i.TipoFactor);
        Requerido(QStringLiteral("Impuesto"), i.Impuesto);
        Requerido(QStringLiteral("Base"), i.Base);
        xml_.writeEndElement();
    }

private:
    QXmlStreamWriter xml_;
};

} // namespace

void AgregarImpuesto(TCadenaOriginal& cadena, const TImpuestoCFDI& limpio)
{
    // The order is part of what gets signed and differs from the attribute order in
    // TEscritorDeFactura::Impuesto, which has no meaning in XML. A tax of 16.00 on 100.00 adds
    // 100.00, 002, Tasa, 0.160000 and 16.00, in that order.
    for (const QString* valor : {&limpio.Base, &limpio.Impuesto, &limpio.TipoFactor, &limpio.TasaOCuota, &limpio.Importe})
        cadena.AgregarLimpio(*valor);
}

ECertificadoDelEmisor::ECertificadoDelEmisor()
    : std::runtime_error(MensajeCertificadoDelEmisor)
{
}

// Loads the file once and takes two things from it: the serial number and the Base64 text.
// Failures while loading or reading the serial number become one exception whose message points
// the user to the settings; the original error text is dropped.
TCertificadoCFDI CertificadoDelEmisor(const QString& archivo)
{
    TX509Certificate certificado;
    TCertificadoCFDI resultado;
    try {
        certificado.LoadFromFile(archivo);
        resultado.NoCertificado = certificado.SerialNumber();
    } catch (const std::exception&) {
        throw ECertificadoDelEmisor();
    }
    // An empty serial number counts as an unreadable certificate, because NoCertificado goes into
    // both the chain and a required attribute of the document.
    if (resultado.NoCertificado.isEmpty())
        throw ECertificadoDelEmisor();

    // This call stands outside the try block, so an exception from it reaches the caller unchanged
    // instead of as ECertificadoDelEmisor.
    QString pem = certificado.AsBase64();
    // Both markers are checked before anything is removed, so a text with just one of them is
    // refused instead of ending up in the invoice with half its frame. The case-insensitive test
    // matches the case-insensitive removal below.
    if (!pem.contains(InicioPEM, Qt::CaseInsensitive))
        throw ETextoDelCertificado("No se tuvo cadena de inicio de certificado");
    if (!pem.contains(FinPEM, Qt::CaseInsensitive))
        throw ETextoDelCertificado("No se tuvo cadena de fin de certificado");
    // Line breaks go everywhere, not just next to the markers, since the attribute needs one
    // unbroken text. Body lines MIIF and abcd between the two markers come out as MIIFabcd.
    pem.remove(u'\r');
    pem.remove(u'\n');
    pem.remove(InicioPEM, Qt::CaseInsensitive);
    pem.remove(FinPEM, Qt::CaseInsensitive);
    resultado.Certificado = pem;
    return resultado;
}

// The parameter is taken by value, so the caller's invoice stays as it was and the cleaned copy is
// returned. A text field added to the invoice must be listed here too; otherwise it reaches the
// chain and the document uncleaned. The flags Global and ConImpuestos pass through untouched.
TFacturaCFDI40 ConValoresLimpios(TFacturaCFDI40 f)
{
    for (QString* valor :
         {&f.Version, &f.Serie, &f.Folio, &f.Fecha, &f.FormaPago, &f.CondicionesDePago, &f.SubTotal, &f.Descuento,
          &f.Moneda, &f.Total, &f.TipoDeComprobante, &f.Exportacion, &f.MetodoPago, &f.LugarExpedicion,
          &f.Periodicidad, &f.Meses, &f.Anio, &f.EmisorRfc, &f.EmisorNombre, &f.EmisorRegimenFiscal, &f.ReceptorRfc,
          &f.ReceptorNombre, &f.UsoCFDI, &f.RegimenFiscalReceptor, &f.DomicilioFiscalReceptor,
          &f.TotalImpuestosRetenidos, &f.TotalImpuestosTrasladados})
        Limpiar(*valor);
    for (TConceptoCFDI& c : f.Conceptos) {
        for (QString* valor : {&c.ObjetoImp, &c.Cantidad, &c.Unidad, &c.Descripcion, &c.ValorUnitario, &c.Importe,
                               &c.Descuento, &c.NoIdentificacion, &c.ClaveUnidad, &c.ClaveProdServ})
            Limpiar(*valor);
        Limpiar(c.Traslados);
        Limpiar(c.Retenciones);
    }
    Limpiar(f.RetencionesResumen);
    Limpiar(f.TrasladosResumen);
    // The optional blocks are cleaned in place when present and stay absent otherwise, so later
    // tests for their presence give the same answer as on the original invoice.
    if (f.ImpuestosLocales) {
        TImpuestosLocales& l = *f.ImpuestosLocales;
        for (QString* valor :
             {&l.TotaldeRetenciones, &l.TotaldeTraslados, &l.ImpLocTrasladado, &l.TasadeTraslado, &l.Importe})
            Limpiar(*valor);
    }
    if (f.INE) {
        TDatosINE& i = *f.INE;
        for (QString* valor : {&i.TipoProceso, &i.TipoComite, &i.IdContabilidad, &i.ClaveEntidad, &i.Ambito,
                               &i.IdContabilidadEntidad})
            Limpiar(*valor);
    }
    return f;
}

// Every position here counts: moving, adding or dropping a value changes the signed bytes.
// NoCertificado comes sixth, between FormaPago and CondicionesDePago, although it comes from the
// certificate and not from the invoice. Certificado and the seal are not part of the chain; the
// seal could not be, as it is computed from it.
TCadenaOriginal CadenaOriginalCFDI40(const TFacturaCFDI40& f, const TCertificadoCFDI& certificado)
{
    TCadenaOriginal cadena;
    for (const QString* valor : {&f.Version, &f.Serie, &f.Folio, &f.Fecha, &f.FormaPago, &certificado.NoCertificado,
                                 &f.CondicionesDePago, &f.SubTotal, &f.Descuento, &f.Moneda, &f.Total,
                                 &f.TipoDeComprobante, &f.Exportacion, &f.MetodoPago, &f.LugarExpedicion})
        cadena.AgregarLimpio(*valor);
    // The same flag decides in DocumentoCFDI40 whether cfdi:InformacionGlobal is written. The two
    // tests must stay alike, or the document would no longer lead back to this chain.
    if (f.Global)
        for (const QString* valor : {&f.Periodicidad, &f.Meses, &f.Anio})
            cadena.AgregarLimpio(*valor);
    for (const QString* valor : {&f.EmisorRfc, &f.EmisorNombre, &f.EmisorRegimenFiscal, &f.ReceptorRfc,
                                 &f.ReceptorNombre, &f.DomicilioFiscalReceptor, &f.RegimenFiscalReceptor, &f.UsoCFDI})
        cadena.AgregarLimpio(*valor);

    // Each concept is finished, taxes included, before the next one starts: first its own ten
    // values, then its transfers, then its retentions. This is the order in which the document
    // nests them.
    for (const TConceptoCFDI& c : f.Conceptos) {
        for (const QString* valor : {&c.ClaveProdServ, &c.NoIdentificacion, &c.Cantidad, &c.ClaveUnidad, &c.Unidad,
                                     &c.Descripcion, &c.ValorUnitario, &c.Importe, &c.Descuento, &c.ObjetoImp})
            cadena.AgregarLimpio(*valor);
        for (const TImpuestoCFDI& i : c.Traslados)
            AgregarImpuesto(cadena, i);
        for (const TImpuestoCFDI& i : c.Retenciones)
            AgregarImpuesto(cadena, i);
    }

    // In the summary retentions come before transfers, the reverse of a concept, and each total
    // follows its list. One retention 001 of 10.00 and one transfer of 16.00 on 100.00 give 001,
    // 10.00, 10.00, then 100.00, 002, Tasa, 0.160000, 16.00, 16.00.
    if (f.ConImpuestos) {
        for (const TImpuestoCFDI& i : f.RetencionesResumen) {
            // A summary retention contributes just these two values because its element in the
            // document has just these two attributes.
            cadena.AgregarLimpio(i.Impuesto);
            cadena.AgregarLimpio(i.Importe);
        }
        cadena.AgregarLimpio(f.TotalImpuestosRetenidos);
        for (const TImpuestoCFDI& i : f.TrasladosResumen)
            AgregarImpuesto(cadena, i);
        cadena.AgregarLimpio(f.TotalImpuestosTrasladados);
    }

    if (f.ImpuestosLocales) {
        const TImpuestosLocales& l = *f.ImpuestosLocales;
        // The complement's version is not a field of the invoice. This literal must equal the
        // version attribute that DocumentoCFDI40 writes; the same holds for the 1.1 of the INE
        // block.
        cadena.AgregarLimpio(QStringLiteral("1.0"));
        for (const QString* valor :
             {&l.TotaldeRetenciones, &l.TotaldeTraslados, &l.ImpLocTrasladado, &l.TasadeTraslado, &l.Importe})
            cadena.AgregarLimpio(*valor);
    }
    if (f.INE) {
        const TDatosINE& i = *f.INE;
        cadena.AgregarLimpio(QStringLiteral("1.1"));
        for (const QString* valor : {&i.TipoProceso, &i.TipoComite, &i.IdContabilidad})
            cadena.AgregarLimpio(*valor);
        // Without ClaveEntidad the document has no ine:Entidad element, so Ambito and
        // IdContabilidadEntidad are left out here as well, even if they hold text.
        if (!i.ClaveEntidad.isEmpty())
            for (const QString* valor : {&i.ClaveEntidad, &i.Ambito, &i.IdContabilidadEntidad})
                cadena.AgregarLimpio(*valor);
    }
    // Closing comes after the last value; anything added to the chain belongs above this line.
    cadena.Cerrar();
    return cadena;
}

// Writes values as they come, without cleaning them, so it must get the same cleaned invoice that
// the chain was made from. Attributes may be reordered freely, but the order of elements must
// follow the chain.
QByteArray DocumentoCFDI40(const TFacturaCFDI40& f, const TCertificadoCFDI& certificado, const QString& sello)
{
    // Written as text and turned into UTF-8 once: much cheaper than a device written piece by piece.
    QString documento;
    TEscritorDeFactura e(&documento);
    QXmlStreamWriter& xml = e.Xml();
    xml.writeStartDocument(QStringLiteral("1.0"));

    // The schema location is a list of pairs, namespace and then schema, separated by single
    // spaces. A complement adds its pair only when the invoice has it.
    QString ubicaciones = NamespaceCFDI + u' ' + EsquemaCFDI;
    if (f.ImpuestosLocales)
        ubicaciones += u' ' + NamespaceImpLocal + u' ' + EsquemaImpLocal;
    if (f.INE)
        ubicaciones += u' ' + NamespaceINE + u' ' + EsquemaINE;

    xml.writeStartElement(QStringLiteral("cfdi:Comprobante"));
    // Prefixes are written by hand as part of the names and their namespaces as plain attributes,
    // so the writer does not declare them itself. An element with a new prefix needs its own
    // declaration here.
    e.Requerido(QStringLiteral("xmlns:cfdi"), NamespaceCFDI);
    e.Requerido(QStringLiteral("xmlns:xsi"), NamespaceXSI);
    e.Requerido(QStringLiteral("xsi:schemaLocation"), ubicaciones);
    e.Requerido(QStringLiteral("Version"), f.Version);
    e.Opcional(QStringLiteral("Serie"), f.Serie);
    e.Opcional(QStringLiteral("Folio"), f.Folio);
    e.Requerido(QStringLiteral("Fecha"), f.Fecha);
    e.Opcional(QStringLiteral("FormaPago"), f.FormaPago);
    e.Requerido(QStringLiteral("Exportacion"), f.Exportacion);
    e.Requerido(QStringLiteral("TipoDeComprobante"), f.TipoDeComprobante);
    e.Opcional(QStringLiteral("CondicionesDePago"), f.CondicionesDePago);
    e.Requerido(QStringLiteral("SubTotal"), f.SubTotal);
    e.Opcional(QStringLiteral("Descuento"), f.Descuento);
    e.Requerido(QStringLiteral("Moneda"), f.Moneda);
    e.Requerido(QStringLiteral("Total"), f.Total);
    e.Opcional(QStringLiteral("MetodoPago"), f.MetodoPago);
    e.Requerido(QStringLiteral("LugarExpedicion"), f.LugarExpedicion);
    if (f.ImpuestosLocales)
        e.Requerido(QStringLiteral("xmlns:implocal"), NamespaceImpLocal);
    if (f.INE)
        e.Requerido(QStringLiteral("xmlns:ine"), NamespaceINE);
    e.Requerido(QStringLiteral("NoCertificado"), certificado.NoCertificado);
    e.Requerido(QStringLiteral("Certificado"), certificado.Certificado);
    // The seal is just another attribute at this point. It must have been computed beforehand from
    // the chain of this same invoice and certificate.
    e.Requerido(QStringLiteral("Sello"), sello);

    if (f.Global) {
        xml.writeStartElement(QStringLiteral("cfdi:InformacionGlobal"));
        e.Requerido(QStringLiteral("Periodicidad"), f.Periodicidad);
        e.Requerido(QStringLiteral("Meses"), f.Meses);
        // This name has a letter outside ASCII, so it depends on the source being read as UTF-8
        // and on the conversion to UTF-8 at the end.
        e.Requerido(QStringLiteral("Año"), f.Anio);
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("cfdi:Emisor"));
    e.Requerido(QStringLiteral("RegimenFiscal"), f.EmisorRegimenFiscal);
    e.Requerido(QStringLiteral("Nombre"), f.EmisorNombre);
    e.Requerido(QStringLiteral("Rfc"), f.EmisorRfc);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("cfdi:Receptor"));
    e.Opcional(QStringLiteral("Nombre"), f.ReceptorNombre);
    e.Requerido(QStringLiteral("Rfc"), f.ReceptorRfc);
    e.Requerido(QStringLiteral("UsoCFDI"), f.UsoCFDI);
    e.Requerido(QStringLiteral("RegimenFiscalReceptor"), f.RegimenFiscalReceptor);
    e.Requerido(QStringLiteral("DomicilioFiscalReceptor"), f.DomicilioFiscalReceptor);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cfdi:Conceptos"));
    for (const TConceptoCFDI& c : f.Conceptos) {
        xml.writeStartElement(QStringLiteral("cfdi:Concepto"));
        e.Requerido(QStringLiteral("ObjetoImp"), c.ObjetoImp);
        e.Requerido(QStringLiteral("Cantidad"), c.Cantidad);
        e.Opcional(QStringLiteral("Unidad"), c.Unidad);
        e.Requerido(QStringLiteral("Descripcion"), c.Descripcion);
        e.Requerido(QStringLiteral("ValorUnitario"), c.ValorUnitario);
        e.Requerido(QStringLiteral("Importe"), c.Importe);
        e.Opcional(QStringLiteral("Descuento"), c.Descuento);
        e.Opcional(QStringLiteral("NoIdentificacion"), c.NoIdentificacion);
        e.Requerido(QStringLiteral("ClaveUnidad"), c.ClaveUnidad);
        e.Requerido(QStringLiteral("ClaveProdServ"), c.ClaveProdServ);
        // The outer test avoids an empty cfdi:Impuestos, the two inner ones an empty list element.
        // A concept with transfers alone gets cfdi:Traslados and no cfdi:Retenciones.
        if (c.TieneImpuestos()) {
            xml.writeStartElement(QStringLiteral("cfdi:Impuestos"));
            if (!c.Traslados.isEmpty()) {
                xml.writeStartElement(QStringLiteral("cfdi:Traslados"));
                for (const TImpuestoCFDI& i : c.Traslados)
                    e.Impuesto(QStringLiteral("cfdi:Traslado"), i);
                xml.writeEndElement();
            }
            if (!c.Retenciones.isEmpty()) {
                xml.writeStartElement(QStringLiteral("cfdi:Retenciones"));
                for (const TImpuestoCFDI& i : c.Retenciones)
                    e.Impuesto(QStringLiteral("cfdi:Retencion"), i);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // The flag decides, not the lists: with ConImpuestos set and both lists empty, the element is
    // still written with whatever totals there are. The chain tests the same flag.
    if (f.ConImpuestos) {
        xml.writeStartElement(QStringLiteral("cfdi:Impuestos"));
        e.Opcional(QStringLiteral("TotalImpuestosRetenidos"), f.TotalImpuestosRetenidos);
        e.Opcional(QStringLiteral("TotalImpuestosTrasladados"), f.TotalImpuestosTrasladados);
        if (!f.RetencionesResumen.isEmpty()) {
            xml.writeStartElement(QStringLiteral("cfdi:Retenciones"));
            for (const TImpuestoCFDI& i : f.RetencionesResumen) {
                xml.writeStartElement(QStringLiteral("cfdi:Retencion"));
                e.Requerido(QStringLiteral("Impuesto"), i.Impuesto);
                e.Requerido(QStringLiteral("Importe"), i.Importe);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        if (!f.TrasladosResumen.isEmpty()) {
            xml.writeStartElement(QStringLiteral("cfdi:Traslados"));
            for (const TImpuestoCFDI& i : f.TrasladosResumen) {
                xml.writeStartElement(QStringLiteral("cfdi:Traslado"));
                e.Requerido(QStringLiteral("Impuesto"), i.Impuesto);
                e.Requerido(QStringLiteral("TipoFactor"), i.TipoFactor);
                e.Opcional(QStringLiteral("TasaOCuota"), i.TasaOCuota);
                // Optional here along with TasaOCuota, so a transfer without rate and amount is
                // written with Impuesto, TipoFactor and Base alone.
                e.Opcional(QStringLiteral("Importe"), i.Importe);
                e.Requerido(QStringLiteral("Base"), i.Base);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }

    // One complement element holds them both: the schema admits one.
    if (f.ImpuestosLocales || f.INE) {
        xml.writeStartElement(QStringLiteral("cfdi:Complemento"));
        if (f.ImpuestosLocales) {
            const TImpuestosLocales& l = *f.ImpuestosLocales;
            xml.writeStartElement(QStringLiteral("implocal:ImpuestosLocales"));
            // The namespace is declared again on the complement's own element, in addition to the
            // root, so the complement also carries its declaration when taken by itself.
            e.Requerido(QStringLiteral("xmlns:implocal"), NamespaceImpLocal);
            e.Requerido(QStringLiteral("version"), QStringLiteral("1.0"));
            e.Requerido(QStringLiteral("TotaldeRetenciones"), l.TotaldeRetenciones);
            e.Requerido(QStringLiteral("TotaldeTraslados"), l.TotaldeTraslados);
            xml.writeStartElement(QStringLiteral("implocal:TrasladosLocales"));
            e.Requerido(QStringLiteral("ImpLocTrasladado"), l.ImpLocTrasladado);
            e.Requerido(QStringLiteral("TasadeTraslado"), l.TasadeTraslado);
            e.Requerido(QStringLiteral("Importe"), l.Importe);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        if (f.INE) {
            const TDatosINE& i = *f.INE;
            xml.writeStartElement(QStringLiteral("ine:INE"));
            e.Requerido(QStringLiteral("xmlns:ine"), NamespaceINE);
            e.Requerido(QStringLiteral("Version"), QStringLiteral("1.1"));
            e.Requerido(QStringLiteral("TipoProceso"), i.TipoProceso);
            e.Opcional(QStringLiteral("TipoComite"), i.TipoComite);
            e.Opcional(QStringLiteral("IdContabilidad"), i.IdContabilidad);
            if (!i.ClaveEntidad.isEmpty()) {
                xml.writeStartElement(QStringLiteral("ine:Entidad"));
                e.Requerido(QStringLiteral("ClaveEntidad"), i.ClaveEntidad);
                e.Opcional(QStringLiteral("Ambito"), i.Ambito);
                // The entity's accounting number sits in a child element under the attribute name
                // IdContabilidad, the same name the ine:INE element uses for its own number. The
                // chain keeps them apart by position.
                if (!i.IdContabilidadEntidad.isEmpty()) {
                    xml.writeStartElement(QStringLiteral("ine:Contabilidad"));
                    e.Requerido(QStringLiteral("IdContabilidad"), i.IdContabilidadEntidad);
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // The declaration at the start of the text is 21 characters long, with its closing mark at
    // index 19. Cutting at 19 + 2 drops exactly that declaration, and the one naming UTF-8 takes
    // its place.
    xml.writeEndDocument();
    // A writer on text declares no encoding; the document is UTF-8 and says so.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
           + documento.mid(documento.indexOf(QLatin1String("?>")) + 2).toUtf8();
}

TCFDISellado SellarDocumentoCFDI40(const TFacturaCFDI40& factura, const TCertificadoCFDI& certificado, IOpenSSL& sello,
                                   const std::function<void(const QByteArray& cadena)>& antesDeSellar)
{
    // Chain and document are both made from this one cleaned copy, so a value cannot differ
    // between them.
    const TFacturaCFDI40 limpia = ConValoresLimpios(factura);
    TCFDISellado resultado;
    resultado.Certificado = certificado;
    resultado.Cadena = CadenaOriginalCFDI40(limpia, certificado).Utf8();
    // The callback runs when the chain is final and the key is not yet needed, which leaves room
    // to save the chain or load the key. If it throws, nothing is signed. An empty function is
    // skipped.
    if (antesDeSellar)
        antesDeSellar(resultado.Cadena);
    // The bytes signed are the very ones kept in resultado.Cadena, so what the caller stores or
    // shows is what the seal covers.
    resultado.Sello = QString::fromLatin1(sello.HacerDigestion(resultado.Cadena, TMetodoDigestion::tdSHA256));
    resultado.Xml = DocumentoCFDI40(limpia, certificado, resultado.Sello);
    return resultado;
}

std::unique_ptr<IOpenSSL> SelloDelEmisor(const TLlavesDelEmisor& llaves)
{
    std::unique_ptr<IOpenSSL> sello = NuevoOpenSSL();
    // The key is assigned before the certificate is opened, so when both are faulty the caller
    // sees the key's error.
    sello->AsignarLlavePrivada(llaves.Llave, llaves.Clave);
    TX509Certificate certificado;
    try {
        certificado.LoadFromFile(llaves.Certificado);
    } catch (const std::exception&) {
        throw ECertificadoDelEmisor();
    }
    // Catches a certificate and a key from different pairs before anything is signed; a seal made
    // with such a key could not be verified with the certificate in the invoice.
    if (!sello->EsLlaveDelCertificado(certificado))
        throw ECertificadoDeOtraLlave(QString::fromUtf8(MensajeCertificadoDeOtraLlave));
    return sello;
}

// The two callbacks supply what differs between document types, while this function keeps the
// order of steps. They are called once each, cadena before the key is touched and documento after
// the seal exists, so documento may rely on both its arguments.
TCFDISellado SellarConArchivos(const TLlavesDelEmisor& llaves, const QString& carpeta,
                               const std::function<QByteArray(const TCertificadoCFDI&)>& cadena,
                               const std::function<QByteArray(const TCertificadoCFDI&, const QString& sello)>& documento)
{
    constexpr auto permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther;
    const QDir destino(carpeta);
    TCFDISellado resultado;
    resultado.Certificado = CertificadoDelEmisor(llaves.Certificado);
    resultado.Cadena = cadena(resultado.Certificado);
    // The chain is saved before the key is loaded, so it can be examined when loading the key or
    // signing fails.
    files::writeFileAtomically(destino.filePath(QString::fromLatin1(ArchivoCadena)), resultado.Cadena, permisos);
    const std::unique_ptr<IOpenSSL> sello = SelloDelEmisor(llaves);
    resultado.Sello = QString::fromLatin1(sello->HacerDigestion(resultado.Cadena, TMetodoDigestion::tdSHA256));
    resultado.Xml = documento(resultado.Certificado, resultado.Sello);
    // Reached only with a seal in hand, so this run never writes a document without one.
    files::writeFileAtomically(destino.filePath(QString::fromLatin1(ArchivoFactura)), resultado.Xml, permisos);
    return resultado;
}

TCFDISellado SellarCFDI40(const TFacturaCFDI40& factura, const TLlavesDelEmisor& llaves, const QString& carpeta)
{
    // Cleaned outside the callbacks so that both share one copy. They hold it by reference, which
    // works because SellarConArchivos calls them before it returns.
    const TFacturaCFDI40 limpia = ConValoresLimpios(factura);
    return SellarConArchivos(
        llaves, carpeta, [&](const TCertificadoCFDI& c) { return CadenaOriginalCFDI40(limpia, c).Utf8(); },
        [&](const TCertificadoCFDI& c, const QString& sello) { return DocumentoCFDI40(limpia, c, sello); });
}

} // namespace zant::invoicing
