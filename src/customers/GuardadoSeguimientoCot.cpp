#include "customers/GuardadoSeguimientoCot.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zant::customers {

namespace {

// One statement as its own document.
void Escribir(const QString& sql, const QVariantMap& valores)
{
    core::GuardarDocumento(core::TGuardado{core::Conexion(core::CnnPrincipal)},
                           [&](core::TDocumentoAbierto& documento) { db::exec(documento.Conexion(), sql, valores); });
}

} // namespace

void GuardadoSeguimientoCot::CambiarStatus(int cotizacion, const QString& status)
{
    Escribir(QStringLiteral("UPDATE tbl_app_saldoscotizaciones SET Tipo = :t WHERE Id = :id"),
             {{QStringLiteral("t"), status.left(50)}, {QStringLiteral("id"), cotizacion}});
}

int GuardadoSeguimientoCot::AgregarComentario(int cotizacion, const QString& comentario, int usuario)
{
    return core::GuardarDocumento(core::TGuardado{core::Conexion(core::CnnPrincipal)}, [&](core::TDocumentoAbierto& d) {
        db::exec(d.Conexion(),
                               QStringLiteral("INSERT INTO tbl_app_ComentariosCot (Cotizacion, Comentario, Fecha, Usuario) "
                                              "VALUES (:c, :t, :f, :u)"),
                               {{QStringLiteral("c"), cotizacion},
                                {QStringLiteral("t"), comentario.left(255)},
                                {QStringLiteral("f"), db::dbDateTime(QDateTime::currentDateTime())},
                                {QStringLiteral("u"), usuario}});
        return static_cast<int>(db::lastInsertId(d.Conexion()));
    });
}

void GuardadoSeguimientoCot::ModificarComentario(int id, const QString& comentario)
{
    Escribir(QStringLiteral("UPDATE tbl_app_ComentariosCot SET Comentario = :t WHERE Id = :id"),
             {{QStringLiteral("t"), comentario.left(255)}, {QStringLiteral("id"), id}});
}

void GuardadoSeguimientoCot::BorrarComentario(int id)
{
    Escribir(QStringLiteral("DELETE FROM tbl_app_ComentariosCot WHERE Id = :id"), {{QStringLiteral("id"), id}});
}

} // namespace zant::customers
