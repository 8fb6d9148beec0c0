// Cancellations and returns of purchases by a workstation that dies at random moments, and by two
// workstations at once on the same purchases: each cancellation or return is whole or absent
// (stock, lines, stock records, copies and payable agree), and goods leave once.

#include "DevolucionesFixture.h"

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/text/Refusal.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace devoluciones_concurrentes_test {

constexpr int Productos = 5;
constexpr double PorLinea = 10;
constexpr double Costo = 10;
constexpr double TotalGuardado = 520;
constexpr double ExistenciaInicial = 1000;
constexpr int Interrupciones = 100;

// The child: from argument 2 on, "c:N" cancels purchase N and "d:N" returns one of each of its
// lines; one line to the parent after each: "hecha" or "rechazada".
ZANT_CHILD_MODE(OperarCompras)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    tellParent("listo");
    for (const QString& operacion : arguments.mid(2)) {
        const int compra = operacion.mid(2).toInt();
        try {
            if (operacion.startsWith(u'c')) {
                backoffice::GuardadoCancelacionCompra(2).Cancelar(compra);
            } else {
                const auto leida = backoffice::LeerCompraDevolvible(core::Conexion(core::CnnPrincipal), compra);
                if (!leida)
                    throw text::Refusal(QStringLiteral("no existe"));
                backoffice::TDevolucionCompra d{compra, {}};
                for (const backoffice::TRenglonDevolvible& r : leida->Renglones)
                    d.Entradas.append({r.Id, r.Codigo, r.Nombre, 1});
                backoffice::GuardadoDevolucionCompra(2).Devolver(d);
            }
            tellParent("hecha");
        } catch (const text::Refusal&) {
            tellParent("rechazada");
        } catch (const core::EDocumentoNoGuardado& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.Mensaje()));
            return 2;
        }
    }
    return 0;
}

class DevolucionesConcurrentesTest : public DevolucionesFixture
{
protected:
    void SetUp() override
    {
        DevolucionesFixture::SetUp();
        if (IsSkipped())
            return;
        // The worked purchase is not theirs.
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_kardexCompras"));
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_saldosCompras"));
        EnPrincipal(QStringLiteral("DELETE FROM TblCtrl_CuentasxPagar"));
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_existencias"));
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}, {"Costo", Costo}});
    }

    // Purchase N of the five products, on credit; every other one into warehouse 3.
    void Sembrar(int compra)
    {
        QList<TLineaGuardada> lineas;
        for (int p = 1; p <= Productos; ++p)
            lineas.append({p, PorLinea, Costo});
        GuardarCompra(compra, true, compra % 2 == 0 ? 0 : Almacen, lineas, TotalGuardado);
        sembradas_.append(compra);
    }
    QStringList Argumentos(const QStringList& operaciones) const
    {
        return QStringList{carpeta.path(), servidorDePrueba()} + operaciones;
    }
    double Suma(const QString& sql, int compra) { return Numero(sql, {{QStringLiteral("s"), compra}}); }

    // Every purchase sown is whole: stored with its payable, or cancelled with its copies; what
    // its lines lost is what its stock records took out and what its payable came down by; and
    // the stock is the start plus what the lines hold now. The purchases cancelled.
    int RevisarCoherencia()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        int canceladas = 0;
        for (const int s : sembradas_) {
            SCOPED_TRACE(testing::Message() << "compra " << s);
            const bool guardada = Suma(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Id = :s"), s) == 1;
            const double lineas = Suma(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras WHERE Saldo = :s"), s);
            const double copias = Suma(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladas WHERE Saldo = :s"), s);
            const double cuentas = Suma(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), s);
            const double quedan = Suma(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM tbl_app_kardexCompras WHERE Saldo = :s"), s);
            const double salieron =
                Suma(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexComprasCanceladasInv WHERE Saldo = :s"), s);
            if (guardada) {
                EXPECT_EQ(lineas, Productos);
                EXPECT_EQ(copias, 0);
                EXPECT_EQ(cuentas, 1);
                // Returned whole (one of each line) or not at all.
                EXPECT_TRUE(quedan == Productos * PorLinea || quedan == Productos * (PorLinea - 1)) << quedan;
                const bool devuelta = quedan < Productos * PorLinea;
                EXPECT_DOUBLE_EQ(Suma(QStringLiteral("SELECT saldo FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), s),
                                 TotalGuardado - salieron * Costo);
                EXPECT_DOUBLE_EQ(Suma(QStringLiteral("SELECT total FROM tbl_app_saldosCompras WHERE Id = :s"), s),
                                 devuelta ? quedan * Costo : TotalGuardado);
            } else {
                ++canceladas;
                EXPECT_EQ(lineas, 0);
                EXPECT_EQ(copias, Productos);
                EXPECT_EQ(cuentas, 0);
            }
            EXPECT_DOUBLE_EQ(quedan + salieron, Productos * PorLinea) << "what the lines lost, the records took out";
        }
        for (int p = 1; p <= Productos; ++p) {
            const QVariantMap id{{QStringLiteral("p"), p}};
            const QString enLineas = QStringLiteral("SELECT COALESCE(SUM(K.Cantidad), 0) FROM tbl_app_kardexCompras AS K JOIN "
                                                    "tbl_app_saldosCompras AS S ON S.Id = K.Saldo WHERE K.Codigo = :p AND S.Almacen = %1");
            EXPECT_DOUBLE_EQ(Existencia(p, 0), ExistenciaInicial + Numero(enLineas.arg(0), id)) << "producto " << p;
            EXPECT_DOUBLE_EQ(Existencia(p, Almacen), Numero(enLineas.arg(Almacen), id)) << "producto " << p;
        }
        return canceladas;
    }

    QList<int> sembradas_;
};

TEST_F(DevolucionesConcurrentesTest, UnaEstacionQueMuereNuncaDejaUnaCancelacionNiUnaDevolucionAMedias)
{
    std::mt19937 azar(2026);
    int interrumpidas = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        const int cancelar = 2 * ronda, devolver = 2 * ronda + 1;
        Sembrar(cancelar);
        Sembrar(devolver);
        QProcess hijo;
        startChild(hijo, "OperarCompras",
                   Argumentos({QStringLiteral("c:%1").arg(cancelar), QStringLiteral("d:%1").arg(devolver)}));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Dies during the cancellation or the return, at a random moment of it.
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 2), int(azar() % 40000)));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        RevisarCoherencia();
    }
    EXPECT_GT(interrumpidas, 0);
    EXPECT_GT(RevisarCoherencia(), 0);
}

// Both run to the end; the lines they told.
QByteArray Terminar(QProcess& estacion)
{
    EXPECT_TRUE(estacion.waitForFinished(300000));
    EXPECT_EQ(estacion.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(estacion.exitCode(), 0) << estacion.readAllStandardError().toStdString();
    return estacion.readAllStandardOutput();
}

TEST_F(DevolucionesConcurrentesTest, DosEstacionesCancelanLasMismasComprasYCadaUnaSaleUnaVez)
{
    constexpr int Compras = 12;
    QStringList operaciones;
    for (int c = 1; c <= Compras; ++c) {
        Sembrar(c);
        operaciones << QStringLiteral("c:%1").arg(c);
    }
    QProcess una, otra;
    startChild(una, "OperarCompras", Argumentos(operaciones));
    startChild(otra, "OperarCompras", Argumentos(operaciones));
    const QByteArray salida = Terminar(una) + Terminar(otra);
    EXPECT_EQ(salida.count("hecha"), Compras);
    EXPECT_EQ(salida.count("rechazada"), Compras) << "the other workstation was refused each";
    EXPECT_EQ(RevisarCoherencia(), Compras);
    for (int p = 1; p <= Productos; ++p)
        EXPECT_DOUBLE_EQ(Existencia(p, 0) + Existencia(p, Almacen), ExistenciaInicial) << "producto " << p;
}

TEST_F(DevolucionesConcurrentesTest, UnaDevolucionMientrasOtraEstacionCancelaSacaSoloLoComprado)
{
    constexpr int Compras = 12;
    QStringList cancelar, devolver;
    for (int c = 1; c <= Compras; ++c) {
        Sembrar(c);
        cancelar << QStringLiteral("c:%1").arg(c);
        devolver << QStringLiteral("d:%1").arg(c);
    }
    QProcess cancela, devuelve;
    startChild(devuelve, "OperarCompras", Argumentos(devolver));
    startChild(cancela, "OperarCompras", Argumentos(cancelar));
    const QByteArray canceladas = Terminar(cancela);
    Terminar(devuelve);
    EXPECT_EQ(canceladas.count("hecha"), Compras);
    EXPECT_EQ(RevisarCoherencia(), Compras);
    // Every purchase left whole, whether part of it went back first or not.
    for (int p = 1; p <= Productos; ++p)
        EXPECT_DOUBLE_EQ(Existencia(p, 0) + Existencia(p, Almacen), ExistenciaInicial) << "producto " << p;
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_KardexComprasCanceladasInv")),
                     Compras * Productos * PorLinea);
}

} // namespace devoluciones_concurrentes_test
} // namespace zant::test
