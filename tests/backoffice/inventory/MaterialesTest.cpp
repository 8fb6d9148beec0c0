// Materials, their categories, the picker and a product's bill of materials, driven through their
// windows.

#include "ProduccionFixture.h"

#include "backoffice/inventory/AsignacionMateriales.h"
#include "backoffice/inventory/BuscaMateriales.h"
#include "backoffice/inventory/CatMateriales.h"
#include "backoffice/inventory/CategMateriales.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace materiales_test {

using ui::DialogResult;

// Drives the material windows through their own widgets and then reads the tables with
// ValorPrincipal, so a check covers what was stored as well as what the screen shows. The tests
// lean on the rows the fixture leaves behind, among them three bill lines, and add or clear what
// else they need before a window is built. A dialog raised inside an action has to be in the
// DialogScript before that action is triggered. Ids turns the picker's result into a plain list
// for the search tests.
class MaterialesTest : public ProduccionFixture
{
protected:
    // Walks the rows by position, so a comparison with an expected list checks the order of the
    // results as well as their content.
    static QList<int> Ids(TFrmBuscaMateriales& picker)
    {
        QList<int> ids;
        for (int r = 0; r < picker.QMateriales.recordCount(); ++r)
            ids << picker.QMateriales.value(r, picker.QMateriales.fieldIndex("Id")).toInt();
        return ids;
    }
};

// One edit session goes through a refused save and then a good one, so the number taken must
// survive the refusal.
TEST_F(MaterialesTest, UnMaterialNuevoTomaElConsecutivoYUnCostoQueNoEsNumeroNoSeGuarda)
{
    // Row 13 holds the number for the next material: at 40, the new material must be stored as 40
    // and the counter left at 41.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 13");
    EnPrincipal("INSERT INTO Tbl_App_CategoriasMateriales (Categoria) VALUES ('Químicos'), ('Empaque')");
    DialogScript script;
    TFrmCatMateriales catalogo;
    auto* categorias = Control<QComboBox>(catalogo, "CmbCategoria");
    // Fatal, because the items are read by position further down.
    ASSERT_EQ(categorias->count(), 2);
    EXPECT_EQ(categorias->itemText(0), "Empaque") << "by name";
    Control<QAction>(catalogo, "AcAgregar")->trigger();
    EXPECT_FALSE(Control<QLineEdit>(catalogo, "TxtId")->isEnabled());
    EXPECT_FALSE(Control<QAction>(catalogo, "AcSiguiente")->isEnabled());
    QTest::keyClicks(Control<QLineEdit>(catalogo, "TxtNombre"), "Caja de carton");
    categorias->setCurrentIndex(0);
    // Only digits and points, yet not a number. The message must quote the text as typed.
    Control<QLineEdit>(catalogo, "TxtCosto")->setText("1.2.3");
    script.expectMessageContaining("1.2.3");
    Control<QAction>(catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo.Editando()) << "the material stays as typed";
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_Materiales WHERE Nombre = 'Caja de carton'").toInt(), 0);

    // Still the same edit: just the cost is replaced, and the name and category typed before the
    // refusal must be saved with it.
    Control<QLineEdit>(catalogo, "TxtCosto")->setText("4.75");
    Control<QAction>(catalogo, "AcAceptar")->trigger();
    EXPECT_FALSE(catalogo.Editando());
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM Tbl_App_Materiales WHERE Nombre = 'Caja de carton'").toInt(), 40);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Costo FROM Tbl_App_Materiales WHERE Id = 40").toDouble(), 4.75);
    // The column holds the category's id, which the combo keeps as item data, and not its position
    // in the list.
    EXPECT_EQ(ValorPrincipal("SELECT Categoria FROM Tbl_App_Materiales WHERE Id = 40").toInt(),
              categorias->itemData(0).toInt());
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 13").toInt(), 41);

    // The material just saved is still the current one, so the delete action applies to 40.
    script.expectMessage(QString::fromUtf8(PreguntaBorrarMaterial)).answer(DialogResult::Yes);
    Control<QAction>(catalogo, "AcBorrar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_Materiales WHERE Id = 40").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_MaterialesProductos").toInt(), 3) << "bills untouched";
}

// Adds the only category in the table, so the new row is row 0 and the queries need no filter.
TEST_F(MaterialesTest, LasCategoriasSeAgreganConEnterYSeBorranPreguntando)
{
    DialogScript script;
    FrmCategMateriales->show();
    auto* grid = Control<QTableView>(*FrmCategMateriales, "GridCategorias");
    QTest::mouseClick(Control<QPushButton>(*FrmCategMateriales, "BtnAgregar"), Qt::LeftButton);
    const QModelIndex celda = grid->model()->index(0, 0);
    grid->setCurrentIndex(celda);
    // Puts the text in the cell as an editor would; the Return that follows is what the test
    // counts on to store the row.
    ASSERT_TRUE(grid->model()->setData(celda, QStringLiteral("Empaque")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(ValorPrincipal("SELECT Categoria FROM Tbl_App_CategoriasMateriales").toString(), "Empaque");
    script.expectMessage(QString::fromUtf8(PreguntaBorrarCategoriaMateriales)).answer(DialogResult::Yes);
    QTest::mouseClick(Control<QPushButton>(*FrmCategMateriales, "BtnBorrar"), Qt::LeftButton);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_CategoriasMateriales").toInt(), 0);
    // The window is reached through a shared pointer and not created here, so it would stay
    // visible after the test if it were not hidden.
    FrmCategMateriales->hide();
}

// Category ids run to 12 so that 1, 10, 11 and 12 share a first digit, and the names and codes
// hold characters that LIKE would read as wildcards.
TEST_F(MaterialesTest, ElBuscadorComparaLaCategoriaComoNumeroYLoTecleadoComoTexto)
{
    // The bill lines go first, so that none is left pointing at a deleted material.
    EnPrincipal("DELETE FROM Tbl_App_MaterialesProductos");
    EnPrincipal("DELETE FROM Tbl_App_Materiales");
    // The number is padded to two digits, so the names sort as the ids do: 02 comes before 10,
    // where a plain 2 would come after it.
    for (int c = 1; c <= 12; ++c)
        EnPrincipal("INSERT INTO Tbl_App_CategoriasMateriales (Id, Categoria) VALUES (:id, :n)",
                    {{"id", c}, {"n", QStringLiteral("Categoria %1").arg(c, 2, 10, QChar(u'0'))}});
    // Materials 1, 10, 11 and 12 each sit in a category whose number starts with 1; the three in
    // category 2 serve the code searches.
    Material(1, QStringLiteral("Tornillo"), 1);
    Material(10, QStringLiteral("Tuerca"), 10);
    Material(11, QStringLiteral("Arandela 10%"), 11, QStringLiteral("X"));
    Material(12, QStringLiteral("Arandela plana"), 12);
    Material(25, QStringLiteral("Remache"), 2, QStringLiteral("7501025"));
    Material(26, QStringLiteral("Grapa"), 2, {}, QStringLiteral("INT-250"));
    Material(27, QStringLiteral("Clavo"), 2, QStringLiteral("999"));

    TFrmBuscaMateriales picker;
    EXPECT_EQ(picker.QMateriales.isActive(), false) << "empty until a search runs";
    auto* categorias = Control<QComboBox>(picker, "CmbCategoria");
    // The twelve categories plus the "--" entry, which stands for no category filter.
    ASSERT_EQ(categorias->count(), 13);
    EXPECT_EQ(categorias->itemText(0), "--");
    // IndiceFAmilias gives the category id at each combo position, so indexOf turns an id into the
    // index to select. Changing the index is enough to run the search. Comparing category 1 as a
    // text prefix would bring 10, 11 and 12 as well.
    categorias->setCurrentIndex(picker.IndiceFAmilias.indexOf(1));
    EXPECT_EQ(Ids(picker), QList<int>{1});

    // Category 0 is "--". As wildcards, "%" and "_" would match every name; as text, "%" is found
    // only in "Arandela 10%" and "_" nowhere. The empty name lists the whole of category 2 in name
    // order: Clavo, Grapa, Remache, hence 27, 26, 25.
    const struct
    {
        const char* nombre;
        int categoria;
        QList<int> ids;
    } porNombre[] = {
        {"%", 0, {11}},
        {"_", 0, {}},
        {"arandela", 0, {11, 12}},
        {"", 2, {27, 26, 25}},
    };
    for (const auto& caso : porNombre) {
        SCOPED_TRACE(caso.nombre);
        categorias->setCurrentIndex(picker.IndiceFAmilias.indexOf(caso.categoria));
        // Filled on purpose, so that finding it empty afterwards proves that the search by name
        // clears the code box.
        Control<QLineEdit>(picker, "TxtCodigo")->setText("x");
        Control<QLineEdit>(picker, "TxtNombre")->setText(QString::fromUtf8(caso.nombre));
        picker.BusquedaPorNombre();
        EXPECT_EQ(Ids(picker), caso.ids);
        EXPECT_TRUE(Control<QLineEdit>(picker, "TxtCodigo")->text().isEmpty());
    }

    auto* codigo = Control<QLineEdit>(picker, "TxtCodigo");
    // "25" matches inside a code: 7501025 belongs to material 25 and INT-250 to material 26,
    // listed by name with Grapa first. The combo is still on category 2 from the last search by
    // name, which is where both belong.
    const struct
    {
        const char* codigo;
        QList<int> ids;
    } porCodigo[] = {{"25", {26, 25}}, {"7501025", {25}}, {"%", {}}, {"abc", {}}};
    for (const auto& caso : porCodigo) {
        SCOPED_TRACE(caso.codigo);
        codigo->setText(QString::fromUtf8(caso.codigo));
        QTest::keyClick(codigo, Qt::Key_Return);
        EXPECT_EQ(Ids(picker), caso.ids);
        // The text stays selected after a search, so the next code typed replaces it.
        EXPECT_EQ(codigo->selectedText(), codigo->text());
    }
}

// The text boxes are empty here, so the arrows have no text to move through.
TEST_F(MaterialesTest, LasFlechasPasanDeUnaCajaAOtra)
{
    TFrmBuscaMateriales picker;
    picker.show();
    picker.activateWindow();
    QWidget* nombre = Control<QLineEdit>(picker, "TxtNombre");
    QWidget* codigo = Control<QLineEdit>(picker, "TxtCodigo");
    QWidget* categoria = Control<QComboBox>(picker, "CmbCategoria");
    QWidget* resultados = Control<QTableView>(picker, "GridMateriales");
    // Right and Left walk name, code and category in that order; Down goes from either text box to
    // the results.
    const struct
    {
        QWidget* desde;
        Qt::Key tecla;
        QWidget* hasta;
    } pasos[] = {{nombre, Qt::Key_Right, codigo}, {codigo, Qt::Key_Right, categoria}, {categoria, Qt::Key_Left, codigo},
                 {codigo, Qt::Key_Left, nombre},   {nombre, Qt::Key_Down, resultados}, {codigo, Qt::Key_Down, resultados}};
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.desde->objectName().toStdString() + " -> " + paso.hasta->objectName().toStdString());
        // Each step sets its own starting point, so one failed move does not spoil the next.
        paso.desde->setFocus();
        QTest::keyClick(paso.desde, paso.tecla);
        // Asks the window for its focus widget, which Qt keeps even when the window is not the
        // active one.
        EXPECT_EQ(picker.focusWidget(), paso.hasta);
    }
}

TEST_F(MaterialesTest, LaListaDeMaterialesSeArmaYSeSellaSinVueltaAtras)
{
    DialogScript script;
    TFrmAsignacionMateriales asignacion;
    // Nothing is added before a product is shown.
    Control<QAction>(asignacion, "AcAgregar")->trigger();
    for (QWidget* ventana : QApplication::topLevelWidgets())
        EXPECT_FALSE(ventana->objectName() == "FrmBuscaMateriales" && ventana->isVisible());

    // Queues the choice for the product finder, which the next action opens; code 7501 is product
    // F.
    ElegirEnElBuscador(script, "7501");
    Control<QAction>(asignacion, "AcSeleccionarProd")->trigger();
    EXPECT_EQ(asignacion.ProductoMostrado(), ProductoF);
    EXPECT_EQ(Control<QLineEdit>(asignacion, "TxtNombre")->text(), "F");
    EXPECT_EQ(asignacion.QMateriales.recordCount(), 3);

    // The picker's kind 2: the chosen material with quantity 0.
    TFrmBuscaMateriales* picker = AbrirBuscaMateriales(VentanaAsignacionMateriales, nullptr, &asignacion);
    // Narrows the results to material M1, so that Return on the grid picks that one.
    Control<QLineEdit>(*picker, "TxtNombre")->setText("M1");
    auto* resultados = Control<QTableView>(*picker, "GridMateriales");
    resultados->setFocus();
    QTest::keyClick(resultados, Qt::Key_Return);
    // F's bill already had material 1. Choosing it again adds a second line and does not merge the
    // two.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_MaterialesProductos WHERE Producto = 1 AND Material = 1").toInt(), 2);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_MaterialesProductos WHERE Id = 4").toDouble(), 0);

    auto* grid = Control<QTableView>(asignacion, "GridMateriales");
    // Row 3 is the fourth line, the one just added after the three of the fixture, and column 1 is
    // its quantity.
    const QModelIndex cantidad = grid->model()->index(3, 1);
    grid->setCurrentIndex(cantidad);
    ASSERT_TRUE(grid->model()->setData(cantidad, QStringLiteral("1")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_MaterialesProductos WHERE Id = 4").toDouble(), 1);

    script.expectMessage(QString::fromUtf8(PreguntaBorrarMaterialDelProducto)).answer(DialogResult::Yes);
    // The edited line is still the current one, so this removes it and the bill goes from four
    // lines back to three.
    Control<QAction>(asignacion, "AcBorrar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_MaterialesProductos WHERE Producto = 1").toInt(), 3);

    Control<QAction>(asignacion, "AcSellarProducto")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT Sellado FROM tbl_app_productos WHERE Id = 1").toInt(), 1);
    for (const char* accion : {"AcSellarProducto", "AcAgregar", "AcBorrar"})
        EXPECT_FALSE(Control<QAction>(asignacion, accion)->isEnabled()) << accion;
    EXPECT_FALSE(grid->isEnabled());

    // A second window knows nothing of the first, so its disabled grid and action must come from
    // the Sellado value stored with the product.
    TFrmAsignacionMateriales otra;
    ElegirEnElBuscador(script, "7501");
    Control<QAction>(otra, "AcSeleccionarProd")->trigger();
    EXPECT_FALSE(Control<QTableView>(otra, "GridMateriales")->isEnabled());
    EXPECT_FALSE(Control<QAction>(otra, "AcAgregar")->isEnabled());
}

} // namespace materiales_test
} // namespace zant::test
