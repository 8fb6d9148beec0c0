// The product finder's name search over 100,000 generated products ("contains" one word, then a
// two-word text), against the bare SQLite statement of the same search stepped over every row.
// The finder's side reads every row into its result and the till prices of the first screenful. The last
// lines print the ratio (target: at most 2) and the median time of each search. A full scan of
// the names took 80 to 150 ms here, so names are searched through SQLite's FTS5 trigram index.

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

using namespace zant;

namespace {

// Times one product search in two ways over the same generated catalogue and prints how many times
// slower the program's own path is. The catalogue is a lazily built static that owns the database,
// the session and a second, raw SQLite handle; the first benchmark that runs pays for building it,
// outside its timed loop. Both sides take their SQL and parameters from the same helper, so they
// differ only in how the statement is run and its rows are read. The medians reach the ratio
// printer by benchmark name, so the registered names and the names it looks up must agree.
const int Productos = Medida(100000, 1000);

// A product name takes two of these 40 words, one brand and one size. A given word such as "Café"
// is therefore in about 1 - (39/40)² = 4.9% of the names, some 4,900 of 100,000, while "Leche"
// together with the brand "Lala" (1 in 14) is in about 350. Changing the lists changes how many
// rows the searches return.
const char* const Palabras[] = {
    "Aceite", "Arroz", "Atún", "Azúcar", "Café", "Cereal", "Chile", "Chocolate", "Crema", "Detergente",
    "Frijol", "Galleta", "Harina", "Jabón", "Jugo", "Leche", "Mayonesa", "Mermelada", "Pan", "Papel",
    "Pasta", "Queso", "Refresco", "Sal", "Salsa", "Servilleta", "Shampoo", "Sopa", "Té", "Tortilla",
    "Vinagre", "Yogurt", "Agua", "Avena", "Cloro", "Galletas", "Huevo", "Manteca", "Palomitas", "Pañal"};
const char* const Marcas[] = {"La Costeña", "Herdez", "Bimbo", "Lala", "Nestlé", "Sabritas", "Del Valle",
                              "Great Value", "Gamesa", "Kellogg's", "Alpura", "Jumex", "Maseca", "Zote"};
const char* const Medidas[] = {"250 g", "500 g", "1 kg", "1 L", "2 L", "355 ml", "600 ml", "12 pzas"};

struct Catalogo
{
    // Members are built in this order and destroyed in reverse: the folder exists before the
    // database file is put in it, and the session outlives the installation object that is built
    // from it.
    QTemporaryDir carpeta;
    sqlite3* crudo = nullptr;
    TSesion sesion;
    core::TSesionInstalada instalada{sesion};

    Catalogo()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
        // The connection is opened under the name that Finder later asks core::Conexion for.
        const QSqlDatabase cnn =
            db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
        sesion.ConfTipoCambio = 20;
        llenar(cnn);
        // Opened after the load has been committed, so this second connection sees the full
        // tables; read-only, since it only runs searches.
        sqlite3_open_v2(archivo.toUtf8().constData(), &crudo, SQLITE_OPEN_READONLY, nullptr);
        // SQLite keeps custom SQL functions per connection, so the raw handle needs its own
        // registration before it can prepare a statement that calls them.
        db::registerFunctions(crudo);
    }

    void llenar(const QSqlDatabase& cnn)
    {
        // The fixed seed repeats the same number sequence on each run, which keeps the row counts
        // and times of one build comparable between runs.
        std::mt19937 azar(7);
        // The list is taken by reference so that it stays an array: std::size then gives its
        // length, and the remainder is always a valid index.
        const auto de = [&azar](const auto& lista) {
            return QString::fromUtf8(lista[azar() % std::size(lista)]);
        };
        // One transaction for the whole load; without it each insert would be committed on its
        // own, which is very slow in SQLite.
        db::TransactionGuard transaccion(cnn);
        for (int f = 1; f <= 40; ++f)
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:id, :nombre)"),
                     {{QStringLiteral("id"), f}, {QStringLiteral("nombre"), QStringLiteral("Familia %1").arg(f)}});
        QSqlQuery alta = db::prepare(
            cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Descripcion, Precio1, Precio2, Precio3, "
                                "Familia, CodigoDeBarras, IEPS, Dolares, Existencia) VALUES (:id, :nombre, :descripcion, "
                                ":p1, :p2, :p3, :familia, :barras, :ieps, :dolares, :existencia)"));
        for (int i = 1; i <= Productos; ++i) {
            // Prices run from 5.00 to 504.99: a draw of 12345 gives 5 + 123.45 = 128.45.
            const double precio = 5 + static_cast<double>(azar() % 50000) / 100;
            // The barcode is 750 and the id padded to ten digits, so it is unique: 42 becomes
            // 7500000000042. Every tenth product has an IEPS of 8 and every fiftieth is flagged in
            // dollars, so product 50 has both.
            db::run(alta, {{QStringLiteral("id"), i},
                           {QStringLiteral("nombre"), de(Palabras) + u' ' + de(Palabras) + u' ' + de(Marcas) + u' ' + de(Medidas)},
                           {QStringLiteral("descripcion"), QStringLiteral("Artículo %1").arg(i)},
                           {QStringLiteral("p1"), precio},
                           {QStringLiteral("p2"), precio * 0.95},
                           {QStringLiteral("p3"), precio * 0.9},
                           {QStringLiteral("familia"), 1 + static_cast<int>(azar() % 40)},
                           {QStringLiteral("barras"), QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0'))},
                           {QStringLiteral("ieps"), i % 10 == 0 ? 8 : 0},
                           {QStringLiteral("dolares"), i % 50 == 0 ? 1 : 0},
                           {QStringLiteral("existencia"), static_cast<int>(azar() % 100)}});
        }
        transaccion.commit();
    }
};

Catalogo& catalogo()
{
    // A function-local static is built on the first call, hence after main has created the
    // QApplication, and not while the benchmarks are being registered at program start.
    static Catalogo c;
    return c;
}

products::TSentencia busqueda(const char* texto)
{
    products::TCriteriosPorNombre criterios;
    criterios.Nombre = QString::fromUtf8(texto);
    return products::BusquedaPorNombre(criterios);
}

void Finder(benchmark::State& state, const char* texto)
{
    // Called for its effect: it opens the named connection used below and keeps the building of
    // the catalogue out of the timing.
    catalogo();
    const products::TSentencia sentencia = busqueda(texto);
    products::TResultadoBusqueda resultado(products::ColumnasDeProductos());
    resultado.CalcularPrecios(16);
    int renglones = 0;
    for (auto _ : state) {
        resultado.Abrir(core::Conexion(QLatin1String(core::CnnPrincipal)), sentencia);
        resultado.LeerTodo();
        renglones = resultado.rowCount();
        // The prices of the rows a grid shows at once.
        for (int i = 0; i < std::min(renglones, 30); ++i)
            benchmark::DoNotOptimize(resultado.Valor(i, QStringLiteral("Precio1CIVA")));
    }
    state.counters["renglones"] = renglones;
}

void Bare(benchmark::State& state, const char* texto)
{
    sqlite3* crudo = catalogo().crudo;
    const products::TSentencia sentencia = busqueda(texto);
    const std::string sql = sentencia.Sql.toStdString();
    // The bindings below use SQLITE_STATIC, so SQLite keeps pointers into these strings; the map
    // must stay unchanged until the statement is finalized. The colon is added because
    // sqlite3_bind_parameter_index looks a parameter up by its name with the prefix.
    std::map<std::string, std::string> valores;
    for (auto it = sentencia.Parametros.cbegin(); it != sentencia.Parametros.cend(); ++it)
        valores[":" + it.key().toStdString()] = it.value().toString().toStdString();
    int renglones = 0;
    for (auto _ : state) {
        sqlite3_stmt* paso = nullptr;
        // Prepared inside the loop, so parsing and planning the statement count in every
        // iteration.
        sqlite3_prepare_v2(crudo, sql.c_str(), -1, &paso, nullptr);
        for (const auto& [nombre, valor] : valores)
            sqlite3_bind_text(paso, sqlite3_bind_parameter_index(paso, nombre.c_str()), valor.c_str(), -1, SQLITE_STATIC);
        renglones = 0;
        while (sqlite3_step(paso) == SQLITE_ROW) {
            // Asking for each column as text makes SQLite produce the value; stepping alone would
            // leave part of the reading out.
            for (int c = 0; c < sqlite3_column_count(paso); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(paso, c));
            ++renglones;
        }
        sqlite3_finalize(paso);
    }
    // The same counter as in Finder: equal counts show that both sides went over the same number
    // of rows.
    state.counters["renglones"] = renglones;
}

// The second argument becomes part of the name, here "Finder/UnaPalabra", which is the key
// Cocientes looks for.
BENCHMARK_CAPTURE(Finder, UnaPalabra, "café")->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Bare, UnaPalabra, "café")->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Finder, DosPalabras, "leche lala")->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Bare, DosPalabras, "leche lala")->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));

void Cocientes(const Medianas& medianas)
{
    for (const char* caso : {"UnaPalabra", "DosPalabras"}) {
        const std::string finder = std::string("Finder/") + caso;
        const std::string bare = std::string("Bare/") + caso;
        // A command-line filter can leave out either side; a case without both medians has no
        // ratio and is skipped.
        if (!medianas.count(finder) || !medianas.count(bare))
            continue;
        std::printf("%s: buscador %.1f ms, SQLite sola %.1f ms\n", caso, medianas.at(finder), medianas.at(bare));
        ImprimirProporcion(std::string("buscador / SQLite sola, ") + caso, medianas.at(finder) / medianas.at(bare), 2);
    }
}

} // namespace

// Initialize takes the benchmark flags out of argv before anything runs, and the reporter passed
// to the run calls Cocientes with the medians.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
