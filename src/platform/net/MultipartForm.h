#pragma once

#include "platform/net/MimeWriter.h"

#include <QString>
#include <optional>
#include <vector>

namespace zant::net {

// A multipart/form-data body (RFC 7578): text fields and files, sent in the order added.
class MultipartForm
{
public:
    void addField(const QString& name, const QString& value);
    void addFile(const QString& name, const MimeFile& file);

    bool isEmpty() const { return parts_.empty(); }
    // Fixed only in tests; a random boundary otherwise.
    void setBoundary(const QByteArray& boundary) { boundary_ = boundary; }

    // Empty on success, otherwise the message for the user (a file that cannot be read).
    QString build(QByteArray* body, QByteArray* contentType) const;

private:
    struct Part
    {
        QString name;
        QString value;
        std::optional<MimeFile> file;
    };
    std::vector<Part> parts_;
    QByteArray boundary_;
};

} // namespace zant::net
