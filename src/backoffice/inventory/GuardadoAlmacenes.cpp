/*
 * Deletes a warehouse in one transaction after checking its stock. The same stock query is open to
 * callers, who can ask before the user confirms, and runs again inside the deletion.
 */
#include "backoffice/inventory/GuardadoAlmacenes.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/ColaNube.h"

namespace zant::backoffice {

QString PreguntaBorrarAlmacen(const QString& nombre)
{
    return QStringLiteral("Estas seguro de querer eliminar el almacen: ") + nombre + QStringLiteral("?");
}

double ExistenciaPositivaDelAlmacen(const QSqlDatabase& cnn, int almacen)
{
    return db::scalar(cnn,
                      QStringLiteral("SELECT SUM(Existencia) FROM tbl_app_existencias "
                                     "WHERE Existencia > 0 AND Almacen = :almacen"),
                      {{QStringLiteral("almacen"), almacen}})
        .toDouble();
}

void BorrarAlmacen(const QSqlDatabase& cnn, int almacen)
{
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        // Stock may have come in while the question was open.
        if (ExistenciaPositivaDelAlmacen(cnn, almacen) > 0)
            throw text::Refusal(QString::fromUtf8(MensajeAlmacenConProductos));
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_almacenes WHERE Id = :id"), {{QStringLiteral("id"), almacen}});
        products::EncolarBorrado(cnn, products::TTablaNube::Almacenes, almacen);
    });
}

} // namespace zant::backoffice
