// The mass price change over 100,000 generated products (38 of their 40 families, 500 products
// left out): five levels by percentage and by amount, ten statements, through the screen's rule
// (one transaction of the save frame; its statements run on a copy of the chosen prices and the
// catalogue is written once), against the same ten statements run on the catalogue itself in one
// bare SQLite transaction with the same durability (journal DELETE, synchronous FULL). Targets: at
// most 1.5 times the bare run, and under 2 s, so that tills waiting for the lock (5 s) are not
// refused. The rule once more on the database server (its own database, dropped at the end). Each
// run raises the prices and the next lowers them back, so the data stays the same.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/CambioMasivoPrecios.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>

using namespace zant;
using namespace zant::bench;

namespace {

const int Productos = Medida(100000, 2000);
constexpr int Familias = 40;
constexpr int Excepciones = 500;

void LlenarCatalogo(QSqlDatabase& cnn)
{
    std::mt19937 azar(11);
    db::TransactionGuard carga(cnn);
    for (int f = 1; f <= Familias; ++f)
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:id, :nombre)"),
                 {{QStringLiteral("id"), f}, {QStringLiteral("nombre"), QStringLiteral("Familia %1").arg(f)}});
    QSqlQuery alta = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Familia, CodigoDeBarras, Precio1, Precio2, "
                            "Precio3, Precio4, Precio5, Costo) VALUES (:id, :nombre, :familia, :barras, :p, :p, :p, "
                            ":p, :p, :c)"));
    for (int i = 1; i <= Productos; ++i) {
        const double precio = 5 + static_cast<double>(azar() % 50000) / 100;
        db::run(alta, {{QStringLiteral("id"), i},
                       {QStringLiteral("nombre"), QStringLiteral("Artículo %1").arg(i)},
                       {QStringLiteral("familia"), 1 + static_cast<int>(azar() % Familias)},
                       {QStringLiteral("barras"), QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0'))},
                       {QStringLiteral("p"), precio},
                       {QStringLiteral("c"), precio * 0.7}});
    }
    carga.commit();
}

// The catalogue and the change measured on it: 38 of the 40 families, 500 products left out.
class Catalogo : public BaseDePrueba
{
public:
    explicit Catalogo(Motor motor)
        : BaseDePrueba(motor, QStringLiteral("precios_%1").arg(int(motor)), QStringLiteral("zb_precios"), &LlenarCatalogo)
    {
        std::mt19937 azar(12);
        for (int f = 1; f <= Familias - 2; ++f)
            cambio.Familias << f;
        for (int e = 0; e < Excepciones; ++e)
            cambio.Excepciones << 1 + static_cast<int>(azar() % Productos);
        cambio.Niveles = {true, true, true, true, true};
        cambio.Porcentaje = 10;
        cambio.Cantidad = 1.5;
    }

    products::TCambioMasivo cambio;
};

std::unique_ptr<Catalogo> catalogos[2];

void PorLaRegla(benchmark::State& state, Motor motor)
{
    Catalogo& c = *catalogos[motor];
    bool arriba = true;
    for (auto _ : state) {
        c.cambio.AumentarPorcentaje = c.cambio.AumentarCantidad = arriba;
        products::AplicarCambioMasivo(c.cnn, c.cambio);
        arriba = !arriba;
    }
}

// The same ten statements on a connection of its own, bound by hand, in one transaction.
void SqliteDirecto(benchmark::State& state)
{
    Catalogo& c = *catalogos[Archivo];
    sqlite3* crudo = nullptr;
    sqlite3_open_v2(c.archivo.toUtf8().constData(), &crudo, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(crudo, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000;", nullptr,
                 nullptr, nullptr);
    std::string familias, excepciones;
    for (qsizetype i = 0; i < c.cambio.Familias.size(); ++i)
        familias += (i ? ",?" : "?");
    for (qsizetype i = 0; i < c.cambio.Excepciones.size(); ++i)
        excepciones += (i ? ",?" : "?");
    bool arriba = true;
    for (auto _ : state) {
        sqlite3_exec(crudo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const bool porcentaje : {true, false}) {
            for (int nivel = 1; nivel <= 5; ++nivel) {
                const std::string columna = "Precio" + std::to_string(nivel);
                const std::string delta = porcentaje ? columna + " * ? / 100" : std::string("?");
                const std::string sql = "UPDATE tbl_app_productos SET " + columna + " = ROUND(" + columna
                                        + (arriba ? " + " : " - ") + delta + ", 4) WHERE Familia IN (" + familias
                                        + ") AND Id NOT IN (" + excepciones + ")";
                sqlite3_stmt* paso = nullptr;
                sqlite3_prepare_v2(crudo, sql.c_str(), -1, &paso, nullptr);
                int n = 1;
                sqlite3_bind_double(paso, n++, porcentaje ? *c.cambio.Porcentaje : *c.cambio.Cantidad);
                for (const int f : c.cambio.Familias)
                    sqlite3_bind_int(paso, n++, f);
                for (const int e : c.cambio.Excepciones)
                    sqlite3_bind_int(paso, n++, e);
                sqlite3_step(paso);
                sqlite3_finalize(paso);
            }
        }
        sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
        arriba = !arriba;
    }
    sqlite3_close(crudo);
}

void Registrar()
{
    benchmark::RegisterBenchmark("PorLaRegla", PorLaRegla, Archivo)
        ->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Medida(5, 1));
    benchmark::RegisterBenchmark("SqliteDirecto", SqliteDirecto)
        ->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Medida(5, 1));
    // The server writes a new version of every row it changes, with its index entries: one
    // repetition of a raise and a fall back is the figure.
    if (catalogos[EnServidor]->listo())
        benchmark::RegisterBenchmark("PorLaReglaEnServidor", PorLaRegla, EnServidor)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
}

void Cocientes(const Medianas& medianas)
{
    if (!medianas.count("PorLaRegla") || !medianas.count("SqliteDirecto"))
        return;
    std::printf("cambio masivo: regla %.0f ms (objetivo <= 2000 ms), SQLite directo %.0f ms\n", medianas.at("PorLaRegla"),
                medianas.at("SqliteDirecto"));
    ImprimirProporcion("cambio masivo por la regla / SQLite directo", medianas.at("PorLaRegla") / medianas.at("SqliteDirecto"),
                       1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    catalogos[Archivo] = std::make_unique<Catalogo>(Archivo);
    catalogos[EnServidor] = std::make_unique<Catalogo>(EnServidor);
    if (!catalogos[EnServidor]->listo())
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    Registrar();
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    for (auto& catalogo : catalogos)
        catalogo.reset();
    return 0;
}
