// The lists that post their own rows: the barcode layouts with their new columns, a discount or a
// user whose post fails (shown, the row left in edit), and the touch-sales family list.
#include "AjustesFixture.h"

#include "core/Escritorio.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/EscritorioDePrueba.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using zant::test::Control;
using zant::test::DialogScript;
using namespace zant;

namespace {

// Finds each grid by its object name on the open screen. Values are written straight into the
// model, and a row is posted by a Return key sent to the grid, so a test fills the cells first and
// then calls Enter.
class ListasTest : public test::AjustesFixture
{
protected:
    QAbstractItemModel* Modelo(const char* rejilla) { return Control<QTableView>(Pantalla(), rejilla)->model(); }
    void Poner(const char* rejilla, int fila, int columna, const QVariant& valor)
    {
        // The result of setData is not looked at. A cell that refused its value shows up later,
        // when the test queries the table or reads the grid.
        Modelo(rejilla)->setData(Modelo(rejilla)->index(fila, columna), valor);
    }
    void Enter(const char* rejilla) { QTest::keyClick(Control<QTableView>(Pantalla(), rejilla), Qt::Key_Return); }
};

} // namespace

TEST_F(ListasTest, UnFormatoDeEtiquetaGuardaSuNombreYSiIncluyeCeros)
{
    Control<QAction>(Pantalla(), "AcEtiquetas")->trigger();
    Control<QCheckBox>(Pantalla(), "ChkEAN13")->setChecked(true);
    EXPECT_TRUE(Control<QTableView>(Pantalla(), "GridEAN13")->isEnabled());
    Control<QPushButton>(Pantalla(), "BtnAgregarEAN13")->click();
    // The added row is taken to be the last one, so its index is the row count minus one.
    const int fila = Modelo("GridEAN13")->rowCount() - 1;
    // Ten values for columns 0 to 9, in grid order. The 3 in column 4 is what the query expects in
    // PLUPosicion, and the final 1 is what it expects in IncluirCeros.
    const QList<QVariant> valores{"Báscula mostrador", 13, "20", 2, 3, 5, 8, 2, 5, 1};
    for (int c = 0; c < valores.size(); ++c)
        Poner("GridEAN13", fila, c, valores.at(c));
    Enter("GridEAN13");
    // One matching row proves both that Return posted it and that the values landed in the right
    // fields.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_EAN13 WHERE Nombre = 'Báscula mostrador' AND Longitud = 13 AND "
                    "Identificador = '20' AND PLUPosicion = 3 AND PesoEnteros = 2 AND IncluirCeros = 1")
                  .toInt(),
              1);
    // A column without its own delegate gives null here. The delegate turns the stored 1 of column
    // 9 into the text "True".
    auto* pinta = qobject_cast<QStyledItemDelegate*>(Control<QTableView>(Pantalla(), "GridEAN13")->itemDelegateForColumn(9));
    ASSERT_NE(pinta, nullptr);
    EXPECT_EQ(pinta->displayText(Modelo("GridEAN13")->index(fila, 9).data(), QLocale()), "True");
    Control<QCheckBox>(Pantalla(), "ChkEAN13")->setChecked(false);
    EXPECT_FALSE(Control<QTableView>(Pantalla(), "GridEAN13")->isEnabled());
}

TEST_F(ListasTest, UnRenglonQueNoSeGuardaSeAvisaYQuedaEnEdicion)
{
    // Both posts below are made to fail by removing their counters. Number 7 is the one new users
    // take their number from.
    Ejecutar("DELETE FROM Tbl_app_Consecutivos2 WHERE Id IN (4, 7)");
    Control<QAction>(Pantalla(), "AcDescuentos")->trigger();
    Control<QPushButton>(Pantalla(), "BtnAgregarDescuento")->click();
    const int fila = Modelo("GridDescuentos")->rowCount() - 1;
    Poner("GridDescuentos", fila, 0, "Empleados");
    {
        // The script lives only while the key is sent, so the message has to come from this post.
        DialogScript script;
        script.expectMessageContaining("");
        Enter("GridDescuentos");
    }
    // The grid still shows the typed name while the table has no row, which is what being left in
    // edit means here.
    EXPECT_EQ(Modelo("GridDescuentos")->index(fila, 0).data().toString(), "Empleados");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Descuentos").toInt(), 0);

    Control<QAction>(Pantalla(), "AcUsuarios")->trigger();
    Control<QPushButton>(Pantalla(), "BtnAgregarUsuario")->click();
    const int nuevo = Modelo("GridUsuarios")->rowCount() - 1;
    Poner("GridUsuarios", nuevo, 0, "Luis");
    {
        DialogScript script;
        script.expectMessageContaining("");
        Enter("GridUsuarios");
    }
    EXPECT_EQ(Modelo("GridUsuarios")->index(nuevo, 0).data().toString(), "Luis");
    EXPECT_TRUE(Control<QWidget>(Pantalla(), "LblPresionaEnter")->isVisible());
    // A user who was not saved must not leave a row queued for the cloud either.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_Usuarios'").toInt(), 0);
}

TEST_F(ListasTest, UnDerechoCambiadoSeAplicaYLaListaDeFamiliasGuardaAlMomento)
{
    Ejecutar("INSERT INTO tbl_app_familias (Id, Nombre, MostrarVenGra) VALUES (5, 'Bebidas', 0), (6, 'Abarrotes', 1)");
    test::EscritorioDePrueba escritorio;
    // The desktop is installed before the right changes, because its counter is how the test sees
    // that the rights were applied. It is a local object handed over by pointer, so it is
    // withdrawn again before the test ends.
    core::InstalarEscritorio(&escritorio);
    Control<QAction>(Pantalla(), "AcUsuarios")->trigger();
    auto* modulos = Control<QListWidget>(Pantalla(), "ChkModulos");
    auto* ventas = modulos->findItems("Pantalla de Ventas", Qt::MatchExactly).value(0);
    ASSERT_NE(ventas, nullptr);
    // No user has been selected, and the query below shows that the change falls on user 1.
    ventas->setCheckState(Qt::Unchecked);
    EXPECT_EQ(escritorio.permisosAplicados, 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 1").toInt(), 0);

    Control<QAction>(Pantalla(), "AcPantallas")->trigger();
    auto* familias = Control<QListWidget>(Pantalla(), "ChkFamilias");
    ASSERT_EQ(familias->count(), 2);
    EXPECT_EQ(familias->item(0)->text(), "Abarrotes"); // by name
    EXPECT_EQ(familias->item(0)->checkState(), Qt::Checked);
    // Item 1 is Bebidas (Id 5) and item 0 is Abarrotes (Id 6), as the list is sorted by name.
    // Nothing is accepted or posted afterwards: each change of a check must reach the table by
    // itself.
    familias->item(1)->setCheckState(Qt::Checked);
    familias->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Valor("SELECT MostrarVenGra FROM tbl_app_familias WHERE Id = 5").toInt(), 1);
    EXPECT_EQ(Valor("SELECT MostrarVenGra FROM tbl_app_familias WHERE Id = 6").toInt(), 0);
    // The screen is closed while the desktop is still installed, and only then is the desktop
    // withdrawn.
    CerrarPantalla();
    core::QuitarEscritorio(&escritorio);
}
