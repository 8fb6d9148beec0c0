#pragma once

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

// A QR code (libqrencode), error correction level M, with no quiet zone. Throws ReportError.
CodeSymbol makeQrCode(const QString& data);

} // namespace zant::report
