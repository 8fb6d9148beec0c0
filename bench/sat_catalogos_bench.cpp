// Time to build the annex database with SAT's full catalogues, as the build of the shipped
// database files does it.
#include "core/SatCatalogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The benchmark sits in bench/ of the source tree.
const QString kSourceDir = QDir::cleanPath(QStringLiteral(__FILE__ "/../.."));

bool crearEsquema(QSqlDatabase& db)
{
    QFile esquema(kSourceDir + "/db/annex.sql");
    if (!esquema.open(QIODevice::ReadOnly))
        return false;
    for (const QString& sentencia : QString::fromUtf8(esquema.readAll()).split(';')) {
        QSqlQuery query(db);
        if (!sentencia.trimmed().isEmpty() && !query.exec(sentencia))
            return false;
    }
    return true;
}

void BM_CargarCatalogosSATCompletos(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir carpeta;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
            db.setDatabaseName(carpeta.filePath(QStringLiteral("ZANT_Ane_Caja.mdb")));
            if (!db.open() || !crearEsquema(db)) {
                state.SkipWithError("no se pudo crear la base de datos anexa");
                return;
            }
            state.ResumeTiming();
            CargarCatalogosSAT(db, kSourceDir + "/db/sat");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
}
BENCHMARK(BM_CargarCatalogosSATCompletos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
