// Our database layer against the raw SQLite C API on a catalogue of 100,000 products: one-row
// lookups by an indexed code, and 100,000 inserts in one transaction, each statement prepared once
// and run with its parameters the layer's way (db::run with the values). The last lines print how
// many times slower the layer is (target: under 2).

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The fill, the lookup picks and both insert benchmarks share this count, so a code picked from 0
// to rowCount - 1 is one the fill wrote.
const int rowCount = Medida(100000, 1000);
const int lookupsPerIteration = Medida(1000, 10);
// Fixed iteration count of the insert benchmarks. It also becomes part of their reported names,
// which Finalize rebuilds to find their times.
const int insertRuns = Medida(3, 1);

// Starts with a drop so that one script serves the first fill and each rebuild. The index takes
// the NOCASE collation of its column, which lets the equality search on Codigo use it.
const char* const createTable =
    "DROP TABLE IF EXISTS Producto;"
    "CREATE TABLE Producto (Id INTEGER PRIMARY KEY AUTOINCREMENT, Codigo TEXT COLLATE NOCASE, "
    "Nombre TEXT COLLATE NOCASE, Precio REAL);"
    "CREATE INDEX IX_Producto_Codigo ON Producto (Codigo);";

// The raw code binds by position (:codigo is 1, :nombre 2, :precio 3) and the layer by name, so
// reordering the placeholders would change what the raw inserts store.
const char* const insertSql = "INSERT INTO Producto (Codigo, Nombre, Precio) VALUES (:codigo, :nombre, :precio)";
const char* const lookupSql = "SELECT Id, Nombre, Precio FROM Producto WHERE Codigo = :codigo";

QString code(int i)
{
    // Pads to ten digits, so each code has 13 characters and differs from the others: 42 gives
    // 7500000000042.
    return QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0'));
}

QString name(int i)
{
    return QStringLiteral("Producto de prueba número %1").arg(i);
}

double price(int i)
{
    // The divisor is a double to keep the quarters: 1003 leaves 3, and 3 / 4.0 gives 10.75. Prices
    // run from 10 to 259.75 and repeat every 1000 rows.
    return 10.0 + (i % 1000) / 4.0;
}

// The database file, its connection ("cnn") and a raw handle on the same file.
struct Catalogue
{
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    // The same codes in the same order in both forms, so that the raw lookups pay for no text
    // conversion inside the timed loop.
    std::vector<QString> lookupCodes;
    std::vector<std::string> lookupCodesUtf8;

    Catalogue()
    {
        path = dir.filePath(QStringLiteral("Catalogo.mdb"));
        zant::db::createDatabaseFile(path, {});
        zant::db::openConnection(QStringLiteral("cnn"), zant::db::buildConnectionRule(path, QString()));
        // Opened without SQLITE_OPEN_CREATE, so the file must exist by now; createDatabaseFile has
        // to come first.
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // The synchronous setting belongs to the connection that runs it, so this line sets it for
        // the raw handle and not for "cnn".
        sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        fillRaw();
        // The fixed seed repeats the same picks from run to run. The upper bound is inclusive,
        // hence rowCount - 1, and a code may be picked more than once.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> pick(0, rowCount - 1);
        for (int i = 0; i < lookupsPerIteration; ++i) {
            lookupCodes.push_back(code(pick(random)));
            lookupCodesUtf8.push_back(lookupCodes.back().toStdString());
        }
    }

    // Runs outside any transaction, so each statement commits by itself and leaves the file free
    // for the transaction that follows. Dropping the table also restarts its AUTOINCREMENT Ids.
    void recreate() { sqlite3_exec(raw, createTable, nullptr, nullptr, nullptr); }

    void fillRaw()
    {
        recreate();
        // Takes the write lock at once and gathers the rows into a single commit; without it each
        // insert would be its own transaction.
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, insertSql, -1, &insert, nullptr);
        for (int i = 0; i < rowCount; ++i) {
            const std::string c = code(i).toStdString();
            const std::string n = name(i).toStdString();
            // SQLITE_TRANSIENT makes SQLite copy the text, since c and n are destroyed at the end
            // of each pass.
            sqlite3_bind_text(insert, 1, c.data(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, price(i));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }

    static Catalogue& instance()
    {
        // Built on the first call, by whichever benchmark runs first, and before that benchmark's
        // timed loop, so the fill is not measured.
        static Catalogue catalogue;
        return catalogue;
    }
};

// As a screen looks products up: one prepared statement, run per code with its value.
void LookupLayer(benchmark::State& state)
{
    // Must come before the connection is fetched by name: the constructor of the catalogue is what
    // opens "cnn".
    Catalogue& catalogue = Catalogue::instance();
    const QSqlDatabase cnn = QSqlDatabase::database(QStringLiteral("cnn"));
    QSqlQuery lookup = zant::db::prepare(cnn, QString::fromLatin1(lookupSql));
    double total = 0;
    for (auto _ : state) {
        for (const QString& c : catalogue.lookupCodes) {
            zant::db::run(lookup, {{QStringLiteral(":codigo"), c}});
            if (lookup.next()) {
                total += lookup.value(0).toLongLong();
                // Building the QString counts as part of the layer's cost; the raw lookup only
                // takes the pointer to SQLite's text. DoNotOptimize keeps the unused result from
                // being dropped.
                benchmark::DoNotOptimize(lookup.value(1).toString());
                total += lookup.value(2).toDouble();
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * lookupsPerIteration);
}

void LookupRaw(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::instance();
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(catalogue.raw, lookupSql, -1, &lookup, nullptr);
    double total = 0;
    for (auto _ : state) {
        for (const std::string& c : catalogue.lookupCodesUtf8) {
            // No copy is needed here, because the strings live in the catalogue and outlast the
            // statement.
            sqlite3_bind_text(lookup, 1, c.data(), static_cast<int>(c.size()), SQLITE_STATIC);
            if (sqlite3_step(lookup) == SQLITE_ROW) {
                total += static_cast<double>(sqlite3_column_int64(lookup, 0));
                benchmark::DoNotOptimize(sqlite3_column_text(lookup, 1));
                total += sqlite3_column_double(lookup, 2);
            }
            // A stepped statement has to be reset before it can be bound again, whether or not it
            // found a row.
            sqlite3_reset(lookup);
        }
    }
    sqlite3_finalize(lookup);
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * lookupsPerIteration);
}

// The insert benchmarks rebuild the table they fill; the lookups read the raw-filled one, so the
// insert benchmarks run after them.
void InsertLayer(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::instance();
    const QSqlDatabase cnn = QSqlDatabase::database(QStringLiteral("cnn"));
    // Texts are made ahead so that formatting them is not timed; only price(i) is computed inside
    // the loop, as in InsertRaw.
    std::vector<QString> codes, names;
    for (int i = 0; i < rowCount; ++i) {
        codes.push_back(code(i));
        names.push_back(name(i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.recreate();
        state.ResumeTiming();
        // Begins after the rebuild, which writes through the other connection. Declared before the
        // query, the guard is destroyed after it.
        zant::db::TransactionGuard transaction(cnn);
        QSqlQuery insert = zant::db::prepare(cnn, QString::fromLatin1(insertSql));
        for (int i = 0; i < rowCount; ++i)
            zant::db::run(insert, {{QStringLiteral(":codigo"), codes[i]},
                                   {QStringLiteral(":nombre"), names[i]},
                                   {QStringLiteral(":precio"), price(i)}});
        // The commit is inside the timed part, like the COMMIT of InsertRaw, so both times include
        // writing the file.
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void InsertRaw(benchmark::State& state)
{
    Catalogue& catalogue = Catalogue::instance();
    std::vector<std::string> codes, names;
    for (int i = 0; i < rowCount; ++i) {
        codes.push_back(code(i).toStdString());
        names.push_back(name(i).toStdString());
    }
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.recreate();
        state.ResumeTiming();
        sqlite3_exec(catalogue.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(catalogue.raw, insertSql, -1, &insert, nullptr);
        for (int i = 0; i < rowCount; ++i) {
            // SQLITE_STATIC is enough because codes and names stay unchanged until the loop ends,
            // unlike the temporaries in fillRaw.
            sqlite3_bind_text(insert, 1, codes[i].data(), static_cast<int>(codes[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, names[i].data(), static_cast<int>(names[i].size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, price(i));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(catalogue.raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Benchmarks run in the order they are registered, so these lines are what keeps the lookups ahead
// of the rebuilds.
BENCHMARK(LookupRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(insertRuns);
BENCHMARK(InsertLayer)->Unit(benchmark::kMillisecond)->Iterations(insertRuns);

// Prints the usual table, then each layer benchmark's time against its raw counterpart.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Time per iteration, in the unit the benchmark was registered with. Both members of a
        // pair must use the same unit for their ratio to mean anything.
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A fixed iteration count is appended to the benchmark's name: with insertRuns at 3, the
        // key is InsertRaw/iterations:3.
        const std::string runs = "/iterations:" + std::to_string(insertRuns);
        const std::pair<std::string, std::string> pairs[] = {{"LookupLayer", "LookupRaw"},
                                                             {"InsertLayer" + runs, "InsertRaw" + runs}};
        for (const auto& [layer, raw] : pairs) {
            // A filter on the command line can leave out either benchmark, and then the pair is
            // skipped. Otherwise 3000 over 2000 microseconds gives 1.5.
            if (times_.count(layer) && times_.count(raw))
                ImprimirProporcion(layer + " / " + raw, times_[layer] / times_[raw], 2);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers need an application object; the catalogue is built later, inside the first
    // benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
