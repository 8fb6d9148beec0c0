/*
 * Builds the codes of wallet cards, sums up the wallets that hold money and empties the wallet
 * table after a backup. The functions keep no state: the code layout comes from the session
 * through DeLaSesion, and the connection, folder and moment come from the caller.
 */
#include "customers/Monedero.h"

#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"

#include "platform/db/DbError.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

namespace zant::customers {

TFormatoMonedero TFormatoMonedero::DeLaSesion()
{
    const TSesion& sesion = core::Sesion();
    return {sesion.MonLonCod, sesion.MonLonIde, sesion.MonPosIde, sesion.MonIde};
}

// With a code of 10, an identifier of 2 places at position 3 and the text "77", the prefix takes 2
// + 3 - 1 = 4 places and is "1177". Six places remain, so card 25 gets "1177000025", while
// 1000000, with seven digits, is refused.
QString CodigoMonedero(const TFormatoMonedero& formato, qint64 consecutivo)
{
    // The places before the identifier are filled with "1"; an identifier longer than its
    // length keeps its last characters, a shorter one takes a "1" before it.
    const int largoPrefijo = qMax(0, formato.LongitudIdentificador + formato.PosicionIdentificador - 1);
    const QString prefijo = (QString(15, u'1') + formato.Identificador).right(largoPrefijo);
    const QString numero = QString::number(consecutivo);
    const qsizetype lugares = formato.LongitudCodigo - prefijo.size();
    if (lugares <= 0 || numero.size() > lugares)
        throw text::Refusal(QStringLiteral("El consecutivo de monederos %1 ya no cabe en un código de %2 "
                                           "caracteres con el identificador \"%3\", por favor revisa la "
                                           "configuración del monedero electrónico, gracias!")
                                .arg(numero)
                                .arg(formato.LongitudCodigo)
                                .arg(prefijo));
    return prefijo + numero.rightJustified(lugares, u'0');
}

QString NombreRespaldo(const QDateTime& momento)
{
    return QStringLiteral("ZANT_Caja_") + text::FormatDateTime(QStringLiteral("dd_mmm_yyyy_hh_nn_ss_zzz"), momento)
           + QStringLiteral(".res");
}

TEstadisticasMonedero EstadisticasMonedero(const QSqlDatabase& cnn)
{
    // SUM over no rows is null in SQL; COALESCE turns it into 0, so an empty table gives zero for
    // both figures.
    QSqlQuery cifras = db::exec(
        cnn, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Cantidad), 0) FROM Tbl_App_Monedero WHERE Cantidad > 0"));
    TEstadisticasMonedero estadisticas;
    if (cifras.next()) {
        estadisticas.Monederos = cifras.value(0).toInt();
        estadisticas.Pesos = cifras.value(1).toDouble();
    }
    return estadisticas;
}

QString ResetearMonederos(const QSqlDatabase& cnn, const QString& carpeta, const QDateTime& momento)
{
    // The name is appended directly, so `carpeta` must already end in a path separator.
    const QString respaldo = carpeta + NombreRespaldo(momento);
    try {
        db::backupDatabase(cnn, respaldo);
    } catch (const db::DbError&) {
        throw text::Refusal(QString::fromUtf8(MensajeRespaldoFallido));
    }
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Monedero"));
    });
    return respaldo;
}

} // namespace zant::customers
