// Saving a sale. Part 2: a 10-line cash sale through GuardadoVenta against a raw SQLite
// transaction that writes the same rows (counter, header, lines, stock, totals) with the same
// durability (journal DELETE, synchronous FULL, the companion database attached). The last line
// prints how many times slower the save is (target: at most 2).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "sales/GuardadoVenta.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

constexpr int Productos = 10;

QString script(const char* nombre)
{
    return QStringLiteral(ZANT_SOURCE_DIR "/db/%1.sql").arg(QLatin1String(nombre));
}

// Fresh databases for the save (on the program's connections) and a second pair for the raw
// transaction, both with the same ten products.
struct Bases
{
    QTemporaryDir dir;
    TSesion sesion;
    std::unique_ptr<zant::core::TSesionInstalada> instalada;
    sqlite3* raw = nullptr;

    Bases()
    {
        const struct
        {
            const char* conexion;
            const char* esquema;
            const char* archivo;
        } bases[] = {{zant::core::CnnPrincipal, "main", "ZANT_Caja.mdb"},
                     {zant::core::CnnComplementaria, "companion", "ZANT_Com_Caja.mdb"},
                     {zant::core::CnnAnexa, "annex", "ZANT_Ane_Caja.mdb"}};
        for (const auto& b : bases) {
            const QString ruta = dir.filePath(QLatin1String(b.archivo));
            zant::db::createDatabaseFile(ruta, {script(b.esquema)});
            zant::db::openConnection(QLatin1String(b.conexion), zant::db::buildConnectionRule(ruta, QString()));
        }
        zant::db::createDatabaseFile(dir.filePath(QStringLiteral("raw.mdb")), {script("main")});
        zant::db::createDatabaseFile(dir.filePath(QStringLiteral("raw_com.mdb")), {script("companion")});
        for (int p = 1; p <= Productos; ++p)
            zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                           QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Inactivo) "
                                          "VALUES (:id, 'Producto', 1000000000, 1, 0)"),
                           {{QStringLiteral("id"), p}});
        sesion.ConfTipoCambio = 20;
        sesion.ConfUsuario = 1;
        sesion.ConfIVA = 16;
        sesion.FormatoMoneda = QStringLiteral("0.00");
        sesion.Configuracion = std::make_unique<TSistema>();
        instalada = std::make_unique<zant::core::TSesionInstalada>(sesion);

        sqlite3_open(dir.filePath(QStringLiteral("raw.mdb")).toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        const std::string com = "ATTACH DATABASE '" + dir.filePath(QStringLiteral("raw_com.mdb")).toStdString() + "' AS com";
        sqlite3_exec(raw, com.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "PRAGMA com.journal_mode=DELETE; PRAGMA com.synchronous=FULL;", nullptr, nullptr, nullptr);
        for (int p = 1; p <= Productos; ++p) {
            const std::string sql = "INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Inactivo) VALUES ("
                + std::to_string(p) + ", 'Producto', 1000000000, 1, 0)";
            sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        }
    }
    ~Bases() { sqlite3_close(raw); }

    static Bases& instancia()
    {
        static Bases bases;
        return bases;
    }
};

zant::sales::TVenta Venta()
{
    zant::sales::TVenta v;
    for (int p = 1; p <= Productos; ++p) {
        v.Lineas.append({QString::number(p), QStringLiteral("Producto"), 2, 10, 0, 0});
        v.Total += 2 * 11.6;
    }
    v.Iva = 16;
    v.Pagos = {{zant::sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
    return v;
}

void GuardaVenta(benchmark::State& state)
{
    Bases::instancia();
    const zant::sales::GuardadoVenta guardado(1);
    const zant::sales::TVenta venta = Venta();
    for (auto _ : state)
        benchmark::DoNotOptimize(guardado.Guardar(venta));
}

sqlite3_stmt* preparar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
}

void paso(sqlite3_stmt* s)
{
    sqlite3_step(s);
    sqlite3_reset(s);
}

void TransaccionCruda(benchmark::State& state)
{
    sqlite3* db = Bases::instancia().raw;
    sqlite3_stmt* leerNota = preparar(db, "SELECT Notas FROM tbl_app_consecutivos WHERE Id = 1");
    sqlite3_stmt* subirNota = preparar(db, "UPDATE tbl_app_consecutivos SET Notas = ?1 WHERE Id = 1");
    sqlite3_stmt* encabezado = preparar(
        db, "INSERT INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Tipo, MetodoPago, Usuario, Fecha) "
            "VALUES (?1, 232, 232, 232, 'Venta', '01-Efectivo', 1, '2026-12-16 07:00:00')");
    sqlite3_stmt* producto = preparar(db, "SELECT Existencia, Costo, Precio1 FROM tbl_app_productos WHERE Id = ?1");
    sqlite3_stmt* existencia = preparar(db, "UPDATE tbl_app_productos SET Existencia = ?2 WHERE Id = ?1");
    sqlite3_stmt* renglon = preparar(
        db, "INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, SubTotalIVA, Iva, TotalIVA, PrecioSIVA, "
            "Precio, Subtotal, Total, Usuario, Fecha, Tipo, ExAct) VALUES (?1, ?2, 'Producto', 2, 20, 16, 3.2, 10, "
            "11.6, 23.2, 232, 1, '2026-12-16 07:00:00', 'Venta', ?3)");
    sqlite3_stmt* totales =
        preparar(db, "UPDATE tbl_app_saldos SET SubTotal = 200, TotalIVA = 32, TotalIEPS = 0, TotalISH = 0 WHERE Id = ?1");
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(leerNota);
        const int nota = sqlite3_column_int(leerNota, 0);
        sqlite3_reset(leerNota);
        sqlite3_bind_int(subirNota, 1, nota + 1);
        paso(subirNota);
        sqlite3_bind_int(encabezado, 1, nota);
        paso(encabezado);
        for (int p = 1; p <= Productos; ++p) {
            sqlite3_bind_int(producto, 1, p);
            sqlite3_step(producto);
            const double nueva = sqlite3_column_double(producto, 0) - 2;
            sqlite3_reset(producto);
            sqlite3_bind_int(existencia, 1, p);
            sqlite3_bind_double(existencia, 2, nueva);
            paso(existencia);
            sqlite3_bind_int(renglon, 1, nota);
            sqlite3_bind_int(renglon, 2, p);
            sqlite3_bind_double(renglon, 3, nueva);
            paso(renglon);
        }
        sqlite3_bind_int(totales, 1, nota);
        paso(totales);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* s : {leerNota, subirNota, encabezado, producto, existencia, renglon, totales})
        sqlite3_finalize(s);
}

BENCHMARK(TransaccionCruda)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(GuardaVenta)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"GuardaVenta/min_time:2.000", "TransaccionCruda/min_time:2.000"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
