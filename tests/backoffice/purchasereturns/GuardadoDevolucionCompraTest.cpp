// Returns to the supplier of the worked purchase 7: lines, stock, totals and payable lowered as
// one document, every entry checked against what its line has left (when listed and again when
// stored), and what a return never touches.

#include "DevolucionesFixture.h"

#include "backoffice/purchasereturns/DevolucionEnCurso.h"
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"
#include "core/Conexiones.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"

namespace zant::test {
namespace guardado_devolucion_compra_test {

using backoffice::TDevolucionCompra;
using backoffice::TDevolucionCompraEnCurso;
using backoffice::TEntradaDevolucion;

// Exercises returning part of a purchase at two levels: the list being built
// (TDevolucionCompraEnCurso), which checks each entry as it is added, and the store
// (GuardadoDevolucionCompra), which checks again while writing. The helpers read a purchase line
// afresh from the database, build entries by hand or through the list, and turn a refusal into its
// text. Each test then reads the tables back directly, so lines, stock, totals, the payable and
// the cancellation log are compared with worked numbers. Tests that end in a refusal also check
// that the stored data stayed as it was.
class GuardadoDevolucionCompraTest : public DevolucionesFixture
{
protected:
    // Reads the purchase again on each call, so the line carries what is left after any return
    // already stored by the test.
    backoffice::TRenglonDevolvible Renglon(int producto)
    {
        const auto compra = backoffice::LeerCompraDevolvible(core::Conexion(core::CnnPrincipal), Compra7);
        // A non-fatal check, since ASSERT_* cannot be used in a function that returns a value; the
        // null tests below then hand back a default line instead of dereferencing nothing.
        EXPECT_TRUE(compra.has_value());
        const auto* r = compra ? compra->Renglon(Linea(Compra7, producto)) : nullptr;
        return r ? *r : backoffice::TRenglonDevolvible{};
    }
    TEntradaDevolucion Entrada(int producto, double cantidad) { return {Linea(Compra7, producto), producto, {}, cantidad}; }
    // Goes straight to the store without passing through the list, so bad quantities reach the
    // store's own checks. The 3 is the user later looked for in the log's Usuario column.
    backoffice::TDevolucionCompraGuardada Devolver(const QList<TEntradaDevolucion>& entradas)
    {
        return backoffice::GuardadoDevolucionCompra(3).Devolver(TDevolucionCompra{Compra7, entradas});
    }
    // The refusal's text; empty when it was not refused.
    template <typename Paso> QString Rechazo(Paso&& paso)
    {
        // Only a Refusal is turned into text; any other exception leaves the helper and fails the
        // test.
        try {
            paso();
        } catch (const text::Refusal& e) {
            return e.message();
        }
        return {};
    }
    double Columna(const char* sql) { return Numero(QString::fromUtf8(sql)); }
};

TEST_F(GuardadoDevolucionCompraTest, TresDeAYUnoDeBBajanRenglonesExistenciaTotalesYLaCuentaPorPagar)
{
    const backoffice::TDevolucionCompraGuardada d = Devolver({Entrada(A, 3), Entrada(B, 1)});
    // 3 x 12.5 + 1 x 30 = 67.5, the value of what goes back.
    EXPECT_DOUBLE_EQ(d.Devuelto, 67.5);
    // What remains on the lines: 7 x 12.5 + 3 x 30 = 87.5 + 90 = 177.5.
    EXPECT_DOUBLE_EQ(d.Total, 177.5);
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 101"), 7);
    EXPECT_DOUBLE_EQ(Columna("SELECT Subtotal FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 101"), 87.5);
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 102"), 3);
    EXPECT_DOUBLE_EQ(Columna("SELECT Subtotal FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 102"), 90);
    // The purchase total is repeated on each line; equal MIN and MAX prove that both lines got the
    // new one, including a line whose own quantity might not have changed.
    EXPECT_DOUBLE_EQ(Columna("SELECT MIN(Total) FROM tbl_app_kardexCompras WHERE Saldo = 7"), 177.5);
    EXPECT_DOUBLE_EQ(Columna("SELECT MAX(Total) FROM tbl_app_kardexCompras WHERE Saldo = 7"), 177.5);
    EXPECT_DOUBLE_EQ(Columna("SELECT total FROM tbl_app_saldosCompras WHERE Id = 7"), 177.5);
    // The payable's two amounts move differently: Cantidad becomes the new total, 177.5, while
    // saldo drops by the returned value, 260 - 67.5 = 192.5.
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM TblCtrl_CuentasxPagar WHERE Compra = 7"), 177.5);
    EXPECT_DOUBLE_EQ(Columna("SELECT saldo FROM TblCtrl_CuentasxPagar WHERE Compra = 7"), 192.5);
    // The header's subtotal and taxes stay as the save wrote them.
    EXPECT_DOUBLE_EQ(Columna("SELECT Subtotal + IVATot * 1000 + IEPS * 100000 FROM tbl_app_saldosCompras WHERE Id = 7"), 832200);
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 7);
    EXPECT_DOUBLE_EQ(Existencia(B, Almacen), 3);
    // The goods leave the warehouse the purchase went into; warehouse 0 must not go negative.
    EXPECT_DOUBLE_EQ(Existencia(A, 0), 0);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv WHERE Saldo = 7 AND Usuario = 3 "
                                    "AND Corte = 0")),
              2);
    // Two columns packed into one number: 3 returned and 7 in stock afterwards give 3 x 100 + 7 =
    // 307. ExAct is therefore the stock after the return, not before it.
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad * 100 + ExAct FROM Tbl_App_KardexComprasCanceladasInv WHERE Codigo = 101"), 307);
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad * 100 + ExAct FROM Tbl_App_KardexComprasCanceladasInv WHERE Codigo = 102"), 103);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT MIN(Tipo) FROM Tbl_App_KardexComprasCanceladasInv")).toString(),
              text::u8("Cancelación"));
}

TEST_F(GuardadoDevolucionCompraTest, CadaEntradaSeRevisaContraLoQueLeQuedaAlRenglon)
{
    // Leaves 7 of A and 3 of B, with two rows in the log; the later checks count from here.
    Devolver({Entrada(A, 3), Entrada(B, 1)});
    const QString excede = text::u8(backoffice::MensajeDevolucionExcedeLaCompra);
    const QString cero = text::u8(backoffice::MensajeCantidadMayorACero);
    // Listed: A has 7 left.
    TDevolucionCompraEnCurso lista;
    EXPECT_EQ(Rechazo([&] { lista.Agregar(Compra7, Renglon(A), 8); }), excede);
    EXPECT_TRUE(lista.Vacia());
    lista.Agregar(Compra7, Renglon(A), 4);
    // Entries of the same line add up: 4 listed + 4 more = 8, over the 7 left, although each would
    // fit alone. The refused entry is not kept, so 3 more still fit exactly.
    EXPECT_EQ(Rechazo([&] { lista.Agregar(Compra7, Renglon(A), 4); }), excede);
    EXPECT_EQ(lista.Entradas().size(), 1);
    lista.Agregar(Compra7, Renglon(A), 3);
    // -0.0001 is one step below zero at four decimals, so a tiny negative must not be rounded to
    // something acceptable.
    for (const double cantidad : {0.0, -1.0, -0.0001}) {
        SCOPED_TRACE(cantidad);
        EXPECT_EQ(Rechazo([&] { lista.Agregar(Compra7, Renglon(B), cantidad); }), cero);
    }
    EXPECT_EQ(lista.Entradas().size(), 2);
    // Stored: checked again, so that entries listed before another return cannot pass.
    for (const QList<TEntradaDevolucion>& entradas :
         {QList<TEntradaDevolucion>{Entrada(A, 8)}, QList<TEntradaDevolucion>{Entrada(B, 1), Entrada(A, 4), Entrada(A, 4)},
          QList<TEntradaDevolucion>{Entrada(B, -2)}, QList<TEntradaDevolucion>{Entrada(A, 0)}}) {
        EXPECT_FALSE(Rechazo([&] { Devolver(entradas); }).isEmpty());
        // 7 of A + 3 of B, as the first return left them.
        EXPECT_DOUBLE_EQ(Columna("SELECT SUM(Cantidad) FROM tbl_app_kardexCompras WHERE Saldo = 7"), 10);
        EXPECT_DOUBLE_EQ(Existencia(B, Almacen), 3);
        EXPECT_DOUBLE_EQ(Columna("SELECT saldo FROM TblCtrl_CuentasxPagar WHERE Compra = 7"), 192.5);
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv")), 2);
    }
    // What is left, to four decimals, fits whole.
    Devolver({Entrada(A, 0.1), Entrada(A, 0.2), Entrada(A, 6.7)});
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 101"), 0);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras WHERE Saldo = 7")), 2) << "the line stays";
    EXPECT_DOUBLE_EQ(Columna("SELECT total FROM tbl_app_saldosCompras WHERE Id = 7"), 90);
}

TEST_F(GuardadoDevolucionCompraTest, UnaCompraDeContadoNoTocaSuEgresoNiOtraCuenta)
{
    // The purchase is stored with a total of 116 while its line is worth 2 x 50 = 100, so a total
    // rebuilt from the lines can be told apart from one merely reduced.
    GuardarCompra(8, false, 0, {{C, 2, 50}}, 116);
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Titulo, Tipo, Cantidad, Fecha) VALUES ('Compra de Mercancía', "
                               "1, -116, '2024-03-01 10:00:00')"));
    backoffice::GuardadoDevolucionCompra(1).Devolver({8, {{Linea(8, C), C, {}, 1}}});
    // One unit of 50 remains on the line. Subtracting the returned 50 from 116 would have given
    // 66.
    EXPECT_DOUBLE_EQ(Columna("SELECT total FROM tbl_app_saldosCompras WHERE Id = 8"), 50);
    EXPECT_DOUBLE_EQ(Columna("SELECT SUM(Cantidad) FROM tbl_app_movimientosfinanzas"), -116);
    // Purchase 7's payable keeps its full 260: a return of purchase 8 must not reach another
    // purchase's account.
    EXPECT_DOUBLE_EQ(Columna("SELECT saldo FROM TblCtrl_CuentasxPagar WHERE Compra = 7"), 260);
    EXPECT_DOUBLE_EQ(Existencia(C, 0), 1);
}

TEST_F(GuardadoDevolucionCompraTest, QuitarLaPrimeraDeDosEntradasDejaALaSegundaConSuRenglon)
{
    TDevolucionCompraEnCurso lista;
    lista.Agregar(Compra7, Renglon(A), 2);
    lista.Agregar(Compra7, Renglon(B), 1);
    lista.Remover(0);
    ASSERT_EQ(lista.Entradas().size(), 1);
    backoffice::GuardadoDevolucionCompra(1).Devolver(lista.Devolucion());
    // Only B was returned. Had the remaining entry kept the removed one's line, A would have
    // dropped from 10 instead.
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 101"), 10);
    EXPECT_DOUBLE_EQ(Columna("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 102"), 3);
    // A line of another purchase does not join the list.
    GuardarCompra(8, false, 0, {{C, 2, 50}}, 100);
    const auto otra = backoffice::LeerCompraDevolvible(core::Conexion(core::CnnPrincipal), 8);
    ASSERT_TRUE(otra.has_value());
    // Makes sure the list holds an entry of purchase 7, since that is what makes a line of
    // purchase 8 unacceptable.
    lista.Agregar(Compra7, Renglon(A), 1);
    EXPECT_EQ(Rechazo([&] { lista.Agregar(8, otra->Renglones.first(), 1); }), text::u8(backoffice::MensajeLimpiaElListado));
}

TEST_F(GuardadoDevolucionCompraTest, UnaCompraCanceladaMientrasSeListabaNoCambiaNada)
{
    TDevolucionCompraEnCurso lista;
    lista.Agregar(Compra7, Renglon(A), 2);
    // Cancels the purchase after its line was listed, so the list now refers to a purchase that no
    // longer exists.
    backoffice::GuardadoCancelacionCompra(1).Cancelar(Compra7);
    EXPECT_EQ(Rechazo([&] { backoffice::GuardadoDevolucionCompra(1).Devolver(lista.Devolucion()); }),
              text::u8(backoffice::MensajeCompraInexistente));
    // The cancellation takes out all 10; a return applied on top of it would leave -2.
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 0) << "out once, by the cancellation";
    // One row for each of the purchase's two lines, both from the cancellation; the refused return
    // adds none.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv")), 2);
}

} // namespace guardado_devolucion_compra_test
} // namespace zant::test
