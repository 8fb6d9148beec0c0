// Cancelling and returning purchases must not grow with the purchase history: the document that
// cancels a 50-line purchase, and the one that returns 10 lines of another bought on credit, on
// a database that also holds 100,000 stored purchases of 5 lines with their payables, against
// the same on a database holding only those two (their lines are found through the index on
// Saldo, their payables through the one on Compra). The purchase list is not part of it. On a
// SQLite file and on the database server; prints the ratios of the medians (target 1.5 each).

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include "BasesDeEstacion.h"
#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace zant;
using namespace zant::bench;

namespace {

using Reloj = std::chrono::steady_clock;
constexpr int Productos = 50;
constexpr int RenglonesCancelados = 50;
constexpr int RenglonesDevueltos = 10;
const int Historia = Medida(100000, 1000);
const int Repeticiones = Medida(20, 2);

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The supplier, the 50 products and `compras` stored purchases of 5 lines each, on credit.
void Llenar(int compras)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    db::TransactionGuard t(cnn);
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (7, 'Proveedor')"));
    db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO tbl_app_productos (Id, Nombre, Existencia, Costo) SELECT i, 'Producto', 1000000, 10 "
                                 "FROM n")
                      .arg(Productos));
    if (compras > 0) {
        db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO tbl_app_saldosCompras (Id, total, Fecha, Tipo, Proveedor, Documento, Almacen, "
                                     "Usuario, TipoPago) SELECT i, 58, '2025-01-01 10:00:00', 'Compra', 7, CAST(i AS TEXT), 0, 1, "
                                     "'Crédito' FROM n")
                          .arg(compras));
        db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO tbl_app_kardexCompras (Id, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, "
                                     "Fecha, Tipo, Saldo, Usuario) SELECT i + 1, 1 + (i - 50 * (i / 50)), 'Producto', 1, 10, 10, 58, "
                                     "'2025-01-01 10:00:00', 'Compra', 1 + i / 5, 1 FROM n")
                          .arg(5 * compras - 1));
        db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Compra, Documento, Cantidad, saldo, Fecha, "
                                     "Pagado, Status) SELECT i, 7, i, i, 58, 58, '2025-01-01 10:00:00', 0, 'Nota sin pago' FROM n")
                          .arg(compras));
    }
    t.commit();
    if (db::isServer(cnn))
        db::exec(cnn, QStringLiteral("ANALYZE"));
}

// Purchase N of `renglones` lines of 10 units, on credit with its payable.
void Sembrar(int compra, int renglones)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    db::TransactionGuard t(cnn);
    const QVariantMap id{{QStringLiteral("id"), compra}, {QStringLiteral("r"), renglones}};
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_saldosCompras (Id, total, Fecha, Tipo, Proveedor, Documento, Almacen, Usuario, "
                                 "TipoPago) VALUES (:id, 1000, '2025-06-01 10:00:00', 'Compra', 7, 'M', 0, 1, 'Crédito')"),
             {{QStringLiteral("id"), compra}});
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, Tipo, "
                                 "Saldo, Usuario) SELECT Id, Nombre, 10, 10, 100, 1000, '2025-06-01 10:00:00', 'Compra', :id, 1 "
                                 "FROM tbl_app_productos WHERE Id <= :r"),
             id);
    db::exec(cnn, QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Compra, Documento, Cantidad, saldo, Fecha, Pagado, "
                                 "Status) VALUES (:id, 7, :c, :d, 1000, 1000, '2025-06-01 10:00:00', 0, 'Nota sin pago')"),
             {{QStringLiteral("id"), compra}, {QStringLiteral("c"), compra}, {QStringLiteral("d"), compra}});
    t.commit();
}

struct TTiempos
{
    double Cancelacion = 0;
    double Devolucion = 0;
};

// Median milliseconds of each document; each one works on purchases of its own, stored just
// before it (not timed), so that the measured pair is all the database holds besides the history.
TTiempos Medir(int historia)
{
    Llenar(historia);
    std::vector<double> cancelaciones, devoluciones;
    for (int r = 0; r < Repeticiones; ++r) {
        const int cancelada = historia + 2 * r + 1, devuelta = historia + 2 * r + 2;
        Sembrar(cancelada, RenglonesCancelados);
        Sembrar(devuelta, RenglonesDevueltos);
        backoffice::TDevolucionCompra devolucion{devuelta, {}};
        const auto leida = backoffice::LeerCompraDevolvible(core::Conexion(core::CnnPrincipal), devuelta);
        for (const backoffice::TRenglonDevolvible& l : leida->Renglones)
            devolucion.Entradas.append({l.Id, l.Codigo, l.Nombre, 1});

        auto inicio = Reloj::now();
        backoffice::GuardadoCancelacionCompra(1).Cancelar(cancelada);
        cancelaciones.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
        inicio = Reloj::now();
        backoffice::GuardadoDevolucionCompra(1).Devolver(devolucion);
        devoluciones.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return {Mediana(cancelaciones), Mediana(devoluciones)};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    TSesion sesion;
    core::TSesionInstalada instalada(sesion);
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    // One database of each size on the engine; `carpeta` empty: on the server, the database `base`.
    auto medirEn = [&sesion](const char* motor, const std::function<void(const char* tamano, std::function<void()>)>& en) {
        TTiempos con, sin;
        en("grande", [&] {
            sesion.Configuracion = std::make_unique<TSistema>();
            con = Medir(Historia);
            sesion.Configuracion.reset();
        });
        en("chica", [&] {
            sesion.Configuracion = std::make_unique<TSistema>();
            sin = Medir(0);
            sesion.Configuracion.reset();
        });
        std::printf("%s: cancelación de %d renglones %.2f ms con %d compras, %.2f ms sin ellas; devolución de %d renglones "
                    "%.2f ms con ellas, %.2f ms sin ellas\n",
                    motor, RenglonesCancelados, con.Cancelacion, Historia, sin.Cancelacion, RenglonesDevueltos, con.Devolucion,
                    sin.Devolucion);
        ImprimirProporcion(std::string("cancelación con historia / sin ella, ") + motor, con.Cancelacion / sin.Cancelacion, 1.5);
        ImprimirProporcion(std::string("devolución con historia / sin ella, ") + motor, con.Devolucion / sin.Devolucion, 1.5);
    };
    medirEn("SQLite", [](const char*, std::function<void()> medir) {
        QTemporaryDir carpeta;
        AbrirBasesDeEstacion(carpeta.path());
        medir();
        CerrarBasesDeEstacion();
    });
    Servidor servidor;
    if (!servidor.listo()) {
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        return 0;
    }
    medirEn("PostgreSQL", [&servidor](const char* tamano, std::function<void()> medir) {
        const QString base = QStringLiteral("zb_devoluciones_%1_%2").arg(QLatin1String(tamano)).arg(QCoreApplication::applicationPid());
        usarServidor(servidor.host, servidor.port, servidor.user, base);
        db::dropServerDatabase(base);
        db::createServerDatabase(base);
        AbrirBasesDeEstacion(QString());
        medir();
        CerrarBasesDeEstacion();
        db::dropServerDatabase(base);
        db::useFiles();
    });
    (void)argc;
    (void)argv;
    return 0;
}
