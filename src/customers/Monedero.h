#pragma once

// The electronic wallet's rules: the layout of the card codes, the reset's backup name, the
// figures of the settings window and the reset itself.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace zant::customers {

// Settings 85 to 88: a code of LongitudCodigo characters holds Identificador at
// PosicionIdentificador (1-based) over LongitudIdentificador characters; the places before it
// are "1", the places after it the card's sequence number padded with zeros.
struct TFormatoMonedero
{
    int LongitudCodigo = 0;
    int LongitudIdentificador = 0;
    int PosicionIdentificador = 0;
    QString Identificador;

    static TFormatoMonedero DeLaSesion();
};

// The code of the card numbered `consecutivo`. Refused (text::Refusal) when the number does not
// fit in the places after the identifier: cutting it would give two cards one code.
QString CodigoMonedero(const TFormatoMonedero& formato, qint64 consecutivo);

// "ZANT_Caja_" + the moment as "dd_mmm_yyyy_hh_nn_ss_zzz" (Spanish month names) + ".res".
QString NombreRespaldo(const QDateTime& momento);

// Wallets with a positive balance and the sum of their balances.
struct TEstadisticasMonedero
{
    int Monederos = 0;
    double Pesos = 0;
};
TEstadisticasMonedero EstadisticasMonedero(const QSqlDatabase& cnn);

// Copies the live database of `cnn` with SQLite's online backup to `carpeta` +
// NombreRespaldo(momento) (a file of that name is replaced) and only then deletes every wallet
// balance row. The movements, the customers' card codes, the counter and the settings stay.
// Throws text::Refusal with the system's message when the backup cannot be made: nothing is
// deleted. Returns the backup's path.
QString ResetearMonederos(const QSqlDatabase& cnn, const QString& carpeta, const QDateTime& momento);

inline constexpr char MensajeRespaldoFallido[] = "Imposible crear archivo de respaldo, proceso detenido";

} // namespace zant::customers
