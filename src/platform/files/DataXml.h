#pragma once

// Outside XML (a supplier's file, a template from a shared folder) is read as data only: a
// document type declaration or an entity reference is refused, so that the document can neither
// pull in other files nor expand text it does not hold.

#include <QXmlStreamReader>

namespace zant::files {

// The reader's next token. A DTD or an entity reference stops the reading with an error instead;
// isRefusedDeclaration then tells that stop from a document that is not well formed.
QXmlStreamReader::TokenType readNextAsData(QXmlStreamReader& reader);
bool isRefusedDeclaration(const QXmlStreamReader& reader);

} // namespace zant::files
