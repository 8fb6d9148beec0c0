#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace zant::report {

// The dark modules of a code in its own units, to be scaled into the object's box.
struct CodeSymbol
{
    QSizeF size;
    std::vector<QRectF> modules;
};

// Barcode types by the names templates use: Code128, Code128B, Code39, EAN13, EAN8, UPCA,
// Interleaved2of5, Codabar, PDF417, DataMatrix (libzint). Throws ReportError for an unknown type
// or data the symbology cannot carry.
CodeSymbol makeBarcode(const QString& type, const QString& data);

enum class QrLevel { L, M, Q, H };

// A QR code (libqrencode), error correction level M unless given, with no quiet zone. Throws
// ReportError.
CodeSymbol makeQrCode(const QString& data, QrLevel level = QrLevel::M);

// The code as a black-on-white picture: a quiet zone of `margin` modules on each side, each
// module `pixelsPerModule` pixels square. Throws ReportError.
QImage qrCodeImage(const QString& data, QrLevel level, int margin, int pixelsPerModule);

} // namespace zant::report
