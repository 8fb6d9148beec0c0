// A word typed in the global search opens each kind's screen, with every folder registered as the
// program does: the catalogues on the entry's row, the reprint window on the note.

#include "CoreFixture.h"

#include "core/busqueda/Buscar.h"
#include "products/Productos.h"
#include "programa/RegistroDeCarpetas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// Holds one match for "oaxaca" under each heading, product 31, client 4 and sale 7, beside a
// product, a client and a sale that must not turn up.
class BusquedaGlobalPrograma : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        programa::RegistrarCarpetas();
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Distribuidora')");
        EnPrincipal("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Proveedor) VALUES "
                    "(30, 'Frijol negro', 1, 1), (31, 'Queso Oaxaca', 1, 1)");
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (3, 'Ana Ruiz'), (4, 'Quesería de Oaxaca')");
        EnPrincipal("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha, Usuario) VALUES "
                    "(6, 10, 'venta', '2026-03-01 10:00:00', 1), (7, 95, 'venta', '2026-03-02 10:00:00', 1)");
        // Sale 7 matches only through this line, which names the product; sale 6 has no line.
        EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, Tipo) VALUES "
                    "(15, 7, 31, 'Queso Oaxaca', 1, 95, 'venta')");
        ASSERT_TRUE(IniciarSesion());
    }

    // Types the word, waits for its results and opens the entry of the given heading.
    void Abrir(int encabezado)
    {
        FrmBuscar->Mostrar();
        Control<QLineEdit>(FrmBuscar, "SearchBox1")->setText("oaxaca");
        const auto* pausa = FrmBuscar->findChild<QTimer*>("Timer1");
        QElapsedTimer reloj;
        reloj.start();
        auto* arbol = Control<QTreeWidget>(FrmBuscar, "Resultados");
        // The results are ready when the typing pause is over, no search runs and the three
        // headings are there. qWait keeps events flowing, without which the timer could not fire;
        // after 10 seconds the loop gives up and the ASSERT reports it.
        while (reloj.elapsed() < 10000 &&
               (pausa->isActive() || FrmBuscar->EnCurso() || arbol->topLevelItemCount() < 3))
            QTest::qWait(20);
        ASSERT_EQ(arbol->topLevelItemCount(), 3); // Clientes, Notas, Productos
        // Each heading has a single match here, so its first child is the wanted entry.
        arbol->setCurrentItem(arbol->topLevelItem(encabezado)->child(0));
        QTest::keyClick(arbol, Qt::Key_Return);
    }
};

TEST_F(BusquedaGlobalPrograma, CadaEntradaAbreSuPantallaEnSuRenglon)
{
    DialogScript guion;
    Abrir(2);
    ASSERT_NE(FrmProductos, nullptr);
    EXPECT_EQ(Control<QLineEdit>(FrmProductos, "DBEdit1")->text(), "31");

    Abrir(0);
    // The client screen opens inside the main window, so it is looked up as the active subwindow.
    auto* clientes = Control<QMdiArea>(principal, "MdiArea")->activeSubWindow()->widget();
    EXPECT_EQ(Control<QLineEdit>(clientes, "TxtNombre")->text(), "Quesería de Oaxaca");

    QStringList notas;
    // Set before the note is opened, because the reprint window is modal and holds up Abrir until
    // it closes; its rows are copied out here to be checked afterwards.
    guion.expectModal("FrmReimpresion").rejectModal([&](QDialog* reimpresion) {
        auto* lista = Control<QTableWidget>(reimpresion, "GridSaldos");
        for (int i = 0; i < lista->rowCount(); ++i)
            notas << lista->item(i, 0)->text();
    });
    Abrir(1);
    // Nothing pending means the reprint window did open; of the two sales only 7 may be listed.
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(notas, QStringList{"7"});
    // Either is enough: the search window hidden, or its box no longer holding the word.
    EXPECT_FALSE(FrmBuscar->isVisible() && Control<QLineEdit>(FrmBuscar, "SearchBox1")->text() == "oaxaca");
}

} // namespace
} // namespace zant::test
