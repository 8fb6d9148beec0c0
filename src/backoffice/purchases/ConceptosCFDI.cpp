/*
 * Turns the XML of a supplier's invoice into concepts and finds the product each one names.
 * LeerConceptosCFDI walks the XML once and copies the attributes as text, NumeroDelCFDI converts a
 * quantity or value on request, and ProductoDelConcepto looks a code up among the active products.
 * Nothing is converted while reading, so a bad number does not stop the file from being read.
 */
#include "backoffice/purchases/ConceptosCFDI.h"

#include "backoffice/purchases/ProductosDeCompra.h"
#include "invoicing/cfdi/NombresCFDI.h"
#include "platform/db/StatementCache.h"
#include "platform/files/DataXml.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QXmlStreamReader>

namespace zant::backoffice {

namespace {

bool EsNamespaceDeCFDI(QStringView uri)
{
    return uri == invoicing::NamespaceCFDI3 || uri == invoicing::NamespaceCFDI;
}

} // namespace

QList<TConceptoCFDI> LeerConceptosCFDI(const QByteArray& xml)
{
    QList<TConceptoCFDI> conceptos;
    QXmlStreamReader lector(xml);
    // The namespace of the Comprobante at the root; its Conceptos and their Concepto are in it too.
    QString espacio;
    bool hayConceptos = false;
    bool enConceptos = false;
    int profundidad = 0;
    // profundidad is 1 at the root, 2 at Conceptos and 3 at Concepto, so an element of the same
    // name nested deeper is not taken for a concept.
    while (!lector.atEnd()) {
        const QXmlStreamReader::TokenType token = files::readNextAsData(lector);
        if (token == QXmlStreamReader::EndElement) {
            if (profundidad == 2)
                enConceptos = false;
            --profundidad;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++profundidad;
        const QStringView nombre = lector.name();
        const QStringView uri = lector.namespaceUri();
        if (profundidad == 1 && nombre == QLatin1String("Comprobante") && EsNamespaceDeCFDI(uri)) {
            // Copied because the view belongs to the reader and does not outlast the next token.
            espacio = uri.toString();
        } else if (profundidad == 2 && !espacio.isEmpty() && nombre == QLatin1String("Conceptos") && uri == espacio) {
            enConceptos = true;
            hayConceptos = true;
        } else if (profundidad == 3 && enConceptos && nombre == QLatin1String("Concepto") && uri == espacio) {
            const QXmlStreamAttributes a = lector.attributes();
            conceptos.append({a.value(QLatin1String("NoIdentificacion")).toString(),
                              a.value(QLatin1String("Cantidad")).toString(),
                              a.value(QLatin1String("ValorUnitario")).toString()});
        }
    }
    // An error also ends the loop, so concepts gathered before it are dropped instead of returned
    // as a partial invoice. A Conceptos without children passes and gives an empty list.
    if (lector.hasError() || !hayConceptos)
        throw text::Refusal(text::u8(MensajeXMLIncorrecto));
    return conceptos;
}

double NumeroDelCFDI(const QString& texto)
{
    return text::StrToFloat(texto, u'.');
}

std::optional<TProductoDeCompra> ProductoDelConcepto(TCodigoDelConcepto como, const QString& codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    QString condicion;
    QVariant valor = codigo;
    switch (como) {
    case TCodigoDelConcepto::Proveedor:
        condicion = QStringLiteral("CodigoProveedor = :codigo");
        break;
    case TCodigoDelConcepto::Barras:
        condicion = QStringLiteral("CodigoDeBarras = :codigo");
        break;
    case TCodigoDelConcepto::Interno:
        condicion = QStringLiteral("Id = :codigo");
        // Converted before the query, so a code such as "A12" throws here and is not compared with
        // Id as text.
        valor = text::StrToInt(codigo);
        break;
    }
    // When several active products share the code, the lowest Id wins, which keeps the answer the
    // same on each call.
    const QVariant id = db::scalarCached(
        products::ConexionPrincipal(),
        QStringLiteral("SELECT Id FROM tbl_app_productos WHERE Inactivo = 0 AND ") + condicion
            + QStringLiteral(" ORDER BY Id LIMIT 1"),
        {{QStringLiteral("codigo"), valor}});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return ProductoDeCompra(id.toInt());
}

} // namespace zant::backoffice
