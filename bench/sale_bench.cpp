// A sale at the counter: 200 barcodes scanned into one sale through ProcesarCodigo and the grid
// model, the sale recomputed with ActualizaSuma after each line, on a catalogue of 100,000
// products. Prints a scan's cost against the bare prepared lookup of the same row (target: 20
// at most) and the 200th scan against the 1st (target: 1.5 at most: nothing on a scan grows with
// the sale).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "sales/RejillaVenta.h"
#include "sales/Ventas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    sesion.Configuracion.reset();
    return 0;
}
