// Alba's payment of 250 on 12/03/2024 over her notes 10 (150) and 11 (100), and one of February.

#include "reports/ventas/ReportesVentasFixture.h"

#include "reports/caja/RepPagosCreditos.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace pagos_creditos_test {

// Checks the credit payments report against rows written straight into the tables. SetUp stores
// each payment's heading in Tbl_App_SaldosCredito and its split per note in tbl_app_kardexcredito,
// whose Saldo holds the heading's Id. Each test then builds its own screen, runs it over a range
// of dates with correr and looks at the dataset's columns, the printed text or the finished
// document.
class PagosCreditos : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (1, 'Alba')");
        exec("INSERT INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha, InfoExtra) VALUES "
             "(5, 1, 250, '2024-03-12 10:00:00', ''), (4, 1, 80, '2024-02-20 10:00:00', '')");
        exec("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, Cantidad, Fecha, Status, TipoPago, Referencia) VALUES "
             "(5, 1, 10, 1, 150, '2024-03-12 10:00:00', 'Abono', 'Efectivo', 'R-1'), "
             "(5, 2, 11, 1, 100, '2024-03-12 10:00:00', 'Liquidado', 'Efectivo', 'R-1'), "
             "(4, 1, 10, 1, 80, '2024-02-20 10:00:00', 'Abono', 'Efectivo', '')");
    }
};

TEST_F(PagosCreditos, APaymentOverTwoNotesHasOneHeadingAndALinePerNote)
{
    TFrmRepPagosCreditos pantalla;
    const QString texto = correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(columna(pantalla, "DSPagosCredito", "Documento"), (QStringList{"10", "11"}));
    // A.Cantidad is the whole payment and repeats on each of its lines, while B.Cantidad is the
    // note's share: 150 + 100 = 250.
    EXPECT_EQ(columna(pantalla, "DSPagosCredito", "A.Cantidad"), (QStringList{"250", "250"}));
    EXPECT_EQ(columna(pantalla, "DSPagosCredito", "B.Cantidad"), (QStringList{"150", "100"}));
    EXPECT_EQ(columna(pantalla, "DSPagosCredito", "A.Id"), (QStringList{"5", "5"}));
    EXPECT_EQ(texto.count("Nombre Cliente:"), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Alba"));
    EXPECT_TRUE(texto.contains("Efectivo / Ref. R-1"));
    // The payment of 80 is dated 20/02, before the range starts.
    EXPECT_FALSE(texto.contains("$80.00"));
}

TEST_F(PagosCreditos, Dorado)
{
    TFrmRepPagosCreditos pantalla;
    // Starting in February brings in both payments, the one without a reference too.
    correr(pantalla, QDate(2024, 2, 1), QDate(2024, 3, 31));
    CompararConDorados(QStringLiteral("PagosCreditos"), DocumentoDe(pantalla.Reporte()));
}

} // namespace pagos_creditos_test
} // namespace zant::test
