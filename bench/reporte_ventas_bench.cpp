// The sales report's "General" run (its eight datasets read and Ventas.fr3 prepared) and the top
// sales report with the profit ranking, over a year of sales (200,000 notes, 1,000,000 lines,
// 5,000 products in 40 families), against the same statements run bare through SQLite's C
// interface on the same file (prepare, bind, step every row). Warm cache, medians of several
// runs; the last lines print the ratios (target 1.5 at most). SQLite file.

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportDataset.h"
#include "reports/ventas/RepTopVentas.h"
#include "reports/ventas/RepVentas.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace zant;

namespace {

// Times each report screen against its own SQL. Datos builds one shop database on first use, and
// the four benchmarks share it with its session and period. The "Pantalla" cases press the
// screen's accept action inside the timed loop. The "Desnudas" cases press it once untimed,
// collect the SQL and parameters it left in the datasets, then time only Desnudas over them.
// Cifras finally pairs the medians by benchmark name.
const int Notas = Medida(200000, 2000);
const int LineasPorNota = 5;
const int Productos = Medida(5000, 200);
const int Familias = 40;

// Members are destroyed in reverse order, so the installed session goes before the TSesion it was
// built from, and the folder holding the database goes last.
struct Anio
{
    QTemporaryDir carpeta;
    QSqlDatabase cnn;
    TSesion sesion;
    std::unique_ptr<core::TSesionInstalada> instalada;
    QDate desde, hasta;

    Anio()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
        cnn = db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
        QDir(carpeta.path()).mkpath(QStringLiteral("Reportes"));
        for (const char* plantilla : {"Ventas.fr3", "TopVentas.fr3"})
            QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/") + QLatin1String(plantilla),
                        carpeta.filePath(QStringLiteral("Reportes/")) + QLatin1String(plantilla));
        // The paths end in a slash and are set before the session is installed, which in turn
        // happens before a screen is created.
        sesion.RutaSistema = carpeta.path() + u'/';
        sesion.RutaServerArchivos = carpeta.path() + u'/';
        instalada = std::make_unique<core::TSesionInstalada>(sesion);

        // A single transaction covers every insert; otherwise SQLite would commit each of the
        // million-odd rows on its own.
        db::TransactionGuard transaccion(cnn);
        QSqlQuery familia = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:id, :n)"));
        for (int f = 1; f <= Familias; ++f)
            db::run(familia, {{QStringLiteral("id"), f}, {QStringLiteral("n"), QStringLiteral("Familia %1").arg(f)}});
        QSqlQuery producto = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Costo, Familia, "
                                                             "Proveedor, CodigoDeBarras) VALUES (:id, :n, :p, :c, :f, 0, :b)"));
        // Values cycle with the Id: product 90 sells at 10 + 0 = 10 and costs 6 + 40 = 46, so some
        // products are sold at a loss. Families stay within 1 to 40: product 39 falls in 40 and
        // product 40 in 1.
        for (int p = 1; p <= Productos; ++p)
            db::run(producto, {{QStringLiteral("id"), p}, {QStringLiteral("n"), QStringLiteral("Producto %1").arg(p)},
                               {QStringLiteral("p"), 10.0 + p % 90}, {QStringLiteral("c"), 6.0 + p % 50},
                               {QStringLiteral("f"), 1 + p % Familias}, {QStringLiteral("b"), QStringLiteral("750%1").arg(p)}});
        // :t is named twice, so one bound value fills both Total and EfectivoPagado: each note is
        // paid in full.
        QSqlQuery nota = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, SubTotal, TotalIVA, EfectivoPagado, "
                                                         "Tipo, Fecha, Usuario, Almacen, Mercadotecnia) VALUES (:id, :t, :s, :i, :t, "
                                                         "'Venta', :f, 1, 0, :m)"));
        QSqlQuery linea = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, "
                                                          "Subtotal, Total, Costo, Tipo, Fecha, Usuario, Almacen) VALUES "
                                                          "(:s, :c, :n, :q, :p, :st, :st, :co, 'Venta', :f, 1, 0)"));
        hasta = QDate::currentDate();
        const QDateTime fin(hasta, QTime(20, 0));
        // With 200,000 notes the step is 31,536,000 / 200,000 = 157.68 seconds, and the last note
        // falls exactly on today at 20:00. The product reaches about 6.3e12, so the qint64 cast
        // has to come before the multiplications.
        for (int i = 1; i <= Notas; ++i) {
            // Spread over the last year, the newest last.
            const QVariant fecha = db::dbDateTime(fin.addSecs(-qint64(Notas - i) * 365 * 86400 / Notas));
            double total = 0;
            for (int l = 0; l < LineasPorNota; ++l) {
                // The 131 step keeps the five codes of a note apart: with 5,000 products, note 1
                // gets 8, 139, 270, 401 and 532.
                const int codigo = 1 + (i * 7 + l * 131) % Productos;
                const double cantidad = 1 + (i + l) % 3;
                // Same formula as Precio1 above, so lines agree with the catalogue. Note 1 has
                // quantities 2, 3, 1, 2, 3 at prices 18, 59, 10, 51, 92, a total of 601.
                const double precio = 10.0 + codigo % 90;
                total += cantidad * precio;
                db::run(linea, {{QStringLiteral("s"), i}, {QStringLiteral("c"), codigo}, {QStringLiteral("n"), QStringLiteral("Producto %1").arg(codigo)},
                                {QStringLiteral("q"), cantidad}, {QStringLiteral("p"), precio}, {QStringLiteral("st"), cantidad * precio},
                                {QStringLiteral("co"), 6.0 + codigo % 50}, {QStringLiteral("f"), fecha}});
            }
            // The note is written after its lines because its total is summed from them. Prices
            // include 16% tax, so a total of 116 splits into 100 and 16.
            db::run(nota, {{QStringLiteral("id"), i}, {QStringLiteral("t"), total}, {QStringLiteral("s"), total / 1.16},
                           {QStringLiteral("i"), total * 0.16 / 1.16}, {QStringLiteral("f"), fecha},
                           {QStringLiteral("m"), i % 3 ? QStringLiteral("Radio") : QStringLiteral("Volante")}});
        }
        transaccion.commit();
        // A month of the year: the period a shop asks for most.
        desde = hasta.addMonths(-1);
    }
};

// The static is built on the first call only, so the cost of filling the database is paid once per
// process.
Anio& Datos()
{
    static Anio anio;
    return anio;
}

// Works for any screen with Fecha1, Fecha2 and AcAceptar. The timing counts on the report being
// finished when trigger returns.
template <typename Pantalla>
void Correr(Pantalla& pantalla)
{
    Anio& datos = Datos();
    pantalla.template findChild<QDateEdit*>(QStringLiteral("Fecha1"))->setDate(datos.desde);
    pantalla.template findChild<QDateEdit*>(QStringLiteral("Fecha2"))->setDate(datos.hasta);
    pantalla.AcAceptar->trigger();
}

// Every row of each statement stepped through SQLite itself, with the same bound values.
void Desnudas(const std::vector<std::pair<QString, QVariantMap>>& consultas)
{
    sqlite3* nativa = db::nativeHandle(Datos().cnn);
    for (const auto& [sql, parametros] : consultas) {
        sqlite3_stmt* sentencia = nullptr;
        const QByteArray texto = sql.toUtf8();
        // A statement that does not compile stops the program, since a ratio without its time
        // would mean nothing.
        if (sqlite3_prepare_v2(nativa, texto.constData(), int(texto.size()), &sentencia, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(nativa));
            std::abort();
        }
        for (auto it = parametros.begin(); it != parametros.end(); ++it) {
            // The map's keys carry no colon, while SQLite looks a parameter up by its full name,
            // ":" included. Index 0 means this statement has no such parameter, so the value is
            // skipped.
            const int indice = sqlite3_bind_parameter_index(sentencia, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (indice == 0) continue;
            const QVariant& v = it.value();
            // Numbers are bound as numbers because SQLite compares by storage class, and text
            // would not always match an integer.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(sentencia, indice, v.toLongLong());
            else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(sentencia, indice, v.toDouble());
            else {
                const QByteArray valor = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy; valor is gone before the first
                // step.
                sqlite3_bind_text(sentencia, indice, valor.constData(), int(valor.size()), SQLITE_TRANSIENT);
            }
        }
        int filas = 0;
        while (sqlite3_step(sentencia) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(sentencia); ++c) benchmark::DoNotOptimize(sqlite3_column_value(sentencia, c));
            ++filas;
        }
        // Finalized on every pass, so preparing is part of each timed iteration.
        sqlite3_finalize(sentencia);
        benchmark::DoNotOptimize(filas);
    }
}

// The statements the screen set up, by dataset name.
template <typename Pantalla>
std::vector<std::pair<QString, QVariantMap>> Consultas(Pantalla& pantalla, const QStringList& nombres)
{
    std::vector<std::pair<QString, QVariantMap>> consultas;
    for (const QString& nombre : nombres) {
        // The cast gives access to statement() and parameters(), so each listed name has to be a
        // SqlDataset of the report.
        auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(nombre));
        consultas.emplace_back(d->statement(), d->parameters());
    }
    return consultas;
}

// The bare side runs just these names; a dataset missing here would leave its work out and raise
// the ratio.
const QStringList DatosDeVentas{QStringLiteral("FDVentas"), QStringLiteral("FDPRomedioProds"), QStringLiteral("FDVVentasDia"),
                                QStringLiteral("FDTop20"), QStringLiteral("FDPromedioCliente"), QStringLiteral("FDPromedioClientes"),
                                QStringLiteral("FDMercadotecnia"), QStringLiteral("FDMercadotecniaxcantidad")};
const QStringList DatosDeTop{QStringLiteral("DSCantVendidos"), QStringLiteral("DSTopGanancia"), QStringLiteral("DSTopVentas"),
                             QStringLiteral("DsTopVentasGananciasporcentaje")};

void VentasPantalla(benchmark::State& estado)
{
    // Called before the screen is constructed, so that the connection and session exist, and
    // outside the timed loop.
    Datos();
    TFrmRepVentas pantalla;
    for (auto _ : estado) Correr(pantalla);
}

void VentasDesnudas(benchmark::State& estado)
{
    Datos();
    TFrmRepVentas pantalla;
    // This untimed run gives the datasets the statements and parameters that Consultas reads next.
    Correr(pantalla);
    const auto consultas = Consultas(pantalla, DatosDeVentas);
    for (auto _ : estado) Desnudas(consultas);
}

void TopPantalla(benchmark::State& estado)
{
    Datos();
    TFrmRepTopVentas pantalla;
    pantalla.findChild<QCheckBox*>(QStringLiteral("ChkGan"))->setChecked(true);
    for (auto _ : estado) Correr(pantalla);
}

void TopDesnudas(benchmark::State& estado)
{
    Datos();
    TFrmRepTopVentas pantalla;
    // Ticked before the run, as in TopPantalla, so both sides measure the same profit ranking.
    pantalla.findChild<QCheckBox*>(QStringLiteral("ChkGan"))->setChecked(true);
    Correr(pantalla);
    const auto consultas = Consultas(pantalla, DatosDeTop);
    for (auto _ : estado) Desnudas(consultas);
}

// Cifras looks these function names up as text, so renaming one means changing it there too.
BENCHMARK(VentasPantalla)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK(VentasDesnudas)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK(TopPantalla)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK(TopDesnudas)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));

void Cifras(const Medianas& medianas)
{
    // Takes the first case whose name contains the text, or 0 when that case did not run, for
    // example under a benchmark filter.
    const auto mediana = [&](const char* nombre) {
        for (const auto& [caso, ms] : medianas)
            if (caso.find(nombre) != std::string::npos) return ms;
        return 0.0;
    };
    const auto razon = [&](const char* reporte, const char* pantalla, const char* desnudas) {
        const double p = mediana(pantalla);
        const double d = mediana(desnudas);
        std::printf("%s: pantalla %.1f ms, sentencias solas %.1f ms\n", reporte, p, d);
        // Without both medians no ratio is printed, which also avoids dividing by zero. Medians of
        // 300 and 200 ms give 1.5, right at the limit.
        if (p > 0 && d > 0)
            ImprimirProporcion(std::string("pantalla / sentencias solas, ") + reporte, p / d, 1.5);
    };
    razon("Reporte de Ventas (General)", "VentasPantalla", "VentasDesnudas");
    razon("Top Ventas con ganancia", "TopPantalla", "TopDesnudas");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget, and the benchmarks create screens.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeMedianas reporte(Cifras);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
