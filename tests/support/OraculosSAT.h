#pragma once

// SAT's own checks of a CFDI, run with SAT's published schemas and transformations (kept in
// tests/data/cfdi) and no network:
//   - the original string: xsltproc with cadenaoriginal_4_0.xslt over the document;
//   - the schemas: xmllint against a wrapper that imports cfdv40, implocal, ine11, Pagos20 and the stamp;
//   - the seal: openssl dgst -sha256 -verify with the test certificate (EKU9003173C9).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zant::test {

class OraculosSAT
{
public:
    OraculosSAT();

    // SAT's test seal certificate (DER) and key (encrypted PKCS#8 DER, password ClaveDePrueba).
    static QString Carpeta();
    static QString Certificado();
    static QString Llave();
    static QString CertificadoPEM();
    static inline const QString ClaveDePrueba = QStringLiteral("12345678a");
    static QString Muestra();

    // The chain SAT's transformation gives for the document (CFDI 4.0, or 3.2 with `v32`).
    QByteArray CadenaDeSAT(const QByteArray& xml, bool v32 = false) const;
    // One schema load for all: per document, empty when it validates, else what xmllint said.
    // With `v32`: cfdv32.xsd and TFD 1.0.
    QStringList ErroresDeEsquema(const QList<QByteArray>& documentos, bool v32 = false) const;
    // The same against one schema of SAT's folder as it stands ("3/cfdv33.xsd", "4/cfdv40.xsd").
    QStringList ErroresContraEsquemaDeSAT(const QList<QByteArray>& documentos, const QString& esquema) const;
    // Whether the Base64 seal is the certificate's SHA-256 (SHA-1 with `sha1`) signature of the chain.
    bool SelloVerifica(const QByteArray& cadena, const QString& sello, bool sha1 = false) const;

private:
    QString Escribir(const QString& nombre, const QByteArray& contenido) const;
    QStringList ErroresContra(const QList<QByteArray>& documentos, const QString& esquema) const;

    QTemporaryDir carpeta_;
    QString catalogo_;
};

// The attributes of the elements at `ruta` ("cfdi:Comprobante/cfdi:Conceptos/cfdi:Concepto"), in
// document order, each as name -> value.
using TAtributos = QMap<QString, QString>;
QList<TAtributos> Elementos(const QByteArray& xml, const QString& ruta);

} // namespace zant::test
