#pragma once

// What the loopback fakes of the providers need to treat a CFDI as a provider does: SAT's
// transformations run through libxslt (not the program's builder), seals checked against the
// certificate a document carries, and SAT's test taxpayer (EKU9003173C9) to seal with, for the
// remote service that builds its invoices itself.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace zant::test {

// SAT's resources under tests/data/cfdi, "…/sitio_internet/cfd".
QString RecursosSAT();
// The transformation at `xslt` (under RecursosSAT()) over the document; empty on any failure.
QByteArray TransformarConSAT(const QString& xslt, const QByteArray& xml);

enum class DigestoSello { SHA1, SHA256 };

// Whether the Base64 seal signs `cadena` under the Base64 DER certificate.
bool SelloVerificaConCertificado(const QByteArray& cadena, const QString& sello, const QString& certificado,
                                 DigestoSello digesto);

// SAT's test taxpayer: its certificate number, its certificate in Base64, and a seal of its key.
QString NoCertificadoDePrueba();
QString CertificadoDePruebaBase64();
QString SellarConLlaveDePrueba(const QByteArray& cadena, DigestoSello digesto);

// A CFDI 3.2 with its stamp (TFD 1.0, lower-case names) added last in cfdi:Complemento; the stamp's
// UUID goes to `uuid`.
QString ConTimbreTFD10(const QString& xml, QString* uuid);

// The attributes of the first element of that local name, by qualified name; empty for a
// document that does not parse.
QMap<QString, QString> AtributosDe(const QString& xml, const QString& elemento);

} // namespace zant::test
