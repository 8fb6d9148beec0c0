// A scan at the counter: the barcode lookup through TProducto followed by CalcularPartida,
// against the bare indexed lookup of the same row prepared once, on catalogues of 1,000 to
// 100,000 products (with one extra barcode per five products).

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "products/ZANT_Producto.h"

#include "Humo.h"
#include "Proporcion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace zant;

namespace {

// Holds the temporary folder for all the catalogues. The static is made on the first call and
// destroyed after main returns, which removes the folder with its files.
QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

QString carpetaDelProyecto()
{
    // The path is worked out as text: from /p/bench/scan_bench.cpp the two ".." drop the file name
    // and then bench, leaving /p, where the db scripts are looked up.
    return QDir::cleanPath(QStringLiteral(__FILE__ "/../.."));
}

QString barras(int id)
{
    // Pads id with zeros to 11 digits after the prefix: 42 gives 7500000000042. The load and the
    // benchmarks share it, so a scanned code matches a stored one.
    return QStringLiteral("75%1").arg(id, 11, 10, QChar(u'0'));
}

// One catalogue per size, built once and left on the connections "cnn" and "CnnAne".
void catalogo(int productos)
{
    // Size of the catalogue last loaded, 0 before the first. The library may call a benchmark
    // function several times while it settles the iteration count, and this spares those calls the
    // load. Just one size is remembered: going from 100,000 back to 1,000 builds again.
    static int actual = 0;
    if (actual == productos)
        return;
    const QString principal = carpeta().filePath(QStringLiteral("ZANT_Caja_%1.mdb").arg(productos));
    const QString anexa = carpeta().filePath(QStringLiteral("ZANT_Ane_Caja.mdb"));
    // The annex does not depend on the size, so it is made and connected once and then shared by
    // the later sizes.
    if (!QFile::exists(anexa)) {
        db::createDatabaseFile(anexa, {carpetaDelProyecto() + QStringLiteral("/db/annex.sql")});
        db::openConnection(core::CnnAnexa, db::buildConnectionRule(anexa, QString()));
        // The key that all the products below carry in ClaveSAT.
        db::exec(core::Conexion(core::CnnAnexa),
                 QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Estimulo) "
                                "VALUES ('01010101', 0)"));
    }
    db::createDatabaseFile(principal, {carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
    db::openConnection(core::CnnPrincipal, db::buildConnectionRule(principal, QString()));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // One transaction takes the whole load: 120,000 inserts for 100,000 products.
    db::TransactionGuard carga(cnn);
    QSqlQuery producto = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, CodigoProveedor, Precio1, "
                            "IEPS, Grabable, ClaveSAT, Existencia) VALUES (:id, :nombre, :barras, :proveedor, "
                            ":precio, 8, 1, '01010101', 50)"));
    QSqlQuery extra = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (:id, :producto, :codigo)"));
    for (int id = 1; id <= productos; ++id) {
        // Prices run from 10 to 99: product 89 costs 99 and product 90 is back at 10.
        db::run(producto, {{QStringLiteral("id"), id},
                           {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)},
                           {QStringLiteral("barras"), barras(id)},
                           {QStringLiteral("proveedor"), QStringLiteral("P-%1").arg(id)},
                           {QStringLiteral("precio"), 10 + id % 90}});
        // Product 10 gets extra row 2 with the code EX10; BM_EscaneoCodigoExtra builds its codes
        // by the same pattern.
        if (id % 5 == 0)
            db::run(extra, {{QStringLiteral("id"), id / 5},
                            {QStringLiteral("producto"), id},
                            {QStringLiteral("codigo"), QStringLiteral("EX%1").arg(id)}});
    }
    carga.commit();
    // Set after the commit, so a load that throws is not taken for a finished one on the next
    // call.
    actual = productos;
}

// The real limit: the same lookup as the sale's, prepared once and run again for each scan.
void BM_BusquedaPreparada(benchmark::State& state)
{
    const int productos = static_cast<int>(state.range(0));
    catalogo(productos);
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Prepared ahead of the loop, which keeps the preparation out of the measured time.
    QSqlQuery q = db::prepare(
        cnn, QStringLiteral("SELECT Id, Nombre, Precio1, Precio2, Precio3, Precio4, Precio5, Costo, Grabable, IEPS, "
                            "ISH, Dolares, MayoreoP2, MayoreoP2Cantidad, MayoreoP3, MayoreoP3Cantidad, MayoreoP4, "
                            "MayoreoP4Cantidad, MayoreoP5, MayoreoP5Cantidad, Pesado, Existencia, CodigoDeBarras, "
                            "Fraccional, TipoProducto, PrecioManual, Inactivo, TiempoResurtido, TasaCero, ClaveSAT, "
                            "BloquearDescuentos, TipoIEPS FROM Tbl_app_Productos "
                            "WHERE (Inactivo = 0 AND CodigoDeBarras = :c) ORDER BY Id LIMIT 1"));
    int i = 0;
    for (auto _ : state) {
        const int id = 1 + (i++ * 7919) % productos;
        db::run(q, {{QStringLiteral("c"), barras(id)}});
        // next() moves onto the row, so it has to come before value(2), which is Precio1.
        // DoNotOptimize keeps the compiler from dropping results that nobody reads.
        benchmark::DoNotOptimize(q.next());
        benchmark::DoNotOptimize(q.value(2).toDouble());
        // Releases the result but keeps the statement prepared for the next turn.
        q.finish();
    }
}

// Times a whole scan: the TProducto is built and destroyed inside the loop, so its own cost
// counts, and the price it reads goes into CalcularPartida.
void BM_EscaneoConTProducto(benchmark::State& state)
{
    const int productos = static_cast<int>(state.range(0));
    catalogo(productos);
    int i = 0;
    for (auto _ : state) {
        const int id = 1 + (i++ * 7919) % productos;
        TProducto producto;
        if (!producto.SelProductoParaVenta(barras(id), TTipoSeleccion::ZTT_CodigoDeBarras))
            state.SkipWithError("producto no encontrado");
        benchmark::DoNotOptimize(producto.CalcularPartida(1, producto.Precio1(), 16, 0));
    }
}

// The same scan by a code from tbl_app_CodigosDeBarras instead of the product's own barcode, hence
// the other selection type.
void BM_EscaneoCodigoExtra(benchmark::State& state)
{
    const int productos = static_cast<int>(state.range(0));
    catalogo(productos);
    int i = 0;
    for (auto _ : state) {
        const int id = 5 * (1 + (i++ * 7919) % (productos / 5));
        TProducto producto;
        if (!producto.SelProductoParaVenta(QStringLiteral("EX%1").arg(id), TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario))
            state.SkipWithError("producto no encontrado");
        benchmark::DoNotOptimize(producto.CalcularPartida(1, producto.Precio1(), 16, 0));
    }
}

} // namespace

// The catalogue sizes; the smoke run takes the smallest only.
void Tamanos(benchmark::internal::Benchmark* b)
{
    for (const int productos : {1000, 10000, 100000})
        if (productos == 1000 || !CorridaDeHumo())
            b->Arg(productos);
}

// The order matters: the prepared lookup must be measured before BM_EscaneoConTProducto, because
// TReporteDeProporciones divides by times it has already received. The extra code benchmark gets
// no ratio.
BENCHMARK(BM_BusquedaPreparada)->Apply(Tamanos);
BENCHMARK(BM_EscaneoConTProducto)->Apply(Tamanos);
BENCHMARK(BM_EscaneoCodigoExtra)->Arg(Medida(100000, 1000));

// Prints the ratio of a scan through TProducto to the prepared lookup for every size (target: 3
// at most, the same from 1,000 to 100,000 products).
class TReporteDeProporciones : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string nombre = run.benchmark_name();
            const auto barra = nombre.find('/');
            // The size is read from the name: BM_EscaneoConTProducto/1000 gives 1000. stoi throws
            // when no number follows, so a benchmark registered here needs its size as the first
            // argument.
            const int tamano = std::stoi(nombre.substr(barra + 1));
            const double t = run.GetAdjustedRealTime();
            // A prepared lookup stores its time as the base for its size. A scan is compared when
            // that base exists, so a filter that leaves the lookups out prints no ratio. With 30
            // against 12 the ratio is 2.5, within the 3.
            if (nombre.rfind("BM_BusquedaPreparada", 0) == 0)
                base_[tamano] = t;
            else if (nombre.rfind("BM_EscaneoConTProducto", 0) == 0 && base_.count(tamano))
                ImprimirProporcion("escaneo / búsqueda preparada con " + std::to_string(tamano) + " productos",
                                   t / base_[tamano], 3);
        }
    }

private:
    std::map<int, double> base_;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeProporciones reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    // Closed while the application object still lives and before the temporary folder that holds
    // the database files is removed.
    db::closeConnection(core::CnnPrincipal);
    db::closeConnection(core::CnnAnexa);
    return 0;
}
