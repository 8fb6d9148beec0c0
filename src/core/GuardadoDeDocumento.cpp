#include "core/GuardadoDeDocumento.h"

#include "platform/db/Retry.h"
#include "platform/text/Refusal.h"

#include <algorithm>

namespace zant::core {

namespace {

QList<db::Attachment> Adjuntos(const TGuardado& guardado)
{
    QList<db::Attachment> adjuntos;
    for (const TBaseAdjunta& base : guardado.Adjuntas)
        adjuntos << db::attachmentOf(base.Esquema, base.Conexion);
    return adjuntos;
}

bool ConexionPerdida(const TGuardado& guardado)
{
    return !guardado.Conexion.isOpen()
        || std::any_of(guardado.Adjuntas.cbegin(), guardado.Adjuntas.cend(),
                       [](const TBaseAdjunta& base) { return !base.Conexion.isOpen(); });
}

} // namespace

EDocumentoNoGuardado::EDocumentoNoGuardado(const QString& mensaje, QString paso, bool transitorio)
    : db::DbError(mensaje, transitorio)
    , paso_(std::move(paso))
{
}

TDocumentoAbierto::TDocumentoAbierto(const TGuardado& guardado, QString& paso)
    : conexion_(guardado.Conexion)
    , transaccion_(guardado.Conexion, Adjuntos(guardado))
    , paso_(paso)
{
}

void interno::Guardar(const TGuardado& guardado, const std::function<void(TDocumentoAbierto&)>& escribir)
{
    QString paso;
    const auto noGuardado = [&](const QString& detalle, bool transitorio) {
        return EDocumentoNoGuardado(guardado.Mensaje ? guardado.Mensaje(paso, detalle) : detalle, paso, transitorio);
    };
    try {
        db::retryTransaction(guardado.Intentos, guardado.PausaMs, [&] {
            paso.clear();
            try {
                TDocumentoAbierto documento(guardado, paso);
                escribir(documento);
                documento.Transaccion().commit();
            } catch (const db::DbError& e) {
                // The transaction is gone by now, so the connections may be opened again.
                if (e.transient() || !guardado.Reconectar || !ConexionPerdida(guardado))
                    throw;
                guardado.Reconectar();
                // Open again: worth another try, like a busy file.
                throw db::DbError(e.message(), true);
            }
        });
    } catch (const text::Refusal&) {
        throw;
    } catch (const EDocumentoNoGuardado&) {
        throw;
    } catch (const db::DbError& e) {
        throw noGuardado(e.message(), e.transient());
    } catch (const std::exception& e) {
        throw noGuardado(QString::fromUtf8(e.what()), false);
    }
}

} // namespace zant::core
