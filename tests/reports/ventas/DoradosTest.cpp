// The golden files of the sales reports: each template run from its screen, with the option that
// picks it, over October 2024 of one small shop: a cash sale of two hammers, a sale on credit of
// nails, a purchase, an adjustment and a price change.

#include "ReportesVentasFixture.h"

#include "reports/ventas/RepComVendedores.h"
#include "reports/ventas/RepTopVentas.h"
#include "reports/ventas/RepVentas.h"
#include "reports/ventas/RepVentasPorCliente.h"
#include "reports/ventas/RepVentasProveedor.h"
#include "reports/ventas/RepVentasXFamilia.h"
#include "reports/ventas/RepVentasXProducto.h"
#include "reports/ventas/RepVentasXVendedor.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// The case type takes the fixture as its template argument and the fixture takes the case type as
// its parameter, so the class has to be declared before the alias and defined after it.
class DoradosReportes;
using CasoDeReportes = CasoDorado<DoradosReportes>;

// The parameter comes through WithParamInterface because the first base already is a test fixture;
// TestWithParam would bring in a second one. The helpers that the table of cases calls are public,
// as its lambdas stand outside the class.
class DoradosReportes : public ReportesVentasFixture, public ::testing::WithParamInterface<CasoDeReportes>
{
public:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        // Comes before the updates below, which change product rows that this method does not
        // insert itself.
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        exec(QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Truper'), (2, 'Aceros del Norte')"));
        exec(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (2, 'Fijación')"));
        // Product 1 goes to supplier 1, Truper, and product 2 to supplier 2, Aceros del Norte.
        // Renglon relies on this when it writes the product code as the supplier too.
        exec(QStringLiteral("UPDATE tbl_app_productos SET Proveedor = Id"));
        exec(QStringLiteral("UPDATE tbl_app_productos SET Familia = 2 WHERE Id = 2"));
        // Note 31 in cash, without customer: two hammers; note 32 on credit to Ferretería Juárez, unpaid:
        // 25 kg of nails. Both sold by Pedro Luna at 5 % commission.
        Nota(31, 0, 232, 200, QStringLiteral("2024-10-15 10:30:00"), 0);
        // The line has to add up to its note: 2 x 100 = 200 before IVA and 200 x 1.16 = 232 with
        // it, the subtotal and total passed to Nota.
        Renglon(31, 1, QStringLiteral("Martillo de uña 16 oz"), 2, 100, 60, QStringLiteral("2024-10-15 10:30:00"), 48);
        // Likewise 25 x 2 = 50 and 50 x 1.16 = 58.
        Nota(32, 7, 58, 50, QStringLiteral("2024-10-16 12:00:00"), 1);
        Renglon(32, 2, QStringLiteral("Clavo para madera 2 in"), 25, 2, 1, QStringLiteral("2024-10-16 12:00:00"), 475);
        // The whole 58 is still owed, so saldo equals Cantidad.
        exec(QStringLiteral("INSERT INTO tbl_app_credito (Cliente, Documento, Cantidad, saldo, Pagado) VALUES (7, 32, 58, 58, 0)"));
        // ExAct is the stock after each movement, and the hammer's movements must chain by date:
        // 50 after this purchase, 48 after the sale of two and 47 after the adjustment of -1.
        exec(QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Fecha, Tipo, Saldo, Usuario, ExAct) "
                            "VALUES (1, :n, 10, '2024-10-14 09:00:00', 'Compra', 5, 1, 50)"),
             {{QStringLiteral("n"), QStringLiteral("Martillo de uña 16 oz")}});
        exec(QStringLiteral("INSERT INTO tbl_app_kardexajustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, ExAct) "
                            "VALUES (1, :n, -1, '2024-10-16 18:00:00', 'Ajuste', 1, 47)"),
             {{QStringLiteral("n"), QStringLiteral("Martillo de uña 16 oz")}});
        // The same 100 and 60 that the hammer's sale line uses as price before IVA and as cost.
        exec(QStringLiteral("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, Usuario, Modulo) VALUES "
                            "(1, '2024-10-14 09:05:00', 'Precio1', 100, 1, 'Productos'), "
                            "(1, '2024-10-14 09:05:00', 'Costo', 60, 1, 'Productos')"));
    }

    // Picks the option `nombre` of the screen (a radio or check box, by its name).
    template <typename Caja = QRadioButton>
    static void Marcar(QWidget& pantalla, const char* nombre)
    {
        // The type must be that of the control, and radio button is the default. The calls below
        // keep the default, so the options named Chk... are looked up as radio buttons too; a
        // check box needs Marcar<QCheckBox>.
        Control<Caja>(pantalla, nombre)->setChecked(true);
    }

    // The screen's run over October 2024.
    static TDocumentoImpreso Correr(TFrmReporte& pantalla)
    {
        // Both dates are set before the action is triggered, and the document is read straight
        // afterwards, so the run has to be complete when trigger returns. An option must be picked
        // before calling this.
        Control<QDateEdit>(pantalla, "Fecha1")->setDate(QDate(2024, 10, 1));
        Control<QDateEdit>(pantalla, "Fecha2")->setDate(QDate(2024, 10, 31));
        Control<QAction>(pantalla, "AcActualizar")->trigger();
        return DocumentoDe(pantalla.Reporte());
    }

    // Builds a new screen for each document, so no option carries over from another case. Without
    // `opcion` the report comes out as the screen opens. The screen is gone on return; only the
    // printed document outlives it.
    template <typename Pantalla>
    static TDocumentoImpreso Reporte(const char* opcion = nullptr)
    {
        Pantalla pantalla;
        if (opcion) Marcar(pantalla, opcion);
        return Correr(pantalla);
    }

    // The products' movements of both products, of the kind `opcion`.
    static TDocumentoImpreso Movimientos(const char* opcion)
    {
        TFrmRepVentasXProducto pantalla;
        for (const char* codigo : {"1", "2"}) {
            auto* caja = Control<QLineEdit>(pantalla, "Edit7");
            caja->setText(QString::fromLatin1(codigo));
            // setText only fills the box; pressing Return is what enters the code, so it is needed
            // once per product.
            QTest::keyClick(caja, Qt::Key_Return);
        }
        Marcar(pantalla, opcion);
        return Correr(pantalla);
    }

private:
    // The IVA amount is the difference of the two totals: 232 - 200 = 32 for note 31 and 58 - 50 =
    // 8 for note 32. `credito` also decides Efectivo, which is 0 on credit and the full total in
    // cash. User 1 and salesperson 6 are fixed.
    void Nota(int id, int cliente, double total, double subtotal, const QString& fecha, int credito)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Cliente, Total, SubTotal, TotalIVA, Iva, Efectivo, Fecha, "
                            "Tipo, Credito, Usuario, Vendedor, Mercadotecnia) VALUES (:i, :c, :t, :s, :iva, 16, :e, :f, "
                            "'Venta', :cr, 1, 6, 'Radio')"),
             {{QStringLiteral("i"), id}, {QStringLiteral("c"), cliente}, {QStringLiteral("t"), total},
              {QStringLiteral("s"), subtotal}, {QStringLiteral("iva"), total - subtotal},
              {QStringLiteral("e"), credito ? 0 : total}, {QStringLiteral("f"), fecha}, {QStringLiteral("cr"), credito}});
    }
    // A line of `cantidad` at `precioSIVA` before IVA, its cost with IVA, sold by Pedro Luna.
    void Renglon(int nota, int codigo, const QString& nombre, double cantidad, double precioSIVA, double costo,
                 const QString& fecha, double existencia)
    {
        // 1.16 adds the 16 % that the statement writes in Iva; the two must change together, and
        // so must the 1.16 in the unit price below.
        const double importe = cantidad * precioSIVA * 1.16;
        // Some placeholders appear twice: :imp fills Subtotal and Total, and :c fills Codigo and
        // Proveedor. The commission is 5 % of the amount with IVA: 232 x 0.05 = 11.60 for the
        // hammers and 58 x 0.05 = 2.90 for the nails.
        exec(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, SubTotalIVA, Iva, TotalIVA, "
                            "PrecioSIVA, Precio, Subtotal, Total, Costo, Proveedor, Vendedor, Comision, Unidad, Usuario, "
                            "Fecha, Tipo, ExAct) VALUES (:s, :c, :n, :q, :sin, 16, :ti, :ps, :p, :imp, :imp, :co, :c, 6, "
                            ":com, :u, 1, :f, 'Venta', :ex)"),
             {{QStringLiteral("s"), nota}, {QStringLiteral("c"), codigo}, {QStringLiteral("n"), nombre},
              {QStringLiteral("q"), cantidad}, {QStringLiteral("sin"), cantidad * precioSIVA},
              {QStringLiteral("ti"), importe - cantidad * precioSIVA}, {QStringLiteral("ps"), precioSIVA},
              {QStringLiteral("p"), precioSIVA * 1.16}, {QStringLiteral("imp"), importe}, {QStringLiteral("co"), costo},
              {QStringLiteral("com"), importe * 0.05}, {QStringLiteral("u"), codigo == 1 ? "pza" : "kg"},
              {QStringLiteral("f"), fecha}, {QStringLiteral("ex"), existencia}});
    }
};

// Pairs the name of a golden document with the way to print it. One screen can give several:
// TFrmRepVentas gives three, depending on the option. The lambdas ignore the fixture they receive
// because the helpers are static, yet they need the rows its SetUp has written.
const CasoDeReportes kDorados[] = {
    {"Ventas", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentas>(); }},
    {"DesgloseIVA", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentas>("rbiva"); }},
    {"DesgloseIVAPorProducto", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentas>("RbPorP"); }},
    {"VentasXFamilia", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasXFamilia>(); }},
    {"GananciasXProveedor",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasXFamilia>("RbProveedor"); }},
    {"GananciasXVendedor",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasXFamilia>("RbVendedor"); }},
    {"VentasXCliente", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasPorCliente>(); }},
    {"VentasxClienteDetallado",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasPorCliente>("ChkDetallado"); }},
    {"VentasxClientexFamilia",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasPorCliente>("ChkFamilia"); }},
    {"VentasxClientexMes",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasPorCliente>("ChkMensual"); }},
    {"VentasXVendedor", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasXVendedor>(); }},
    {"VentasXVendedorOrden2",
     [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepVentasXVendedor>("RbOp2"); }},
    {"VentasXProveedor", [](DoradosReportes&) { return DoradosReportes::Reporte<TRepVentasProveedor>(); }},
    {"ComVendedores", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepComVendedores>(); }},
    {"TopVentas", [](DoradosReportes&) { return DoradosReportes::Reporte<TFrmRepTopVentas>(); }},
    {"VentasXProducto", [](DoradosReportes&) { return DoradosReportes::Movimientos("chktodos"); }},
    {"KardexMovimientos", [](DoradosReportes&) { return DoradosReportes::Movimientos("Chkmov"); }},
    {"VentasProdxVendedor", [](DoradosReportes&) { return DoradosReportes::Movimientos("ChkVentasVendedor"); }},
    {"CambiosPreciosyCostos", [](DoradosReportes&) { return DoradosReportes::Movimientos("ChkCambios"); }},
};

// GoogleTest builds a new fixture for each case, so SetUp has written the shop before `imprimir`
// runs.
TEST_P(DoradosReportes, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

// The last argument names each case, so that a single template can be picked by a test filter
// instead of by its index.
INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosReportes, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
