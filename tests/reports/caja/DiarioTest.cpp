// Ana's day, 04/03/2024: a cash note, a credit note with a down payment, a layaway with its down
// payment and two payments on it, a credit payment and a note of the day before cancelled today;
// Beto sells too.

#include "reports/ventas/ReportesVentasFixture.h"

#include "reports/caja/RepDiario.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace zant::test {
namespace diario_test {

// Checks the daily report of one cashier, section by section and in its grand total. The fixture
// spreads a day's movements over the tables for sales, layaways, credit and cancellations, and
// logs Ana in, so a new screen opens on her. Most amounts are read from the printed text by their
// label, and some columns straight from the data sets. The first test reuses one screen for Ana,
// for everyone and for Beto, so the combo must be changed before each new run.
const QDate kDia(2024, 3, 4);

class Diario : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (2, 'Ana', 'ana'), (3, 'Beto', 'beto')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (1, 'Alba')");
        // Note 2 is on credit, so it counts for its down payment, 100 + 50 = 150, and not for its
        // total of 500.
        exec("INSERT INTO tbl_app_saldos (Id, Total, Cambio, EfectivoPagado, Tarjeta, Cheque, Fecha, Tipo, Credito, Cliente, Usuario) VALUES "
             "(1, 116, 0, 116, 0, 0, '2024-03-04 09:00:00', 'Venta', 0, 0, 2), "
             "(2, 500, 0, 100, 50, 0, '2024-03-04 10:00:00', 'Venta', 1, 1, 2), "
             "(3, 1000, 0, 1000, 0, 0, '2024-03-04 11:00:00', 'Venta', 0, 0, 3)");
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, SubTotal, Total, Fecha, Tipo, Usuario) VALUES "
             "(1, 10, 'Chocolate', 4, 20, 80, 80, '2024-03-04 09:00:00', 'Venta', 2), "
             "(1, 11, 'Caramelos', 2, 18, 36, 36, '2024-03-04 09:00:00', 'Venta', 2), "
             "(2, 12, 'Pastel', 1, 500, 500, 500, '2024-03-04 10:00:00', 'Venta', 2), "
             "(3, 12, 'Pastel', 2, 500, 1000, 1000, '2024-03-04 11:00:00', 'Venta', 3)");
        exec("INSERT INTO tbl_app_saldosapartados (Id, Total, Cambio, Efectivo, Tarjeta, Cheque, Fecha, Cliente, Usuario) VALUES "
             "(1, 300, 0, 60, 0, 0, '2024-03-04 12:00:00', 1, 2)");
        exec("INSERT INTO tbl_app_kardexapartados (Saldo, Codigo, Nombre, Cantidad, SubTotal, Total, Fecha, Usuario) VALUES "
             "(1, 13, 'Bicicleta', 1, 300, 300, '2024-03-04 12:00:00', 2)");
        // With the down payment these settle the layaway: 60 + 40 + 200 = 300. Only the "Abono" of
        // 40 is expected under the payments label; the "Liquidacion" of 200 is not part of it.
        exec("INSERT INTO tbl_app_saldospagosapartados (Apartado, Cliente, Fecha, Total, Cambio, Tipo, Usuario) VALUES "
             "(1, 1, '2024-03-04 13:00:00', 40, 0, 'Abono', 2), (1, 1, '2024-03-04 14:00:00', 200, 0, 'Liquidacion', 2)");
        // The debt is what the down payment left, 500 - 150 = 350, and the balance is 350 - 120 =
        // 230 after the credit payment inserted next. The figures are stored, not derived, so they
        // must be changed together.
        exec("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, Pagado) VALUES (1, 1, 2, 350, 230, '2024-03-04 10:00:00', 0)");
        exec("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, Cantidad, Fecha, Usuario) VALUES "
             "(1, 1, 2, 1, 120, '2024-03-04 15:00:00', 2)");
        // Sold on the 3rd and cancelled on the 4th: it shows up in the report of the 4th, so the
        // cancellation date decides.
        exec("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Fecha, FechaCancelacion, Cliente, Usuario) VALUES "
             "(7, 90, '2024-03-03 18:00:00', '2024-03-04 16:00:00', 0, 2)");
        // Must be set before a screen is constructed, since the user combo takes its initial
        // selection from the session.
        sesion.ConfUsuario = 2;
    }
    // The amount printed after `etiqueta`.
    static QString tras(const QString& texto, const QString& etiqueta)
    {
        const int i = texto.indexOf(etiqueta);
        if (i < 0) return {};
        return texto.mid(i + etiqueta.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
};

TEST_F(Diario, TheCashiersDayAndItsGrandTotal)
{
    TFrmRepDiario pantalla;
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbUsuarios")->currentText(), "Ana");
    const QString texto = correr(pantalla, kDia, kDia);
    EXPECT_EQ(tras(texto, "Total de Ventas al Contado:"), "$116.00") << texto.toStdString();
    EXPECT_EQ(tras(texto, "Total de Enganches y Anticipos a Crédito:"), "$150.00");
    EXPECT_EQ(tras(texto, "Total de Enganches(Anticipos) en Apartados:"), "$60.00");
    EXPECT_EQ(tras(texto, "Total de Abonos a Apartados:"), "$40.00");
    EXPECT_EQ(tras(texto, "Total de Abonos a Credito:"), "$120.00");
    EXPECT_EQ(tras(texto, "Total de Cancelaciones:"), "$90.00");
    // The sum is 116 + 150 + 60 + 40 + 120 = 486. The 90 cancelled is neither added nor
    // subtracted, and the layaway's settlement of 200 is left out.
    EXPECT_EQ(tras(texto, "Total General:"), "$486.00");
    EXPECT_EQ(columna(pantalla, "DSPAgosCreditos", "Saldocred"), QStringList{"230"});
    // Two rows for the one cash note, one per product line; the note id is therefore repeated in
    // the next check.
    EXPECT_EQ(columna(pantalla, "DSVentasContado", "B.SubTotal"), (QStringList{"80", "36"}));
    EXPECT_EQ(columna(pantalla, "DSVentasContado", "A.Id"), (QStringList{"1", "1"}));

    // "Todos" lifts the restriction from every section.
    auto* usuarios = Control<QComboBox>(pantalla, "CmbUsuarios");
    usuarios->setCurrentIndex(0);
    const QString todos = correr(pantalla, kDia, kDia);
    EXPECT_EQ(tras(todos, "Total de Ventas al Contado:"), "$1,116.00");
    // Beto's cash note is the only difference from Ana's total: 486 + 1000 = 1486.
    EXPECT_EQ(tras(todos, "Total General:"), "$1,486.00");
    EXPECT_EQ(columna(pantalla, "FDVentasFamilia", "SubTotalVentas").size(), 3);
    // Beto sold nothing else: his own report has only his cash note.
    usuarios->setCurrentIndex(usuarios->findText("Beto"));
    const QString beto = correr(pantalla, kDia, kDia);
    EXPECT_EQ(tras(beto, "Total General:"), "$1,000.00");
    // A section without rows disappears with its heading, rather than printing a zero.
    EXPECT_FALSE(beto.contains("Cancelaciones"));
}

TEST_F(Diario, TheRangeKeepsItsTwoSeparators)
{
    TFrmRepDiario pantalla;
    // The fixture has no movements in January, so this also shows that the date heading prints on
    // an empty report.
    const QString texto = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(texto.contains("Del 01//ene/2024 al 31//ene/2024")) << texto.toStdString();
}

TEST_F(Diario, Dorado)
{
    TFrmRepDiario pantalla;
    correr(pantalla, kDia, kDia);
    CompararConDorados(QStringLiteral("Diario"), DocumentoDe(pantalla.Reporte()));
}

} // namespace diario_test
} // namespace zant::test
