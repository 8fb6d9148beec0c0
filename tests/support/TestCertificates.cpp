/*
 * Makes a CA and a server certificate signed by it in memory with OpenSSL, writes both and the
 * server's key as PEM files, and loads the server pair into a TLS context. The constructor does
 * all of it, and instance() runs it on first use, so that later callers share the same paths and
 * context. The CA has to come first, since its key signs the server certificate and its name and
 * key identifier are copied into it. A step that is checked and fails throws through fail().
 */
#include "support/TestCertificates.h"

#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace zant::test {

namespace {

constexpr long ValidSeconds = 7L * 24 * 3600;

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("test certificates: ") + what);
}

EVP_PKEY* newKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        fail("key generation");
    return key;
}

struct Extension
{
    int nid;
    const char* value;
};

// The context lets OpenSSL compute values from the certificates themselves: "hash" reads the
// subject's public key and "keyid:always" copies the issuer's key identifier. Both must therefore
// be set before the extension that needs them.
void addExtension(X509* certificate, X509* issuer, const Extension& wanted)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, wanted.nid, wanted.value);
    if (!extension || !X509_add_ext(certificate, extension, -1))
        fail("extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// Signed by `issuer` with `issuerKey`; self-signed when no issuer is given.
X509* newCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                     EVP_PKEY* issuerKey, std::initializer_list<Extension> extensions)
{
    X509* certificate = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Valid from an hour ago, so a peer whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), ValidSeconds);
    X509_set_pubkey(certificate, key);
    // This pointer belongs to the certificate; adding entries to it edits the certificate in
    // place.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("ZANT pruebas"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The subject is complete by now, so a self-signed certificate gets its own name as issuer.
    if (!issuer)
        issuer = certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    for (const Extension& extension : extensions)
        addExtension(certificate, issuer, extension);
    // Signing comes last because the signature covers every field set above; a later change would
    // invalidate it.
    if (!X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256()))
        fail("sign");
    return certificate;
}

// Writes the certificate when there is one, otherwise the private key, without a passphrase.
void writePem(const QString& path, X509* certificate, EVP_PKEY* key)
{
    BIO* file = BIO_new_file(QFile::encodeName(path).constData(), "w");
    if (!file)
        fail("write");
    const int written =
        certificate ? PEM_write_bio_X509(file, certificate)
                    : PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    // Freed before the result is looked at, so the file is closed on failure too.
    BIO_free(file);
    if (!written)
        fail("write");
}

} // namespace

const TestCertificates& TestCertificates::instance()
{
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
{
    // Static, so the files outlive the constructor and the stored paths stay good until the
    // process ends.
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("temporary folder");
    caPath_ = folder.filePath("ca.pem");
    certPath_ = folder.filePath("server.pem");
    keyPath_ = folder.filePath("server-key.pem");

    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate(caKey, "ZANT CA de pruebas", 1, nullptr, nullptr,
                              {{NID_basic_constraints, "critical,CA:TRUE"},
                               {NID_key_usage, "critical,keyCertSign,cRLSign"},
                               {NID_subject_key_identifier, "hash"}});
    // The alternative names cover both ways of reaching a loopback server, so host name checks
    // pass for "localhost" and for 127.0.0.1.
    EVP_PKEY* serverKey = newKey();
    X509* server = newCertificate(serverKey, "localhost", 2, ca, caKey,
                                  {{NID_basic_constraints, "critical,CA:FALSE"},
                                   {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                                   {NID_ext_key_usage, "serverAuth"},
                                   {NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                   {NID_authority_key_identifier, "keyid:always"}});

    writePem(caPath_, ca, nullptr);
    writePem(certPath_, server, nullptr);
    writePem(keyPath_, nullptr, serverKey);

    serverContext_ = SSL_CTX_new(TLS_server_method());
    if (!serverContext_ || SSL_CTX_use_certificate(serverContext_, server) != 1 ||
        SSL_CTX_use_PrivateKey(serverContext_, serverKey) != 1)
        fail("server context");

    // The context keeps its own references to the certificate and key, so the local ones can go.
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

} // namespace zant::test
