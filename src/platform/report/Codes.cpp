/*
 * Turns text into the dark rectangles of a barcode or QR code, measured in modules or in the
 * library's own units rather than pixels. makeBarcode() takes them from zint's vector output, and
 * makeQrCode() gathers them from libqrencode's module grid. qrCodeImage() builds on makeQrCode()
 * and paints its rectangles into a picture. Library objects are released before returning, so the
 * results hold copies.
 */
#include "platform/report/Codes.h"

#include "platform/report/NamedValues.h"
#include "platform/report/ReportError.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace zant::report {

namespace {

// EAN13 and EAN8 share one zint symbology, which chooses the variant by the number of digits.
constexpr NamedValue symbologies[] = {
    {"Code128", BARCODE_CODE128},   {"Code128B", BARCODE_CODE128B}, {"Code39", BARCODE_CODE39},
    {"EAN13", BARCODE_EANX},        {"EAN8", BARCODE_EANX},         {"UPCA", BARCODE_UPCA},
    {"Interleaved2of5", BARCODE_C25INTER}, {"Codabar", BARCODE_CODABAR},
    {"PDF417", BARCODE_PDF417},     {"DataMatrix", BARCODE_DATAMATRIX},
};

// Lets unique_ptr free the symbol on every way out, including the throws below.
struct ZintDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

CodeSymbol makeBarcode(const QString& type, const QString& data)
{
    const std::optional<int> found = valueOf(symbologies, type);
    if (!found)
        throw ReportError(QStringLiteral("El tipo de código de barras \"%1\" no existe.").arg(type));
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    symbol->symbology = *found;
    // Leaves out the readable text under the bars.
    symbol->show_hrt = 0;
    // Tells zint that the bytes are UTF-8, as produced just below.
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                      int(utf8.size()));
    // Lower non-zero results are warnings: the symbol was still made, so they are let through.
    if (error >= ZINT_ERROR)
        throw ReportError(QStringLiteral("No es posible dibujar el código de barras \"%1\": %2")
                              .arg(data, QString::fromLatin1(symbol->errtxt)));
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        throw ReportError(QStringLiteral("No es posible dibujar el código de barras \"%1\": %2")
                              .arg(data, QString::fromLatin1(symbol->errtxt)));
    CodeSymbol result;
    result.size = QSizeF(symbol->vector->width, symbol->vector->height);
    // The list belongs to the symbol, so its values are copied. Rectangles of any other colour are
    // left out.
    for (auto* r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) result.modules.emplace_back(r->x, r->y, r->width, r->height);
    return result;
}

CodeSymbol makeQrCode(const QString& data, QrLevel level)
{
    const QByteArray utf8 = data.toUtf8();
    // Indexed by QrLevel, so the order must match that enum: M is 1 and picks QR_ECLEVEL_M.
    static constexpr QRecLevel levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    // Version 0 lets the library choose the smallest size that fits.
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, levels[int(level)]);
    if (!code)
        throw ReportError(QStringLiteral("No es posible dibujar el código QR de \"%1\".").arg(data));
    CodeSymbol result;
    const int width = code->width;
    result.size = QSizeF(width, width);
    for (int y = 0; y < width; ++y) {
        // Adjacent dark modules of a row become one rectangle: fewer items to paint and export.
        int x = 0;
        while (x < width) {
            // The lowest bit of each byte says whether the module is dark; the other bits carry
            // further information. A row 1101 gives one rectangle at 0 of width 2 and one at 3 of
            // width 1.
            if (!(code->data[y * width + x] & 1)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (code->data[y * width + x] & 1)) ++x;
            result.modules.emplace_back(start, y, x - start, 1);
        }
    }
    QRcode_free(code);
    return result;
}

// A code of 21 modules with margin 4 and 10 pixels per module gives a picture of 290 by 290
// pixels.
QImage qrCodeImage(const QString& data, QrLevel level, int margin, int pixelsPerModule)
{
    const CodeSymbol symbol = makeQrCode(data, level);
    const int modules = int(symbol.size.width()) + 2 * margin;
    QImage image(modules * pixelsPerModule, modules * pixelsPerModule, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const QRectF& m : symbol.modules) {
        // The bottom and right of a QRectF lie just past the rectangle, so both loops stop before
        // them. With margin 4 and 10 pixels per module, a run of 7 modules at the top left fills
        // rows 40 to 49 and columns 40 to 109.
        for (int y = int(m.top() + margin) * pixelsPerModule; y < int(m.bottom() + margin) * pixelsPerModule; ++y) {
            // Format_RGB32 stores one QRgb per pixel, which allows writing the row directly.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = int(m.left() + margin) * pixelsPerModule; x < int(m.right() + margin) * pixelsPerModule; ++x)
                line[x] = qRgb(0, 0, 0);
        }
    }
    return image;
}

} // namespace zant::report
