#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zant::text {

// Windows-1252, the ANSI code page of the files, logs and peers that come from Windows shops.
// The five bytes Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of
// the same number, as Windows does, so every byte string survives a decode/encode round trip.
QString decodeCp1252(QByteArrayView bytes);

// Characters without a cp1252 byte become '?' (one per character, also outside the BMP).
QByteArray encodeCp1252(QStringView text);

} // namespace zant::text
