// Four workstations saving documents at the same time on one shop's databases (the files of one
// folder, or the database server in a run on it): every document lands once, each with a number
// of its own, and the stock ends exactly where the documents put it. The document is the
// acceptance of incoming transfers, the save that moves stock and takes a counter today; a
// later document save is pointed at by changing guardarDocumento() and the pending rows below.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "platform/db/Transaction.h"
#include "products/GuardadoAutorizacion.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QMap>
#include <QPair>
#include <QProcess>

#include <cstdio>
#include <random>

namespace zant::test {
namespace cuatro_estaciones_test {

constexpr int Estaciones = 4;
constexpr int DocumentosPorEstacion = 500;
constexpr int Productos = 5;
constexpr int LineasPorDocumento = 2;
constexpr int ExistenciaInicial = 1000000;

// One document of the workstation, the whole transaction tried again while the engine refuses it
// for a moment. False: the document was refused.
bool guardarDocumento(const products::GuardadoAutorizacion& guardado, int documento)
{
    bool aceptado = false;
    db::retryTransaction(20, 20, [&] { aceptado = guardado.Traspaso(documento); });
    return aceptado;
}

// A workstation: its share of the pending documents (every Estaciones-th one from its number).
// Exit code: the documents refused (0 when all landed); 100 for an error.
ZANT_CHILD_MODE(EstacionGuardando)
{
    const EstacionDePrueba puesto(arguments.value(0), arguments.value(1));
    const products::GuardadoAutorizacion guardado(1);
    const int estacion = arguments.value(2).toInt();
    int rechazados = 0;
    try {
        for (int documento = 1 + estacion; documento <= Estaciones * DocumentosPorEstacion; documento += Estaciones)
            rechazados += guardarDocumento(guardado, documento) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 100;
    }
    return qMin(rechazados, 99);
}

class CuatroEstacionesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        if (IsSkipped())
            return;
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)},
                         {"TipoProducto", 1},
                         {"Existencia", ExistenciaInicial}});
        std::mt19937 azar(7);
        const QSqlDatabase com = core::Conexion(core::CnnComplementaria);
        db::TransactionGuard carga(com);
        for (int id = 1; id <= Estaciones * DocumentosPorEstacion; ++id) {
            db::exec(com,
                     QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado, SucOrigen, SucDestino, "
                                    "AlmOrigen, AlmDestino, Tipo) VALUES (:id, 1, 0, 'A', 'B', :origen, :destino, :tipo)"),
                     {{"id", id}, {"origen", int(azar() % 3)}, {"destino", int(azar() % 3)},
                      {"tipo", azar() % 2 ? "S" : "E"}});
            for (int l = 0; l < LineasPorDocumento; ++l)
                db::exec(com,
                         QStringLiteral("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) "
                                        "VALUES (:doc, :producto, :cantidad)"),
                         {{"doc", id}, {"producto", int(1 + azar() % Productos)}, {"cantidad", int(1 + azar() % 9)}});
        }
        carga.commit();
    }
};

TEST_F(CuatroEstacionesTest, CadaDocumentoUnaVezConNumeroPropioYExistenciaExacta)
{
    const int primerNumero = ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt();
    QProcess estaciones[Estaciones];
    for (int e = 0; e < Estaciones; ++e)
        startChild(estaciones[e], "EstacionGuardando", {carpeta.path(), servidorDePrueba(), QString::number(e)});
    for (QProcess& estacion : estaciones) {
        ASSERT_TRUE(estacion.waitForFinished(300000));
        EXPECT_EQ(estacion.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(estacion.exitCode(), 0) << estacion.readAllStandardError().toStdString();
    }

    const int documentos = Estaciones * DocumentosPorEstacion;
    EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aceptado = 1").toInt(), documentos);
    // Distinct numbers, one per document, taken from the counter without a gap.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldosTraspasos").toInt(), documentos);
    EXPECT_EQ(ValorPrincipal("SELECT MIN(Id) FROM tbl_app_saldosTraspasos").toInt(), primerNumero);
    EXPECT_EQ(ValorPrincipal("SELECT MAX(Id) FROM tbl_app_saldosTraspasos").toInt(), primerNumero + documentos - 1);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(),
              primerNumero + documentos);

    QMap<QPair<int, int>, double> esperada; // (product, warehouse) -> stock
    for (int p = 1; p <= Productos; ++p)
        esperada[{p, 0}] = ExistenciaInicial;
    auto t = db::exec(core::Conexion(core::CnnComplementaria),
                      QStringLiteral("SELECT t.Tipo, t.AlmOrigen, t.AlmDestino, d.Producto, d.Cantidad "
                                     "FROM Tbl_App_Traspasos t JOIN Tbl_App_TraspasosDetalle d ON d.Traspaso = t.Id"));
    while (t.next()) {
        const auto movimiento =
            products::MovimientoDeTraspaso(t.value(0).toString(), t.value(1).toInt(), t.value(2).toInt());
        esperada[{t.value(3).toInt(), movimiento.Almacen}] += movimiento.Existencia(t.value(4).toDouble());
    }
    for (int producto = 1; producto <= Productos; ++producto) {
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}})
                             .toDouble(),
                         esperada.value({producto, 0}))
            << "producto " << producto;
        for (int almacen = 1; almacen <= 2; ++almacen)
            EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias "
                                            "WHERE Producto = :p AND Almacen = :a",
                                            {{"p", producto}, {"a", almacen}})
                                 .toDouble(),
                             esperada.value({producto, almacen}))
                << "producto " << producto << " almacén " << almacen;
    }
}

} // namespace cuatro_estaciones_test
} // namespace zant::test
