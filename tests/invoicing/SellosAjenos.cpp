/*
 * Builds seal files with OpenSSL at run time and writes them as DER to a path the caller chooses,
 * which is also what comes back. Both builders encode into a buffer that OpenSSL allocates and
 * free their OpenSSL objects first; the shared helper then writes that buffer and releases it.
 */
#include "SellosAjenos.h"

#include "support/OraculosSAT.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

namespace zant::test {

namespace {

// DER bytes from OpenSSL, written to `ruta` and freed.
QString Guardar(const QString& ruta, unsigned char* der, int largo)
{
    QFile archivo(ruta);
    EXPECT_TRUE(archivo.open(QIODevice::WriteOnly)) << ruta.toStdString();
    archivo.write(reinterpret_cast<const char*>(der), largo);
    OPENSSL_free(der);
    return ruta;
}

} // namespace

QString LlaveAjena(const QString& ruta)
{
    EVP_PKEY* llave = EVP_RSA_gen(2048);
    PKCS8_PRIV_KEY_INFO* informacion = EVP_PKEY2PKCS8(llave);
    const QByteArray clave = OraculosSAT::ClaveDePrueba.toLatin1();
    // With -1 as the algorithm, OpenSSL uses PBES2 with the cipher given; the null salt makes it
    // draw a random one. The 2048 here is the iteration count, not the key size.
    X509_SIG* cifrada = PKCS8_encrypt(-1, EVP_des_ede3_cbc(), clave.constData(), static_cast<int>(clave.size()), nullptr,
                                      0, 2048, informacion);
    unsigned char* der = nullptr;
    const int largo = i2d_X509_SIG(cifrada, &der);
    X509_SIG_free(cifrada);
    PKCS8_PRIV_KEY_INFO_free(informacion);
    EVP_PKEY_free(llave);
    return Guardar(ruta, der, largo);
}

QString CertificadoGrande(const QString& ruta)
{
    EVP_PKEY* llave = EVP_RSA_gen(2048);
    X509* certificado = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 0x3330); // "30" read as characters
    X509_gmtime_adj(X509_getm_notBefore(certificado), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600);
    X509_set_pubkey(certificado, llave);
    X509_NAME* nombre = X509_get_subject_name(certificado);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("EKU9003173C9"), -1, -1,
                               0);
    X509_set_issuer_name(certificado, nombre);
    // In base64, 4,000 bytes take about 5,336 characters, so this comment alone carries the PEM
    // past 4,096.
    const QByteArray comentario(4000, 'x');
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, nullptr, NID_netscape_comment, comentario.constData());
    // The certificate keeps its own copy, hence the free below. It must go in before signing, as
    // the signature covers extensions.
    X509_add_ext(certificado, extension, -1);
    X509_EXTENSION_free(extension);
    X509_sign(certificado, llave, EVP_sha256());
    unsigned char* der = nullptr;
    const int largo = i2d_X509(certificado, &der);
    X509_free(certificado);
    EVP_PKEY_free(llave);
    return Guardar(ruta, der, largo);
}

} // namespace zant::test
