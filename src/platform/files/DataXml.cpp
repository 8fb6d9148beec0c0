/*
 * Steps an XML reader forward while turning a document type declaration or entity reference into a
 * custom error, which is recognised afterwards by its exact message.
 */
#include "platform/files/DataXml.h"

namespace zant::files {

namespace {
constexpr char RefusedDeclaration[] = "a DTD or an entity reference is not read from outside documents";
}

QXmlStreamReader::TokenType readNextAsData(QXmlStreamReader& reader)
{
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token != QXmlStreamReader::DTD && token != QXmlStreamReader::EntityReference)
        return token;
    reader.raiseError(QString::fromLatin1(RefusedDeclaration));
    return QXmlStreamReader::Invalid;
}

bool isRefusedDeclaration(const QXmlStreamReader& reader)
{
    // QXmlStreamReader has one CustomError code for whatever callers raise, so the message must
    // match too.
    return reader.error() == QXmlStreamReader::CustomError
        && reader.errorString() == QLatin1String(RefusedDeclaration);
}

} // namespace zant::files
