/*
 * Kills a child process in the middle of endless customer imports and checks that the database
 * still holds exactly one whole import. The test writes two workbooks that differ only in the
 * credit limit, loads the first itself, and then in each round starts a child, kills it and
 * queries the tables. The child alternates the delete-all and update modes over those two
 * workbooks, so every finished import leaves the same counts and only the limit tells them apart.
 * The child reads its arguments by position, so their order must match the list given to
 * startChild.
 */
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/Workbook.h"
#include "platform/report/ReportOutput.h"
#include "settings/importacion/ImportacionClientes.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <random>

namespace zant::test {
namespace importacion_clientes_interrumpida_test {

using settings::TImportacionClientes;
using settings::TModoImportacion;

// Small enough that a run on the server stays short, large enough that a kill lands mid-write.
constexpr int Clientes = 4000;
constexpr int Interrupciones = 16;

// The delete-all mode numbers the customers by the sheet's Id; the update mode finds them by it.
settings::TMapeo MapeoDeClientes()
{
    return {{QStringLiteral("TxtCId"), QStringLiteral("Id")},
            {QStringLiteral("TxtCNombre"), QStringLiteral("Nombre")},
            {QStringLiteral("TxtCLimiteCredito"), QStringLiteral("Limite")}};
}

// A till that loads its customers again and again: the whole sheet in the delete-all mode, then
// every credit limit changed in the update mode, and so on.
ZANT_CHILD_MODE(ImportarClientesSinFin)
{
    // The server is selected before the connection rule is built and the connection opened.
    if (testsOnServer()) useTestServer(arguments.value(1));
    const QSqlDatabase cnn = db::openConnection(QString::fromLatin1(core::CnnPrincipal), db::buildConnectionRule(arguments.value(0), QString()));
    const files::WorkbookSheet alta = files::Workbook(arguments.value(2)).readSheet(0);
    const files::WorkbookSheet limites = files::Workbook(arguments.value(3)).readSheet(0);
    // This first line goes out once the connection is open and both sheets are read, so a kill
    // counted from it falls on the imports and not on the start-up.
    tellParent("listo");
    for (int vuelta = 0;; ++vuelta) {
        // Even turns (0, 2, ...) reload the sheet of 100 in the delete-all mode; odd turns write
        // the limit 200 over the same Ids.
        TImportacionClientes importacion(vuelta % 2 ? TModoImportacion::Actualizar : TModoImportacion::BorrarTodo, MapeoDeClientes());
        importacion.Leer(vuelta % 2 ? limites : alta);
        importacion.Guardar(cnn);
        tellParent("importado");
    }
}

class ImportacionClientesInterrumpidaTest : public AjustesFixture
{
protected:
    // Ids run from 1 to Clientes without gaps and all rows share one limit, which lets the test
    // detect a partial import with a COUNT, a MAX and a COUNT(DISTINCT).
    QString LibroDeClientes(const QString& nombre, double limite)
    {
        QList<QVariantList> renglones{{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Limite")}};
        for (int i = 1; i <= Clientes; ++i)
            renglones.append({i, QStringLiteral("CLIENTE %1").arg(i), limite});
        const QString ruta = installation().root() + nombre;
        report::writeXlsSheets({{QStringLiteral("Hoja1"), renglones}}, ruta);
        return ruta;
    }
};

TEST_F(ImportacionClientesInterrumpidaTest, UnaImportacionDeClientesMatadaQuedaEnteraONada)
{
    const QString alta = LibroDeClientes(QStringLiteral("clientes.xls"), 100), limites = LibroDeClientes(QStringLiteral("limites.xls"), 200);
    {
        // A complete import has to be there before the first kill: a child killed in its first
        // import must fall back to these 4000 customers, not to an empty table.
        TImportacionClientes primera(TModoImportacion::BorrarTodo, MapeoDeClientes());
        primera.Leer(files::Workbook(alta).readSheet(0));
        primera.Guardar(core::Conexion(core::CnnPrincipal));
    }
    // The fixed seed repeats the same sequence of kill arguments on each run.
    std::mt19937 azar(121);
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ImportarClientesSinFin", {installation().mainDatabase(), installation().serverDatabase(), alta, limites});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // The line count cycles 2, 3, 1: after one line only "listo" has been sent and the first
        // delete-all is next, after two the update, after three the second delete-all.
        ASSERT_TRUE(killAfterLines(hijo, 1 + ronda % 3, int(azar() % 400000)));
        // A server session can outlive its killed client, so the queries wait for it.
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(Valor(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        }
        // The customers of one whole run: every one, one limit, the category and counters with them.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_clientes")).toInt(), Clientes);
        // Both 100 and 200 are valid outcomes; a half-applied update would show two distinct
        // limits.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT LimiteCredito) FROM tbl_app_clientes")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(Id) FROM tbl_app_clientes")).toInt(), Clientes);
        // The counter keeps the next free Id, 4001 after 4000 customers.
        EXPECT_EQ(Valor(QStringLiteral("SELECT Clientes FROM tbl_app_consecutivos")).toInt(), Clientes + 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CategoriasClientes")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_clientes c WHERE NOT EXISTS "
                                       "(SELECT 1 FROM Tbl_App_CategoriasClientes g WHERE g.Id = c.Categoria)"))
                      .toInt(),
                  0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 6")).toInt(),
                  Valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_CategoriasClientes")).toInt() + 1);
    }
}

} // namespace importacion_clientes_interrumpida_test
} // namespace zant::test
