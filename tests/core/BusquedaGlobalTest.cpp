/*
 * Tests the global search window from the typed word to the opened entry. The fixture starts the
 * application and shows a TFrmBuscar; a test inserts rows, types a word and waits while a pause
 * timer runs out and a background search fills the tree. The tree has one heading for each kind of
 * result, with the entries below it, and the tests compare it as flat text. The kind switches
 * decide what is searched, and registered callbacks decide what opening an entry does.
 */
#include "CoreFixture.h"

#include "core/busqueda/AperturasDeBusqueda.h"
#include "core/busqueda/Buscar.h"
#include "support/Control.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace zant;
using namespace zant::test;
using core::TTipoDeResultado;

namespace {

// Owns the search window through a unique_ptr, although the window also has principal as its Qt
// parent; the order in TearDown follows from that double tie.
class BusquedaGlobalTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(Arrancar());
        buscar = std::make_unique<TFrmBuscar>(principal.get());
        buscar->Mostrar();
    }
    void TearDown() override
    {
        // The window has to go before the base tears down the application. Destroying a child
        // takes it off its parent's list; the other way round, the parent would delete it first
        // and the unique_ptr a second time.
        buscar.reset();
        // Registered callbacks outlive a test and may refer to its local variables, so they are
        // replaced by empty ones here.
        for (const auto tipo : {TTipoDeResultado::Producto, TTipoDeResultado::Cliente})
            core::RegistrarAperturaDeResultado(tipo, {});
        CoreFixture::TearDown();
    }

    QLineEdit* Caja() { return Control<QLineEdit>(buscar.get(), "SearchBox1"); }
    QTreeWidget* Arbol() { return Control<QTreeWidget>(buscar.get(), "Resultados"); }
    QCheckBox* Interruptor(const char* nombre) { return Control<QCheckBox>(buscar.get(), nombre); }

    // Types the word and waits for the search it starts to hand everything over.
    void Buscar(const QString& palabra)
    {
        Caja()->setText(palabra);
        Esperar();
    }
    // Waits up to 10 seconds for the pause and then the search to end. A timeout is not reported
    // here; the expectations that follow have to show it.
    void Esperar()
    {
        const auto* pausa = buscar->findChild<QTimer*>("Timer1");
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 10000) {
            // Runs the event loop, which both the timer and the results handed over from the
            // search thread need in order to arrive.
            QTest::qWait(20);
            if (pausa->isActive())
                continue;
            // Null when no search was started, as after an empty word, and then there is nothing
            // to wait for.
            const core::TBuscar* w = buscar->BusquedaActual();
            // Finished, and its last hand-over (the indicator off) taken.
            if (!w || (w->isFinished() && Interruptor("TSTodo")->isEnabled()))
                break;
        }
    }
    // Flattens the tree into lines, headings as they are and entries indented by two spaces, so
    // one comparison covers texts, grouping and order.
    QStringList Arbolito()
    {
        QStringList lineas;
        for (int i = 0; i < Arbol()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* encabezado = Arbol()->topLevelItem(i);
            lineas << encabezado->text(0);
            for (int j = 0; j < encabezado->childCount(); ++j)
                lineas << "  " + encabezado->child(j)->text(0);
        }
        return lineas;
    }

    std::unique_ptr<TFrmBuscar> buscar;
};

// Searches in several tables at once. "café" also has to find "CAFÉ MOLIDO", so accented letters
// are matched regardless of case, and "Té verde" has to stay out.
TEST_F(BusquedaGlobalTest, CadaTipoConSuEncabezadoTextoYClave)
{
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (4, 'Café La Parroquia')");
    EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Nombre) VALUES (15, 7, 'Café de olla')");
    EnPrincipal("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (9, 'CAFÉ MOLIDO'), (10, 'Té verde')");
    Buscar("café");
    EXPECT_EQ(Arbolito(), (QStringList{"Clientes", "  Café La Parroquia", "Notas", "  No. 15 Nota 7->Café de olla",
                                       "Productos", "  CAFÉ MOLIDO"}));
    const QTreeWidgetItem* nota = Arbol()->topLevelItem(1)->child(0);
    EXPECT_EQ(nota->data(0, Qt::UserRole).toInt(), int(TTipoDeResultado::Nota));
    // The key of a note is its Saldo, 7, and not the row's Id, 15, which appears only in the text.
    // The role before it holds the kind, so the two together tell what to open.
    EXPECT_EQ(nota->data(0, Qt::UserRole + 1).toInt(), 7);
    EXPECT_TRUE(Arbol()->topLevelItem(0)->isExpanded());

    // A word found only in a function's search words; two letters search without the index.
    Buscar("timbrar");
    EXPECT_EQ(Arbolito(), (QStringList{"Funciones", "  Facturación(Facturación)"}));
    Buscar("Té");
    EXPECT_EQ(Arbolito(), (QStringList{"Productos", "  Té verde"}));

    // An empty word clears the tree and leaves the search indicator off.
    Buscar("");
    EXPECT_TRUE(Arbolito().isEmpty());
    EXPECT_FALSE(Control<QWidget>(buscar.get(), "Buscando")->isVisible());
}

TEST_F(BusquedaGlobalTest, DosTeclasSeguidasBuscanUnaSolaVezLaUltimaPalabra)
{
    Caja()->setText("ab");
    // Shorter than the pause before a search, so the second word arrives while the first is still
    // waiting. If the pause is ever cut below 300 ms, this test has to change with it.
    QTest::qWait(300);
    Caja()->setText("abc");
    QTest::qWait(300);
    EXPECT_EQ(buscar->BusquedaActual(), nullptr); // "ab" never started
    Esperar();
    ASSERT_NE(buscar->BusquedaActual(), nullptr);
    EXPECT_EQ(buscar->BusquedaActual()->Palabra(), "abc");
}

// A heading with up to 22 entries is shown open, and from 23 on it stays closed. Row 23 is removed
// for the first search and put back for the second, so the same data is seen on both sides of the
// limit.
TEST_F(BusquedaGlobalTest, VeintidosEntradasSeAbrenVeintitresNo)
{
    for (int i = 1; i <= 23; ++i)
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (:id, :n)", {{"id", i}, {"n", QString("Zeta %1").arg(i)}});
    EnPrincipal("DELETE FROM tbl_app_clientes WHERE Id = 23");
    Buscar("zeta");
    ASSERT_EQ(Arbol()->topLevelItem(0)->childCount(), 22);
    EXPECT_TRUE(Arbol()->topLevelItem(0)->isExpanded());
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (23, 'Zeta 23')");
    // A different word on purpose: QLineEdit does not report a change when it is given the text it
    // already holds, so "zeta" again would start no search.
    Buscar("zet");
    ASSERT_EQ(Arbol()->topLevelItem(0)->childCount(), 23);
    EXPECT_FALSE(Arbol()->topLevelItem(0)->isExpanded());
}

TEST_F(BusquedaGlobalTest, LosInterruptoresSiguenABuscarEnTodo)
{
    // The order fixes the position of each switch in the text built below, so "10111111" means
    // that only TSClientes is off.
    const QList<const char*> tipos{"TSFunciones", "TSClientes", "TSNotas", "TsProductos",
                                   "TSFacturas", "TSRemisiones", "TSCotizaciones", "TSCompras"};
    const auto estados = [&] {
        QString s;
        for (const char* t : tipos)
            s += Interruptor(t)->isChecked() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(estados(), "11111111");
    Interruptor("TSClientes")->setChecked(false);
    // Turning one kind off also turns "TSTodo" off, but that must not spread to the other kinds as
    // it does when TSTodo is switched off by hand.
    EXPECT_FALSE(Interruptor("TSTodo")->isChecked());
    EXPECT_EQ(estados(), "10111111");
    Interruptor("TSClientes")->setChecked(true);
    Interruptor("TSTodo")->setChecked(true);
    EXPECT_EQ(estados(), "11111111");
    Interruptor("TSTodo")->setChecked(false); // by hand: every kind off
    EXPECT_EQ(estados(), "00000000");
    Interruptor("TSTodo")->setChecked(true);
    EXPECT_EQ(estados(), "11111111");

    // While a search runs only "Productos" may be switched.
    buscar->IndicadorPrendido(true);
    EXPECT_TRUE(Interruptor("TsProductos")->isEnabled());
    EXPECT_FALSE(Interruptor("TSTodo")->isEnabled());
    EXPECT_FALSE(Interruptor("TSNotas")->isEnabled());
    // Puts the switches back in service: the wait for the search further down takes an enabled
    // TSTodo as the sign that it has ended.
    buscar->IndicadorPrendido(false);

    // A kind switched off is not searched.
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (4, 'Abarrotes Lupita')");
    EnPrincipal("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (9, 'Abarrote surtido')");
    // The word matches a client and a product, so the missing product can only be due to its
    // switch.
    Interruptor("TsProductos")->setChecked(false);
    Buscar("abarrote");
    EXPECT_EQ(Arbolito(), (QStringList{"Clientes", "  Abarrotes Lupita"}));
}

TEST_F(BusquedaGlobalTest, AbrirUnaEntradaLlevaASuPantallaYCierra)
{
    QList<int> abiertos;
    // Stands in for the product screen and records the keys it is asked to open.
    core::RegistrarAperturaDeResultado(TTipoDeResultado::Producto, [&](int id) { abiertos << id; });
    EnPrincipal("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (31, 'Queso Oaxaca')");
    Buscar("oaxaca");
    ASSERT_EQ(Arbol()->topLevelItemCount(), 1);
    Arbol()->setCurrentItem(Arbol()->topLevelItem(0)); // a heading opens nothing
    QTest::keyClick(Arbol(), Qt::Key_Return);
    EXPECT_TRUE(abiertos.isEmpty());
    Arbol()->setCurrentItem(Arbol()->topLevelItem(0)->child(0));
    QTest::keyClick(Arbol(), Qt::Key_Return);
    // The entry passes the product's Id to the callback exactly once. Afterwards the word and the
    // results are cleared, as the next lines check.
    EXPECT_EQ(abiertos, QList<int>{31});
    EXPECT_TRUE(Caja()->text().isEmpty());
    EXPECT_EQ(Arbol()->topLevelItemCount(), 0);

    // Checks both ends of the function table: 1 and 85 have an action, 86 gives an empty name
    // instead of failing. The row count ties that limit to the database, so a function added there
    // needs its action too.
    EXPECT_EQ(core::AccionDeFuncion(1), "AcVentas");
    EXPECT_EQ(core::AccionDeFuncion(85), "AcFamiliasyCategorias");
    EXPECT_TRUE(core::AccionDeFuncion(86).isEmpty());
    EXPECT_EQ(ValorEnPrincipal("SELECT COUNT(*) FROM Tbl_App_Funciones").toInt(), 85);
}

} // namespace
