// A sale at the counter: 200 barcodes scanned into one sale, each typed into the sales screen's
// code box and entered there: the sale in progress prices the line and runs its totals on, and the
// grid and the totals show it, on a catalogue of 100,000 products. Prints a scan's cost against the bare prepared lookup of the same row (target: 20
// at most) and the 200th scan against the 1st (target: 1.5 at most: nothing on a scan grows with
// the sale).
// Part 2: saving a 10-line cash sale through GuardadoVenta against a raw SQLite transaction that
// writes the same rows (counter, header, lines, stock, totals) with the same durability (journal
// DELETE, synchronous FULL, the companion database attached). Prints the save's time against the
// raw transaction's (target: 2 at most).
// Part 3: the same on the database server: GuardadoVenta against a raw libpq transaction of the
// same rows on the same server (target: 2 at most); then four tills saving at once, each its own
// process, on SQLite files and on the server side by side (sales per second). The server is the
// one of ZANT_TEST_PG_HOST/PORT/USER when set, else a private one (scripts/pg-test-server).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "sales/GuardadoVenta.h"
#include "sales/Ventas.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/db/Server.h"

#include <QProcess>
#include <QSqlDatabase>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

using namespace zant;
using namespace zant::bench;

namespace {

// The catalogue size is also the modulus of codigoDelEscaneo, so a new value must share no factor
// with the multiplier there, or the scan sequence starts repeating products early.
const int Productos = Medida(100000, 1000);
// Must stay at 10 or more: main reads the first ten and the last ten positions of a sale by index.
// At 20 the two groups just fail to overlap, as positions 0-9 and 10-19.
const int Escaneos = Medida(200, 20);
const int Rondas = Medida(15, 1);

using Reloj = std::chrono::steady_clock;

// Thirteen characters: "75" and the id padded with zeros to eleven digits, so id 42 gives
// "7500000000042". The catalogue and the scans both build their codes here, which is what makes a
// scanned code match a stored product.
QString barras(int id)
{
    return QStringLiteral("75%1").arg(id, 11, 10, QChar(u'0'));
}

// Makes the annex and main files and opens the program's connections on them; CnnPrincipal and
// CnnEstacion share the main file. The folder belongs to the caller and must outlive those
// connections.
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
    // One transaction for the whole load: left to itself, SQLite would commit each of the 100,000
    // inserts to disk separately.
    db::TransactionGuard carga(cnn);
    // The named value :precio fills both Precio1 and Precio2, so the two prices of a product are
    // equal.
    QSqlQuery producto = db::prepare(
        cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1, Precio2, MayoreoP2, "
                            "MayoreoP2Cantidad, IEPS, Grabable, ClaveSAT, Existencia) VALUES (:id, :nombre, :barras, "
                            ":precio, :precio, 1, 1000, 8, 1, '01010101', 1000000)"));
    // Prices run from 10 to 99 and then start over: id 89 costs 99, id 90 costs 10.
    for (int id = 1; id <= Productos; ++id)
        db::run(producto, {{QStringLiteral("id"), id},
                           {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)},
                           {QStringLiteral("barras"), barras(id)},
                           {QStringLiteral("precio"), 10 + id % 90}});
    // The permissions go to user 1, the same user that sesionDeLaCaja puts in the session; the two
    // must change together.
    for (int modulo : {91, 103, 196, 197, 222})
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"),
                 {{QStringLiteral("m"), modulo}});
    // Until this commit the rows cannot be seen through CnnEstacion, which is a separate
    // connection to the same file.
    carga.commit();
}

// Spreads the scans over the catalogue instead of reading neighbouring rows. 7919 is prime and
// divides neither catalogue size, so products repeat only after Productos scans; the full run
// makes 15 x 200 = 3000. Scan 0 gives id 1, scan 1 gives 7920, and scan 13 gives 102947 % 100000 +
// 1 = 2948. The largest product, 2999 x 7919, is about 23.7 million and fits an int.
int codigoDelEscaneo(int ronda, int i)
{
    return 1 + ((ronda * Escaneos + i) * 7919) % Productos;
}

// The bare lookup of the same row, prepared once.
double busquedaPreparada()
{
    // Prepared outside the timed loop, so the samples hold binding, running and reading, not the
    // parsing of the SQL.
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
            // The span includes building the barcode text. The ids are the same ones, in the same
            // order, that main later scans into the sales screen, so both measurements look up the
            // same rows.
            const auto inicio = Reloj::now();
            db::run(q, {{QStringLiteral("c"), barras(codigoDelEscaneo(ronda, i))}});
            q.next();
            // The volatile target forces the value to be really read from the row; a plain unused
            // variable could be optimised away along with its conversion.
            volatile double precio = q.value(2).toDouble();
            (void)precio;
            // Releases the result set while keeping the statement prepared for the next lookup.
            q.finish();
            tiempos.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count());
        }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

// Takes its own copy, so the caller's samples keep their order. The vector must not be empty. With
// an even count it returns the upper of the two middle values: {4, 1, 3, 2} gives 3.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- Part 2: the save ----

constexpr int ProductosDeLaVenta = 10;
// Shared by the raw transactions and guardaVenta, so the medians that get compared come from equal
// numbers of sales. With 2 saves, mediana returns the slower one.
const int Guardados = Medida(60, 2);

// The raw transactions carry this sale's figures as literals in their SQL, so a change of
// quantity, price, tax or number of lines here has to be repeated there. Its codes "1" to "10"
// must exist as products in the open database.
sales::TVenta ventaDeDiezLineas()
{
    sales::TVenta v;
    for (int p = 1; p <= ProductosDeLaVenta; ++p) {
        v.Lineas.append({QString::number(p), QStringLiteral("Producto"), 2, 10, 0, 0});
        // Two units at 10 plus 16 % make 2 x 11.6 = 23.2 a line, and 232 for the ten lines.
        v.Total += 2 * 11.6;
    }
    v.Iva = 16;
    // Cash covers the exact total. QString::number keeps six significant digits by default, so a
    // tiny residue from adding 23.2 ten times does not reach the text, which is "232".
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
    return v;
}

// Fresh main, companion and annex files on the program's connections, and a second main and
// companion pair on a raw handle, each with the ten products.
sqlite3* basesDelGuardado(const QTemporaryDir& carpeta)
{
    // Each row ties a connection name to its schema script and file name. CnnPrincipal and
    // CnnAnexa were already opened by catalogo on the catalogue files; here the same names are
    // opened on new files in another folder.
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
    // The raw pair has files of its own, so neither measurement waits for the other's locks or
    // works on tables the other has filled.
    const QString crudaPrincipal = carpeta.filePath(QStringLiteral("cruda.mdb"));
    const QString crudaComplementaria = carpeta.filePath(QStringLiteral("cruda_com.mdb"));
    db::createDatabaseFile(crudaPrincipal, {carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
    db::createDatabaseFile(crudaComplementaria, {carpetaDelProyecto() + QStringLiteral("/db/companion.sql")});
    sqlite3* cruda = nullptr;
    sqlite3_open(crudaPrincipal.toUtf8().constData(), &cruda);
    // Both settings belong to the connection and cannot be changed usefully inside a transaction,
    // so they are set before any write. They make each commit wait for the disk.
    sqlite3_exec(cruda, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    // No statement of transaccionCruda writes to com, but BEGIN IMMEDIATE also opens a write
    // transaction on attached databases, so its presence is part of the cost measured.
    const std::string adjunta = "ATTACH DATABASE '" + crudaComplementaria.toStdString() + "' AS com";
    sqlite3_exec(cruda, adjunta.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(cruda, "PRAGMA com.journal_mode=DELETE; PRAGMA com.synchronous=FULL;", nullptr, nullptr, nullptr);
    for (int p = 1; p <= ProductosDeLaVenta; ++p) {
        // One SQL text serves both databases, so the products are identical. The stock is far
        // above what the run sells: 60 sales of 2 units take 120 from each product.
        const std::string sql = "INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Inactivo) VALUES ("
            + std::to_string(p) + ", 'Producto', 1000000000, 1, 0)";
        sqlite3_exec(cruda, sql.c_str(), nullptr, nullptr, nullptr);
        db::exec(core::Conexion(core::CnnPrincipal), QString::fromStdString(sql));
    }
    // The caller owns the handle and must close it with sqlite3_close.
    return cruda;
}

// The length -1 means the text is read up to its terminating null. A statement that fails to
// compile comes back as null. The caller finalizes the result.
sqlite3_stmt* preparar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
}

// For statements that return no rows, where a single step does all the work. The reset makes the
// statement ready to run again and keeps its bound values. Reads do not go through here, because
// their columns have to be fetched between the step and the reset.
void paso(sqlite3_stmt* s)
{
    sqlite3_step(s);
    sqlite3_reset(s);
}

// The same rows as the save writes for the sale, by hand: median milliseconds per sale.
double transaccionCruda(sqlite3* db)
{
    // All seven statements are compiled before the clock starts and reused for each sale.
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
        // IMMEDIATE takes the write lock before the counter is read, so no other connection can
        // take the same number between the read and the update.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(leerNota);
        const int nota = sqlite3_column_int(leerNota, 0);
        // Comes after the column has been read, since the row is gone once the statement is reset.
        sqlite3_reset(leerNota);
        // The counter holds the number of the next sale: reading 7 saves this sale as 7 and leaves
        // 8.
        sqlite3_bind_int(subirNota, 1, nota + 1);
        paso(subirNota);
        sqlite3_bind_int(encabezado, 1, nota);
        paso(encabezado);
        for (int p = 1; p <= ProductosDeLaVenta; ++p) {
            sqlite3_bind_int(producto, 1, p);
            sqlite3_step(producto);
            // The new stock goes both to the product and to the ExAct column of its line, so the
            // two agree: the first sale turns 1000000000 into 999999998 in both.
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
        // The header was inserted without these sums and gets them once its lines are in: 10 x 20
        // = 200 before tax, 10 x 3.2 = 32 of tax, 232 together.
        sqlite3_bind_int(totales, 1, nota);
        paso(totales);
        // Inside the timed span because this is where the sale becomes durable, with the journal
        // and database written out to disk.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        tiempos.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    // Needed before main closes the handle: sqlite3_close refuses to close a connection that still
    // has unfinalized statements.
    for (sqlite3_stmt* s : {leerNota, subirNota, encabezado, producto, existencia, renglon, totales})
        sqlite3_finalize(s);
    return mediana(tiempos);
}

// Saves the same sale over and over through whatever database the program's connections are open
// on. Main calls it for the SQLite files and enElServidor for the server, so the open connections
// and the installed session decide what is measured.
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


// ---- Part 3: the database server ----

const int GuardadosPorCaja = Medida(150, 3);
// Together with GuardadosPorCaja it fixes how many sales enElServidor expects to find afterwards:
// 4 x 150 = 600 in the full run.
constexpr int Cajas = 4;

// This array and the next two are read with one index, so their order must match: entry 0 is the
// main database in all three.
const char* const Archivos[] = {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb", "ZANT_Ane_Caja.mdb"};
const char* const Esquemas[] = {"main", "companion", "annex"};
const char* const Conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};

// For a till started as a child process, which learns the server's address from variables that
// cuatroCajas puts in its environment. The database name comes separately, as an argument.
void usarServidorDelEntorno(const QString& base)
{
    usarServidor(qEnvironmentVariable("ZANT_TEST_PG_HOST"), qEnvironmentVariableIntValue("ZANT_TEST_PG_PORT"),
                 qEnvironmentVariable("ZANT_TEST_PG_USER"), base);
}

// The three databases of a till, made (in the folder, or on the server in use) and opened on the
// program's connections, with the ten products of the sale.
void basesDeLaCaja(const QString& carpeta, bool crear)
{
    for (int i = 0; i < 3; ++i) {
        // An empty folder leaves the bare file name, which then stands for a database on the
        // server in use.
        const QString ruta = carpeta.isEmpty() ? QLatin1String(Archivos[i]) : QDir(carpeta).filePath(QLatin1String(Archivos[i]));
        if (crear)
            db::createDatabaseFile(ruta, {carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(Esquemas[i]))});
        db::openConnection(QLatin1String(Conexiones[i]), db::buildConnectionRule(ruta, QString()));
    }
    // Opening existing databases stops here; inserting the products again would repeat their ids.
    if (!crear)
        return;
    for (int p = 1; p <= ProductosDeLaVenta; ++p)
        db::exec(core::Conexion(core::CnnPrincipal),
                 QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Inactivo) VALUES (:id, "
                                "'Producto', 1000000000, 1, 0)"),
                 {{QStringLiteral("id"), p}});
}

// Frees the three connection names, so that the next basesDeLaCaja can open them on another place
// and the tills run without this process holding the databases open.
void cerrarBasesDeLaCaja()
{
    for (const char* conexion : Conexiones)
        db::closeConnection(QLatin1String(conexion));
}

// The table name is spliced into the SQL because a name cannot be bound as a value; pass fixed
// names from the code, not outside text.
int filas(const char* tabla)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)))
        .toInt();
}

// Runs a prepared statement with its values sent as text, whose types the server works out from
// the SQL. An error is printed and its result still returned, so the caller has to PQclear the
// result in either case.
PGresult* ejecutar(PGconn* pg, const char* nombre, std::initializer_list<std::string> valores)
{
    std::vector<const char*> punteros;
    // The loop variable must stay a reference: the pointers go into the caller's strings, which
    // live until the call ends, whereas pointers into a copy would dangle at once.
    for (const std::string& v : valores)
        punteros.push_back(v.c_str());
    PGresult* r = PQexecPrepared(pg, nombre, static_cast<int>(punteros.size()), punteros.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "%s: %s", nombre, PQerrorMessage(pg));
    return r;
}

// For statements whose rows nobody reads; the result is freed here.
void paso(PGconn* pg, const char* nombre, std::initializer_list<std::string> valores)
{
    PQclear(ejecutar(pg, nombre, valores));
}

// The rows GuardadoVenta writes for the sale (counter, header, cloud queue, stock, lines, totals,
// running cash when the save kept it), with the same write lock, by hand through libpq on a
// database of its own on the same server: median milliseconds per sale.
double transaccionCrudaLibpq(const Servidor& servidor, const QString& base, bool nube, bool efectivo)
{
    // The search path lets the unqualified table names below be found in the schema public first,
    // then in zant.
    const std::string conexion = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4 options='-c search_path=public,zant'")
                                     .arg(servidor.host).arg(servidor.port).arg(servidor.user, base).toStdString();
    PGconn* pg = PQconnectdb(conexion.c_str());
    if (PQstatus(pg) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(pg));
        // libpq allocates the connection object even when connecting fails, so it must be released
        // on this path too.
        PQfinish(pg);
        return 0;
    }
    // The first text of each pair is the name under which the statement is prepared and later run;
    // the calls in the loop must use exactly these names.
    const std::pair<const char*, const char*> sentencias[] = {
        {"candado", "SELECT pg_advisory_xact_lock(hashtext('zant.public'))"},
        {"leerNota", "SELECT Notas FROM tbl_app_consecutivos WHERE Id = 1"},
        {"subirNota", "UPDATE tbl_app_consecutivos SET Notas = $1 WHERE Id = 1"},
        {"encabezado", "INSERT INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Tipo, MetodoPago, Usuario, Fecha) "
                       "VALUES ($1, 232, 232, 232, 'Venta', '01-Efectivo', 1, '2026-12-16 07:00:00')"},
        {"nube", "INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion, Status) VALUES ($1, 'Tbl_App_Saldos', 'N', 'N')"},
        {"efectivo", "UPDATE tbl_tmp_efectivoacumulado SET CantidadAcumulada = COALESCE(CantidadAcumulada, 0) + 232 "
                     "WHERE Usuario = 1"},
        {"producto", "SELECT Existencia, Costo, Precio1 FROM tbl_app_productos WHERE Id = $1"},
        {"existencia", "UPDATE tbl_app_productos SET Existencia = $2, ExSincronizado = 0 WHERE Id = $1"},
        {"renglon", "INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, SubTotalIVA, Iva, TotalIVA, PrecioSIVA, "
                    "Precio, Subtotal, Total, Usuario, Fecha, Tipo, ExAct) VALUES ($1, $2, 'Producto', 2, 20, 16, 3.2, 10, "
                    "11.6, 23.2, 232, 1, '2026-12-16 07:00:00', 'Venta', $3)"},
        {"totales", "UPDATE tbl_app_saldos SET SubTotal = 200, TotalIVA = 32, TotalIEPS = 0, TotalISH = 0 WHERE Id = $1"},
    };
    for (const auto& [nombre, sql] : sentencias)
        PQclear(PQprepare(pg, nombre, sql, 0, nullptr));
    // The cash UPDATE changes an existing row, so user 1 needs one. It is inserted before the
    // timing starts.
    PQclear(PQexec(pg, "INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (1, 0)"));
    std::vector<double> tiempos;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        PQclear(PQexec(pg, "BEGIN"));
        // This lock lasts until the transaction ends, so it must come after BEGIN; on its own it
        // would be released as soon as the statement finished. Taken before the counter is read,
        // it makes sales that use it follow one another.
        paso(pg, "candado", {});
        PGresult* r = ejecutar(pg, "leerNota", {});
        // Copied into a string first, because the text belongs to the result and is freed by
        // PQclear.
        const std::string nota = PQgetvalue(r, 0, 0);
        PQclear(r);
        paso(pg, "subirNota", {std::to_string(std::stoi(nota) + 1)});
        paso(pg, "encabezado", {nota});
        // Written when enElServidor found that GuardadoVenta had left rows in this table, so both
        // sides do the same amount of work. The cash update below depends on its own flag in the
        // same way.
        if (nube)
            paso(pg, "nube", {nota});
        for (int p = 1; p <= ProductosDeLaVenta; ++p) {
            r = ejecutar(pg, "producto", {std::to_string(p)});
            // Stock travels as text with six decimals: 1000000000 becomes "999999998.000000" after
            // the first sale.
            const std::string nueva = std::to_string(std::stod(PQgetvalue(r, 0, 0)) - 2);
            PQclear(r);
            paso(pg, "existencia", {std::to_string(p), nueva});
            paso(pg, "renglon", {nota, std::to_string(p), nueva});
        }
        paso(pg, "totales", {nota});
        if (efectivo)
            paso(pg, "efectivo", {});
        PQclear(PQexec(pg, "COMMIT"));
        tiempos.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    PQfinish(pg);
    return mediana(tiempos);
}

// User 1 at a till with 16 % VAT; its configuration read from the open databases.
void sesionDeLaCaja(TSesion& sesion)
{
    // Must equal the Iva of ventaDeDiezLineas, so that the session and the sale state the same
    // rate.
    sesion.ConfIVA = 16;
    sesion.ConfTipoCambio = 20;
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    // Needs the program's connections already open, so callers open the databases before calling
    // this.
    sesion.Configuracion = std::make_unique<TSistema>();
}

// A till of the four: `sale_bench --caja <folder of the files | server database> <sales>`.
int caja(const QStringList& argumentos)
{
    // A missing argument reads as an empty text, and a missing count as 0 sales.
    const QString lugar = argumentos.value(2);
    const int ventas = argumentos.value(3).toInt();
    // An existing folder means SQLite files; anything else is taken as the name of a server
    // database.
    const bool enServidor = !QFileInfo(lugar).isDir();
    if (enServidor)
        usarServidorDelEntorno(lugar);
    // Opens without creating: the parent process has already made the databases and their
    // products, and the four tills share them.
    basesDeLaCaja(enServidor ? QString() : lugar, false);
    TSesion sesion;
    core::TSesionInstalada instalada(sesion);
    sesionDeLaCaja(sesion);
    const sales::GuardadoVenta guardado(1);
    const sales::TVenta venta = ventaDeDiezLineas();
    // A failed save ends the till with exit code 1, which cuatroCajas turns into a rate of 0.
    try {
        for (int i = 0; i < ventas; ++i)
            guardado.Guardar(venta);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "caja: %s\n", e.what());
        return 1;
    }
    sesion.Configuracion.reset();
    cerrarBasesDeLaCaja();
    return 0;
}

// Four tills saving at once on the same databases: sales per second of them all.
double cuatroCajas(const QString& lugar, const QStringList& entorno)
{
    // Held by pointer because a QProcess cannot be copied or moved, and kept to the end because
    // destroying one kills the process it runs.
    std::vector<std::unique_ptr<QProcess>> procesos;
    // The clock starts before the first launch, so the rate also bears the start of the processes
    // and the opening of their databases.
    const auto inicio = Reloj::now();
    for (int i = 0; i < Cajas; ++i) {
        auto proceso = std::make_unique<QProcess>();
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Each entry is NAME=value, split at the first equals sign, so a value may contain more of
        // them: "A=b=c" sets A to "b=c".
        for (const QString& v : entorno)
            variables.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        proceso->setProcessEnvironment(variables);
        proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--caja"), lugar, QString::number(GuardadosPorCaja)});
        procesos.push_back(std::move(proceso));
    }
    bool bien = true;
    // The wait stands first and bien last, so the remaining tills are still waited for after one
    // has failed. Each wait allows up to ten minutes.
    for (auto& proceso : procesos)
        bien = proceso->waitForFinished(600000) && proceso->exitCode() == 0 && bien;
    const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
    // 600 sales in 12 seconds would give 50 per second; 0 means that a till failed or did not
    // finish.
    return bien ? Cajas * GuardadosPorCaja / segundos : 0;
}

// Distinct numbers are counted, so two sales saved under one number count once and the total falls
// short of the expected one.
int notasGuardadas()
{
    return db::scalar(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldos")).toInt();
}

// False when a till did not save every one of its sales.
bool enElServidor()
{
    Servidor servidor;
    // Having no server is not a failure: part 3 is skipped and the benchmark can still succeed.
    if (!servidor.listo()) {
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        return true;
    }
    // The process id in the names keeps two runs on one server from using each other's databases.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString principal = QStringLiteral("zb_venta_") + pid;
    const QString cruda = QStringLiteral("zb_cruda_") + pid;
    const QString cuatro = QStringLiteral("zb_cuatro_") + pid;
    // One database for GuardadoVenta, one for the raw transaction and one for the four tills, so
    // each starts with the ten products and no sales. Dropping first clears any database left
    // under the same name.
    for (const QString& base : {principal, cruda, cuatro}) {
        usarServidor(servidor.host, servidor.port, servidor.user, base);
        db::dropServerDatabase(base);
        db::createServerDatabase(base);
        basesDeLaCaja(QString(), true);
        if (base != principal)
            cerrarBasesDeLaCaja();
    }
    usarServidor(servidor.host, servidor.port, servidor.user, principal);
    basesDeLaCaja(QString(), false);
    const double guardado = guardaVenta();
    // Looked up after the saves and before closing, since it is these saves that show which
    // optional rows the raw transaction has to copy. That is why GuardadoVenta is measured first
    // here.
    const bool nube = filas("Tbl_Web_Acciones") > 0;
    const bool efectivo = filas("tbl_tmp_efectivoacumulado") > 0;
    cerrarBasesDeLaCaja();
    const double crudo = transaccionCrudaLibpq(servidor, cruda, nube, efectivo);
    std::printf("en el servidor PostgreSQL, venta de %d líneas, %d guardados (medianas)\n", ProductosDeLaVenta, Guardados);
    std::printf("transacción cruda con libpq: %.2f ms; GuardadoVenta: %.2f ms\n", crudo, guardado);
    ImprimirProporcion("GuardadoVenta / transacción cruda, PostgreSQL", guardado / crudo, 2);

    // Back to SQLite files for the first run of the tills; the server is selected again below to
    // count the sales they saved there.
    db::useFiles();
    QTemporaryDir archivos;
    basesDeLaCaja(archivos.path(), true);
    cerrarBasesDeLaCaja();
    // No extra variables are needed, because a till that is given a folder does not look for the
    // server.
    const double enArchivos = cuatroCajas(archivos.path(), {});
    basesDeLaCaja(archivos.path(), false);
    const int notasEnArchivos = notasGuardadas();
    cerrarBasesDeLaCaja();
    const double enServidor = cuatroCajas(cuatro, servidor.entorno());
    usarServidor(servidor.host, servidor.port, servidor.user, cuatro);
    basesDeLaCaja(QString(), false);
    const int notasEnServidor = notasGuardadas();
    cerrarBasesDeLaCaja();
    // Done after the connections are closed, as PostgreSQL does not normally drop a database that
    // is still in use.
    for (const QString& base : {principal, cruda, cuatro})
        db::dropServerDatabase(base);
    db::useFiles();
    std::printf("%d cajas a la vez, %d ventas cada una (procesos propios)\n", Cajas, GuardadosPorCaja);
    std::printf("  SQLite: %.1f ventas/s (%d notas); PostgreSQL: %.1f ventas/s (%d notas)\n", enArchivos, notasEnArchivos,
                enServidor, notasEnServidor);
    const int notas = Cajas * GuardadosPorCaja;
    // Speed does not matter here. Both runs must have finished and hold exactly the expected
    // number of distinct sales: with 600 due, 599 on either side returns false.
    return enArchivos > 0 && enServidor > 0 && notasEnArchivos == notas && notasEnServidor == notas;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is created, so it must come first. It lets the
    // sales screen run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Line buffering shows each result as it is printed, even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    // The tills are this same program started again. They branch off before the catalogue is
    // built, so they do not pay for it.
    if (app.arguments().value(1) == QLatin1String("--caja"))
        return caja(app.arguments());
    QTemporaryDir carpeta;
    catalogo(carpeta);
    TSesion sesion;
    core::TSesionInstalada instalada(sesion);
    sesionDeLaCaja(sesion);

    const double bare = busquedaPreparada();
    // Per position in the sale: the time of that scan in every round.
    std::vector<std::vector<double>> porPosicion(Escaneos);
    std::vector<double> todos;
    for (int ronda = 0; ronda < Rondas; ++ronda) {
        // A new screen for each round, so each sale starts empty and position i means the same in
        // all of them.
        TFrmVentas ventas;
        ventas.show();
        // Found by its object name, which must match the one the screen gives its code box;
        // otherwise the pointer is null.
        auto* caja = ventas.findChild<QLineEdit*>(QStringLiteral("TxtCodigo"));
        for (int i = 0; i < Escaneos; ++i) {
            const QString codigo = barras(codigoDelEscaneo(ronda, i));
            const auto inicio = Reloj::now();
            caja->setText(codigo);
            // Emitting the signal directly runs the slots connected to it on this thread before
            // the next line, so their work falls within the span. Whatever they leave for the
            // event loop is not waited for.
            emit caja->returnPressed();
            const double t = std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count();
            porPosicion[static_cast<size_t>(i)].push_back(t);
            todos.push_back(t);
        }
        // Guards the timings: a code that was not found would add no line and could pass for a
        // fast scan. The products within a sale are all different, so a complete sale has one line
        // per scan.
        if (ventas.Venta().Lineas() != Escaneos) {
            std::fprintf(stderr, "la venta tiene %d líneas, no %d\n", ventas.Venta().Lineas(), Escaneos);
            return 1;
        }
    }
    // The first and the last ten positions, so that one scan's noise does not decide.
    std::vector<double> primeros, ultimos;
    for (int i = 0; i < 10; ++i) {
        primeros.insert(primeros.end(), porPosicion[static_cast<size_t>(i)].begin(), porPosicion[static_cast<size_t>(i)].end());
        // Counts back from the end: with 200 scans, i from 0 to 9 takes indexes 199 down to 190.
        // Over 15 rounds each group gathers 150 samples.
        const auto& fin = porPosicion[static_cast<size_t>(Escaneos - 1 - i)];
        ultimos.insert(ultimos.end(), fin.begin(), fin.end());
    }
    const double escaneo = mediana(todos);
    const double primero = mediana(primeros);
    const double ultimo = mediana(ultimos);
    std::printf("catálogo: %d productos; %d escaneos por venta, %d ventas\n", Productos, Escaneos, Rondas);
    std::printf("búsqueda preparada (mediana): %.1f us\n", bare);
    std::printf("escaneo en la caja de código (mediana): %.1f us\n", escaneo);
    ImprimirProporcion("escaneo / búsqueda preparada", escaneo / bare, 20);
    std::printf("escaneos 1-10: %.1f us; escaneos 191-200: %.1f us\n", primero, ultimo);
    ImprimirProporcion("escaneo 200 / escaneo 1", ultimo / primero, 1.5);

    // A folder of its own, because the new files have the same names as those of the catalogue.
    QTemporaryDir carpetaDelGuardado;
    sqlite3* cruda = basesDelGuardado(carpetaDelGuardado);
    const double crudo = transaccionCruda(cruda);
    const double guardado = guardaVenta();
    sqlite3_close(cruda);
    std::printf("venta de %d líneas, %d guardados (medianas)\n", ProductosDeLaVenta, Guardados);
    std::printf("transacción cruda: %.2f ms; GuardadoVenta: %.2f ms\n", crudo, guardado);
    ImprimirProporcion("GuardadoVenta / transacción cruda, SQLite", guardado / crudo, 2);
    // Frees the names before enElServidor opens them on the server.
    for (const char* conexion : Conexiones)
        db::closeConnection(QLatin1String(conexion));
    const bool cajasCompletas = enElServidor();
    sesion.Configuracion.reset();
    // The exit code here depends on the tills' sales being complete, not on the printed ratios.
    if (!cajasCompletas) {
        std::fprintf(stderr, "las cajas no guardaron todas sus ventas\n");
        return 1;
    }
    return 0;
}
