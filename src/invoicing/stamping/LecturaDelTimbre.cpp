/*
 * Reads values out of invoice XML in two ways. Plain text search returns an attribute exactly as
 * written, entities included, and works even on a document that is not well formed. The stream
 * reader serves the comparison of a stamped answer with what was sent and the building of the
 * stamp's original string; it takes decoded attributes and gives nothing at all when the XML has
 * an error.
 */
#include "invoicing/stamping/LecturaDelTimbre.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <optional>

namespace zant::invoicing {

namespace {

// An empty optional means the element was not found, which differs from an element found without
// attributes.
struct TElementos
{
    std::optional<QXmlStreamAttributes> Comprobante;
    std::optional<QXmlStreamAttributes> Timbre;
};

// Reads as data: no DTD, no entities expanded (QXmlStreamReader expands none).
TElementos Elementos(const QByteArray& xml)
{
    TElementos e;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Names are compared without their prefix, and the first element of each name wins; later
        // ones are ignored.
        if (reader.name() == QLatin1String("Comprobante") && !e.Comprobante)
            e.Comprobante = reader.attributes();
        else if (reader.name() == QLatin1String("TimbreFiscalDigital") && !e.Timbre)
            e.Timbre = reader.attributes();
    }
    // An error anywhere discards what was already collected, so a truncated answer cannot pass on
    // the strength of its beginning.
    if (reader.hasError())
        return {};
    return e;
}

QString Atributo(const QXmlStreamAttributes& a, const char* nombre)
{
    return a.value(QString::fromLatin1(nombre)).toString();
}

} // namespace

QString ValorDelTimbre(const QString& xml, const QString& nombre)
{
    // The whole name only: "Total" is not the end of "SubTotal".
    const QString marca = nombre + QStringLiteral("=\"");
    for (qsizetype inicio = xml.indexOf(marca); inicio >= 0; inicio = xml.indexOf(marca, inicio + 1)) {
        // With `SubTotal="100" Total="116"`, the first match for Total follows a "b" and is
        // skipped; the second follows a blank and gives 116.
        if (inicio > 0 && !xml.at(inicio - 1).isSpace())
            continue;
        const qsizetype desde = inicio + marca.size();
        const qsizetype fin = xml.indexOf(QLatin1Char('"'), desde);
        return fin < 0 ? QString() : xml.mid(desde, fin - desde);
    }
    return {};
}

QString RfcDelReceptor(const QString& xml)
{
    // Searching from this tag onwards passes over the issuer's Rfc, which comes earlier in the
    // document.
    const qsizetype receptor = xml.indexOf(QStringLiteral("<cfdi:Receptor"));
    return receptor < 0 ? QString() : ValorDelTimbre(xml.mid(receptor), QStringLiteral("Rfc"));
}

bool EsCopiaTimbrada(const QByteArray& enviado, const QString& respuesta)
{
    const TElementos original = Elementos(enviado);
    const TElementos timbrado = Elementos(respuesta.toUtf8());
    if (!original.Comprobante || !timbrado.Comprobante || !timbrado.Timbre)
        return false;
    // An empty Sello is refused, since two unsigned documents would otherwise match each other.
    const QString sello = Atributo(*original.Comprobante, "Sello");
    return !sello.isEmpty() && Atributo(*timbrado.Comprobante, "Sello") == sello
        && Atributo(*timbrado.Timbre, "SelloCFD") == sello && !Atributo(*timbrado.Timbre, "UUID").isEmpty();
}

QString CadenaOriginalDelTimbre(const QString& xml)
{
    const TElementos e = Elementos(xml.toUtf8());
    if (!e.Timbre)
        return {};
    // SAT's transformation drops blanks at the ends and runs of blanks inside each value.
    const auto valor = [&](const char* nombre) { return Atributo(*e.Timbre, nombre).simplified(); };
    QString cadena = QStringLiteral("||") + valor("Version") + QLatin1Char('|') + valor("UUID") + QLatin1Char('|')
        + valor("FechaTimbrado") + QLatin1Char('|') + valor("RfcProvCertif") + QLatin1Char('|');
    // Leyenda is the one field left out with its separator when empty; the others keep their
    // place, so a missing one shows as "||" between its neighbours.
    if (const QString leyenda = valor("Leyenda"); !leyenda.isEmpty())
        cadena += leyenda + QLatin1Char('|');
    cadena += valor("SelloCFD") + QLatin1Char('|') + valor("NoCertificadoSAT") + QStringLiteral("||");
    return cadena;
}

} // namespace zant::invoicing
