// A company being created killed at random moments: afterwards (once the next creation's clean-up
// has run) there is either no row and no file of it, or its row and three complete clean copies;
// the main company's files are untouched and the name can be made again.

#include "core/Conexiones.h"
#include "core/multiempresa/CreacionDeEmpresa.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"
#include "support/InstallationFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <random>

namespace zant::test {
namespace {

constexpr int Interrupciones = 50;
const QString Empresa = QStringLiteral("Norte");

// The child: the installation of the parent (root, database folder), one creation.
ZANT_CHILD_MODE(CrearEmpresaNorte)
{
    files::setInstallRoot(arguments.value(0));
    const QSqlDatabase cnn = db::openConnection(QLatin1String(core::CnnPrincipal),
                                                db::buildConnectionRule(arguments.value(1) + "ZANT_Caja.mdb", QString()),
                                                db::Placement::Workstation);
    tellParent("listo");
    core::CrearEmpresa(cnn, arguments.value(1), Empresa, {});
    tellParent("creada");
    return 0;
}

QByteArray huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

class CreacionInterrumpidaTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        if (testsOnServer())
            GTEST_SKIP() << "La creación de empresas es de archivos.";
        carpeta = installation().sharedDir();
        cnn = installation().openMain();
        db::exec(cnn, "INSERT INTO tbl_app_productos (Id, Nombre) VALUES (1, 'Frijol')");
        complementaria = huella(installation().companionDatabase());
        anexa = huella(installation().annexDatabase());
    }

    QStringList ArchivosDeNorte() const
    {
        return QDir(carpeta).entryList({"*Norte*"}, QDir::Files | QDir::Hidden);
    }

    // True when the company stands.
    bool Revisar(int ronda)
    {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        core::LimpiarCreacionesInterrumpidas(cnn, carpeta);
        const int filas = db::scalar(cnn, "SELECT COUNT(*) FROM Tbl_app_empresas WHERE Empresa = 'Norte'").toInt();
        const QStringList archivos = ArchivosDeNorte();
        EXPECT_EQ(huella(installation().companionDatabase()), complementaria);
        EXPECT_EQ(huella(installation().annexDatabase()), anexa);
        EXPECT_EQ(db::scalar(cnn, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(db::scalar(cnn, "SELECT COUNT(*) FROM tbl_app_productos").toInt(), 1);
        if (filas == 0) {
            EXPECT_TRUE(archivos.isEmpty()) << archivos.join(", ").toStdString();
            return false;
        }
        EXPECT_EQ(filas, 1);
        EXPECT_EQ(archivos, (QStringList{"ZANT_Ane_Caja_Norte.mdb", "ZANT_Caja_Norte.mdb", "ZANT_Com_Caja_Norte.mdb"}));
        const QSqlDatabase copia = installation().open("copiaNorte", carpeta + "ZANT_Caja_Norte.mdb");
        EXPECT_EQ(db::scalar(copia, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(db::scalar(copia, "SELECT COUNT(*) FROM tbl_app_productos").toInt(), 0);
        const QSqlDatabase com = installation().open("copiaNorteCom", carpeta + "ZANT_Com_Caja_Norte.mdb");
        EXPECT_EQ(db::scalar(com, "SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo <> 800").toInt(), 0);
        db::closeConnection("copiaNorte");
        db::closeConnection("copiaNorteCom");
        return true;
    }

    void Deshacer()
    {
        db::exec(cnn, "DELETE FROM Tbl_app_empresas WHERE Empresa = 'Norte'");
        for (const QString& archivo : ArchivosDeNorte())
            QFile::remove(carpeta + archivo);
    }

    QString carpeta;
    QSqlDatabase cnn;
    QByteArray complementaria;
    QByteArray anexa;
};

TEST_F(CreacionInterrumpidaTest, NuncaQuedaUnaEmpresaAMedias)
{
    std::mt19937 azar(40);
    const QStringList argumentos{installation().root(), carpeta};
    // How long one creation takes here (the shorter of two, the first one warms the caches): the
    // kills fall inside it.
    int duracionMs = 0;
    for (int vez = 0; vez < 2; ++vez) {
        QProcess hijo;
        startChild(hijo, "CrearEmpresaNorte", argumentos);
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(hijo.waitForReadyRead(30000));
        QElapsedTimer reloj;
        reloj.start();
        ASSERT_TRUE(hijo.waitForFinished(60000));
        const int esta = int(qMax<qint64>(10, reloj.elapsed()));
        duracionMs = vez == 0 ? esta : qMin(duracionMs, esta);
        ASSERT_TRUE(Revisar(0));
        Deshacer();
    }
    int sinEmpresa = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        QProcess hijo;
        startChild(hijo, "CrearEmpresaNorte", argumentos);
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(hijo.waitForReadyRead(30000));
        QThread::usleep(azar() % (1000 * (duracionMs + duracionMs / 5)));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        waitForOtherServerSessions();
        if (Revisar(ronda))
            Deshacer();
        else
            ++sinEmpresa;
    }
    // Not a vacuous run: many kills fell inside a creation.
    EXPECT_GT(sinEmpresa, Interrupciones / 5);
    // The name can be made again.
    core::CrearEmpresa(cnn, carpeta, Empresa, {});
    EXPECT_TRUE(Revisar(Interrupciones + 1));
}

} // namespace
} // namespace zant::test
