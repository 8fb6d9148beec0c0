#pragma once

// The issuer's certificate (the CSD .cer file of the invoicing settings): its number and its text
// for the invoice's NoCertificado and Certificado.

#include <QString>

#include <stdexcept>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace zant::invoicing {

// A failure of the library while reading a certificate. It keeps the library's pending error code
// and its text, taken when it was raised.
class EOpenSSL : public std::runtime_error
{
public:
    explicit EOpenSSL(const QString& mensaje);

    unsigned long OpenSSLError() const { return error_; }
    QString OpenSSLErrorMessage() const { return mensajeDeLaBiblioteca_; }

private:
    unsigned long error_;
    QString mensajeDeLaBiblioteca_;
};

class TX509Certificate
{
public:
    TX509Certificate() = default;
    ~TX509Certificate();
    TX509Certificate(const TX509Certificate&) = delete;
    TX509Certificate& operator=(const TX509Certificate&) = delete;

    // The form is found by trying DER, then PEM, then a PKCS#12 bundle without password. Throws
    // EOpenSSL, or std::runtime_error when the file cannot be opened.
    void LoadFromFile(const QString& archivo);

    // The serial number taken byte by byte as characters: the 20 digits of a SAT certificate. At
    // most 21 bytes, ending at the first zero byte. Empty while no certificate is held.
    QString SerialNumber() const;

    // The certificate in PEM form (its marker lines and the Base64 body in lines of 64, each
    // ended by a line feed), at most 4,096 characters; empty when it cannot be written.
    QString AsBase64() const;

    // Whether `llave` is the private half of this certificate's public key; false while no
    // certificate is held.
    bool EsDeLaLlave(EVP_PKEY* llave) const;

private:
    X509* fCertificate = nullptr;
};

} // namespace zant::invoicing
