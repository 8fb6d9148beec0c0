/*
 * Reads Excel 97-2003 books through the FreeXL library into plain text tables. The constructor
 * opens the book, refuses one with a password and collects the sheet names; the handle then stays
 * open until the destructor. Each read first makes its sheet the active one on that shared handle,
 * so reads of different sheets must not overlap. Cells are kept as text and turned into numbers
 * only when asked for.
 */
#include "platform/files/Workbook.h"

#include "platform/text/Delphi.h"

#include <QFile>

#include <freexl.h>

#include <cmath>

namespace zant::files {

namespace {

[[noreturn]] void cannotRead(const QString& path, const QString& reason)
{
    throw WorkbookError(QStringLiteral("No se puede leer el libro de Excel %1: %2").arg(path, reason));
}

QString cellText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT: return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE: return text::FloatToStr(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // FreeXL delivers dates and times already formatted as text, so they share the text branch.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return QString::fromUtf8(value.value.text_value);
    // Empty cells and other types become an empty text.
    default: return {};
    }
}

} // namespace

QString WorkbookSheet::text(int row, int column) const
{
    if (row < 0 || row >= rows.size()) return {};
    // The row needs the check above because operator[] requires a valid index; value() itself
    // gives an empty text for a column out of range.
    return rows[row].value(column);
}

double WorkbookSheet::number(int row, int column) const
{
    // Before '::' the language ignores functions, so `text::` names the namespace although a
    // member here is also called text.
    return text::StrToFloat(text(row, column));
}

qint64 WorkbookSheet::wholeNumber(int row, int column) const
{
    const QString cell = text(row, column);
    qint64 whole = 0;
    // Tried first because a double holds whole numbers exactly only up to 2^53; longer ones would
    // lose digits.
    if (text::TryStrToInt64(cell, whole)) return whole;
    const double number = text::StrToFloat(cell);
    // The limit lies below the qint64 maximum of about 9.22e18, so the rounding cannot overflow.
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
        throw text::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(cell).toStdString());
    return qint64(std::llround(number));
}

Workbook::Workbook(const QString& path) : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    if (const int rc = freexl_open(name.constData(), &handle_); rc != FREEXL_OK) {
        handle_ = nullptr;
        cannotRead(path, rc == FREEXL_FILE_NOT_FOUND ? QStringLiteral("no existe") : QStringLiteral("no es un libro de Excel 97-2003 válido"));
    }
    unsigned info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        // The destructor does not run when a constructor throws, so the handle is closed here
        // first.
        freexl_close(handle_);
        handle_ = nullptr;
        cannotRead(path, QStringLiteral("está protegido con contraseña"));
    }
    unsigned count = 0;
    // A book whose sheet count cannot be read is treated as having no sheets.
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    for (unsigned i = 0; i < count; ++i) {
        const char* sheet = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &sheet) != FREEXL_OK || !sheet) {
            freexl_close(handle_);
            handle_ = nullptr;
            cannotRead(path, QStringLiteral("no se pueden leer los nombres de sus hojas"));
        }
        sheets_.append(QString::fromUtf8(sheet));
    }
}

Workbook::~Workbook()
{
    if (handle_) freexl_close(handle_);
}

void Workbook::select(int sheet, unsigned& rows, unsigned short& columns) const
{
    // `sheet` counts from 0, while the message counts from 1. The range check comes before the
    // cast, which would turn 65536 into sheet 0.
    if (sheet < 0 || sheet >= sheets_.size() ||
        freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
        cannotRead(path_, QStringLiteral("no se puede leer la hoja %1").arg(sheet + 1));
}

int Workbook::rowCount(int sheet) const
{
    unsigned rows = 0;
    unsigned short columns = 0;
    select(sheet, rows, columns);
    // The first row holds the headings and is not counted. The test for 0 keeps the unsigned
    // subtraction from wrapping.
    return rows > 0 ? int(rows - 1) : 0;
}

WorkbookSheet Workbook::readSheet(int sheet) const
{
    unsigned rows = 0;
    unsigned short columns = 0;
    select(sheet, rows, columns);
    WorkbookSheet out;
    const auto cell = [&](unsigned row, unsigned short column) {
        FreeXL_CellValue value;
        // One unreadable cell fails the whole sheet, so no partial table is returned.
        if (freexl_get_cell_value(handle_, row, column, &value) != FREEXL_OK)
            cannotRead(path_, QStringLiteral("la celda %1 del renglón %2 de la hoja %3 está dañada").arg(column + 1).arg(row + 1).arg(sheet + 1));
        return cellText(value);
    };
    for (unsigned short c = 0; rows > 0 && c < columns; ++c) {
        const QString name = cell(0, c);
        // A column without a heading is named by its position from 1: index 2 becomes "F3".
        out.columns.append(name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
    }
    out.rows.reserve(rows > 0 ? qsizetype(rows - 1) : 0);
    // Starts below the headings, so rows[0] of the result is the sheet's second row. Each line
    // gets one text per column, even where cells are empty.
    for (unsigned r = 1; r < rows; ++r) {
        QStringList line;
        line.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) line.append(cell(r, c));
        out.rows.append(std::move(line));
    }
    return out;
}

} // namespace zant::files
