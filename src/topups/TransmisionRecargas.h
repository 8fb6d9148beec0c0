#pragma once

// The transmission of a captured top-up or bill payment to the platform, and the re-check of one
// sent before. Each stores the platform's answer as the movement's one row of Tbl_Rec_Respuestas;
// the caller reads the outcome there. A movement the platform approved ("000") is never sent
// again, and one that may have reached it is asked about before it is posted again, so that a
// repeated "Cobrar" or "Reintentar" charges nobody twice.

#include "topups/ServicioRPM.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zant::topups {

inline constexpr char MensajeFalloDeConexion[] = "Fallo de conexión. No se pudo hacer la aplicación del movimiento No. ";
inline constexpr int IntentosDeConsulta = 7;
inline constexpr int EsperaDeConsultaMs = 10000;

// The progress window of the top-up calls: a text shown without blocking, and closed when done.
struct TProgresoRecargas
{
    std::function<void(const QString& texto)> Mostrar;
    std::function<void()> Cerrar;
};
// What FrmSplashRecargas registers; empty functions show nothing.
void RegistrarProgresoRecargas(TProgresoRecargas progreso);
void MostrarProgresoRecargas(const QString& texto);
void CerrarProgresoRecargas();

// The transaction and check service address of each account, as the account's WSDL gives it
// when the top-up window is created.
struct TNodosRecargas
{
    std::array<QString, 2> Direccion; // account 1, account 2

    // Each account's WSDL location (Rec_WSDLServ1/2) read now.
    static TNodosRecargas DeLosAjustes();
    const QString& DeLaCuenta(int cuenta) const { return Direccion[cuenta == 1 ? 0 : 1]; }
};

// The stored answer of a movement.
struct TRespuestaGuardada
{
    QString ResponseCode;
    QString ResponseMessage;
    qint64 TransactionId = 0;
    QString ProviderAuthorization;
    QString LegalInformation;
};
std::optional<TRespuestaGuardada> RespuestaDelMovimiento(const QSqlDatabase& cnn, int movimiento);

class TTransmisionRecargas
{
public:
    TTransmisionRecargas(QSqlDatabase cnn, TNodosRecargas nodos);

    // Sends movement `id` and stores the answer. text::Refusal when an account id is no whole
    // number (nothing sent or stored).
    void AplicaRecargasServicios(int id);
    // Asks for the state of movement `id` and stores the answer; true with "000".
    bool ChecaRecargasServicios(int id);

    const TNodosRecargas& Nodos() const { return nodos_; }

private:
    struct TMovimiento;
    TMovimiento LeerMovimiento(int id) const;
    std::optional<TTransactionResponse> Consultar(const TMovimiento& m) const;
    void Guardar(const TMovimiento& m, const TTransactionResponse& r, bool fechaDeLaRespuesta) const;

    QSqlDatabase cnn_;
    TNodosRecargas nodos_;
};

// Whole-number reading of an account's id setting; text::Refusal naming it otherwise.
int IdDeLaCuenta(const QString& valor, const char* nombre);
// The account's client, store and point-of-sale ids and its clerk code, read now.
TCredentials CredencialesDeLaCuenta(int cuenta);

// Inside the sale's transaction: movement `movimiento` becomes note `nota`'s. Only an approved
// movement that no note holds yet is linked; otherwise db::DbError (the sale is not stored).
void LigarRecarga(const QSqlDatabase& cnn, int movimiento, int nota);
// Whether the movement's answer is "000".
bool RecargaAprobada(const QSqlDatabase& cnn, int movimiento);

} // namespace zant::topups
