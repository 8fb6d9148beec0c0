/*
 * Checks CFDI documents with outside tools instead of the program's own code: xsltproc builds the
 * original string, xmllint validates against schemas and openssl verifies seals. Inputs are
 * written as files into the object's folder, and the tools run through one helper that collects
 * exit code and output. The constructor writes an XML catalogue first, which the XML tools need to
 * resolve SAT's addresses to local copies. Trouble in running a tool or writing a file is recorded
 * as a test failure, not thrown. Elementos() stands apart and reads attributes directly with Qt's
 * XML reader.
 */
#include "support/OraculosSAT.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace zant::test {

// Named: the support is compiled in batches, and its other units have helpers of these names.
namespace oraculos_sat {

// The trailing slash matters: callers append relative paths directly, and the catalogue uses this
// folder as a rewrite prefix.
QString Recursos()
{
    return OraculosSAT::Carpeta() + QStringLiteral("/sat-xml/resources/www.sat.gob.mx/sitio_internet/cfd/");
}

struct TSalida
{
    // Stays -1 when the program did not start or crashed, so neither can pass for the 0 of
    // success.
    int codigo = -1;
    QByteArray salida;
    QByteArray errores;
};

// Runs a program to its end and collects its results. A catalogue path is passed on in
// XML_CATALOG_FILES; an empty one leaves the inherited environment alone.
TSalida Ejecutar(const QString& programa, const QStringList& argumentos, const QString& catalogo = {})
{
    QProcess proceso;
    if (!catalogo.isEmpty()) {
        // setProcessEnvironment() replaces the whole environment, so the variable is added to a
        // copy of the current one; otherwise PATH and the rest would be lost.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("XML_CATALOG_FILES"), catalogo);
        proceso.setProcessEnvironment(entorno);
    }
    proceso.start(programa, argumentos);
    TSalida salida;
    if (!proceso.waitForStarted(10000)) {
        ADD_FAILURE() << programa.toStdString() << " no arrancó (scripts/setup lo instala)";
        return salida;
    }
    proceso.waitForFinished(120000);
    // exitCode() means something only after a normal exit.
    salida.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    salida.salida = proceso.readAllStandardOutput();
    salida.errores = proceso.readAllStandardError();
    return salida;
}

} // namespace oraculos_sat

OraculosSAT::OraculosSAT()
{
    // SAT's addresses (http and https) onto the local copies, as absolute file addresses.
    const QByteArray prefijo = QUrl::fromLocalFile(oraculos_sat::Recursos()).toEncoded();
    QByteArray catalogo = "<?xml version=\"1.0\"?>\n"
                          "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n";
    // Two schemes times two kinds of rule give four entries. Catalogues look up URI references and
    // system identifiers separately, so each address needs both. Only the prefix is replaced: an
    // address ending in cfd/4/a.xsd leads to 4/a.xsd under Recursos().
    for (const char* esquema : {"http", "https"})
        for (const char* regla : {"rewriteURI uriStartString", "rewriteSystem systemIdStartString"})
            catalogo += QByteArray("  <") + regla + "=\"" + esquema + "://www.sat.gob.mx/sitio_internet/cfd/\" "
                        + "rewritePrefix=\"" + prefijo + "\"/>\n";
    catalogo += "</catalog>\n";
    catalogo_ = Escribir(QStringLiteral("catalogo.xml"), catalogo);
}

QString OraculosSAT::Carpeta()
{
    // The literals are joined at compile time, so ZANT_SOURCE_DIR has to be defined as a string
    // literal.
    return QDir::cleanPath(QStringLiteral(ZANT_SOURCE_DIR "/tests/data/cfdi"));
}

QString OraculosSAT::Certificado()
{
    return Carpeta() + QStringLiteral("/test-csd/EKU9003173C9.cer");
}

QString OraculosSAT::Llave()
{
    return Carpeta() + QStringLiteral("/test-csd/EKU9003173C9.key");
}

// SelloVerifica() gives this file to openssl as the verifying key, so a seal passes only if the
// matching private key made it.
QString OraculosSAT::CertificadoPEM()
{
    return Carpeta() + QStringLiteral("/test-csd/EKU9003173C9.cer.pem");
}

QString OraculosSAT::Muestra()
{
    return Carpeta() + QStringLiteral("/samples/cfdi40-valid.xml");
}

// Writing a name again replaces the earlier content, so a returned path holds its data only until
// the next call with that name. The path is returned even after a failed write, which is recorded
// as a test failure.
QString OraculosSAT::Escribir(const QString& nombre, const QByteArray& contenido) const
{
    const QString ruta = QDir(carpeta_.path()).filePath(nombre);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size())
        ADD_FAILURE() << "no se pudo escribir " << ruta.toStdString();
    return ruta;
}

// Applies SAT's stylesheet for version 3.2 or 4.0 and returns its output bytes untouched, ready
// for SelloVerifica(). With --nonet nothing is fetched from the network, so included stylesheets
// must resolve through the catalogue. A non-zero exit fails the test, yet the output is still
// returned.
QByteArray OraculosSAT::CadenaDeSAT(const QByteArray& xml, bool v32) const
{
    const QString documento = Escribir(QStringLiteral("cadena.xml"), xml);
    const oraculos_sat::TSalida salida = oraculos_sat::Ejecutar(QStringLiteral("xsltproc"),
                                    {QStringLiteral("--nonet"),
                                     oraculos_sat::Recursos() + (v32 ? QStringLiteral("3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt")
                                                       : QStringLiteral("4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt")),
                                     documento},
                                    catalogo_);
    EXPECT_EQ(salida.codigo, 0) << salida.errores.toStdString();
    return salida.salida;
}

QStringList OraculosSAT::ErroresDeEsquema(const QList<QByteArray>& documentos, bool v32) const
{
    return ErroresContra(documentos, v32 ? QStringLiteral(ZANT_SOURCE_DIR "/tests/invoicing/data/EsquemaCFDI32.xsd")
                                         : QStringLiteral(ZANT_SOURCE_DIR "/tests/invoicing/data/EsquemaCFDI40.xsd"));
}

// `esquema` is a path relative to Recursos(), without a leading slash.
QStringList OraculosSAT::ErroresContraEsquemaDeSAT(const QList<QByteArray>& documentos, const QString& esquema) const
{
    return ErroresContra(documentos, oraculos_sat::Recursos() + esquema);
}

// Validates all documents in one xmllint run and sorts its messages by file. The result has one
// entry per document in the same order, empty for a valid one. The exit code is not used, as it
// speaks for the whole run and not for a single document.
QStringList OraculosSAT::ErroresContra(const QList<QByteArray>& documentos, const QString& esquema) const
{
    QStringList argumentos{QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), esquema};
    QStringList archivos;
    for (int i = 0; i < documentos.size(); ++i)
        archivos << Escribir(QStringLiteral("documento%1.xml").arg(i), documentos[i]);
    const oraculos_sat::TSalida salida = oraculos_sat::Ejecutar(QStringLiteral("xmllint"), argumentos + archivos, catalogo_);
    const QStringList lineas = QString::fromUtf8(salida.errores).split(u'\n', Qt::SkipEmptyParts);
    QStringList errores;
    for (const QString& archivo : archivos) {
        QStringList delArchivo;
        bool valido = false;
        for (const QString& linea : lineas) {
            // xmllint reports its verdicts on the error stream, hence the search in `errores`. The
            // ".xml" ending keeps the paths apart: documento1.xml is not a prefix of
            // documento10.xml.
            if (linea == archivo + QStringLiteral(" validates"))
                valido = true;
            else if (linea.startsWith(archivo))
                delArchivo << linea;
        }
        // The empty entry keeps the positions aligned, so errores[i] speaks of documentos[i].
        if (valido)
            errores << QString();
        else // what xmllint said of this document, or all of it when it names none
            errores << (delArchivo.isEmpty() ? lineas : delArchivo).join(u'\n');
    }
    return errores;
}

// A seal that does not verify gives false without failing the test, so tests can also expect a
// rejection. `cadena` must hold the exact bytes that were signed.
bool OraculosSAT::SelloVerifica(const QByteArray& cadena, const QString& sello, bool sha1) const
{
    // The seal arrives as base64 text, while openssl expects the raw signature bytes.
    const QString firma = Escribir(QStringLiteral("sello.bin"), QByteArray::fromBase64(sello.toLatin1()));
    const QString datos = Escribir(QStringLiteral("cadena.txt"), cadena);
    const oraculos_sat::TSalida salida =
        oraculos_sat::Ejecutar(QStringLiteral("openssl"), {QStringLiteral("dgst"), sha1 ? QStringLiteral("-sha1") : QStringLiteral("-sha256"), QStringLiteral("-verify"),
                                             CertificadoPEM(), QStringLiteral("-signature"), firma, datos});
    return salida.codigo == 0 && salida.salida.contains("Verified OK");
}

// Returns the attributes of each element at the given path, in document order. The path runs from
// the root and compares qualified names, so prefixes must match as written:
// "cfdi:Comprobante/cfdi:Conceptos/cfdi:Concepto". An element without attributes still adds an
// empty entry, so the list's size is the number of matches.
QList<TAtributos> Elementos(const QByteArray& xml, const QString& ruta)
{
    QList<TAtributos> encontrados;
    // Names of the elements open at this point. An empty element also reports a start and an end,
    // so pushes and pops stay paired.
    QStringList camino;
    QXmlStreamReader lector(xml);
    while (!lector.atEnd()) {
        lector.readNext();
        if (lector.isStartElement()) {
            camino << lector.qualifiedName().toString();
            if (camino.join(u'/') == ruta) {
                TAtributos atributos;
                for (const QXmlStreamAttribute& a : lector.attributes())
                    atributos.insert(a.qualifiedName().toString(), a.value().toString());
                encontrados << atributos;
            }
        } else if (lector.isEndElement()) {
            camino.removeLast();
        }
    }
    // atEnd() is also true after a parse error, so malformed XML ends the loop early; this check
    // fails the test, and the elements found before the error are still returned.
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    return encontrados;
}

} // namespace zant::test
