#pragma once

// The answers of the loopback SOAP fakes: an operation's reply envelope, and a fault.

#include "support/FakeHttpServer.h"

#include <QString>
#include <QXmlStreamWriter>

#include <functional>

namespace zant::test {

// "<operation>Response"/"<operation>Result" in `ns`, the result's fields written by `campos`;
// `namespaceDatos`, when given, is declared with the prefix "a" for the fields' own namespace.
FakeHttpReply RespuestaSoap(const QString& ns, const QString& operacion, const QString& namespaceDatos,
                            const std::function<void(QXmlStreamWriter&)>& campos);
// Status 500 with a SOAP fault of that text.
FakeHttpReply FallaSoap(const QString& texto);

} // namespace zant::test
