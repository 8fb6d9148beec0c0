// The purchase: GuardadoCompra of a 50-line cash purchase against the same statements run bare
// in one transaction on the same connection (counter, header, per line the product read, its
// prices and cost, its stock and its line, then the expense), on a SQLite file and on the
// database server; and CalcTot of 500 lines against 50 lines, per line. Targets: the save at most
// 1.5 times the bare statements on each engine, and the costing per line at most 1.2 times as
// long with 500 lines as with 50 (it does not grow with the purchase).

#include "backoffice/purchases/CompraEnCurso.h"
#include "backoffice/purchases/CostoCompra.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "backoffice/purchases/ProductosDeCompra.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Schemas.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace zant;
using namespace zant::bench;

namespace {

using Reloj = std::chrono::steady_clock;
constexpr int Lineas = 50;
const int Guardados = Medida(30, 2);
const int Costeos = Medida(200, 2);

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char* const Archivos[] = {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb", "ZANT_Ane_Caja.mdb"};
const char* const Esquemas[] = {"main", "companion", "annex"};
const char* const Conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};

// The three databases of a workstation (in the folder, or on the server in use) on the program's
// connections, with the purchase's 50 products and its supplier.
void Bases(const QString& carpeta)
{
    for (int i = 0; i < 3; ++i) {
        const QString ruta = carpeta.isEmpty() ? QLatin1String(Archivos[i]) : QDir(carpeta).filePath(QLatin1String(Archivos[i]));
        db::createDatabaseFile(ruta, {carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(Esquemas[i]))});
        db::openConnection(QLatin1String(Conexiones[i]), db::buildConnectionRule(ruta, QString()));
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (7, 'Proveedor')"));
    for (int p = 1; p <= Lineas; ++p)
        db::exec(cnn,
                 QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Grabable, Costo, Precio1) VALUES "
                                "(:id, 'Producto', 1000000, 1, 11.6, 20)"),
                 {{QStringLiteral("id"), p}});
}

void CerrarBases()
{
    for (const char* conexion : Conexiones)
        db::closeConnection(QLatin1String(conexion));
}

backoffice::TCompra Compra()
{
    backoffice::TCompraEnCurso compra(16, false, false);
    for (int p = 1; p <= Lineas; ++p)
        compra.Agregar(*backoffice::ProductoDeCompra(p), 1, 10, false);
    backoffice::TEncabezadoCompra e;
    e.Proveedor = 7;
    e.Fecha = QDateTime::currentDateTime();
    return compra.Compra(e, false);
}

// Median milliseconds of a save; each saves another document.
double PorElGuardado()
{
    backoffice::TCompra compra = Compra();
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        compra.Encabezado.Documento = QStringLiteral("G%1").arg(i);
        const auto inicio = Reloj::now();
        backoffice::GuardadoCompra(1).Guardar(compra);
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

// The same statements bare, in one transaction of the main and the companion database.
double Crudo()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const backoffice::TCompra compra = Compra();
    std::vector<double> t;
    for (int i = 0; i < Guardados; ++i) {
        const auto inicio = Reloj::now();
        // With the companion file attached, as every stock document is, for the same durability.
        db::TransactionGuard transaccion(
            cnn, {db::attachmentOf(db::companionSchema, core::Conexion(core::CnnComplementaria))});
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Proveedor = 7 AND Documento = :d"),
                   {{QStringLiteral("d"), QStringLiteral("C%1").arg(i)}});
        const int numero = db::scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19")).toInt();
        db::exec(cnn, QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :c WHERE Id = 19"),
                 {{QStringLiteral("c"), numero + 1}});
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_saldosCompras (Id, Total, Fecha, Tipo, Proveedor, Documento, Serie, "
                                     "TipoPago, Almacen, Usuario, IVATot, Subtotal) VALUES (:id, 1, :f, 'Compra', 7, :d, '', "
                                     "'Contado', 0, 1, 1, 1)"),
                 {{QStringLiteral("id"), numero}, {QStringLiteral("f"), ahora}, {QStringLiteral("d"), QStringLiteral("C%1").arg(i)}});
        for (const backoffice::TRenglonCompra& r : compra.Renglones) {
            const QVariantMap id{{QStringLiteral("id"), r.Producto.Id}};
            db::exec(cnn, QStringLiteral("SELECT Costo, Precio1, Precio2, Precio3, Precio4, Precio5 FROM tbl_app_productos WHERE Id = :id"),
                     id);
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Precio1 = 20, Precio2 = 0, Precio3 = 0, Precio4 = 0, "
                                         "Precio5 = 0, Costo = 11.6 WHERE Id = :id"),
                     id);
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Existencia = Existencia + 1 WHERE Id = :id"), id);
            const double existencia =
                db::scalar(cnn, QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :id"), id).toDouble();
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Precio, Cantidad, Subtotal, Total, "
                                         "Fecha, Tipo, Saldo, Usuario, Corte, ExAct, CostoFactura) VALUES (:id, 'Producto', "
                                         "11.6, 1, 11.6, 1, :f, 'Compra', :s, 1, 0, :e, 10)"),
                     {{QStringLiteral("id"), r.Producto.Id}, {QStringLiteral("f"), ahora}, {QStringLiteral("s"), numero},
                      {QStringLiteral("e"), existencia}});
        }
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Titulo, Tipo, Cantidad, Descripcion, Fecha, IVA, "
                                     "SubTotal) VALUES ('Compra', 1, -1, 'Proveedor', :f, -1, -1)"),
                 {{QStringLiteral("f"), ahora}});
        transaccion.commit();
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return mediana(t);
}

void Guardado(const char* motor)
{
    const double regla = PorElGuardado();
    const double crudo = Crudo();
    std::printf("compra de %d renglones en %s: GuardadoCompra %.1f ms, sentencias solas %.1f ms\n", Lineas, motor, regla, crudo);
    ImprimirProporcion(std::string("GuardadoCompra / sentencias solas en ") + motor, regla / crudo, 1.5);
}

// Median microseconds per line of CalcTot over `n` lines of varied products.
double CosteoPorLinea(int n)
{
    std::vector<backoffice::TRenglonCompra> renglones(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& r = renglones[static_cast<size_t>(i)];
        r.Producto.Id = i + 1;
        r.Producto.Grabable = i % 2 == 0;
        r.Producto.IEPS = i % 5 == 0 ? 8 : 0;
        r.Producto.MargenP1 = 30;
        r.Cantidad = 1 + i % 7;
        r.CostoFactura = 10 + i % 13;
    }
    backoffice::TOpcionesDeCosteo opciones;
    opciones.Flete = 100;
    opciones.Descuento = 5;
    std::vector<double> t;
    for (int i = 0; i < Costeos; ++i) {
        const auto inicio = Reloj::now();
        backoffice::CalcTot(renglones, opciones);
        t.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count() / n);
    }
    return mediana(t);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    TSesion sesion;
    core::TSesionInstalada instalada(sesion);
    sesion.ConfIVA = 16;
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    // The settings are read from the databases of each engine once they are open.
    auto medir = [&sesion](const QString& carpeta, const char* motor) {
        Bases(carpeta);
        sesion.Configuracion = std::make_unique<TSistema>();
        Guardado(motor);
        sesion.Configuracion.reset();
        CerrarBases();
    };
    {
        QTemporaryDir carpeta;
        medir(carpeta.path(), "SQLite");
    }
    {
        Servidor servidor;
        if (servidor.listo()) {
            const QString base = QStringLiteral("zb_compras_%1").arg(QCoreApplication::applicationPid());
            usarServidor(servidor.host, servidor.port, servidor.user, base);
            db::dropServerDatabase(base);
            db::createServerDatabase(base);
            medir(QString(), "PostgreSQL");
            db::dropServerDatabase(base);
            db::useFiles();
        } else {
            std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        }
    }
    const double por50 = CosteoPorLinea(50);
    const double por500 = CosteoPorLinea(500);
    std::printf("CalcTot por renglón: %.3f us con 50, %.3f us con 500\n", por50, por500);
    ImprimirProporcion("CalcTot por renglón 500 / 50", por500 / por50, 1.2);
    (void)argc;
    (void)argv;
    return 0;
}
