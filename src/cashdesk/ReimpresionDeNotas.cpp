/*
 * Prints a stored sale note again from its row in tbl_app_saldos. The row's flags settle the kind
 * of note, and the kind together with the session's settings settles printer and template. The
 * ticket data and a few variables go into the one report object that impresion_ holds, so they are
 * put there before Imprimir and withdrawn when the call ends.
 */
#include "cashdesk/ReimpresionDeNotas.h"

#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "sales/DocumentosVenta.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

QString Plantilla(const char* documento, bool mini)
{
    return QString::fromLatin1(documento) + (mini ? QStringLiteral("Mini.fr3") : QStringLiteral("Laser.fr3"));
}

} // namespace

QString VoucherDeReimpresion(const QString& voucher)
{
    // Without this exit an empty voucher would come out as a lone "REIMPRESION ".
    if (voucher.isEmpty())
        return voucher;
    QString marcado = voucher;
    // The search is case-sensitive and finds the first match: "COPIA VENTA 5" becomes "COPIA
    // REIMPRESION VENTA 5", while "APROBADA" has no match and becomes "REIMPRESION APROBADA".
    const qsizetype donde = marcado.indexOf(QLatin1String("VENTA"));
    marcado.insert(donde < 0 ? 0 : donde, QStringLiteral("REIMPRESION "));
    return marcado;
}

// The session is kept by reference and must outlive this object. "Reportes/" is appended as is, so
// RutaSistema has to end in a separator.
TReimpresionDeNotas::TReimpresionDeNotas(const TSesion& sesion, QString conexion)
    : sesion_(sesion)
    , conexion_(std::move(conexion))
    , impresion_(sesion.RutaSistema + QStringLiteral("Reportes/"))
{
}

TClaseDeNota TReimpresionDeNotas::Reimprimir(int nota)
{
    QSqlQuery q = db::exec(QSqlDatabase::database(conexion_),
                          QStringLiteral("SELECT SaldoMonedero, Credito, Apartado, Cliente, BoucherEVO "
                                         "FROM tbl_app_saldos WHERE Id = :id"),
                          {{QStringLiteral("id"), nota}});
    // Leaves before the report is touched, so an unknown number needs no clearing up.
    if (!q.next())
        throw text::Refusal(QStringLiteral("La nota %1 no existe, gracias!").arg(nota));
    const double monedero = q.value(0).toDouble();
    const bool credito = q.value(1).toInt() != 0;
    // A layaway keeps its template after its pay-off, which writes Credito false.
    const bool apartado = q.value(2).toInt() != 0;
    const int cliente = q.value(3).toInt();
    const QString voucher = VoucherDeReimpresion(q.value(4).toString());

    sales::TDatosDeTicket datos(conexion_, nota, cliente, sesion_.ConfOrdenAlfabetico == 1);
    report::Report& reporte = impresion_.Reporte();
    datos.Entregar(reporte);
    // Runs on every exit, also when Imprimir throws. Being declared after datos, it withdraws the
    // data from the report before datos is destroyed.
    const auto olvido = qScopeGuard([&] { sales::TDatosDeTicket::Retirar(reporte); });
    reporte.setVariable(QStringLiteral("MensajeRPM"), QString());

    if (apartado || credito) {
        // Neither the layaway nor the credit note carries the wallet or the voucher.
        reporte.setVariable(QStringLiteral("Monedero"), 0.0);
        reporte.setVariable(QStringLiteral("EVO"), QString());
        // Apartado is tested first here and below, so a row with both flags set prints as a
        // layaway.
        const core::TImpresoraDeDocumento impresora =
            apartado ? core::ImpresoraApartado(sesion_) : core::ImpresoraVentaCredito(sesion_);
        const QString archivo = apartado ? Plantilla("Apartado", sesion_.ConfImpApartado == 1)
                                         : Plantilla("NotaCredito", sesion_.ConfImpVentaCredito == 1);
        impresion_.Imprimir(impresora, archivo, archivo);
        return apartado ? TClaseDeNota::Apartado : TClaseDeNota::Credito;
    }
    const core::TImpresoraDeDocumento impresora = core::ImpresoraVenta(sesion_);
    reporte.setVariable(QStringLiteral("Monedero"), monedero);
    // Only the ticket carries the voucher; the page note has no place for it.
    reporte.setVariable(QStringLiteral("EVO"), sesion_.ConfImpVenta == 1 ? voucher : QString());
    // With ConfImpVenta 1 both names are NotaMini.fr3 and with 2 both are NotaLaser.fr3; with
    // another value, say 0, copia stays empty and the last argument is NotaLaser.fr3.
    const QString copia = sesion_.ConfImpVenta == 1   ? Plantilla("Nota", true)
                          : sesion_.ConfImpVenta == 2 ? Plantilla("Nota", false)
                                                      : QString();
    impresion_.Imprimir(impresora, copia, Plantilla("Nota", sesion_.ConfImpVenta == 1));
    return TClaseDeNota::Contado;
}

} // namespace zant::cashdesk
