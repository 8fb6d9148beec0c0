// The simplified cash cut over one day of two cashiers: Ana sells product 10 at two prices, Beto
// product 11 and gives a line of change; the cut of everyone and of Ana alone, read from the pages.

#include "RenglonesDelReporte.h"

#include "reports/caja/RepCorteCajaSimplificado.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace corte_caja_simplificado_test {

// Checks the simplified cash cut, which combines product lines, totals per user and amounts per
// payment method. The product and user figures follow the kardex lines, while the payment figures
// follow the saldos rows, and the fixture writes those two tables independently through its two
// helpers. A test picks a user in the combo, sets the ordering or exclusion controls, runs the
// report for a day and then reads data sets and printed text. The same screen can be run again
// after changing a control, and each run is read before the next one.
const QDate kDia(2024, 3, 4);

class CorteCajaSimplificado : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (2, 'Ana', 'ana'), (3, 'Beto', 'beto')");
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Dulces')");
        producto(10, "Chocolate", 20, 10, 1);
        producto(11, "Caramelos", 50, 30);
        renglon(2, 10, "Chocolate", 20, 3, 60, "Venta", "2024-03-04 09:00:00");
        renglon(2, 10, "Chocolate", 18, 2, 36, "Venta", "2024-03-04 10:00:00");
        renglon(3, 11, "Caramelos", 50, 1, 50, "Venta", "2024-03-04 11:00:00");
        // A line of kind "Cambio" separates two totals: the products leave it out, 60 + 36 + 50 =
        // 146, while the users' totals include it, 96 + 60 = 156.
        renglon(3, 11, "Caramelos", 10, 1, 10, "Cambio", "2024-03-04 12:00:00");
        renglon(2, 10, "Chocolate", 20, 9, 180, "Venta", "2024-03-05 09:00:00"); // the next day
        nota(2, 96, 96, 0, "2024-03-04 10:00:00");
        // The cash and card amounts are what the payment section adds up, not the total of 80:
        // cash gives 96 + 20 = 116 and card 0 + 30 = 30.
        nota(3, 80, 20, 30, "2024-03-04 11:00:00");
        nota(2, 500, 500, 0, "2024-03-05 09:00:00");
    }

    // Inserts one kardex line. The subtotal is bound to both SubTotal and Total and is not
    // computed from price and quantity, so the caller must pass a matching product, such as 18 × 2
    // = 36.
    void renglon(int usuario, int codigo, const QString& nombre, double precio, double cantidad, double subtotal,
                 const QString& tipo, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_kardex (Codigo, Nombre, Precio, PrecioEspecial, Cantidad, SubTotal, Total, Fecha, Tipo, Usuario) "
                            "VALUES (:c, :n, :p, 0, :q, :s, :s, :f, :t, :u)"),
             {{"c", codigo}, {"n", nombre}, {"p", precio}, {"q", cantidad}, {"s", subtotal}, {"f", fecha}, {"t", tipo}, {"u", usuario}});
    }
    // Inserts one payment row of kind "Venta" with no cheque amount, which is why the cheque
    // column is expected to be 0. Nothing links it to the kardex lines.
    void nota(int usuario, double total, double efectivo, double tarjeta, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_saldos (Total, EfectivoPagado, Tarjeta, Cheque, Fecha, Tipo, Usuario) "
                            "VALUES (:t, :e, :j, 0, :f, 'Venta', :u)"),
             {{"t", total}, {"e", efectivo}, {"j", tarjeta}, {"f", fecha}, {"u", usuario}});
    }

    // Selects a user by the exact text shown in the combo. A name that is not listed makes
    // findText return -1, which clears the selection instead of failing here.
    static void elegir(TFrmRepCorteCajaSimplificado& pantalla, const QString& usuario)
    {
        auto* lista = Control<QComboBox>(pantalla, "CmbUsuarios");
        lista->setCurrentIndex(lista->findText(usuario));
    }
    // The product lines as "code price quantity total".
    static QStringList lineas(TFrmRepCorteCajaSimplificado& pantalla)
    {
        return RenglonesDe(pantalla, "FDCorteCajaSimplificado", {"Codigo", "precio", "Cant", "Total"});
    }
};

TEST_F(CorteCajaSimplificado, ItOpensOnTheLoggedInUserWithItsControls)
{
    TFrmRepCorteCajaSimplificado pantalla;
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbUsuarios")->itemText(0), "Todos");
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbUsuarios")->currentText(), "Administrador");
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RBCant")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkUsuarios")->isChecked());
    EXPECT_EQ(pantalla.IndiceUsuarios, (QList<int>{0, 1, 2, 3}));
}

TEST_F(CorteCajaSimplificado, EveryoneLineByPriceUsersWithEveryKindAndEveryPayment)
{
    TFrmRepCorteCajaSimplificado pantalla;
    elegir(pantalla, "Todos");
    const QString texto = correr(pantalla, kDia, kDia);
    // Product 10 at two prices gives two lines; the change line is not a sale.
    EXPECT_EQ(lineas(pantalla), (QStringList{"10 20 3 60", "10 18 2 36", "11 50 1 50"}));
    EXPECT_TRUE(texto.contains("Total Ventas:")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("$146.00"));
    EXPECT_TRUE(texto.contains("Usuario: Todos"));
    // Both ends print as midnight of the same day, yet the sales from 09:00 to 11:00 are counted
    // and those of the 5th are not, so the end date covers its whole day.
    EXPECT_TRUE(texto.contains("Del 04/03/2024 00:00 Al 04/03/2024 00:00"));
    // Beto's total holds his change line.
    EXPECT_TRUE(texto.contains("Ana: $96.00"));
    EXPECT_TRUE(texto.contains("Beto: $60.00"));
    EXPECT_TRUE(texto.contains("Total: $156.00"));
    EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Efectivo"), QStringList{"116"});
    EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Tarjeta"), QStringList{"30"});
    EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Cheque"), QStringList{"0"});

    Control<QRadioButton>(pantalla, "RBNombre")->setChecked(true);
    correr(pantalla, kDia, kDia);
    // By name "Caramelos" precedes "Chocolate", although its quantity of 1 put it last in the
    // first run.
    EXPECT_EQ(columna(pantalla, "FDCorteCajaSimplificado", "Producto").first(), "Caramelos");

    // Excluding the users' totals leaves the products as they were.
    Control<QCheckBox>(pantalla, "ChkUsuarios")->setChecked(true);
    const QString sinUsuarios = correr(pantalla, kDia, kDia);
    EXPECT_FALSE(sinUsuarios.contains("Ana: "));
    EXPECT_TRUE(sinUsuarios.contains("$146.00"));
}

TEST_F(CorteCajaSimplificado, OneCashierHasHerLinesAndPaymentsAndNoUsersSection)
{
    // The exclusion box makes no difference for a single cashier: the users' section is absent
    // whether it is ticked or not, so both states must meet the same expectations.
    for (bool excluir : {false, true}) {
        SCOPED_TRACE(excluir);
        TFrmRepCorteCajaSimplificado pantalla;
        elegir(pantalla, "Ana");
        Control<QCheckBox>(pantalla, "ChkUsuarios")->setChecked(excluir);
        const QString texto = correr(pantalla, kDia, kDia);
        EXPECT_EQ(lineas(pantalla), (QStringList{"10 20 3 60", "10 18 2 36"}));
        EXPECT_TRUE(texto.contains("$96.00"));
        EXPECT_TRUE(texto.contains("Usuario: Ana"));
        // The heading "Usuario: Ana" does not trip this check, because the text sought is the
        // plural.
        EXPECT_FALSE(texto.contains("Usuarios"));
        EXPECT_TRUE(columna(pantalla, "DSTotalUsuarios", "NUsuario").isEmpty());
        EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Efectivo"), QStringList{"96"});
        EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Tarjeta"), QStringList{"0"});
    }
}

TEST_F(CorteCajaSimplificado, ADayWithoutSalesIsEmpty)
{
    TFrmRepCorteCajaSimplificado pantalla;
    elegir(pantalla, "Todos");
    correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 1));
    EXPECT_TRUE(lineas(pantalla).isEmpty());
    EXPECT_TRUE(columna(pantalla, "DSTotalUsuarios", "NUsuario").isEmpty());
    // Unlike the other data sets, the payments one still returns a row when nothing was sold. Its
    // sum is blank rather than 0, so the expected list holds one empty string and is not an empty
    // list.
    EXPECT_EQ(columna(pantalla, "DSMETODOSPAGO", "Efectivo"), QStringList{""});
}

TEST_F(CorteCajaSimplificado, Dorado)
{
    TFrmRepCorteCajaSimplificado pantalla;
    elegir(pantalla, "Todos");
    correr(pantalla, kDia, kDia);
    CompararConDorados(QStringLiteral("CorteDeCajaSimplificado"), DocumentoDe(pantalla.Reporte()));
}

} // namespace corte_caja_simplificado_test
} // namespace zant::test
