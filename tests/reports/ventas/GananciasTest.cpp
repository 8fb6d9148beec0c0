/*
 * Checks the profit report grouped by family and by supplier, its option to ignore credit sales,
 * and the choice of template in its settings. The fixture writes four product lines that differ in
 * what should keep them in or out: a cash note, a credit note, a missing note and a price of zero.
 * The tests run the screen and search its printed text, in part line by line through a small
 * helper. The settings test prints nothing and only asks which template is chosen.
 */
#include "support/Control.h"
#include "ReportesVentasFixture.h"

#include "reports/ReporteConf.h"
#include "reports/ventas/RepVentasXFamilia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using zant::test::Control;
using zant::test::Controles;

namespace {

class Ganancias : public zant::test::ReportesVentasFixture
{
protected:
    // Returns the first line that contains the text anywhere, not just at its start. If there is
    // none the result is empty, so a following contains() fails the check instead of breaking the
    // test.
    static QString renglon(const QString& texto, const QString& inicio)
    {
        for (const QString& l : texto.split(QStringLiteral("\r\n")))
            if (l.contains(inicio)) return l;
        return {};
    }
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Lacteos')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Lala')");
        // Price 116 and cost 58 both include 16 % VAT, which makes 100 and 50 before it.
        producto(1, "Leche", 116, 58, 1, 1);
        producto(2, "Suelto", 10, 5); // no family, no supplier
        exec("INSERT INTO tbl_app_saldos (Id, Total, Fecha, Tipo, Credito) VALUES (1, 232, '2024-01-10 10:00:00', 'Venta', 0)");
        exec("INSERT INTO tbl_app_saldos (Id, Total, Fecha, Tipo, Credito) VALUES (2, 10, '2024-01-10 10:00:00', 'Venta', 1)");
        // Note 1 cash: two units of milk at 116 (100 before VAT), note 2 on credit, note 9 gone.
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, Subtotal, Costo, Fecha, Tipo, Usuario) "
             "VALUES (1, 1, 'Leche', 2, 116, 100, 16, 232, 58, '2024-01-10 10:00:00', 'Venta', 1)");
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, Subtotal, Costo, Fecha, Tipo, Usuario) "
             "VALUES (2, 2, 'Suelto', 1, 10, 8.62, 16, 10, 5, '2024-01-10 10:00:00', 'Venta', 1)");
        // Note 9 has no row in tbl_app_saldos, so this line is found only while the report does
        // not depend on the note.
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, Subtotal, Costo, Fecha, Tipo, Usuario) "
             "VALUES (9, 2, 'Suelto', 3, 10, 8.62, 16, 30, 5, '2024-01-11 10:00:00', 'Venta', 1)");
        // A gift: price 0, in no grouping.
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, Subtotal, Costo, Fecha, Tipo, Usuario) "
             "VALUES (1, 1, 'Leche', 7, 0, 0, 16, 0, 58, '2024-01-10 10:00:00', 'Venta', 1)");
    }
};

TEST_F(Ganancias, EachGroupingSumsThePricedLinesOfThePeriod)
{
    TFrmRepVentasXFamilia pantalla;
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbUsuarios")->currentText(), "Todos");
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "Rbxfamilia")->isChecked());
    const QString familia = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(familia.contains("Familia: Lacteos")) << familia.toStdString();
    EXPECT_TRUE(familia.contains("Familia:\r\n")) << familia.toStdString(); // no family first, under an empty name
    EXPECT_TRUE(renglon(familia, "Leche").contains("$232.00  $116.00")); // (116 - 58) x 2
    // 2 units of milk + 1 + 3 loose ones = 6; the gift would make it 13. The space before the 6
    // keeps it from matching the end of a longer number.
    EXPECT_TRUE(renglon(familia, "Total General").contains(" 6")); // the gift's 7 units nowhere

    Control<QRadioButton>(pantalla, "RbAntesIva")->setChecked(true);
    const QString antes = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // 2 x 100 sold, 2 x (100 - 58 / 1.16) = 2 x 50 gained
    EXPECT_TRUE(renglon(antes, "Leche").contains("$200.00  $100.00")) << antes.toStdString();

    Control<QRadioButton>(pantalla, "RbProveedor")->setChecked(true);
    const QString proveedor = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(proveedor.contains("Proveedor: Lala")) << proveedor.toStdString();
    EXPECT_TRUE(proveedor.contains("Global"));
    // The family also shows up when grouping by supplier.
    EXPECT_TRUE(proveedor.contains("Lacteos"));
}

TEST_F(Ganancias, IgnoringCreditDropsCreditNotesAndLinesWithoutANote)
{
    TFrmRepVentasXFamilia pantalla;
    Control<QCheckBox>(pantalla, "CBVentasCredito")->setChecked(true);
    const QString texto = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(texto.contains("Leche"));
    // Suelto was sold only on note 2, on credit, and on the missing note 9, so its absence proves
    // that both were dropped.
    EXPECT_FALSE(texto.contains("Suelto")) << texto.toStdString();
    Control<QCheckBox>(pantalla, "CBVentasCredito")->setChecked(false);
    // indiceusuarios gives the row of the combo box for a user id. All the lines belong to user 1,
    // so choosing that user must not lose any.
    Control<QComboBox>(pantalla, "CmbUsuarios")->setCurrentIndex(pantalla.indiceusuarios.indexOf(1));
    EXPECT_TRUE(correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31)).contains("Suelto"));
}

TEST_F(Ganancias, TheSettingsOfBothFamilyChoicesActOnOneTemplate)
{
    TFrmRepVentasXFamilia pantalla;
    // The two lists go by position, and the first two choices share one file. The dialog points to
    // the screen and is declared after it, so it is destroyed first.
    std::unique_ptr<TFrmReporteConf> conf(new TFrmReporteConf(&pantalla, {"Familia", "Familia Antes de IVA", "Proveedor", "Vendedor"},
                                                              {"VentasXFamilia.fr3", "VentasXFamilia.fr3", "GananciasXProveedor.fr3", "GananciasXVendedor.fr3"}));
    // Stops here if a choice is missing, since the lines below index up to 3. Four buttons also
    // show that the two choices with the same file were not merged.
    ASSERT_EQ(Controles<QRadioButton>(conf, "Modificacion").size(), 4);
    EXPECT_EQ(Controles<QRadioButton>(conf, "Modificacion")[1]->text(), "Familia Antes de IVA");
    Controles<QRadioButton>(conf, "Modificacion")[1]->setChecked(true);
    EXPECT_EQ(conf->PlantillaElegida(), "VentasXFamilia.fr3");
    Controles<QRadioButton>(conf, "Modificacion")[3]->setChecked(true);
    EXPECT_EQ(conf->PlantillaElegida(), "GananciasXVendedor.fr3");
}

} // namespace
