#include "core/GuardadoDeDocumento.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Reconnect.h"
#include "platform/db/Retry.h"
#include "platform/text/Refusal.h"

#include <QUuid>

#include <algorithm>
#include <list>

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
    return db::connectionLost(guardado.Conexion)
        || std::any_of(guardado.Adjuntas.cbegin(), guardado.Adjuntas.cend(),
                       [](const TBaseAdjunta& base) { return db::connectionLost(base.Conexion); });
}

const QString MensajeDeResultadoIncierto =
    QStringLiteral("No se pudo saber si se guardó: la base de datos no contestó al confirmarlo. Por favor revisa si "
                   "quedó registrado antes de capturarlo de nuevo, gracias! Error: ");

// Opens the document's connections again after one was lost: as the document asks, or with the
// bounded attempts of every connection.
void Reconectar(const TGuardado& guardado, const QString& paso)
{
    if (guardado.Reconectar) {
        guardado.Reconectar();
        return;
    }
    QStringList nombres{guardado.Conexion.connectionName()};
    for (const TBaseAdjunta& base : guardado.Adjuntas)
        nombres << base.Conexion.connectionName();
    nombres.removeDuplicates();
    if (!db::reopenWithRetries(nombres)) {
        const QString detalle = QStringLiteral("No se pudo recuperar la conexión con la base de datos.");
        throw EDocumentoNoGuardado(guardado.Mensaje ? guardado.Mensaje(paso, detalle) : detalle, paso);
    }
}

// Whether the commit of this save landed although its answer was lost: its key is stored. When
// that cannot be asked, neither a second write nor "not stored" would be true.
bool ClaveGuardada(const TGuardado& guardado, const QString& clave, const QString& paso, const QString& falla)
{
    if (!guardado.Clave)
        return false;
    try {
        if (ConexionPerdida(guardado))
            throw db::DbError(falla);
        return db::scalar(guardado.Conexion,
                          QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :clave").arg(guardado.Clave->Tabla, guardado.Clave->Columna),
                          {{QStringLiteral("clave"), clave}})
            .isValid();
    } catch (const db::DbError& e) {
        throw EResultadoIncierto(e.message(), paso, clave);
    }
}

} // namespace

EDocumentoNoGuardado::EDocumentoNoGuardado(const QString& mensaje, QString paso, bool transitorio)
    : db::DbError(mensaje, transitorio)
    , paso_(std::move(paso))
{
}

EResultadoIncierto::EResultadoIncierto(const QString& detalle, QString paso, QString clave)
    : EDocumentoNoGuardado(MensajeDeResultadoIncierto + detalle, std::move(paso))
    , clave_(std::move(clave))
{
}

bool GuardadoConClave(const TGuardado& guardado, const QString& clave)
{
    try {
        if (ConexionPerdida(guardado))
            Reconectar(guardado, QString());
    } catch (const db::DbError& e) {
        throw EResultadoIncierto(e.message(), QString(), clave);
    }
    return ClaveGuardada(guardado, clave, QString(), QString());
}

TDocumentoAbierto::TDocumentoAbierto(const TGuardado& guardado, QString& paso, QString clave)
    : conexion_(guardado.Conexion)
    , transaccion_(guardado.Conexion, Adjuntos(guardado))
    , paso_(paso)
    , clave_(std::move(clave))
{
}

void interno::Guardar(const TGuardado& guardado, const std::function<void(TDocumentoAbierto&)>& escribir)
{
    QString paso;
    const auto noGuardado = [&](const QString& detalle, bool transitorio) {
        return EDocumentoNoGuardado(guardado.Mensaje ? guardado.Mensaje(paso, detalle) : detalle, paso, transitorio);
    };
    const QString clave =
        guardado.ClaveAnterior.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : guardado.ClaveAnterior;
    try {
        db::retryTransaction(guardado.Intentos, guardado.PausaMs, [&] {
            paso.clear();
            bool confirmando = false;
            std::list<db::TransactionGuard> apartes;
            try {
                TDocumentoAbierto documento(guardado, paso, clave);
                for (const QSqlDatabase& aparte : guardado.Aparte)
                    apartes.emplace_back(aparte);
                escribir(documento);
                confirmando = true;
                documento.Transaccion().commit();
            } catch (const db::DbError& e) {
                // Rolled back with the document, before it may be tried again.
                apartes.clear();
                // The transaction is gone by now, so the connections may be opened again.
                // A commit the engine did not refuse may have landed before its answer was lost.
                const bool sinRespuesta = confirmando && !e.transient();
                const bool perdida = ConexionPerdida(guardado);
                if (perdida) {
                    try {
                        Reconectar(guardado, paso);
                    } catch (const db::DbError&) {
                        // Not open again: whether it landed cannot be asked, and "not stored"
                        // could make the user store it twice.
                        if (sinRespuesta && guardado.Clave)
                            throw EResultadoIncierto(e.message(), paso, clave);
                        throw;
                    }
                }
                if (sinRespuesta && ClaveGuardada(guardado, clave, paso, e.message())) {
                    if (!guardado.Aparte.isEmpty())
                        throw EGuardadoIncompleto(e.message());
                    return;
                }
                if (!perdida || e.transient())
                    throw;
                // Open again: worth another try, like a busy file.
                throw db::DbError(e.message(), true);
            }
            for (db::TransactionGuard& aparte : apartes) {
                try {
                    aparte.commit();
                } catch (const db::DbError& e) {
                    throw EGuardadoIncompleto(e.message());
                }
            }
        });
    } catch (const text::Refusal&) {
        throw;
    } catch (const EDocumentoNoGuardado&) {
        throw;
    } catch (const EGuardadoIncompleto&) {
        throw;
    } catch (const db::DbError& e) {
        throw noGuardado(e.message(), e.transient());
    } catch (const std::exception& e) {
        throw noGuardado(QString::fromUtf8(e.what()), false);
    }
}

void interno::GuardarRegistro(const QSqlDatabase& conexion,
                              const std::function<void(TDocumentoAbierto&)>& escribir)
{
    const TGuardado guardado{conexion};
    QString paso;
    // A transaction already open on the connection is joined, and retryTransaction then leaves
    // the trying again to the document that opened it.
    db::retryTransaction(guardado.Intentos, guardado.PausaMs, [&] {
        TDocumentoAbierto documento(guardado, paso, QString());
        escribir(documento);
        documento.Transaccion().commit();
    });
}

} // namespace zant::core
