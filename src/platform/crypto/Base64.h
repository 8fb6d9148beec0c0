#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zant::crypto {

// The bytes of a base64 text read back from storage, or nothing when the text is damaged or empty.
inline std::optional<QByteArray> decodeStoredBase64(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

} // namespace zant::crypto
