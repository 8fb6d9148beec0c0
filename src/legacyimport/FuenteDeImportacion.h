#pragma once

// The database being imported, as the import reads it: whole tables by name, in the order and
// with the rows a step asks for. The run reads an Access file through it; tests hand it rows of
// their own.

#include "platform/db/AccessFile.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace zant::legacyimport {

class TFuenteDeImportacion
{
public:
    virtual ~TFuenteDeImportacion() = default;

    // The rows of `tabla` (named without regard to case) ordered by `orden` (none: file order),
    // those `conservar` keeps. Throws db::DbError for a table or column the source lacks.
    virtual QVector<db::AccessRow> Leer(const QString& tabla, const QString& orden,
                                        const db::AccessRowFilter& conservar) const = 0;
    // The file read (empty for a source that is no file).
    virtual QString Ruta() const { return {}; }
};

// Opens the file with the database password of its kind. Throws db::DbError when it is no such
// database or the password is not its own.
using AbrirFuente =
    std::function<std::unique_ptr<TFuenteDeImportacion>(const QString& ruta, const QString& password)>;

// Through the Access reader.
std::unique_ptr<TFuenteDeImportacion> AbrirArchivoAccess(const QString& ruta, const QString& password);

} // namespace zant::legacyimport
