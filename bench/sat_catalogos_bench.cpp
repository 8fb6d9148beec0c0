// Time to build the annex database with SAT's full catalogues, as the build of the shipped
// database files does it.
#include "core/SatCatalogos.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaRunner.h"

#include "Humo.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The benchmark sits in bench/ of the source tree.
const QString kSourceDir = QDir::cleanPath(QStringLiteral(__FILE__ "/../.."));

void BM_CargarCatalogosSATCompletos(benchmark::State& state)
{
    const QString nombre = QStringLiteral("bench");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Ane_Caja.mdb"));
        zant::db::createDatabaseFile(archivo, {kSourceDir + "/db/annex.sql"});
        {
            const QSqlDatabase db =
                zant::db::openConnection(nombre, zant::db::buildConnectionRule(archivo, {}));
            state.ResumeTiming();
            CargarCatalogosSAT(db, kSourceDir + "/db/sat");
            state.PauseTiming();
        }
        zant::db::closeConnection(nombre);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CargarCatalogosSATCompletos)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
