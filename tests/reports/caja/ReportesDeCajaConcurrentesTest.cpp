// The cash reports against other workstations: the daily report run while a till keeps selling
// reads one state in every run; the balance sheet built by a workstation killed at random moments
// leaves every snapshot whole, and two workstations' first builds of a day store the day's
// snapshot once.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/report/ReportOutput.h"
#include "reports/caja/BalanceGeneral.h"
#include "reports/caja/RepDiario.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/PlantillasDeLaTienda.h"
#include "support/TestEngine.h"

#include <QComboBox>
#include <QDateEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>
#include <random>

namespace zant::test {
namespace reportes_de_caja_concurrentes_test {

constexpr int Familias = 3;
constexpr int CorridasDelDiario = 200;
constexpr int Interrupciones = 100;

// A till selling cash notes of two or three lines without end, one line to the parent after each.
ZANT_CHILD_MODE(VenderDeContado)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const sales::GuardadoVenta venta(1);
    tellParent("listo");
    for (int i = 1;; ++i) {
        sales::TVenta v;
        for (int p = 1; p <= 2 + i % 2; ++p)
            v.Lineas.append({QString::number(p), QStringLiteral("Producto %1").arg(p), double(p), 10, 0, 0});
        for (const auto& linea : v.Lineas) v.Total += linea.Cantidad * linea.PrecioBruto;
        v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
        try {
            venta.Guardar(v);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        tellParent("vendida");
        // A moment between customers, uneven, so that the runs fall at every point of a sale.
        QThread::msleep(1 + unsigned(i) % 7);
    }
}

// The balance sheet's writes, build after build (`arguments` 2: how many; none: without end).
ZANT_CHILD_MODE(ConstruirBalance)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const int veces = arguments.value(2).isEmpty() ? -1 : arguments.value(2).toInt();
    tellParent("listo");
    for (int i = 0; veces < 0 || i < veces; ++i) {
        try {
            reports::GuardarHistorialDelBalance([] { std::fprintf(stderr, "sin cuentas\n"); });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        tellParent("construido");
    }
    return 0;
}

class ReportesDeCajaConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        for (int f = 1; f <= Familias; ++f) {
            EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:f, :n)", {{"f", f}, {"n", QStringLiteral("Familia %1").arg(f)}});
            Producto(f, {{"Nombre", QStringLiteral("Producto %1").arg(f)}, {"Familia", f}, {"Existencia", 1e9}, {"Costo", 2},
                         {"Grabable", 0}});
        }
        EnPrincipal("INSERT INTO tbl_app_credito (Cliente, Documento, Cantidad, saldo, Pagado) VALUES (1, 1, 650, 650, 0)");
        EnPrincipal("INSERT INTO TblCtrl_CuentasxPagar (Id, saldo) VALUES (1, 1200)");
    }

    QStringList Argumentos() const { return {carpeta.path(), servidorDePrueba()}; }

    void RevisarIntegridad()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
    }
};

TEST_F(ReportesDeCajaConcurrentesTest, CadaCorridaDelDiarioLeeUnSoloEstado)
{
    sesion.RutaSistema = carpeta.path() + QStringLiteral("/");
    CopiarPlantillas(sesion.RutaSistema);
    DialogScript guion; // a failed run fails the test instead of waiting on its box
    QProcess hijo;
    startChild(hijo, "VenderDeContado", Argumentos());
    ASSERT_TRUE(hijo.waitForStarted(10000));
    // The first sale is in before the first run.
    QByteArray salida;
    while (!salida.contains("vendida") && hijo.waitForReadyRead(30000)) salida += hijo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("vendida")) << hijo.readAllStandardError().toStdString();
    TFrmRepDiario pantalla;
    Control<QComboBox>(pantalla, "CmbUsuarios")->setCurrentIndex(0); // "Todos"
    Control<QDateEdit>(pantalla, "Fecha1")->setDate(QDate::currentDate());
    Control<QDateEdit>(pantalla, "Fecha2")->setDate(QDate::currentDate());
    double ultimo = -1;
    int crecio = 0;
    for (int corrida = 1; corrida <= CorridasDelDiario && !HasFailure(); ++corrida) {
        SCOPED_TRACE(testing::Message() << "corrida " << corrida);
        // The till's lines are read away, so that its pipe never fills and stops it.
        hijo.waitForReadyRead(0);
        hijo.readAllStandardOutput();
        pantalla.AcActualizar->trigger();
        const QString texto = QString::fromUtf8(report::textExport(pantalla.Reporte().prepared()));
        const int i = texto.indexOf(QStringLiteral("Total de Ventas al Contado:"));
        ASSERT_GE(i, 0) << texto.toStdString();
        const QString total = texto.mid(i).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('$'), 1).remove(QLatin1Char(','));
        report::ReportDataset* familias = pantalla.Reporte().dataset(QStringLiteral("FDVentasFamilia"));
        const int campo = familias->fieldIndex(QStringLiteral("SubTotalVentas"));
        double suma = 0;
        for (int r = 0; r < familias->rowCount(); ++r) suma += familias->value(r, campo).toDouble();
        EXPECT_DOUBLE_EQ(total.toDouble(), suma) << texto.toStdString();
        crecio += suma > ultimo ? 1 : 0;
        ultimo = suma;
    }
    hijo.kill();
    hijo.waitForFinished(10000);
    EXPECT_GT(crecio, 10) << "the till sold between the runs";
}

TEST_F(ReportesDeCajaConcurrentesTest, UnBalanceInterrumpidoDejaCadaFotoEntera)
{
    std::mt19937 azar(2029);
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ConstruirBalance", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 3), int(azar() % 15000)));
        waitForOtherServerSessions();
        RevisarIntegridad();
        // A snapshot's rows follow one another, one per family: in the order they were written,
        // every run of Familias rows holds each family once.
        QStringList familias;
        QSqlQuery filas = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT familia FROM tbl_hist_mercancias ORDER BY Id"));
        while (filas.next()) familias << filas.value(0).toString();
        ASSERT_EQ(familias.size() % Familias, 0) << familias.join(' ').toStdString();
        for (qsizetype i = 0; i < familias.size(); i += Familias) {
            QStringList foto = familias.mid(i, Familias);
            foto.sort();
            EXPECT_EQ(foto, (QStringList{"1", "2", "3"})) << "snapshot at row " << i;
        }
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Hist_CuentasXPagarXCobrar WHERE SaldoXPagar <> 1200 OR SaldoXCobrar <> 650 "
                                 "OR Fecha IS NULL")
                      .toInt(),
                  0);
    }
    EXPECT_GT(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Hist_CuentasXPagarXCobrar").toInt(), 0);
}

TEST_F(ReportesDeCajaConcurrentesTest, DosPrimerasConstruccionesDelDiaGuardanUnaFotoDelDia)
{
    for (int ronda = 1; ronda <= 10 && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "ronda " << ronda);
        EnPrincipal("DELETE FROM tbl_hist_mercancias");
        EnPrincipal("UPDATE Tbl_App_Consecutivos SET FechaActual = '2001-02-03 10:00:00'");
        QProcess una;
        QProcess otra;
        startChild(una, "ConstruirBalance", Argumentos() << QStringLiteral("1"));
        startChild(otra, "ConstruirBalance", Argumentos() << QStringLiteral("1"));
        for (QProcess* hijo : {&una, &otra}) {
            ASSERT_TRUE(hijo->waitForFinished(60000));
            EXPECT_EQ(hijo->exitCode(), 0) << hijo->readAllStandardError().toStdString();
        }
        // Each build's own snapshot and the day's, once.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_hist_mercancias").toInt(), 3 * Familias);
    }
}

} // namespace reportes_de_caja_concurrentes_test
} // namespace zant::test
