#pragma once

// The seal of a CFDI: the issuer's RSA signature (PKCS #1 v1.5) over the original string, with
// the private key of the CSD (the .key file of the invoicing settings, encrypted PKCS#8 DER).

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

typedef struct evp_pkey_st EVP_PKEY;

namespace zant::invoicing {

class TX509Certificate;

enum class TMetodoDigestion { tdMD5 = 0, tdSHA1 = 1, tdSHA256 = 2 };

// The failures of the seal, each with the message the user reads.
class ESello : public std::runtime_error
{
public:
    explicit ESello(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
    {
    }
    QString Mensaje() const { return QString::fromStdString(what()); }
};

class ENoExisteArchivoException : public ESello
{
    using ESello::ESello;
};
class ELlaveFormatoIncorrectoException : public ESello
{
    using ESello::ESello;
};
class ELlaveLecturaException : public ESello
{
    using ESello::ESello;
};
class ELlavePrivadaClaveIncorrectaException : public ESello
{
    using ESello::ESello;
};
class ELlavePareceSerFiel : public ESello
{
    using ESello::ESello;
};
// The key of the settings is not the one of the certificate: a seal made with it would not verify.
class ECertificadoDeOtraLlave : public ESello
{
    using ESello::ESello;
};
inline constexpr char MensajeCertificadoDeOtraLlave[] =
    "El certificado no corresponde a la llave privada, por favor revisa que la configuración de facturación tenga "
    "el certificado y la llave del mismo sello digital, gracias!";
class ELongitudBufferPequenoException : public ESello
{
    using ESello::ESello;
};

// The original string may hold at most this many bytes.
inline constexpr int LongitudMaximaCadenaOriginal = 999999;

class IOpenSSL
{
public:
    virtual ~IOpenSSL() = default;
    // Reads and decrypts the key file with the password (used as typed, blanks included). Throws
    // the exceptions above; after a failure no key is held.
    virtual void AsignarLlavePrivada(const QString& aRutaArchivoLlavePrivada, const QString& aContrasena) = 0;
    // The seal of `aCadena` (the bytes up to its first zero byte) in Base64 without line breaks.
    virtual QByteArray HacerDigestion(const QByteArray& aCadena, TMetodoDigestion aTipoDigestion) = 0;
    // Whether the key held is the certificate's; false while no key is held.
    virtual bool EsLlaveDelCertificado(const TX509Certificate& certificado) const = 0;
};

class TOpenSSL : public IOpenSSL
{
public:
    TOpenSSL() = default;
    ~TOpenSSL() override;
    TOpenSSL(const TOpenSSL&) = delete;
    TOpenSSL& operator=(const TOpenSSL&) = delete;

    void AsignarLlavePrivada(const QString& aRutaArchivoLlavePrivada, const QString& aContrasena) override;
    QByteArray HacerDigestion(const QByteArray& aCadena, TMetodoDigestion aTipoDigestion) override;
    bool EsLlaveDelCertificado(const TX509Certificate& certificado) const override;

private:
    EVP_PKEY* fLlavePrivadaDesencriptada = nullptr;
};

// One seal object per document, as every writer uses it.
std::unique_ptr<IOpenSSL> NuevoOpenSSL();

} // namespace zant::invoicing
