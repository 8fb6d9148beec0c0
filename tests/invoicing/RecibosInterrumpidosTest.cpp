// Receipts and cancellations killed at random moments, and two tills making receipts at once:
// every receipt the provider stamped is stored once, no payment has two receipts, no folio is
// used twice, and a cancellation lands whole or not at all.
#include "CajaDePrueba.h"
#include "RecibosFixture.h"

#include "core/Conexiones.h"
#include "invoicing/screen/CancelacionCFDI.h"
#include "invoicing/screen/EmisionReciboPago.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "support/ChildProcess.h"
#include "support/TestCertificates.h"

#include <QProcess>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <random>

namespace zant::test {
namespace {

using namespace zant::invoicing;

constexpr int Interrupciones = 40;
constexpr int PagosPorCaja = 10;
constexpr int Cancelaciones = 60;

// The child: recovers what was left, then makes the receipts of the payments of argument 4,
// under the workstation name of argument 5; a line to the parent after each.
ZANT_CHILD_MODE(RecibosDePagos)
{
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas;
    TEmisionReciboPago emision;
    emision.Equipo = arguments.value(5);
    emision.Mostrar = [](zant::report::Report&) {};
    emision.Recuperar();
    tellParent("listo");
    for (const QString& pago : arguments.value(4).split(u',', Qt::SkipEmptyParts)) {
        TPeticionReciboPago p;
        p.Pago = pago.toInt();
        p.Cliente = 1;
        try {
            emision.Emitir(p);
        } catch (const zant::text::Refusal&) {
            // the other till has made it, or is making it now
        }
        tellParent("recibo");
    }
    return 0;
}

// The child: cancels the invoices 1 .. argument 4 one after the other.
ZANT_CHILD_MODE(CancelarFacturas)
{
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas;
    tellParent("listo");
    for (int folio = 1; folio <= arguments.value(4).toInt(); ++folio)
        GuardarCancelacionDeFactura(QString::number(folio), 1, QDateTime::currentDateTime());
    return 0;
}

class RecibosInterrumpidosTest : public RecibosFixture
{
protected:
    void SetUp() override
    {
        RecibosFixture::SetUp();
        if (IsSkipped())
            return;
        if (testsOnServer())
            GTEST_SKIP() << "los archivos de la instalación de prueba son locales";
    }

    QStringList Argumentos(const QString& lista, const QString& equipo)
    {
        TestInstallation& i = installation();
        return {sesion.RutaSistema,
                sesion.RutaServerArchivos,
                QStringList{i.mainDatabase(), i.companionDatabase(), i.annexDatabase()}.join(u','),
                TestCertificates::instance().caPath(),
                lista,
                equipo};
    }
    static QString Lista(int desde, int hasta, bool alReves = false)
    {
        QStringList lista;
        for (int n = desde; n <= hasta; ++n)
            lista << QString::number(n);
        if (alReves)
            std::reverse(lista.begin(), lista.end());
        return lista.join(u',');
    }
    // One invoiced note and one payment of it per number.
    void Pagos(int desde, int hasta)
    {
        for (int n = desde; n <= hasta; ++n) {
            NotaFacturada(n, 116, {{16, 100, 16}}, n);
            Pago(n, {{n, 116, 116}});
        }
    }

    // Each stamped receipt stored once with its rows; each payment with one receipt at most;
    // each folio once.
    void RevisarCoherencia()
    {
        EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
        QSet<QString> emitidos;
        for (const TimbreEmitido& e : fake.emitidos())
            emitidos.insert(e.uuid);
        QSet<QString> guardados;
        auto q = db::exec(core::Conexion(core::CnnPrincipal),
                          QStringLiteral("SELECT UUID, Folio FROM Tbl_App_CFDIs WHERE Folio LIKE '%P'"));
        while (q.next()) {
            EXPECT_FALSE(guardados.contains(q.value(0).toString())) << "un timbre guardado dos veces";
            guardados.insert(q.value(0).toString());
            const QVariantMap folio{{"folio", q.value(1).toString()}};
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio", folio), 1);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDIPagos k JOIN Tbl_App_SaldosCFDIPagos s ON s.Id = k.Saldo "
                             "WHERE s.Folio = :folio",
                             folio),
                      1);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE Factura = :folio", folio), 1);
        }
        EXPECT_EQ(guardados, emitidos) << "un timbre emitido que no se guardó, o uno que el proveedor no dio";
        // A payment with two receipts would leave one of them without its payment.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE Factura LIKE '%P'"), guardados.size());
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDIPagos"),
                  Contar("SELECT COUNT(DISTINCT Folio) FROM Tbl_App_SaldosCFDIPagos"));
    }
};

} // namespace

TEST_F(RecibosInterrumpidosTest, UnaCajaMuertaEnCualquierMomentoNoPierdeNiDuplicaRecibos)
{
    Pagos(1, Interrupciones);
    std::mt19937 azar(2468);
    int siguiente = 1;
    for (int i = 0; i < Interrupciones && siguiente <= Interrupciones; ++i) {
        QProcess hijo;
        startChild(hijo, "RecibosDePagos", Argumentos(Lista(siguiente, Interrupciones), "caja-1"));
        ASSERT_TRUE(hijo.waitForReadyRead(30000)) << hijo.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(0, 700)(azar));
        hijo.kill();
        hijo.waitForFinished(10000);
        siguiente += int(hijo.readAllStandardOutput().count("recibo"));
        ++siguiente; // the payment being receipted when it died may be stored or not: it is not retried
    }
    // The last restart, once no request can still be on its way, stores what the kills left.
    QThread::msleep(6000);
    QProcess hijo;
    startChild(hijo, "RecibosDePagos", Argumentos({}, "caja-1"));
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
    RevisarCoherencia();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion"), 0);
    const int guardados = Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio LIKE '%P'");
    std::printf("%d recibos guardados, %d timbres emitidos\n", guardados, int(fake.emitidos().size()));
    EXPECT_GT(guardados, Interrupciones / 4) << "the workstation hardly made receipts between the kills";
}

TEST_F(RecibosInterrumpidosTest, DosCajasConLosMismosPagosTomanFoliosDistintos)
{
    Pagos(1, 2 * PagosPorCaja);
    QProcess primera, segunda;
    startChild(primera, "RecibosDePagos", Argumentos(Lista(1, 2 * PagosPorCaja), "caja-1"));
    startChild(segunda, "RecibosDePagos", Argumentos(Lista(1, 2 * PagosPorCaja, true), "caja-2"));
    for (QProcess* caja : {&primera, &segunda}) {
        ASSERT_TRUE(caja->waitForFinished(180000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
    }
    RevisarCoherencia();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE Factura LIKE '%P'"), 2 * PagosPorCaja);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT Factura) FROM Tbl_App_SaldosCredito"), 2 * PagosPorCaja);
}

TEST_F(RecibosInterrumpidosTest, UnaCancelacionMuertaQuedaEnteraONoQueda)
{
    for (int folio = 1; folio <= Cancelaciones; ++folio) {
        NotaFacturada(2 * folio, 116, {{16, 100, 16}}, folio);
        NotaFacturada(2 * folio + 1, 116, {{16, 100, 16}}, folio);
    }
    std::mt19937 azar(1357);
    for (int i = 0; i < 8; ++i) {
        QProcess hijo;
        startChild(hijo, "CancelarFacturas", Argumentos(QString::number(Cancelaciones), "caja-1"));
        ASSERT_TRUE(hijo.waitForReadyRead(30000)) << hijo.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(0, 150)(azar));
        hijo.kill();
        hijo.waitForFinished(10000);
    }
    EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
    int canceladas = 0;
    for (int folio = 1; folio <= Cancelaciones; ++folio) {
        const QVariantMap f{{"folio", QString::number(folio)}};
        const int copias = Contar("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas WHERE Factura = :folio", f);
        const int facturadas = Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = :folio", f);
        EXPECT_TRUE((facturadas == 2 && copias == 0) || (facturadas == 0 && copias == 2))
            << "factura " << folio << ": " << facturadas << " notas facturadas, " << copias << " copias";
        canceladas += facturadas == 0;
    }
    std::printf("%d facturas canceladas\n", canceladas);
}

} // namespace zant::test
