#pragma once

// Texts written in the source, which is UTF-8, as QStrings: the captions and messages with accents.

#include <QString>

namespace zant::text {

inline QString u8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace zant::text
