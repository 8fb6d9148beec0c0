// The Excel import and the journal export against the bare statements they stand on, on both
// engines: 50,000 products loaded by the delete-all mode and changed by the update mode, and
// 50,000 customers loaded, each through its rule (the converted sheet written as one document
// of the save frame) against the same deletes, inserts or updates in one plain transaction; the
// journal of 100,000 notes (lines built from the grouped statement) against reading that
// statement alone. Target: at most twice the bare run each.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/files/Workbook.h"
#include "settings/importacion/ImportacionClientes.h"
#include "settings/importacion/ImportacionProductos.h"
#include "settings/poliza/PolizaExterna.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;
using settings::TModoImportacion;

namespace {

// Runs eight benchmarks per engine, in pairs: one goes through the program's import or journal
// code, the other does the matching work with plain statements, and the ratio of their medians is
// printed. main builds one test database per engine, kept in a global array indexed by engine, and
// hands it the function that fills in the sales. The benchmarks of an engine share its tables and
// leave their rows behind, so their order matters: the product updates find their rows by the
// barcodes that the loads before them wrote. An engine that is not ready registers nothing, and
// its ratios are then left out.
const int Renglones = Medida(50000, 500);
const int Notas = Medida(100000, 1000);

// The sheets as the reader gives them: every cell a text.
files::WorkbookSheet HojaDeProductos(double precio)
{
    // The barcodes depend only on the row number, 7500000000001 for the first, so sheets made with
    // different prices describe the same products. The update benchmarks rely on this to find the
    // rows written by the load.
    files::WorkbookSheet hoja;
    hoja.columns = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Costo")};
    for (int i = 1; i <= Renglones; ++i)
        hoja.rows.append({QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Artículo %1").arg(i),
                          QString::number(precio), QStringLiteral("7")});
    return hoja;
}

files::WorkbookSheet HojaDeClientes()
{
    files::WorkbookSheet hoja;
    hoja.columns = {QStringLiteral("Nombre"), QStringLiteral("RFC"), QStringLiteral("Limite")};
    for (int i = 1; i <= Renglones; ++i)
        hoja.rows.append({QStringLiteral("Cliente %1").arg(i), QStringLiteral("XAXX0101%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("1000")});
    return hoja;
}

// Each pair goes from the importer's field to the column heading of the sheet. The right-hand
// names must match the headings set in HojaDeProductos.
const settings::TMapeo MapeoProductos{{QStringLiteral("CodigoBarras"), QStringLiteral("Codigo")},
                                      {QStringLiteral("NombreProducto"), QStringLiteral("Nombre")},
                                      {QStringLiteral("Precio1"), QStringLiteral("Precio")},
                                      {QStringLiteral("Costo"), QStringLiteral("Costo")}};
// The right-hand names must likewise match the headings of HojaDeClientes.
const settings::TMapeo MapeoClientes{{QStringLiteral("TxtCNombre"), QStringLiteral("Nombre")},
                                     {QStringLiteral("TxtCRFC"), QStringLiteral("RFC")},
                                     {QStringLiteral("TxtCLimiteCredito"), QStringLiteral("Limite")}};

// Writes the notes the journal benchmarks group, each with one line of its own. Both statements
// are prepared once and run again for every note, within a single transaction, so that the filling
// stays short next to the measuring.
void LlenarVentas(QSqlDatabase& cnn)
{
    db::TransactionGuard carga(cnn);
    QSqlQuery nota = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Fecha, Tipo, Cliente, Credito, Total, SubTotal, "
                                                     "TotalIVA, TotalIEPS) VALUES (:id, :fecha, 'Venta', :cliente, :credito, 116, 100, 16, 0)"));
    QSqlQuery renglon = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Cantidad, Costo) VALUES (:id, 2, 30)"));
    for (int i = 1; i <= Notas; ++i) {
        // The notes spread over 60 days, from January 1 to February 29, 2024, all inside the year
        // the journal benchmarks ask for. Note 75 falls on day offset 15, January 16, at 10:15,
        // for customer 25 and on credit, since 75 is a multiple of 5.
        const QDate dia = QDate(2024, 1, 1).addDays(i % 60);
        db::run(nota, {{QStringLiteral("id"), i},
                       {QStringLiteral("fecha"), dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                       {QStringLiteral("cliente"), i % 50},
                       {QStringLiteral("credito"), i % 5 == 0 ? 1 : 0}});
        db::run(renglon, {{QStringLiteral("id"), i}});
    }
    carga.commit();
}

struct TBase
{
    std::unique_ptr<BaseDePrueba> base;
    // The pointer is empty until main fills it, so it is checked before the database itself is
    // asked.
    bool listo() const { return base && base->listo(); }
};
TBase bases[2];

void CargaPorLaRegla(benchmark::State& state, Motor motor)
{
    // Built before the loop, so making the sheet is not part of the time measured.
    const files::WorkbookSheet hoja = HojaDeProductos(10);
    for (auto _ : state) {
        // A new importer in each iteration, so that none starts with what the previous one had
        // read. Leer takes in the sheet and must come before Guardar, which writes to the
        // database; both are timed.
        settings::TImportacionProductos importacion(TModoImportacion::BorrarTodo, MapeoProductos);
        importacion.Leer(hoja, bases[motor].base->cnn);
        importacion.Guardar(bases[motor].base->cnn);
    }
}

void CargaDirecta(benchmark::State& state, Motor motor)
{
    const files::WorkbookSheet hoja = HojaDeProductos(10);
    QSqlDatabase& cnn = bases[motor].base->cnn;
    for (auto _ : state) {
        // The deletes and the inserts share one transaction: the table is emptied and refilled in
        // a single commit, and a failure halfway would not leave it half loaded.
        db::TransactionGuard carga(cnn);
        for (const char* borrado : {"DELETE FROM tbl_app_productos", "DELETE FROM tbl_app_familias", "DELETE FROM tbl_app_proveedores"})
            db::exec(cnn, QString::fromLatin1(borrado));
        QSqlQuery alta = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, CodigoDeBarras, Nombre, Precio1, Costo, "
                                                         "Familia, Proveedor, Minimo, Maximo, UnidadSAT) VALUES (:id, :c, :n, :p, :k, 1, 1, 5, 10, 'H87')"));
        // Ids follow the position in the sheet, starting at 1, which cannot collide because the
        // table has just been emptied. The cells are texts, so turning price and cost into numbers
        // is counted in this side's time too.
        for (int i = 0; i < hoja.rows.size(); ++i)
            db::run(alta, {{QStringLiteral("id"), i + 1}, {QStringLiteral("c"), hoja.rows[i][0]}, {QStringLiteral("n"), hoja.rows[i][1]},
                           {QStringLiteral("p"), hoja.rows[i][2].toDouble()}, {QStringLiteral("k"), hoja.rows[i][3].toDouble()}});
        carga.commit();
    }
}

void CambioPorLaRegla(benchmark::State& state, Motor motor)
{
    const files::WorkbookSheet hojas[2] = {HojaDeProductos(11), HojaDeProductos(12)};
    int vuelta = 0;
    for (auto _ : state) {
        settings::TImportacionProductos importacion(TModoImportacion::Actualizar, MapeoProductos);
        importacion.Leer(hojas[vuelta++ % 2], bases[motor].base->cnn);
        importacion.Guardar(bases[motor].base->cnn);
    }
}

void CambioDirecto(benchmark::State& state, Motor motor)
{
    const files::WorkbookSheet hoja = HojaDeProductos(13);
    QSqlDatabase& cnn = bases[motor].base->cnn;
    for (auto _ : state) {
        db::TransactionGuard cambio(cnn);
        // The barcode is set to the very value it was matched by, so the products keep their codes
        // and can be found again by the next run, while the column still takes part in the write.
        // The update changes nothing if no load has run before it.
        QSqlQuery q = db::prepare(cnn, QStringLiteral("UPDATE tbl_app_productos SET Precio1 = :p, Costo = :k, CodigoDeBarras = :c "
                                                      "WHERE CodigoDeBarras = :c"));
        for (const QStringList& r : hoja.rows)
            db::run(q, {{QStringLiteral("p"), r[2].toDouble()}, {QStringLiteral("k"), r[3].toDouble()}, {QStringLiteral("c"), r[0]}});
        cambio.commit();
    }
}

void ClientesPorLaRegla(benchmark::State& state, Motor motor)
{
    const files::WorkbookSheet hoja = HojaDeClientes();
    for (auto _ : state) {
        // The customers' Leer needs only the sheet, unlike the products' one, which is also given
        // the connection.
        settings::TImportacionClientes importacion(TModoImportacion::BorrarTodo, MapeoClientes);
        importacion.Leer(hoja);
        importacion.Guardar(bases[motor].base->cnn);
    }
}

void ClientesDirecto(benchmark::State& state, Motor motor)
{
    const files::WorkbookSheet hoja = HojaDeClientes();
    QSqlDatabase& cnn = bases[motor].base->cnn;
    for (auto _ : state) {
        // As with the products, emptying and refilling the table is one commit, and the ids can
        // start again at 1 in every iteration.
        db::TransactionGuard carga(cnn);
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_clientes"));
        QSqlQuery alta = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, RFC, LimiteCredito, Categoria, Descuento) "
                                                         "VALUES (:id, :n, :r, :l, 1, 0)"));
        for (int i = 0; i < hoja.rows.size(); ++i)
            db::run(alta, {{QStringLiteral("id"), i + 1}, {QStringLiteral("n"), hoja.rows[i][0]}, {QStringLiteral("r"), hoja.rows[i][1]},
                           {QStringLiteral("l"), hoja.rows[i][2].toDouble()}});
        carga.commit();
    }
}

void PolizaPorLaRegla(benchmark::State& state, Motor motor)
{
    for (auto _ : state) {
        // The groups are read from the database and turned into lines in the same step, so the
        // time covers both.
        const QStringList lineas = settings::LineasDePoliza(
            settings::GruposDeVentas(bases[motor].base->cnn, QDate(2024, 1, 1), QDate(2024, 12, 31)), QStringLiteral("MI TIENDA"));
        benchmark::DoNotOptimize(lineas.size());
    }
}

// The grouped statement alone, its rows read.
void PolizaDirecta(benchmark::State& state, Motor motor)
{
    for (auto _ : state) {
        // The same call with the same dates as in PolizaPorLaRegla, so what the ratio shows above
        // 1 is the cost of building the lines.
        const QList<settings::TGrupoDeVentas> grupos =
            settings::GruposDeVentas(bases[motor].base->cnn, QDate(2024, 1, 1), QDate(2024, 12, 31));
        // The size is handed to DoNotOptimize so that the compiler cannot treat the result as
        // unused.
        benchmark::DoNotOptimize(grupos.size());
    }
}

void Registrar()
{
    for (const Motor motor : {Archivo, EnServidor}) {
        // Without a server its benchmarks are not registered at all, and those on the file still
        // run.
        if (!bases[motor].listo()) continue;
        const std::string m = NombreDelMotor[motor];
        const auto registrar = [&](const std::string& nombre, void (*f)(benchmark::State&, Motor)) {
            // One iteration per repetition: each repetition is a single full pass, and the median
            // is taken over the repetitions. The engine is passed on to the function as its second
            // argument.
            benchmark::RegisterBenchmark((nombre + "/" + m).c_str(), f, motor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Medida(3, 1));
        };
        // The loads come before the updates because these need the products in the table; moving
        // them would leave the updates with no rows to change.
        registrar("CargaPorLaRegla", CargaPorLaRegla);
        registrar("CargaDirecta", CargaDirecta);
        registrar("CambioPorLaRegla", CambioPorLaRegla);
        registrar("CambioDirecto", CambioDirecto);
        registrar("ClientesPorLaRegla", ClientesPorLaRegla);
        registrar("ClientesDirecto", ClientesDirecto);
        registrar("PolizaPorLaRegla", PolizaPorLaRegla);
        registrar("PolizaDirecta", PolizaDirecta);
    }
}

void Cocientes(const Medianas& medianas)
{
    for (const Motor motor : {Archivo, EnServidor}) {
        const std::string m = NombreDelMotor[motor];
        for (const auto& [regla, directa, que] : {std::tuple{"CargaPorLaRegla", "CargaDirecta", "carga de productos"},
                                                  std::tuple{"CambioPorLaRegla", "CambioDirecto", "actualización de productos"},
                                                  std::tuple{"ClientesPorLaRegla", "ClientesDirecto", "carga de clientes"},
                                                  std::tuple{"PolizaPorLaRegla", "PolizaDirecta", "póliza de ventas"}}) {
            // Builds the names just as Registrar does, function name, slash, engine name; if the
            // two differ, the ratio silently disappears from the output.
            const std::string a = std::string(regla) + "/" + m, b = std::string(directa) + "/" + m;
            // Either median can be absent, because the engine was not ready or a filter left the
            // benchmark out. With 900 ms by the rule and 600 ms directly, the ratio printed is 1.5
            // against the target of 2.
            if (medianas.count(a) && medianas.count(b))
                ImprimirProporcion(std::string(que) + " por la regla / directa (" + m + ")", medianas.at(a) / medianas.at(b), 2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each engine gets a connection name of its own, made from its number, so that both databases
    // can be open at once.
    for (const Motor motor : {Archivo, EnServidor})
        bases[motor].base = std::make_unique<BaseDePrueba>(motor, QStringLiteral("importacion_%1").arg(int(motor)),
                                                           QStringLiteral("zb_importacion"), &LlenarVentas);
    if (!bases[EnServidor].listo()) std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    Registrar();
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    // The array is global and would otherwise be destroyed after main returns, when the
    // QApplication is already gone; the databases are released here while it still exists.
    for (auto& b : bases) b.base.reset();
    return 0;
}
