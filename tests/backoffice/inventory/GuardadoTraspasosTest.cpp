// Storing and cancelling transfers between warehouses and between products: the stock of both
// sides, the lines and the counter, on the lines as captured and on the stock as it is when the
// transfer is stored.

#include "ProduccionFixture.h"

#include "backoffice/inventory/CancelacionDeTraspasos.h"
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "backoffice/inventory/GuardadoTraspasoProductos.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/text/Refusal.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace guardado_traspasos_test {

using backoffice::TLadoDeTraspaso;
using backoffice::TTraspasoAlmacenes;

// Transfers are stored and cancelled against a test database, and the stock of both sides is read
// after each step. Three kinds are covered: between warehouses, where each line is checked against
// what the origin has left; from a branch, which is only cancelled here; and between products,
// which moves both sides without checking the stock. Principal stock lives on the product and the
// other warehouses have their own rows, a split that En hides from the tests. Most figures start
// from the stocks set in SetUp.
constexpr int X = 31, Y = 32, Kit = 40, Pieza1 = 41, Pieza2 = 42;
constexpr int Bodega = 2, Centro = 5;

class GuardadoTraspasosTest : public ProduccionFixture
{
protected:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        if (IsSkipped())
            return;
        // Centro is created without stock of any product, so a transfer into it has to add the
        // row.
        EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega'), (5, :c)",
                    {{"c", QStringLiteral("Almacén Centro")}});
        Producto(X, {{"Nombre", QStringLiteral("X")}, {"CodigoDeBarras", QStringLiteral("750X")}, {"Existencia", 10}});
        Producto(Y, {{"Nombre", QStringLiteral("Y")}, {"CodigoDeBarras", QStringLiteral("750Y")}, {"Existencia", 1}});
        // Bodega starts with 5 of X and 2 of Y, next to 10 and 1 in the principal warehouse.
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:x, 2, 5), (:y, 2, 2)",
                    {{"x", X}, {"y", Y}});
        // Row 27 holds the next transfer number, so the first transfer stored is 70.
        EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 70 WHERE Id = 27");
    }
    // Warehouse 0 is the principal one and is read from the product. For the others, COALESCE over
    // the sum gives 0 when the product has no row, so a missing row and an empty one read the
    // same.
    double En(int producto, int almacen)
    {
        if (almacen == 0)
            return Existencia(producto);
        return ValorPrincipal("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a",
                              {{"p", producto}, {"a", almacen}})
            .toDouble();
    }
    int Filas(const char* sql) { return ValorPrincipal(QString::fromUtf8(sql)).toInt(); }
    // Any id other than Bodega or Centro gives an empty side, which is how the principal warehouse
    // is passed; the tests use 0 for it.
    static TLadoDeTraspaso Lado(int almacen)
    {
        if (almacen == Bodega)
            return {Bodega, QStringLiteral("Bodega")};
        if (almacen == Centro)
            return {Centro, QStringLiteral("Almacén Centro")};
        return {};
    }
    static TTraspasoAlmacenes Traspaso(int origen, int destino, QList<backoffice::TLineaDeTraspaso> lineas)
    {
        return {Lado(origen), Lado(destino), std::move(lineas)};
    }
};

TEST_F(GuardadoTraspasosTest, CadaRenglonSeMideContraLoQueQuedaEnElOrigen)
{
    // X: 3 then 2 more of the 5 Bodega holds (the second sees what the first left), then 1 too many.
    const auto guardado = backoffice::GuardarTraspasoAlmacenes(
        Traspaso(Bodega, 0, {{X, "X", 3}, {Y, "Y", 3}, {X, "X", 2}, {X, "X", 1}}), 1);
    // The refused lines do not stop the transfer. The two that fit are stored under number 70.
    EXPECT_EQ(guardado.Numero, 70);
    // Refusals come in the order of the lines. Y asks for 3 of 2, then the last X asks for 1 of
    // the 0 left after 3 and 2 were taken.
    EXPECT_EQ(guardado.Rechazos,
              (QStringList{QString::fromUtf8("No hay suficiente del producto: Y no se realizó el traspaso del mismo, gracias!"),
                           QString::fromUtf8("No hay suficiente del producto: X no se realizó el traspaso del mismo, gracias!")}));
    EXPECT_DOUBLE_EQ(En(X, Bodega), 0);
    // The 5 that left Bodega arrive here, 10 + 5 = 15, without the refused unit.
    EXPECT_DOUBLE_EQ(En(X, 0), 15);
    EXPECT_DOUBLE_EQ(En(Y, Bodega), 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes WHERE Saldo = 70 AND Codigo = 31"), 2);
    // Before the transfer the total is 10 + 5 and after it 15 + 0. MIN covers both lines of X at
    // once: had either recorded the stock of one side or a step in between, the minimum would be
    // below 15.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT MIN(ExAct) FROM tbl_app_kardextraspasosalmacenes").toDouble(), 15)
        << "the product's total stock, which a transfer does not change";
    // The document keeps both the ids and the names of the warehouses, with 0 as the id of the
    // principal one.
    EXPECT_EQ(ValorPrincipal("SELECT AlmacenOrigenNom || '>' || AlmacenDestinoNom || ' ' || AlmacenOrigen || '>' || "
                             "AlmacenDestino FROM Tbl_App_SaldosTraspasosAlmacenes")
                  .toString(),
              "Bodega>Principal 2>0");
    // In the lines, the columns of these same names hold the warehouse names and not the ids.
    EXPECT_EQ(ValorPrincipal("SELECT AlmacenOrigen || '>' || AlmacenDestino FROM tbl_app_kardextraspasosalmacenes LIMIT 1")
                  .toString(),
              "Bodega>Principal");
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"), 71);

    // Between two warehouses other than the principal one no total stock is kept.
    const auto entreAlmacenes = backoffice::GuardarTraspasoAlmacenes(Traspaso(Bodega, Centro, {{Y, "Y", 2}}), 1);
    EXPECT_EQ(entreAlmacenes.Numero, 71);
    // ExAct stays NULL, which is different from a total of 0.
    EXPECT_TRUE(ValorPrincipal("SELECT ExAct FROM tbl_app_kardextraspasosalmacenes WHERE Saldo = 71").isNull());
    EXPECT_DOUBLE_EQ(En(Y, Centro), 2) << "a warehouse without a row of the product gets one";
}

TEST_F(GuardadoTraspasosTest, SinRenglonQueMoverNoSeGuardaNadaNiSeGastaElNumero)
{
    // The only line asks for 3 of the 2 that Bodega has.
    const auto guardado = backoffice::GuardarTraspasoAlmacenes(Traspaso(Bodega, 0, {{Y, "Y", 3}}), 1);
    // Number 0 means that no document was stored, so a caller has to check it before using the
    // number.
    EXPECT_EQ(guardado.Numero, 0);
    EXPECT_EQ(guardado.Rechazos.size(), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 0);
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"), 70);
}

TEST_F(GuardadoTraspasosTest, UnaEscrituraFallidaNoDejaNadaDelTraspaso)
{
    // The trigger fails on the line of Y, id 32, the second one, when X has already been handled.
    // Both quantities are within Bodega's stock, so nothing but the trigger can stop this
    // transfer.
    EnPrincipal("CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardextraspasosalmacenes WHEN NEW.Codigo = 32 "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_THROW(backoffice::GuardarTraspasoAlmacenes(Traspaso(Bodega, 0, {{X, "X", 5}, {Y, "Y", 1}}), 1),
                 core::EDocumentoNoGuardado);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes"), 0);
    EXPECT_DOUBLE_EQ(En(X, Bodega), 5);
    EXPECT_DOUBLE_EQ(En(X, 0), 10);
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"), 70);
}

TEST_F(GuardadoTraspasosTest, CancelarDevuelveLaExistenciaComoSalioYUnaSolaVez)
{
    // This leaves X with 0 in Bodega and 15 in the principal warehouse.
    const int numero = backoffice::GuardarTraspasoAlmacenes(Traspaso(Bodega, 0, {{X, "X", 5}}), 1).Numero;
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = 3 WHERE Id = :x", {{"x", X}}); // sold meanwhile
    // Bodega's row of X went away meanwhile: the cancellation makes it again.
    EnPrincipal("DELETE FROM tbl_app_existencias WHERE Producto = :x AND Almacen = 2", {{"x", X}});
    EXPECT_TRUE(backoffice::CancelarTraspasoAlmacenes(numero));
    // A second cancellation returns false instead of throwing, and the stocks below show that it
    // moves nothing.
    EXPECT_FALSE(backoffice::CancelarTraspasoAlmacenes(numero)) << "already cancelled";
    // The cancellation gives back the quantity that was moved and does not restore the old stocks:
    // Bodega gets its 5 in a new row, and the principal warehouse goes to 3 - 5 = -2.
    EXPECT_DOUBLE_EQ(En(X, Bodega), 5);
    EXPECT_DOUBLE_EQ(En(X, 0), -2) << "the stock may go negative";
    // Cancelling deletes the document and its lines; no row marked as cancelled is left behind.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes"), 0);
    // Only one document ever existed and it is gone, so a number worked out from the stored rows
    // would repeat. It comes from the counter, which cancelling does not turn back.
    EXPECT_EQ(backoffice::GuardarTraspasoAlmacenes(Traspaso(Bodega, 0, {{X, "X", 1}}), 1).Numero, numero + 1)
        << "the number is not used again";
}

TEST_F(GuardadoTraspasosTest, UnTraspasoDeSucursalVuelveAlPrincipalYUnKitDevuelveSusPartes)
{
    // The kit gets no stock of its own; what matters here is the stock of its two parts.
    Producto(Kit, {{"Nombre", QStringLiteral("Kit")}, {"TipoProducto", 3}});
    Producto(Pieza1, {{"Nombre", QStringLiteral("Pieza 1")}, {"Existencia", 1}});
    Producto(Pieza2, {{"Nombre", QStringLiteral("Pieza 2")}, {"Existencia", 1}});
    // One kit is made of 2 of Pieza1 and 3 of Pieza2.
    EnPrincipal("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES (1, :k, :a, 2), (2, :k, :b, 3)",
                {{"k", Kit}, {"a", Pieza1}, {"b", Pieza2}});
    // Transfer 8 has a total of 0 and no lines, and is the one refused. Transfer 9 has a total and
    // lines, and can be cancelled.
    EnPrincipal("INSERT INTO tbl_app_saldosTraspasos (Id, total) VALUES (8, 0), (9, 120)");
    EnPrincipal("INSERT INTO tbl_app_kardexTraspasos (Saldo, Codigo, Nombre, Cantidad) VALUES (9, :x, 'X', 4), (9, :k, 'Kit', 2)",
                {{"x", X}, {"k", Kit}});
    // A try block is used because the message is checked as well as the type. ADD_FAILURE is
    // reached only when nothing is thrown.
    try {
        backoffice::CancelarTraspasoSucursal(8);
        ADD_FAILURE() << "a transfer from the cloud is not cancelled";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(backoffice::MensajeTraspasoDeLaNube));
    }
    EXPECT_TRUE(backoffice::CancelarTraspasoSucursal(9));
    // The 4 of X come back, 10 + 4 = 14. The 2 kits come back as parts: 1 + 2 x 2 = 5 of Pieza1
    // and 1 + 2 x 3 = 7 of Pieza2.
    EXPECT_DOUBLE_EQ(En(X, 0), 14);
    EXPECT_DOUBLE_EQ(En(Pieza1, 0), 5);
    EXPECT_DOUBLE_EQ(En(Pieza2, 0), 7);
    // The row left is the refused transfer 8.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_saldosTraspasos"), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexTraspasos"), 0);
    EXPECT_FALSE(backoffice::CancelarTraspasoSucursal(9));
    // The repeated cancellation must not give the 4 back again.
    EXPECT_DOUBLE_EQ(En(X, 0), 14);
}

TEST_F(GuardadoTraspasosTest, UnTraspasoEntreProductosMueveAmbosLadosYLosAnota)
{
    // Each case starts from X 10 and Y 1. X to Y takes 1 and adds 12, leaving 9 and 13, so the two
    // quantities need not match. X to itself takes 2 and adds 2 and ends at 10, which fails if one
    // side overwrites the other. Y to X takes 20 of 1 and ends at -19, so a shortage does not stop
    // this kind of transfer.
    const struct
    {
        int origen, destino;
        double quita, pone;
        double exOrigen, exDestino;
    } casos[] = {{X, Y, 1, 12, 9, 13}, {X, X, 2, 2, 10, 10}, {Y, X, 20, 1, -19, 11}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.origen << " -> " << c.destino);
        // The journal is emptied for each case, so that offsets 0 and 1 below are the two rows of
        // this transfer.
        EnPrincipal("DELETE FROM tbl_app_kardexajustes");
        EnPrincipal("UPDATE tbl_app_productos SET Existencia = CASE WHEN Id = :x THEN 10 ELSE 1 END WHERE Id IN (:x, :y)",
                    {{"x", X}, {"y", Y}});
        backoffice::GuardarTraspasoProductos({c.origen, "O", c.quita}, {c.destino, "D", c.pone});
        EXPECT_DOUBLE_EQ(En(c.origen, 0), c.exOrigen);
        EXPECT_DOUBLE_EQ(En(c.destino, 0), c.exDestino);
        // The first arg puts in the column name and the second the offset. Ordered by Id, the row
        // of the origin comes first, with its quantity negative, and that of the destination
        // second.
        const char* renglon = "SELECT %1 FROM tbl_app_kardexajustes ORDER BY Id LIMIT 1 OFFSET %2";
        for (const auto& [offset, cantidad] : {std::pair{0, -c.quita}, std::pair{1, c.pone}}) {
            EXPECT_DOUBLE_EQ(ValorPrincipal(QString::fromLatin1(renglon).arg("Cantidad").arg(offset)).toDouble(), cantidad);
            EXPECT_EQ(ValorPrincipal(QString::fromLatin1(renglon).arg("Tipo").arg(offset)).toString(),
                      QString::fromUtf8(backoffice::TipoTraspasoEntreProductos));
        }
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_kardexajustes"), 2);
    }
}

} // namespace guardado_traspasos_test
} // namespace zant::test
