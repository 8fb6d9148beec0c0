#include "core/Mercancias.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zant::core {

namespace {

void InsertarFotoDeMercancias(const QSqlDatabase& cnn)
{
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_hist_mercancias (familia, total, fecha) "
                                 "SELECT familia, total, now() AS fecha FROM View_App_Mercancias"));
}

} // namespace

void SaveMercancias()
{
    const auto cnn = Conexion(CnnPrincipal);
    // The date is read under the write lock, with the day's rows and the date that says they exist
    // landing together: another workstation, or the next call, then finds the day recorded.
    GuardarRegistro(cnn, [&](TDocumentoAbierto&) {
        const QDate ultima = db::readDate(
            db::scalar(cnn, QStringLiteral("SELECT FechaActual FROM Tbl_App_Consecutivos")));
        if (ultima == QDate::currentDate())
            return;
        InsertarFotoDeMercancias(cnn);
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = :ahora"),
                 {{QStringLiteral("ahora"), db::dbDateTime(QDateTime::currentDateTime())}});
    });
}

void GuardarFotoDeMercancias()
{
    GuardarDocumento(TGuardado{Conexion(CnnPrincipal)},
                     [](TDocumentoAbierto& documento) { InsertarFotoDeMercancias(documento.Conexion()); });
}

} // namespace zant::core
