/*
 * Reads a certificate file in one of three forms and gives its number and PEM text, and tells
 * whether a private key belongs to it. LoadFromFile comes first: until it succeeds the readers
 * answer empty or false. The object owns the one certificate it holds, and attempts that fail have
 * their OpenSSL errors cleared so that later calls do not see them.
 */
#include "invoicing/seal/OpenSSLUtils.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace zant::invoicing {

namespace {

constexpr int LongitudMaximaDelNumero = 21;
constexpr int LongitudMaximaDelPEM = 4096;

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

QString TextoDelError(unsigned long error)
{
    if (error == 0)
        return {};
    char texto[256];
    ERR_error_string_n(error, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

// The caller owns the certificate returned and keeps the BIO; null means that no certificate could
// be taken out.
X509* LeerPKCS12(BIO* archivo)
{
    PKCS12* paquete = d2i_PKCS12_bio(archivo, nullptr);
    if (!paquete)
        return nullptr;
    EVP_PKEY* llave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* otros = nullptr;
    if (PKCS12_parse(paquete, nullptr, &llave, &certificado, &otros) == 1 && !certificado && otros
        && sk_X509_num(otros) > 0)
        // A bundle without its key gives its certificate among the others.
        certificado = sk_X509_shift(otros);
    // These accept null. A certificate shifted off the stack is no longer part of it, so freeing
    // the stack leaves it alive.
    EVP_PKEY_free(llave);
    sk_X509_pop_free(otros, X509_free);
    PKCS12_free(paquete);
    return certificado;
}

} // namespace

// Peeks at the newest error without removing it. error_ is declared before the text, so it is
// already set when the text is built from it.
EOpenSSL::EOpenSSL(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString())
    , error_(ERR_peek_last_error())
    , mensajeDeLaBiblioteca_(TextoDelError(error_))
{
}

TX509Certificate::~TX509Certificate()
{
    X509_free(fCertificate);
}

void TX509Certificate::LoadFromFile(const QString& archivo)
{
    Bio flujo(BIO_new(BIO_s_file()), &BIO_free);
    if (!flujo)
        throw EOpenSSL(QStringLiteral("Error creating BIO."));
    if (BIO_read_filename(flujo.get(), QFile::encodeName(archivo).constData()) <= 0)
        throw std::runtime_error("Unable to read certificate file");
    X509* leido = d2i_X509_bio(flujo.get(), nullptr);
    if (!leido) {
        // The failed attempt consumed bytes; the next form must be read from the start.
        BIO_reset(flujo.get());
        leido = PEM_read_bio_X509_AUX(flujo.get(), nullptr, nullptr, nullptr);
    }
    if (!leido) {
        BIO_reset(flujo.get());
        leido = LeerPKCS12(flujo.get());
    }
    flujo.reset();
    if (!leido)
        throw EOpenSSL(QStringLiteral("Unable to read certificate from file ") + archivo + u'.');
    // The forms tried before the one that fit leave their errors behind.
    ERR_clear_error();
    // Replaced only after a successful read: a failed load keeps the certificate held before.
    X509_free(fCertificate);
    fCertificate = leido;
}

bool TX509Certificate::EsDeLaLlave(EVP_PKEY* llave) const
{
    const bool corresponde = fCertificate && llave && X509_check_private_key(fCertificate, llave) == 1;
    ERR_clear_error(); // a mismatch leaves its reason queued
    return corresponde;
}

QString TX509Certificate::SerialNumber() const
{
    if (!fCertificate)
        return {};
    const ASN1_INTEGER* numero = X509_get0_serialNumber(fCertificate);
    const unsigned char* bytes = ASN1_STRING_get0_data(numero);
    // Each byte is one character: the bytes 33 30 31 (hexadecimal) read as "301".
    const int longitud = std::min(ASN1_STRING_length(numero), LongitudMaximaDelNumero);
    QString texto;
    for (int i = 0; i < longitud && bytes[i] != 0; ++i)
        texto.append(QChar(bytes[i]));
    return texto;
}

QString TX509Certificate::AsBase64() const
{
    // The PEM writer needs no object identifier of its own: the body is the DER bytes as they are.
    if (!fCertificate)
        return {};
    Bio memoria(BIO_new(BIO_s_mem()), &BIO_free);
    if (!memoria || PEM_write_bio_X509(memoria.get(), fCertificate) != 1) {
        ERR_clear_error();
        return {};
    }
    QByteArray texto(LongitudMaximaDelPEM, Qt::Uninitialized);
    const int leidos = BIO_read(memoria.get(), texto.data(), LongitudMaximaDelPEM);
    // BIO_read gives zero or a negative number when it reads nothing; both become an empty text.
    texto.resize(std::max(leidos, 0));
    return QString::fromLatin1(texto);
}

} // namespace zant::invoicing
