#pragma once

// The one way a document is saved. Its writes run in one transaction (BEGIN IMMEDIATE, with the
// databases it names attached, so that one commit covers them all), and the whole transaction is
// tried again while the engine refuses it for a moment (db::DbError::transient(), on files and on
// the server), never one step inside it. A failure rolls everything back and leaves as
// EDocumentoNoGuardado, with the message the system names for the step being written; a refusal
// of the shop's rules (text::Refusal) rolls back too and passes unchanged. No box is shown while
// the transaction is open.
//
//     core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
//     guardado.Mensaje = [](const QString& paso, const QString& detalle) { return "Error: " + paso + "\n" + detalle; };
//     const int folio = core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
//         documento.Paso("3925"); // the step about to be written, named in the failure's message
//         db::exec(documento.Conexion(), "INSERT INTO ...", {...});
//         return folio;
//     });

#include "platform/db/DbError.h"
#include "platform/db/Schemas.h"
#include "platform/db/Transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zant::core {

// A document that was not stored: nothing of it was written and no counter was used. Its message
// is the one for the user. A db::DbError, so that whoever handled a failed write goes on doing so;
// transient() tells whether the engine's last refusal was a passing one.
class EDocumentoNoGuardado : public db::DbError
{
public:
    EDocumentoNoGuardado(const QString& mensaje, QString paso, bool transitorio = false);

    QString Mensaje() const { return message(); }
    // The step being written when it failed; empty when the document marks none, or failed
    // before its first.
    QString Paso() const { return paso_; }

private:
    QString paso_;
};

// The commit's answer was lost and the database could not be asked afterwards whether it landed:
// the document may be stored or not, so it is neither written again nor called not stored. Its
// key (Clave()) is the one to save it with again (TGuardado::ClaveAnterior), or to ask about
// (GuardadoConClave) once the database answers: whichever try landed, the document is stored once.
// An EDocumentoNoGuardado for the screens that keep a failed document and say what became of it.
class EResultadoIncierto : public EDocumentoNoGuardado
{
public:
    EResultadoIncierto(const QString& detalle, QString paso, QString clave);

    QString Clave() const { return clave_; }

private:
    QString clave_;
};

// The document was stored, but a database it also writes apart from its commit (TGuardado::Aparte)
// refused its own commit: that database's writes are lost. Its message is the engine's.
class EGuardadoIncompleto : public db::DbError
{
public:
    using db::DbError::DbError;
};

// A database a document writes besides its connection's own: the file `Conexion` is pointed at,
// which its statements reach as `Esquema` (db::companionSchema, …).
struct TBaseAdjunta
{
    QString Esquema;
    QSqlDatabase Conexion;
};

inline constexpr int IntentosDeGuardado = 5;

// Where a document keeps the key of its save (TDocumentoAbierto::Clave()): a text column of a
// table of its connection, the row its header writes.
struct TClaveDeGuardado
{
    QString Tabla;
    QString Columna;
};

// How a document is saved.
struct TGuardado
{
    // Where its statements run.
    QSqlDatabase Conexion;
    QList<TBaseAdjunta> Adjuntas = {};
    // Databases the document also writes that cannot join its commit (the workstation's own file
    // while the document is on the server): each has a transaction of its own in every try, begun
    // after the document's, rolled back with it, and committed right after it. When that commit
    // fails the document stays stored, and EGuardadoIncompleto leaves.
    QList<QSqlDatabase> Aparte = {};
    // Tries while the engine refuses it for a moment, with a pause growing from PausaMs between.
    int Intentos = IntentosDeGuardado;
    int PausaMs = 100;
    // The user's message for a failure while writing `paso`, whose own text is `detalle`; none:
    // the failure's own text.
    std::function<QString(const QString& paso, const QString& detalle)> Mensaje = {};
    // When a failure leaves one of the document's connections closed (lost): opens them again,
    // and the document is then tried again; throws EDocumentoNoGuardado when it cannot. None: the
    // frame opens the document's connections again itself, with the bounded attempts of
    // db::reopenWithRetries.
    std::function<void()> Reconectar = {};
    // Where the document stores its key, so that a commit whose answer was lost (the connection
    // dropped at COMMIT, an I/O error) is asked about before the document is written again or
    // reported as not stored. None: such a commit counts as failed.
    std::optional<TClaveDeGuardado> Clave = {};
    // The key to save the document under, chosen by the caller: one its other records already
    // name (an approved card charge), or that of an earlier save of this same document whose
    // outcome was not known (EResultadoIncierto::Clave()) and which the caller has found not
    // stored (GuardadoConClave). Empty: a key of its own.
    QString ClaveAnterior = {};
};

// Whether the document saved under `clave` was stored (TGuardado::Clave says where to look), its
// connection opened again first when it was lost. Throws EResultadoIncierto while the database
// cannot be asked.
bool GuardadoConClave(const TGuardado& guardado, const QString& clave);

class TDocumentoAbierto;

namespace interno {
// The frames without a result; GuardarDocumento and GuardarRegistro below are the ways in.
void Guardar(const TGuardado& guardado, const std::function<void(TDocumentoAbierto&)>& escribir);
void GuardarRegistro(const QSqlDatabase& conexion,
                     const std::function<void(TDocumentoAbierto&)>& escribir);

// Runs `frame` over `escribir` and returns what `escribir` returned.
template <typename Frame, typename Escribir> auto ConResultado(Frame&& frame, Escribir&& escribir)
{
    using TResultado = std::invoke_result_t<Escribir&, TDocumentoAbierto&>;
    if constexpr (std::is_void_v<TResultado>) {
        frame(escribir);
    } else {
        std::optional<TResultado> resultado;
        frame([&](TDocumentoAbierto& documento) { resultado.emplace(escribir(documento)); });
        return std::move(*resultado);
    }
}
} // namespace interno

// The document while its transaction is open, as its writes see it.
class TDocumentoAbierto
{
public:
    const QSqlDatabase& Conexion() const { return conexion_; }
    // The tables of an attached database on the document's connection (TBaseAdjunta::Esquema).
    db::Schema Esquema(const QString& nombre) const { return transaccion_.schema(nombre); }
    // For the steps that end the document themselves (db::Dataset::postAndCommit).
    db::TransactionGuard& Transaccion() { return transaccion_; }
    // Marks the step about to be written.
    void Paso(const QString& paso) { paso_ = paso; }
    // The key of this save, made before its first transaction and the same in every try; the
    // document stores it where TGuardado::Clave says.
    const QString& Clave() const { return clave_; }

private:
    friend void interno::Guardar(const TGuardado&, const std::function<void(TDocumentoAbierto&)>&);
    friend void interno::GuardarRegistro(const QSqlDatabase&,
                                         const std::function<void(TDocumentoAbierto&)>&);
    TDocumentoAbierto(const TGuardado& guardado, QString& paso, QString clave);

    QSqlDatabase conexion_;
    db::TransactionGuard transaccion_;
    QString& paso_;
    QString clave_;
};

// Runs `escribir(TDocumentoAbierto&)` as the document and commits it; returns what it returns.
// Throws EDocumentoNoGuardado, or the text::Refusal the writes raised.
template <typename Escribir> auto GuardarDocumento(const TGuardado& guardado, Escribir&& escribir)
{
    return interno::ConResultado(
        [&](const std::function<void(TDocumentoAbierto&)>& paso) {
            interno::Guardar(guardado, paso);
        },
        escribir);
}

// A write that is no document of its own (a catalogue's row and what goes with it, a right, a
// setting, a counter): `escribir(TDocumentoAbierto&)` in one transaction on `conexion`, tried
// again whole while the engine refuses it for a moment, as a document is; returns what it
// returns. Inside a transaction already open on the connection (a document's step) it joins that
// one, and the document is what is tried again. Failures leave as they came (db::DbError with the
// engine's message, text::Refusal), with everything rolled back.
template <typename Escribir> auto GuardarRegistro(const QSqlDatabase& conexion, Escribir&& escribir)
{
    return interno::ConResultado(
        [&](const std::function<void(TDocumentoAbierto&)>& paso) {
            interno::GuardarRegistro(conexion, paso);
        },
        escribir);
}

} // namespace zant::core
