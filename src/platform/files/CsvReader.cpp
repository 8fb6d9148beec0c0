/*
 * Parses CSV one byte at a time with a small state machine. readRecord() pulls bytes from
 * nextByte(), which counts lines and has fillBuffer() fetch the next decompressed block when the
 * current one is used up. The bytes of a field gather in field_ and become text in decodeField()
 * once the field is complete. Problems in the content end in a CsvError carrying a line number.
 */
#include "platform/files/CsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <zlib.h>

namespace zant::files {

namespace {

constexpr qsizetype kChunkSize = 1 << 16;

QString describe(const QString& path, int line, const QString& reason)
{
    if (line > 0)
        return QStringLiteral("%1, línea %2: %3").arg(path).arg(line).arg(reason);
    return QStringLiteral("%1: %2").arg(path, reason);
}

gzFile asGz(void* file)
{
    return static_cast<gzFile>(file);
}

} // namespace

CsvError::CsvError(const QString& path, int line, const QString& reason)
    : FileError(describe(path, line, reason)), path_(path), line_(line), reason_(reason)
{
}

CsvReader::CsvReader(const QString& path) : path_(path)
{
    if (!QFileInfo(path).isFile())
        throw CsvError(path, 0, QStringLiteral("no se encontró el archivo"));
    // gzread passes a file that is not compressed through unchanged.
    file_.reset(gzopen(QFile::encodeName(path).constData(), "rb"));
    if (!file_)
        throw CsvError(path, 0, QStringLiteral("no se pudo abrir el archivo"));
    // zlib accepts a buffer size only before the first read.
    gzbuffer(asGz(file_.get()), kChunkSize);
    fillBuffer();
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first field.
    if (buffer_.startsWith("\xEF\xBB\xBF"))
        position_ = 3;
}

CsvReader::~CsvReader() = default;

void CsvReader::GzCloser::operator()(void* file) const
{
    gzclose(asGz(file));
}

CsvError CsvReader::errorAtRecord(const QString& reason) const
{
    return CsvError(path_, recordLine_, reason);
}

void CsvReader::fillBuffer()
{
    // Back to full size, because the previous call shrank the buffer to the bytes it got.
    buffer_.resize(kChunkSize);
    const int read = gzread(asGz(file_.get()), buffer_.data(), static_cast<unsigned>(kChunkSize));
    int status = Z_OK;
    gzerror(asGz(file_.get()), &status);
    if (read < 0 || (status != Z_OK && status != Z_BUF_ERROR))
        throw CsvError(path_, line_, QStringLiteral("el archivo comprimido está dañado"));
    // A compressed file that is cut short still hands out the bytes decoded before the cut; the
    // error comes with the call that gets nothing more.
    if (read == 0 && status == Z_BUF_ERROR)
        throw CsvError(path_, line_, QStringLiteral("el archivo comprimido está incompleto"));
    buffer_.resize(read);
    position_ = 0;
    endOfFile_ = read == 0;
}

int CsvReader::nextByte()
{
    // A line end belongs to the line it ends: the count moves on with the byte after it.
    if (afterLineEnd_) {
        ++line_;
        afterLineEnd_ = false;
    }
    if (position_ >= buffer_.size()) {
        if (endOfFile_)
            return -1;
        fillBuffer();
        if (endOfFile_)
            return -1;
    }
    // Unsigned, so that bytes from 0x80 up stay positive and cannot be taken for the -1 that marks
    // the end.
    const auto c = static_cast<unsigned char>(buffer_[position_++]);
    afterLineEnd_ = c == '\n';
    return c;
}

QString CsvReader::decodeField()
{
    // The whole field is decoded at once, so a character split between two blocks is whole again
    // here. Stateless makes a sequence cut off at the end of the field an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(field_);
    if (decoder.hasError())
        throw CsvError(path_, line_, QStringLiteral("el texto no está en UTF-8"));
    field_.clear();
    return text;
}

bool CsvReader::readRecord(QStringList& fields)
{
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };

    fields.clear();
    field_.clear();
    int c = nextByte();
    if (c < 0)
        return false;
    // Taken after the first byte is read, since nextByte() moves the count past the previous line
    // end only then.
    recordLine_ = line_;

    State state = State::FieldStart;
    bool lineEndPending = false; // a CR seen outside quotes; only CRLF may end a record
    for (;; c = nextByte()) {
        if (lineEndPending) {
            // The end of the file after a CR is refused here too.
            if (c != '\n')
                throw CsvError(path_, line_, QStringLiteral("hay un retorno de carro suelto"));
            fields.append(decodeField());
            return true;
        }
        // The last record needs no line end. An empty line is a record with one empty field.
        const bool recordEnd = c < 0 || c == '\n';
        switch (state) {
        case State::FieldStart:
            if (c == '"') {
                state = State::Quoted;
                continue;
            }
            // The same byte goes on to the next case, since it may already be a comma or line end
            // that closes an empty field: "a," gives two fields.
            state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
        case State::AfterQuote:
            if (recordEnd) {
                fields.append(decodeField());
                return true;
            }
            if (c == '\r') {
                lineEndPending = true;
            } else if (c == ',') {
                fields.append(decodeField());
                state = State::FieldStart;
            } else if (state == State::AfterQuote) {
                // A quote right after a quote was a doubled one: "a""b" is read as a"b, and the
                // field goes on as quoted.
                if (c != '"')
                    throw CsvError(path_, line_,
                                   QStringLiteral("hay texto después de las comillas de cierre"));
                field_.append('"');
                state = State::Quoted;
            } else if (c == '"') {
                throw CsvError(path_, line_,
                               QStringLiteral("hay comillas dentro de un campo sin comillas"));
            } else {
                field_.append(static_cast<char>(c));
            }
            break;
        case State::Quoted:
            // Names the line where the record starts, because an unclosed quote swallows
            // everything up to the end of the file.
            if (c < 0)
                throw CsvError(path_, recordLine_, QStringLiteral("faltan las comillas de cierre"));
            if (c == '"')
                state = State::AfterQuote;
            else
                field_.append(static_cast<char>(c));
            break;
        }
    }
}

} // namespace zant::files
