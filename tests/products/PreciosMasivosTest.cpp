// Mass price changes: the rule's passes over the chosen families and levels, the screen that
// feeds it, and a change killed at random moments over a large catalogue.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Refusal.h"
#include "products/CambioMasivoPrecios.h"
#include "products/PreciosMasivos.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>

#include <memory>
#include <random>

namespace zant::test {
namespace {

using products::TCambioMasivo;

// Sets up five products that tell the filters of a mass change apart. Product 2 starts at 12.34 in
// level 1, so a result rounded to cents would be noticed.
class PreciosMasivosTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked here before
        // the database is touched.
        if (IsSkipped())
            return;
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Lácteos'), (3, 'Vinos')");
        // 1 and 2 in the family to change, 3 left out, 4 in another family, 5 without one.
        for (int id : {1, 2, 3, 4, 5})
            Producto(id, {{"Nombre", QStringLiteral("Producto %1").arg(id)},
                          {"Familia", id == 4 ? QVariant(2) : id == 5 ? QVariant() : QVariant(1)},
                          {"Precio1", id == 2 ? 12.34 : 100.0},
                          {"Precio2", 100},
                          {"Precio3", 100},
                          {"Precio4", 100},
                          {"Precio5", 100},
                          {"Precio6", 100},
                          {"Precio10", 100}});
    }

    // A column name cannot be a bound parameter, so the level is put into the SQL text; the id is
    // bound.
    double Precio(int id, int nivel)
    {
        return ValorPrincipal(QStringLiteral("SELECT Precio%1 FROM tbl_app_productos WHERE Id = :id").arg(nivel), {{"id", id}})
            .toDouble();
    }

    // Family 1 and exception 3 are fixed, matching the rows of SetUp. A short list such as {true}
    // leaves the remaining levels false, and an empty optional means that the pass is not made,
    // whatever its direction flag says.
    static TCambioMasivo Cambio(std::array<bool, 5> niveles, std::optional<double> porcentaje, bool aumentarPo,
                                std::optional<double> cantidad, bool aumentarCa)
    {
        TCambioMasivo c;
        c.Familias = {1};
        c.Excepciones = {3};
        c.Niveles = niveles;
        c.Porcentaje = porcentaje;
        c.AumentarPorcentaje = aumentarPo;
        c.Cantidad = cantidad;
        c.AumentarCantidad = aumentarCa;
        return c;
    }
};

// The percentage goes first and the amount second: 100 x 1.10 + 5 = 115, where the other order
// would give 115.5. Results are neither rounded (12.34 x 1.10 = 13.574) nor held at zero (100 -
// 150 = -50).
TEST_F(PreciosMasivosTest, CadaPasadaSobreLosNivelesYFamiliasElegidos)
{
    const struct
    {
        const char* caso;
        TCambioMasivo cambio;
        int nivel;
        double producto1, producto2;
    } casos[] = {
        {"10 % arriba en el 1", Cambio({true}, 10, true, {}, true), 1, 110, 13.574},
        {"10 % abajo en el 1", Cambio({true}, 10, false, {}, true), 1, 90, 11.106},
        {"10 % y 5 arriba en el 2", Cambio({false, true}, 10, true, 5, true), 2, 115, 115},
        {"una cantidad mayor abajo", Cambio({false, false, true}, {}, true, 150, false), 3, -50, -50},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The cases write to the same rows, so each one starts again from the prices its expected
        // values assume.
        EnPrincipal("UPDATE tbl_app_productos SET Precio1 = CASE WHEN Id = 2 THEN 12.34 ELSE 100 END, "
                    "Precio2 = 100, Precio3 = 100, Precio4 = 100, Precio5 = 100");
        products::AplicarCambioMasivo(core::Conexion(core::CnnPrincipal), caso.cambio);
        EXPECT_DOUBLE_EQ(Precio(1, caso.nivel), caso.producto1);
        EXPECT_DOUBLE_EQ(Precio(2, caso.nivel), caso.producto2);
        // The exception, another family and no family keep every price; so do the levels not
        // ticked and levels 6 to 10.
        for (int id : {3, 4, 5})
            for (int nivel = 1; nivel <= 5; ++nivel)
                EXPECT_DOUBLE_EQ(Precio(id, nivel), 100) << "producto " << id << " nivel " << nivel;
        for (int nivel = 1; nivel <= 5; ++nivel)
            if (!caso.cambio.Niveles[nivel - 1]) {
                EXPECT_DOUBLE_EQ(Precio(1, nivel), 100) << "nivel " << nivel;
            }
        EXPECT_DOUBLE_EQ(Precio(1, 6), 100);
        EXPECT_DOUBLE_EQ(Precio(1, 10), 100);
    }
    // Counted after all the cases: a mass change adds no rows to the price history.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos").toInt(), 0) << "no price history";
}

// Each case lacks one thing only, so the message shows which check refused it. Family and level
// are judged apart: no family has its own text, while no level and no values share one.
TEST_F(PreciosMasivosTest, UnCambioQueNoHaraNadaSeRechazaSinEscribir)
{
    TCambioMasivo sinFamilia = Cambio({true}, 10, true, {}, true);
    sinFamilia.Familias.clear();
    const struct
    {
        const char* caso;
        TCambioMasivo cambio;
        const char* mensaje;
    } casos[] = {
        {"sin familia", sinFamilia, products::MensajeSinFamilias},
        {"sin nivel", Cambio({}, 10, true, 5, true), products::MensajeSinCambios},
        {"sin valores", Cambio({true, true}, {}, true, {}, true), products::MensajeSinCambios},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A plain EXPECT_THROW would not compare the text, and the text is what the user gets to
        // see. An exception of another type is not caught here and fails the test.
        try {
            products::AplicarCambioMasivo(core::Conexion(core::CnnPrincipal), caso.cambio);
            ADD_FAILURE() << "no se rechazó";
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(caso.mensaje));
        }
    }
    // Read once at the end, which is enough because a refused case must leave the prices as they
    // were.
    EXPECT_DOUBLE_EQ(Precio(1, 1), 100);
}

// A statement that fails half-way leaves every price as it was (the levels already changed too).
TEST_F(PreciosMasivosTest, UnaFallaAMitadNoCambiaNingunPrecio)
{
    if (testsOnServer())
        GTEST_SKIP() << "El disparador que hace fallar la escritura es de los archivos.";
    // Fires only for an UPDATE that sets Precio3, so levels 1 and 2 can be written before the
    // failure. RAISE is SQLite syntax, hence the skip on a server.
    EnPrincipal("CREATE TRIGGER falla BEFORE UPDATE OF Precio3 ON tbl_app_productos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The database error has to arrive as EDocumentoNoGuardado, the type callers can tell from a
    // Refusal.
    EXPECT_THROW(products::AplicarCambioMasivo(core::Conexion(core::CnnPrincipal), Cambio({true, true, true}, 10, true, 5, true)),
                 core::EDocumentoNoGuardado);
    for (int nivel = 1; nivel <= 3; ++nivel)
        EXPECT_DOUBLE_EQ(Precio(1, nivel), 100) << "nivel " << nivel;
}

// Adds the real window to the same rows, so that a test drives its controls and then checks the
// prices in the database.
class PantallaPreciosMasivosTest : public PreciosMasivosTest
{
protected:
    void SetUp() override
    {
        PreciosMasivosTest::SetUp();
        if (IsSkipped())
            return;
        // Built after the families are inserted, since Marcar expects to find them in the list
        // with no reload.
        pantalla = std::make_unique<TFrmPreciosMasivos>();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive what it
        // works on. After a skipped SetUp the pointer is null and reset does nothing.
        pantalla.reset();
        PreciosMasivosTest::TearDown();
    }

    // The ASSERT leaves only this helper, not the test that called it; the rest of that test still
    // runs with the family unticked.
    void Marcar(const QString& familia)
    {
        auto* lista = Control<QListWidget>(*pantalla, "LstFamilias");
        const auto lineas = lista->findItems(familia, Qt::MatchExactly);
        ASSERT_EQ(lineas.size(), 1);
        lineas.first()->setCheckState(Qt::Checked);
    }
    // Goes through the button as a user would, so a code with no product opens a message. A test
    // that passes one must have its DialogScript ready first.
    void Exceptuar(const QString& codigo)
    {
        Control<QLineEdit>(*pantalla, "TxtCodigo")->setText(codigo);
        Control<QPushButton>(*pantalla, "BtnAgregar")->click();
    }

    std::unique_ptr<TFrmPreciosMasivos> pantalla;
};

TEST_F(PantallaPreciosMasivosTest, AceptarAplicaLoCapturadoYOfreceLimpiar)
{
    Marcar("Abarrotes");
    Exceptuar("3");
    Control<QLineEdit>(*pantalla, "TxtPorcentaje")->setText("10");
    Control<QRadioButton>(*pantalla, "DisminuirPo")->setChecked(true);
    Control<QCheckBox>(*pantalla, "Chk1")->setChecked(true);
    auto* excepciones = Control<QTableWidget>(*pantalla, "Grid");
    EXPECT_EQ(excepciones->item(0, 1)->text(), "3");
    EXPECT_EQ(excepciones->item(0, 2)->text(), "Producto 3");
    EXPECT_EQ(excepciones->rowCount(), 2) << "always one empty row for the next one";
    {
        // The messages are queued before the click because the dialogs open while it is being
        // handled, in this order: the question, the result and the offer to clear.
        DialogScript guion;
        guion.expectMessage("¿Estas seguro de querer aplicar los cambios seleccionados a los precios?")
            .answer(ui::DialogResult::Yes);
        guion.expectMessage("Se han realizado los cambios.");
        guion.expectMessage("¿Borrar todos los datos capturados en esta pantalla?").answer(ui::DialogResult::Yes);
        Control<QPushButton>(*pantalla, "BtnAceptar")->click();
    }
    // 10 % down from 100 for product 1. Product 3 is in the same family, so its unchanged 100
    // shows that the exception typed on screen reached the rule.
    EXPECT_DOUBLE_EQ(Precio(1, 1), 90);
    EXPECT_DOUBLE_EQ(Precio(3, 1), 100);
    // Cleared: families, values, exceptions; the levels and directions stay.
    EXPECT_EQ(Control<QListWidget>(*pantalla, "LstFamilias")->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Control<QLineEdit>(*pantalla, "TxtPorcentaje")->text().isEmpty());
    EXPECT_EQ(excepciones->rowCount(), 1);
    EXPECT_TRUE(Control<QCheckBox>(*pantalla, "Chk1")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(*pantalla, "DisminuirPo")->isChecked());
}

// Each case has one thing wrong, and only its notice is scripted, with no confirmation. A lone "."
// counts as a bad number, while an empty box counts as no value and gets the rule's own message.
TEST_F(PantallaPreciosMasivosTest, LoQueNoSeAplicariaSeDiceAntesDePreguntar)
{
    const struct
    {
        const char* caso;
        bool familia, nivel;
        const char* porcentaje;
        QString mensaje;
    } casos[] = {
        {"un separador solo", true, true, ".", "El valor capturado en \"Por Porcentaje\" no es un número válido, por favor corrígelo, gracias."},
        {"sin familia", false, true, "10",
         QStringLiteral(
             "No se realizó ningún cambio: por favor selecciona al menos una familia a modificar, gracias.")},
        {"sin nivel", true, false, "10",
         QStringLiteral("No se realizó ningún cambio: por favor selecciona al menos un precio y captura un porcentaje "
                        "o una cantidad, gracias.")},
        {"sin valores", true, true, "", QString::fromUtf8(products::MensajeSinCambios)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new window for each case, so that ticks and text do not carry over from the one
        // before.
        pantalla = std::make_unique<TFrmPreciosMasivos>();
        if (caso.familia)
            Marcar("Abarrotes");
        Control<QCheckBox>(*pantalla, "Chk1")->setChecked(caso.nivel);
        Control<QLineEdit>(*pantalla, "TxtPorcentaje")->setText(QString::fromLatin1(caso.porcentaje));
        DialogScript guion;
        guion.expectMessage(caso.mensaje);
        Control<QPushButton>(*pantalla, "BtnAceptar")->click();
    }
    EXPECT_DOUBLE_EQ(Precio(1, 1), 100);
}

TEST_F(PantallaPreciosMasivosTest, LasExcepcionesSeAgreganYSeQuitan)
{
    auto* excepciones = Control<QTableWidget>(*pantalla, "Grid");
    {
        DialogScript guion;
        guion.expectMessage("No existe el producto");
        Exceptuar("999");
    }
    // The refused code takes no row; what remains is the empty one for the next entry.
    EXPECT_EQ(excepciones->rowCount(), 1);
    Exceptuar("1");
    Exceptuar("2");
    Exceptuar("1"); // twice: no further effect
    // Three entries plus the empty row: the repeated product 1 is listed again, not merged.
    ASSERT_EQ(excepciones->rowCount(), 4);
    // BtnEliminar works on the current row, so one has to be chosen first.
    excepciones->setCurrentCell(0, 1);
    Control<QPushButton>(*pantalla, "BtnEliminar")->click();
    EXPECT_EQ(excepciones->rowCount(), 3);
    // Product 2 moves up to row 0 but line number 1 does not leave with the deleted row: the
    // numbers belong to the position, not to the product.
    EXPECT_EQ(excepciones->item(0, 1)->text(), "2");
    EXPECT_EQ(excepciones->item(0, 0)->text(), "1") << "the line numbers stay";
    EXPECT_EQ(excepciones->item(1, 1)->text(), "1");
    // Cambio gives the exceptions in grid order and leaves out the empty row.
    EXPECT_EQ(pantalla->Cambio().Excepciones, (QList<int>{2, 1}));
}

// --- Killed at random moments ---------------------------------------------------------------

constexpr int ProductosGrandes = 100000;
// Products are spread as 1 + id % Familias, which lands in 1 to 40, so a change over all these
// families touches each product. The expected raised sum depends on that.
constexpr int Familias = 40;
constexpr int Interrupciones = 30;
// Whole, like the loaded prices, so the sums stay exact. Prices of 10 + id % 7 add up to 1,300,000
// per level, and a full raise makes 1,600,000.
constexpr double Monto = 3;

// The child: raises every level by a fixed amount and lowers it back, in turn, without end,
// telling the parent after each change. Argument 2 "abajo": the prices stand raised, it lowers first.
ZANT_CHILD_MODE(CambiarPreciosSinFin)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    TCambioMasivo cambio;
    for (int f = 1; f <= Familias; ++f)
        cambio.Familias << f;
    cambio.Niveles = {true, true, true, true, true};
    cambio.Cantidad = Monto;
    // The first line only says that the child is ready. Each later line follows a change that has
    // already returned, so the parent can count it as done.
    tellParent("listo");
    // Anything but "abajo", even a missing argument, starts by raising. Taking turns keeps the
    // prices in two states; a second raise in a row would give a sum the parent does not accept.
    for (bool arriba = arguments.value(2) != u"abajo";; arriba = !arriba) {
        cambio.AumentarCantidad = arriba;
        products::AplicarCambioMasivo(core::Conexion(core::CnnPrincipal), cambio);
        tellParent(arriba ? "arriba" : "abajo");
    }
}

TEST_F(PreciosMasivosTest, UnCambioInterrumpidoQuedaEnteroONada)
{
    // The products of SetUp would spoil the sums. Its families 1 to 3 stay, which is why the loop
    // below starts at 4.
    EnPrincipal("DELETE FROM tbl_app_productos");
    {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // One transaction for the whole load; otherwise each of the 100,000 inserts would commit
        // by itself.
        db::TransactionGuard carga(cnn);
        for (int f = 4; f <= Familias; ++f)
            db::exec(cnn, "INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:id, :n)", {{"id", f}, {"n", QStringLiteral("Familia %1").arg(f)}});
        // The same :p fills the five levels, so a single base sum serves for all of them.
        QSqlQuery alta = db::prepare(cnn, "INSERT INTO tbl_app_productos (Id, Nombre, Familia, Precio1, Precio2, Precio3, "
                                          "Precio4, Precio5) VALUES (:id, :n, :f, :p, :p, :p, :p, :p)");
        for (int id = 1; id <= ProductosGrandes; ++id)
            db::run(alta, {{"id", id}, {"n", QStringLiteral("P%1").arg(id)}, {"f", 1 + id % Familias}, {"p", 10 + id % 7}});
        carga.commit();
    }
    const double base = ValorPrincipal("SELECT SUM(Precio1) FROM tbl_app_productos").toDouble();
    const double subido = base + Monto * ProductosGrandes;
    // A fixed seed repeats the same waits in each run, although the point a change has reached by
    // then still depends on the machine.
    std::mt19937 azar(39);
    int cambios = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "interrupción " << ronda);
        QProcess hijo;
        // The previous round may have ended in either state, so it is read from the database and
        // passed on as the child's first direction.
        const bool subidos = qFuzzyCompare(ValorPrincipal("SELECT SUM(Precio1) FROM tbl_app_productos").toDouble(), subido);
        startChild(hijo, "CambiarPreciosSinFin",
                   {carpeta.path(), servidorDePrueba(), subidos ? QStringLiteral("abajo") : QStringLiteral("arriba")});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Most rounds die during the first change; every sixth lets one land first.
        const int lineas = ronda % 6 == 0 ? 2 : 1;
        int leidas = 0;
        while (leidas < lineas && hijo.waitForReadyRead(30000))
            while (leidas < lineas && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        // The "listo" line is taken off, leaving the changes the child confirmed in the lines
        // read; others may have finished unread.
        cambios += leidas - 1;
        QThread::usleep(azar() % 1500000);
        // kill ends the process with no chance to clean up, up to a second and a half after the
        // last line read, so the cut can fall anywhere in a change.
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        // A server may still be undoing the dead child's transaction, so its session has to be
        // gone before the sums are read.
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), "ok");
        }
        for (int nivel = 1; nivel <= 5; ++nivel) {
            const double suma =
                ValorPrincipal(QStringLiteral("SELECT SUM(Precio%1) FROM tbl_app_productos").arg(nivel)).toDouble();
            // Either sum is right, since the kill may come before or after the commit. A value in
            // between would mean that part of the products changed.
            EXPECT_TRUE(qFuzzyCompare(suma, base) || qFuzzyCompare(suma, subido)) << "nivel " << nivel << ": " << suma;
        }
        // Every level moved together: one whole change or none.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(Precio1) FROM tbl_app_productos").toDouble(),
                         ValorPrincipal("SELECT SUM(Precio5) FROM tbl_app_productos").toDouble());
    }
    // Without this the test would also pass if no change were ever confirmed and the prices simply
    // stayed at their base.
    EXPECT_GT(cambios, 0) << "some changes landed";
}

} // namespace
} // namespace zant::test
