/*
 * Collects fields and files in order and writes them out as one form body, together with the
 * content type that carries the matching boundary.
 */
#include "platform/net/MultipartForm.h"

namespace zant::net {

namespace {

// Names go out as UTF-8 in a quoted string, with the three characters that would end it
// percent-encoded, as browsers send them.
QByteArray formParameter(const QString& text)
{
    QByteArray value = text.toUtf8();
    value.replace('"', "%22");
    value.replace('\r', "%0D");
    value.replace('\n', "%0A");
    return '"' + value + '"';
}

} // namespace

void MultipartForm::addField(const QString& name, const QString& value)
{
    parts_.push_back({name, value, std::nullopt});
}

void MultipartForm::addFile(const QString& name, const MimeFile& file)
{
    parts_.push_back({name, {}, file});
}

QString MultipartForm::build(QByteArray* body, QByteArray* contentType) const
{
    // With no boundary set, each build draws a new one, so body and content type must come from
    // the same call.
    MultipartWriter writer(boundary_);
    for (const Part& part : parts_) {
        QByteArray disposition = "Content-Disposition: form-data; name=" + formParameter(part.name);
        // A part without a file is a text field, even when its value is empty; its value goes out
        // as raw UTF-8.
        if (!part.file) {
            writer.addPart({disposition}, part.value.toUtf8());
            continue;
        }
        QByteArray content;
        // The first unreadable file ends the build, before either output has been written.
        if (const QString error = part.file->read(&content); !error.isEmpty())
            return error;
        disposition += "; filename=" + formParameter(part.file->effectiveFileName());
        writer.addPart({disposition, "Content-Type: " + part.file->effectiveMimeType()}, content);
    }
    *body = writer.finish();
    *contentType = "multipart/form-data; boundary=" + writer.boundary();
    return {};
}

} // namespace zant::net
