#pragma once

// Excel 97-2003 workbooks (.xls) read as data, through FreeXL: the names of their sheets, and a
// sheet as a table whose first row names the columns. No statement ever reaches a sheet.

#include "platform/files/FileError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zant::files {

// A workbook that cannot be opened or read (damaged, not a workbook, protected by a password).
// The message names the file and the reason.
class WorkbookError : public FileError
{
public:
    using FileError::FileError;
};

// One sheet: the column names of its first row (a blank one is "F" and its column number, from 1)
// and the rows below it, each cell as text: empty when blank, a number as FloatToStr writes it
// (7501000000017 reads "7501000000017"), a date as yyyy-MM-dd.
class WorkbookSheet
{
public:
    QStringList columns;
    QList<QStringList> rows;

    // The column named `name` (exactly, same case), -1 when none.
    int column(const QString& name) const { return columns.indexOf(name); }
    // The cell's text, empty beyond the row's end.
    QString text(int row, int column) const;
    // The cell as a number or a whole number, in the workstation's number format; text that is
    // not one (a blank cell too) raises text::EConvertError. A fraction rounds to the nearest.
    double number(int row, int column) const;
    qint64 wholeNumber(int row, int column) const;
};

class Workbook
{
public:
    // Throws WorkbookError.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const QString& path() const { return path_; }
    // The sheets, in the workbook's order, spelled as FreeXL gives them.
    const QStringList& sheetNames() const { return sheets_; }
    // The rows of the sheet below its header, known before it is read. Throws WorkbookError.
    int rowCount(int sheet) const;
    // Throws WorkbookError.
    WorkbookSheet readSheet(int sheet) const;

private:
    void select(int sheet, unsigned& rows, unsigned short& columns) const;

    QString path_;
    const void* handle_ = nullptr;
    QStringList sheets_;
};

} // namespace zant::files
