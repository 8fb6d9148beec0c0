// The sale in progress without any widget: lines added by code, by Id and as a document hands
// them over, changed, removed and priced again, offers, discounts, totals and the sale it hands
// to its save.

#include "ProductosFixture.h"

#include "sales/SumaVenta.h"
#include "sales/VentaEnCurso.h"

#include <QDate>

#include <functional>

using namespace zant;
using namespace zant::sales;

namespace {

// Gives each test the same session settings and articles, so that every expected amount can be
// worked out from the prices set here.
class VentaEnCursoTest : public test::ProductosFixture
{
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the database is used.
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        // Prices are stored before tax: an article at 116 is charged 116 * 1.16 = 134.56.
        sesion.ConfIVA = 16;
        // Wallet cards: six characters beginning with "MN".
        sesion.MonAct = 1;
        sesion.MonLonCod = 6;
        sesion.MonPosIde = 1;
        sesion.MonLonIde = 2;
        sesion.MonIde = QStringLiteral("MN");
        // A user without modules: the generic codes are his, a courtesy top-up is not.
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1"));
        // 1 with wholesale levels at 10 and 20 units, 3 fractional, 4 blocks discounts, 5 a dollar
        // article, 6 a kit of two units of 1.
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 116}, {"Precio2", 104.4}, {"Precio3", 92.8},
                     {"Existencia", 50}, {"CodigoDeBarras", "7501"}, {"MayoreoP2", 1}, {"MayoreoP2Cantidad", 10},
                     {"MayoreoP3", 1}, {"MayoreoP3Cantidad", 20}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"TipoProducto", 2}});
        Producto(4, {{"Nombre", "Pan"}, {"Precio1", 5}, {"Existencia", 100}, {"Grabable", 0}, {"BloquearDescuentos", 1}});
        Producto(5, {{"Nombre", "Importado"}, {"Precio1", 2.5}, {"Existencia", 100}, {"Dolares", 1}});
        Producto(6, {{"Nombre", "Paquete"}, {"Precio1", 250}, {"TipoProducto", 3}});
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (6, 1, 2)"));
        // Discount Id 3 is worth 10 percent; tests and customers refer to it by the Id, not by the
        // percentage.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (3, 'Empleados', 10)"));
    }

public:
    // An offer in force today: its discount, its total quantity (0: each product its own) and lines.
    void Oferta(double descuento, double cantidad, const QList<std::pair<int, double>>& lineas)
    {
        // The validity runs from the first to the last second of today, so the offer applies
        // whatever the hour of the run.
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, "
                                   "Prioridad) VALUES (1, :d || ' 00:00:00', :d || ' 23:59:59', :descuento, :cantidad, 1)"),
                    {{"d", hoy}, {"descuento", descuento}, {"cantidad", cantidad}});
        // Saldo 1 ties each line to the offer above. That Id is fixed, so the rows of one offer
        // must be deleted before another is made.
        for (const auto& [producto, requerida] : lineas)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_kardexofertas (Saldo, Producto, Cantidad) VALUES (1, :p, :c)"),
                        {{"p", producto}, {"c", requerida}});
    }

    // Static, so the captureless lambdas of the case table can call it. Results are dropped here:
    // a refused code shows up later as a wrong number of lines.
    static void Codigos(TVentaEnCurso& venta, const QStringList& codigos)
    {
        for (const QString& codigo : codigos)
            venta.AgregarCodigo(codigo, 1, {});
    }
};

struct TLineaEsperada
{
    // The code the line keeps, not the one scanned: barcode 7501 gives "1", the article's Id.
    const char* Codigo;
    double Cantidad;
    // Before tax and before the general discount, which leaves it at 116 while the line's total
    // falls.
    double PrecioBruto;
    double Total; // with taxes
};

} // namespace

// Each case builds a sale and checks its lines and total; every total is also the sum of the same
// lines priced again from the first.
TEST_F(VentaEnCursoTest, LasCuentasDeLaVenta)
{
    const struct
    {
        const char* nombre;
        // The fixture comes in as a parameter because Oferta needs an object. Oferta has to be
        // public for this: the body of a TEST_F belongs to a derived class, which cannot reach
        // protected members through a reference to its base.
        std::function<void(VentaEnCursoTest&, TVentaEnCurso&)> pasos;
        QList<TLineaEsperada> lineas;
        // The sum of line totals already rounded to cents. Two lines of 6 at 104.4 give 726.62
        // each and 1453.24 together, while a single line of 12 gives 1453.25.
        double total;
    } casos[] = {
        {"un código con su cantidad", [](auto&, TVentaEnCurso& v) { Codigos(v, {"3*7501"}); },
         {{"1", 3, 116, 403.68}}, 403.68},
        {"el mayoreo del nivel 2 a las diez unidades", [](auto&, TVentaEnCurso& v) { Codigos(v, {"12*7501"}); },
         {{"1", 12, 104.4, 1453.25}}, 1453.25},
        {"el mayoreo alcanzado entre dos líneas reprecia ambas", [](auto&, TVentaEnCurso& v) { Codigos(v, {"6*7501", "6*7501"}); },
         {{"1", 6, 104.4, 726.62}, {"1", 6, 104.4, 726.62}}, 1453.24},
        {"un artículo en dólares al tipo de cambio", [](auto&, TVentaEnCurso& v) { Codigos(v, {"5"}); },
         {{"5", 1, 50, 58}}, 58},
        {"la cantidad cambiada toma el nivel de su total",
         [](auto&, TVentaEnCurso& v) {
             // Nine units are below both wholesale levels. Raised to 25 they pass 20, so the price
             // goes from 116 straight to 92.8. The false result means the change was accepted.
             Codigos(v, {"9*7501"});
             EXPECT_FALSE(v.CambiarCantidad(0, 25));
         },
         {{"1", 25, 92.8, 2691.2}}, 2691.2},
        {"más uno llega al mayoreo, menos uno lo deja",
         [](auto&, TVentaEnCurso& v) {
             // The tenth unit brings the price to 104.4, and going back to nine must restore 116
             // rather than keep the wholesale price.
             Codigos(v, {"9*7501"});
             EXPECT_FALSE(v.Aumentar(0));
             EXPECT_EQ(v.Renglon(0).PrecioBruto, 104.4);
             v.Disminuir(0);
         },
         {{"1", 9, 116, 1211.04}}, 1211.04},
        {"quitar una línea reprecia las otras desde el precio 1",
         [](auto&, TVentaEnCurso& v) {
             // The two lines of article 1 add up to 12 and share the wholesale price. Without the
             // last one 6 are left, so the first returns to 116, and the line of article 3 stays
             // as it was.
             Codigos(v, {"6*7501", "3", "6*7501"});
             EXPECT_TRUE(v.Quitar(2));
         },
         {{"1", 6, 116, 807.36}, {"3", 1, 10, 11.6}}, 818.96},
        {"actualizar precios al nivel elegido",
         [](auto&, TVentaEnCurso& v) {
             // Levels count from zero, so 2 picks Precio3, 92.8, though three units reach no
             // wholesale threshold. The generic line has no article to take a price from and stays
             // at 0.
             Codigos(v, {"3*7501", "0"});
             v.PonerNivel(2);
             v.ActualizarPrecios();
         },
         {{"1", 3, 92.8, 322.94}, {"0", 1, 0, 0}}, 322.94},
        {"el precio tecleado con impuestos",
         [](auto&, TVentaEnCurso& v) {
             // A typed price includes the tax: 23.2 / 1.16 is stored as 20.
             Codigos(v, {"3"});
             v.PonerPrecioTecleado(0, QStringLiteral("23.2"));
         },
         {{"3", 1, 20, 23.2}}, 23.2},
        {"una oferta completa agrega su línea de descuento",
         [](VentaEnCursoTest& t, TVentaEnCurso& v) {
             // The offer asks for two of article 1 and one of article 3, which the third code
             // completes. With no total quantity its discount is a line "0" of -50 without tax:
             // 280.72 - 50 = 230.72.
             t.Oferta(50, 0, {{1, 2}, {3, 1}});
             Codigos(v, {"7501", "3", "7501"});
         },
         {{"1", 1, 116, 134.56}, {"3", 1, 10, 11.6}, {"1", 1, 116, 134.56}, {"0", 1, -50, -50}}, 230.72},
        {"una oferta por cantidad total con el primer producto gravado",
         [](VentaEnCursoTest& t, TVentaEnCurso& v) {
             // With a total quantity of 3 the discount goes in as code "00", which carries tax: 58
             // / 1.16 = 50 before tax, so the customer still gets the full 58 off.
             t.Oferta(58, 3, {{1, 1}, {3, 1}});
             Codigos(v, {"7501", "3", "7501"});
         },
         {{"1", 1, 116, 134.56}, {"3", 1, 10, 11.6}, {"1", 1, 116, 134.56}, {"00", 1, -50, -58}}, 222.72},
        {"el descuento general, salvo a quien los bloquea",
         [](auto&, TVentaEnCurso& v) {
             // Article 1 pays 116 * 0.9 * 1.16 = 121.10. Article 4 blocks discounts and is
             // untaxed, so it stays at 5. Article 3 is scanned after the discount was applied and
             // must take it too: 10.44.
             Codigos(v, {"7501", "4"});
             EXPECT_FALSE(v.AplicarDescuento(3));
             Codigos(v, {"3"});
         },
         {{"1", 1, 116, 121.1}, {"4", 1, 5, 5}, {"3", 1, 10, 10.44}}, 136.54},
        {"otra tasa de IVA",
         [](auto&, TVentaEnCurso& v) {
             // The rate is changed after the line exists, so the line has to be worked out again:
             // 116 * 1.08 = 125.28.
             Codigos(v, {"7501"});
             v.PonerIva(8);
         },
         {{"1", 1, 116, 125.28}}, 125.28},
        {"un producto por Id a su precio, una línea dada y una cortesía",
         [](auto&, TVentaEnCurso& v) {
             // The result is the index of the new line, 0 here, so success must not be judged by
             // comparing the number with zero. The given price 8.5 replaces the article's 10, and
             // the unknown Id 99 adds no line.
             EXPECT_EQ(v.AgregarProducto(3, 2, 8.5), 0);
             EXPECT_FALSE(v.AgregarProducto(99, 1, 1));
             v.AgregarLinea({QStringLiteral("-1"), QStringLiteral("Recarga"), 1, 100, 0, QString(), {}, 77});
             v.AgregarCortesiaMonedero(20);
         },
         {{"3", 2, 8.5, 19.72}, {"-1", 1, 100, 116}, {"0", 1, -20, -20}}, 115.72},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share one database, so an offer from the previous case would otherwise still
        // be in force, and its fixed Id would be inserted twice.
        EnPrincipal(QStringLiteral("DELETE FROM Tbl_App_SaldosOfertas"));
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_kardexofertas"));
        TVentaEnCurso venta;
        caso.pasos(*this, venta);
        // Stops this test on a mismatch, since the loop below uses the same index for both lists.
        ASSERT_EQ(venta.Lineas(), caso.lineas.size());
        for (int i = 0; i < venta.Lineas(); ++i) {
            const TRenglonVenta& linea = venta.Renglon(i);
            EXPECT_EQ(linea.Codigo, QLatin1String(caso.lineas[i].Codigo)) << i;
            EXPECT_DOUBLE_EQ(linea.Cantidad, caso.lineas[i].Cantidad) << i;
            EXPECT_DOUBLE_EQ(linea.PrecioBruto, caso.lineas[i].PrecioBruto) << i;
            // Half a cent of room lets the expected value be written in cents; the sale's total
            // below gets no such room.
            EXPECT_NEAR(linea.Partida.Total, caso.lineas[i].Total, 0.005) << i;
        }
        EXPECT_DOUBLE_EQ(venta.Totales().Total, caso.total);
        // A copy, because the sum works on the lines it is given and the sale's own must stay as
        // its steps left them.
        std::vector<TRenglonVenta> lineas = venta.Renglones();
        const TTotalesVenta desdeCero = TSumaVenta().Sumar(lineas, 0, venta.Iva());
        // Compared exactly: a total kept up line by line must not drift from one made in a single
        // pass over all the lines.
        EXPECT_EQ(venta.Totales().Total, desdeCero.Total);
        EXPECT_EQ(venta.Totales().PartidasIVA, desdeCero.PartidasIVA);
    }
}

TEST_F(VentaEnCursoTest, LosCodigosQueNoAgreganLineas)
{
    // Precio 2 and Descuento 3 are a price number and a discount Id; further down they turn into
    // level 1 and 10 percent.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, Precio, Descuento) VALUES (8, 'Lupita', 2, 3)"));
    using TClase = TCodigoProcesado::TClase;
    // The quantities sit just past the limits: 51 against a stock of 50, and 26 kits that need 52
    // units of article 1. An empty code is no error, it asks to go to payment. Customer 9 does not
    // exist.
    const struct
    {
        const char* codigo;
        TClase clase;
        const char* mensaje;
    } casos[] = {
        {"", TClase::Cobrar, ""},
        {"999", TClase::Rechazo, "El producto no existe!, Gracias!"},
        {"51*7501", TClase::Rechazo, "No hay suficientes productos en existencia, gracias!"},
        {"26*6", TClase::Rechazo, "No hay existencias suficientes del insumo: Refresco"},
        {"1.5*7501", TClase::Rechazo, "Este producto no se puede vender en fracciones, gracias"},
        {"000", TClase::Rechazo, "No hay ningún monedero seleccionado!"},
        {"000s", TClase::Rechazo, "No tienes el permiso para dar saldo sin costo, gracias!"},
        {"RR15RR", TClase::Remision, ""},
        {"CC9CC", TClase::Rechazo, "No se encontró al cliente, lo siento! Intenta de nuevo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        // A new sale for each code, so that no card or customer read by one case changes the
        // answer to the next.
        TVentaEnCurso venta;
        const TCodigoProcesado r = venta.AgregarCodigo(QLatin1String(caso.codigo), 1, {});
        EXPECT_EQ(r.Clase, caso.clase);
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(venta.Lineas(), 0);
        EXPECT_EQ(venta.Totales().Total, 0);
    }

    // A wallet card and a customer change the sale without a line; the customer brings its level
    // and its discount, which the next line takes.
    TVentaEnCurso venta;
    EXPECT_EQ(venta.AgregarCodigo(QStringLiteral("MN0001"), 1, {}).Clase, TClase::Monedero);
    EXPECT_EQ(venta.Monedero(), QStringLiteral("MN0001"));
    EXPECT_EQ(venta.AgregarCodigo(QStringLiteral("000"), 1, {}).Clase, TClase::AbonoMonedero);
    const TCodigoProcesado cliente = venta.AgregarCodigo(QStringLiteral("CC8CC"), 1, {});
    EXPECT_EQ(cliente.Clase, TClase::Cliente);
    EXPECT_EQ(venta.IdCliente(), 8);
    // Price number 2 of the customer is level 1 of the sale, because levels count from zero.
    EXPECT_EQ(venta.Nivel(), 1);
    EXPECT_EQ(venta.DescuentoGeneral(), 10);
    EXPECT_TRUE(venta.Monedero().isEmpty()) << "the customer's own card is read next";
    EXPECT_EQ(venta.AgregarCodigo(QStringLiteral("7501"), 1, {}).Clase, TClase::Producto);
    EXPECT_EQ(venta.Renglon(1).PrecioBruto, 104.4) << "the customer's level, no wholesale";
    EXPECT_EQ(venta.Renglon(1).Descuento, 10);
}

// The rights of code entry are those of the session's user, asked without a main window: user 2
// holds the module that withholds the generic codes and the one of the courtesy top-up, user 1
// neither.
TEST_F(VentaEnCursoTest, LaCapturaPideLosDerechosAlUsuarioDeLaSesion)
{
    // The modules work in opposite directions: holding 402 takes a right away, holding 195 grants
    // one. User 1 holds neither, since SetUp deleted his rows.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (2, 402), (2, 195)"));
    using TClase = TCodigoProcesado::TClase;
    const char* const sinGenerico = "No tienes el permiso de utilizar el código del producto genérico!";
    const struct
    {
        int usuario;
        const char* codigo;
        TClase clase;
        const char* mensaje;
    } casos[] = {
        {1, "0", TClase::Generico, ""},
        {2, "0", TClase::Rechazo, sinGenerico},
        {2, "2*00", TClase::Rechazo, sinGenerico},
        {1, "000s", TClase::Rechazo, "No tienes el permiso para dar saldo sin costo, gracias!"},
        {2, "000s", TClase::AbonoMonedero, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.codigo) + " del usuario " + std::to_string(caso.usuario));
        sesion.ConfUsuario = caso.usuario;
        TVentaEnCurso venta;
        // The card is read first so that a top-up does not fail for lack of one, and the answer
        // depends on the user's modules.
        ASSERT_EQ(venta.AgregarCodigo(QStringLiteral("MN0001"), 1, {}).Clase, TClase::Monedero);
        const TCodigoProcesado r = venta.AgregarCodigo(QLatin1String(caso.codigo), 1, {});
        EXPECT_EQ(r.Clase, caso.clase);
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
        // Reading the card added no line, so an accepted code leaves exactly one and a refused
        // code none.
        EXPECT_EQ(venta.Lineas(), caso.clase == TClase::Rechazo ? 0 : 1);
    }
}

// What the save stores: the lines as numbers, the total, the customer, salesperson, warehouse,
// wallet card, the payments and the panel's data.
TEST_F(VentaEnCursoTest, LaVentaQueSeGuarda)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, TipoDePagoPlazos) VALUES (8, 'Lupita', 'Semanal')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (11, 'Bodega')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 11, 5)"));
    TVentaEnCurso venta;
    // Chosen before anything is scanned, so the line carries the 5 units of warehouse 11 and not
    // the 50 of the article itself.
    venta.PonerAlmacen({true, 11});
    venta.PonerVendedor(4);
    // The customer goes before the card, because reading a customer clears the card already in the
    // sale.
    Codigos(venta, {"CC8CC", "MN0001", "2*7501"});
    ASSERT_EQ(venta.Lineas(), 1);
    EXPECT_EQ(venta.Renglon(0).Existencia, 5) << "the warehouse's stock";
    venta.PonerRemision(15);
    TPanelDePagos& cobro = venta.AbrirCobro({});
    // A false result means the payment was accepted. 300 against 2 * 116 * 1.16 = 269.12 leaves
    // the balance of 30.88 checked below.
    EXPECT_FALSE(cobro.AgregarPago(TMetodoPago::ZTEfectivo, QStringLiteral("300")));
    TDatosDelCobro datos;
    datos.InfoExtra = QStringLiteral("Entregar en la tarde");
    datos.CuentaBanco = 2;
    const TVenta v = venta.Venta(datos);
    ASSERT_EQ(v.Lineas.size(), 1);
    EXPECT_EQ(v.Lineas[0].Codigo, QStringLiteral("1"));
    EXPECT_EQ(v.Lineas[0].Nombre, QStringLiteral("Refresco"));
    EXPECT_EQ(v.Lineas[0].Cantidad, 2);
    EXPECT_EQ(v.Lineas[0].PrecioBruto, 116);
    EXPECT_DOUBLE_EQ(v.Total, 269.12);
    EXPECT_EQ(v.Iva, 16);
    EXPECT_EQ(v.Cliente, 8);
    EXPECT_EQ(v.TipoPagoCliente, QStringLiteral("Semanal"));
    EXPECT_EQ(v.Vendedor, 4);
    EXPECT_EQ(v.Almacen, 11);
    EXPECT_EQ(v.Monedero, QStringLiteral("MN0001"));
    EXPECT_EQ(v.Remision, 15);
    ASSERT_EQ(v.Pagos.size(), 1);
    EXPECT_DOUBLE_EQ(v.Balance, 30.88);
    EXPECT_EQ(v.InfoExtra, QStringLiteral("Entregar en la tarde"));
    EXPECT_EQ(v.CuentaBanco, 2);
    EXPECT_EQ(v.DescuentoGeneralCantidad, 0);

    // The next sale keeps the warehouse and the salesperson, and nothing else.
    venta.Reiniciar();
    EXPECT_EQ(venta.Lineas(), 0);
    // The payment panel goes with the finished sale, so the reference taken from AbrirCobro must
    // not be used from here on.
    EXPECT_EQ(venta.Cobro(), nullptr);
    EXPECT_EQ(venta.IdCliente(), 0);
    EXPECT_TRUE(venta.Monedero().isEmpty());
    EXPECT_EQ(venta.Remision(), 0);
    EXPECT_EQ(venta.Totales().Total, 0);
    EXPECT_EQ(venta.AlmacenDeVenta(), 11);
    EXPECT_EQ(venta.Vendedor(), 4);
}

// A stored document's lines loaded into the sale are priced from the first, as a new sale would
// price them.
TEST_F(VentaEnCursoTest, LasLineasDeUnDocumentoGuardado)
{
    TVentaEnCurso escaneada;
    Codigos(escaneada, {"7501", "2*3", "0"});
    QList<TLineaNueva> documento;
    // Only code, name, quantity, price and discount travel, as a stored document would hold them;
    // taxes and totals have to be worked out again on loading.
    for (const TLineaVenta& linea : escaneada.LineasDeVenta())
        documento.append({linea.Codigo, linea.Nombre, linea.Cantidad, linea.PrecioBruto, linea.Descuento});
    TVentaEnCurso cargada;
    // A line already in the sale, to show that loading replaces what was there: three lines are
    // expected afterwards, not four.
    Codigos(cargada, {"3"});
    cargada.CargarLineas(documento);
    ASSERT_EQ(cargada.Lineas(), 3);
    // The article is found again from the stored code, so the loaded line is tied to its product
    // just as a scanned one is.
    EXPECT_EQ(cargada.Renglon(1).Producto, 3);
    EXPECT_TRUE(cargada.Renglon(2).EsGenerico());
    EXPECT_EQ(cargada.Totales().Total, escaneada.Totales().Total);
    EXPECT_EQ(cargada.Totales().PartidasIVA, escaneada.Totales().PartidasIVA);
    // Counts units and not lines: 1 + 2 + 1, the generic line included.
    EXPECT_EQ(cargada.Articulos(), 4);
}
