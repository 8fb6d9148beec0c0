// CFDI 3.2, remote and batch invoicing killed while they work: after the restart every stamp the
// provider issued is stored once with its rows, no note is in two invoices, and a refused
// customer's notes stay unbilled.
#include "CajaDePrueba.h"
#include "TimbradoFixture.h"

#include "core/Conexiones.h"
#include "invoicing/remote/FacturacionRemota.h"
#include "invoicing/screen/EmisionCFDI32.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/FacturacionAutomatica.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"
#include "support/Control.h"
#include "support/CFDIDePrueba.h"
#include "support/FakeConexionRemota.h"
#include "support/TestCertificates.h"

#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QThread>

#include <random>

namespace zant::test {
namespace {

using namespace zant::invoicing;

// Arguments: root, shared folder, databases, CA, then the notes (separated by commas).
ZANT_CHILD_MODE(Facturar32)
{
    // Takes the first four arguments in the order Argumentos() lists them; the fifth, the notes,
    // is read in the loop below.
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas;
    TEmisionCFDI40 publicacion;
    publicacion.Equipo = QStringLiteral("caja-1");
    publicacion.Mostrar = [](zant::report::Report&) {};
    // Runs before "listo", so whatever an earlier killed child left behind is dealt with before
    // the parent starts timing the next kill. When the note list is empty, this is the only work
    // the child does.
    publicacion.Recuperar();
    tellParent("listo");
    // An empty list arrives as an empty string. Without SkipEmptyParts it would split into one
    // empty part, and toInt() would turn that into a request for note 0.
    for (const QString& nota : arguments.value(4).split(u',', Qt::SkipEmptyParts)) {
        TPeticionCFDI32 p;
        p.Notas = {nota.toInt()};
        p.Cliente = 1;
        try {
            TEmisionCFDI32(publicacion).Emitir(p);
        } catch (const zant::text::Refusal&) {
        }
        // Told after a refusal as well as after an invoice, because the parent counts notes tried,
        // not invoices made, to know where the next child must begin.
        tellParent("facturada");
    }
    return 0;
}

// Same shape as Facturar32, but through the remote connection, and with one more signal that lets
// the parent kill in the middle of a note.
ZANT_CHILD_MODE(FacturarRemoto)
{
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas;
    ConexionRemotaPorOmision().caBundlePath = arguments.value(3);
    TEmisionCFDI40 publicacion;
    publicacion.Equipo = QStringLiteral("caja-1");
    publicacion.Mostrar = [](zant::report::Report&) {};
    publicacion.Recuperar();
    tellParent("listo");
    TFacturacionRemota remota(publicacion);
    // This word goes out while FacElectronica is still running, ahead of that note's "facturada".
    // A parent waiting for it can therefore kill the child before the note is finished.
    remota.AlConservarRespuesta = [] { tellParent("respuesta"); };
    for (const QString& nota : arguments.value(4).split(u',', Qt::SkipEmptyParts)) {
        TPeticionRemota p;
        p.Notas = {nota.toInt()};
        p.Cliente = 1;
        try {
            remota.FacElectronica(p);
        } catch (const zant::text::Refusal&) {
        }
        tellParent("facturada");
    }
    return 0;
}

// Batch invoicing of every customer with notes today, on an invoicing screen of its own.
ZANT_CHILD_MODE(FacturarLote)
{
    // Only four arguments are read here: the batch picks its own customers and ignores the note
    // list.
    CajaDePrueba caja(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3));
    SinCajasDeDialogo sinCajas(ui::DialogResult::Yes);
    caja.sesion.Configuracion->ConfFacturacion33->SetDat(1, QStringLiteral("1"));
    auto* pantalla = new TFrmFacturacion;
    pantalla->Emision().Equipo = QStringLiteral("caja-1");
    pantalla->Emision().Mostrar = [](zant::report::Report&) {};
    // Progress is told from the print callback, so in this mode "facturada" follows a printout. In
    // the other two modes it follows each note tried.
    pantalla->Emision().Imprimir = [](zant::report::Report&, bool) { tellParent("facturada"); };
    pantalla->show();
    pantalla->FormActivate();
    tellParent("listo");
    TFrmFacturacionAutomatica lote;
    lote.AbiertoDesde(pantalla);
    // The customers have to be added to the batch before BtnFacturar is pressed, since that list
    // is what it works through.
    Control<QPushButton>(lote, "BtnAgregarTodos")->click();
    Control<QPushButton>(lote, "BtnFacturar")->click();
    delete pantalla;
    return 0;
}

// The fake provider lives in the test process while the invoicing runs in child processes. Its
// record of issued stamps therefore survives every kill and is what the database is compared with
// afterwards.
class ModosInterrumpidosTest : public TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be asked for again
        // here before the database is touched.
        if (IsSkipped())
            return;
        if (testsOnServer())
            GTEST_SKIP() << "los archivos de la instalación de prueba son locales";
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 143}, {"v", "Tabasco"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 145}, {"v", "Centro"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 3}, {"v", "Av. Juárez"}});
        // The child gets no provider address among its arguments, so the address of the fake is
        // stored as a global setting.
        sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlTimbradoCFDI32), fake.urlCFDI32(),
                                          TTipoConfiguracion::ZTGlobal);
    }

    // The order is a contract with the child modes, which read these values by position. Databases
    // and notes are both comma lists, but each travels as a single argument: notes 3 and 4 become
    // "3,4".
    QStringList Argumentos(const QList<int>& notas)
    {
        QStringList lista;
        for (int n : notas)
            lista << QString::number(n);
        TestInstallation& i = installation();
        return {sesion.RutaSistema, sesion.RutaServerArchivos,
                QStringList{i.mainDatabase(), i.companionDatabase(), i.annexDatabase()}.join(u','),
                TestCertificates::instance().caPath(), lista.join(u',')};
    }

    // Kills the child `veces` times, each after it said `senal` `cada` times (or at random when
    // `cada` is 0), then lets a last run finish.
    void MatarYReiniciar(const char* modo, const QList<int>& notas, int veces, const char* senal, int cada)
    {
        // The fixed seed gives the same series of waits on each run; where a kill lands still
        // depends on the speed of the machine.
        std::mt19937 azar(4242);
        // Index in `notas` of the first note that no child has been given a chance to try yet.
        int siguiente = 0;
        for (int i = 0; i < veces && siguiente < notas.size(); ++i) {
            QProcess hijo;
            startChild(hijo, modo, Argumentos(notas.mid(siguiente)));
            // The first output is "listo", sent after recovery, so the random wait below is
            // measured from the start of the invoicing. A failed ASSERT leaves this helper only;
            // the calling test goes on.
            ASSERT_TRUE(hijo.waitForReadyRead(30000)) << hijo.readAllStandardError().toStdString();
            if (cada == 0) {
                QThread::msleep(std::uniform_int_distribution<int>(0, 900)(azar));
            } else {
                QByteArray salida;
                // Ends when the signal has been seen `cada` times, and also when the child exits
                // or stays silent for 30 seconds, so a stuck child can't hang the test.
                while (salida.count(senal) < cada && hijo.waitForReadyRead(30000))
                    salida += hijo.readAllStandardOutput();
            }
            // A hard kill: no destructor or handler runs in the child, so files and rows stay
            // exactly as they were at that instant.
            hijo.kill();
            hijo.waitForFinished(10000);
            waitForOtherServerSessions();
            // The extra 1 steps over the note that was under way. With two "facturada" after a
            // random wait, `siguiente` goes from 0 to 3 and the next child starts at the fourth
            // note. The third is not asked for again: if its stamp was issued, recovery must store
            // it, and if not, it may stay unbilled, which RevisarCoherencia accepts.
            siguiente += int(hijo.readAllStandardOutput().count("facturada")) + 1;
        }
        // Once no request can still be on its way, the last run stores what the kills left.
        QThread::msleep(5500);
        QProcess ultimo;
        // With no notes to try, Facturar32 and FacturarRemoto only recover. FacturarLote doesn't
        // read the list and runs its batch as usual.
        startChild(ultimo, modo, Argumentos({}));
        ASSERT_TRUE(ultimo.waitForFinished(120000));
        EXPECT_EQ(ultimo.exitCode(), 0) << ultimo.readAllStandardError().toStdString();
    }

    // Each issued stamp stored once; each note in at most one invoice.
    void RevisarCoherencia(const QSet<QString>& emitidos)
    {
        auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT UUID, Folio FROM Tbl_App_CFDIs"));
        QSet<QString> guardados;
        while (q.next()) {
            // Checked row by row because a set swallows repeats: the comparison at the end would
            // still hold with the same UUID stored twice.
            EXPECT_FALSE(guardados.contains(q.value(0).toString())) << "un timbre guardado dos veces";
            guardados.insert(q.value(0).toString());
            // At least one and not exactly one, since an invoice can cover several notes.
            EXPECT_GE(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = :f", {{"f", q.value(1).toInt()}}), 1);
        }
        // Equality works in both directions: a stamp that was issued but not stored fails, and so
        // does a stored UUID the provider never issued.
        EXPECT_EQ(guardados, emitidos) << "un timbre emitido que no se guardó";
        // A row left here would mean that a killed run still holds a note after recovery.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    }
};

// Both ends are included: Rango(1, 3) gives 1, 2, 3. When `desde` is greater than `hasta` the list
// is empty.
QList<int> Rango(int desde, int hasta)
{
    QList<int> r;
    for (int n = desde; n <= hasta; ++n)
        r << n;
    return r;
}

} // namespace

TEST_F(ModosInterrumpidosTest, FacturasCFDI32MuertasAlAzarNoPierdenTimbres)
{
    for (int n = 1; n <= 30; ++n)
        Nota(n, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
    // The signal is unused when `cada` is 0. The kills stop at 12, or earlier if the children have
    // gone through all 30 notes.
    MatarYReiniciar("Facturar32", Rango(1, 30), 12, "", 0);
    QSet<QString> emitidos;
    for (const TimbreEmitido& e : fake.emitidos())
        emitidos.insert(e.uuid);
    RevisarCoherencia(emitidos);
    // Two stamps under one folio would make the distinct count smaller. The UUID check can't see
    // that case, because both UUIDs would be genuine.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), Contar("SELECT COUNT(DISTINCT Folio) FROM Tbl_App_CFDIs"));
}

TEST_F(ModosInterrumpidosTest, FacturasRemotasMuertasTrasLaRespuestaNoPierdenTimbres)
{
    // Remote invoices are stamped by this second fake, so the expected stamps come from its own
    // record and not from `fake`.
    FakeConexionRemota remoto;
    ASSERT_TRUE(remoto.start());
    sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlConexionRemota), remoto.url(), TTipoConfiguracion::ZTGlobal);
    // The child reads the credentials from the database as well, with the password stored in its
    // protected form.
    for (const auto& [id, valor] : {std::pair{int(AjusteRfcrac), remoto.usuario}, std::pair{int(AjusteCuentarac), remoto.cuenta},
                                    std::pair{int(AjustePasswordrac), SecretoProtegido(remoto.password)}})
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", id}, {"valor", valor}});
    for (int n = 1; n <= 12; ++n)
        Nota(n, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
    // Each child is killed at its first "respuesta", which comes before that note's "facturada".
    // This aims the kill at the stretch between receiving the answer and completing the invoice.
    MatarYReiniciar("FacturarRemoto", Rango(1, 12), 4, "respuesta", 1);
    QSet<QString> emitidos;
    // This fake keeps whole documents, so the UUID is read from the stamp element inside each one.
    for (const QString& xml : remoto.generados())
        emitidos.insert(zant::test::AtributosDe(xml, QStringLiteral("TimbreFiscalDigital")).value(QStringLiteral("UUID")));
    RevisarCoherencia(emitidos);
}

TEST_F(ModosInterrumpidosTest, UnLoteDeCincuentaClientesMuertoUnaVezFacturaCadaNotaUnaVez)
{
    // The provider will refuse this RFC, which the loop below gives to customer 30 alone.
    fake.rfcRechazado = QStringLiteral("AAA010101AAA");
    for (int c = 3; c <= 52; ++c) {
        Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre, RFC, RazonSocial, CP, RegimenFiscal, UsoCFDi) VALUES "
                 "(:id, :nombre, :rfc, 'CLIENTE', '86000', '616 Sin obligaciones fiscales', 'G03 Gastos en general.')",
                 {{"id", c}, {"nombre", QStringLiteral("Cliente %1").arg(c)}, {"rfc", c == 30 ? "AAA010101AAA" : "XEXX010101000"}});
        Nota(1000 + c, c, false, {{8, "Botana", 116, 100, 1, 16, 16}});
        // Customers divisible by 3 get a second note: customer 6 has 1006 and 2006. Customer 30 is
        // one of them, so the refusal has to leave two notes unbilled.
        if (c % 3 == 0)
            Nota(2000 + c, c, false, {{7, "Refresco", 17.98, 15.5, 1, 16, 2.48}});
    }
    MatarYReiniciar("FacturarLote", {}, 1, "facturada", 20);
    QSet<QString> emitidos;
    for (const TimbreEmitido& e : fake.emitidos())
        emitidos.insert(e.uuid);
    RevisarCoherencia(emitidos);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Cliente = 30 AND Factura <> '0'"), 0);
    // The counterpart of the check above: one refused customer must not stop the batch for the
    // other 49.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Cliente BETWEEN 3 AND 52 AND Cliente <> 30 AND Factura = '0'"), 0);
    // Each customer's notes in one invoice of his own.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM (SELECT Cliente FROM tbl_app_saldos WHERE Factura <> '0' GROUP BY Cliente "
                     "HAVING COUNT(DISTINCT Factura) > 1)"),
              0);
}

} // namespace zant::test
