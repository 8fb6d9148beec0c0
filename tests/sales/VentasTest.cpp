/*
 * Drives the real sales window through its named controls, as a cashier would, and checks what the
 * grid, the labels and the sale's totals show afterwards. The fixture fills a small catalogue and
 * grants modules to user 1; a test then adjusts the session or the permission table, opens a
 * window, scans codes or triggers actions, and reads the result from the grid's model. Settings
 * and grants that the window reads while opening must be in place before it is built, and later
 * grants may need a fresh activation. Message boxes and modal pickers are scripted, and each
 * expectation is queued before the action that opens the box. The totals expected here follow from
 * catalogue prices held before tax and an IVA of 16 %.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/RegistroDeVentanas.h"
#include "customers/BuscaClientes.h"
#include "customers/EntregaDeClientes.h"
#include "platform/db/Connection.h"
#include "platform/text/Delphi.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/RegistroVentas.h"
#include "sales/PanelTactil.h"
#include "sales/RejillaVenta.h"
#include "sales/SumaVenta.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/EscritorioDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

// The modules of a cashier who may sell at every level from the principal warehouse.
const QList<int> CajeroDeVentas{91, 103, 104, 187, 196, 197, 222, 244, 265, 286, 307};

// Fixture of a cashier, user 1, with a fixed set of products whose numbers, prices and stocks the
// tests use in their arithmetic. Changing a price, a stock or a threshold in SetUp changes
// expected cells and totals in many tests. The static helpers take the window as an argument,
// because some tests keep more than one window open.
class VentasTest : public zant::test::ProductosFixture
{
protected:
    // The order matters: the base makes the folder and the session, the station connection must be
    // open before a setting is saved, and the grants are replaced before a window can read them.
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is asked again
        // here; otherwise the lines below would go on without a database.
        if (IsSkipped())
            return; // no test server in this run
        // The workstation's settings store lies in the main file here.
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        // The card-payment log of the payment panel goes to the temporary folder.
        sesion.Configuracion->GuardarConf(QStringLiteral("CarpetaLogEVO"), carpeta.path(), TTipoConfiguracion::ZTLocal);
        // Catalogue prices are before tax, so product 1 at 116 sells for 116 x 1.16 = 134.56. With
        // the exchange rate of 20 below, a total of 231.77 reads as 11.59 dollars.
        sesion.ConfIVA = 16;
        sesion.ConfTipoCambio = 20;
        sesion.NombreUsuario = QStringLiteral("Cajera Uno");
        // The shipped administrator holds every module; this cashier holds only these.
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        // Granted after the delete, so the cashier ends with exactly this list. If the
        // administrator's grants stayed, the tests that expect a refusal would find the module
        // present.
        Permitir(CajeroDeVentas);
        guion = std::make_unique<DialogScript>();
        // 1 a unit article with stock 50, 2 sold by weight, 3 a fractional article, 4 inactive,
        // 5 a supply, 6 a service without stock, 7 a kit of two units of 1, 8 with a minimum.
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 116}, {"Precio2", 104.4}, {"Precio3", 92.8},
                     {"Existencia", 50}, {"CodigoDeBarras", "7501"}, {"MayoreoP2", 1}, {"MayoreoP2Cantidad", 10},
                     {"MayoreoP3", 1}, {"MayoreoP3Cantidad", 20}});
        // Grabable 0 means that no IVA is added: 0.75 units at 200 come to 150.00 flat. The
        // barcode keeps its leading zeros because a weighed label carries the product as the five
        // digits 00123.
        Producto(2, {{"Nombre", "Jamón"}, {"Precio1", 200}, {"Existencia", 100}, {"TipoProducto", 2},
                     {"Grabable", 0}, {"CodigoDeBarras", "00123"}});
        // Pesado 1 is what sets this product apart from product 2: scanning it adds no line until
        // a weight is entered in the quantity box.
        Producto(9, {{"Nombre", "Queso"}, {"Precio1", 200}, {"Existencia", 100}, {"TipoProducto", 2}, {"Pesado", 1},
                     {"Grabable", 0}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"TipoProducto", 2}});
        Producto(4, {{"Nombre", "Viejo"}, {"Precio1", 10}, {"Existencia", 100}, {"Inactivo", 1}});
        Producto(5, {{"Nombre", "Harina"}, {"Precio1", 10}, {"Existencia", 100}, {"TipoProducto", 4}});
        Producto(6, {{"Nombre", "Instalación"}, {"Precio1", 300}, {"TipoProducto", 5}});
        Producto(7, {{"Nombre", "Paquete"}, {"Precio1", 250}, {"TipoProducto", 3}});
        // TiempoResurtido is the column the screen uses as the minimum purchase: one unit of this
        // product is refused with a message that asks for 6.
        Producto(8, {{"Nombre", "Tornillo"}, {"Precio1", 1}, {"Existencia", 1000}, {"TiempoResurtido", 6}});
        // The kit has no stock of its own in this catalogue; its sale is limited by its part. Each
        // kit takes 2 of product 1, so the 50 in stock cover 25 kits and a request for 26 needs 52
        // and is refused.
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (7, 1, 2)");
    }

    // Inserts one row per module without looking for an existing grant, so callers pass modules
    // the user does not hold at that moment. Some permissions are read when an action runs and
    // others only when the window is activated, which is why some tests call FormActivate after
    // this and others do not.
    void Permitir(const QList<int>& modulos)
    {
        for (int m : modulos)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
    }
    // Deleting a grant that is not there changes nothing, so a test may take away a module without
    // knowing whether the cashier held it.
    void Quitar(int modulo)
    {
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = :m", {{"m", modulo}});
    }

    // The caller owns the window. It is shown at once because several tests ask isVisible, which
    // is false for a child of a window that is not shown. Windows live in the test body, so they
    // are destroyed before TearDown closes the station connection.
    std::unique_ptr<TFrmVentas> Abrir()
    {
        auto ventas = std::make_unique<TFrmVentas>();
        ventas->resize(1366, 768);
        ventas->show();
        return ventas;
    }

    // Types a code and presses Enter in the code box, as a cashier does.
    static void Escanear(TFrmVentas& v, const QString& codigo)
    {
        // setText replaces whatever the box held, so scans do not run together. An empty code is a
        // case of its own: Enter on the empty box opens the payment panel when the sale has lines.
        auto* caja = Control<QLineEdit>(v, "TxtCodigo");
        caja->setText(codigo);
        QTest::keyClick(caja, Qt::Key_Return);
    }

    // The grid's model: what the grid shows of the sale.
    static const TRejillaVenta& Rejilla(const TFrmVentas& v)
    {
        // The model is used directly, so the grid must hold the TRejillaVenta itself, with no
        // proxy model between. Sale lines start at row 1, and one empty capture row follows the
        // last: RowCount is Lineas plus 2, thus 2 for an empty sale and 3 after one scan.
        return *qobject_cast<const TRejillaVenta*>(Control<QTableView>(v, "grid")->model());
    }
    static QString Celda(const TFrmVentas& v, int fila, int columna) { return Rejilla(v).Celda(fila, columna); }

    // Chooses an item of a list as the user does.
    static void Elegir(TFrmVentas& v, const char* lista, int item)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to run the screen's checks. Tests that want a selection
        // without those checks call setCurrentIndex alone.
        auto* combo = Control<QComboBox>(v, lista);
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp. After a skipped SetUp the pointer is still null,
        // and reset does nothing.
        guion.reset();
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    // Any box a test does not expect fails it instead of waiting for a user.
    std::unique_ptr<DialogScript> guion;
};

} // namespace

TEST_F(VentasTest, UnaVentaVaciaTieneSoloElRenglonDeCaptura)
{
    auto v = Abrir();
    EXPECT_EQ(Rejilla(*v).RowCount(), 2);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Ventas"));
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidad")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 1"));
    EXPECT_EQ(Control<QComboBox>(*v, "CmbImpuestos")->currentText(), QStringLiteral("IVA 16%"));
    EXPECT_EQ(Control<QLabel>(*v, "Label3")->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QLabel>(*v, "Label21")->text(), QStringLiteral("Público en General"));
    EXPECT_EQ(Control<QLabel>(*v, "Label31")->text(), QStringLiteral("Cajera Uno"));
    EXPECT_TRUE(Control<QLabel>(*v, "Label8")->isHidden());
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    // The columns are hidden only in the view. Their values stay in the model, and the tests read
    // price before tax, product and offer number from them through Celda.
    for (int c : {ColPrecioBruto, ColTipo, ColOferta, ColRecarga, ColExistencia})
        EXPECT_TRUE(Control<QTableView>(*v, "grid")->isColumnHidden(c)) << c;

    Escanear(*v, QStringLiteral("7501"));
    EXPECT_EQ(Rejilla(*v).RowCount(), 3);
    EXPECT_EQ(Celda(*v, 1, ColProducto), QStringLiteral("Refresco"));
    // The code column joins the product number and its barcode with a slash, here 1 and 7501.
    EXPECT_EQ(Celda(*v, 1, ColCodigo), QStringLiteral("1/7501"));
    EXPECT_EQ(Celda(*v, 1, ColTotal), QStringLiteral("$134.56"));
    // The capture row has moved down below the new line and is empty again.
    EXPECT_EQ(Celda(*v, 2, ColProducto), QString());
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCodigo")->text(), QString());
    EXPECT_EQ(Control<QLabel>(*v, "Label3")->text(), QStringLiteral("$134.56"));
}

TEST_F(VentasTest, CantidadPorOmisionDeLaEstacion)
{
    // Any existing row is deleted first so that only one value exists under this name, and both
    // steps come before Abrir because the box shows the default as soon as the window opens. After
    // a scan the box returns to this default, 2, and not to 1.
    EnPrincipal("DELETE FROM tbl_app_ConfiguracionV3 WHERE Nombre = 'CantidadDefaultVentas'");
    EnPrincipal("INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES ('CantidadDefaultVentas', '2')");
    auto v = Abrir();
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidad")->text(), QStringLiteral("2"));
    Escanear(*v, QStringLiteral("7501"));
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidad")->text(), QStringLiteral("2"));
}

TEST_F(VentasTest, LaCajaDeCantidadSoloAceptaUnNumero)
{
    auto v = Abrir();
    Control<QLineEdit>(*v, "TxtCantidad")->clear();
    // Of the keys 1 a . 5 . x - the box keeps 1, the first point and 5. The letters, the second
    // point and the minus sign are dropped, so neither a negative quantity nor a second decimal
    // point can be typed.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidad"), QStringLiteral("1a.5.x-"));
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidad")->text(), QStringLiteral("1.5"));
}

TEST_F(VentasTest, CodigosQueAgreganLineas)
{
    // Layout of a weighed label, with positions counted from 1. In 2000123012347 positions 1-2 are
    // the identifier 20, positions 3-7 the product 00123, and positions 8-12 the weight 01234,
    // whose first 2 digits are whole units: 01.234. The last digit belongs to neither product nor
    // weight.
    sesion.PLUAct = 1;
    sesion.PLULong = 13;
    sesion.PLUIdLong = 2;
    sesion.PLUIdId = 20;
    sesion.PLUPLUPos = 3;
    sesion.PLUPLULong = 5;
    sesion.PLUPesoPos = 8;
    sesion.PLUPesoEnt = 2;
    sesion.PLUPesoLong = 5;
    sesion.ConfUtilizaCeros = 1;
    struct Caso
    {
        const char* codigo;
        const char* cantidad;
        const char* producto;
        const char* tipo;
    };
    // The number before the asterisk is the quantity, and blanks around a code are ignored. The
    // type column holds the product number, but for the generic lines it holds the code itself,
    // which is how "0" without IVA and "00" with IVA stay apart. A fraction such as 2.5 is
    // accepted for product 3 because it is a fractional article.
    const Caso casos[] = {
        {"3*7501", "3", "Refresco", "1"},
        {"  7501  ", "1", "Refresco", "1"},
        {"2000123012347", "1.234", "Jamón", "2"}, // weighed label: product code 00123 by barcode
        {"3*2000123012347", "1.234", "Jamón", "2"}, // the label's weight, not 3
        {"2.5*3", "2.5", "Cable", "3"},
        {"6", "1", "Instalación", "6"}, // a service has no stock to test
        {"0", "1", "Producto Genérico sin IVA", "0"},
        {"00", "1", "Producto Genérico con IVA", "00"},
    };
    for (const Caso& c : casos) {
        // A new script and a new window for each case, so the list of shown texts holds only what
        // this code caused and row 1 is its line.
        DialogScript script;
        auto v = Abrir();
        Escanear(*v, QString::fromLatin1(c.codigo));
        EXPECT_EQ(script.shownTexts(), QStringList()) << c.codigo;
        EXPECT_EQ(Rejilla(*v).RowCount(), 3) << c.codigo;
        EXPECT_EQ(Celda(*v, 1, ColCantidad), QLatin1String(c.cantidad)) << c.codigo;
        EXPECT_EQ(Celda(*v, 1, ColProducto), QString::fromUtf8(c.producto)) << c.codigo;
        EXPECT_EQ(Celda(*v, 1, ColTipo), QLatin1String(c.tipo)) << c.codigo;
    }
}

TEST_F(VentasTest, CodigosRechazadosDejanLaVentaIgual)
{
    struct Caso
    {
        const char* codigo;
        const char* mensaje;
        int sinModulo = 0; // a module taken away for this case
        int conModulo = 0; // a module granted for this case
    };
    // Each quantity lies just past its limit: 51 against a stock of 50, 1 against a minimum of 6,
    // 1.5 of a unit article. A rejected code must leave no line and no amount behind.
    const Caso casos[] = {
        {"999", "El producto no existe!, Gracias!"},
        {"4", "El producto esta inactivo!, Gracias!"},
        {"5", "El producto es un insumo y por lo tanto no puede venderse!, Gracias!"},
        {"1.5*7501", "Este producto no se puede vender en fracciones, gracias"},
        {"8", "Este producto cuenta con mínimo de compra, por favor introducir mínimo: 6"},
        {"51*7501", "No hay suficientes productos en existencia, gracias!"},
        {"26*7", "No hay existencias suficientes del insumo: Refresco"}, // 52 parts of 1 needed, 50 there
        {"0", "No tienes el permiso de utilizar el código del producto genérico!", 0, 402},
        {"2*0", "No tienes el permiso de utilizar el código del producto genérico!", 0, 402},
        {"2*00", "No tienes el permiso de utilizar el código del producto genérico!", 0, 402},
        {"000s", "No tienes el permiso para dar saldo sin costo, gracias!"},
        {"000", "No hay ningún monedero seleccionado!", 0, 195},
        {"CC77CC", "No se encontró al cliente, lo siento! Intenta de nuevo"},
        {"x*7501", "La cantidad antes del \"*\" no es un número, gracias!"},
    };
    for (const Caso& c : casos) {
        // Module 402 works the other way round from the rest: holding it makes the screen refuse
        // the generic product. Module 195 lets "000" past the permission check, so the next check,
        // the missing wallet, is the one that answers. The grant is made before the window opens
        // and withdrawn after the case, since it would change the cases that follow.
        if (c.conModulo)
            Permitir({c.conModulo});
        DialogScript script;
        script.expectMessage(QString::fromUtf8(c.mensaje));
        auto v = Abrir();
        Escanear(*v, QString::fromUtf8(c.codigo));
        EXPECT_EQ(Rejilla(*v).RowCount(), 2) << c.codigo;
        EXPECT_EQ(v->Venta().Totales().Total, 0) << c.codigo;
        if (c.conModulo)
            Quitar(c.conModulo);
    }
}

TEST_F(VentasTest, SinNivelNiAlmacenElCodigoSeRechaza)
{
    DialogScript script;
    auto v = Abrir();
    // Clearing the list without emitting activated leaves the screen with no price level, so the
    // refusal has to come from the scan itself.
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(-1);
    script.expectMessage(QStringLiteral("Por favor selecciona un precio, gracias!"));
    Escanear(*v, QStringLiteral("7501"));
    EXPECT_EQ(Rejilla(*v).RowCount(), 2);
}

TEST_F(VentasTest, UnArticuloPesadoPideSuPesoEnLaCantidad)
{
    DialogScript script;
    auto v = Abrir();
    // The first Enter only remembers the article, and the row count stays at 2. The line is added
    // by Enter in the quantity box: 0.75 x 200 = 150.00, without IVA.
    Escanear(*v, QStringLiteral("9"));
    EXPECT_EQ(Rejilla(*v).RowCount(), 2);
    Control<QLineEdit>(*v, "TxtCantidad")->setText(QStringLiteral("0.750"));
    QTest::keyClick(Control<QLineEdit>(*v, "TxtCantidad"), Qt::Key_Return);
    ASSERT_EQ(Rejilla(*v).RowCount(), 3);
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("0.75"));
    EXPECT_EQ(Celda(*v, 1, ColTotal), QStringLiteral("$150.00"));
}

TEST_F(VentasTest, MayoreoPorCantidadYClienteConNivelPropio)
{
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Precio) VALUES (8, 'Abarrotes Lupita', 1)");
    struct Caso
    {
        bool cliente;
        const char* codigo;
        const char* precioBruto;
    };
    // Product 1 passes to its second price from 10 units and to its third from 20, so 9, 12 and 25
    // fall in the three bands. A customer with a price level of his own keeps that level whatever
    // the quantity: 25 units stay at 116.
    const Caso casos[] = {
        {false, "9*7501", "116"},  {false, "12*7501", "104.4"}, {false, "25*7501", "92.8"},
        {true, "12*7501", "116"}, {true, "25*7501", "116"},
    };
    for (const Caso& c : casos) {
        DialogScript script;
        // A new window for each case, because quantities of the same product add up across the
        // lines of a sale and would reach the next threshold.
        auto v = Abrir();
        if (c.cliente)
            Escanear(*v, QStringLiteral("CC8CC"));
        Escanear(*v, QString::fromLatin1(c.codigo));
        ASSERT_EQ(Rejilla(*v).RowCount(), 3) << c.codigo;
        EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QLatin1String(c.precioBruto)) << c.codigo << c.cliente;
    }
}

TEST_F(VentasTest, MayoreoAlcanzadoEntreVariasLineasRepreciaTodas)
{
    DialogScript script;
    auto v = Abrir();
    Escanear(*v, QStringLiteral("6*7501"));
    Escanear(*v, QStringLiteral("6*7501"));
    // Neither line reaches 10 alone; the 12 units together do, so the first line must be repriced
    // when the second arrives. Rounding the tax by line matters: 16 % of 1252.80 taken at once
    // would give 200.45, one cent more than 2 x 100.22.
    ASSERT_EQ(Rejilla(*v).RowCount(), 4);
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("104.4"));
    EXPECT_EQ(Celda(*v, 2, ColPrecioBruto), QStringLiteral("104.4"));
    // 12 x 104.40 = 1252.80, and the IVA of each line rounded: 2 x 100.22.
    EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, 1453.24);
}

TEST_F(VentasTest, SumarProductosRepetidos)
{
    for (const char* sumar : {"1", "0"}) {
        sesion.ConfSumarProductos = QLatin1String(sumar);
        DialogScript script;
        auto v = Abrir();
        Escanear(*v, QStringLiteral("7501"));
        Escanear(*v, QStringLiteral("2*7501"));
        // With the setting on, the second scan adds to the existing line, 1 + 2 = 3; with it off,
        // two lines remain. The article count adds quantities and not lines, so it reads 3 both
        // ways.
        if (sesion.ConfSumarProductos == QLatin1String("1")) {
            ASSERT_EQ(Rejilla(*v).Lineas(), 1);
            EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("3"));
        } else {
            EXPECT_EQ(Rejilla(*v).Lineas(), 2);
        }
        EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), QStringLiteral("3"));
    }
}

TEST_F(VentasTest, ClientePorCodigoYNotaInexistente)
{
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Direccion, Numeroext, Numeroint, Colonia, Telefono, Precio, "
                "TipoDePagoPlazos) VALUES (8, 'Abarrotes Lupita', 'Juárez', '10', 'B', 'Centro', '555', 3, 'Semanal')");
    DialogScript script;
    auto v = Abrir();
    Escanear(*v, QStringLiteral("CC8CC"));
    EXPECT_EQ(v->Venta().IdCliente(), 8);
    EXPECT_EQ(Control<QLabel>(*v, "Label21")->text(), QStringLiteral("Abarrotes Lupita"));
    EXPECT_EQ(Control<QLabel>(*v, "LblDomicilioCliente")->text(), QStringLiteral("Juárez #10-B Col. Centro"));
    EXPECT_EQ(Control<QLabel>(*v, "LblColoniaTel")->text(), QStringLiteral("Centro Tel.555"));
    EXPECT_EQ(v->Venta().Cliente()->TipoDePagoPlazos, QStringLiteral("Semanal"));
    // The customer's Precio of 3 selects that level in the list, so later scans are priced with
    // it.
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 3"));
    // A delivery note that does not exist is told and leaves the sale as it is.
    script.expectMessage(QString::fromUtf8("No existe la remisión, por favor revisa tu ticket."));
    Escanear(*v, QStringLiteral("RR15RR"));
    EXPECT_EQ(Rejilla(*v).RowCount(), 2);
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCodigo")->text(), QString());
    // Nothing pending means that the expected message was really shown; without this check a
    // screen that stayed silent would pass the lines above.
    EXPECT_EQ(script.pending(), 0);
}

// "Seleccionar Cliente" (F2) opens the customer picker for the screen; the customer chosen there
// becomes the sale's, with its own price level and its card digits.
TEST_F(VentasTest, ElClienteElegidoEnElBuscadorEsElDeLaVenta)
{
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Direccion, Numeroext, Colonia, Telefono, Precio, CuentaPago) "
                "VALUES (8, 'Abarrotes Lupita', 'Juárez', '10', 'Centro', '555', 3, '4321')");
    Permitir({142});
    // Registers the screen together with the function through which the customer picker hands over
    // its choice. The picker reaches the sale by that function, so this must come before F2.
    RegistrarVentas();
    DialogScript script;
    auto v = Abrir();
    ASSERT_TRUE(Control<QAction>(*v, "AcSeleccionarCliente")->isEnabled());
    // Queued before the key is pressed, because the modal picker keeps control until it closes:
    // the steps that fill it in have to run from inside.
    script.expectModal(QStringLiteral("FrmBuscaClientes")).acceptModal([](QDialog* d) {
        auto* buscador = static_cast<TFrmBuscaClientes*>(d);
        Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("lupita"));
        buscador->Buscar();
        // Enter goes straight to the grid, which takes its current row as the chosen customer.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(Control<QTableView>(buscador, "grid"), &enter);
    });
    v->TeclaDeVentana(Qt::Key_F2);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(v->Venta().IdCliente(), 8);
    EXPECT_EQ(Control<QLabel>(*v, "LblClienteNombre")->text(), QStringLiteral("Abarrotes Lupita"));
    EXPECT_EQ(Control<QLabel>(*v, "Label21")->text(), QStringLiteral("Abarrotes Lupita"));
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 3"));
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCuenta")->text(), QStringLiteral("4321"));
    // The registrations are made through free functions and not held by the window, so destroying
    // it would not withdraw them. They are emptied by hand to keep later tests from finding this
    // screen.
    core::RegistrarPantalla(QStringLiteral("TFrmVentas"), {});
    products::RegistrarEntregaDelBuscador(products::LlamadorVentas, {});
    customers::RegistrarEntregaDeCliente(customers::VentanaVentas, {});
}

TEST_F(VentasTest, NivelesPorAlmacen)
{
    Quitar(222);
    Permitir({166, 169, 204, 226, 247, 268, 289});
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (11, 'Bodega A'), (12, 'Bodega B'), (13, 'Bodega C')");
    DialogScript script;
    auto v = Abrir();
    // From the principal warehouse "Precio 1" needs module 222, which this user lacks.
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 2"));
    // Selecting alone changes nothing in the screen; the check runs on activated, emitted only
    // after the message is queued. A refused level leaves the list with no choice, and not with
    // the level it had before.
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(0);
    script.expectMessageContaining(QStringLiteral("No tienes permisos para vender desde este almacén con este precio"));
    emit Control<QComboBox>(*v, "CmbPrecio")->activated(0);
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentIndex(), -1);
    // The third warehouse by name (position 3) carries modules 204 .. 289.
    Control<QCheckBox>(*v, "ChkAlmacen")->setChecked(true);
    emit Control<QCheckBox>(*v, "ChkAlmacen")->clicked(true);
    // Item 0 comes before the three warehouses, so position 3 is Bodega C, which module 169 opens.
    // Each of its five price levels needs its own module, and the loop below passes because all
    // five were granted above.
    Elegir(*v, "CmbAlmacen", 3);
    EXPECT_EQ(Control<QComboBox>(*v, "CmbAlmacen")->currentIndex(), 3);
    for (int nivel = 0; nivel < NivelesDePrecio; ++nivel) {
        Elegir(*v, "CmbPrecio", nivel);
        EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentIndex(), nivel);
    }
    script.expectMessage(QStringLiteral("No tienes permitido vender de este almacen"));
    Elegir(*v, "CmbAlmacen", 1);
    // A refused warehouse goes back to item 0, although Bodega C was the one selected before.
    EXPECT_EQ(Control<QComboBox>(*v, "CmbAlmacen")->currentIndex(), 0);
}

TEST_F(VentasTest, AlmacenPorOmisionSinBorrarPermisos)
{
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (11, 'Bodega A'), (12, 'Bodega B'), (13, 'Bodega C')");
    // Without module 187 the cashier cannot sell from the principal warehouse, so the screen has
    // to start in another one. Module 169 makes that Bodega C.
    Quitar(187);
    Permitir({166, 169});
    {
        auto v = Abrir();
        EXPECT_TRUE(Control<QCheckBox>(*v, "ChkAlmacen")->isChecked());
        EXPECT_EQ(Control<QComboBox>(*v, "CmbAlmacen")->currentText(), QStringLiteral("Bodega C"));
    }
    // No permitted warehouse among the first twenty: the choice is withdrawn, the grant stays.
    Quitar(169);
    auto v = Abrir();
    EXPECT_FALSE(Control<QCheckBox>(*v, "ChkAlmacen")->isChecked());
    EXPECT_FALSE(Control<QComboBox>(*v, "CmbAlmacen")->isEnabled());
    // Module 166 alone leads to none of the three warehouses. Opening the screen in that state
    // must only change what it shows and never delete the grant.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 166").toInt(), 1);
}

TEST_F(VentasTest, ActivacionConservaUnNivelSuperior)
{
    Quitar(222);
    auto v = Abrir();
    // Activation keeps a level the user may use, here 3, and replaces only one that is not
    // permitted: level 1 lacks module 222 and moves to the first permitted level, 2.
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(2);
    v->FormActivate();
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 3"));
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(0);
    v->FormActivate();
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentText(), QStringLiteral("Precio 2"));
    // F8 on "Precio 5" wraps to "Precio 1" (refused here: module 222 is missing).
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(4);
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("No tienes permisos para vender"));
    v->TeclaDeVentana(Qt::Key_F8);
    EXPECT_EQ(Control<QComboBox>(*v, "CmbPrecio")->currentIndex(), -1);
}

TEST_F(VentasTest, OfertaPorProductoEnAmbosOrdenes)
{
    // The offer starts and ends today at 00:00:00 and still has to apply at any hour, so its last
    // day counts whole.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    EnPrincipal("INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, Prioridad) "
                "VALUES (1, :d || ' 00:00:00', :d || ' 00:00:00', 50, 0, 1)",
                {{"d", hoy}});
    // With Cantidad 0 the offer is complete when each listed product reaches its own amount: two
    // of product 1 and one of product 6. Descuento is an amount of money, 50, and not a
    // percentage.
    EnPrincipal("INSERT INTO tbl_app_kardexofertas (Saldo, Producto, Cantidad) VALUES (1, 1, 2), (1, 6, 1)");
    struct Caso
    {
        QStringList codigos;
        int filaDescuento; // the discount line follows this many scans
    };
    // The same three products in two orders, since an offer must not depend on which of them is
    // scanned last. The discount becomes a line of its own at row 4.
    const Caso casos[] = {{{"7501", "7501", "6"}, 4}, {{"7501", "6", "7501"}, 4}};
    for (const Caso& c : casos) {
        DialogScript script;
        auto v = Abrir();
        for (const QString& codigo : c.codigos)
            Escanear(*v, codigo);
        ASSERT_EQ(Rejilla(*v).Lineas(), 4) << c.codigos.join(',').toStdString();
        EXPECT_EQ(Celda(*v, c.filaDescuento, ColProducto), QStringLiteral("Descuento -->"));
        EXPECT_EQ(Celda(*v, c.filaDescuento, ColTotal), QStringLiteral("-$50.00"));
        EXPECT_EQ(Celda(*v, c.filaDescuento, ColTipo), QStringLiteral("0"));
        EXPECT_EQ(Celda(*v, c.filaDescuento, ColOferta), QStringLiteral("0"));
        // Every line used by an offer carries its number, counted from 0, and so does its discount
        // line. Marked lines are spent: the second offer needs three new scans and gets number 1.
        for (int fila = 1; fila <= 3; ++fila)
            EXPECT_EQ(Celda(*v, fila, ColOferta), QStringLiteral("0"));
        // A second application gets the next number.
        for (const char* codigo : {"7501", "7501", "6"})
            Escanear(*v, QLatin1String(codigo));
        ASSERT_EQ(Rejilla(*v).Lineas(), 8);
        EXPECT_EQ(Celda(*v, 8, ColProducto), QStringLiteral("Descuento -->"));
        EXPECT_EQ(Celda(*v, 8, ColOferta), QStringLiteral("1"));
        EXPECT_EQ(v->Venta().ContadorOfertas(), 2);
        // Four of product 1 at 134.56, two services at 300 x 1.16 = 348, less two discounts of 50:
        // 1134.24.
        EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, 4 * 134.56 + 2 * 348 - 100);
    }
}

TEST_F(VentasTest, OfertaPorCantidadTotal)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    EnPrincipal("INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, Prioridad) "
                "VALUES (1, :d || ' 00:00:00', :d || ' 00:00:00', 58, 3, 1)",
                {{"d", hoy}});
    // With Cantidad 3 the listed products count together, in any mixture, until they make three
    // units. Two of product 1 and one of product 3 complete it.
    EnPrincipal("INSERT INTO tbl_app_kardexofertas (Saldo, Producto, Cantidad) VALUES (1, 1, 1), (1, 3, 1)");
    {
        DialogScript script;
        auto v = Abrir();
        for (const char* codigo : {"7501", "3", "7501"})
            Escanear(*v, QLatin1String(codigo));
        ASSERT_EQ(Rejilla(*v).Lineas(), 4);
        // The first product bears IVA: the discount is kept before taxes.
        EXPECT_EQ(Celda(*v, 4, ColTipo), QStringLiteral("00"));
        // The offer's 58 is an amount with IVA included: 58 / 1.16 = 50 is stored as the price
        // before tax, and the tax brings the line back to 58.00.
        EXPECT_EQ(Celda(*v, 4, ColPrecioBruto), QStringLiteral("-50"));
        EXPECT_EQ(Celda(*v, 4, ColTotal), QStringLiteral("-$58.00"));
    }
    // Four units in one line are not exactly three: nothing is marked.
    DialogScript script;
    auto v = Abrir();
    Escanear(*v, QStringLiteral("4*7501"));
    EXPECT_EQ(Rejilla(*v).Lineas(), 1);
    EXPECT_EQ(Celda(*v, 1, ColOferta), QString());
}

TEST_F(VentasTest, OfertaIncompletaDeMayorPrioridadDetieneLasDemas)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    EnPrincipal("INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, Prioridad) "
                "VALUES (1, :d, :d, 50, 0, 1), (2, :d, :d, 10, 1, 2)",
                {{"d", hoy + QStringLiteral(" 00:00:00")}});
    EnPrincipal("INSERT INTO tbl_app_kardexofertas (Saldo, Producto, Cantidad) VALUES (1, 1, 2), (2, 1, 1)");
    DialogScript script;
    auto v = Abrir();
    // One unit of product 1 would complete the second offer, but the first, with Prioridad 1,
    // lists the same product and still needs another unit. The screen waits for it, and the line
    // stays unmarked.
    Escanear(*v, QStringLiteral("7501"));
    EXPECT_EQ(Rejilla(*v).Lineas(), 1);
    EXPECT_EQ(Celda(*v, 1, ColOferta), QString());
}

TEST_F(VentasTest, TotalesConIEPSISHYDescuentoGeneral)
{
    Producto(20, {{"Nombre", "Licor"}, {"Precio1", 100}, {"Existencia", 10}, {"IEPS", 8}, {"ISH", 3}});
    DialogScript script;
    auto v = Abrir();
    // Set before the scans, so each line takes the 10 % as it is added.
    v->Venta().PonerDescuentoGeneral(10);
    Escanear(*v, QStringLiteral("2*20"));
    Escanear(*v, QStringLiteral("0"));
    ASSERT_EQ(Rejilla(*v).Lineas(), 2);
    EXPECT_EQ(Celda(*v, 1, ColDescuento), QStringLiteral("10"));
    // 2 x 100 less 10 %: 180; IEPS 14.40, ISH 5.40, IVA 16 % of all that 31.97.
    // The totals run on from each scan; summed again from the first line they are the same.
    const double incremental = v->Venta().Totales().Total;
    // A copy of the lines, so that the sum from scratch does not touch those of the sale.
    std::vector<TRenglonVenta> lineas = v->Venta().Renglones();
    EXPECT_DOUBLE_EQ(TSumaVenta().Sumar(lineas, 0, v->Venta().Iva()).Total, incremental);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().PartidasSubTotal, 180);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().PartidasIEPS, 14.4);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().PartidasISH, 5.4);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().PartidasIVA, 31.97);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, 231.77);
    // The discount of the line as the product service gives it, taxes included.
    EXPECT_DOUBLE_EQ(v->Venta().Totales().DescuentoCant, 25.75);
    EXPECT_EQ(Control<QLabel>(*v, "Label8")->text(), QStringLiteral("-$25.75"));
    EXPECT_TRUE(Control<QLabel>(*v, "Label8")->isVisibleTo(v.get()));
    EXPECT_EQ(Control<QLabel>(*v, "LblIEPS")->text(), QStringLiteral("$14.40"));
    EXPECT_EQ(Control<QLabel>(*v, "Label29")->text(), QStringLiteral("$11.59 Dólares"));
    // Another tax choice recomputes the sale.
    Elegir(*v, "CmbImpuestos", 1);
    // The second tax choice is 8 %. IVA is charged on 180 + 14.40 + 5.40 = 199.80, which gives
    // 15.984, rounded to 15.98.
    EXPECT_DOUBLE_EQ(v->Venta().Iva(), 8);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().PartidasIVA, 15.98);
}

TEST_F(VentasTest, ActualizarPreciosConElNivelElegido)
{
    DialogScript script;
    auto v = Abrir();
    Escanear(*v, QStringLiteral("3*7501"));
    Escanear(*v, QStringLiteral("0"));
    // Choosing the level does not touch lines already captured; the button applies it to them. A
    // level chosen by hand goes without its quantity threshold: 3 units take the price meant for
    // 20.
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(2);
    Control<QPushButton>(*v, "Button39")->click();
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("92.8"));
    EXPECT_EQ(Celda(*v, 2, ColTipo), QStringLiteral("0")); // the generic line is left alone
    // Nine units from "Precio 1" stay below the threshold of ten.
    Escanear(*v, QStringLiteral("6*7501"));
    Control<QComboBox>(*v, "CmbPrecio")->setCurrentIndex(0);
    Control<QPushButton>(*v, "Button39")->click();
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("116"));
}

TEST_F(VentasTest, CerrarConLineas)
{
    {
        DialogScript script;
        auto v = Abrir();
        Escanear(*v, QStringLiteral("7501"));
        script.expectMessage(QStringLiteral("No tienes permisos para cerrar la ventana con productos capturados, gracias!"));
        EXPECT_FALSE(v->close());
        EXPECT_TRUE(v->isVisible());
        // A running save is checked before the captured lines: the window refuses to close and
        // asks nothing, so no message is queued for this attempt.
        v->Venta().PonerEnProceso(true);
        EXPECT_FALSE(v->close()); // silently, while a save runs
        v->Venta().PonerEnProceso(false);
        // The module is looked up at each attempt to close, so the grant takes effect on the
        // window already open. Without it the cashier is refused; with it he is asked, and only
        // Yes closes.
        Permitir({198}); // closing with captured lines
        script.expectMessage(QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))
            .answer(DialogResult::No);
        EXPECT_FALSE(v->close());
        script.expectMessage(QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))
            .answer(DialogResult::Yes);
        EXPECT_TRUE(v->close());
    }
    auto vacia = Abrir();
    EXPECT_TRUE(vacia->close());
}

TEST_F(VentasTest, VariasPantallasCadaUnaConSuVenta)
{
    DialogScript script;
    auto a = Abrir();
    auto b = Abrir();
    // The global pointer follows the window opened last. When that window is destroyed it becomes
    // null and does not go back to the other one, which is still open.
    EXPECT_EQ(FrmVentas, b.get());
    Escanear(*a, QStringLiteral("7501"));
    Escanear(*b, QStringLiteral("3"));
    Escanear(*b, QStringLiteral("3"));
    EXPECT_EQ(Rejilla(*a).Lineas(), 1);
    EXPECT_EQ(Rejilla(*b).Lineas(), 2);
    EXPECT_EQ(Celda(*a, 1, ColProducto), QStringLiteral("Refresco"));
    b.reset();
    EXPECT_EQ(FrmVentas, nullptr);
}

TEST_F(VentasTest, AceptarYCancelar)
{
    DialogScript script;
    auto v = Abrir();
    Escanear(*v, QStringLiteral("7501"));
    Escanear(*v, QString()); // Enter on an empty code box
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    // The first Esc only closes the payment panel and keeps the lines. The second, with the panel
    // closed, asks before it cancels the sale.
    v->TeclaDeVentana(Qt::Key_Escape);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    script.expectMessage(QStringLiteral("En verdad quieres cancelar los productos?")).answer(DialogResult::Yes);
    v->TeclaDeVentana(Qt::Key_Escape);
    EXPECT_EQ(Rejilla(*v).RowCount(), 2);
    EXPECT_EQ(Control<QLabel>(*v, "Label3")->text(), QStringLiteral("$0.00"));
}

TEST_F(VentasTest, LaPantallaSeRegistraConSuMenuDeshabilitado)
{
    RegistrarVentas();
    ASSERT_TRUE(core::PantallaRegistrada(QStringLiteral("TFrmVentas")));
    // The registry keeps a function that builds the screen; the widget it returns belongs to the
    // caller, hence the unique_ptr.
    std::unique_ptr<QWidget> pantalla(core::PantallaRegistrada(QStringLiteral("TFrmVentas"))());
    auto* v = qobject_cast<TFrmVentas*>(pantalla.get());
    ASSERT_NE(v, nullptr);
    pantalla->show();
    // The windows of the side menu come later: their buttons stay disabled. The codes text file
    // is the screen's own import.
    const QList<QPushButton*> menu = Control<QFrame>(*v, "SVTools")->findChildren<QPushButton*>();
    ASSERT_EQ(menu.size(), 11);
    for (QPushButton* b : menu)
        EXPECT_EQ(b->isEnabled(), b->objectName() == QLatin1String("BtnAcArchivoDeTexto")) << b->objectName().toStdString();
    // The screen is destroyed before its registration is emptied.
    pantalla.reset();
    core::RegistrarPantalla(QStringLiteral("TFrmVentas"), {});
    products::RegistrarEntregaDelBuscador(products::LlamadorVentas, {});
}

TEST_F(VentasTest, ElBuscadorEntregaElProductoConLaCantidadDeLaCaja)
{
    RegistrarVentas();
    auto buscador = std::make_unique<TFrmBuscaProductos>();
    // The global pointer is set by hand to a picker this test owns, so F4 shows this one and the
    // scripted steps can reach it. It must outlive the sales window, which the inner block
    // ensures, and the pointer is cleared before the picker is destroyed.
    FrmBuscaProductos = buscador.get();
    {
        auto v = Abrir();
        ASSERT_TRUE(Control<QAction>(*v, "AcBuscar")->isEnabled());
        DialogScript script;
        script.expectModal(QStringLiteral("FrmBuscaProductos")).acceptModal([&](QDialog*) {
            Control<QLineEdit>(*buscador, "Edit2")->setText(QStringLiteral("7501"));
            buscador->BusquedaPorCodigo();
            buscador->Elegir();
        });
        Control<QLineEdit>(*v, "TxtCantidad")->setText(QStringLiteral("2"));
        v->TeclaDeVentana(Qt::Key_F4);
        ASSERT_EQ(Rejilla(*v).Lineas(), 1);
        EXPECT_EQ(Celda(*v, 1, ColProducto), QStringLiteral("Refresco"));
        EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("2"));
        // The code handed over by the picker has been used up; if it stayed pending, it could be
        // taken again.
        EXPECT_FALSE(v->Venta().CodigoPendienteDelBuscador());
    }
    FrmBuscaProductos = nullptr;
    buscador.reset();
    products::RegistrarEntregaDelBuscador(products::LlamadorVentas, {});
    core::RegistrarPantalla(QStringLiteral("TFrmVentas"), {});
}

// ---- Line editing ----

namespace {

// Makes a sale line the current one, because the line actions work on the grid's current row. Sale
// rows and view rows are counted differently, so FilaDeVista converts. Select again after removing
// a line.
void Seleccionar(TFrmVentas& v, int fila)
{
    auto* grid = Control<QTableView>(v, "grid");
    grid->setCurrentIndex(grid->model()->index(TRejillaVenta::FilaDeVista(fila), ColProducto));
}

} // namespace

TEST_F(VentasTest, ElPrecioTecleadoSeGuardaSinImpuestos)
{
    Producto(10, {{"Nombre", "Vino"}, {"Precio1", 100}, {"Existencia", 10}, {"IEPS", 8}});
    Permitir({5}); // special prices
    auto v = Abrir();
    v->FormActivate();
    v->Venta().PonerIva(16);
    v->ProcesarCodigo(QStringLiteral("10"), 1);
    ASSERT_EQ(Celda(*v, 1, ColTipo), QStringLiteral("10"));
    for (const char* sinIva : {"", "1"}) {
        SCOPED_TRACE(sinIva);
        sesion.ConfPrecioEspecialSIVA = QString::fromLatin1(sinIva);
        Seleccionar(*v, 1);
        Control<QAction>(*v, "AcPrecioManual")->trigger();
        ASSERT_TRUE(Control<QLineEdit>(*v, "Edit4")->isVisible());
        QTest::keyClicks(Control<QLineEdit>(*v, "Edit4"), QStringLiteral("11x6"));
        EXPECT_EQ(Control<QLineEdit>(*v, "Edit4")->text(), QStringLiteral("116"));
        // With the setting empty the typed 116 includes taxes, so IVA and then IEPS are divided
        // out: 116 / 1.16 / 1.08, about 92.59. With "1" it is stored as typed. The cell is already
        // right before Enter, since each key is applied as it comes; the letter x is ignored.
        if (*sinIva) {
            EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("116"));
        } else {
            EXPECT_DOUBLE_EQ(text::StrToFloat(Celda(*v, 1, ColPrecioBruto)), 116 / 1.16 / 1.08);
        }
        QTest::keyClick(Control<QLineEdit>(*v, "Edit4"), Qt::Key_Return);
        EXPECT_FALSE(Control<QLineEdit>(*v, "Edit4")->isVisible());
    }
}

TEST_F(VentasTest, MasYMenosUnoConMayoreoYExistencia)
{
    Permitir({358});
    auto v = Abrir();
    // Nine units are one short of the second price, so a single step up and a single step down
    // cross the threshold both ways.
    v->ProcesarCodigo(QStringLiteral("1"), 9);
    Seleccionar(*v, 1);
    Control<QAction>(*v, "AcAumentar")->trigger();
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("10"));
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("104.4"));
    Control<QAction>(*v, "AcDisminuir")->trigger();
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("9"));
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("116"));

    // The quantity editor applies each keystroke; past the stock it refuses, and Esc restores
    // the quantity and the price that were there.
    Control<QAction>(*v, "AcCantidadManual")->trigger();
    QTest::keyClicks(Control<QLineEdit>(*v, "Edit4"), QStringLiteral("25"));
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("25"));
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("92.8"));
    guion->expectMessage(QStringLiteral("No hay suficientes productos en existencia, gracias!"));
    // This key would make the text 250, more than the 50 in stock. The line keeps 25, the last
    // quantity accepted, until Esc brings back the 9 from before the editor was opened.
    QTest::keyClicks(Control<QLineEdit>(*v, "Edit4"), QStringLiteral("0"));
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("25"));
    v->TeclaDeVentana(Qt::Key_Escape); // the screen's Esc
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("9"));
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("116"));

    // A quantity of 1 stays 1.
    v->ReiniciarVentas();
    v->ProcesarCodigo(QStringLiteral("3"), 1);
    Seleccionar(*v, 1);
    Control<QAction>(*v, "AcDisminuir")->trigger();
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("1"));
}

// A change the line editor makes that fails (the catalogue cannot be read) reaches the cashier as
// an error, and the line keeps what it had; a text that is no number yet passes unseen.
TEST_F(VentasTest, UnaFallaAlEditarElRenglonSeMuestraYLoDejaComoEstaba)
{
    Permitir({358, 5}); // quantities and special prices
    const struct
    {
        const char* accion;
        const char* despues; // typed once the catalogue reads again
        int columna;
        const char* editado;
    } casos[] = {
        {"AcCantidadManual", "3", ColCantidad, "3"},
        {"AcPrecioManual", "58", ColPrecio, "$58.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        auto v = Abrir();
        v->FormActivate();
        v->ProcesarCodigo(QStringLiteral("1"), 2);
        Seleccionar(*v, 1);
        const QString antes = Celda(*v, 1, c.columna);
        const QString total = Celda(*v, 1, ColTotal);
        ASSERT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("2"));
        Control<QAction>(*v, c.accion)->trigger();
        auto* editor = Control<QLineEdit>(*v, "Edit4");
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("-")); // over the selected text: no number yet
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(guion->shown().size(), 0u);
        EXPECT_EQ(Celda(*v, 1, c.columna), antes);

        // Renaming the table makes the next read of the catalogue fail without losing its rows. It
        // gets its name back below, before the next key, so that the same editor can be seen to
        // recover.
        EnPrincipal("ALTER TABLE tbl_app_productos RENAME TO tbl_app_productos_fuera");
        guion->expectMessage();
        QTest::keyClicks(editor, QStringLiteral("9"));
        EXPECT_EQ(guion->pending(), 0);
        ASSERT_EQ(guion->shown().size(), 1u);
        EXPECT_EQ(guion->shown().back().messageKind, ui::MessageKind::Error);
        EXPECT_EQ(Celda(*v, 1, c.columna), antes);
        EXPECT_EQ(Celda(*v, 1, ColTotal), total);
        EXPECT_EQ(Control<QLabel>(*v, "Label3")->text(), total);
        EXPECT_TRUE(editor->isVisible()) << "the cashier goes on typing";

        EnPrincipal("ALTER TABLE tbl_app_productos_fuera RENAME TO tbl_app_productos");
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QLatin1String(c.despues));
        EXPECT_EQ(Celda(*v, 1, c.columna), QLatin1String(c.editado));
        v->ReiniciarVentas();
        // Destroyed first on purpose: assignment alone would build the new script while the old
        // one still lives. The next case needs an empty list, since it counts the boxes shown.
        guion.reset();
        guion = std::make_unique<DialogScript>();
    }
}

// A generic line takes the price typed in its editor after its description. With "00s" the price
// is typed without IVA, a quantity before "*" or not; Esc leaves the line at the price it had.
TEST_F(VentasTest, ElPrecioDelGenericoSeTecleaEnSuEditor)
{
    // The typed price is read differently by code: "00" takes 116 with IVA included and stores
    // 100, while "00s" stores 116 and adds the tax, 134.56. The 3 before "00s" does not multiply
    // the total.
    const struct
    {
        const char* codigo;
        const char* precioBruto;
        const char* total;
    } casos[] = {
        {"0", "116", "$116.00"}, // without IVA
        {"00", "100", "$116.00"},
        {"00s", "116", "$134.56"},
        {"3*00s", "116", "$134.56"},
    };
    auto v = Abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        Escanear(*v, QLatin1String(c.codigo));
        auto* descripcion = Control<QLineEdit>(*v, "Edit7");
        ASSERT_TRUE(descripcion->isVisible());
        QTest::keyClick(descripcion, Qt::Key_Return);
        auto* precio = Control<QLineEdit>(*v, "Edit4");
        ASSERT_TRUE(precio->isVisible());
        QTest::keyClick(precio, Qt::Key_Backspace);
        QTest::keyClicks(precio, QStringLiteral("116"));
        QTest::keyClick(precio, Qt::Key_Return);
        EXPECT_FALSE(precio->isVisible());
        EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QLatin1String(c.precioBruto));
        EXPECT_EQ(Celda(*v, 1, ColTotal), QLatin1String(c.total));
        v->ReiniciarVentas();
    }
    Escanear(*v, QStringLiteral("00s"));
    QTest::keyClick(Control<QLineEdit>(*v, "Edit7"), Qt::Key_Return);
    QTest::keyClicks(Control<QLineEdit>(*v, "Edit4"), QStringLiteral("40"));
    // While it is being typed, the amount still counts as a price with IVA included, so 40 reads
    // $40.00. The "00s" rule only shows after Enter, as in the cases above.
    EXPECT_EQ(Celda(*v, 1, ColTotal), QStringLiteral("$40.00"));
    v->TeclaDeVentana(Qt::Key_Escape);
    EXPECT_EQ(Celda(*v, 1, ColPrecioBruto), QStringLiteral("0"));
    EXPECT_EQ(Celda(*v, 1, ColTotal), QStringLiteral("$0.00"));
    // The next generic line goes by its own code, not by the "00s" left unfinished.
    Escanear(*v, QStringLiteral("0"));
    QTest::keyClick(Control<QLineEdit>(*v, "Edit7"), Qt::Key_Return);
    QTest::keyClick(Control<QLineEdit>(*v, "Edit4"), Qt::Key_Backspace);
    QTest::keyClicks(Control<QLineEdit>(*v, "Edit4"), QStringLiteral("116"));
    QTest::keyClick(Control<QLineEdit>(*v, "Edit4"), Qt::Key_Return);
    // The unfinished line stays in the sale at row 1 with price 0, so this one is row 2. It gets
    // no IVA because its code is "0".
    EXPECT_EQ(Celda(*v, 2, ColTotal), QStringLiteral("$116.00"));
}

// Each module of the screen enables its controls when the screen is activated, and only then;
// a disabled line tool does not run from its key either.
TEST_F(VentasTest, CadaModuloHabilitaSusControles)
{
    const struct
    {
        int modulo;
        QStringList controles;
    } casos[] = {
        {358, {"AcAumentar", "AcDisminuir", "AcCantidadManual"}},
        {199, {"LstVendedores"}},
        {143, {"BorrarProducto1"}},
        {319, {"ChkPorPrecio"}},
        {91, {"AcCobrar"}},
        {103, {"CmbPrecio"}},
        {104, {"ChkAlmacen"}},
        {142, {"AcSeleccionarCliente"}},
        {161, {"CmbImpuestos"}},
        {197, {"AcCancelar"}},
        {98, {"Button27", "Button30"}},
        {99, {"Button31", "Button32"}},
        {100, {"Button33", "Button34"}},
        {403, {"Button35"}},
        {408, {"ChkParcialidades"}},
        {158, {"ChkSinNota"}},
    };
    // Actions are looked up first because a QAction is not a QWidget and the widget search would
    // not find it.
    const auto habilitado = [](TFrmVentas& v, const QString& nombre) {
        if (auto* a = v.findChild<QAction*>(nombre))
            return a->isEnabled();
        return Control<QWidget>(v, nombre.toLatin1().constData())->isEnabled();
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modulo);
        // Three states for each module: opened without it, granted and activated, then withdrawn
        // and activated. The last step shows that activation also disables and does not only
        // enable.
        Quitar(caso.modulo);
        auto v = Abrir();
        for (const QString& control : caso.controles)
            EXPECT_FALSE(habilitado(*v, control)) << control.toStdString();
        Permitir({caso.modulo});
        v->FormActivate();
        for (const QString& control : caso.controles)
            EXPECT_TRUE(habilitado(*v, control)) << control.toStdString();
        Quitar(caso.modulo);
        v->FormActivate();
        for (const QString& control : caso.controles)
            EXPECT_FALSE(habilitado(*v, control)) << control.toStdString();
        // Gives back what the cashier held at the start, so that each case begins with the same
        // grants.
        if (CajeroDeVentas.contains(caso.modulo))
            Permitir({caso.modulo});
    }

    // Without 358 the keypad's "+" on the grid leaves the quantity as it is.
    Quitar(358);
    auto v = Abrir();
    v->ProcesarCodigo(QStringLiteral("1"), 2);
    Seleccionar(*v, 1);
    QTest::keyClick(Control<QTableView>(*v, "grid"), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("2"));
    Permitir({358});
    v->FormActivate();
    QTest::keyClick(Control<QTableView>(*v, "grid"), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Celda(*v, 1, ColCantidad), QStringLiteral("3"));
}

// The second printing option shows only where the workstation set one up.
TEST_F(VentasTest, LaSegundaOpcionDeImpresionSoloConSuAjuste)
{
    for (const int conf : {0, 1, 2}) {
        SCOPED_TRACE(conf);
        // Set before the window opens. Only the value 1 shows the option; 2 hides it just as 0
        // does.
        sesion.Conf2daopcion = conf;
        auto v = Abrir();
        EXPECT_EQ(!Control<QCheckBox>(*v, "Chk2daopcion")->isHidden(), conf == 1);
    }
}

// "Por Precio": the amount typed buys the quantity at the line's net price, to three decimals;
// a unit product refuses a fraction, and a whole number of units by price as not fractional.
TEST_F(VentasTest, PorPrecioElMontoDaLaCantidad)
{
    Permitir({319});
    const struct
    {
        const char* codigo;
        const char* monto;
        const char* mensaje; // empty: the line is added
        const char* cantidad;
        bool sigueMarcada; // "Por Precio" after the code
    } casos[] = {
        {"3", "50", "", "4.31", false},      // 50 / 11.60
        {"9", "100", "", "0.5", false},      // weighed, by price: no weight asked; 100 / 200
        {"1", "50", "Este producto no se puede vender en fracciones, gracias", "", true},
        {"1", "269.12", "Este producto no se puede vender por precio, ya que no es fraccional", "", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo + std::string(" ") + caso.monto);
        auto v = Abrir();
        // In this mode the quantity box holds money. Both boxes are filled first, and ticking the
        // option processes the code, so no Enter is sent.
        Control<QLineEdit>(*v, "TxtCantidad")->setText(QString::fromLatin1(caso.monto));
        Control<QLineEdit>(*v, "TxtCodigo")->setText(QString::fromLatin1(caso.codigo));
        if (*caso.mensaje)
            guion->expectMessage(QString::fromUtf8(caso.mensaje));
        Control<QCheckBox>(*v, "ChkPorPrecio")->click();
        EXPECT_EQ(guion->pending(), 0);
        // Product 1 costs 134.56 with tax: 50 buys about 0.37 units, which is refused as a
        // fraction and leaves the option ticked. An amount of 269.12 buys exactly 2, is still
        // refused because the product is not fractional, and unticks it.
        EXPECT_EQ(Control<QCheckBox>(*v, "ChkPorPrecio")->isChecked(), caso.sigueMarcada);
        if (*caso.mensaje) {
            EXPECT_EQ(Rejilla(*v).Lineas(), 0);
        } else {
            ASSERT_EQ(Rejilla(*v).Lineas(), 1);
            EXPECT_EQ(Celda(*v, 1, ColCantidad), QString::fromLatin1(caso.cantidad));
        }
    }
}

// A customer at cost with an increment pays the cost (without IVA for a taxable product) plus
// the increment, unless the product blocks discounts.
TEST_F(VentasTest, ClienteAlCostoConIncremento)
{
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, DescuentoCosto, DescuentoCostoPorcentaje) "
                "VALUES (5, 'Taller Ortiz', 1, 10)");
    Producto(20, {{"Nombre", "Filtro"}, {"Precio1", 150}, {"Costo", 116}, {"Existencia", 10}, {"Grabable", 1}});
    Producto(21, {{"Nombre", "Banda"}, {"Precio1", 150}, {"Costo", 80}, {"Existencia", 10}, {"Grabable", 0}});
    Producto(22, {{"Nombre", "Aceite"}, {"Precio1", 150}, {"Costo", 80}, {"Existencia", 10}, {"BloquearDescuentos", 1}});
    const struct
    {
        const char* codigo;
        const char* bruto;
        const char* precio;
    } casos[] = {
        {"20", "110", "$127.60"}, // 116 / 1.16 = 100, + 10 %, + IVA
        {"21", "88", "$88.00"},   // not taxable: its cost + 10 %
        {"22", "150", "$174.00"}, // blocks discounts: the list price
    };
    auto v = Abrir();
    // The customer goes in before the products, so each line is priced for him when it is added.
    Escanear(*v, QStringLiteral("CC5CC"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        v->ProcesarCodigo(QString::fromLatin1(caso.codigo), 1);
        const int fila = Rejilla(*v).Lineas();
        EXPECT_EQ(Celda(*v, fila, ColPrecioBruto), QString::fromLatin1(caso.bruto));
        EXPECT_EQ(Celda(*v, fila, ColPrecio), QString::fromLatin1(caso.precio));
    }
}

// Weighed-article labels of Tbl_App_EAN13 with ConfEAN13 = 1: each layout in table order gives the
// product and its weight; without the setting the label is no code.
TEST_F(VentasTest, EtiquetasDePesoDeLaTablaEAN13)
{
    // Positions count from 1. For the second layout, 2100030015007 has identifier 21, product 0003
    // in positions 3-6 and weight 001500 in positions 7-12 with 3 whole digits, thus 1.5. The
    // leading zeros do not keep either label from finding product 3.
    EnPrincipal("INSERT INTO Tbl_App_EAN13 (Longitud, IdentificadorLong, Identificador, PesoPosicion, PesoEnteros, "
                "PesoLongitud, PLUPosicion, PLULongitud) VALUES (13, 2, '20', 8, 2, 5, 3, 5), "
                "(13, 2, '21', 7, 3, 6, 3, 4)");
    sesion.ConfEAN13 = QStringLiteral("1");
    const struct
    {
        const char* etiqueta;
        const char* cantidad;
        const char* tipo;
    } casos[] = {
        {"2000003012345", "1.234", "3"}, // first layout: PLU 00003, 01.234 kg
        {"2100030015007", "1.5", "3"},   // second layout: PLU 0003, 001.500 kg
        {"7501", "1", "1"},              // no label: the barcode of product 1
    };
    auto v = Abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.etiqueta);
        Escanear(*v, QString::fromLatin1(caso.etiqueta));
        const int fila = Rejilla(*v).Lineas();
        ASSERT_GT(fila, 0);
        EXPECT_EQ(Celda(*v, fila, ColTipo), QString::fromLatin1(caso.tipo));
        EXPECT_EQ(Celda(*v, fila, ColCantidad), QString::fromLatin1(caso.cantidad));
    }
    EXPECT_EQ(Rejilla(*v).Lineas(), 3);

    // Switched off with the same window open, because the setting is read at each scan. The label
    // is then looked up as an ordinary code, is not found, and the three lines stay.
    sesion.ConfEAN13 = QStringLiteral("0");
    guion->expectMessage(QStringLiteral("El producto no existe!, Gracias!"));
    Escanear(*v, QStringLiteral("2000003012345"));
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(Rejilla(*v).Lineas(), 3);
}

TEST_F(VentasTest, RemoverRenglonPideElModulo143)
{
    auto v = Abrir();
    v->ProcesarCodigo(QStringLiteral("1"), 1);
    v->ProcesarCodigo(QStringLiteral("3"), 2);
    ASSERT_EQ(Rejilla(*v).Lineas(), 2);
    Seleccionar(*v, 1);
    // Without the module the key does nothing and shows no message. After the grant the same key
    // works with no call to FormActivate in between.
    QTest::keyClick(Control<QTableView>(*v, "grid"), Qt::Key_Delete);
    EXPECT_EQ(Rejilla(*v).Lineas(), 2);
    Permitir({143});
    Seleccionar(*v, 1);
    QTest::keyClick(Control<QTableView>(*v, "grid"), Qt::Key_Delete);
    ASSERT_EQ(Rejilla(*v).Lineas(), 1);
    EXPECT_EQ(Celda(*v, 1, ColTipo), QStringLiteral("3"));
}

// The totals run on while lines are only added; an edited or removed line has the sale summed
// again. Either way they are the sums of adding every line from the first.
TEST_F(VentasTest, LosTotalesCorridosSonLosDeSumarTodaLaVenta)
{
    Permitir({358});
    Producto(20, {{"Nombre", "Licor"}, {"Precio1", 100}, {"Existencia", 10}, {"IEPS", 8}, {"ISH", 3}});
    Permitir({143});
    auto v = Abrir();
    // Compares the running totals with a sum of all lines started from nothing. The comparison is
    // exact, not approximate, so both ways must add and round in the same order. The labels are
    // checked as well, since they could lag behind the sale.
    auto comoDesdeCero = [&](const char* paso) {
        SCOPED_TRACE(paso);
        const TTotalesVenta corridos = v->Venta().Totales();
        std::vector<TRenglonVenta> lineas = v->Venta().Renglones();
        TSumaVenta desdeCero;
        const TTotalesVenta t = desdeCero.Sumar(lineas, 0, v->Venta().Iva());
        EXPECT_EQ(corridos.Total, t.Total);
        EXPECT_EQ(corridos.PartidasSubTotal, t.PartidasSubTotal);
        EXPECT_EQ(corridos.PartidasIVA, t.PartidasIVA);
        EXPECT_EQ(corridos.PartidasIEPS, t.PartidasIEPS);
        EXPECT_EQ(Control<QLabel>(*v, "Label3")->text(), text::FormatMoney(t.Total));
        double articulos = 0;
        for (const TRenglonVenta& linea : lineas)
            articulos += linea.Cantidad;
        EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), text::FloatToStr(articulos));
    };
    Escanear(*v, QStringLiteral("7501"));
    Escanear(*v, QStringLiteral("2.5*3"));
    Escanear(*v, QStringLiteral("20"));
    comoDesdeCero("tres líneas escaneadas");
    EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), QStringLiteral("4.5"));
    Seleccionar(*v, 1);
    Control<QAction>(*v, "AcAumentar")->trigger();
    comoDesdeCero("la primera línea con una unidad más");
    EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), QStringLiteral("5.5"));
    // Adding a line just after an edit checks that the running sum goes on from the recomputed
    // totals and not from those before the edit.
    Escanear(*v, QStringLiteral("3"));
    comoDesdeCero("otra línea tras la edición");
    Seleccionar(*v, 2);
    QTest::keyClick(Control<QTableView>(*v, "grid"), Qt::Key_Delete);
    ASSERT_EQ(Rejilla(*v).Lineas(), 3);
    comoDesdeCero("la segunda línea quitada");
    // The quantities were 2, 2.5, 1 and 1, or 6.5; removing the second line, with its 2.5, leaves
    // 4.
    EXPECT_EQ(Control<QLabel>(*v, "LblArticulos")->text(), QStringLiteral("4"));
    Elegir(*v, "CmbImpuestos", 1);
    comoDesdeCero("otro IVA");
    v->ReiniciarVentas();
    comoDesdeCero("venta nueva");
    EXPECT_EQ(v->Venta().Totales().Total, 0);
}

// With the touch panel on, a product that has sub-products shows their family's buttons.
TEST_F(VentasTest, UnProductoConSubproductosMuestraSuFamiliaEnElPanelTactil)
{
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre, MostrarVenGra) VALUES (1, 'Tortas', 1), (2, 'Rellenos', 1)");
    Producto(30, {{"Nombre", "Torta"}, {"Precio1", 50}, {"Existencia", 10}, {"Familia", 1}});
    Producto(31, {{"Nombre", "Jamón extra"}, {"Precio1", 10}, {"Existencia", 10}, {"Familia", 2}});
    Producto(32, {{"Nombre", "Queso extra"}, {"Precio1", 10}, {"Existencia", 10}, {"Familia", 2}});
    // Ties product 30 to the whole family 2, so the buttons offered are the products of that
    // family, 31 and 32.
    EnPrincipal("INSERT INTO tbl_app_subproductos (Producto, FamiliaSubProductos, CantidadMinima, CantidadMaxima) "
                "VALUES (30, 2, 1, 2)");
    // Set before Abrir, as the panel has to be there when the window opens.
    sesion.ConfVenGraAct = 1;
    sesion.ConfVenGraNombreProd = 1;
    auto v = Abrir();
    ASSERT_TRUE(test::HayControl<TPanelVentasGraficas>(*v, "PnVentasGraficas"));
    EXPECT_TRUE(Control<TPanelVentasGraficas>(*v, "PnVentasGraficas")->BotonesDeProducto().isEmpty());
    Escanear(*v, QStringLiteral("30"));
    ASSERT_EQ(Rejilla(*v).Lineas(), 1);
    QStringList botones;
    for (QToolButton* boton : Control<TPanelVentasGraficas>(*v, "PnVentasGraficas")->BotonesDeProducto())
        botones << boton->toolTip();
    // Each button's tooltip is the product's name followed by a slash and its number, which tells
    // the buttons apart without pressing them.
    EXPECT_EQ(botones, (QStringList{QStringLiteral("Jamón extra /31"), QStringLiteral("Queso extra /32")}));
    // A product without sub-products leaves the panel as it is.
    Escanear(*v, QStringLiteral("3"));
    EXPECT_EQ(Control<TPanelVentasGraficas>(*v, "PnVentasGraficas")->BotonesDeProducto().size(), 2);
}

namespace {
// Delivers the focus event straight to the box, so the result does not depend on whether the
// system makes the test window active. The real focus does not move.
void Enfocar(QWidget* caja, QEvent::Type tipo)
{
    QFocusEvent evento(tipo);
    QApplication::sendEvent(caja, &evento);
}
} // namespace

// On a touch counter the keypad follows the quantity box, comes with the payment boxes and goes
// when the payment panel closes; elsewhere it never shows.
TEST_F(VentasTest, ElTecladoTactilSigueALasCajasDeCantidades)
{
    zant::test::EscritorioDePrueba escritorio;
    // The screen talks to the keypad through this installed desktop, which records each request as
    // true for show and false for hide. It is declared before the window, so it outlives it.
    core::InstalarEscritorio(&escritorio);
    auto v = Abrir();
    Enfocar(Control<QLineEdit>(*v, "TxtCantidad"), QEvent::FocusIn);
    Enfocar(Control<QLineEdit>(*v, "TxtCantidad"), QEvent::FocusOut);
    EXPECT_TRUE(escritorio.teclado.isEmpty());

    // Turned on with the window already open: the setting is read at each focus change.
    sesion.ConfTeclado = 1;
    Enfocar(Control<QLineEdit>(*v, "TxtCantidad"), QEvent::FocusIn);
    Enfocar(Control<QLineEdit>(*v, "TxtCantidad"), QEvent::FocusOut);
    EXPECT_EQ(escritorio.teclado, (QList<bool>{true, false}));
    escritorio.teclado.clear();
    v->ProcesarCodigo(QStringLiteral("1"), 1);
    Escanear(*v, QString()); // Enter on an empty code box opens the payment panel
    ASSERT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    // Opening the payment panel may itself call for the keypad, so the record is emptied to hold
    // only what the next steps cause.
    escritorio.teclado.clear();
    Enfocar(Control<QLineEdit>(*v, "TxtCantidadCobro"), QEvent::FocusIn);
    Enfocar(Control<QLineEdit>(*v, "TxtCantidadCobro"), QEvent::FocusOut);
    Enfocar(Control<QLineEdit>(*v, "TxtInfoExtra"), QEvent::FocusIn);
    Control<QAction>(*v, "AcCancelar2")->trigger();
    // Each payment box shows the keypad on entry, but leaving one does not hide it, unlike the
    // quantity box. The single false comes from closing the panel.
    EXPECT_EQ(escritorio.teclado, (QList<bool>{true, true, false}));
    core::QuitarEscritorio(&escritorio);
}
