#pragma once

// Seal files that are not SAT's test ones, made on the spot: a key of another issuer, and a
// certificate too large for the PEM text the writers read of it.

#include <QString>

namespace zant::test {

// An RSA key encrypted (PKCS#8 DER) with SAT's test password, as SAT's .key files are.
QString LlaveAjena(const QString& ruta);

// A self-signed certificate (DER) whose PEM text runs past 4,096 characters.
QString CertificadoGrande(const QString& ruta);

} // namespace zant::test
