// The balance sheet of today: a family's stock at cost, an asset a month old, two bank accounts
// (one never snapshotted), a liability paid down, the customers' and suppliers' balances; each
// build records its history first.

#include "RenglonesDelReporte.h"

#include "platform/text/Delphi.h"
#include "reports/caja/RepBalanceGeneral.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace balance_general_test {

// Gives each test the same small business, with amounts chosen so that every line of the sheet can
// be worked out by hand. Tests add history or change the assets before they build the sheet.
class BalanceGeneral : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Dulces'), (2, 'Abarrotes')");
        exec("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (1, 'Bodega')");
        // Dulces: 10 units here and 4 in the warehouse at cost 25; Abarrotes has no products.
        producto(10, "Chocolate", 40, 25, 1);
        // Stock is counted in two places: (10 + 4) units at a cost of 25 give the 350 that the
        // sheet must show.
        exec("UPDATE tbl_app_productos SET Existencia = 10 WHERE Id = 10");
        exec("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (10, 1, 4)");
        // 1200 over 12 months loses 100 a month. Bought on the 15th of last month, it is worth
        // 1100 on any day of this month, so it is the change of calendar month that counts and not
        // 30 days gone by.
        activo(1200, 0, 12, inicioDelMesPasado.addDays(14));
        exec("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta) VALUES (1, 'Banorte', '0101'), (2, 'Azteca', '0202')");
        // Account 2 gets no row, to show that it is still listed, with an empty balance. Account 1
        // has two, so today takes 6500 and the day before yesterday takes 5000.
        exec("INSERT INTO tbl_hist_bancos (cuenta, saldo, fecha) VALUES (1, 5000, :a), (1, 6500, :b)",
             {{"a", dia(hoy.addDays(-3))}, {"b", dia(hoy.addDays(-1))}});
        exec("INSERT INTO tbl_app_pasivos (Id, Nombre) VALUES (1, 'Préstamo')");
        exec("INSERT INTO tbl_hist_pasivos (Pasivo, Saldo, Fecha) VALUES (1, 10000, :a), (1, 9000, :b)",
             {{"a", dia(hoy.addDays(-3))}, {"b", dia(hoy.addDays(-1))}});
        // Customers owe 500 + 150 = 650, and suppliers are owed 1000 + 200 = 1200.
        exec("INSERT INTO tbl_app_credito (Cliente, Documento, Cantidad, saldo, Pagado) VALUES (1, 10, 500, 500, 0), (2, 0, 150, 150, 0)");
        exec("INSERT INTO TblCtrl_CuentasxPagar (Id, saldo) VALUES (1, 1000), (2, 200)");
    }

    // `vida` is a QVariant so that a case can store NULL, which a plain number could not express.
    void activo(double precio, double reventa, const QVariant& vida, const QDate& fecha)
    {
        exec("INSERT INTO tbl_app_activos (Nombre, Precio, PrecioReVenta, TiempoVida, Fecha) VALUES ('Refrigerador', :p, :r, :v, :f)",
             {{"p", precio}, {"r", reventa}, {"v", vida}, {"f", dia(fecha)}});
    }
    // The fixed hour lets a test make a later row of the same day by replacing the time.
    static QString dia(const QDate& fecha) { return fecha.toString("yyyy-MM-dd") + " 10:00:00"; }
    // The table name is placed in the text because it cannot be a bound parameter.
    int filas(const char* tabla) { return installation().scalar("cnn", QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(); }
    // The amount printed after `etiqueta`.
    static QString tras(const QString& texto, const QString& etiqueta)
    {
        // Takes what follows the label up to the end of that line. A missing label gives an empty
        // string, so the comparison fails with a clear difference.
        const int i = texto.indexOf(etiqueta);
        if (i < 0) return {};
        return texto.mid(i + etiqueta.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    // Read once, so the stored rows and the expected values of a test are worked out from the same
    // day.
    const QDate hoy = QDate::currentDate();
    // Going to the first of the month before stepping back avoids the short months, and 14 days
    // later is always the 15th.
    const QDate inicioDelMesPasado = QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
};

TEST_F(BalanceGeneral, TodaysSheetAndItsEstimatedEquity)
{
    TFrmRepBalanceGeneral pantalla;
    // With no stored choice it opens blank: nothing built, nothing written.
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_EQ(filas("tbl_hist_mercancias"), 0);
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 0);

    const QString texto = correr(pantalla, hoy, hoy);
    EXPECT_EQ(RenglonesDe(pantalla, "FDMercancias", {"Nombre", "ValorM"}), (QStringList{"Abarrotes ", "Dulces 350"}))
        << "a family with no products has no stock value";
    EXPECT_EQ(columna(pantalla, "FDActivos", "Valor"), QStringList{"1100"});
    // An account without history keeps its line, so the reader can see that its balance is not
    // known.
    EXPECT_EQ(RenglonesDe(pantalla, "FDBancos", {"Banco", "SaldoM"}), (QStringList{"Azteca ", "Banorte 6500"}));
    EXPECT_EQ(columna(pantalla, "FDPasivos", "SaldoM"), QStringList{"9000"});
    EXPECT_EQ(columna(pantalla, "FDCuentasXPagarXCobrar", "SaldoXCobrar"), QStringList{"650"});
    EXPECT_EQ(columna(pantalla, "FDCuentasXPagarXCobrar", "SaldoXPagar"), QStringList{"1200"});
    // 350 + 1100 + 6500 - 9000 + 650 - 1200
    EXPECT_EQ(tras(texto, "Capital Contable Estimado:"), "-$1,600.00") << texto.toStdString();
    EXPECT_EQ(tras(texto, "Cuentas Por Cobrar:"), "$650.00");
    EXPECT_EQ(tras(texto, "Cuentas Por Pagar:"), "$1,200.00");
    EXPECT_TRUE(texto.contains(zant::text::FormatDateTime("dd/mmm/yyyy", QDateTime(hoy, QTime()))));

    // One row per family with stock in a snapshot; the day's first build stores the daily
    // snapshot besides its own.
    EXPECT_EQ(filas("tbl_hist_mercancias"), 2);
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 1);
    const QString otra = correr(pantalla, hoy, hoy);
    EXPECT_EQ(tras(otra, "Capital Contable Estimado:"), "-$1,600.00");
    // The second build of the day adds only its own row, since the daily snapshot is already
    // there: 2 + 1 = 3. The accounts table gains one row a build.
    EXPECT_EQ(filas("tbl_hist_mercancias"), 3);
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 2);
    // The snapshot holds the family's Id.
    EXPECT_EQ(installation().scalar("cnn", "SELECT COUNT(*) FROM tbl_hist_mercancias WHERE familia = '1' AND total = 350").toInt(), 3);
}

TEST_F(BalanceGeneral, AnAssetLosesItsValueMonthByMonthDownToItsResalePrice)
{
    struct Caso
    {
        const char* nombre;
        double reventa;
        QVariant vida;
        QDate compra;
        // A list and not a number, so that an asset without a line, written {}, differs from one
        // that is worth "0".
        QStringList valor;
    };
    // The value stops at the resale price once the life is over: 200 after 12 months and still 200
    // after 14. A life of 0 or NULL means no loss, so 1200 remains. A purchase dated tomorrow
    // gives no line at all.
    const QList<Caso> casos{
        {"bought on the 15th of last month", 0, 12, inicioDelMesPasado.addDays(14), {"1100"}},
        {"bought today", 0, 12, hoy, {"1200"}},
        {"bought tomorrow", 0, 12, hoy.addDays(1), {}},
        {"past its life", 0, 12, hoy.addMonths(-14), {"0"}},
        {"past its life, with a resale price", 200, 12, hoy.addMonths(-14), {"200"}},
        {"at the end of its life", 200, 12, hoy.addMonths(-12), {"200"}},
        {"without a life", 0, 0, hoy.addMonths(-14), {"1200"}},
        {"with an empty life", 0, QVariant(), hoy.addMonths(-14), {"1200"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removes the asset of SetUp as well as that of the previous case, so the column holds at
        // most one value.
        exec("DELETE FROM tbl_app_activos");
        activo(1200, caso.reventa, caso.vida, caso.compra);
        TFrmRepBalanceGeneral pantalla;
        correr(pantalla, hoy, hoy);
        EXPECT_EQ(columna(pantalla, "FDActivos", "Valor"), caso.valor);
    }
}

TEST_F(BalanceGeneral, APastDateShowsWhatWasStoredByThen)
{
    const QDate antier = hoy.addDays(-2);
    // Two snapshots of one day, at 10:00 and at 18:00: the later one, 80, must win.
    exec("INSERT INTO tbl_hist_mercancias (familia, total, fecha) VALUES ('1', 90, :a), ('1', 80, :b)",
         {{"a", dia(antier)}, {"b", dia(antier).replace("10:00", "18:00")}});
    // Dated the day before the one asked for: the accounts take the newest row up to that date,
    // while the stock needs a snapshot of the day itself.
    exec("INSERT INTO Tbl_Hist_CuentasXPagarXCobrar (Fecha, SaldoXPagar, SaldoXCobrar) VALUES (:a, 70, 60)", {{"a", dia(hoy.addDays(-3))}});
    TFrmRepBalanceGeneral pantalla;
    const QString texto = correr(pantalla, antier, antier);
    // That day's newest snapshot; the build's own, taken now, is not of that day.
    EXPECT_EQ(RenglonesDe(pantalla, "FDMercancias", {"Nombre", "ValorM"}), (QStringList{"Abarrotes ", "Dulces 80"}));
    EXPECT_EQ(columna(pantalla, "FDCuentasXPagarXCobrar", "SaldoXCobrar"), QStringList{"60"});
    // Yesterday's 6500 is later than the date asked for, so the balance of three days ago applies;
    // the same goes for the liability.
    EXPECT_EQ(RenglonesDe(pantalla, "FDBancos", {"Banco", "SaldoM"}), (QStringList{"Azteca ", "Banorte 5000"}));
    EXPECT_EQ(columna(pantalla, "FDPasivos", "SaldoM"), QStringList{"10000"});

    // Earlier than every row stored, including the purchase of the asset on the 15th.
    const QString vacio = correr(pantalla, inicioDelMesPasado, inicioDelMesPasado);
    EXPECT_EQ(RenglonesDe(pantalla, "FDMercancias", {"Nombre", "ValorM"}), (QStringList{"Abarrotes ", "Dulces "}))
        << "no snapshot on that day";
    EXPECT_EQ(columna(pantalla, "FDActivos", "Valor"), QStringList{}) << "bought later";
    EXPECT_EQ(RenglonesDe(pantalla, "FDBancos", {"Banco", "SaldoM"}), (QStringList{"Azteca ", "Banorte "}));
    // With nothing known the equity is printed as zero and not left blank.
    EXPECT_EQ(tras(vacio, "Capital Contable Estimado:"), "$0.00") << vacio.toStdString();
}

TEST_F(BalanceGeneral, TheTotalsThatCannotBeRecordedAreSaidAndTheSheetIsBuilt)
{
    if (testsOnServer()) GTEST_SKIP() << "a failing write is made with a trigger of the files";
    exec("INSERT INTO Tbl_Hist_CuentasXPagarXCobrar (Fecha, SaldoXPagar, SaldoXCobrar) VALUES (:a, 70, 60)", {{"a", dia(hoy.addDays(-6))}});
    // The trigger makes only this table refuse new rows, so the stock snapshots are still written
    // and the two kinds of history can be told apart.
    exec("CREATE TRIGGER falla BEFORE INSERT ON Tbl_Hist_CuentasXPagarXCobrar BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    TFrmRepBalanceGeneral pantalla;
    QString texto;
    {
        DialogScript guion;
        // The failed write is reported in a message, and the build goes on after it.
        guion.expectMessage("Atención! No hay cuentas por pagar ni por cobrar");
        texto = correr(pantalla, hoy, hoy);
    }
    EXPECT_EQ(tras(texto, "Cuentas Por Cobrar:"), "$60.00") << "the newest earlier row";
    // Only the row put in by this test, so the refused insert left nothing behind.
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 1);
    EXPECT_EQ(filas("tbl_hist_mercancias"), 2);
}

TEST_F(BalanceGeneral, HoyBuildsAtOnce)
{
    // Option 25 holds this screen's preference, and 1 is the value that names the period. It is
    // stored through the loaded user, so no reload is needed.
    sesion.UsuarioActual->Opcion(25)->GuardarValor(1, "Hoy");
    TFrmRepBalanceGeneral pantalla;
    EXPECT_FALSE(pantalla.ParametrosAbiertos());
    EXPECT_EQ(Control<QDateEdit>(pantalla, "Fecha1")->date(), hoy);
    // A row in the history proves that the constructor already built the sheet, since correr is
    // not called.
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 1);
}

TEST_F(BalanceGeneral, Dorado)
{
    TFrmRepBalanceGeneral pantalla;
    // A fixed date for the page: the values are today's.
    pantalla.Reporte().setVariable(QStringLiteral("Date"), QDate(2024, 3, 15));
    correr(pantalla, hoy, hoy);
    // The pages built by correr carry today's date. Replacing it afterwards and preparing again
    // gives a page that is the same on any day.
    pantalla.Reporte().setVariable(QStringLiteral("FechaRep"), QStringLiteral("15/mar/2024"));
    pantalla.Reporte().prepare();
    // Compared with the stored document, so a change in the layout or in the amounts shows up
    // here.
    CompararConDorados(QStringLiteral("BalanceGeneral"), DocumentoDe(pantalla.Reporte()));
}

} // namespace balance_general_test
} // namespace zant::test
