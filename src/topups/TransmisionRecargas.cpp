/*
 * Sends recorded top-up movements to the platform and keeps its answers in Tbl_Rec_Respuestas,
 * where the sale looks for an approval. LeerMovimiento builds the request from the row and the
 * account settings, a send or a check gets the answer, and Guardar stores it. A movement is marked
 * as sent before it is charged, so after a lost answer the next try asks first and does not risk a
 * second charge. Sending and checking share one busy flag and the registered progress window.
 */
#include "topups/TransmisionRecargas.h"

#include "topups/AjustesRecargas.h"

#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/net/Soap.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace zant::topups {

namespace {

// Built on first use, so the callbacks can be registered during start-up whatever the order in
// which static objects are initialised.
TProgresoRecargas& progreso()
{
    static TProgresoRecargas p;
    return p;
}

// A call runs on the interface thread while the progress window lets messages run: a second
// "Cobrar" or "Reintentar" meanwhile must not start another.
bool enCurso = false;

// Shown when neither a send nor a check brought an answer. Nothing is stored in that case, so the
// movement number in the text is what the user needs to try again.
QString FalloDeConexion(int id)
{
    return text::u8(MensajeFalloDeConexion) + QString::number(id)
        + text::u8(" por favor revísalo y reinténtalo en el registro de movimientos, gracias!");
}

// cajero chooses the advice: callers pass true for code "130", which asks for the clerk's password
// to be changed, and false for other refusals.
QString Rechazo(const QString& mensaje, bool cajero)
{
    return text::u8("No se pudo realizar la transacción: ") + mensaje
        + (cajero ? text::u8(", por favor cambia la clave del cajero y reinténtalo en el registro de movimientos, gracias!")
                  : text::u8(", por favor revísalo y reinténtalo en el registro de movimientos, gracias!"));
}

} // namespace

void RegistrarProgresoRecargas(TProgresoRecargas p)
{
    progreso() = std::move(p);
}

// Does nothing until a callback is registered, so transmissions also run without a window.
void MostrarProgresoRecargas(const QString& texto)
{
    if (progreso().Mostrar)
        progreso().Mostrar(texto);
}

void CerrarProgresoRecargas()
{
    if (progreso().Cerrar)
        progreso().Cerrar();
}

// Reads both WSDL locations right away, which may mean two downloads. A location that gives no
// address leaves an empty entry and does not stop the other account.
TNodosRecargas TNodosRecargas::DeLosAjustes()
{
    const TSesion& s = core::Sesion();
    return {{DireccionDeUbicacionWSDL(s.Rec_WSDLServ1), DireccionDeUbicacionWSDL(s.Rec_WSDLServ2)}};
}

// " 12 " gives 12; an empty text, "12a" or "3.5" throws a Refusal that names the field. Without
// the throw, a bad setting would go to the platform as id 0.
int IdDeLaCuenta(const QString& valor, const char* nombre)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        throw text::Refusal(text::u8("El ") + text::u8(nombre)
                            + text::u8(" de la cuenta de recargas no es un número entero, por favor revísalo en la "
                                       "configuración de recargas y servicios, gracias!"));
    return n;
}

// The braces fill TCredentials in field order and are evaluated from left to right, so with
// several bad ids the client id is reported first, then the store, then the till.
TCredentials CredencialesDeLaCuenta(int cuenta)
{
    const TSesion& s = core::Sesion();
    const bool uno = cuenta == 1;
    return {IdDeLaCuenta(uno ? s.Rec_ClienteIdServ1 : s.Rec_ClienteIdServ2, "Id de Cliente"),
            IdDeLaCuenta(uno ? s.Rec_TiendaIdServ1 : s.Rec_TiendaIdServ2, "Id de Sucursal"),
            IdDeLaCuenta(uno ? s.Rec_PDVIdServ1 : s.Rec_PDVIdServ2, "Id de Caja"), ClaveDeCajero(cuenta)};
}

// No value means that no answer was ever stored, which differs from a stored refusal. Values are
// read by position, so the column list and TRespuestaGuardada must keep the same order.
std::optional<TRespuestaGuardada> RespuestaDelMovimiento(const QSqlDatabase& cnn, int movimiento)
{
    // Asked at every sale and every transmission: kept prepared.
    db::CachedQuery q = db::execCached(cnn,
                                       text::u8("SELECT ResponseCode, ResponseMessage, TransactionId, ProviderAuthorization, "
                                                "LegalInformation FROM Tbl_Rec_Respuestas WHERE Movimiento = :movimiento LIMIT 1"),
                                       {{text::u8("movimiento"), movimiento}});
    if (!q->next())
        return std::nullopt;
    return TRespuestaGuardada{q->value(0).toString(), q->value(1).toString(), q->value(2).toLongLong(),
                              q->value(3).toString(), q->value(4).toString()};
}

bool RecargaAprobada(const QSqlDatabase& cnn, int movimiento)
{
    const auto r = RespuestaDelMovimiento(cnn, movimiento);
    return r && r->ResponseCode == QLatin1String("000");
}

// The conditions sit inside the UPDATE, so checking and linking are one statement. It changes no
// row when the movement is unknown, not approved or already on a note; NULL and 0 in Nota both
// mean free. Each of these cases throws, so a sale cannot go on with an unlinked top-up.
void LigarRecarga(const QSqlDatabase& cnn, int movimiento, int nota)
{
    const int ligados = db::UpdateRow(
        cnn, text::u8("Tbl_Rec_Movimientos"), {{text::u8("Nota"), nota}},
        text::u8("Id = :id AND COALESCE(Nota, 0) = 0 AND EXISTS (SELECT 1 FROM Tbl_Rec_Respuestas AS R "
                 "WHERE R.Movimiento = :id AND R.ResponseCode = '000')"),
        {{text::u8("id"), movimiento}});
    if (ligados != 1)
        throw db::DbError(text::u8("La recarga o pago de servicio %1 no está aprobada o ya pertenece a otra nota.")
                              .arg(movimiento));
}

// A snapshot of one movement together with the ready request. Enviado tells whether a send was
// ever started, not whether it was answered.
struct TTransmisionRecargas::TMovimiento
{
    int Id = 0;
    int Cuenta = 2;
    bool Enviado = false;
    TTransactionRequest Solicitud;
};

TTransmisionRecargas::TTransmisionRecargas(QSqlDatabase cnn, TNodosRecargas nodos)
    : cnn_(std::move(cnn))
    , nodos_(std::move(nodos))
{
}

// Throws when the row does not exist or an account id is not an integer, so both stop the
// operation before the platform is contacted. The credentials come from the current settings and
// not from the row, so a retry uses what is configured now.
TTransmisionRecargas::TMovimiento TTransmisionRecargas::LeerMovimiento(int id) const
{
    db::CachedQuery consulta = db::execCached(cnn_,
                                       text::u8("SELECT IdProducto, Servicio, Monto, Referencia1, Referencia2, Referencia3, "
                                                "COALESCE(Enviado, 0) FROM Tbl_Rec_Movimientos WHERE Id = :Id"),
                                       {{text::u8("Id"), id}});
    QSqlQuery& q = *consulta;
    if (!q.next())
        throw db::DbError(text::u8("No existe el movimiento de recargas No. %1").arg(id));
    TMovimiento m;
    m.Id = id;
    // Only 1 selects the first account; NULL and other values select the second.
    m.Cuenta = q.value(1).toInt() == 1 ? 1 : 2;
    m.Enviado = q.value(6).toInt() != 0;
    const TCredentials c = CredencialesDeLaCuenta(m.Cuenta);
    TTransactionRequest& r = m.Solicitud;
    r.ProductId = q.value(0).toInt();
    r.ClientId = c.ClientId;
    r.StoreId = c.StoreId;
    r.PosId = c.PosId;
    r.ClerkCode = c.ClerkCode;
    r.Amount = q.value(2).toDouble();
    r.Reference1 = q.value(3).toString();
    r.Reference2 = q.value(4).toString();
    r.Reference3 = q.value(5).toString();
    // The movement's own number identifies the transaction, so a send and any later check carry
    // the same one.
    r.PosTransactionId = id;
    return m;
}

// Returns the first answer of any kind, a refusal included; only a net::SoapError leads to another
// try. No value means that every try failed and the charge remains unknown. The longest wait is
// about IntentosDeConsulta times EsperaDeConsultaMs.
std::optional<TTransactionResponse> TTransmisionRecargas::Consultar(const TMovimiento& m) const
{
    const ServiceSoap nodo(nodos_.DeLaCuenta(m.Cuenta), EsperaDeConsultaMs);
    // Back to back, no pause: the platform answers a check at once or not at all.
    for (int i = 0; i < IntentosDeConsulta; ++i) {
        try {
            return nodo.CheckTransaction(m.Solicitud);
        } catch (const net::SoapError&) {
        }
    }
    return std::nullopt;
}

// Keeps one row per movement: a new answer overwrites the earlier one, and a row is inserted only
// when the update found none. A missing or invalid answer date falls back to the workstation's
// clock.
void TTransmisionRecargas::Guardar(const TMovimiento& m, const TTransactionResponse& r, bool fechaDeLaRespuesta) const
{
    // Account 2's platform dates its answers in its own zone: the workstation's clock is kept.
    const QDateTime fecha = fechaDeLaRespuesta && r.TransactionDate.isValid() ? r.TransactionDate.toLocalTime()
                                                                              : QDateTime::currentDateTime();
    const db::RowValues valores{{text::u8("ResponseCode"), r.ResponseCode},
                                {text::u8("ResponseMessage"), r.ResponseMessage},
                                {text::u8("TransactionId"), r.TransactionId},
                                {text::u8("TransactionDate"), db::dbDateTime(fecha)},
                                {text::u8("ProviderAuthorization"), r.ProviderAuthorization},
                                {text::u8("LegalInformation"), r.LegalInformation},
                                {text::u8("AditionalInfo1"), r.AditionalInfo[0]},
                                {text::u8("AditionalInfo2"), r.AditionalInfo[1]},
                                {text::u8("AditionalInfo3"), r.AditionalInfo[2]},
                                {text::u8("AditionalInfo4"), r.AditionalInfo[3]},
                                {text::u8("AditionalInfo5"), r.AditionalInfo[4]},
                                {text::u8("AditionalInfo6"), r.AditionalInfo[5]}};
    core::GuardarRegistro(cnn_, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        if (db::UpdateRow(cnn, text::u8("Tbl_Rec_Respuestas"), valores, text::u8("Movimiento = :movimiento"),
                          {{text::u8("movimiento"), m.Id}})
            == 0) {
            // valores serves the update and must not carry the key, so the movement number is
            // added to a copy.
            db::RowValues nueva = valores;
            nueva.prepend({text::u8("Movimiento"), m.Id});
            db::InsertRow(cnn, text::u8("Tbl_Rec_Respuestas"), nueva);
        }
    });
}

// Charges a movement at most once however often it is called. It returns nothing: the outcome is
// the stored answer, which callers read back with RecargaAprobada.
void TTransmisionRecargas::AplicaRecargasServicios(int id)
{
    if (enCurso)
        return;
    enCurso = true;
    MostrarProgresoRecargas(text::u8("Transmitiendo pago de recargas y servicios, Movimiento No. ") + QString::number(id));
    // Runs on every return and on exceptions from the steps below. It also keeps enCurso set while
    // a message box is open, when clicks are still delivered.
    const auto fin = qScopeGuard([] {
        CerrarProgresoRecargas();
        enCurso = false;
    });
    const TMovimiento m = LeerMovimiento(id);
    // Approved already: the platform charged it; a second "Cobrar" charges nobody again.
    const std::optional<TRespuestaGuardada> anterior = RespuestaDelMovimiento(cnn_, id);
    if (anterior && anterior->ResponseCode == QLatin1String("000"))
        return;

    std::optional<TTransactionResponse> respuesta;
    if (m.Enviado) {
        // It may have been charged while its answer was lost: the platform is asked first, and
        // the transaction goes again only when the platform tells it did not charge it.
        respuesta = Consultar(m);
        // Whether it was charged is unknown, so sending again could charge twice; the movement is
        // left as it is.
        if (!respuesta) {
            ui::ShowMessage(FalloDeConexion(id));
            return;
        }
        if (respuesta->ResponseCode == QLatin1String("000"))
            return Guardar(m, *respuesta, m.Cuenta == 1);
        // Drops the old refusal. If it were kept and the new send failed, the check below would be
        // skipped and this outdated answer stored as the result.
        respuesta.reset();
    }

    const TSesion& s = core::Sesion();
    bool segundos = false;
    // The setting is in seconds: "30" waits 30000 ms. If it is not an integer, the movement is
    // neither marked nor sent, and only the check below runs.
    const int espera = (m.Cuenta == 1 ? s.Rec_TimeOutServ1 : s.Rec_TimeOutServ2).trimmed().toInt(&segundos);
    if (segundos) {
        // Written before the request goes out. If it came after, a crash during the call would
        // leave the movement looking unsent, and the next try would charge it without asking.
        core::GuardarRegistro(cnn_, [&](core::TDocumentoAbierto& documento) {
            db::UpdateRow(documento.Conexion(), text::u8("Tbl_Rec_Movimientos"), {{text::u8("Enviado"), 1}},
                          text::u8("Id = :id"), {{text::u8("id"), id}});
        });
        // A failure here does not tell whether the charge took place, so it is not reported yet;
        // the check that follows decides.
        try {
            respuesta = ServiceSoap(nodos_.DeLaCuenta(m.Cuenta), espera * 1000).DoTransaction(m.Solicitud);
        } catch (const net::SoapError&) {
        }
    }
    if (!respuesta)
        respuesta = Consultar(m);
    // Enviado stays set, so the next attempt begins with a check.
    if (!respuesta) {
        ui::ShowMessage(FalloDeConexion(id));
        return;
    }
    if (respuesta->ResponseCode == QLatin1String("130"))
        ui::ShowMessage(Rechazo(respuesta->ResponseMessage, true));
    else if (respuesta->ResponseCode != QLatin1String("000"))
        ui::ShowMessage(Rechazo(respuesta->ResponseMessage, false));
    // Refusals are stored too; since their code is not "000", the movement can still be sent
    // again. Should this save fail after an approval, the sent mark makes the next try recover the
    // answer through a check.
    Guardar(m, *respuesta, m.Cuenta == 1);
}

// Only asks and never charges, whatever Enviado says. False covers three cases: another call is
// running, no answer came, or the answer is no approval.
bool TTransmisionRecargas::ChecaRecargasServicios(int id)
{
    if (enCurso)
        return false;
    enCurso = true;
    MostrarProgresoRecargas(text::u8("Checando pago de recargas y servicios, Movimiento No. ") + QString::number(id));
    const auto fin = qScopeGuard([] {
        CerrarProgresoRecargas();
        enCurso = false;
    });
    const TMovimiento m = LeerMovimiento(id);
    const std::optional<TTransactionResponse> respuesta = Consultar(m);
    if (!respuesta) {
        ui::ShowMessage(FalloDeConexion(id));
        return false;
    }
    const QString& codigo = respuesta->ResponseCode;
    // For account 1 a refusal other than "130" is stored without a message; for account 2 each
    // refusal is shown.
    if (codigo == QLatin1String("130"))
        ui::ShowMessage(Rechazo(respuesta->ResponseMessage, true));
    else if (codigo != QLatin1String("000") && m.Cuenta == 2)
        ui::ShowMessage(Rechazo(respuesta->ResponseMessage, false));
    Guardar(m, *respuesta, true);
    return codigo == QLatin1String("000");
}

} // namespace zant::topups
