#pragma once

// The account calls of the top-up settings screen: credentials, the clerk-code change, balances,
// banks and payment methods, deposit notices and the platform's own record of a period.

#include "topups/ServicioRPM.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::topups {

// Progress "Validando Credenciales..."; a failure to reach the platform shows "No se pudo
// contactar al servidor, lo siento!" and gives false.
bool ValidaCredenciales(int clientId, int storeId, int posId, const QString& clerkCode, int servicio);
// True with "000"; otherwise shows "Error: " + the answer's message. A transport failure throws.
bool CambiaCodigo(qint64 clientId, int storeId, const QString& clerkOld, const QString& clerkNew, int servicio);

// One row of the balance grid.
struct TSaldoRecargas
{
    QString Proveedor;
    QString Saldo; // formatted as money
    QString CarrierId;
    QString Proveedores; // the account's carriers, for the "Global" row only
};
// Progress "Obteniendo Saldos..."; throws on any failure (the caller shows its message).
QList<TSaldoRecargas> ObtenerSaldos(const QSqlDatabase& cnn, int servicio);
inline constexpr char MensajeErrorSaldos[] =
    "Error al mosmento de obtener los saldos, favor de checar la conexión de red e intentarlo de nuevo, gracias!";

struct TBancosYMetodos
{
    QStringList Bancos;
    QStringList Metodos;
};
// From account 1 when it has a WSDL location, else account 2; nothing from neither.
TBancosYMetodos ObtenerBancosymetodospago();

struct TPagoRecargas
{
    double Monto = 0;
    QString Banco, Folio;
    QDate Fecha;
    QString Cuenta, MetodoPago, Proveedor;
    int Servicio = 2;
};
// Reports the deposit; stores it only after "000". Shows its own messages.
void EnviarPago(const QSqlDatabase& cnn, const TPagoRecargas& pago);

QList<TTransactionsSales> ConsultarMovimientos(const QDate& inicio, const QDate& fin, int servicio);

// The history list's statement.
QString ConsultaHistorial();

} // namespace zant::topups
