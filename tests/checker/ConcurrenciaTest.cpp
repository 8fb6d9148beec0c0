// The kiosk beside the tills: another workstation rewriting the prices while customers scan
// never shows a price that was not written nor an error for a busy file; a kiosk killed in the
// middle of a lookup leaves the database as it was.

#include "ChecadorFixture.h"

#include "checker/Checador.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Delphi.h"
#include "support/ChildProcess.h"
#include "support/DialogScript.h"
#include "support/TestEngine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>

#include <random>

namespace zant::test {
namespace concurrencia_test {

constexpr int Productos = 3;
constexpr int PreciosDistintos = 50;

double PrecioEscrito(int vuelta)
{
    return 100 + vuelta % PreciosDistintos;
}

// Another workstation: rewrites the five prices of the products in a loop, one transaction each
// time, hundreds a second, for at most a minute or until it is killed. Arguments: the main database
// file, the server database in a run on the server.
ZANT_CHILD_MODE(ReescribirPrecios)
{
    if (!arguments.value(1).isEmpty())
        useTestServer(arguments.value(1));
    const QSqlDatabase cnn = db::openConnection(
        QStringLiteral("otra"), db::buildConnectionRule(arguments.value(0), QString()));
    QElapsedTimer reloj;
    reloj.start();
    for (int vuelta = 1; reloj.elapsed() < 60000; ++vuelta) {
        db::TransactionGuard transaccion(cnn);
        db::exec(cnn,
                 QStringLiteral("UPDATE tbl_app_productos SET Precio1 = :p, Precio2 = :p, Precio3 "
                                "= :p, Precio4 = :p, "
                                "Precio5 = :p WHERE Id <= :n"),
                 {{QStringLiteral("p"), PrecioEscrito(vuelta)}, {QStringLiteral("n"), Productos}});
        transaccion.commit();
        if (vuelta == 1)
            tellParent("escribiendo");
        // A workstation saves often but never back to back without end: a file rewritten with no
        // pause at all keeps every reader out.
        QThread::msleep(2);
    }
    return 0;
}

// The kiosk of an installation, looking its products up without end and telling the parent after
// each lookup. Argument: the installation's root.
ZANT_CHILD_MODE(ConsultarSinFin)
{
    checker::PrepararChecador(arguments.value(0));
    QDir::setCurrent(arguments.value(0) + QStringLiteral("VerificadorDePrecios"));
    checker::TFrmPrincipal ventana;
    if (!ventana.FormCreate())
        return 1;
    ventana.Mostrar();
    auto* caja = Control<QLineEdit>(ventana, "TxtCodigo");
    for (int vuelta = 0;; ++vuelta) {
        caja->setText(vuelta % 4 == 3 ? QStringLiteral("EXTRA1")
                                      : QString::number(1 + vuelta % Productos));
        QTest::keyClick(caja, Qt::Key_Return);
        tellParent("consulta");
    }
}

class ConcurrenciaTest : public ChecadorFixture
{
protected:
    void SetUp() override
    {
        ChecadorFixture::SetUp();
        if (IsSkipped())
            return;
        for (int id = 1; id <= Productos; ++id)
            Producto(id, {{"Nombre", QString("Producto %1").arg(id)},
                          {"Precio1", 100},
                          {"Precio2", 100},
                          {"Precio3", 100},
                          {"Precio4", 100},
                          {"Precio5", 100}});
        EnDatos(
            "INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 2, 'EXTRA1')");
        // The prices as stored, with no taxes on them.
        QMap<int, QString> sinImpuestos;
        for (int n = 0; n < 5; ++n)
            sinImpuestos.insert(320 + n, "No");
        Configurar(sinImpuestos);
    }
};

TEST_F(ConcurrenciaTest, CadaPrecioMostradoEsUnoQueSeEscribio)
{
    QSet<QString> escritos;
    for (int vuelta = 0; vuelta < PreciosDistintos; ++vuelta)
        escritos << text::FormatMoney(PrecioEscrito(vuelta));
    QProcess otra;
    startChild(otra, "ReescribirPrecios",
               {testsOnServer() ? QStringLiteral("ZANT_Caja.mdb") : installation().mainDatabase(),
                testsOnServer() ? QString(db::server()->database) : QString()});
    ASSERT_TRUE(otra.waitForStarted(10000));
    ASSERT_TRUE(otra.waitForReadyRead(30000)) << otra.readAllStandardError().toStdString();
    DialogScript guion; // a busy file is waited for, never reported
    Arrancar();
    QSet<QString> vistos;
    for (int i = 0; i < 2000 && !HasFailure(); ++i) {
        Escanear(i % 4 == 3 ? QString("EXTRA1") : QString::number(1 + i % Productos));
        const QStringList precios = Precios();
        ASSERT_TRUE(escritos.contains(precios.first()))
            << i << ": " << precios.first().toStdString();
        // One row read whole: the five prices of one write.
        ASSERT_EQ(precios, QStringList(5, precios.first())) << i;
        vistos << precios.first();
    }
    const bool seguia = otra.state() == QProcess::Running;
    otra.kill();
    otra.waitForFinished(10000);
    EXPECT_TRUE(seguia) << "la otra estación terminó antes: "
                        << otra.readAllStandardError().toStdString();
    // Not a vacuous run: the prices changed under the lookups.
    EXPECT_GT(vistos.size(), 1);
    RecordProperty("precios_vistos", int(vistos.size()));
}

QByteArray Huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST_F(ConcurrenciaTest, UnChecadorMatadoALaMitadDejaLaBaseComoEstaba)
{
    if (testsOnServer())
        GTEST_SKIP() << "El archivo es de SQLite.";
    QSqlDatabase::database("datos").close();
    const QByteArray huella = Huella(installation().mainDatabase());
    std::mt19937 azar(68);
    for (int ronda = 1; ronda <= 20 && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "ronda " << ronda);
        QProcess checador;
        startChild(checador, "ConsultarSinFin", {installation().root()});
        ASSERT_TRUE(checador.waitForStarted(10000));
        // Some lookups done, then killed inside one of the next.
        const int consultas = 1 + int(azar() % 40);
        int hechas = 0;
        while (hechas < consultas && (checador.canReadLine() || checador.waitForReadyRead(30000)))
            while (hechas < consultas && checador.canReadLine()) {
                checador.readLine();
                ++hechas;
            }
        ASSERT_EQ(hechas, consultas) << checador.readAllStandardError().toStdString();
        QThread::usleep(azar() % 2000);
        checador.kill();
        ASSERT_TRUE(checador.waitForFinished(10000));
        EXPECT_EQ(Huella(installation().mainDatabase()), huella);
        EXPECT_FALSE(QFile::exists(installation().mainDatabase() + "-journal"));
        {
            const QSqlDatabase cnn = installation().openMain("revision");
            EXPECT_EQ(db::scalar(cnn, "PRAGMA integrity_check").toString(), "ok");
        }
        db::closeConnection("revision");
    }
}

} // namespace concurrencia_test
} // namespace zant::test
