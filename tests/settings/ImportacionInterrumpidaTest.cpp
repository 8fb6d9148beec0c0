/*
 * Does for the product catalogue what a till cut off in mid-import would do: a child process
 * imports without end, is killed at varying moments, and the database must then hold one complete
 * catalogue. The test first loads a workbook with price 1 itself, and each round starts a child
 * that alternates that workbook in the delete-all mode with one of price 2 in the update mode.
 * Both kinds of run must leave the same products and counters, so the checks need not know which
 * import was the last to finish. The child takes five arguments by position: main, annex and
 * server databases, then the two workbooks.
 */
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/Workbook.h"
#include "platform/report/ReportOutput.h"
#include "settings/importacion/ImportacionProductos.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <random>

namespace zant::test {
namespace importacion_interrumpida_test {

using settings::TImportacionProductos;
using settings::TModoImportacion;

constexpr int Productos = 10000;
constexpr int Interrupciones = 40;

// No Id is mapped, so the update mode has to recognise each product by the other columns; the
// barcodes are unique for that reason.
settings::TMapeo Mapeo()
{
    return {{QStringLiteral("NombreProducto"), QStringLiteral("Nombre")},
            {QStringLiteral("Precio1"), QStringLiteral("Precio")},
            {QStringLiteral("CodigoBarras"), QStringLiteral("Codigo")}};
}

// A till that loads the catalogue again and again: the whole sheet in the delete-all mode, then
// every price changed in the update mode, and so on.
ZANT_CHILD_MODE(ImportarCatalogoSinFin)
{
    // Selecting the server comes before both connections are opened.
    if (testsOnServer()) useTestServer(arguments.value(2));
    const QSqlDatabase cnn = db::openConnection(QString::fromLatin1(core::CnnPrincipal), db::buildConnectionRule(arguments.value(0), QString()));
    const QSqlDatabase ane = db::openConnection(QString::fromLatin1(core::CnnAnexa), db::buildConnectionRule(arguments.value(1), QString()));
    const files::WorkbookSheet alta = files::Workbook(arguments.value(3)).readSheet(0);
    const files::WorkbookSheet precios = files::Workbook(arguments.value(4)).readSheet(0);
    tellParent("listo");
    // Each turn uses a new importer. The annex connection serves only the reading; Guardar writes
    // through the main one.
    for (int vuelta = 0;; ++vuelta) {
        TImportacionProductos importacion(vuelta % 2 ? TModoImportacion::Actualizar : TModoImportacion::BorrarTodo, Mapeo());
        importacion.Leer(vuelta % 2 ? precios : alta, ane);
        importacion.Guardar(cnn);
        tellParent("importado");
    }
}

class ImportacionInterrumpidaTest : public AjustesFixture
{
protected:
    // Every product gets the same price and a barcode of its own, "C1" to "C10000". If the update
    // failed to find them, it would add products and the count would pass 10000.
    QString Libro(const QString& nombre, double precio)
    {
        QList<QVariantList> renglones{{QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Codigo")}};
        for (int i = 1; i <= Productos; ++i)
            renglones.append({QStringLiteral("PRODUCTO %1").arg(i), precio, QStringLiteral("C%1").arg(i)});
        const QString ruta = installation().root() + nombre;
        report::writeXlsSheets({{QStringLiteral("Hoja1"), renglones}}, ruta);
        return ruta;
    }
};

TEST_F(ImportacionInterrumpidaTest, UnaImportacionMatadaQuedaEnteraONada)
{
    const QString alta = Libro(QStringLiteral("alta.xls"), 1), precios = Libro(QStringLiteral("precios.xls"), 2);
    {
        // This gives the first round a whole catalogue to fall back to; without it, a child killed
        // before its first import finished would leave no products to count.
        TImportacionProductos primera(TModoImportacion::BorrarTodo, Mapeo());
        primera.Leer(files::Workbook(alta).readSheet(0), core::Conexion(core::CnnAnexa));
        primera.Guardar(core::Conexion(core::CnnPrincipal));
    }
    std::mt19937 azar(66);
    // The loop ends at the first failed round, so the database stays as that round left it and
    // later rounds do not bury the message.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ImportarCatalogoSinFin",
                   {installation().mainDatabase(), installation().annexDatabase(), installation().serverDatabase(), alta, precios});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // One to three lines are awaited: round 3 waits only for "listo", round 1 for one finished
        // import as well, round 2 for two. The kills are thus spread over both modes.
        ASSERT_TRUE(killAfterLines(hijo, 1 + ronda % 3, int(azar() % 800000)));
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(Valor(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        }
        // The catalogue of one whole run: every product, one price, the counters with them.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos")).toInt(), Productos);
        // A mixture of prices 1 and 2 would count as two and reveal an update cut halfway.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT Precio1) FROM tbl_app_productos")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(Id) FROM tbl_app_productos")).toInt(), Productos);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), Productos + 1);
        // The sheets have no family or supplier column, yet one row of each is expected however
        // many imports ran; leftovers of an earlier run would raise the count.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_familias")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_proveedores")).toInt(), 1);
        // Row 1 keeps the next family Id, so it must stay one above the highest in use.
        EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1")).toInt(),
                  Valor(QStringLiteral("SELECT MAX(Id) FROM tbl_app_familias")).toInt() + 1);
    }
}

} // namespace importacion_interrumpida_test
} // namespace zant::test
