// The seal's certificate and key readers and the signature, on SAT's test seal certificate.
#include "support/OraculosSAT.h"

#include "invoicing/seal/FacturacionOpenSSL.h"
#include "invoicing/seal/OpenSSLUtils.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zant::invoicing;
using zant::test::OraculosSAT;

namespace {

// A file that can't be opened marks the test as failed but doesn't stop it; the caller then gets
// an empty array.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    EXPECT_TRUE(archivo.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return archivo.readAll();
}

// GoogleTest builds a new fixture object for each test, so the temporary folder and the key held
// by `sello` are not carried from one test to the next.
class Sello : public ::testing::Test
{
protected:
    QString Guardar(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = QDir(carpeta.path()).filePath(nombre);
        // The name may include a subfolder, as "Claves.PeM/llave.key" does, and opening a file for
        // writing doesn't create its folder.
        QDir().mkpath(QFileInfo(ruta).path());
        QFile archivo(ruta);
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        // The file is closed, and its buffer flushed, when `archivo` goes out of scope, so the
        // caller can read the returned path at once.
        archivo.write(contenido);
        return ruta;
    }

    // The test key again, encrypted (PBES2, 3DES) with the given password bytes.
    QString LlaveCifradaCon(const QString& nombre, const QByteArray& clave)
    {
        BIO* pem = BIO_new_file(QFile::encodeName(OraculosSAT::Carpeta() + "/test-csd/EKU9003173C9.key.pem").constData(), "r");
        EVP_PKEY* llave = PEM_read_bio_PrivateKey(pem, nullptr, nullptr, nullptr);
        BIO_free(pem);
        PKCS8_PRIV_KEY_INFO* informacion = EVP_PKEY2PKCS8(llave);
        // The -1 makes the library use PBES2 with the cipher given. With no salt supplied it
        // generates a random one, so the file's bytes differ between runs while the password still
        // opens it; 2048 is the iteration count.
        X509_SIG* cifrada = PKCS8_encrypt(-1, EVP_des_ede3_cbc(), clave.constData(), static_cast<int>(clave.size()),
                                          nullptr, 0, 2048, informacion);
        // Starting from null makes i2d_X509_SIG allocate the buffer. The bytes are copied into the
        // QByteArray before that buffer is freed.
        unsigned char* der = nullptr;
        const int largo = i2d_X509_SIG(cifrada, &der);
        const QByteArray bytes(reinterpret_cast<const char*>(der), largo);
        OPENSSL_free(der);
        X509_SIG_free(cifrada);
        PKCS8_PRIV_KEY_INFO_free(informacion);
        EVP_PKEY_free(llave);
        return Guardar(nombre, bytes);
    }

    // Whether `sello` is the certificate's signature of `datos` under the digest.
    static bool Verifica(const QByteArray& datos, const QByteArray& sello, const EVP_MD* digestion)
    {
        const QByteArray der = Leer(OraculosSAT::Certificado());
        // d2i_X509 moves the pointer it is given past what it parsed, so it gets a separate one;
        // `der` must outlive the parsing.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        X509* certificado = d2i_X509(nullptr, &p, der.size());
        EVP_PKEY* publica = X509_get_pubkey(certificado);
        EVP_MD_CTX* contexto = EVP_MD_CTX_new();
        const QByteArray firma = QByteArray::fromBase64(sello);
        // Both calls must return exactly 1. A mismatch gives 0 and other errors may give a
        // negative number, which would count as true if converted straight to bool.
        const bool valida = EVP_DigestVerifyInit(contexto, nullptr, digestion, nullptr, publica) == 1
                            && EVP_DigestVerify(contexto, reinterpret_cast<const unsigned char*>(firma.constData()),
                                                firma.size(), reinterpret_cast<const unsigned char*>(datos.constData()),
                                                datos.size())
                                   == 1;
        EVP_MD_CTX_free(contexto);
        EVP_PKEY_free(publica);
        X509_free(certificado);
        return valida;
    }

    // Turns the outcome of a step into text, so one comparison checks both that it threw and what
    // it said. A step that doesn't throw yields the last text, which matches no expected message.
    static std::string Mensaje(const std::function<void()>& paso)
    {
        try {
            paso();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(sin excepción)";
    }

    QTemporaryDir carpeta;
    TOpenSSL sello;
};

} // namespace

TEST_F(Sello, LaLlaveDeSATFirmaConLasTresDigestionesYSinSaltosDeLinea)
{
    sello.AsignarLlavePrivada(OraculosSAT::Llave(), OraculosSAT::ClaveDePrueba);
    // The accented letters take two bytes each in UTF-8, so the signature is checked over bytes
    // outside ASCII as well.
    const QByteArray cadena = QStringLiteral("||4.0|Señal ñandú|").toUtf8();
    for (const auto& [tipo, digestion] : {std::pair{TMetodoDigestion::tdMD5, EVP_md5()},
                                          std::pair{TMetodoDigestion::tdSHA1, EVP_sha1()},
                                          std::pair{TMetodoDigestion::tdSHA256, EVP_sha256()}}) {
        const QByteArray firma = sello.HacerDigestion(cadena, tipo);
        // A 2048-bit key: 256 bytes, 344 Base64 characters padded with "=".
        EXPECT_EQ(firma.size(), 344);
        // 256 bytes are 85 groups of three and one byte over: 86 groups of four characters, 344 in
        // all, the last one ending in two padding signs.
        EXPECT_TRUE(firma.endsWith("=="));
        EXPECT_FALSE(firma.contains('\n'));
        EXPECT_TRUE(Verifica(cadena, firma, digestion)) << static_cast<int>(tipo);
    }
    // The empty chain is sealed too; what is signed ends at the first zero byte.
    EXPECT_TRUE(Verifica({}, sello.HacerDigestion({}, TMetodoDigestion::tdSHA256), EVP_sha256()));
    // The explicit length of 9 (four bytes, the zero, four more) keeps the second half in the
    // array. The signature must verify against the first four bytes alone.
    EXPECT_TRUE(Verifica("||a|", sello.HacerDigestion(QByteArray("||a|\0||b|", 9), TMetodoDigestion::tdSHA256),
                         EVP_sha256()));
    // The limit is inclusive: one byte over LongitudMaximaCadenaOriginal is refused, while exactly
    // that length is signed below.
    EXPECT_EQ(Mensaje([&] { sello.HacerDigestion(QByteArray(LongitudMaximaCadenaOriginal + 1, 'a'), TMetodoDigestion::tdSHA256); }),
              "Error de sellado digital: La cadena original fue mas grande que el tamaño del buffer,por favor intente "
              "aumentando el tamaño del buffer.");
    EXPECT_EQ(sello.HacerDigestion(QByteArray(LongitudMaximaCadenaOriginal, 'a'), TMetodoDigestion::tdSHA256).size(), 344);
}

TEST_F(Sello, LaLlaveSeRevisaEnElOrdenDeSusPasos)
{
    const QByteArray llave = Leer(OraculosSAT::Llave());
    // The encryption scheme's identifier made one the library does not know, as a FIEL's.
    QByteArray fiel = llave;
    const QByteArray pbes2 = QByteArray::fromHex("06092A864886F70D01050D");
    // Only the last of the identifier's 11 bytes changes, from 0D to 63. Lengths stay the same, so
    // the file keeps its structure and just the scheme becomes unknown.
    fiel[fiel.indexOf(pbes2) + pbes2.size() - 1] = 0x63;
    const QString rutaFiel = Guardar("fiel.key", fiel);
    // This key serves twice: the trimmed password must fail in the table below, and the password
    // with its blanks must open it afterwards.
    const QString conBlancos = LlaveCifradaCon("blancos.key", "  clave  ");
    const QString faltante = QDir(carpeta.path()).filePath("no-existe.key");

    // Each row gives a path, a password and the start of the expected message. The two .pem rows
    // hold the binary key with its right password, so the refusal comes from the path alone: in
    // any letter case, and even when only the folder's name contains it. A password of blanks
    // alone counts as empty, not as incorrect.
    const struct
    {
        QString ruta;
        QString clave;
        std::string mensaje;
    } casos[] = {
        {faltante, "x", "El archivo de llave privada no existe: " + faltante.toStdString()},
        {Guardar("Claves.PeM/llave.key", llave), OraculosSAT::ClaveDePrueba,
         "La llave privada debe de ser el archivo binario (.key, .cer) y no el formato base64 .pem"},
        {Guardar("llave.pem", llave), OraculosSAT::ClaveDePrueba,
         "La llave privada debe de ser el archivo binario (.key, .cer) y no el formato base64 .pem"},
        {OraculosSAT::Llave(), "   ", "La clave de la llave privada esta vacia"},
        {OraculosSAT::Llave(), "malaclave", "La clave de la llave privada fue incorrecta"},
        // A password is used as typed: the blanks around it are part of it.
        {OraculosSAT::Llave(), " 12345678a ", "La clave de la llave privada fue incorrecta"},
        {conBlancos, "clave", "La clave de la llave privada fue incorrecta"},
        {rutaFiel, OraculosSAT::ClaveDePrueba, "Al parecer la llave privada pertenece a la FIEL"},
        {Guardar("otro.key", "no es una llave"), OraculosSAT::ClaveDePrueba,
         "Error al leer llave privada. Error reportado: error:"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ruta.toStdString() + " / '" + caso.clave.toStdString() + "'");
        // Only the beginning is compared, as long as the expected text, because the last row's
        // message goes on with the library's own error details.
        EXPECT_EQ(Mensaje([&] { sello.AsignarLlavePrivada(caso.ruta, caso.clave); }).substr(0, caso.mensaje.size()),
                  caso.mensaje);
        // No key is held after a failure.
        EXPECT_EQ(Mensaje([&] { sello.HacerDigestion("||a|", TMetodoDigestion::tdSHA256); }),
                  "No se tiene asiganada la llave privada, favor de asignarla con el metodo AsignarLlavePrivada");
    }

    // The same object that went through all the failures above must still accept a good key.
    EXPECT_NO_THROW(sello.AsignarLlavePrivada(conBlancos, "  clave  "));
    // The password goes to the library in the ANSI code page.
    const QString contrasena = QStringLiteral("contraseña");
    // The letter ñ is one byte in code page 1252 and two in UTF-8, so this key opens only if the
    // password is converted to the same single byte.
    EXPECT_NO_THROW(sello.AsignarLlavePrivada(LlaveCifradaCon("enie.key", zant::text::encodeCp1252(contrasena)), contrasena));
    // Verifying against the test certificate shows that the re-encrypted file still yields the
    // original private key.
    EXPECT_TRUE(Verifica("x", sello.HacerDigestion("x", TMetodoDigestion::tdSHA256), EVP_sha256()));
}

TEST_F(Sello, ElCertificadoSeLeeEnDERPEMOPKCS12)
{
    // A PKCS#12 bundle without password holding the certificate and its key.
    QString p12;
    {
        BIO* pem = BIO_new_file(QFile::encodeName(OraculosSAT::Carpeta() + "/test-csd/EKU9003173C9.key.pem").constData(), "r");
        EVP_PKEY* llave = PEM_read_bio_PrivateKey(pem, nullptr, nullptr, nullptr);
        BIO_free(pem);
        const QByteArray der = Leer(OraculosSAT::Certificado());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        X509* certificado = d2i_X509(nullptr, &p, der.size());
        // The null password and null CA list leave just the certificate and its key in the bundle;
        // the zeros select the library's default encryption and iteration settings.
        PKCS12* paquete = PKCS12_create(nullptr, "EKU", llave, certificado, nullptr, 0, 0, 0, 0, 0);
        unsigned char* bytes = nullptr;
        const int largo = i2d_PKCS12(paquete, &bytes);
        p12 = Guardar("paquete.p12", QByteArray(reinterpret_cast<const char*>(bytes), largo));
        OPENSSL_free(bytes);
        PKCS12_free(paquete);
        X509_free(certificado);
        EVP_PKEY_free(llave);
    }
    const QByteArray pem = Leer(OraculosSAT::CertificadoPEM());
    // Drops whatever precedes the BEGIN marker, since AsBase64() is expected to return the block
    // alone, up to the end of the file.
    const QByteArray bloque = pem.mid(pem.indexOf("-----BEGIN CERTIFICATE-----"));

    // The three containers hold the same certificate, so each must give the same serial number and
    // the same PEM text, whichever format it was read from.
    for (const QString& archivo : {OraculosSAT::Certificado(), OraculosSAT::CertificadoPEM(), p12}) {
        SCOPED_TRACE(archivo.toStdString());
        // A new object for each file, so no result can be left over from the previous format.
        TX509Certificate certificado;
        certificado.LoadFromFile(archivo);
        EXPECT_EQ(certificado.SerialNumber(), "30001000000500003416");
        const QString texto = certificado.AsBase64();
        EXPECT_EQ(texto.toLatin1(), bloque);
        EXPECT_TRUE(texto.endsWith("-----END CERTIFICATE-----\n"));
        for (const QString& linea : texto.split('\n', Qt::SkipEmptyParts))
            EXPECT_LE(linea.size(), 64);
    }

    TX509Certificate otro;
    const QString llave = OraculosSAT::Llave();
    // A file that exists but holds a key is refused with its path in the message; the missing file
    // below gets a different message, without the path.
    EXPECT_EQ(Mensaje([&] { otro.LoadFromFile(llave); }), "Unable to read certificate from file " + llave.toStdString() + ".");
    EXPECT_EQ(Mensaje([&] { otro.LoadFromFile(QDir(carpeta.path()).filePath("falta.cer")); }),
              "Unable to read certificate file");
    // After failed loads the getters return empty strings instead of throwing.
    EXPECT_TRUE(otro.SerialNumber().isEmpty());
    EXPECT_TRUE(otro.AsBase64().isEmpty());
}
