// A production order of 200 lines: the materials its printout lists (DSMateriales) on a database
// holding 100,000 bill-of-materials rows against the same order on one holding only its products'
// bills, and its release against the bare UPDATE statements of the release in one transaction, on
// a SQLite file and on the database server. The index on the bills' Producto keeps the other
// bills out of the read; the release's own work (the flag read again, the frame's transaction)
// must stay small beside its updates. The last lines print the ratios of the medians per engine.

#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

constexpr int Orden = 1;
const int Lineas = Medida(200, 20);
// With 200 lines the order's own bills take 200 * 5 = 1000 rows. When the table is filled to
// 100,000 rows, the other 99,000 belong to products 201 to 20,000, which the order doesn't use.
const int MaterialesPorProducto = 5;
const int RenglonesDeListas = Medida(100000, 2000);

// The order's products 1..Lineas, each with its bill; with `todas`, other products' bills up to
// RenglonesDeListas rows.
void Llenar(QSqlDatabase& cnn, bool todas)
{
    // All the rows go in under one transaction, since a commit per insert would make filling a
    // SQLite file far slower than the benchmark itself.
    db::TransactionGuard transaccion(cnn);
    QSqlQuery producto = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) "
                                                         "VALUES (:id, 'Producto', 0)"));
    // The line's Saldo holds the order's number, and Entregados is the amount a release adds to
    // the product's stock: 9 per product here.
    QSqlQuery linea = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_kardexordenesdeproduccion (Saldo, Producto, NomProducto, Cantidad, "
                            "Entregados) VALUES (:orden, :p, 'Producto', 10, 9)"));
    QSqlQuery lista = db::prepare(cnn, QStringLiteral("INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, "
                                                      "NomMaterial, Cantidad) VALUES (:p, :m, 'Material', 1.5)"));
    for (int p = 1; p <= Lineas; ++p) {
        db::run(producto, {{QStringLiteral("id"), p}});
        db::run(linea, {{QStringLiteral("orden"), Orden}, {QStringLiteral("p"), p}});
    }
    // Both variants start at r = 0, so the order's products get the same bill rows in either one
    // and the read returns the same materials. Only the number of foreign rows around them
    // differs.
    const int renglones = todas ? RenglonesDeListas : Lineas * MaterialesPorProducto;
    // Five consecutive values of r share a product, and the material number wraps after 300: r = 0
    // to 4 give product 1 materials 1 to 5, and r = 300 gives product 61 material 1 again. As 300
    // is a multiple of 5, no product lists a material twice.
    for (int r = 0; r < renglones; ++r)
        db::run(lista, {{QStringLiteral("p"), 1 + r / MaterialesPorProducto}, {QStringLiteral("m"), 1 + r % 300}});
    // The flag's row must exist from the start, because Reabrir only updates it and never inserts
    // it.
    db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosOrdenesDeProduccion (Id, Liberado) VALUES (:o, 0)"),
             {{QStringLiteral("o"), Orden}});
    transaccion.commit();
}

// Both names carry `todas`, so the two databases of one engine stay apart. The filler captures
// `todas` by value and doesn't depend on the constructor's argument staying alive.
class Base : public BaseDePrueba
{
public:
    Base(Motor motor, bool todas)
        : BaseDePrueba(motor, QStringLiteral("produccion_%1_%2").arg(int(motor)).arg(int(todas)),
                       QStringLiteral("zb_produccion_%1").arg(int(todas)),
                       [todas](QSqlDatabase& cnn) { Llenar(cnn, todas); })
    {
    }
};

// [motor][todas]
std::unique_ptr<Base> bases[2][2];

// Times the statement the application itself uses. It is prepared once before the loop, so an
// iteration pays for running it and fetching its rows, not for parsing its text.
void Materiales(benchmark::State& estado, Motor motor, bool todas)
{
    QSqlDatabase& cnn = bases[motor][todas]->cnn;
    QSqlQuery q = db::prepare(cnn, QString::fromLatin1(backoffice::SqlMaterialesDeLaOrden));
    for (auto _ : estado) {
        db::run(q, {{QStringLiteral("orden"), Orden}});
        int filas = 0;
        // The rows are walked to the end because a driver may produce them lazily; stopping after
        // the query call could leave most of the read unmeasured.
        while (q.next())
            ++filas;
        benchmark::DoNotOptimize(filas);
        // Ends the read before the next run, so that no open cursor is left on the connection.
        q.finish();
    }
}

// Puts back only the flag. The stock added by earlier iterations stays, so Existencia keeps
// growing, but the number of rows touched by the next iteration is the same.
void Reabrir(QSqlDatabase& cnn)
{
    db::exec(cnn, QStringLiteral("UPDATE Tbl_App_SaldosOrdenesDeProduccion SET Liberado = 0 WHERE Id = :o"),
             {{QStringLiteral("o"), Orden}});
}

void Liberacion(benchmark::State& estado, Motor motor)
{
    QSqlDatabase& cnn = bases[motor][true]->cnn;
    for (auto _ : estado) {
        // An order can be released once, so each iteration needs it reopened. The reopening is an
        // update with its own cost and stays out of the measured time.
        estado.PauseTiming();
        Reabrir(cnn);
        estado.ResumeTiming();
        // A false result means nothing was released; it is reported as an error because the time
        // of such a call would say nothing about a release.
        if (!backoffice::LiberarOrden(cnn, Orden))
            estado.SkipWithError("la orden ya estaba liberada");
    }
}

// The same stock and flag updates, read from the lines beforehand, in one bare transaction.
void Actualizaciones(benchmark::State& estado, Motor motor)
{
    // Uses the same database as Liberacion, the one with all the bills, so that both sides of the
    // ratio write to tables of the same size.
    QSqlDatabase& cnn = bases[motor][true]->cnn;
    QList<std::pair<int, double>> entregas;
    QSqlQuery lineas = db::exec(cnn, QStringLiteral("SELECT Producto, Entregados FROM tbl_app_kardexordenesdeproduccion "
                                                    "WHERE Saldo = :o ORDER BY Id"),
                                {{QStringLiteral("o"), Orden}});
    // The deliveries are copied out before the loop, which leaves only writes in the timed part of
    // this baseline.
    while (lineas.next())
        entregas.append({lineas.value(0).toInt(), lineas.value(1).toDouble()});
    for (auto _ : estado) {
        estado.PauseTiming();
        Reabrir(cnn);
        estado.ResumeTiming();
        // The transaction opens and commits inside the timed part. With 200 lines that is 201
        // updates, one for the flag and 200 for the stock, under a single commit.
        db::TransactionGuard transaccion(cnn);
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_SaldosOrdenesDeProduccion SET Liberado = 1 WHERE Id = :o"),
                 {{QStringLiteral("o"), Orden}});
        for (const auto& [producto, entregados] : entregas)
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Existencia = COALESCE(Existencia, 0) + :e WHERE Id = :p"),
                     {{QStringLiteral("e"), entregados}, {QStringLiteral("p"), producto}});
        transaccion.commit();
    }
}

// Needs the databases already built, since it asks each whether it is ready. An engine missing
// either of its two is left out whole, because a ratio needs both sides.
void Registrar()
{
    for (Motor motor : {Archivo, EnServidor}) {
        if (!bases[motor][0]->listo() || !bases[motor][1]->listo())
            continue;
        const std::string nombre = NombreDelMotor[motor];
        // The arguments after the function are handed to it on each run, following the benchmark
        // state. The case names must agree with those Cifras looks up, or the ratio is silently
        // not printed.
        const auto registrar = [](const std::string& caso, auto&& funcion, auto... argumentos) {
            benchmark::RegisterBenchmark(caso.c_str(), funcion, argumentos...)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(Medida(5, 1));
        };
        registrar(nombre + "/MaterialesConTodasLasListas", Materiales, motor, true);
        registrar(nombre + "/MaterialesSoloSusListas", Materiales, motor, false);
        registrar(nombre + "/Liberacion", Liberacion, motor);
        registrar(nombre + "/ActualizacionesSolas", Actualizaciones, motor);
    }
}

void Cifras(const Medianas& medianas)
{
    // Accepts the registered name alone or followed by a slash and a suffix. Requiring the slash
    // keeps a case from matching another whose name merely begins the same way. A case that didn't
    // run gives 0.
    const auto mediana = [&](const std::string& nombre) {
        for (const auto& [caso, ms] : medianas)
            if (caso.rfind(nombre + "/", 0) == 0 || caso == nombre)
                return ms;
        return 0.0;
    };
    for (const char* motor : NombreDelMotor) {
        // Prints the ratio only when both medians exist, which also avoids dividing by zero. For
        // example, 3 ms measured over a base of 2 ms gives 1.5, just at the target.
        const auto razon = [&](const std::string& que, const char* medido, const char* base) {
            const double m = mediana(std::string(motor) + "/" + medido);
            const double b = mediana(std::string(motor) + "/" + base);
            if (m > 0 && b > 0)
                ImprimirProporcion(que + ", " + motor, m / b, 1.5);
        };
        razon("materiales con 100.000 renglones / solo sus listas", "MaterialesConTodasLasListas",
              "MaterialesSoloSusListas");
        razon("liberación / actualizaciones solas", "Liberacion", "ActualizacionesSolas");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The databases are built after the application object, which Qt's SQL drivers need, and
    // before Registrar, which reads their state.
    for (Motor motor : {Archivo, EnServidor})
        for (bool todas : {false, true})
            bases[motor][todas] = std::make_unique<Base>(motor, todas);
    if (!bases[EnServidor][0]->listo())
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    Registrar();
    TReporteDeMedianas reporte(Cifras);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    // `bases` is global and would otherwise be destroyed after main returns, when the QApplication
    // is already gone. Resetting it here closes the databases while Qt is still alive.
    for (auto& motor : bases)
        for (auto& base : motor)
            base.reset();
    return 0;
}
