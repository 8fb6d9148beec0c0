// Invoicing workstations killed at random moments and two tills invoicing the same notes: after
// each restart and activation every stamp the provider issued is stored once with all its rows,
// no note is in two invoices and no number is used twice.
#include "CajaDePrueba.h"
#include "TimbradoFixture.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"
#include "support/ChildProcess.h"
#include "support/DialogScript.h"
#include "support/TestCertificates.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <random>

namespace zant::test {
namespace {

using namespace zant::invoicing;

constexpr int Interrupciones = 100;
constexpr int NotasPorCaja = 12;

// The child: recovers what was left, then invoices the notes of argument 4, each alone, under
// the workstation name of argument 5; a line to the parent after each.
ZANT_CHILD_MODE(FacturarNotas)
{
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas;
    TEmisionCFDI40 emision;
    emision.Equipo = arguments.value(5);
    emision.Mostrar = [](zant::report::Report&) {};
    emision.Recuperar();
    tellParent("listo");
    const QStringList notas = arguments.value(4).split(u',', Qt::SkipEmptyParts);
    for (const QString& nota : notas) {
        TPeticionCFDI40 p;
        p.Solicitud.Notas = {nota.toInt()};
        p.Solicitud.Cliente = 1;
        p.Solicitud.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
        try {
            emision.Emitir(p);
        } catch (const zant::text::Refusal&) {
            // invoiced by the other till, or claimed by it right now
        }
        tellParent("facturada");
    }
    return 0;
}

class FacturacionInterrumpidaTest : public TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        if (testsOnServer())
            GTEST_SKIP() << "los archivos de la instalación de prueba son locales";
        for (int n = 1; n <= Notas; ++n)
            Nota(n, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
    }

    QStringList Argumentos(const QList<int>& notas, const QString& equipo) const
    {
        QStringList lista;
        for (int n : notas)
            lista << QString::number(n);
        TestInstallation& i = const_cast<FacturacionInterrumpidaTest*>(this)->installation();
        return {sesion.RutaSistema,
                sesion.RutaServerArchivos,
                QStringList{i.mainDatabase(), i.companionDatabase(), i.annexDatabase()}.join(u','),
                TestCertificates::instance().caPath(),
                lista.join(u','),
                equipo};
    }

    // Each issued stamp stored once, whole; each note in at most one invoice; each number once.
    void RevisarCoherencia()
    {
        EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
        QSet<QString> emitidos;
        for (const TimbreEmitido& e : fake.emitidos())
            emitidos.insert(e.uuid);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), Contar("SELECT COUNT(DISTINCT UUID) FROM Tbl_App_CFDIs"));
        auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT UUID, Folio FROM Tbl_App_CFDIs"));
        QSet<QString> guardados;
        while (q.next()) {
            guardados.insert(q.value(0).toString());
            EXPECT_TRUE(emitidos.contains(q.value(0).toString())) << "un timbre que el proveedor no dio";
            const QVariantMap folio{{"folio", q.value(1).toInt()}};
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = :folio", folio), 1);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Folio = :folio", folio), 1);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = :f", {{"f", q.value(1).toString()}}), 1);
        }
        EXPECT_EQ(guardados, emitidos) << "un timbre emitido que no se guardó";
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), Contar("SELECT COUNT(DISTINCT Folio) FROM Tbl_App_CFDIs"));
    }

    static constexpr int Notas = Interrupciones + 2 * NotasPorCaja;
};

} // namespace

TEST_F(FacturacionInterrumpidaTest, UnaCajaMuertaEnCualquierMomentoNoPierdeTimbres)
{
    std::mt19937 azar(12345);
    int siguiente = 1;
    for (int i = 0; i < Interrupciones && siguiente <= Interrupciones; ++i) {
        QList<int> notas;
        for (int n = siguiente; n <= Interrupciones; ++n)
            notas << n;
        QProcess hijo;
        startChild(hijo, "FacturarNotas", Argumentos(notas, "caja-1"));
        ASSERT_TRUE(hijo.waitForReadyRead(30000)) << hijo.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(0, 700)(azar));
        hijo.kill();
        hijo.waitForFinished(10000);
        siguiente += int(hijo.readAllStandardOutput().count("facturada"));
        ++siguiente; // the note being invoiced when it died may be stored or not: it is not retried
    }
    // The last restart, once no request can still be on its way, stores what the kills left.
    QThread::msleep(6000);
    QProcess hijo;
    startChild(hijo, "FacturarNotas", Argumentos({}, "caja-1"));
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
    RevisarCoherencia();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    const int guardadas = Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs");
    std::printf("%d facturas guardadas, %d timbres emitidos\n", guardadas, int(fake.emitidos().size()));
    EXPECT_GT(guardadas, Interrupciones / 4) << "the workstation hardly invoiced between the kills";
}

TEST_F(FacturacionInterrumpidaTest, DosCajasConLasMismasNotasNoLasFacturanDosVeces)
{
    QList<int> notas;
    for (int n = Interrupciones + 1; n <= Notas; ++n)
        notas << n;
    QList<int> alReves = notas;
    std::reverse(alReves.begin(), alReves.end());
    QProcess primera, segunda;
    startChild(primera, "FacturarNotas", Argumentos(notas, "caja-1"));
    startChild(segunda, "FacturarNotas", Argumentos(alReves, "caja-2"));
    for (QProcess* caja : {&primera, &segunda}) {
        ASSERT_TRUE(caja->waitForFinished(180000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
    }
    RevisarCoherencia();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Id > :n AND Factura <> '0'", {{"n", Interrupciones}}),
              notas.size());
}

} // namespace zant::test
