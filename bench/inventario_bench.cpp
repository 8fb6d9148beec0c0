// The physical count: GuardarInventarioFisico of a 5,000-line count with stock corrections against
// the same statements run bare in one transaction (counter, header, per line its row, the stock,
// the total stock read back and the adjustment line), on a SQLite file and on the database server;
// and the families' products not yet counted over 100,000 products against 10,000, per row; and
// GuardarTraspasoAlmacenes of a 5,000-line transfer from the principal warehouse to another against
// its bare statements (counter, header, per line the origin's stock, both stock writes, the total
// stock read back and the line).
// Targets: each save at most 1.5 times its bare statements on each engine, and the per-row time at
// most 1.2 times as long over 100,000 products as over 10,000.

#include "backoffice/inventory/CapturaDeInventario.h"
#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Schemas.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace zant;
using namespace zant::bench;

namespace {

using Reloj = std::chrono::steady_clock;
// Count and transfer lines use product ids 1 to Lineas, so Lineas must not exceed the products
// that Bases creates. Both sets of sizes keep it below Chicas, which puts those products in family
// 1, and keep Grandes at ten times Chicas.
const int Lineas = Medida(5000, 50);
const int Guardados = Medida(5, 1);
const int Chicas = Medida(10000, 100);
const int Grandes = Medida(100000, 1000);

// Takes a copy, so sorting leaves the caller's order alone. Of five times it returns the third; of
// an even number, the upper of the two middle ones. The list must not be empty, which holds
// because Guardados is at least 1.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The three arrays run in parallel: one index gives a database's file name, its schema script and
// its connection name, so an entry added or moved in one must be in all.
const char* const Archivos[] = {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb", "ZANT_Ane_Caja.mdb"};
const char* const Esquemas[] = {"main", "companion", "annex"};
const char* const Conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};

// The three databases on the program's connections; family 1 holds `chicas` products, family 2
// `grandes`, each with a large stock so that every count lowers it.
void Bases(const QString& carpeta)
{
    for (int i = 0; i < 3; ++i) {
        // An empty folder means the database server run, where the bare name is used; otherwise
        // the file goes inside the folder given.
        const QString ruta = carpeta.isEmpty() ? QLatin1String(Archivos[i]) : QDir(carpeta).filePath(QLatin1String(Archivos[i]));
        db::createDatabaseFile(ruta, {carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(Esquemas[i]))});
        db::openConnection(QLatin1String(Conexiones[i]), db::buildConnectionRule(ruta, QString()));
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // One transaction holds all the inserts; committing each product by itself would make the
    // preparation far slower.
    db::TransactionGuard transaccion(cnn);
    QSqlQuery alta = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Costo, Familia) "
                                                     "VALUES (:id, 'Producto', 1000000, 2.5, :f)"));
    // Ids run on across the families: at full size 1 to 10,000 are family 1 and 10,001 to 110,000
    // are family 2.
    for (int p = 1; p <= Chicas + Grandes; ++p)
        db::run(alta, {{QStringLiteral("id"), p}, {QStringLiteral("f"), p <= Chicas ? 1 : 2}});
    // The warehouse the transfers go to, already holding a row of every product they move.
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')"));
    // The bare transfer adds stock with a plain UPDATE, which would change nothing if the product
    // had no row in warehouse 2.
    QSqlQuery fila = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) "
                                                     "VALUES (:id, 2, 0)"));
    for (int p = 1; p <= Lineas; ++p)
        db::run(fila, {{QStringLiteral("id"), p}});
    transaccion.commit();
}

// Bases opens the same connection names for each engine, so they have to be free again before the
// next call.
void CerrarBases()
{
    for (const char* conexion : Conexiones)
        db::closeConnection(QLatin1String(conexion));
}

backoffice::TInventarioFisico Conteo()
{
    backoffice::TInventarioFisico conteo;
    conteo.AjustarExistencias = true;
    for (int p = 1; p <= Lineas; ++p)
        conteo.Lineas << backoffice::TLineaInventario{p, QStringLiteral("750"), QString(), QStringLiteral("Producto"),
                                                      999999, 1000000, 2.5, QStringLiteral("Merma")};
    return conteo;
}

double PorElGuardado()
{
    // The count is built once, outside the clock, and the same one is saved in every round.
    const backoffice::TInventarioFisico conteo = Conteo();
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        backoffice::GuardarInventarioFisico(conteo, 1);
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

// Repeats by hand, with fixed values, the writes of a count save, and runs on the same tables
// after PorElGuardado. Any statement added to or dropped from it shifts the ratio that Guardado
// prints.
double Crudo()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        // The companion database is named as an attachment so that the transaction takes it in
        // along with the main one.
        db::TransactionGuard transaccion(
            cnn, {db::attachmentOf(db::companionSchema, core::Conexion(core::CnnComplementaria))});
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        // The number read is the one this save uses, and the next one is stored: reading 6 gives
        // header and lines the number 6 and leaves 7 in the counter. Both steps are inside the
        // transaction, so the number and its rows are committed together.
        const int numero = db::scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 23")).toInt();
        db::exec(cnn, QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :c WHERE Id = 23"),
                 {{QStringLiteral("c"), numero + 1}});
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosInventarioFisico (Id, Fecha, Usuario, Total, Almacen) "
                                     "VALUES (:id, :f, 1, -1, 'Principal')"),
                 {{QStringLiteral("id"), numero}, {QStringLiteral("f"), ahora}});
        for (int p = 1; p <= Lineas; ++p) {
            const QVariantMap id{{QStringLiteral("id"), p}};
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardexinventariofisico (Saldo, Codigo, CBarras, CProveedor, Nombre, "
                                         "Cantidad, Existencia, Diferencia, Costo, Total, Motivo, Fecha) VALUES (:s, :id, '750', "
                                         "'', 'Producto', 999999, 1000000, -1, 2.5, -2.5, 'Merma', :f)"),
                     {{QStringLiteral("s"), numero}, {QStringLiteral("id"), p}, {QStringLiteral("f"), ahora}});
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Existencia = Existencia - 1 WHERE Id = :id"), id);
            // Read after the UPDATE, so it already includes the correction. The total is the
            // product's own stock plus what the other warehouses hold; COALESCE turns the NULL sum
            // of a product with no warehouse rows into 0. A product at 999,999 with 0 in warehouse
            // 2 gives 999,999, stored below as ExAct.
            const double existencia =
                db::scalar(cnn, QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :id"), id).toDouble()
                + db::scalar(cnn, QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :id"), id)
                      .toDouble();
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardexajustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, ExAct, "
                                         "Almacen, Saldo, Corte) VALUES (:id, 'Producto', -1, :f, 'Ajuste', 1, :e, 0, :s, 0)"),
                     {{QStringLiteral("id"), p}, {QStringLiteral("f"), ahora}, {QStringLiteral("e"), existencia},
                      {QStringLiteral("s"), numero}});
        }
        // The commit is inside the measured time, since writing the changes out is part of what a
        // save costs.
        transaccion.commit();
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

// The rule is measured first and the bare statements second, on the same open databases; motor is
// only the label printed. 300 ms against 200 ms gives 1.5, just at the limit.
void Guardado(const char* motor)
{
    const double regla = PorElGuardado();
    const double crudo = Crudo();
    std::printf("conteo de %d renglones en %s: GuardarInventarioFisico %.1f ms, sentencias solas %.1f ms\n", Lineas, motor,
                regla, crudo);
    ImprimirProporcion(std::string("GuardarInventarioFisico / sentencias solas en ") + motor, regla / crudo, 1.5);
}

double PorElTraspaso()
{
    // The origin is left at its default values; the bare version writes it as warehouse 0,
    // 'Principal'. The destination is the warehouse 2 that Bases created.
    backoffice::TTraspasoAlmacenes traspaso{{}, {2, QStringLiteral("Bodega")}, {}};
    for (int p = 1; p <= Lineas; ++p)
        traspaso.Lineas << backoffice::TLineaDeTraspaso{p, QStringLiteral("Producto"), 1};
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        backoffice::GuardarTraspasoAlmacenes(traspaso, 1);
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

// The transfer counterpart of Crudo, with its own counter row, 27 instead of 23. Its literals must
// match the transfer built in PorElTraspaso: one unit of each product, from the principal
// warehouse to 'Bodega'.
double TraspasoCrudo()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        db::TransactionGuard transaccion(
            cnn, {db::attachmentOf(db::companionSchema, core::Conexion(core::CnnComplementaria))});
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        const int numero = db::scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27")).toInt();
        db::exec(cnn, QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :c WHERE Id = 27"),
                 {{QStringLiteral("c"), numero + 1}});
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosTraspasosAlmacenes (Id, AlmacenOrigen, AlmacenDestino, "
                                     "AlmacenOrigenNom, AlmacenDestinoNom, Fecha, Usuario) "
                                     "VALUES (:id, 0, 2, 'Principal', 'Bodega', :f, 1)"),
                 {{QStringLiteral("id"), numero}, {QStringLiteral("f"), ahora}});
        for (int p = 1; p <= Lineas; ++p) {
            const QVariantMap id{{QStringLiteral("id"), p}};
            // The value is not used; the query is run for its cost, as the reading of the origin's
            // stock before the move.
            db::scalar(cnn, QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :id"), id);
            // The principal warehouse's stock is on the product's own row, while warehouse 2 keeps
            // its stock in tbl_app_existencias, so one move takes two updates.
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Existencia = Existencia - 1 WHERE Id = :id"), id);
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_existencias SET Existencia = Existencia + 1 "
                                         "WHERE Producto = :id AND Almacen = 2"),
                     id);
            // The move leaves this total as it was: 999,990 and 0 become 999,989 and 1, which
            // still add up to 999,990.
            const double existencia =
                db::scalar(cnn, QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :id"), id).toDouble()
                + db::scalar(cnn, QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :id"), id)
                      .toDouble();
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardextraspasosalmacenes (Saldo, Codigo, Producto, Cantidad, "
                                         "AlmacenOrigen, AlmacenDestino, Fecha, Usuario, ExAct) "
                                         "VALUES (:s, :id, 'Producto', 1, 'Principal', 'Bodega', :f, 1, :e)"),
                     {{QStringLiteral("s"), numero}, {QStringLiteral("id"), p}, {QStringLiteral("f"), ahora},
                      {QStringLiteral("e"), existencia}});
        }
        transaccion.commit();
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

// Works on the same products as Guardado and after it, so their stock has already been lowered by
// the counts; the large starting stock leaves plenty to move.
void Traspaso(const char* motor)
{
    const double regla = PorElTraspaso();
    const double crudo = TraspasoCrudo();
    std::printf("traspaso de %d renglones en %s: GuardarTraspasoAlmacenes %.1f ms, sentencias solas %.1f ms\n", Lineas,
                motor, regla, crudo);
    ImprimirProporcion(std::string("GuardarTraspasoAlmacenes / sentencias solas en ") + motor, regla / crudo, 1.5);
}

// Microseconds per row added from one family.
double FaltantesPorRenglon(int familia, int productos)
{
    // A new, empty count, so no product of the family has been counted yet and all of them should
    // be added.
    backoffice::TInventarioFisicoEnCurso conteo;
    const auto inicio = Reloj::now();
    backoffice::AgregarFaltantes(core::Conexion(core::CnnPrincipal), conteo, {familia}, 0);
    const double us = std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count();
    // A different number of rows would make the time per row meaningless, so it is reported; the
    // run goes on and still divides by the expected number. 50,000 us over 10,000 products is 5
    // us.
    if (conteo.Lineas().size() != productos)
        std::printf("faltantes: %d renglones en vez de %d\n", int(conteo.Lineas().size()), productos);
    return us / productos;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because that is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Line buffering shows each result as soon as it is printed, even when the output goes to a
    // pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    TSesion sesion;
    // Declared after sesion, so it is destroyed first and never outlives the session it refers to.
    core::TSesionInstalada instalada(sesion);
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    auto medir = [&sesion](const QString& carpeta, const char* motor, bool faltantes) {
        Bases(carpeta);
        // Created once the connections are open and released before they close, so each engine
        // gets its own and none is carried over to the next.
        sesion.Configuracion = std::make_unique<TSistema>();
        Guardado(motor);
        Traspaso(motor);
        if (faltantes) {
            const double chica = FaltantesPorRenglon(1, Chicas);
            const double grande = FaltantesPorRenglon(2, Grandes);
            std::printf("faltantes por renglón: %.2f us con %d, %.2f us con %d\n", chica, Chicas, grande, Grandes);
            ImprimirProporcion("faltantes por renglón grande / chica", grande / chica, 1.2);
        }
        sesion.Configuracion.reset();
        CerrarBases();
    };
    {
        // The block ends after medir has closed the connections, and only then is the folder
        // deleted with its database files.
        QTemporaryDir carpeta;
        medir(carpeta.path(), "SQLite", true);
    }
    {
        Servidor servidor;
        if (servidor.listo()) {
            // The process id in the name keeps two simultaneous runs from using the same database.
            const QString base = QStringLiteral("zb_inventario_%1").arg(QCoreApplication::applicationPid());
            usarServidor(servidor.host, servidor.port, servidor.user, base);
            // Clears a database of the same name left by an earlier run that did not reach its own
            // drop, so that creation starts from nothing.
            db::dropServerDatabase(base);
            db::createServerDatabase(base);
            // The empty folder makes Bases use bare database names. The products not yet counted
            // are measured only on SQLite, hence the false.
            medir(QString(), "PostgreSQL", false);
            db::dropServerDatabase(base);
            // Undoes usarServidor, so databases opened after this point would be files again.
            db::useFiles();
        } else {
            // Having no server is not a failure: the SQLite figures are already printed and the
            // program still returns 0.
            std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        }
    }
    (void)argc;
    (void)argv;
    return 0;
}
