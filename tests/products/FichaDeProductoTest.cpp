// The product card as a new owner meets it: what is shown is what is stored, "Agregar" and
// "Cancelar" leave the list as it was, and the right-edge strip carries the menu's actions.

#include "ProductosFixture.h"

#include "products/Productos.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/EscritorioDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace zant::test {
namespace ficha_de_producto_test {

// The user clicks into the box and types the text over what it holds.
void Teclear(QLineEdit* caja, const QString& texto)
{
    QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(caja, &entra);
    caja->selectAll();
    QTest::keyClicks(caja, texto);
}

class FichaDeProductoTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        sesion.ConfIVA = 16;
        EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 20");
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Lala')");
        Producto(7, {{"Nombre", "Leche"}, {"Familia", 1}, {"Proveedor", 1}, {"Precio1", 10}, {"Costo", 8},
                     {"Grabable", 1}, {"Dolares", 1}, {"Pesado", 1}});
        catalogo = std::make_unique<TFrmProductos>();
        catalogo->resize(1366, 700);
        catalogo->show();
    }
    void TearDown() override
    {
        catalogo.reset();
        ProductosFixture::TearDown();
    }

    template <typename T> T* C(const char* nombre) { return Control<T>(*catalogo, nombre); }

    // "Agregar" and the data "Aceptar" asks for.
    void CapturarNuevo(const QString& nombre)
    {
        C<QAction>("AcAgregar")->trigger();
        Teclear(C<QLineEdit>("txtnombre"), nombre);
        C<QComboBox>("CmbFamilias")->setCurrentIndex(0);
        C<QComboBox>("cmbproveedores")->setCurrentIndex(0);
        Teclear(C<QLineEdit>("txtcosto"), QStringLiteral("10"));
        Teclear(C<QLineEdit>("txtprecio"), QStringLiteral("20"));
        Teclear(C<QLineEdit>("txtminimo"), QStringLiteral("1"));
        Teclear(C<QLineEdit>("txtmaximo"), QStringLiteral("10"));
    }

    std::unique_ptr<TFrmProductos> catalogo;
};

// Every flag of the card is stored as the box shows it: ticked, or left unticked on a new product
// (the columns' defaults are not what the card showed).
TEST_F(FichaDeProductoTest, CadaCasillaSeGuardaComoSeMuestra)
{
    const struct
    {
        const char* casilla;
        const char* columna;
    } casillas[] = {
        {"ChkGrabable", "Grabable"},         {"ChkTasaCero", "TasaCero"},
        {"ChkDolares", "Dolares"},           {"ChkInactivo", "Inactivo"},
        {"ChkDatosExtras", "DatosExtras"},   {"ChkCaducidad", "Caducidad"},
        {"ChkPManual", "PrecioManual"},      {"ChkBloquearDescuentos", "BloquearDescuentos"},
        {"ChkPesado", "Pesado"},             {"ChkPesadoCompras", "BasculaCompras"},
        {"ChkMayoreoP2", "MayoreoP2"},       {"ChkMayoreoP3", "MayoreoP3"},
        {"ChkMayoreoP4", "MayoreoP4"},       {"ChkMayoreoP5", "MayoreoP5"},
    };
    const auto columnas = [&](int id) {
        QString valores;
        for (const auto& c : casillas)
            valores += ValorPrincipal(QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT), 'nulo') FROM tbl_app_productos "
                                                     "WHERE Id = :id")
                                          .arg(QLatin1String(c.columna)),
                                      {{"id", id}})
                           .toString();
        return valores;
    };
    DialogScript guion;
    // None ticked: every flag 0. Then each one alone.
    CapturarNuevo(QStringLiteral("Sin marcas"));
    C<QAction>("AcAceptar")->trigger();
    ASSERT_FALSE(catalogo->Editando());
    const int primero = catalogo->ProductoActual();
    EXPECT_EQ(columnas(primero), QString(std::size(casillas), u'0'));
    for (size_t i = 0; i < std::size(casillas); ++i) {
        SCOPED_TRACE(casillas[i].casilla);
        CapturarNuevo(QStringLiteral("Con %1").arg(QLatin1String(casillas[i].casilla)));
        auto* casilla = C<QCheckBox>(casillas[i].casilla);
        ASSERT_FALSE(casilla->isChecked()) << "a new product starts unticked";
        casilla->click();
        C<QAction>("AcAceptar")->trigger();
        ASSERT_FALSE(catalogo->Editando());
        QString esperado(std::size(casillas), u'0');
        esperado[qsizetype(i)] = u'1';
        EXPECT_EQ(columnas(catalogo->ProductoActual()), esperado);
    }
    EXPECT_EQ(guion.pending(), 0);
}

// "Agregar" shows the card from its top; "Cancelar" takes the new row away again, with no message.
TEST_F(FichaDeProductoTest, AgregarMuestraLaFichaDesdeArribaYCancelarNoDejaRenglon)
{
    DialogScript guion;
    auto* ficha = C<QScrollArea>("ScrollFicha");
    ficha->verticalScrollBar()->setValue(ficha->verticalScrollBar()->maximum());
    C<QAction>("AcAgregar")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ficha->verticalScrollBar()->value(), 0);
    // A price typed without a cost asks for the cost at each keystroke, as the card always has.
    for (int tecla = 0; tecla < 2; ++tecla)
        guion.expectMessage(QStringLiteral("Por favor asegúrate de tener un costo capturado, gracias!"));
    Teclear(C<QLineEdit>("txtprecio"), QStringLiteral("20"));
    EXPECT_EQ(guion.pending(), 0);
    C<QAction>("AcCancelar")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(guion.shownTexts().size(), 2) << "cancelling asks nothing: "
                                            << guion.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(C<QTableView>("DBGrid3")->model()->rowCount(), 1);
    EXPECT_EQ(C<QTableView>("DBGrid3")->verticalHeader()->count(), 1) << "the list shows no empty row";
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos").toInt(), 1);
    EXPECT_EQ(catalogo->ProductoActual(), 7);
}

// The right-edge strip carries families and categories, transfers between products and the mass
// SAT keys; the menu's two run through the main window as they are there. F10 and "Imprimir
// Códigos" open windows of the catalogue's own folder: always there.
TEST_F(FichaDeProductoTest, LaTiraDerechaLlevaLasAccionesDelMenu)
{
    QStringList enLaTira;
    for (const QToolButton* b : C<QWidget>("SvDerecha")->findChildren<QToolButton*>())
        enLaTira << b->text();
    EXPECT_EQ(enLaTira, (QStringList{QStringLiteral("Catálogo de Familias"), QStringLiteral("Traspaso entre Productos"),
                                     QStringLiteral("Asignación Masiva Claves SAT")}));
    EXPECT_FALSE(C<QAction>("AcFamiliasyCategorias")->isEnabled()) << "no main window";
    EXPECT_TRUE(C<QAction>("AcExistenciaAlmacenes")->isEnabled());
    EXPECT_TRUE(C<QAction>("AcImprimirCodigos")->isEnabled());

    EscritorioDePrueba escritorio;
    escritorio.disponibles = {QStringLiteral("AcFamiliasyCategorias")};
    core::InstalarEscritorio(&escritorio);
    catalogo->hide();
    catalogo->show();
    EXPECT_TRUE(C<QAction>("AcFamiliasyCategorias")->isEnabled());
    EXPECT_FALSE(C<QAction>("AcTraspasosProds")->isEnabled()) << "its window is not there";
    C<QAction>("AcFamiliasyCategorias")->trigger();
    EXPECT_EQ(escritorio.ejecutadas, QStringList{QStringLiteral("AcFamiliasyCategorias")});
    core::QuitarEscritorio(&escritorio);
}

} // namespace ficha_de_producto_test
} // namespace zant::test
