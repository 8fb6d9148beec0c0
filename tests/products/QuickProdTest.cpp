// The quick product editor and the per-warehouse stock window, typed into as a user types: each
// save writes its row with the adjustment line and the history it owes, in one commit.

#include "ProductosFixture.h"

#include "products/EtiquetasRapidas.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/Productos.h"
#include "products/QuickProd.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/TecladoDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace zant::test {
namespace {

// Columns of the quick editor's grid.
constexpr int ColCodigo = 0, ColExistencia = 2, ColPrecio1 = 3, ColPrecio2 = 4, ColProveedor = 9;

// Opens the quick editor on five products whose codes overlap, and drives its grid by product Id,
// since a product's row depends on the current search and order.
class QuickProdTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skipped base SetUp leaves no connection open, so the inserts below would have nothing
        // to run on.
        if (IsSkipped())
            return;
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')");
        EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Zeta'), (2, 'Alfa')");
        EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (1, 'Bodega'), (2, 'Sucursal')");
        // Leche carries the numbers the tests work out: 10 in its own row, 3 and 4 in the two
        // warehouses, cost 5. Sincronizado starts at 1 so that a save resetting it can be seen.
        Producto(7, {{"Nombre", "Leche"}, {"Familia", 1}, {"Proveedor", 2}, {"Existencia", 10}, {"Costo", 5},
                     {"Precio1", 12}, {"Precio2", 11}, {"Sincronizado", 1}, {"ExSincronizado", 1}});
        // 750 is the Id here, the barcode of product 20 and the supplier code of product 21, while
        // the barcode of product 22 only begins with it (7501).
        Producto(750, {{"Nombre", "Atún"}, {"Familia", 2}, {"Proveedor", 1}});
        Producto(20, {{"Nombre", "Café"}, {"Familia", 1}, {"Proveedor", 1}, {"CodigoDeBarras", "750"}});
        Producto(21, {{"Nombre", "Arroz"}, {"Familia", 2}, {"Proveedor", 2}, {"CodigoProveedor", "750"}});
        Producto(22, {{"Nombre", "Frijol"}, {"Familia", 1}, {"Proveedor", 1}, {"CodigoDeBarras", "7501"}});
        EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 22, 'EXTRA-22')");
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (7, 1, 3), (7, 2, 4)");
        // Made after the rows, so its first list can hold them. It must become the active window,
        // because Teclear finds the cell editor through the focus widget.
        ventana = std::make_unique<TFrmQuickPRod>();
        ventana->show();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        rejilla = Control<QTableView>(*ventana, "DBGrid1");
    }
    void TearDown() override
    {
        // The window goes while its connections and session still exist; the base TearDown takes
        // those away.
        ventana.reset();
        ProductosFixture::TearDown();
    }

    // Row now showing the product, or -1 when the current search leaves it out.
    int Fila(int id) const
    {
        for (int f = 0; f < rejilla->model()->rowCount(); ++f)
            if (rejilla->model()->index(f, ColCodigo).data().toInt() == id)
                return f;
        return -1;
    }
    QList<int> Codigos() const
    {
        QList<int> ids;
        for (int f = 0; f < rejilla->model()->rowCount(); ++f)
            ids << rejilla->model()->index(f, ColCodigo).data().toInt();
        return ids;
    }
    // The user types into a cell (an empty text clears it) and presses Enter.
    void Teclear(int id, int columna, const QString& texto)
    {
        // The row is looked up at each call. A failed ASSERT in here ends only Teclear, and the
        // test goes on to its own checks.
        const int fila = Fila(id);
        ASSERT_GE(fila, 0);
        rejilla->setFocus();
        rejilla->setCurrentIndex(rejilla->model()->index(fila, columna));
        // F2 opens the cell's editor, which takes the focus; if the cell does not open, the cast
        // below gives null and the ASSERT stops before any typing.
        QTest::keyClick(rejilla, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The old value is removed first, so the text replaces it and an empty text leaves the
        // cell blank.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        TeclearAlFoco(rejilla, texto);
        EnterAlFoco(rejilla);
    }
    int Historial(const QString& condicion)
    {
        return ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE ") + condicion).toInt();
    }

    std::unique_ptr<TFrmQuickPRod> ventana;
    QTableView* rejilla = nullptr;
};

TEST_F(QuickProdTest, LaExistenciaTecleadaDejaSuAjusteConLosOtrosAlmacenes)
{
    Teclear(7, ColExistencia, "7");
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 7.0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 1);
    // From 10 to 7 is -3, at cost 5 a subtotal of -15; ExAct counts the warehouses too, 7 + 3 + 4
    // = 14.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), -3.0);
    EXPECT_EQ(ValorPrincipal("SELECT Subtotal FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), -15.0);
    EXPECT_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), 14.0);
    EXPECT_EQ(ValorPrincipal("SELECT Tipo FROM tbl_app_kardexajustes WHERE Codigo = 7").toString(), "Módulo de Ajustes");
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado FROM tbl_app_productos WHERE Id = 7").toInt(), 0);
    // Enter moved to the next row.
    EXPECT_EQ(rejilla->currentIndex().row(), Fila(7) + 1);
}

TEST_F(QuickProdTest, LosPreciosCambiadosDejanSuHistorialSinAjuste)
{
    Teclear(7, ColPrecio2, "13.5");
    // One row in all: Precio1, left at 12, owes no history, and with the stock untouched no
    // adjustment appears either.
    EXPECT_EQ(Historial("Producto = 7"), 1);
    EXPECT_EQ(Historial("Producto = 7 AND Tipo = 'Precio 2' AND Valor = 13.5 AND Modulo = 'Ajustes'"), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 0);

    // A price cleared is stored as 0, and its history says so.
    Teclear(7, ColPrecio1, "");
    EXPECT_EQ(ValorPrincipal("SELECT Precio1 FROM tbl_app_productos WHERE Id = 7").toDouble(), 0.0);
    EXPECT_EQ(Historial("Producto = 7 AND Tipo = 'Precio 1' AND Valor = 0"), 1);
}

TEST_F(QuickProdTest, LasCajasBuscanPorCodigoPorCodigoExtraYPorNombre)
{
    auto* codigo = Control<QLineEdit>(*ventana, "Edit1");
    auto* nombre = Control<QLineEdit>(*ventana, "Edit2");
    codigo->setText("750");
    // 20 matches by barcode, 21 by supplier code and 750 by Id; 22 stays out because 7501 is a
    // different code. The list is read right after setText, so the search has to finish within
    // that call.
    EXPECT_EQ(Codigos(), (QList<int>{20, 21, 750})) << "by family name (Abarrotes, then Bebidas), then Id";
    codigo->setText("EXTRA-22");
    EXPECT_EQ(Codigos(), (QList<int>{22}));
    // Typing in one box empties the other.
    nombre->setText("Arr");
    EXPECT_TRUE(codigo->text().isEmpty());
    EXPECT_EQ(Codigos(), (QList<int>{21}));
    nombre->clear();
    EXPECT_EQ(Codigos().size(), 5);
}

TEST_F(QuickProdTest, UnTituloOrdenaTodaLaListaYQuitaLaBusqueda)
{
    // Narrowed to one row first, so that five rows after the click show the search was dropped.
    Control<QLineEdit>(*ventana, "Edit2")->setText("Leche");
    ASSERT_EQ(Codigos().size(), 1);
    QHeaderView* titulos = rejilla->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(ColProveedor) + 5, titulos->height() / 2));
    EXPECT_TRUE(Control<QLineEdit>(*ventana, "Edit2")->text().isEmpty());
    // By the supplier's number (1 "Zeta" before 2 "Alfa"), then Id.
    EXPECT_EQ(Codigos(), (QList<int>{20, 22, 750, 7, 21}));
}

TEST_F(QuickProdTest, UnGuardadoFallidoLoDiceYConservaLoTecleado)
{
    if (testsOnServer())
        GTEST_SKIP() << "El disparador que hace fallar la escritura es de los archivos.";
    // The trigger aborts the product's UPDATE with a text that the message must repeat; RAISE
    // belongs to SQLite, hence the skip on the server.
    EnPrincipal("CREATE TRIGGER falla BEFORE UPDATE ON tbl_app_productos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    {
        DialogScript guion;
        guion.expectMessageContaining("disco lleno");
        Teclear(7, ColExistencia, "4");
    }
    // The stock stays 10 and no adjustment line remains: neither write may survive without the
    // other.
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 10.0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 0);
    EXPECT_EQ(rejilla->model()->index(Fila(7), ColExistencia).data().toDouble(), 4.0) << "still as typed";
    EnPrincipal("DROP TRIGGER falla");
    // The 4 is still pending in the grid, so Enter alone saves it once the trigger is gone.
    EnterAlFoco(rejilla);
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 4.0);
}

// Closing records the day's goods value with the corrected stock, under the family's Id.
TEST_F(QuickProdTest, AlCerrarSeGuardaLaMercanciaDelDia)
{
    Teclear(7, ColExistencia, "20");
    ASSERT_TRUE(ventana->close());
    // Leche: 20 in the product row and 3 + 4 in the warehouses, at cost 5.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT total FROM View_App_Mercancias WHERE familia = 1").toDouble(), 135.0);
    // The family is compared as text here. Bebidas gets its row as well, although its products
    // were given no stock or cost.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT total FROM tbl_hist_mercancias WHERE familia = '1'").toDouble(), 135.0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_hist_mercancias").toInt(), 2) << "one row per family";
}

// The per-warehouse window from the quick editor's button: editable.
TEST_F(QuickProdTest, LaExistenciaDeUnAlmacenDejaSuAjusteSinCosto)
{
    // The button opens the window through this global, so it must exist before the click; it goes
    // back to null after the delete so that no later test meets a dangling pointer.
    FrmExistenciasAlmacenes = new TFrmExistenciasAlmacenes;
    rejilla->setCurrentIndex(rejilla->model()->index(Fila(7), ColCodigo));
    {
        // The script must be ready first: click() returns only when the modal window has closed,
        // and the save happens inside the callback.
        DialogScript guion;
        guion.expectModal("FrmExistenciasAlmacenes").acceptModal([](QDialog* d) {
            auto* almacenes = Control<QTableView>(*d, "grid");
            ASSERT_EQ(Renglones(almacenes), 2);
            EXPECT_EQ(almacenes->model()->index(1, 0).data().toString(), "Sucursal");
            almacenes->setCurrentIndex(almacenes->model()->index(1, 1));
            // Written straight into the model: row 1 is Sucursal, whose stock goes from 4 to 6.
            almacenes->model()->setData(almacenes->model()->index(1, 1), 6);
            Control<QPushButton>(*d, "BtnGuardar")->click();
        });
        Control<QPushButton>(*ventana, "BitBtn1")->click();
    }
    delete FrmExistenciasAlmacenes;
    FrmExistenciasAlmacenes = nullptr;
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 7 AND Almacen = 2").toDouble(), 6.0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 1);
    // 6 - 4 = 2 came in; ExAct is the 10 of the product row plus 3 and 6, 19 in all. The cost is
    // left null, not 0.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexajustes").toDouble(), 2.0);
    EXPECT_TRUE(ValorPrincipal("SELECT Costo FROM tbl_app_kardexajustes").isNull());
    EXPECT_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardexajustes").toDouble(), 19.0);
    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_kardexajustes").toString(), "Leche");
    EXPECT_EQ(ValorPrincipal("SELECT Almacen FROM tbl_app_kardexajustes").toInt(), 2);
}

TEST_F(QuickProdTest, SinAlmacenesLaVentanaQuedaVaciaYDeSoloLectura)
{
    TFrmExistenciasAlmacenes almacenes;
    DialogScript guion;
    guion.expectModal("FrmExistenciasAlmacenes").acceptModal([](QDialog* d) {
        // Product 750 has no row in tbl_app_existencias, and the two warehouses of SetUp do not
        // show by themselves: the list follows the stock rows.
        EXPECT_EQ(Renglones(Control<QTableView>(*d, "grid")), 0);
        EXPECT_FALSE(Control<QPushButton>(*d, "BtnGuardar")->isEnabled());
    });
    almacenes.Abrir(750, false);
}

// The catalogue's "Existencia en Almacenes" (read-only unless the list is edited in the grid) and
// "Imprimir Códigos" (the copies preset to the stock) on its current product.
TEST_F(QuickProdTest, ElCatalogoAbreLosAlmacenesYLasEtiquetasDeSuProducto)
{
    FrmExistenciasAlmacenes = new TFrmExistenciasAlmacenes;
    FrmEtiquetasRapidas = new TFrmEtiquetasRapidas;
    {
        // The catalogue lives in this block so that it is gone before the windows it opens are
        // deleted.
        TFrmProductos catalogo;
        catalogo.show();
        // The second search runs only when the name finds no row; what follows needs product 7 to
        // be current.
        ASSERT_TRUE(ElegirRenglonCon(Control<QTableView>(catalogo, "DBGrid3"), "Leche", 1)
                    || ElegirRenglonCon(Control<QTableView>(catalogo, "DBGrid3"), "7", 0));
        // The same product is opened with grid editing off and then on: its two rows show both
        // times, and only the save button follows the check box.
        for (const bool enRejilla : {false, true}) {
            Control<QCheckBox>(catalogo, "TSEditarGrid")->setChecked(enRejilla);
            DialogScript guion;
            guion.expectModal("FrmExistenciasAlmacenes").acceptModal([enRejilla](QDialog* d) {
                EXPECT_EQ(Renglones(Control<QTableView>(*d, "grid")), 2);
                EXPECT_EQ(Control<QPushButton>(*d, "BtnGuardar")->isEnabled(), enRejilla);
            });
            Control<QAction>(catalogo, "AcExistenciaAlmacenes")->trigger();
        }
        DialogScript guion;
        guion.expectModal("FrmEtiquetasRapidas").rejectModal([](QDialog*) {
            // 10 is the stock of the product's own row, without the 7 of the warehouses.
            EXPECT_EQ(FrmEtiquetasRapidas->Producto, 7);
            EXPECT_EQ(FrmEtiquetasRapidas->Cantidad, 10);
        });
        Control<QAction>(catalogo, "AcImprimirCodigos")->trigger();
    }
    delete FrmExistenciasAlmacenes;
    FrmExistenciasAlmacenes = nullptr;
    delete FrmEtiquetasRapidas;
    FrmEtiquetasRapidas = nullptr;
}

} // namespace
} // namespace zant::test
