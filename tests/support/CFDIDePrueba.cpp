/*
 * Runs SAT's stylesheets over invoice XML, and makes and checks seals with the test certificate
 * and key kept under tests/data/cfdi. The stylesheets and the private key are loaded on first use
 * and stay for the life of the process; the stylesheets are shared state, which TransformarConSAT
 * guards with one lock. ConTimbreTFD10 ties the pieces together: it reads the document's seal
 * through AtributosDe, signs a chain containing it with SellarConLlaveDePrueba and inserts the
 * outcome as a stamp.
 */
#include "support/CFDIDePrueba.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <QFile>
#include <QXmlStreamReader>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

namespace zant::test {

namespace {

QString CarpetaCSD()
{
    // ZANT_SOURCE_DIR has to be a string literal, joined to the path at compile time. cleanPath
    // drops the final slash, so callers start the file name with one.
    return QDir::cleanPath(QStringLiteral(ZANT_SOURCE_DIR "/tests/data/cfdi/test-csd/"));
}

constexpr char ClaveDeLaLlave[] = "12345678a";

// libxslt is not safe to share between threads without a lock.
std::mutex& CandadoXslt()
{
    static std::mutex m;
    return m;
}

void Callar(void*, const char*, ...) {}

// The caller must hold CandadoXslt, since the map has no lock of its own. The cache owns the
// sheet, so nobody else frees it. A sheet that fails to load stays null in the map and is tried
// again on the next call.
xsltStylesheetPtr Hoja(const QString& ruta)
{
    static std::map<QString, xsltStylesheetPtr> hojas;
    auto& hoja = hojas[ruta];
    if (!hoja) {
        // SAT's sheets say version 2.0 and use only 1.0: libxslt runs them forwards-compatibly
        // and would say so once per included sheet.
        xsltSetGenericErrorFunc(nullptr, Callar);
        hoja = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ruta.toUtf8().constData()));
        // Null puts libxslt's default error handler back, so later errors are printed again.
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    return hoja;
}

const EVP_MD* Digesto(DigestoSello d)
{
    return d == DigestoSello::SHA1 ? EVP_sha1() : EVP_sha256();
}

QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

EVP_PKEY* LlaveDePrueba()
{
    // Loaded once and shared by every seal; callers must not free it. A null from a failed load is
    // kept as well.
    static EVP_PKEY* llave = [] {
        const QByteArray der = LeerArchivo(CarpetaCSD() + QStringLiteral("/EKU9003173C9.key"));
        BIO* bio = BIO_new_mem_buf(der.constData(), int(der.size()));
        // With no callback given, OpenSSL takes the last argument as the null-terminated
        // passphrase.
        EVP_PKEY* k = d2i_PKCS8PrivateKey_bio(bio, nullptr, nullptr, const_cast<char*>(ClaveDeLaLlave));
        BIO_free(bio);
        return k;
    }();
    return llave;
}

} // namespace

QString RecursosSAT()
{
    return QDir::cleanPath(QStringLiteral(ZANT_SOURCE_DIR "/tests/data/cfdi/sat-xml/resources/www.sat.gob.mx/"
                                          "sitio_internet/cfd"));
}

QByteArray TransformarConSAT(const QString& xslt, const QByteArray& xml)
{
    // Held to the end of the function: it covers the cache lookup, the transformation and the
    // serialisation, which all use the shared sheet.
    std::lock_guard lock(CandadoXslt());
    xsltStylesheetPtr hoja = Hoja(RecursosSAT() + QLatin1Char('/') + xslt);
    if (!hoja)
        return {};
    xmlDocPtr documento = xmlReadMemory(xml.constData(), int(xml.size()), "documento.xml", "UTF-8", XML_PARSE_NONET);
    if (!documento)
        return {};
    QByteArray salida;
    if (xmlDocPtr resultado = xsltApplyStylesheet(hoja, documento, nullptr)) {
        xmlChar* texto = nullptr;
        int largo = 0;
        // The text can be null even on success, when the transformation produced nothing; the
        // result then stays empty.
        if (xsltSaveResultToString(&texto, &largo, resultado, hoja) == 0 && texto)
            salida = QByteArray(reinterpret_cast<const char*>(texto), largo);
        xmlFree(texto);
        xmlFreeDoc(resultado);
    }
    xmlFreeDoc(documento);
    return salida;
}

bool SelloVerificaConCertificado(const QByteArray& cadena, const QString& sello, const QString& certificado,
                                 DigestoSello digesto)
{
    const QByteArray der = QByteArray::fromBase64(certificado.toLatin1());
    // d2i_X509 moves the pointer it is given past what it read, so it gets a copy and `der` keeps
    // its own.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x509 = d2i_X509(nullptr, &p, long(der.size()));
    if (!x509)
        return false;
    EVP_PKEY* publica = X509_get_pubkey(x509);
    const QByteArray firma = QByteArray::fromBase64(sello.toLatin1());
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // A certificate without a usable key stops here before OpenSSL is asked to verify. Only 1
    // means a match: a wrong seal gives 0 and an error may give a negative value, which would
    // count as true without the comparison.
    const bool ok = publica && EVP_DigestVerifyInit(ctx, nullptr, Digesto(digesto), nullptr, publica) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                            reinterpret_cast<const unsigned char*>(cadena.constData()), size_t(cadena.size()))
            == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(publica);
    X509_free(x509);
    return ok;
}

QString CertificadoDePruebaBase64()
{
    return QString::fromLatin1(LeerArchivo(CarpetaCSD() + QStringLiteral("/EKU9003173C9.cer")).toBase64());
}

QString NoCertificadoDePrueba()
{
    // SAT's certificate numbers are the serial's bytes read as text.
    const QByteArray der = LeerArchivo(CarpetaCSD() + QStringLiteral("/EKU9003173C9.cer"));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x509 = d2i_X509(nullptr, &p, long(der.size()));
    if (!x509)
        return {};
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(x509), nullptr);
    // BN_bn2bin writes exactly BN_num_bytes bytes, highest first: a serial of 0x3330 takes two,
    // 0x33 and 0x30, and comes out as the text "30".
    QByteArray bytes(BN_num_bytes(bn), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    X509_free(x509);
    return QString::fromLatin1(bytes);
}

QString SellarConLlaveDePrueba(const QByteArray& datos, DigestoSello digesto)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t largo = 0;
    QByteArray firma;
    // The first EVP_DigestSign, without a buffer, only asks for the largest size the signature can
    // take. If either call fails, the seal returned is empty.
    if (EVP_DigestSignInit(ctx, nullptr, Digesto(digesto), nullptr, LlaveDePrueba()) == 1
        && EVP_DigestSign(ctx, nullptr, &largo, reinterpret_cast<const unsigned char*>(datos.constData()),
                          size_t(datos.size()))
            == 1) {
        firma.resize(qsizetype(largo));
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                       reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
        // The second call sets `largo` to the bytes really written, which may be fewer than the
        // size asked for.
        firma.resize(qsizetype(largo));
    }
    EVP_MD_CTX_free(ctx);
    return QString::fromLatin1(firma.toBase64());
}

QMap<QString, QString> AtributosDe(const QString& xml, const QString& elemento)
{
    QMap<QString, QString> a;
    QXmlStreamReader lector(xml);
    while (!lector.atEnd()) {
        // name() leaves out the prefix, so "Comprobante" matches cfdi:Comprobante. Reading stops
        // at the first match, and xmlns declarations are not among its attributes.
        if (lector.readNext() == QXmlStreamReader::StartElement && lector.name() == elemento) {
            for (const QXmlStreamAttribute& atributo : lector.attributes())
                a.insert(atributo.qualifiedName().toString(), atributo.value().toString());
            break;
        }
    }
    return lector.hasError() ? QMap<QString, QString>{} : a;
}

// `uuid` must not be null. The document has to declare the xsi prefix, which the stamp uses
// without declaring it.
QString ConTimbreTFD10(const QString& xml, QString* uuid)
{
    const QString selloCFD = AtributosDe(xml, QStringLiteral("Comprobante")).value(QStringLiteral("sello"));
    *uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QString noCertificadoSAT = QStringLiteral("20001000000200001428");
    // TFD 1.0's own chain.
    const QString cadena = QStringLiteral("||1.0|%1|%2|%3|%4||").arg(*uuid, fecha, selloCFD, noCertificadoSAT);
    // The attributes repeat the very values the chain was built from; a different date or UUID
    // here would no longer match selloSAT.
    const QString timbre =
        QStringLiteral("<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
                       "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
                       "http://www.sat.gob.mx/sitio_internet/TimbreFiscalDigital/TimbreFiscalDigital.xsd\" "
                       "version=\"1.0\" UUID=\"%1\" FechaTimbrado=\"%2\" selloCFD=\"%3\" noCertificadoSAT=\"%4\" "
                       "selloSAT=\"%5\"/>")
            .arg(*uuid, fecha, selloCFD, noCertificadoSAT, SellarConLlaveDePrueba(cadena.toUtf8(), DigestoSello::SHA1));
    QString resultado = xml;
    const QString cierre = QStringLiteral("</cfdi:Complemento>");
    if (const qsizetype i = resultado.lastIndexOf(cierre); i >= 0)
        return resultado.insert(i, timbre);
    // Without a closing Complemento tag the stamp brings its own element, placed last in the
    // Comprobante. A document with neither tag comes back unchanged, though `uuid` has been set.
    const qsizetype fin = resultado.lastIndexOf(QStringLiteral("</cfdi:Comprobante>"));
    return fin < 0 ? resultado : resultado.insert(fin, QStringLiteral("<cfdi:Complemento>") + timbre + cierre);
}

} // namespace zant::test
