// A branch applying a downloaded catalogue killed at random moments (a power cut): whatever the
// moment, the catalogue is wholly the old one or wholly the new one, and the file is sound.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/intercambio/ActualizacionCatalogo.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <random>

namespace zant::test {
namespace actualizacion_interrumpida_test {

constexpr int Productos = 5000;
constexpr int Componentes = 1000;
constexpr int Interrupciones = 50;

// Writes the new catalogue as the text lines LeerCatalogo reads, with either the components or the
// products. The contents mark them as new: names begin with "Nuevo" and quantities are 2, where
// the old data has "Viejo" and 7.
QStringList lineasNuevas(bool componentes)
{
    QStringList lineas;
    const int cuantos = componentes ? Componentes : Productos;
    for (int i = 1; i <= cuantos; ++i) {
        lineas << "\t<registro>";
        if (componentes) {
            lineas << QString("\t<Producto>%1</Producto>").arg(i) << QString("\t<Componente>%1</Componente>").arg(i + 1)
                   << "\t<Cantidad>2</Cantidad>";
        } else {
            // i % 20 gives twenty family names, Familia 0 to Familia 19; products 20 and 40 both
            // fall in Familia 0. Revisar expects exactly those 20.
            lineas << QString("\t<Id>%1</Id>").arg(i) << QString("\t<Nombre>Nuevo %1</Nombre>").arg(i)
                   << "\t<Precio1>12.5</Precio1>" << QString("\t<NomFamilia>Familia %1</NomFamilia>").arg(i % 20);
        }
        lineas << "" << "\t</registro>" << "";
    }
    return lineas;
}

// The child: applies the new catalogue once, after telling the parent it is about to.
ZANT_CHILD_MODE(AplicarCatalogoNuevo)
{
    const EstacionDePrueba estacion(arguments.value(0), QString());
    // Parsed before the parent is told, so neither the measured time nor the kill delay includes
    // building and reading the text.
    const products::TCatalogoDeArchivo catalogo = products::LeerCatalogo(lineasNuevas(false), lineasNuevas(true));
    tellParent("listo");
    products::AplicarCatalogo(core::Conexion(core::CnnPrincipal), catalogo, "sucursal");
    tellParent("aplicado");
    return 0;
}

// Holds the old catalogue and tells from the database which of the two is in place. Viejo puts
// back the starting point, and Revisar relies on it for its counts.
class ActualizacionInterrumpidaTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // Viejo would run on a fixture that was not set up.
        if (!IsSkipped())
            Viejo();
    }

    void Viejo()
    {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // One transaction keeps the 6,000 inserts quick and makes the reset itself appear as a
        // whole.
        db::TransactionGuard carga(cnn);
        db::exec(cnn, "DELETE FROM tbl_app_productos");
        db::exec(cnn, "DELETE FROM tbl_app_componentes");
        db::exec(cnn, "DELETE FROM tbl_app_familias");
        // Emptied so that Revisar can expect exactly 0 rows for the old state and 1 for the new.
        db::exec(cnn, "DELETE FROM tbl_app_RastreoDeMovimientos");
        QSqlQuery producto = db::prepare(cnn, "INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:id, :n)");
        for (int i = 1; i <= Productos; ++i)
            db::run(producto, {{"id", i}, {"n", QString("Viejo %1").arg(i)}});
        QSqlQuery componente =
            db::prepare(cnn, "INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES (:id, :p, 1, 7)");
        for (int i = 1; i <= Componentes; ++i)
            db::run(componente, {{"id", i}, {"p", i}});
        carga.commit();
    }

    // Wholly old or wholly new; true for new.
    bool Revisar(int ronda)
    {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        // SQLite answers with the single row "ok" when it finds no damage in the file.
        EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), "ok");
        const int nuevos = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos WHERE Nombre LIKE 'Nuevo %'").toInt();
        const int viejos = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos WHERE Nombre LIKE 'Viejo %'").toInt();
        const int componentesNuevos = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_componentes WHERE Cantidad = 2").toInt();
        const int componentesViejos = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_componentes WHERE Cantidad = 7").toInt();
        const int registro = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_RastreoDeMovimientos").toInt();
        // A single new product is enough to choose the strict counts for the new state. With 3,000
        // of 5,000 replaced, nuevo is true and the first comparison fails, so a mixture cannot
        // pass.
        const bool nuevo = nuevos > 0;
        if (nuevo) {
            EXPECT_EQ(nuevos, Productos);
            EXPECT_EQ(componentesNuevos, Componentes);
            EXPECT_EQ(componentesViejos, 0);
            EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_familias").toInt(), 20);
            EXPECT_EQ(registro, 1);
        } else {
            EXPECT_EQ(viejos, Productos);
            EXPECT_EQ(componentesViejos, Componentes);
            EXPECT_EQ(componentesNuevos, 0);
            EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_familias").toInt(), 0);
            EXPECT_EQ(registro, 0);
        }
        return nuevo;
    }
};

TEST_F(ActualizacionInterrumpidaTest, ElCatalogoQuedaTodoViejoOTodoNuevo)
{
    std::mt19937 azar(2026);
    // How long one application takes here (the shorter of two, the first one warms the caches): the
    // kills fall inside it.
    int duracionMs = 0;
    for (int vez = 0; vez < 2; ++vez) {
        QProcess hijo;
        startChild(hijo, "AplicarCatalogoNuevo", {carpeta.path()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // The first output is "listo", so the clock starts as the application is about to begin.
        ASSERT_TRUE(hijo.waitForReadyRead(30000));
        QElapsedTimer reloj;
        reloj.start();
        ASSERT_TRUE(hijo.waitForFinished(60000));
        // The floor of 20 ms keeps the range of the delays below from shrinking to nothing on a
        // fast machine: the modulus is then at least 24.
        const int esta = int(qMax<qint64>(20, reloj.elapsed()));
        duracionMs = vez == 0 ? esta : qMin(duracionMs, esta);
        // A run left to finish must give the new catalogue, which shows that Revisar can recognise
        // it; Viejo then resets the data.
        ASSERT_TRUE(Revisar(0));
        Viejo();
    }
    int viejos = 0;
    int nuevos = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        QProcess hijo;
        startChild(hijo, "AplicarCatalogoNuevo", {carpeta.path()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(hijo.waitForReadyRead(30000));
        // Delays reach up to a fifth past the measured time: for 100 ms they run from 0 to 119.
        // Some kills may therefore come after the commit, when the new catalogue must be found
        // whole.
        QThread::msleep(azar() % (duracionMs + duracionMs / 5));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        waitForOtherServerSessions();
        // The old data needs to be put back only after an application that landed. An interrupted
        // one has just been checked to have left it intact, and the next round uses it as it is.
        if (Revisar(ronda)) {
            ++nuevos;
            Viejo();
        } else {
            ++viejos;
        }
    }
    // Not a vacuous run: most kills fell inside the application.
    EXPECT_GT(viejos, Interrupciones / 5);
    // Recorded in the test report without being asserted, since how many applications finish in
    // time depends on the machine.
    RecordProperty("aplicados", nuevos);
}

} // namespace actualizacion_interrumpida_test
} // namespace zant::test
