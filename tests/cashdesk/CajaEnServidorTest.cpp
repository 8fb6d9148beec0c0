// The cash desk's documents on a database server whose link fails while each is written, driven
// through their windows: a fault-injecting proxy stands between the code and the test server. A
// reset link and a silent one: each document is stored once, the cashier sees what a stored one
// shows and nothing more, and the window goes on to the next. Only in a run on the server.

#include "CajaFixture.h"

#include "cashdesk/Apartados.h"
#include "cashdesk/Cancelaciones.h"
#include "cashdesk/CorteDeCaja.h"
#include "cashdesk/ReglasCorte.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/ServerProxy.h"
#include "support/TestEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace zant;
using zant::test::Control;
using zant::test::DialogScript;
using zant::test::ServerProxy;

namespace {

// One way for the link to fail; nombre labels the case in a failed check.
struct TFallaDelEnlace
{
    const char* nombre;
    ServerProxy::Fault falla;
};

const TFallaDelEnlace FallasDelEnlace[] = {
    {"enlace cortado", ServerProxy::Fault::Reset},
    {"enlace mudo", ServerProxy::Fault::Silence},
};

// Adds to the cash desk fixture the rows the windows work with and a proxy that each test arms
// just before the click it wants to disturb.
class CajaEnServidorTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        // The base must be set up first, since the rows below go into its database.
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        if (!test::testsOnServer())
            GTEST_SKIP() << "the proxy stands before the database server";
        for (int m : {139, 191, 192, 339, 356})
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        // The stocks of 10 and 20 are the starting figures for the sums in the tests.
        Articulo(1, 10);
        Articulo(2, 20);
        proxy = std::make_unique<ServerProxy>();
    }

    void TearDown() override
    {
        // The proxy goes before the base fixture is taken down, the reverse of the order in SetUp.
        proxy.reset();
        CajaFixture::TearDown();
    }

    // Table and column are pasted into the SQL because names cannot be bound; the note number is
    // bound.
    int DeLaNota(const char* tabla, const char* columna, int nota)
    {
        return Cuantos(QString::fromLatin1(tabla), QString::fromLatin1(columna) + QStringLiteral(" = :n"), {{"n", nota}});
    }

    std::unique_ptr<ServerProxy> proxy;
};

TEST_F(CajaEnServidorTest, CadaCancelacionSeGuardaUnaVezAunqueFalleElEnlace)
{
    // One note for each fault, with different products, so that each stock shows its own return.
    Nota(5, {{1, 2, 10}});
    Nota(6, {{2, 3, 10}});
    TFrmCancelaciones ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridNotas");
    ASSERT_EQ(notas->rowCount(), 2);
    int canceladas = 0;
    for (const TFallaDelEnlace& caso : FallasDelEnlace) {
        SCOPED_TRACE(caso.nombre);
        // Row 0 is right in both rounds because a cancelled note leaves the grid. Its number is
        // read from the grid, so the test does not depend on how the notes are sorted.
        notas->setCurrentCell(0, 0);
        const int nota = notas->item(0, 0)->text().toInt();
        const QString pregunta = QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. %1???").arg(nota);
        DialogScript guion;
        guion.expectMessage(pregunta).answer(ui::DialogResult::Yes);
        // Armed after the window has loaded and right before the click, so the next transaction is
        // the cancellation itself.
        proxy->strike(caso.falla, ServerProxy::When::InsideNextTransaction);
        Control<QPushButton>(ventana, "BitBtn1")->click();
        ++canceladas;
        // Proves that the fault really struck. Otherwise the test would pass on a healthy link and
        // show nothing.
        EXPECT_EQ(proxy->struck(), 1);
        // The question must be the only message: an error shown for a cancellation that was stored
        // would lead the cashier to repeat it.
        EXPECT_EQ(guion.shownTexts(), QStringList{pregunta}) << "a stored cancellation is reported as stored";
        EXPECT_EQ(DeLaNota("tbl_app_saldoscanceladas", "Id", nota), 1) << "stored once";
        EXPECT_EQ(DeLaNota("Tbl_App_KardexCanceladas", "Saldo", nota), 1);
        EXPECT_EQ(DeLaNota("Tbl_App_KardexCanceladasInv", "Saldo", nota), 1) << "its stock back once";
        EXPECT_EQ(DeLaNota("tbl_app_saldos", "Id", nota), 0);
        EXPECT_EQ(previsualizados.size(), canceladas) << "its ticket";
        EXPECT_EQ(notas->rowCount(), 2 - canceladas) << "the window lists what is left";
    }
    // 10 + 2 and 20 + 3: each quantity came back once, not once per attempt.
    EXPECT_DOUBLE_EQ(Existencia(1), 12);
    EXPECT_DOUBLE_EQ(Existencia(2), 23);
}

TEST_F(CajaEnServidorTest, CadaDevolucionSeGuardaUnaVezAunqueFalleElEnlace)
{
    // The first line has 3 units, enough to return one under each fault and still leave one on the
    // note.
    Nota(7, {{1, 3, 10}, {2, 1, 25}});
    TFrmCancelaciones ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridNotas");
    auto* renglones = Control<QTableWidget>(ventana, "GridProductos");
    ASSERT_EQ(notas->rowCount(), 1);
    int devueltas = 0;
    for (const TFallaDelEnlace& caso : FallasDelEnlace) {
        SCOPED_TRACE(caso.nombre);
        notas->setCurrentCell(0, 0);
        renglones->setCurrentCell(0, 0);
        // Just one unit is returned each time, so the line shrinks from 3 to 2 and then to 1.
        Control<QLineEdit>(ventana, "TxtCantidad")->setText(QStringLiteral("1"));
        const QString pregunta =
            QStringLiteral("Estas seguro de querer cancelar el producto \"Producto 1\" de la venta No. \"7???");
        DialogScript guion;
        guion.expectMessage(pregunta).answer(ui::DialogResult::Yes);
        proxy->strike(caso.falla, ServerProxy::When::InsideNextTransaction);
        Control<QPushButton>(ventana, "BitBtn2")->click();
        ++devueltas;
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion.shownTexts(), QStringList{pregunta});
        EXPECT_EQ(Cuantos("tbl_app_kardexdevoluciones", "Saldo = 7"), devueltas) << "stored once";
        // Row 700 is the first line of note 7, as Nota numbers lines from the note's id times 100.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardex WHERE Id = 700").toDouble(), 3 - devueltas);
        EXPECT_DOUBLE_EQ(Existencia(1), 10 + devueltas);
        // The grid has one row more than the returns made.
        EXPECT_EQ(Control<QTableWidget>(ventana, "CGrid")->rowCount(), devueltas + 1) << "listed for its ticket";
    }
    // Tickets are not previewed return by return; this button makes a single one for the two.
    Control<QPushButton>(ventana, "BitBtn3")->click();
    EXPECT_EQ(previsualizados.size(), 1) << "one ticket of both";
}

TEST_F(CajaEnServidorTest, CadaAbonoDeApartadoSeGuardaUnaVezAunqueFalleElEnlace)
{
    // Stores a layaway of 500 with 100 paid, so two payments of 50 fit well below the total.
    Apartado();

    TFrmApartados ventana;
    ventana.show();
    ASSERT_EQ(Control<QTableWidget>(ventana, "GridApartados")->rowCount(), 1);
    int abonos = 0;
    for (const TFallaDelEnlace& caso : FallasDelEnlace) {
        SCOPED_TRACE(caso.nombre);
        // Typed again in each round because a stored payment empties the box, as checked below.
        Control<QLineEdit>(ventana, "TxtAbono")->setText(QStringLiteral("50"));
        DialogScript guion;
        guion.expectMessage(QStringLiteral("El pago ha sido abonado"));
        proxy->strike(caso.falla, ServerProxy::When::InsideNextTransaction);
        Control<QPushButton>(ventana, "BtnAbonar")->click();
        ++abonos;
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion.shownTexts(), QStringList{QStringLiteral("El pago ha sido abonado")});
        // The first payment, made with the layaway, counts as well: 2 rows and 150 paid after the
        // first round, then 3 rows and 200.
        EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados"), 1 + abonos) << "stored once";
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Abonado FROM tbl_app_saldosapartados").toDouble(), 100 + 50 * abonos);
        EXPECT_EQ(previsualizados.size(), abonos) << "its receipt";
        EXPECT_EQ(Control<QLineEdit>(ventana, "TxtAbono")->text(), QString()) << "ready for the next";
    }
}

// Unlike TFallaDelEnlace, this also says which of the two saves of a cut is hit.
struct TFallaEnElCorte
{
    const char* nombre;
    ServerProxy::Fault falla;
    const char* enLaEscritura; // the words of the statement it strikes at; none: inside the first save
};

// The window's "Procesar" saves the counted row and then closes the shift, each on its own: the
// link fails in either, and the cut is counted once and closed.
TEST_F(CajaEnServidorTest, CadaCorteSeCuentaYSeCierraUnaVezAunqueFalleElEnlace)
{
    // The same three values that CajaFixture gives to sale tickets, so that the cut's ticket is
    // previewed too and can be counted at the end.
    sesion.ConfImpCorte = 1;
    sesion.ConfCImpCorte = 1;
    sesion.ConfHImpCorte = 2;
    const TFallaEnElCorte casos[] = {
        {"enlace cortado al contar", ServerProxy::Fault::Reset, nullptr},
        {"enlace mudo al contar", ServerProxy::Fault::Silence, nullptr},
        {"enlace cortado al cerrar", ServerProxy::Fault::Reset, "SET Corte = 1"},
        {"enlace mudo al cerrar", ServerProxy::Fault::Silence, "SET Corte = 1"},
    };
    // Each case gets a cashier of its own, 11 to 14, so the counts by user never mix with an
    // earlier cut.
    int usuario = 10;
    for (const TFallaEnElCorte& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString cajero = QStringLiteral("Cajero %1").arg(++usuario);
        EnPrincipal("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (:id, :nombre, :nombre)",
                    {{"id", usuario}, {"nombre", cajero}});
        // The note takes the cashier's number as its id and starts with Corte 0, an open shift
        // with 40 in cash.
        Nota(usuario, {{1, 1, 40}}, {{"Usuario", usuario}, {"Corte", 0}});
        // A new window per case, made after the cashier is stored so that its list can include
        // them. A processed cut also locks its window.
        TFrmCorteDeCaja w;
        w.show();
        auto* usuarios = Control<QComboBox>(w, "CmbUsuarios");
        usuarios->setCurrentIndex(usuarios->findText(cajero));
        // findText gives -1 for a missing name, which would leave no cashier chosen; the test
        // stops here instead.
        ASSERT_EQ(usuarios->currentText(), cajero);
        Control<QCheckBox>(w, "ChkCorte")->setChecked(true);
        Control<QPushButton>(w, "BitBtn3")->click();
        // The counted cash equals the note's 40, so the difference checked below must be 0.
        Control<QLineEdit>(w, "Edit1")->setText(QStringLiteral("40"));
        const QString pregunta = QString::fromUtf8(cashdesk::PreguntaCerrarCorte);
        DialogScript guion;
        guion.expectMessage(pregunta).answer(ui::DialogResult::Yes);
        // strikeAt waits for the statement that closes the shift, when the counted row is already
        // saved. A plain strike would hit the earlier save.
        if (caso.enLaEscritura)
            proxy->strikeAt(caso.falla, caso.enLaEscritura);
        else
            proxy->strike(caso.falla, ServerProxy::When::InsideNextTransaction);
        Control<QPushButton>(w, "BtnProcesar")->click();
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion.shownTexts(), QStringList{pregunta});
        EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Usuario = :u AND Efectivo = 40", {{"u", usuario}}), 1) << "counted once";
        EXPECT_EQ(Cuantos("tbl_app_saldos", "Usuario = :u AND Corte = 1", {{"u", usuario}}), 1) << "the shift closed";
        // Asserted because the next lines read through the result.
        ASSERT_TRUE(w.UltimoCorte());
        EXPECT_TRUE(w.UltimoCorte()->Cerrado);
        EXPECT_NEAR(w.UltimoCorte()->Totales.difefectivo, 0, 1e-9);
        EXPECT_FALSE(Control<QWidget>(w, "Edit1")->isEnabled()) << "a processed cut is locked";
    }
    // Four cases, four previews: a repeated save must not print a second ticket.
    EXPECT_EQ(previsualizados.size(), 4) << "one ticket each";
}

} // namespace
