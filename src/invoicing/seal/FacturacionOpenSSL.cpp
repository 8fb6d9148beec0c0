/*
 * Loads the issuer's encrypted private key and signs original strings with it. AsignarLlavePrivada
 * has to succeed before HacerDigestion, which throws while no key is held; the two share one
 * decrypted key, replaced at each load and freed with the object. Failures leave as exceptions
 * derived from ESello, and for a failed decryption the kind of exception is chosen from OpenSSL's
 * error queue. That queue outlives single calls, so loading a key clears it first and the failure
 * paths empty it again.
 */
#include "invoicing/seal/FacturacionOpenSSL.h"

#include "invoicing/seal/OpenSSLUtils.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/proverr.h>
#include <openssl/x509.h>

namespace zant::invoicing {

namespace {

const QString ErrorAlLeer = QStringLiteral("Error al leer llave privada. Error reportado: ");

// The text of the oldest error the library has pending; the queue is emptied.
QString ErrorDeLaBiblioteca()
{
    // Takes the oldest code off the queue; the rest is dropped so that a later failure does not
    // report it as its own.
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    // Zero means that nothing was queued: the caller's message then ends after its own prefix.
    if (error == 0)
        return {};
    char texto[256];
    ERR_error_string_n(error, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

// What a failed decryption can mean; AsignarLlavePrivada turns each value into its own exception.
enum class FalloAlDescifrar { ClaveIncorrecta, EsquemaDesconocido, Otro };

// Told apart by the library's reason codes, not by its texts: a wrong password ends the cipher
// with a bad padding (bad decrypt, from the cipher or its provider; or PKCS#12's cipherfinal
// error), a key whose encryption scheme the library does not know (the FIEL's) names no known PBE.
FalloAlDescifrar ClasificarFallo()
{
    // Flags instead of an early return: the loop has to empty the queue, and the errors may come
    // in any order.
    bool claveIncorrecta = false;
    bool esquemaDesconocido = false;
    while (const unsigned long error = ERR_get_error()) {
        const int biblioteca = ERR_GET_LIB(error);
        const int razon = ERR_GET_REASON(error);
        // Reason numbers repeat from one library to another, so each is compared together with the
        // library that raised it.
        if ((biblioteca == ERR_LIB_EVP && razon == EVP_R_BAD_DECRYPT)
            || (biblioteca == ERR_LIB_PROV && razon == PROV_R_BAD_DECRYPT)
            || (biblioteca == ERR_LIB_PKCS12 && razon == PKCS12_R_PKCS12_CIPHERFINAL_ERROR))
            claveIncorrecta = true;
        else if (biblioteca == ERR_LIB_EVP && razon == EVP_R_UNKNOWN_PBE_ALGORITHM)
            esquemaDesconocido = true;
    }
    // A wrong password wins when both flags are set.
    if (claveIncorrecta)
        return FalloAlDescifrar::ClaveIncorrecta;
    return esquemaDesconocido ? FalloAlDescifrar::EsquemaDesconocido : FalloAlDescifrar::Otro;
}

// SHA-256 is also the answer for a value outside the enumeration. The digests belong to OpenSSL
// and are not freed.
const EVP_MD* Digestion(TMetodoDigestion tipo)
{
    switch (tipo) {
    case TMetodoDigestion::tdMD5:
        return EVP_md5();
    case TMetodoDigestion::tdSHA1:
        return EVP_sha1();
    case TMetodoDigestion::tdSHA256:
        break;
    }
    return EVP_sha256();
}

} // namespace

TOpenSSL::~TOpenSSL()
{
    // Accepts null, so an object that never loaded a key needs no test.
    EVP_PKEY_free(fLlavePrivadaDesencriptada);
}

void TOpenSSL::AsignarLlavePrivada(const QString& aRutaArchivoLlavePrivada, const QString& aContrasena)
{
    // The old key goes before the first check, so a throw further down leaves no key held. The
    // null keeps the destructor from freeing it twice.
    EVP_PKEY_free(fLlavePrivadaDesencriptada);
    fLlavePrivadaDesencriptada = nullptr;
    ERR_clear_error();

    // A folder also "exists", hence the second test.
    if (!QFileInfo::exists(aRutaArchivoLlavePrivada) || QFileInfo(aRutaArchivoLlavePrivada).isDir())
        throw ENoExisteArchivoException(QStringLiteral("El archivo de llave privada no existe: ")
                                        + aRutaArchivoLlavePrivada);
    if (aRutaArchivoLlavePrivada.toUpper().contains(QLatin1String(".PEM")))
        throw ELlaveFormatoIncorrectoException(QStringLiteral(
            "La llave privada debe de ser el archivo binario (.key, .cer) y no el formato base64 .pem"));

    // The deleter closes the file on the throwing paths too.
    std::unique_ptr<BIO, decltype(&BIO_free)> flujo(BIO_new(BIO_s_file()), &BIO_free);
    if (!flujo || BIO_read_filename(flujo.get(), QFile::encodeName(aRutaArchivoLlavePrivada).constData()) <= 0)
        throw ELlaveLecturaException(ErrorAlLeer + ErrorDeLaBiblioteca());
    // Trimmed only to detect a blank password; the decryption below gets it as typed.
    if (text::Trim(aContrasena).isEmpty())
        throw ELlavePrivadaClaveIncorrectaException(QStringLiteral("La clave de la llave privada esta vacia"));

    // Parses just the outer encrypted envelope, without the password: a failure here concerns the
    // file's form, not its password.
    std::unique_ptr<X509_SIG, decltype(&X509_SIG_free)> cifrada(d2i_PKCS8_bio(flujo.get(), nullptr),
                                                                &X509_SIG_free);
    if (!cifrada)
        throw ELlaveLecturaException(ErrorAlLeer + ErrorDeLaBiblioteca());

    // The cipher key is derived from the password's bytes, so the encoding matters: "ñ" must go in
    // as the single byte F1, not as the two bytes it has in UTF-8.
    const QByteArray clave = text::encodeCp1252(aContrasena);
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> informacion(
        PKCS8_decrypt(cifrada.get(), clave.constData(), static_cast<int>(clave.size())),
        &PKCS8_PRIV_KEY_INFO_free);
    if (!informacion) {
        // The oldest error is the one reported; the whole queue tells what happened.
        const unsigned long primero = ERR_peek_error();
        // Empties the queue, which is why the oldest code was peeked at before this call.
        const FalloAlDescifrar fallo = ClasificarFallo();
        if (fallo == FalloAlDescifrar::ClaveIncorrecta)
            throw ELlavePrivadaClaveIncorrectaException(QStringLiteral("La clave de la llave privada fue incorrecta"));
        if (fallo == FalloAlDescifrar::EsquemaDesconocido)
            throw ELlavePareceSerFiel(QStringLiteral("Al parecer la llave privada pertenece a la FIEL"));
        // Zero-filled, so that without a queued error the text is empty.
        char texto[256] = {};
        if (primero != 0)
            ERR_error_string_n(primero, texto, sizeof texto);
        throw ELlaveLecturaException(QStringLiteral("Error desconocido al desencriptar llave privada. Error reportado: ")
                                     + QString::fromLatin1(texto));
    }

    // Creates a separate key owned by this object; the decrypted PKCS#8 structure is freed on
    // return.
    EVP_PKEY* llave = EVP_PKCS82PKEY(informacion.get());
    ERR_clear_error();
    if (!llave)
        throw ELlaveLecturaException(QStringLiteral("No fue posible leer la llave privada"));
    fLlavePrivadaDesencriptada = llave;
}

bool TOpenSSL::EsLlaveDelCertificado(const TX509Certificate& certificado) const
{
    return certificado.EsDeLaLlave(fLlavePrivadaDesencriptada);
}

QByteArray TOpenSSL::HacerDigestion(const QByteArray& aCadena, TMetodoDigestion aTipoDigestion)
{
    if (!fLlavePrivadaDesencriptada)
        throw ELlaveLecturaException(QStringLiteral(
            "No se tiene asiganada la llave privada, favor de asignarla con el metodo AsignarLlavePrivada"));
    // The limit counts the whole array, including bytes after a zero that would not be signed.
    if (aCadena.size() > LongitudMaximaCadenaOriginal)
        throw ELongitudBufferPequenoException(QStringLiteral(
            "Error de sellado digital: La cadena original fue mas grande que el tamaño del buffer,por favor "
            "intente aumentando el tamaño del buffer."));
    // What is signed ends at the first zero byte, as the chain is handed over as a C string.
    const qsizetype cero = aCadena.indexOf('\0');
    // For the bytes "||4.0", zero, "x", only the first five are signed.
    const QByteArrayView firmado = cero < 0 ? QByteArrayView(aCadena) : QByteArrayView(aCadena).first(cero);

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t longitud = 0;
    QByteArray firma;
    // Each step runs only if the one before succeeded. The first EVP_DigestSign has no output
    // buffer and just gives the largest size the signature can take.
    bool firmada = contexto
                   && EVP_DigestSignInit(contexto.get(), nullptr, Digestion(aTipoDigestion), nullptr,
                                         fLlavePrivadaDesencriptada) == 1
                   && EVP_DigestSign(contexto.get(), nullptr, &longitud,
                                     reinterpret_cast<const unsigned char*>(firmado.data()),
                                     static_cast<size_t>(firmado.size())) == 1;
    if (firmada) {
        firma.resize(static_cast<qsizetype>(longitud));
        firmada = EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char*>(firma.data()), &longitud,
                                 reinterpret_cast<const unsigned char*>(firmado.data()),
                                 static_cast<size_t>(firmado.size())) == 1;
    }
    if (!firmada)
        throw ESello(QStringLiteral("Error de sellado digital. Error reportado: ") + ErrorDeLaBiblioteca());
    // The second call wrote the real length, which may be below the size first announced.
    firma.resize(static_cast<qsizetype>(longitud));
    // A 2048-bit RSA key gives 256 bytes, which become 344 Base64 characters.
    return firma.toBase64();
}

std::unique_ptr<IOpenSSL> NuevoOpenSSL()
{
    return std::make_unique<TOpenSSL>();
}

} // namespace zant::invoicing
