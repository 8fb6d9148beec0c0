// The global search's whole pass over 100,000 products and 100,000 customers (four kinds, every
// entry added to the window's tree), for a rare word and for one in 1 % of the rows, against the
// bare SQLite statements of the same kinds stepped over every row. The last lines print the
// medians and the ratio (targets: within 100 ms, at most 2 times the bare statements).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/busqueda/Buscar.h"
#include "core/busqueda/BusquedaGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"

#include <QApplication>

#include <memory>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <string>

using namespace zant;

namespace {

// The smoke run's 1,000 rows hold the rare word in product 7 and in no customer; the full run has
// it in 10 rows of each table.
const int Renglones = Medida(100000, 1000);

// Neither searched word is in these lists, so the number of matching names depends on the marks
// llenar adds, not on the random draw.
const char* const Palabras[] = {"Aceite", "Arroz", "Atún", "Azúcar", "Café", "Cereal", "Chile", "Crema", "Frijol",
                                "Galleta", "Harina", "Jabón", "Leche", "Pasta", "Queso", "Sal", "Salsa", "Sopa"};
const char* const Nombres[] = {"María", "José", "Juan", "Guadalupe", "Francisco", "Rosa", "Antonio", "Carmen",
                               "Miguel", "Elena", "Pedro", "Lucía", "Ferretería", "Abarrotes", "Farmacia"};
const char* const Apellidos[] = {"Hernández", "García", "Martínez", "López", "González", "Pérez", "Rodríguez",
                                 "Sánchez", "Ramírez", "Cruz", "Flores", "Gómez"};

// In one row of 10,000, and in one of 100.
const QString PalabraRara = QStringLiteral("Xoconostle");
const QString PalabraComun = QStringLiteral("Tamarindo");

// What the benchmarks share: one filled database file, reached through the program's connection by
// the search window and through a bare SQLite handle by Bare. The order of the members matters:
// they are destroyed from last to first, so the main window goes before the installed session, and
// the folder goes last.
struct Base
{
    QTemporaryDir carpeta;
    sqlite3* crudo = nullptr;
    TSesion sesion;
    core::TSesionInstalada instalada{sesion};
    QWidget principal;
    TFrmBuscar* buscar = nullptr;

    Base()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
        const QSqlDatabase cnn =
            db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
        llenar(cnn);
        // A second, read-only handle on the same file, so Bare pays nothing for Qt's driver. It
        // sees committed rows only, which is why llenar has to finish first.
        sqlite3_open_v2(archivo.toUtf8().constData(), &crudo, SQLITE_OPEN_READONLY, nullptr);
        // SQLite keeps custom functions per connection, so those of the program's connection are
        // unknown to this handle until they are registered here too.
        db::registerFunctions(crudo);
        principal.resize(1366, 768);
        buscar = new TFrmBuscar(&principal);
        // The pass starts at once: the pause after the last key is not the search.
        buscar->findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(0);
        buscar->Mostrar();
    }

    void llenar(const QSqlDatabase& cnn)
    {
        // The fixed seed repeats the same names from one run to the next, which keeps their times
        // comparable.
        std::mt19937 azar(11);
        const auto de = [&azar](const auto& lista) { return QString::fromUtf8(lista[azar() % std::size(lista)]); };
        // Row 7 gets the rare word, rows 3, 103 and 203 the common one, and row 8 nothing. No row
        // gets both, as a number ending in 0007 does not end in 03.
        const auto marca = [](int i) {
            return i % 10000 == 7 ? u' ' + PalabraRara : i % 100 == 3 ? u' ' + PalabraComun : QString();
        };
        // One transaction for the whole load: without it SQLite would commit, and sync to disk,
        // after each insert.
        db::TransactionGuard transaccion(cnn);
        QSqlQuery producto = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:id, :n)"));
        QSqlQuery cliente = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (:id, :n)"));
        for (int i = 1; i <= Renglones; ++i) {
            db::run(producto, {{QStringLiteral("id"), i},
                               {QStringLiteral("n"), de(Palabras) + u' ' + de(Palabras) + marca(i) + QStringLiteral(" 1 kg")}});
            // The shift of 50 puts the marks on other Ids than in the products: the common word
            // falls on customer 53 and the rare one on customer 9,957.
            db::run(cliente, {{QStringLiteral("id"), i},
                              {QStringLiteral("n"), de(Nombres) + u' ' + de(Apellidos) + u' ' + de(Apellidos) + marca(i + 50)}});
        }
        transaccion.commit();
    }
};

// Made on first use and dropped before the application: its windows need it alive.
std::unique_ptr<Base> laBase;

// The first caller pays for filling the tables. The benchmarks call it before their timing loop,
// so that cost stays out of the figures.
Base& base()
{
    if (!laBase)
        laBase = std::make_unique<Base>();
    return *laBase;
}

// Times a search as the user meets it: the word is typed into the box and the event loop runs
// until the tree has its entries.
void Pasada(benchmark::State& state, const QString* palabra)
{
    TFrmBuscar* buscar = base().buscar;
    auto* caja = buscar->findChild<QLineEdit*>(QStringLiteral("SearchBox1"));
    auto* arbol = buscar->findChild<QTreeWidget*>(QStringLiteral("Resultados"));
    int entradas = 0;
    for (auto _ : state) {
        // A line edit signals a change only when its text differs, so without clearing it the
        // second iteration would type the same word and start no search.
        caja->clear();
        // The count before typing tells the new pass from earlier ones. EnCurso alone would not
        // do: it can still be false just after setText, and the wait would end before the search
        // began.
        const int antes = buscar->BusquedasIniciadas();
        caja->setText(*palabra);
        // Until the pass has ended and its last hand-over (the indicator off) is taken.
        for (;;) {
            QCoreApplication::processEvents();
            if (buscar->BusquedasIniciadas() > antes && !buscar->EnCurso())
                break;
        }
        QCoreApplication::processEvents();
        // Counted afresh in each iteration, so the counter shows the entries of one pass and not
        // their sum. Only the children count; the top-level items that hold them do not.
        entradas = 0;
        for (int i = 0; i < arbol->topLevelItemCount(); ++i)
            entradas += arbol->topLevelItem(i)->childCount();
    }
    state.counters["entradas"] = entradas;
}

// The reference: the statement of each kind is prepared, bound, stepped to its end and finalized
// inside the timed loop, with no window, thread or tree.
void Bare(benchmark::State& state, const QString* palabra)
{
    sqlite3* crudo = base().crudo;
    int renglones = 0;
    for (auto _ : state) {
        renglones = 0;
        for (const auto tipo : {core::TTipoDeResultado::Funcion, core::TTipoDeResultado::Cliente,
                                core::TTipoDeResultado::Nota, core::TTipoDeResultado::Producto}) {
            const core::TSentenciaDeBusqueda s = core::SentenciaDeBusqueda(tipo, *palabra);
            sqlite3_stmt* paso = nullptr;
            sqlite3_prepare_v2(crudo, db::engineSql(s.Sql).toStdString().c_str(), -1, &paso, nullptr);
            std::map<std::string, std::string> valores;
            // SQLite looks a parameter up by its name with the colon, which the keys of Parametros
            // lack: a key n is bound as :n. A name the statement doesn't use gets index 0, and its
            // bind fails without effect.
            for (auto it = s.Parametros.cbegin(); it != s.Parametros.cend(); ++it)
                valores[":" + it.key().toStdString()] = it.value().toString().toStdString();
            for (const auto& [nombre, valor] : valores)
                sqlite3_bind_text(paso, sqlite3_bind_parameter_index(paso, nombre.c_str()), valor.c_str(), -1,
                                  SQLITE_TRANSIENT);
            while (sqlite3_step(paso) == SQLITE_ROW) {
                // Reading each column as text makes SQLite produce the values, as a caller showing
                // them would need; stepping alone could skip that work.
                for (int c = 0; c < sqlite3_column_count(paso); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(paso, c));
                ++renglones;
            }
            sqlite3_finalize(paso);
        }
    }
    state.counters["renglones"] = renglones;
}

// What a worker spends before its first statement: its thread and its clone of the connection.
void HiloYConexion(benchmark::State& state)
{
    // The connection to be cloned must exist before the first thread starts, and its making must
    // not be timed.
    base();
    for (auto _ : state) {
        QThread* hilo = QThread::create([] {
            // A Qt database connection may be used only in the thread that made it, so the clone
            // is opened and released inside the worker.
            benchmark::DoNotOptimize(db::cloneForThread(QLatin1String(core::CnnPrincipal)).isOpen());
            db::releaseThreadClones();
        });
        hilo->start();
        // Deleting a QThread that is still running aborts the program, so the wait must come
        // before the delete.
        hilo->wait();
        delete hilo;
    }
}

// The median needs repetitions: with the smoke run's single one the library reports no aggregates,
// and Cocientes then finds nothing to print.
BENCHMARK(HiloYConexion)->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Pasada, Rara, &PalabraRara)->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Bare, Rara, &PalabraRara)->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Pasada, Comun, &PalabraComun)->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));
BENCHMARK_CAPTURE(Bare, Comun, &PalabraComun)->Unit(benchmark::kMillisecond)->Repetitions(Medida(7, 1));

// Prints each word's medians and their ratio: 90 ms for the pass and 60 ms for bare SQLite give
// 1.50, within the target of 2. The names must match those the BENCHMARK_CAPTURE lines produce,
// function and case joined by a slash.
void Cocientes(const Medianas& medianas)
{
    for (const char* caso : {"Rara", "Comun"}) {
        const std::string pasada = std::string("Pasada/") + caso;
        const std::string bare = std::string("Bare/") + caso;
        // A filter on the command line may leave out either side, and a ratio needs both.
        if (!medianas.count(pasada) || !medianas.count(bare))
            continue;
        std::printf("%s: pasada %.1f ms (objetivo <= 100 ms), SQLite sola %.1f ms\n", caso, medianas.at(pasada),
                    medianas.at(bare));
        ImprimirProporcion(std::string("pasada / SQLite sola, ") + caso, medianas.at(pasada) / medianas.at(bare), 2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    // Must stay ahead of the return: laBase is a global, so left alone it would be destroyed after
    // app, and widgets can't outlive their application.
    laBase.reset();
    return 0;
}
