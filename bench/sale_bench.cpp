// A sale at the counter: 200 barcodes scanned into one sale through ProcesarCodigo and the grid
// model, the sale recomputed with ActualizaSuma after each line, on a catalogue of 100,000
// products. Prints a scan's cost against the bare prepared lookup of the same row (target: 20
// at most) and the 200th scan against the 1st (target: 1.5 at most: nothing on a scan grows with
// the sale).
// Part 2: saving a 10-line cash sale through GuardadoVenta against a raw SQLite transaction that
// writes the same rows (counter, header, lines, stock, totals) with the same durability (journal
// DELETE, synchronous FULL, the companion database attached). Prints the save's time against the
// raw transaction's (target: 2 at most).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "sales/GuardadoVenta.h"
#include "sales/RejillaVenta.h"
#include "sales/Ventas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace zant;

namespace {

constexpr int Productos = 100000;
constexpr int Escaneos = 200;
constexpr int Rondas = 15;

using Reloj = std::chrono::steady_clock;

QString carpetaDelProyecto()
{
    return QDir::cleanPath(QStringLiteral(__FILE__ "/../.."));
}

QString barras(int id)
{
    return QStringLiteral("75%1").arg(id, 11, 10, QChar(u'0'));
}

void catalogo(const QTemporaryDir& carpeta)
{
    const QString principal = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
    const QString anexa = carpeta.filePath(QStringLiteral("ZANT_Ane_Caja.mdb"));
    db::createDatabaseFile(anexa, {carpetaDelProyecto() + QStringLiteral("/db/annex.sql")});
    db::createDatabaseFile(principal, {carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
    db::openConnection(core::CnnAnexa, db::buildConnectionRule(anexa, QString()));
    db::openConnection(core::CnnPrincipal, db::buildConnectionRule(principal, QString()));
    db::openConnection(core::CnnEstacion, db::buildConnectionRule(principal, QString()));
    db::exec(core::Conexion(core::CnnAnexa),
             QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Estimulo) VALUES ('01010101', 0)"));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    db::TransactionGuard carga(cnn);
    QSqlQuery producto = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1, Precio2, MayoreoP2, "
                            "MayoreoP2Cantidad, IEPS, Grabable, ClaveSAT, Existencia) VALUES (:id, :nombre, :barras, "
                            ":precio, :precio, 1, 1000, 8, 1, '01010101', 1000000)"));
    for (int id = 1; id <= Productos; ++id)
        db::run(producto, {{QStringLiteral("id"), id},
                           {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)},
                           {QStringLiteral("barras"), barras(id)},
                           {QStringLiteral("precio"), 10 + id % 90}});
    for (int modulo : {91, 103, 196, 197, 222})
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"),
                 {{QStringLiteral("m"), modulo}});
    carga.commit();
}

int codigoDelEscaneo(int ronda, int i)
{
    return 1 + ((ronda * Escaneos + i) * 7919) % Productos;
}

// The bare lookup of the same row, prepared once.
double busquedaPreparada()
{
    QSqlQuery q = db::prepare(
        core::Conexion(core::CnnPrincipal),
        QStringLiteral("SELECT Id, Nombre, Precio1, Precio2, Precio3, Precio4, Precio5, Costo, Grabable, IEPS, "
                       "ISH, Dolares, MayoreoP2, MayoreoP2Cantidad, MayoreoP3, MayoreoP3Cantidad, MayoreoP4, "
                       "MayoreoP4Cantidad, MayoreoP5, MayoreoP5Cantidad, Pesado, Existencia, CodigoDeBarras, "
                       "Fraccional, TipoProducto, PrecioManual, Inactivo, TiempoResurtido, TasaCero, ClaveSAT, "
                       "BloquearDescuentos, TipoIEPS FROM Tbl_app_Productos "
                       "WHERE (Inactivo = 0 AND CodigoDeBarras = :c) ORDER BY Id LIMIT 1"));
    std::vector<double> tiempos;
    for (int ronda = 0; ronda < Rondas; ++ronda)
        for (int i = 0; i < Escaneos; ++i) {
            const auto inicio = Reloj::now();
            db::run(q, {{QStringLiteral("c"), barras(codigoDelEscaneo(ronda, i))}});
            q.next();
            volatile double precio = q.value(2).toDouble();
            (void)precio;
            q.finish();
            tiempos.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count());
        }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- Part 2: the save ----

constexpr int ProductosDeLaVenta = 10;
constexpr int Guardados = 60;

sales::TVenta ventaDeDiezLineas()
{
    sales::TVenta v;
    for (int p = 1; p <= ProductosDeLaVenta; ++p) {
        v.Lineas.append({QString::number(p), QStringLiteral("Producto"), 2, 10, 0, 0});
        v.Total += 2 * 11.6;
    }
    v.Iva = 16;
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
    return v;
}

// Fresh main, companion and annex files on the program's connections, and a second main and
// companion pair on a raw handle, each with the ten products.
sqlite3* basesDelGuardado(const QTemporaryDir& carpeta)
{
    const struct
    {
        const char* conexion;
        const char* esquema;
        const char* archivo;
    } bases[] = {{core::CnnPrincipal, "main", "ZANT_Caja.mdb"},
                 {core::CnnComplementaria, "companion", "ZANT_Com_Caja.mdb"},
                 {core::CnnAnexa, "annex", "ZANT_Ane_Caja.mdb"}};
    for (const auto& b : bases) {
        const QString ruta = carpeta.filePath(QLatin1String(b.archivo));
        db::createDatabaseFile(ruta, {carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(b.esquema))});
        db::openConnection(QLatin1String(b.conexion), db::buildConnectionRule(ruta, QString()));
    }
    const QString crudaPrincipal = carpeta.filePath(QStringLiteral("cruda.mdb"));
    const QString crudaComplementaria = carpeta.filePath(QStringLiteral("cruda_com.mdb"));
    db::createDatabaseFile(crudaPrincipal, {carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
    db::createDatabaseFile(crudaComplementaria, {carpetaDelProyecto() + QStringLiteral("/db/companion.sql")});
    sqlite3* cruda = nullptr;
    sqlite3_open(crudaPrincipal.toUtf8().constData(), &cruda);
    sqlite3_exec(cruda, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const std::string adjunta = "ATTACH DATABASE '" + crudaComplementaria.toStdString() + "' AS com";
    sqlite3_exec(cruda, adjunta.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(cruda, "PRAGMA com.journal_mode=DELETE; PRAGMA com.synchronous=FULL;", nullptr, nullptr, nullptr);
    for (int p = 1; p <= ProductosDeLaVenta; ++p) {
        const std::string sql = "INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Inactivo) VALUES ("
            + std::to_string(p) + ", 'Producto', 1000000000, 1, 0)";
        sqlite3_exec(cruda, sql.c_str(), nullptr, nullptr, nullptr);
        db::exec(core::Conexion(core::CnnPrincipal), QString::fromStdString(sql));
    }
    return cruda;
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

// The same rows as the save writes for the sale, by hand: median milliseconds per sale.
double transaccionCruda(sqlite3* db)
{
    sqlite3_stmt* leerNota = preparar(db, "SELECT Notas FROM tbl_app_consecutivos WHERE Id = 1");
    sqlite3_stmt* subirNota = preparar(db, "UPDATE tbl_app_consecutivos SET Notas = ?1 WHERE Id = 1");
    sqlite3_stmt* encabezado = preparar(
        db, "INSERT INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Tipo, MetodoPago, Usuario, Fecha) "
            "VALUES (?1, 232, 232, 232, 'Venta', '01-Efectivo', 1, '2026-12-16 07:00:00')");
    sqlite3_stmt* producto = preparar(db, "SELECT Existencia, Costo, Precio1 FROM tbl_app_productos WHERE Id = ?1");
    sqlite3_stmt* existencia = preparar(db, "UPDATE tbl_app_productos SET Existencia = ?2, ExSincronizado = 0 WHERE Id = ?1");
    sqlite3_stmt* renglon = preparar(
        db, "INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, SubTotalIVA, Iva, TotalIVA, PrecioSIVA, "
            "Precio, Subtotal, Total, Usuario, Fecha, Tipo, ExAct) VALUES (?1, ?2, 'Producto', 2, 20, 16, 3.2, 10, "
            "11.6, 23.2, 232, 1, '2026-12-16 07:00:00', 'Venta', ?3)");
    sqlite3_stmt* totales =
        preparar(db, "UPDATE tbl_app_saldos SET SubTotal = 200, TotalIVA = 32, TotalIEPS = 0, TotalISH = 0 WHERE Id = ?1");
    std::vector<double> tiempos;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(leerNota);
        const int nota = sqlite3_column_int(leerNota, 0);
        sqlite3_reset(leerNota);
        sqlite3_bind_int(subirNota, 1, nota + 1);
        paso(subirNota);
        sqlite3_bind_int(encabezado, 1, nota);
        paso(encabezado);
        for (int p = 1; p <= ProductosDeLaVenta; ++p) {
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
        tiempos.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    for (sqlite3_stmt* s : {leerNota, subirNota, encabezado, producto, existencia, renglon, totales})
        sqlite3_finalize(s);
    return mediana(tiempos);
}

double guardaVenta()
{
    const sales::GuardadoVenta guardado(1);
    const sales::TVenta venta = ventaDeDiezLineas();
    std::vector<double> tiempos;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        guardado.Guardar(venta);
        tiempos.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(tiempos);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    catalogo(carpeta);
    TSesion sesion;
    sesion.ConfIVA = 16;
    sesion.ConfTipoCambio = 20;
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    core::TSesionInstalada instalada(sesion);
    sesion.Configuracion = std::make_unique<TSistema>();

    const double bare = busquedaPreparada();
    // Per position in the sale: the time of that scan in every round.
    std::vector<std::vector<double>> porPosicion(Escaneos);
    std::vector<double> todos;
    for (int ronda = 0; ronda < Rondas; ++ronda) {
        TFrmVentas ventas;
        ventas.show();
        for (int i = 0; i < Escaneos; ++i) {
            const QString codigo = barras(codigoDelEscaneo(ronda, i));
            const auto inicio = Reloj::now();
            ventas.TxtCodigo->setText(codigo);
            ventas.TxtCodigoEnter();
            ventas.ActualizaSuma(0, 0);
            const double t = std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count();
            porPosicion[static_cast<size_t>(i)].push_back(t);
            todos.push_back(t);
        }
        if (ventas.Rejilla->Lineas() != Escaneos) {
            std::fprintf(stderr, "la venta tiene %d líneas, no %d\n", ventas.Rejilla->Lineas(), Escaneos);
            return 1;
        }
    }
    // The first and the last ten positions, so that one scan's noise does not decide.
    std::vector<double> primeros, ultimos;
    for (int i = 0; i < 10; ++i) {
        primeros.insert(primeros.end(), porPosicion[static_cast<size_t>(i)].begin(), porPosicion[static_cast<size_t>(i)].end());
        const auto& fin = porPosicion[static_cast<size_t>(Escaneos - 1 - i)];
        ultimos.insert(ultimos.end(), fin.begin(), fin.end());
    }
    const double escaneo = mediana(todos);
    const double primero = mediana(primeros);
    const double ultimo = mediana(ultimos);
    std::printf("catálogo: %d productos; %d escaneos por venta, %d ventas\n", Productos, Escaneos, Rondas);
    std::printf("búsqueda preparada (mediana): %.1f us\n", bare);
    std::printf("escaneo con ProcesarCodigo y ActualizaSuma (mediana): %.1f us\n", escaneo);
    std::printf("  proporción escaneo / búsqueda preparada: %.2f (objetivo <= 20)\n", escaneo / bare);
    std::printf("escaneos 1-10: %.1f us; escaneos 191-200: %.1f us\n", primero, ultimo);
    std::printf("  proporción escaneo 200 / escaneo 1: %.2f (objetivo <= 1.5)\n", ultimo / primero);

    QTemporaryDir carpetaDelGuardado;
    sqlite3* cruda = basesDelGuardado(carpetaDelGuardado);
    const double crudo = transaccionCruda(cruda);
    const double guardado = guardaVenta();
    sqlite3_close(cruda);
    std::printf("venta de %d líneas, %d guardados (medianas)\n", ProductosDeLaVenta, Guardados);
    std::printf("transacción cruda: %.2f ms; GuardadoVenta: %.2f ms\n", crudo, guardado);
    std::printf("  proporción GuardadoVenta / transacción cruda: %.2f (objetivo <= 2)\n", guardado / crudo);
    sesion.Configuracion.reset();
    return 0;
}
