#include "legacyimport/FuenteDeImportacion.h"

#include "platform/db/Connection.h"

namespace zant::legacyimport {

namespace {
class TArchivoAccess final : public TFuenteDeImportacion
{
public:
    explicit TArchivoAccess(db::AccessFile archivo)
        : archivo_(std::move(archivo))
    {
    }

    QVector<db::AccessRow> Leer(const QString& tabla, const QString& orden,
                                const db::AccessRowFilter& conservar) const override
    {
        return archivo_.readTable(tabla, orden, conservar);
    }
    QString Ruta() const override { return archivo_.path(); }

private:
    db::AccessFile archivo_;
};
} // namespace

std::unique_ptr<TFuenteDeImportacion> AbrirArchivoAccess(const QString& ruta, const QString& password)
{
    // The connection rule names the file and its password as the previous version wrote them.
    return std::make_unique<TArchivoAccess>(
        db::AccessFile::fromConnection(db::buildConnectionRule(ruta, password)));
}

} // namespace zant::legacyimport
