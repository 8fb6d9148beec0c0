/*
 * Moves approved card charges between the workstation's journal and the shared pending charges, so
 * that each stays recorded in one of them until its sale is stored. A charge is noted under its
 * sale's save key and removed by that key once settled. Reconciling walks what remains, skips the
 * keys held on screen, and compares each charge with the principal database. The two databases
 * share no transaction, so the order of the writes is what protects a charge.
 */
#include "sales/DiarioDeCobros.h"

#include "cards/CobroConTarjeta.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace zant::sales {

namespace {

const QString Diario = QStringLiteral("Tbl_App_DiarioCobrosTarjeta");

// The keys of the sales on a payment panel of this program now: their charges are not yet for
// passing on.
QSet<QString>& ClavesEnPantalla()
{
    // Lives in this process's memory only. After a kill the next run starts with an empty set,
    // which is what lets it pick up the charges the killed run left.
    static QSet<QString> claves;
    return claves;
}

QSqlDatabase Estacion()
{
    return core::Conexion(core::CnnEstacion);
}

struct TAnotado
{
    int Id = 0;
    cards::TCobroPendiente Cobro;
    QString Clave;
};

} // namespace

void AnotarCobroAprobado(const TCobroAnotado& cobro, const QString& claveDeGuardado)
{
    // The write goes through the station's connection, so noting a charge does not depend on the
    // principal database. Without a session the user is stored as 0.
    core::GuardarRegistro(Estacion(), [&](core::TDocumentoAbierto& registro) {
        db::InsertRow(registro.Conexion(), Diario,
                      {{"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                       {"Usuario", core::HaySesion() ? core::Sesion().IdUsuario() : 0},
                       {"Medio", cobro.Medio},
                       {"Referencia", cobro.Referencia},
                       {"Importe", db::dbMoney(cobro.Importe)},
                       {"ClaveDeGuardado", claveDeGuardado}});
    });
}

void SaldarCobrosAnotados(const QString& claveDeGuardado)
{
    // Deletes by key, not by charge, so a sale paid with several cards is settled in one call; a
    // key with no rows deletes nothing.
    core::GuardarRegistro(Estacion(), [&](core::TDocumentoAbierto& registro) {
        db::exec(registro.Conexion(), QStringLiteral("DELETE FROM Tbl_App_DiarioCobrosTarjeta WHERE ClaveDeGuardado = :clave"),
                 {{QStringLiteral("clave"), claveDeGuardado}});
    });
}

// The keys form a set, not a counter: registering a key twice and removing it once leaves it off
// the screen.
void ClaveEnPantalla(const QString& claveDeGuardado, bool enPantalla)
{
    if (enPantalla)
        ClavesEnPantalla().insert(claveDeGuardado);
    else
        ClavesEnPantalla().remove(claveDeGuardado);
}

QString ConciliarCobrosAnotados()
{
    // Checked before Estacion() is called, so a program that never registered the station's
    // connection gets an empty notice.
    if (!QSqlDatabase::contains(QLatin1String(core::CnnEstacion)))
        return {};
    QStringList pasados;
    try {
        // The rows are copied to a list before any is handled, because the loop below deletes from
        // the table this query reads.
        QList<TAnotado> anotados;
        QSqlQuery q = db::exec(Estacion(), QStringLiteral("SELECT Id, Medio, Referencia, Importe, ClaveDeGuardado FROM "
                                                          "Tbl_App_DiarioCobrosTarjeta ORDER BY Id"));
        while (q.next()) {
            if (!ClavesEnPantalla().contains(q.value(4).toString()))
                anotados << TAnotado{q.value(0).toInt(),
                                     {q.value(1).toString(), q.value(2).toString(), QString(), q.value(3).toDouble()},
                                     q.value(4).toString()};
        }
        const QSqlDatabase principal = core::Conexion(core::CnnPrincipal);
        for (const TAnotado& a : anotados) {
            // An empty key is not looked up: it would match any sale stored with an empty
            // ClaveDeGuardado and discard the charge as sold.
            const bool vendido = !a.Clave.isEmpty()
                && db::scalar(principal, QStringLiteral("SELECT 1 FROM tbl_app_saldos WHERE ClaveDeGuardado = :clave"),
                              {{QStringLiteral("clave"), a.Clave}})
                       .isValid();
            // Passed on already when a kill came between the two writes.
            const bool pasado = vendido
                || db::scalar(principal,
                              QStringLiteral("SELECT 1 FROM Tbl_App_CobrosTarjetaPendientes WHERE Medio = :medio AND "
                                             "Referencia = :referencia"),
                              {{QStringLiteral("medio"), a.Cobro.Medio}, {QStringLiteral("referencia"), a.Cobro.Referencia}})
                       .isValid();
            // The pending charge is written before the journal row is deleted. A kill in between
            // leaves the charge in both places, and the next run finds it by Medio and Referencia
            // and only deletes; the reverse order could lose it.
            if (!pasado)
                cards::RegistrarCobroPendiente(a.Cobro);
            // Tests vendido rather than pasado, so a charge already registered by an interrupted
            // run is still named to the cashier.
            if (!vendido)
                pasados << QStringLiteral("%1 (referencia %2)").arg(text::FormatMoney(a.Cobro.Importe), a.Cobro.Referencia);
            core::GuardarRegistro(Estacion(), [&](core::TDocumentoAbierto& registro) {
                db::exec(registro.Conexion(), QStringLiteral("DELETE FROM Tbl_App_DiarioCobrosTarjeta WHERE Id = :id"),
                         {{QStringLiteral("id"), a.Id}});
            });
        }
    } catch (const db::DbError&) {
        // The shared database does not answer: what is left is passed on at a later start.
    }
    // Also reached after a database error, so charges handled before it are still announced.
    if (pasados.isEmpty())
        return {};
    return QStringLiteral("Quedaron cobros con tarjeta aprobados sin su venta guardada: %1. Quedaron "
                          "registrados como cobros pendientes; verifícalos con el banco antes de volver a cobrarlos, "
                          "gracias!")
        .arg(pasados.join(QStringLiteral(", ")));
}

} // namespace zant::sales
