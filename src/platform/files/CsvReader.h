#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace zant::files {

// A file that cannot be read as CSV. The message names the file and the line.
class CsvError : public FileError
{
public:
    CsvError(const QString& path, int line, const QString& reason);

    const QString& path() const { return path_; }
    int line() const { return line_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    int line_;
    QString reason_;
};

// Reads a UTF-8 CSV file record by record (RFC 4180: fields separated by commas, quoted fields
// may hold commas, line breaks and doubled quotes; LF or CRLF line ends). A file compressed with
// gzip is read the same way, decompressed on the fly. Malformed input raises CsvError rather than
// yielding a record that silently differs from the file.
class CsvReader
{
public:
    // Throws CsvError (line 0) when the file cannot be opened.
    explicit CsvReader(const QString& path);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next record into fields; false at the end of the file.
    bool readRecord(QStringList& fields);

    // The line (from 1) where the last record read starts.
    int recordLine() const { return recordLine_; }
    const QString& path() const { return path_; }

    // An error about the last record read, for callers that check its contents.
    CsvError errorAtRecord(const QString& reason) const;

private:
    int nextByte();
    void fillBuffer();
    QString decodeField();

    // Closes the gzip handle also when the constructor throws on a damaged file.
    struct GzCloser
    {
        void operator()(void* file) const;
    };

    QString path_;
    std::unique_ptr<void, GzCloser> file_; // gzFile, kept out of this header
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool endOfFile_ = false;
    int line_ = 1; // of the last byte read
    bool afterLineEnd_ = false;
    int recordLine_ = 0;
    QByteArray field_;
};

} // namespace zant::files
