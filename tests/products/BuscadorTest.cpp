/*
 * Drives the product finder as a user would, with keys, double clicks and Enter, and checks the
 * rows, the prices and what reaches the caller. Buscar() opens it as a modal dialog for a kind of
 * caller; a DialogScript prepared beforehand acts on it while it is open. A choice goes to the
 * delivery registered for that kind, which also decides whether the finder closes. The opener can
 * supply its own IVA rate and warehouse through TAbridorDelBuscador. FrmBuscaProductos and
 * FrmSeleccionClaveSAT are global pointers, so whoever sets one here clears it before the form is
 * destroyed.
 */
#include "ProductosFixture.h"

#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/ListaDeProductos.h"
#include "products/LlamadoresDelBuscador.h"
#include "products/Ofertas.h"
#include "products/RegistroProductos.h"
#include "products/SeleccionClaveSAT.h"
#include "products/ZANT_Producto.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

namespace zant::test {
namespace {

using products::TAbridorDelBuscador;
using products::TEleccionDelBuscador;
using products::TTrasLaEntrega;
using zant::test::Control;

// Stands in for the sales screen: the finder reads its rate and warehouse, and its hand-off
// writes the product into its code box and runs the box's Enter handler.
class TVentaDePrueba : public QWidget, public TAbridorDelBuscador
{
public:
    TVentaDePrueba()
    {
        TxtCodigo = new QLineEdit(this);
    }
    // Differs from the 16 of the session, so a test can tell that the finder took the rate from
    // its opener.
    std::optional<double> IVAConf() const override { return 8; }
    std::optional<int> AlmacenDeExistencias() const override { return almacen; }

    // Records the text the box holds at this moment, which shows that the code was written before
    // the handler ran.
    void TxtCodigoEnter() { procesados << TxtCodigo->text(); }

    QLineEdit* TxtCodigo;
    // Empty unless a test sets it, which means the sale names no warehouse.
    std::optional<int> almacen;
    QStringList procesados;
};

// The kind of caller whose delivery the fixture registers. For this kind the finder leaves out
// inactive products.
constexpr int Venta = 1;

// Types the text key by key (QTest's own typing knows only ASCII).
void Teclear(QWidget* caja, const QString& texto)
{
    for (const QChar c : texto) {
        // The character travels in the event's text, which is what a line edit inserts, so the
        // unknown key code does no harm. sendEvent() handles each event before it returns, and the
        // box is complete when the loop ends.
        QKeyEvent presion(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &presion);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &suelta);
    }
}

class BuscadorTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        sesion.ConfIVA = 16;
        // The product's own stock of 5 differs from the 42 of warehouse 2 below, so the figure
        // shown reveals which one was read.
        Producto(1, {{"Nombre", "Café molido"}, {"Precio1", 100}, {"Precio2", 90}, {"Existencia", 5},
                     {"CodigoDeBarras", "7501000000017"}, {"IEPS", 8}, {"ISH", 3}});
        // The names of this product and the next contain the LIKE wildcards % and _. The barcode
        // 12 is also the Id of another product, which gives the code search a clash to resolve.
        Producto(2, {{"Nombre", "Café 100% puro"}, {"Precio1", 50}, {"CodigoDeBarras", "12"}});
        Producto(3, {{"Nombre", "Azúcar_refinada"}, {"Precio1", 20}, {"CodigoProveedor", "CAF-3"}});
        Producto(4, {{"Nombre", "Café de baja"}, {"Inactivo", 1}});
        Producto(12, {{"Nombre", "Té verde"}, {"Precio1", 30}, {"Dolares", 1}, {"Grabable", 0}});
        EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 3, 'EXTRA-3')");
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 2, 42)");
        products::RegistrarProductos();
        buscador = std::make_unique<TFrmBuscaProductos>();
        // The forms that open the finder reach it through this global pointer.
        FrmBuscaProductos = buscador.get();
        // Registered after RegistrarProductos(), so that this delivery is the one left in force
        // for the sale.
        products::RegistrarEntregaDelBuscador(Venta, {true, [this](QWidget* abridor, const TEleccionDelBuscador& e) {
                                                          // The cast gives null for a missing opener as well
                                                          // as for another kind of widget; in both cases
                                                          // nothing is delivered and the finder closes.
                                                          auto* venta = dynamic_cast<TVentaDePrueba*>(abridor);
                                                          if (!venta)
                                                              return TTrasLaEntrega::Cerrar;
                                                          entregados << e.Id();
                                                          // The box is filled first because the handler reads
                                                          // its text.
                                                          venta->TxtCodigo->setText(QString::number(e.Id()));
                                                          venta->TxtCodigoEnter();
                                                          return TTrasLaEntrega::Cerrar;
                                                      }});
    }
    void TearDown() override
    {
        // The delivery captures this fixture, so it is replaced by an empty one before the fixture
        // goes away. The global pointer is likewise cleared before the form is destroyed.
        products::RegistrarEntregaDelBuscador(Venta, {});
        FrmBuscaProductos = nullptr;
        buscador.reset();
        ProductosFixture::TearDown();
    }

    // Types the name as a user would; the search runs when the 300 ms wait ends.
    void Escribir(const QString& nombre)
    {
        Control<QLineEdit>(buscador, "Edit1")->clear();
        Teclear(Control<QLineEdit>(buscador, "Edit1"), nombre);
        // Typing must start the wait, while an emptied box must leave the timer stopped.
        EXPECT_EQ(buscador->Timer1->isActive(), !nombre.isEmpty());
        EXPECT_EQ(buscador->Timer1->interval(), 300);
        // Runs the search directly instead of waiting for the timer. With an empty name this is
        // also the way to list everything.
        buscador->BusquedaPorNombre();
    }
    // Returns the Ids in the order of the rows, so a comparison with it checks the sorting by name
    // too.
    QList<int> Ids() const
    {
        QList<int> ids;
        for (int i = 0; i < buscador->QBusqueda->rowCount(); ++i)
            ids << buscador->QBusqueda->Valor(i, "Id").toInt();
        return ids;
    }
    QString Celda(int fila, const QString& campo) const
    {
        // Reads the display text, formatted as the grid shows it, whereas Ids() takes the stored
        // value.
        return buscador->QBusqueda->index(fila, buscador->QBusqueda->Columna(campo)).data().toString();
    }
    void DobleClic(int fila)
    {
        QTableView* grid = Control<QTableView>(buscador, "DBGrid1");
        grid->setCurrentIndex(buscador->QBusqueda->index(fila, 1));
        const QPointF centro = QRectF(grid->visualRect(grid->currentIndex())).center();
        const QPointF global = grid->viewport()->mapToGlobal(centro);
        // Qt reports a double click as press, release, double click and release. The events go to
        // the viewport, since that is the widget in which an item view receives the mouse.
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event, so nothing is held down on a
            // release.
            const Qt::MouseButtons apretados =
                tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
            QMouseEvent evento(tipo, centro, global, Qt::LeftButton, apretados, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &evento);
        }
    }

    std::unique_ptr<TFrmBuscaProductos> buscador;
    QList<int> entregados;
};

TEST_F(BuscadorTest, LaVentaRecibeElProductoElegidoYProcesaSuCodigo)
{
    TVentaDePrueba venta;
    venta.almacen = 2;
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").acceptModal([&](QDialog*) {
        EXPECT_EQ(buscador->IVAConf, 8);
        Escribir("café");
        // Inactive products are hidden from the sale; the stock is the sale's warehouse's.
        EXPECT_EQ(Ids(), (QList<int>{2, 1}));
        // Row 1 is product 1, with the 42 of warehouse 2 and not its own 5.
        EXPECT_EQ(Celda(1, "Existencia"), "42");
        DobleClic(1);
        // The delivery answered Cerrar, so the finder is already hidden when the double click
        // returns.
        EXPECT_FALSE(buscador->isVisible());
    });
    // Blocks until the dialog closes, which is why the script is set up first.
    EXPECT_EQ(buscador->Buscar(Venta, &venta), QDialog::Accepted);
    EXPECT_EQ(venta.TxtCodigo->text(), "1");
    EXPECT_EQ(venta.procesados, QStringList{"1"});
    EXPECT_EQ(buscador->ventana, Venta);
}

TEST_F(BuscadorTest, UnLlamadorSinEntregaNoRecibeNadaYElBuscadorSigueAbierto)
{
    // The fixture registers its delivery only for the sale, so a double click under these kinds
    // must neither deliver nor close.
    for (int tipo : {0, 17}) {
        SCOPED_TRACE(tipo);
        DialogScript guion;
        guion.expectModal("FrmBuscaProductos").rejectModal([&](QDialog*) {
            // Inactive products appear for every kind other than the sale and purchases.
            Escribir("café");
            // Product 4 is inactive and sorts between the other two by name.
            EXPECT_EQ(Ids(), (QList<int>{2, 4, 1}));
            EXPECT_EQ(Celda(0, "Existencia"), "0");
            DobleClic(0);
            EXPECT_TRUE(buscador->isVisible());
        });
        buscador->Buscar(tipo);
        EXPECT_TRUE(entregados.isEmpty());
    }
}

TEST_F(BuscadorTest, ElNombreTecleadoEsTextoAunqueLleveComodines)
{
    buscador->show();
    const struct
    {
        const char* texto;
        QList<int> ids;
    } casos[] = {{"100%", {2}}, {"%", {2}}, {"é_m", {}}, {"r_refin", {3}}, {"_", {3}}, {"", {3, 2, 4, 1, 12}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Escribir(QString::fromUtf8(c.texto));
        EXPECT_EQ(Ids(), c.ids);
    }
    // The extra information and the family narrow the name search.
    EnPrincipal("UPDATE tbl_app_productos SET Descripcion = 'grano 50%' WHERE Id = 1");
    // Only the description of product 1 contains this text, so the empty name below still gives a
    // single row.
    Control<QLineEdit>(buscador, "Edit3")->setText("50%");
    Escribir("");
    EXPECT_EQ(Ids(), QList<int>{1});
}

TEST_F(BuscadorTest, ElCodigoBuscaConPrioridadDeBarrasYCodigosExtraExactos)
{
    buscador->show();
    // With priority on, a barcode match ends the search: 12 gives product 2 alone. With it off,
    // the Id counts as well and product 12 joins. Extra codes must match whole, so EXTRA finds
    // nothing, while CAF is found as part of the supplier code CAF-3. The last number is too long
    // for a 64-bit integer and must give an empty list without an error.
    const struct
    {
        int prioritario;
        const char* codigo;
        QList<int> ids;
    } casos[] = {
        // A code inside a barcode wins over a product whose Id is the code.
        {1, "12", {2}},
        {0, "12", {2, 12}},
        {1, "7501000000017", {1}},
        // A 13-digit number is compared with Id too, without an error.
        {0, "7501000000017", {1}},
        {1, "EXTRA-3", {3}},
        {1, "EXTRA", {}},
        {0, "CAF", {3}},
        {1, "%", {}},
        {0, "99999999999999999999999", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Set before Enter is pressed, because that key starts the search.
        sesion.ConfBarrasPrioritario = c.prioritario;
        Control<QLineEdit>(buscador, "Edit2")->setText(c.codigo);
        QTest::keyClick(Control<QLineEdit>(buscador, "Edit2"), Qt::Key_Return);
        EXPECT_EQ(Ids(), c.ids);
        // The code stays selected, so the next one typed or scanned replaces it.
        EXPECT_EQ(Control<QLineEdit>(buscador, "Edit2")->selectedText(), c.codigo);
    }
    // A name search empties the code box.
    Escribir("té");
    EXPECT_TRUE(Control<QLineEdit>(buscador, "Edit2")->text().isEmpty());
}

TEST_F(BuscadorTest, LosPreciosSonLosQueCobraLaCaja)
{
    buscador->show();
    Escribir("");
    TProducto producto;
    // The same product is loaded the way a sale does it, so that the finder's price can be
    // compared with the one PrecioNeto() calculates.
    ASSERT_TRUE(producto.SelProductoParaVenta("1", TTipoSeleccion::ZTT_Id));
    // The rows are sorted by name, so the row of product 1 has to be looked up.
    const int fila = static_cast<int>(Ids().indexOf(1));
    // IEPS and ISH are in the price, and the IVA is on the price with both.
    EXPECT_EQ(Celda(fila, "Precio1CIVA"), products::TextoDePrecio(producto.PrecioNeto(TPrecios::ZTPrecio_1, 0, 16)));
    // IEPS 8 and ISH 3 are added together before the IVA: 100 x 1.11 = 111, and 111 x 1.16 =
    // 128.76. The second price gives 90 x 1.11 x 1.16 = 115.884, shown as 115.88.
    EXPECT_EQ(Celda(fila, "Precio1CIVA"), "128.76");
    EXPECT_EQ(Celda(fila, "Precio2CIVA"), "115.88");
    // A price in dollars is shown in pesos, without IVA when the product bears none.
    EXPECT_EQ(Celda(static_cast<int>(Ids().indexOf(12)), "Precio1CIVA"), "600.00");
}

TEST_F(BuscadorTest, VariosRenglonesSeleccionadosLleganEnOrdenALaClaveSAT)
{
    TFrmSeleccionClaveSAT picker;
    // Points to a local form, so it is set before the search and cleared as soon as the search
    // returns.
    FrmSeleccionClaveSAT = &picker;
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").acceptModal([&](QDialog*) {
        Escribir("");
        QTableView* grid = Control<QTableView>(buscador, "DBGrid1");
        // Row 3 is product 1 and row 0 is product 3. Selecting them in this order makes the
        // expected result, 1 and then 3, differ from the order of the grid.
        grid->selectionModel()->select(buscador->QBusqueda->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->select(buscador->QBusqueda->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without changing the selection; otherwise only one row
        // could remain selected.
        grid->selectionModel()->setCurrentIndex(buscador->QBusqueda->index(0, 0), QItemSelectionModel::NoUpdate);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    picker.AcBuscarExecute();
    FrmSeleccionClaveSAT = nullptr;
    const auto renglones = Control<zant::products::TListaDeProductos>(picker, "prodsgrid")->Renglones();
    ASSERT_EQ(renglones.size(), 2);
    EXPECT_EQ(renglones[0].Codigo, "1");
    EXPECT_EQ(renglones[1].Codigo, "3");
}

TEST_F(BuscadorTest, LaOfertaRecibeCodigoYNombre)
{
    TFrmOfertas ofertas;
    ofertas.show();
    ofertas.AcAgregarExecute();
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").acceptModal([&](QDialog*) {
        // Only product 3 matches, so row 0 is the one to pick.
        Escribir("azú");
        DobleClic(0);
    });
    // The click returns only after the finder has closed, so the script must already be waiting
    // for it.
    Control<QPushButton>(ofertas, "BtnBuscar")->click();
    EXPECT_EQ(Control<QLineEdit>(ofertas, "Edit7")->text(), "3");
    EXPECT_EQ(Control<QLabel>(ofertas, "Label24")->text(), "Azúcar_refinada");
    // Shows that the finder really opened and the script was used up.
    EXPECT_EQ(guion.pending(), 0);
}

TEST_F(BuscadorTest, SinPermisosSeOcultanPreciosYExistencias)
{
    // Without these two permissions the third price and the stock are hidden, while the first two
    // prices stay visible. The columns remain in the model and only the grid hides them, so they
    // can still be looked up by name.
    EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo IN (147, 159)");
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").rejectModal([&](QDialog*) {
        auto* grid = Control<QTableView>(buscador, "DBGrid1");
        auto* r = buscador->QBusqueda;
        EXPECT_FALSE(grid->isColumnHidden(r->Columna("Precio1CIVA")));
        EXPECT_FALSE(grid->isColumnHidden(r->Columna("Precio2CIVA")));
        EXPECT_TRUE(grid->isColumnHidden(r->Columna("Precio3CIVA")));
        EXPECT_TRUE(grid->isColumnHidden(r->Columna("Existencia")));
    });
    buscador->Buscar(products::LlamadorReportes, nullptr, 1);
}

TEST_F(BuscadorTest, ElTamanoSeGuardaAlCerrarYSeRecuperaAlAbrir)
{
    // The size is kept in the preferences of the current user, so the session needs one before the
    // finder opens.
    sesion.UsuarioActual = std::make_unique<TUsuario>();
    sesion.UsuarioActual->SelUsuarioPorId(1);
    {
        // The inner scope ends the first script before the next one is created.
        DialogScript guion;
        guion.expectModal("FrmBuscaProductos").rejectModal([&](QDialog* d) { d->resize(900, 500); });
        buscador->Buscar(Venta);
    }
    // Preference 6 holds the width and 7 the height, both as text.
    EXPECT_EQ(sesion.UsuarioActual->ConfPantallaVentasPreferencias2->ObtenerValor(6), "900");
    EXPECT_EQ(sesion.UsuarioActual->ConfPantallaVentasPreferencias2->ObtenerValor(7), "500");
    // A new form shows that the size comes from the stored preferences and not from the window
    // that was resized.
    TFrmBuscaProductos otro;
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").rejectModal([&](QDialog* d) { EXPECT_EQ(d->size(), QSize(900, 500)); });
    otro.Buscar(Venta);
}

TEST_F(BuscadorTest, LasPartesSeBuscanPorVehiculoPalabrasYEquivalencias)
{
    EnPrincipal("INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Chevrolet')");
    EnPrincipal("INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (5, 1, 'Silverado')");
    EnPrincipal("INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (9, 1, 5, 'V6')");
    // Used as a pattern, FA-% matches its own text and also the FA-21 of the next part. That is
    // how the equivalence search further down finds both.
    Producto(20, {{"Nombre", "Filtro de aire"}, {"Equivalencia", "FA-%"}});
    Producto(21, {{"Nombre", "Filtro de aceite"}, {"Equivalencia", "FA-21"}});
    // Part 20 fits the years 2009 to 2011 and part 21 the years 2015 and 2016, the latter without
    // an engine.
    EnPrincipal("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Motor, Ano, AnoDesplegado) "
                "VALUES (20, 1, 5, 9, '2009-2011', '2009,2010,2011'), (21, 1, 5, NULL, '2015-2016', '2015,2016')");
    DialogScript guion;
    guion.expectModal("FrmBuscaProductos").acceptModal([&](QDialog*) {
        Control<QTabWidget>(buscador, "PageControl1")->setCurrentWidget(Control<QWidget>(buscador, "TabAutopartes"));
        auto ids = [&] {
            QList<int> r;
            for (int i = 0; i < buscador->QPartes->rowCount(); ++i)
                r << buscador->QPartes->Valor(i, "id").toInt();
            std::sort(r.begin(), r.end()); // the parts come unordered
            return r;
        };
        Control<QComboBox>(buscador, "CmbMarcas")->setCurrentIndex(0);
        // Setting the index from code does not emit activated(), which Qt reserves for a choice by
        // the user. It is emitted by hand so that the models of the brand are loaded.
        emit Control<QComboBox>(buscador, "CmbMarcas")->activated(0);
        ASSERT_EQ(Control<QComboBox>(buscador, "CmbModelos")->count(), 1);
        Control<QComboBox>(buscador, "CmbModelos")->setCurrentIndex(0);
        emit Control<QComboBox>(buscador, "CmbModelos")->activated(0);
        // Two digits are read as a year: 10 becomes 2010, which only part 20 covers.
        Control<QComboBox>(buscador, "TxtAno")->setEditText("10");
        QTest::keyClick(Control<QComboBox>(buscador, "TxtAno")->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(ids(), QList<int>{20});
        // Three digits are not a year, so the year stops filtering and both parts of the model
        // appear.
        Control<QComboBox>(buscador, "TxtAno")->setEditText("201");
        buscador->BusquedaDePartes();
        EXPECT_EQ(ids(), (QList<int>{20, 21}));
        // Every word has to match, but each may do so in a different field: the name, the model
        // and the year. Only part 21 fits 2016.
        Control<QLineEdit>(buscador, "TxtBusquedaGeneral")->setText("filtro silverado 2016");
        QTest::keyClick(Control<QLineEdit>(buscador, "TxtBusquedaGeneral"), Qt::Key_Return);
        EXPECT_EQ(ids(), QList<int>{21});
        // The stored equivalence of the current part is a pattern.
        Control<QLineEdit>(buscador, "TxtBusquedaGeneral")->setText("aire");
        buscador->BusquedaGeneralDePartes();
        // The word search above leaves part 20 alone in the list, so row 0 supplies the pattern
        // for the button.
        Control<QTableView>(buscador, "prodsgrid")->setCurrentIndex(buscador->QPartes->index(0, 0));
        Control<QPushButton>(buscador, "Button1")->click();
        EXPECT_EQ(ids(), (QList<int>{20, 21}));
        // A part chosen on this tab goes to the sale, and the finder stays open for more.
        const int fila = buscador->QPartes->Valor(0, "id").toInt() == 21 ? 0 : 1;
        // The parts have no fixed order, so the row of part 21 is looked up first.
        Control<QTableView>(buscador, "prodsgrid")->setCurrentIndex(buscador->QPartes->index(fila, 0));
        buscador->Elegir();
        EXPECT_TRUE(buscador->isVisible());
    });
    // Replaces the fixture's delivery and must come before Buscar(). It keeps the finder open for
    // a choice made on the parts tab, which is what the script checks after Elegir().
    products::RegistrarEntregaDelBuscador(Venta, {true, [this](QWidget*, const TEleccionDelBuscador& e) {
                                                      entregados << e.Id();
                                                      return e.DesdeAutopartes ? TTrasLaEntrega::SeguirAbierto
                                                                               : TTrasLaEntrega::Cerrar;
                                                  }});
    buscador->Buscar(Venta);
    EXPECT_EQ(entregados, QList<int>{21});
    // The century depends on the two digits: 31 becomes 1931, whereas the 10 typed above counted
    // as 2010. Four digits stay as they are, and an incomplete year gives an empty text.
    EXPECT_EQ(products::AnoDeLaCaja("31"), "1931");
    EXPECT_EQ(products::AnoDeLaCaja("2015"), "2015");
    EXPECT_EQ(products::AnoDeLaCaja("201"), "");
}

} // namespace
} // namespace zant::test
