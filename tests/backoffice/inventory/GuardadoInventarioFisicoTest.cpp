// Storing a physical count: the document, the stock it corrects and the journal of the
// corrections, on the lines as they were captured.

#include "ProduccionFixture.h"

#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "core/GuardadoDeDocumento.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace guardado_inventario_fisico_test {

using backoffice::TInventarioFisico;
using backoffice::TInventarioFisicoEnCurso;
using backoffice::TLineaInventario;
using backoffice::TResultadoAlAgregar;

// Counts are stored against a real test database and the rows they leave are read back. Three
// products cover the three outcomes of a count: P falls short, Q is over and R matches. The first
// test works only on the count in memory, where lines are added, added up and removed; the others
// pass a finished count to GuardarInventarioFisico and check document, lines, stock, adjustments
// and counter. The rule behind most figures is that stock moves by the difference captured with
// the line and is not set to the counted quantity.
constexpr int P = 11, Q = 12, R = 13;

class GuardadoInventarioFisicoTest : public ProduccionFixture
{
protected:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        // A skip in the base SetUp does not stop this one by itself, so it must return before it
        // touches the database.
        if (IsSkipped())
            return;
        Producto(P, {{"Nombre", QStringLiteral("P")}, {"Existencia", 10}, {"Costo", 12.5}});
        Producto(Q, {{"Nombre", QStringLiteral("Q")}, {"Existencia", 4}, {"Costo", 8}});
        Producto(R, {{"Nombre", QStringLiteral("R")}, {"Existencia", 5}, {"Costo", 3}});
        // Row 23 holds the next count number. The first count stored takes 40 and leaves 41.
        EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 23");
    }
    // The count of P 7, Q 6 and R 5 against the stock of when each line was added.
    static TInventarioFisico Conteo(bool ajustar, double exP = 10, double exQ = 4, double exR = 5)
    {
        // With the default stocks, P is 7 - 10 = -3 at 12.5, or -37.50; Q is 6 - 4 = 2 at 8, or
        // 16; R is 0. The total is -21.50, a figure the tests below rely on. Callers pass other
        // stocks to change the differences without touching the counted quantities.
        TInventarioFisico conteo;
        conteo.AjustarExistencias = ajustar;
        conteo.Lineas = {{P, "750P", "PR-P", "P", 7, exP, 12.5, "Merma"},
                         {Q, "750Q", "", "Q", 6, exQ, 8, "Sobrante"},
                         {R, "750R", "", "R", 5, exR, 3, ""}};
        return conteo;
    }
    // Reads the stock kept on the product itself, which is the principal warehouse's; stock of
    // other warehouses is in tbl_app_existencias.
    double ExistenciaDe(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :id", {{"id", producto}}).toDouble();
    }
    int Filas(const QString& sql) { return ValorPrincipal(sql).toInt(); }
};

TEST_F(GuardadoInventarioFisicoTest, LasLineasSumanSusDiferenciasYPidenMotivoSoloConDiferencia)
{
    TInventarioFisicoEnCurso conteo;
    // The lines go in without codes or reasons, so that FaltanMotivos starts out true and only
    // PonerMotivo can change it.
    for (const TLineaInventario& l : Conteo(true).Lineas)
        ASSERT_EQ(conteo.Agregar({l.Producto, {}, {}, l.Nombre, l.Cantidad, l.Existencia, l.Costo, {}}, false),
                  TResultadoAlAgregar::Agregada);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[0].Total(), -37.5);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[1].Total(), 16);
    EXPECT_DOUBLE_EQ(conteo.Total(), -21.5);
    EXPECT_TRUE(conteo.FaltanMotivos());
    conteo.PonerMotivo(0, QStringLiteral("Merma"));
    // One reason is not enough while Q, with a difference of 2, still has none.
    EXPECT_TRUE(conteo.FaltanMotivos());
    conteo.PonerMotivo(1, QStringLiteral("Sobrante"));
    EXPECT_FALSE(conteo.FaltanMotivos()) << "R, without a difference, needs none";

    // A code scanned again: refused while repeats are off, added up in its row when they are on,
    // against the stock of the first scan.
    EXPECT_EQ(conteo.Agregar({R, {}, {}, "R", 1, 99, 3, {}}, false), TResultadoAlAgregar::Repetida);
    // The refused scan must leave the row as it was, at 5.
    EXPECT_DOUBLE_EQ(conteo.Lineas()[2].Cantidad, 5);
    // The repeats come with a stock of 99 that has to be ignored. R goes from 5 to 8 and is still
    // measured against the 5 of its first scan, so its difference is 3 and not -91.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(conteo.Agregar({R, {}, {}, "R", 1, 99, 3, {}}, true), TResultadoAlAgregar::Sumada);
    ASSERT_EQ(conteo.Lineas().size(), 3);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[2].Cantidad, 8);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[2].Diferencia(), 3);

    // A removed line leaves its product free to be counted again; the others keep their rows.
    conteo.Quitar(0);
    EXPECT_EQ(conteo.Agregar({R, {}, {}, "R", 1, 5, 3, {}}, true), TResultadoAlAgregar::Sumada);
    // With P gone, Q is row 0 and R is row 1. The repeat has to find R at its new place, 8 + 1 =
    // 9; a row number remembered from before the removal would point past it.
    EXPECT_DOUBLE_EQ(conteo.Lineas()[1].Cantidad, 9);
    // Repeats are off here, so this would come back as Repetida if the removed P were still
    // remembered.
    EXPECT_EQ(conteo.Agregar({P, {}, {}, "P", 2, 10, 12.5, {}}, false), TResultadoAlAgregar::Agregada);
    EXPECT_EQ(conteo.Lineas().size(), 3);
}

TEST_F(GuardadoInventarioFisicoTest, ConAjustesElConteoCorrigeLaExistenciaPorLaDiferenciaCapturada)
{
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = 9 WHERE Id = :id", {{"id", P}}); // a sale after P was counted
    const int numero = backoffice::GuardarInventarioFisico(Conteo(true), 3);
    // The number returned is the one the counter held before the save, and the counter moves on by
    // one.
    EXPECT_EQ(numero, 40);
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 23"), 41);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM Tbl_App_SaldosInventarioFisico WHERE Id = 40").toDouble(), -21.5);
    // The document keeps the warehouse by name. This count names none, and the principal one is
    // written as "Principal".
    EXPECT_EQ(ValorPrincipal("SELECT Almacen FROM Tbl_App_SaldosInventarioFisico WHERE Id = 40").toString(), "Principal");
    EXPECT_EQ(Filas("SELECT Usuario FROM Tbl_App_SaldosInventarioFisico WHERE Id = 40"), 3);
    EXPECT_FALSE(ValorPrincipal("SELECT Fecha FROM Tbl_App_SaldosInventarioFisico WHERE Id = 40").toString().isEmpty());
    // All three lines are kept, R included, though only lines with a difference correct any stock.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexinventariofisico WHERE Saldo = 40"), 3);
    EXPECT_DOUBLE_EQ(
        ValorPrincipal("SELECT Diferencia FROM tbl_app_kardexinventariofisico WHERE Codigo = :p", {{"p", P}}).toDouble(), -3);
    EXPECT_EQ(ValorPrincipal("SELECT Motivo FROM tbl_app_kardexinventariofisico WHERE Codigo = :p", {{"p", Q}}).toString(),
              "Sobrante");

    // P was counted as 7 when the stock said 10, a difference of -3. Stock has dropped to 9 since,
    // so the result is 9 - 3 = 6. Writing the counted 7 would lose the sale made after the count.
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 6);
    EXPECT_DOUBLE_EQ(ExistenciaDe(Q), 6);
    EXPECT_DOUBLE_EQ(ExistenciaDe(R), 5);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexajustes"), 2) << "R made no adjustment";
    // ExAct is the stock after the correction: 9 - 3 = 6 for P and 4 + 2 = 6 for Q. Saldo ties
    // each adjustment to count 40.
    const struct
    {
        int producto;
        double cantidad;
        double exAct;
    } ajustes[] = {{P, -3, 6}, {Q, 2, 6}};
    for (const auto& a : ajustes) {
        const QVariantMap p{{"p", a.producto}};
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexajustes WHERE Codigo = :p", p).toDouble(),
                         a.cantidad);
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardexajustes WHERE Codigo = :p", p).toDouble(), a.exAct);
        EXPECT_EQ(ValorPrincipal("SELECT Saldo FROM tbl_app_kardexajustes WHERE Codigo = :p", p).toInt(), 40);
        EXPECT_EQ(ValorPrincipal("SELECT Tipo FROM tbl_app_kardexajustes WHERE Codigo = :p", p).toString(),
                  QString::fromUtf8(backoffice::TipoAjustePorInventario));
    }
}

TEST_F(GuardadoInventarioFisicoTest, SinAjustesSoloSeGuardaYEnUnAlmacenSoloSeMuevenSusExistencias)
{
    // Without adjustments the lines are stored with their differences, but neither the stock nor
    // the adjustment journal is touched.
    backoffice::GuardarInventarioFisico(Conteo(false), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexinventariofisico WHERE Saldo = 40"), 3);
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 10);
    EXPECT_DOUBLE_EQ(ExistenciaDe(Q), 4);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexajustes"), 0);

    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')");
    // Only P gets a row in Bodega. Q has none, so its correction has to create one.
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, 2, 1)", {{"p", P}});
    // The stocks captured are now those of Bodega: P 7 against 1 and Q 6 against 0 are both +6,
    // and R 5 against 5 is nothing.
    TInventarioFisico bodega = Conteo(true, 1, 0, 5);
    bodega.Almacen = 2;
    bodega.NombreAlmacen = QStringLiteral("Bodega");
    // The count without adjustments took 40, so this one takes 41.
    EXPECT_EQ(backoffice::GuardarInventarioFisico(bodega, 1), 41);
    EXPECT_EQ(ValorPrincipal("SELECT Almacen FROM Tbl_App_SaldosInventarioFisico WHERE Id = 41").toString(), "Bodega");
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 10) << "the principal stock stays";
    EXPECT_DOUBLE_EQ(ExistenciaDe(Q), 4);
    const auto enBodega = [&](int producto) {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Almacen = 2 AND Producto = :p",
                              {{"p", producto}})
            .toDouble();
    };
    // The difference is added to the row that exists, 1 + 6 = 7.
    EXPECT_DOUBLE_EQ(enBodega(P), 7);
    EXPECT_DOUBLE_EQ(enBodega(Q), 6) << "a missing row is created";
    // Filtering by Almacen = 2 also shows that the adjustments are recorded under the warehouse
    // counted.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexajustes WHERE Saldo = 41 AND Almacen = 2"), 2) << "R matched";
}

TEST_F(GuardadoInventarioFisicoTest, UnaEscrituraFallidaNoDejaNadaDelConteoNiGastaElNumero)
{
    // The trigger fails on Q, id 12, which comes after P in the lines. In SQLite, RAISE(ABORT)
    // undoes only the statement that failed and leaves the transaction open, so whatever was
    // written before it goes away only if the save rolls back as a whole.
    EnPrincipal("CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardexajustes WHEN NEW.Codigo = 12 "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_THROW(backoffice::GuardarInventarioFisico(Conteo(true), 1), core::EDocumentoNoGuardado);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_App_SaldosInventarioFisico"), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexinventariofisico"), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexajustes"), 0);
    // P is back at 10, which proves that stock corrections belong to the same unit as the
    // document.
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 10);
    // Taking the number is undone too, so the next count can still be number 40.
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 23"), 40);
}

} // namespace guardado_inventario_fisico_test
} // namespace zant::test
