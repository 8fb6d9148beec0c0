// A company created on the database server: a database of its own, copied from the main
// company's three schemas and cleaned as the files are.

#include "core/multiempresa/CreacionDeEmpresa.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/text/Refusal.h"
#include "support/InstallationFixture.h"

using namespace zant;
using namespace zant::test;

namespace {

class MultiEmpresaServidorTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        // Skipping here still lets TearDown run, which is why the drop there asks for the server
        // again.
        if (!testsOnServer() || !db::server())
            GTEST_SKIP() << "Solo en el servidor de base de datos.";
        cnn = installation().openMain();
        installation().openCompanion();
        // One product, one balance and one notice of type 2 give the cleaning something to remove;
        // without them the zero counts in the test would hold for a plain copy too.
        installation().exec("cnn", "INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (5, 'Frijol', 12)");
        installation().exec("cnn", "INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha) VALUES (1, 50, 'Venta', '2026-03-01 10:00:00')");
        installation().exec("CnnCom", "INSERT INTO tbl_app_avisos (Tipo, Titulo, Status, Usuario) VALUES (2, 'Aviso', 'Sin Leer', 1)");
    }
    void TearDown() override
    {
        // The connections into the new database are closed before it is dropped.
        for (const char* c : {"norteServidor", "norteServidorCom"})
            db::closeConnection(QLatin1String(c));
        if (db::server())
            db::dropServerDatabase(db::serverLocation(installation().sharedDir() + "ZANT_Caja_Norte.mdb").database);
        InstallationFixture::TearDown();
    }
    // Runs one scalar query in the new company. The main and the companion file need different
    // connection names, because they are opened by different rules. The check on isServer makes
    // sure that the answer comes from the server and not from a file.
    QVariant EnNorte(const char* conexion, const char* archivo, const QString& sql)
    {
        const QSqlDatabase c = db::openConnection(
            QLatin1String(conexion), db::buildConnectionRule(installation().sharedDir() + archivo, QString()));
        EXPECT_TRUE(db::isServer(c));
        return db::scalar(c, sql);
    }

    QSqlDatabase cnn;
};

TEST_F(MultiEmpresaServidorTest, LaEmpresaEsUnaBaseDeDatosPropiaLimpia)
{
    core::CrearEmpresa(cnn, installation().sharedDir(), "Norte", {});
    EXPECT_EQ(db::scalar(cnn, "SELECT COUNT(*) FROM Tbl_app_empresas WHERE Empresa = 'Norte'").toInt(), 1);
    const char* principal = "ZANT_Caja_Norte.mdb";
    EXPECT_EQ(EnNorte("norteServidor", principal, "SELECT COUNT(*) FROM tbl_app_productos").toInt(), 0);
    EXPECT_EQ(EnNorte("norteServidor", principal, "SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 0);
    // The numbering of the notes starts again at 1 in the new company.
    EXPECT_EQ(EnNorte("norteServidor", principal, "SELECT Notas FROM tbl_app_consecutivos").toInt(), 1);
    // The users are carried over, unlike the products and the balances.
    EXPECT_GT(EnNorte("norteServidor", principal, "SELECT COUNT(*) FROM tbl_app_usuarios").toInt(), 0);
    const char* complementaria = "ZANT_Com_Caja_Norte.mdb";
    // The seeded notice of type 2 is gone; those of type 800 remain and are unread.
    EXPECT_EQ(EnNorte("norteServidorCom", complementaria, "SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo <> 800").toInt(), 0);
    EXPECT_GT(EnNorte("norteServidorCom", complementaria,
                      "SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 800 AND Status = 'Sin Leer'").toInt(), 0);
    // The main company is as it was.
    EXPECT_EQ(db::scalar(cnn, "SELECT COUNT(*) FROM tbl_app_productos").toInt(), 1);
    EXPECT_EQ(db::scalar(cnn, "SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 1);

    // Its database is there: the name is not made twice, not even once its row is gone.
    db::exec(cnn, "DELETE FROM Tbl_app_empresas WHERE Empresa = 'Norte'");
    // With the row deleted, the refusal cannot come from the list of companies, so it has to come
    // from the database that still exists.
    EXPECT_THROW(core::CrearEmpresa(cnn, installation().sharedDir(), "Norte", {}), text::Refusal);
}

} // namespace
