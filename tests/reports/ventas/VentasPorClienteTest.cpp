/*
 * Runs the sales by customer report in each of its kinds and reads the resulting datasets column
 * by column. The data of SetUp separates the cases: a customer with category and lines, one with a
 * note but no lines, one who never bought, one who bought only outside the period, and a note
 * without customer. Every check follows a run, since choosing another kind is followed by correr
 * before columna reads that kind's dataset.
 */
#include "support/Control.h"
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepVentasPorCliente.h"

#include <QRadioButton>

using zant::test::Control;

namespace {

class VentasPorCliente : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'Mayoristas')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, Categoria, Direccion) VALUES (1, 'Ana', 1, 'Calle 1')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, Categoria) VALUES (2, 'Beto', 0)");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (3, 'Nunca Compra')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (4, 'Fuera del Periodo')");
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        producto(1, "Arroz", 20, 10, 1);
        nota(1, 1, 100, "2024-01-10 10:00:00");
        linea(1, 1, 5, 100, 10, "2024-01-10 10:00:00");
        // Beto's note has no product lines, so he counts where notes are read and is absent from
        // the family and detailed kinds.
        nota(2, 2, 40, "2024-01-11 10:00:00");
        nota(3, 0, 70, "2024-01-12 10:00:00"); // no customer
        linea(3, 1, 3, 70, 10, "2024-01-12 10:00:00");
        nota(4, 4, 500, "2023-11-01 10:00:00");
    }
    // Writes only the note's header; its product lines need a separate call to linea with the same
    // Id.
    void nota(int id, int cliente, double total, const QString& fecha)
    {
        exec("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Tipo, Fecha) VALUES (:i, :c, :t, 'Venta', :f)",
             {{"i", id}, {"c", cliente}, {"t", total}, {"f", fecha}});
    }
};

TEST_F(VentasPorCliente, EachKindListsTheCustomersAsItShould)
{
    EXPECT_EQ(TFrmRepVentasPorCliente::TextoDelPeriodo(QDate(2024, 1, 1), QDate(2024, 1, 31)), " Del 01/ene/2024 Al 31/ene/2024");
    TFrmRepVentasPorCliente p;
    const QString general = correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(general.contains("Reporte de Ventas Por Cliente"));
    EXPECT_TRUE(general.contains("Mayoristas"));
    // The category 0 first, then 1; the note without a customer is out.
    EXPECT_EQ(columna(p, "FDVentasXCliente", "Cliente"), (QStringList{"Beto", "Ana"}));
    // Row 1 is Ana, the one customer with an address. value() gives an empty text when the row is
    // missing, so the check fails instead of reading past the end.
    EXPECT_EQ(columna(p, "FDVentasXCliente", "DIreccionCompleta").value(1), "Calle 1");

    Control<QRadioButton>(p, "ChkMensual")->setChecked(true);
    correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // Whoever never bought once without month; whoever bought only outside the period not at all.
    EXPECT_EQ(columna(p, "DSVentasxMes", "ClienteNom"), (QStringList{"Ana", "Beto", "Nunca Compra"}));
    // The month comes as a number, "1" for January, in the same row order as the names above.
    EXPECT_EQ(columna(p, "DSVentasxMes", "mes"), (QStringList{"1", "1", ""}));

    Control<QRadioButton>(p, "ChkFamilia")->setChecked(true);
    const QString familias = correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(familias.contains("Del 01/ene/2024 Al 31/ene/2024")) << familias.toStdString();
    // The sale without customer is kept here, unlike in the general kind, and its empty name sorts
    // before "Ana".
    EXPECT_EQ(columna(p, "DSPorFamilia", "NomCliente"), (QStringList{"", "Ana"}));
    EXPECT_EQ(columna(p, "DSPorFamilia", "Total"), (QStringList{"70", "100"}));

    Control<QRadioButton>(p, "ChkDetallado")->setChecked(true);
    correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(columna(p, "DSDetallado", "NCliente"), (QStringList{"", "Ana"}));
    // Quantities of the lines, 3 for the sale without customer and 5 for Ana.
    EXPECT_EQ(columna(p, "DSDetallado", "SumaCantidad"), (QStringList{"3", "5"}));
}

} // namespace
