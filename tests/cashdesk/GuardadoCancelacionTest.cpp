// The whole cancellation, the erase, and the cancellations of delivery notes and withdrawals: what
// lands in the tables, and that a refusal leaves everything as it was.

#include "CajaFixture.h"

#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "core/Conexiones.h"
#include "platform/text/Refusal.h"
#include "sales/GuardadoVenta.h"

#include <QScopeGuard>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// Notes are placed in the sale tables, by the Nota helper or by a real sale, then cancelled or
// erased through GuardadoCancelacion, and the tables are read back. A cancellation moves the note
// into the cancelled tables, returns stock and settles the wallet and credit, while an erase
// deletes it with no copy. The tests count from the stocks of 10, 20 and 30 and from the wallet
// balance of 50 set up here. Tests that register top-up hooks clear them on leaving, because the
// registration outlives the test.
class GuardadoCancelacionTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        Articulo(1, 10);
        Articulo(2, 20);
        Articulo(3, 30);
        Monedero(7, QStringLiteral("MON7"), 50);
    }

    QSqlDatabase cnn() const { return core::Conexion(core::CnnPrincipal); }

    // Whether the note still stands whole in the sale tables.
    bool NotaIntacta(int nota, int lineas)
    {
        return Cuantos(QStringLiteral("tbl_app_saldos"), QStringLiteral("Id = :n"), {{QStringLiteral("n"), nota}}) == 1
            && Cuantos(QStringLiteral("tbl_app_kardex"), QStringLiteral("Saldo = :n"), {{QStringLiteral("n"), nota}}) == lineas
            && Cuantos(QStringLiteral("tbl_app_saldoscanceladas")) == 0 && Cuantos(QStringLiteral("Tbl_Web_Acciones")) == 0;
    }
};

// Guards the table layouts: a column added to a source table but not to its copy fails here. The
// copy may have more columns, such as the reason, user and date of the cancellation.
TEST_F(GuardadoCancelacionTest, CadaCopiaTieneTodasLasColumnasDeSuOrigen)
{
    const std::pair<const char*, const char*> copias[] = {
        {"tbl_app_saldos", "tbl_app_saldoscanceladas"},
        {"tbl_app_kardex", "Tbl_App_KardexCanceladas"},
        {"tbl_app_kardex", "tbl_app_kardexdevoluciones"},
        {"tbl_app_saldosremisiones", "Tbl_App_SaldosRemisionesCanceladas"},
        {"tbl_app_kardexremisiones", "tbl_app_kardexRemisionesCanceladas"}};
    for (const auto& [origen, copia] : copias) {
        QStringList destino;
        // Both sides are lowered because the check is on the column name, not on its case.
        for (const QString& c : ColumnasDe(cnn(), QLatin1String(copia)))
            destino << c.toLower();
        for (const QString& c : ColumnasDe(cnn(), QLatin1String(origen)))
            EXPECT_TRUE(destino.contains(c.toLower())) << copia << " no tiene " << c.toStdString();
    }
}

TEST_F(GuardadoCancelacionTest, NotaDeContadoConPuntos)
{
    // The values of a line are product, quantity, price, points and wallet. The total is 2 x 10 +
    // 1 x 25 + 3 x 5 = 60, and the points are 4 + 0 + 1.5 = 5.5.
    Nota(5, {{1, 2, 10, 4, 7}, {2, 1, 25, 0, 0}, {3, 3, 5, 1.5, 7}});
    // Both kinds of quote and a semicolon are in the reason, which must come back letter for
    // letter below. Text pasted into the SQL would break on it.
    const QString motivo = QStringLiteral("El cliente dijo \"no\"; O'Brien");
    const TCancelacionGuardada c = GuardadoCancelacion(3).Cancelar(5, motivo);
    EXPECT_EQ(c.VoucherEVO, QString());
    EXPECT_EQ(c.TarjetaSinReverso, 0);

    // The Nota helper takes nothing from stock, so the returned quantities go on top of the
    // starting figures: 10 + 2, 20 + 1 and 30 + 3.
    EXPECT_DOUBLE_EQ(Existencia(1), 12);
    EXPECT_DOUBLE_EQ(Existencia(2), 21);
    EXPECT_DOUBLE_EQ(Existencia(3), 33);
    // The points earned on the sale are taken back: 50 - 4 - 1.5 = 44.5.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7").toDouble(), 44.5);
    // Two movements for three lines, because the line of product 2 gave no points.
    EXPECT_EQ(Cuantos("tbl_app_KardexMonedero", "Nota = 5 AND Tipo = 'Cancelación' AND Familia = 'NA'"), 2);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(CantidadAbonada) FROM tbl_app_KardexMonedero").toDouble(), -5.5);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Saldo FROM tbl_app_KardexMonedero ORDER BY Id DESC LIMIT 1").toDouble(), 44.5);

    EXPECT_EQ(Cuantos("Tbl_App_KardexCanceladasInv", "Saldo = 5 AND Tipo = 'Cancelación' AND Usuario = 3 AND Corte = 0"), 3);
    // ExAct means different things in the two tables. Here it is the stock after the return, 30 +
    // 3 = 33, while in the copied line below it is the line's own value plus its quantity.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM Tbl_App_KardexCanceladasInv WHERE Codigo = 3").toDouble(), 33);
    EXPECT_EQ(Cuantos("Tbl_App_KardexCanceladas", "Saldo = 5"), 3);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM Tbl_App_KardexCanceladas WHERE Id = 502").toDouble(), 3)
        << "ExAct raised by the line's quantity";
    EXPECT_EQ(ValorPrincipal("SELECT Motivo FROM tbl_app_saldoscanceladas WHERE Id = 5").toString(), motivo);
    EXPECT_EQ(ValorPrincipal("SELECT UsuarioCancelacion FROM tbl_app_saldoscanceladas WHERE Id = 5").toInt(), 3);
    EXPECT_FALSE(ValorPrincipal("SELECT FechaCancelacion FROM tbl_app_saldoscanceladas WHERE Id = 5").isNull());
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldoscanceladas WHERE Id = 5").toDouble(), 60);
    EXPECT_EQ(Cuantos("Tbl_Web_Acciones", "Tabla = 'Tbl_App_Saldos' AND Accion = 'C' AND Status = 'N' AND Registro = 5"), 1);
    // The note is moved, not flagged: after the copy its header and lines are gone from the sale
    // tables.
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 0);
    EXPECT_EQ(Cuantos("tbl_app_kardex"), 0);
}

// A note paid partly from the wallet gives that part back to the card when it is cancelled, with
// its movement; the wallet payment of another note stays taken.
TEST_F(GuardadoCancelacionTest, LoPagadoConMonederoRegresaALaTarjeta)
{
    sales::TVenta v;
    v.Lineas = {{QStringLiteral("1"), QStringLiteral("Producto 1"), 2, 10, 0, 0}};
    v.Total = 20;
    v.Monedero = QStringLiteral("MON7");
    // The total of 20 is split into 5 from the wallet and 15 in cash, so a cancellation has just 5
    // to give back to the card.
    v.Pagos = {{sales::TMetodoPago::ZTMonedero, QStringLiteral("5"), {}},
               {sales::TMetodoPago::ZTEfectivo, QStringLiteral("15"), {}}};
    // A real sale is saved, so the wallet is charged by the sale code itself. The second one is
    // identical and shows that the refund is tied to the note and not to the card.
    const int nota = sales::GuardadoVenta(1).Guardar(v).Nota;
    const int otra = sales::GuardadoVenta(1).Guardar(v).Nota;
    // Two payments of 5 leave 50 - 10 = 40. If that does not hold, the figures below prove
    // nothing, so the test stops here.
    ASSERT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7")).toDouble(), 40);
    GuardadoCancelacion(3).Cancelar(nota, QString());
    EXPECT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7")).toDouble(), 45);
    // A refund is a positive movement, 40 + 5 = 45, unlike points taken back, which are written as
    // negative under the same type.
    EXPECT_EQ(Cuantos(QStringLiteral("tbl_app_KardexMonedero"),
                      QStringLiteral("Nota = :n AND Tipo = 'Cancelación' AND CodigoMonedero = 'MON7' AND "
                                     "CantidadAbonada = 5 AND Saldo = 45"),
                      {{QStringLiteral("n"), nota}}),
              1);
    EXPECT_EQ(Cuantos(QStringLiteral("tbl_app_KardexMonedero"), QStringLiteral("Nota = :n AND Tipo = 'Cancelación'"),
                      {{QStringLiteral("n"), otra}}),
              0);
}

TEST_F(GuardadoCancelacionTest, NotasAcreditoYSinRenglones)
{
    // No lines: the header alone is copied and deleted.
    Nota(6, {});
    GuardadoCancelacion(1).Cancelar(6, QString());
    // The null QString given as the reason must be stored as empty text, since this comparison
    // would not match NULL.
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas", "Id = 6 AND Motivo = ''"), 1);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 0);

    // A credit note without payments loses its credit rows.
    Nota(8, {{1, 1, 10}}, {{"Credito", 1}});
    // The balance equals the amount, so nothing has been paid and the note can be cancelled.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (8, 10, 10)");
    GuardadoCancelacion(1).Cancelar(8, QString());
    EXPECT_EQ(Cuantos("Tbl_App_Credito"), 0);

}

TEST_F(GuardadoCancelacionTest, LosRechazosNoCambianNada)
{
    Nota(9, {{1, 1, 10}}, {{"Credito", 1}});
    // Credit 20 is still owed in full and credit 21 is paid off, with its payment in the next
    // insert. One paid credit is enough to refuse the whole note.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Id, Documento, Cantidad, saldo) VALUES (20, 9, 5, 5), (21, 9, 5, 0)");
    EnPrincipal("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cantidad) VALUES (1, 21, 9, 5)");
    Nota(10, {{2, 1, 10, 0, 0, 44}});
    // The first hook tells whether a top-up was already generated. It says yes to movement 44, the
    // one on the line of note 10, and that blocks the cancellation.
    RegistrarRecargasDeNotas({[](const QSqlDatabase&, int movimiento) { return movimiento == 44; }, {}});
    // The hooks are registered globally, so without this later tests would run with them.
    const auto sinRecargas = qScopeGuard([] { RegistrarRecargasDeNotas({}); });
    const struct
    {
        int nota;
        const char* mensaje;
    } casos[] = {
        {9,
         "No puedes cancelar una nota a crédito que ya tiene un pago, o primero debes de cancelar los pagos. Gracias!"},
        {10, MensajeRecargaGenerada},
        {11, "La nota ya no existe, posiblemente se canceló o se borró desde otra caja. Gracias!"}};
    // The message is compared as well as the type, hence the try block. ADD_FAILURE is reached
    // when nothing is thrown, and an exception of another type leaves the loop and fails the test.
    for (const auto& caso : casos) {
        try {
            GuardadoCancelacion(1).Cancelar(caso.nota, QString());
            ADD_FAILURE() << "nota " << caso.nota << " cancelada";
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(caso.mensaje));
        }
    }
    // The counts cover notes 9 and 10 together: two credits of note 9, and one header and one line
    // from each note.
    EXPECT_EQ(Cuantos("Tbl_App_Credito"), 2);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 2);
    EXPECT_EQ(Cuantos("tbl_app_kardex"), 2);
    EXPECT_DOUBLE_EQ(Existencia(1), 10);
    // Counts cannot be negative, so a sum of zero means that the three tables are empty.
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas") + Cuantos("Tbl_App_KardexCanceladasInv") + Cuantos("Tbl_Web_Acciones"), 0);
}

TEST_F(GuardadoCancelacionTest, UnaRecargaNoAplicadaQuedaSinNota)
{
    int desligada = 0;
    // The first hook answers that the top-up was not generated, so the cancellation goes on and
    // the second hook is called to detach the movement from the note.
    RegistrarRecargasDeNotas({[](const QSqlDatabase&, int) { return false; },
                              [&desligada](const QSqlDatabase&, int movimiento) { desligada = movimiento; }});
    // The second hook holds a reference to the local variable above, so it must be unregistered
    // before the test returns.
    const auto sinRecargas = qScopeGuard([] { RegistrarRecargasDeNotas({}); });
    // The second line is the top-up: product 0 with movement 61, the number the hook should
    // receive.
    Nota(12, {{1, 1, 10}, {0, 1, 50, 0, 0, 61}});
    GuardadoCancelacion(1).Cancelar(12, QString());
    EXPECT_EQ(desligada, 61);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas"), 1);
}

TEST_F(GuardadoCancelacionTest, BorrarRemisionYRetiro)
{
    Nota(13, {{1, 2, 10}}, {{"Credito", 1}});
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (13, 20, 20)");
    GuardadoCancelacion(1).Borrar(13);
    EXPECT_EQ(Cuantos("tbl_app_saldos") + Cuantos("tbl_app_kardex") + Cuantos("Tbl_App_Credito"), 0);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas") + Cuantos("Tbl_Web_Acciones"), 0) << "erased without a trace";
    // Erasing does not return the 2 units either, so the stock stays at 10 where a cancellation
    // would have made it 12.
    EXPECT_DOUBLE_EQ(Existencia(1), 10);

    EnPrincipal("INSERT INTO tbl_app_saldosremisiones (Id, Total, Tipo, Activa, Fecha) VALUES (4, 30, 'Activa', 1, '2026-01-02 10:00:00')");
    EnPrincipal("INSERT INTO tbl_app_kardexremisiones (Saldo, Codigo, Nombre, Cantidad) VALUES (4, 1, 'Uno', 1), (4, 2, 'Dos', 2)");
    GuardadoCancelacion(2).CancelarRemision(4);
    EXPECT_EQ(Cuantos("Tbl_App_SaldosRemisionesCanceladas", "Id = 4 AND UsuarioCancelacion = 2 AND FechaCancelacion IS NOT NULL"), 1);
    EXPECT_EQ(Cuantos("tbl_app_kardexRemisionesCanceladas", "Saldo = 4"), 2);
    EXPECT_EQ(Cuantos("tbl_app_saldosremisiones") + Cuantos("tbl_app_kardexremisiones"), 0);
    // Product 2 was on the delivery note with quantity 2, yet its stock stays at the starting 20.
    EXPECT_DOUBLE_EQ(Existencia(2), 20) << "delivery notes move no stock";
    // The first call removed the header, so a repeated cancellation finds nothing and is refused.
    EXPECT_THROW(GuardadoCancelacion(2).CancelarRemision(4), text::Refusal);

    EnPrincipal("INSERT INTO tbl_app_KardexRetiros (Id, Cantidad, Responsable, Motivo, Usuario) VALUES (3, 100, 'Ana', 1, 1)");
    EnPrincipal("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (1, 400)");
    GuardadoCancelacion(1).CancelarRetiro(3);
    EXPECT_EQ(Cuantos("tbl_app_KardexRetiros"), 0);
    // The withdrawal of 100 is deleted but not added to the accumulated cash, which stays at 400
    // rather than 500.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado").toDouble(), 400);
    EXPECT_THROW(GuardadoCancelacion(1).CancelarRetiro(3), text::Refusal) << "nothing comes back twice";
}

} // namespace
