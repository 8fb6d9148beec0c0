// The sale save while the database fails under it, on both engines: a passing refusal in the
// middle of the stock movements, a connection the server ends between two sales or during one,
// and a commit whose answer is lost. Every sale lands once, and the till says what became of it.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "sales/GuardadoVenta.h"
#include "sales/Reconexion.h"
#include "support/CommitFault.h"
#include "support/PassingRefusal.h"

#include <QSqlQuery>

#include <gtest/gtest.h>
#include <sqlite3.h>


namespace zant::test {
namespace {

class FallasDeGuardadoTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        Producto(1, {{"Nombre", "Taladro"}, {"Existencia", 40}, {"Precio1", 900}, {"Grabable", 0}});
        Producto(2, {{"Nombre", "Broca"}, {"Existencia", 300}, {"Precio1", 30}, {"Grabable", 0}});
        Producto(3, {{"Nombre", "Estuche"}, {"TipoProducto", 3}, {"Grabable", 0}});
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 1), (3, 2, 5)");
    }

    // Two drills and a case of one drill and five bits.
    static sales::TVenta Venta()
    {
        sales::TVenta v;
        v.Lineas = {{QStringLiteral("1"), QStringLiteral("Taladro"), 2, 900, 0, 0},
                    {QStringLiteral("3"), QStringLiteral("Estuche"), 1, 1000, 0, 0}};
        v.Total = 2800;
        v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("2800"), {}}};
        return v;
    }

    // As the sales screen saves: a lost connection is opened again, without the screen's pauses.
    static sales::TVentaGuardada Guardar()
    {
        return sales::GuardadoVenta(1, [] { return sales::ReconectarBases({}); }).Guardar(Venta());
    }

    int Cuenta(const char* sql) { return ValorPrincipal(QString::fromLatin1(sql)).toInt(); }
    double Existencia(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }

    // The sales stored: notes, lines and the stock they moved, as `ventas` sales leave them.
    void GuardadasUnaVez(int ventas)
    {
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), ventas);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardex"), 2 * ventas);
        EXPECT_EQ(Cuenta("SELECT Notas FROM tbl_app_consecutivos"), ventas + 1);
        EXPECT_DOUBLE_EQ(Existencia(1), 40 - 3 * ventas);
        EXPECT_DOUBLE_EQ(Existencia(2), 300 - 5 * ventas);
    }

    // Another session on the same database, for what another workstation does.
    QSqlDatabase OtraCaja()
    {
        return db::openConnection(QStringLiteral("otraCaja"),
                                  db::buildConnectionRule(db::dataSource(QLatin1String(core::CnnPrincipal)), QString()));
    }

    void TearDown() override
    {
        db::closeConnection(QStringLiteral("otraCaja"));
        ProductosFixture::TearDown();
    }
};

// Counts the sale headers written on files, tries that rolled back included.
int encabezadosEscritos = 0;

void Encabezado(sqlite3_context* contexto, int, sqlite3_value**)
{
    ++encabezadosEscritos;
    sqlite3_result_null(contexto);
}

// A passing refusal while the case's bits are moved (on the server another till holds their row
// past the sale's lock wait) sends the whole sale again, never that one step: it lands once.
TEST_F(FallasDeGuardadoTest, UnRechazoPasajeroEnLaExistenciaRepiteLaVentaEntera)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    if (!testsOnServer()) {
        encabezadosEscritos = 0;
        sqlite3_create_function(db::nativeHandle(cnn), "encabezado", 0, SQLITE_UTF8, nullptr, Encabezado, nullptr, nullptr);
        db::exec(cnn, QStringLiteral("CREATE TEMP TRIGGER encabezado AFTER INSERT ON tbl_app_saldos "
                                     "BEGIN SELECT encabezado(); END"));
    }
    {
        PassingRefusal otraCaja(QLatin1String(core::CnnPrincipal), QStringLiteral("tbl_app_productos"), 2);
        try {
            EXPECT_EQ(Guardar().Nota, 1);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (!testsOnServer()) {
            EXPECT_EQ(otraCaja.refusals(), 1);
            EXPECT_EQ(encabezadosEscritos, 2) << "the whole sale is written again";
        }
    }
    GuardadasUnaVez(1);
}

// The connection is lost between two sales (the server ends the session; on files the connection
// closes) and, on the server, while a sale is being written: it is opened again by the engine's
// own means and each sale lands once.
TEST_F(FallasDeGuardadoTest, UnaConexionCortadaSeReabreYLaVentaSeGuarda)
{
    const auto cortar = [this] {
        QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        if (!testsOnServer()) {
            cnn.close();
            return;
        }
        const QVariant sesion = db::scalar(cnn, QStringLiteral("SELECT pg_backend_pid()"));
        EXPECT_TRUE(db::scalar(OtraCaja(), QStringLiteral("SELECT pg_terminate_backend(:pid, 5000)"), {{"pid", sesion}})
                        .toBool());
    };
    try {
        EXPECT_EQ(Guardar().Nota, 1);
        cortar();
        EXPECT_EQ(Guardar().Nota, 2);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    GuardadasUnaVez(2);
    if (!testsOnServer())
        return;
    // The session ends itself as the sale's first line is written, once.
    db::executeScript(core::Conexion(core::CnnPrincipal),
                      "CREATE SEQUENCE public.cortes; CREATE FUNCTION public.cortar() RETURNS trigger AS $$ BEGIN "
                      "IF nextval('public.cortes') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                      "RETURN NEW; END $$ LANGUAGE plpgsql; CREATE TRIGGER cortar AFTER INSERT ON public.tbl_app_kardex "
                      "FOR EACH ROW EXECUTE FUNCTION public.cortar()",
                      QStringLiteral("El corte de prueba no se pudo preparar"));
    try {
        EXPECT_EQ(Guardar().Nota, 3);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    QSqlQuery cortes(core::Conexion(core::CnnPrincipal));
    ASSERT_TRUE(cortes.exec(QStringLiteral("SELECT last_value FROM public.cortes")) && cortes.next());
    EXPECT_EQ(cortes.value(0).toInt(), 3) << "cut once, then written whole";
    GuardadasUnaVez(3);
}

// The answer of the sale's commit is lost. When the sale landed the till says it was stored, and
// stores it no second time; when it did not, it is written once after the connection is opened
// again (on the server), or reported as not stored with nothing of it written (on files, whose
// connection stays open).
TEST_F(FallasDeGuardadoTest, UnaConfirmacionSinRespuestaNoGuardaLaVentaDosVeces)
{
    CommitFault falla({QLatin1String(core::CnnPrincipal), QLatin1String(core::CnnComplementaria)});
    falla.armNextCommit(CommitFault::Outcome::Landed);
    try {
        EXPECT_EQ(Guardar().Nota, 1);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a stored sale was reported as not stored: " << e.what();
    }
    EXPECT_TRUE(falla.fired());
    GuardadasUnaVez(1);

    falla.armNextCommit(CommitFault::Outcome::Lost);
    if (testsOnServer()) {
        try {
            EXPECT_EQ(Guardar().Nota, 2);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(falla.fired());
        GuardadasUnaVez(2);
    } else {
        EXPECT_THROW(Guardar(), sales::EVentaNoGuardada);
        EXPECT_TRUE(falla.fired());
        GuardadasUnaVez(1);
        EXPECT_EQ(Guardar().Nota, 2);
        GuardadasUnaVez(2);
    }
}

} // namespace
} // namespace zant::test
