/*
 * Tests the changes and queries around a product: kits and their cost, sub-product rules,
 * deletion, the vehicles a product fits, and the list filters. KitsTest keeps an open product
 * dataset on the kit's row; the kit functions take the kit from that row and post the new cost
 * through it, so the tests compare the dataset with the table. The other functions work straight
 * on the connection. Deletions also leave rows in Tbl_Web_Acciones, which the tests read to see
 * what was queued and in what order.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/BorradoProducto.h"
#include "products/ConsultaProductos.h"
#include "products/GuardadoProducto.h"
#include "products/KitsProducto.h"
#include "products/VehiculosProducto.h"
#include "support/PassingRefusal.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>

namespace zant::test {
namespace {

using namespace products;

QSqlDatabase Cnn()
{
    return core::Conexion(core::CnnPrincipal);
}

// Two plain products, with costs 10 and 3.5, and one kit with Id 3. The expected costs in the
// tests are worked out from these figures.
class KitsTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        Producto(1, {{"Nombre", "A"}, {"Costo", 10}});
        Producto(2, {{"Nombre", "B"}, {"Costo", 3.5}});
        Producto(3, {{"Nombre", "Kit"}, {"TipoProducto", 3}});
        datos = std::make_unique<db::Dataset>(Cnn());
        datos->setSql(ProductosPorId().Sql);
        datos->setUpdateTable("tbl_app_productos", {"Id"});
        datos->open();
        // Built over *datos, so it has to be created after the dataset and, in TearDown, destroyed
        // before it.
        posteo = std::make_unique<TPosteoProducto>(*datos);
        // The kit functions receive only the dataset, so its current row decides which kit they
        // change.
        ASSERT_TRUE(datos->locate("Id", 3));
    }

    void TearDown() override
    {
        posteo.reset();
        datos.reset();
        ProductosFixture::TearDown();
    }

    // Reads the table and not the dataset, so that a cost changed only in memory can't pass for a
    // saved one.
    double CostoDelKitGuardado() { return ValorPrincipal("SELECT Costo FROM tbl_app_productos WHERE Id = 3").toDouble(); }
    // Gives the Id of the row that holds the component. It is meaningful only while the component
    // appears once, and must be asked for before the row is deleted.
    int Renglon(int componente)
    {
        return ValorPrincipal("SELECT Id FROM tbl_app_componentes WHERE Componente = :c", {{"c", componente}}).toInt();
    }

    std::unique_ptr<db::Dataset> datos;
    std::unique_ptr<TPosteoProducto> posteo;
};

TEST_F(KitsTest, ElCostoDelKitSigueASusComponentes)
{
    AgregarComponente(*datos, 1, 2);
    AgregarComponente(*datos, 2, 1);
    // 2 x 10 + 1 x 3.5 = 23.5, both in the table and in the open dataset.
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 23.5);
    EXPECT_DOUBLE_EQ(datos->fieldByName("Costo").asFloat(), 23.5);
    // Rows numbered from their counter; adding queues nothing.
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 33").toInt(), 3);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Web_Acciones").toInt(), 0);

    // The quantity changed in the list moves the cost too.
    db::Dataset componentes(Cnn());
    // In descending order the row of component 2 comes first, so the test has to locate component
    // 1 before it edits.
    componentes.setSql("SELECT * FROM tbl_app_componentes WHERE Producto = 3 ORDER BY Id DESC");
    componentes.setUpdateTable("tbl_app_componentes", {"Id"});
    componentes.open();
    // Must come before the post below: it ties the list to the kit, so that saving a changed
    // quantity recalculates the cost.
    CostoDelKitAlGuardar(componentes, *datos);
    ASSERT_TRUE(componentes.locate("Componente", 1));
    componentes.edit();
    componentes.setFieldValue("Cantidad", 3);
    componentes.post();
    // The quantity of component 1 went from 2 to 3: 3 x 10 + 3.5 = 33.5.
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 33.5);

    const int renglonB = Renglon(2);
    QuitarComponente(*datos, renglonB);
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 30);
    // The queue entry joins table, action "B", status "N" and the Id of the deleted row.
    EXPECT_EQ(ValorPrincipal("SELECT Tabla || Accion || Status || Registro FROM Tbl_Web_Acciones").toString(),
              "ComponentesBN" + QString::number(renglonB));
    // With its last component gone the kit costs 0. The costs posted so far are 20, 23.5, 33.5, 30
    // and 0, the five that the history count below expects.
    QuitarComponente(*datos, Renglon(1));
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 0);
    // Each cost posted left its "Ajustes" row.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = 3 AND Tipo = 'Costo' "
                             "AND Modulo = 'Ajustes'")
                  .toInt(),
              5);
}

// A kit never holds itself; a component it holds already comes in again as a row of its own,
// and the cost counts both.
TEST_F(KitsTest, UnKitNoSeContieneYUnComponenteRepetidoSeAgrega)
{
    EXPECT_THROW(AgregarComponente(*datos, 3, 1), text::Refusal);
    // The refusal must come without a row left behind.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_componentes").toInt(), 0);
    AgregarComponente(*datos, 1, 2);
    AgregarComponente(*datos, 1, 5);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_componentes WHERE Componente = 1").toInt(), 2);
    // (2 + 5) x 10 = 70: the two rows add up, and the second doesn't replace the first.
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 70);
    // Neither the refusal nor the additions may leave the dataset in edit mode, or a half-made
    // change would stay open on the kit's row.
    EXPECT_FALSE(datos->isEditing());
}

TEST_F(KitsTest, SubProductosComoSeTeclean)
{
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (4, 'Salsas')");
    // The minimum, 2, is above the maximum, 1, on purpose: the rule is stored as given, neither
    // swapped nor refused.
    AgregarSubProducto(Cnn(), 3, 4, 2, 1);
    const int id = ValorPrincipal("SELECT Id FROM Tbl_App_SubProductos").toInt();
    EXPECT_EQ(ValorPrincipal("SELECT CantidadMinima || '-' || CantidadMaxima FROM Tbl_App_SubProductos").toString(),
              "2-1");
    QuitarSubProducto(Cnn(), id);
    EXPECT_EQ(ValorPrincipal("SELECT Tabla || Registro FROM Tbl_Web_Acciones").toString(),
              "SubProductos" + QString::number(id));
}

// Another till holds a row the change writes, for a moment (on the server past the lock wait, on
// files a busy file once): the change is written again whole, and lands once.
using EscrituraDeCatalogoTest = KitsTest;

// Runs each change while another holder blocks a row it needs, then checks that the repeat left
// one new row, one step of the counter and one posted cost. A repeat of only part of the change
// would show up as a wrong count in one of them.
TEST_F(EscrituraDeCatalogoTest, UnRechazoPasajeroRepiteElCambioYLoGuardaUnaVez)
{
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (4, 'Salsas')");
    const struct
    {
        const char* que;
        const char* tabla; // the row another till holds
        int renglon;
        // The changes capture by reference and run later, inside the loop, when the row is already
        // held.
        std::function<void()> cambio;
        const char* renglones; // of what the change adds
        int consecutivo;       // the counter that numbers them
    } casos[] = {
        {"a kit's component, whose cost is posted through the catalogue's rows",
         "tbl_app_productos", 3, [&] { AgregarComponente(*datos, 1, 2); },
         "SELECT COUNT(*) FROM tbl_app_componentes", 33},
        {"a sub-product rule, numbered by its counter", "Tbl_app_Consecutivos2", 32,
         [&] { AgregarSubProducto(Cnn(), 3, 4, 1, 2); },
         "SELECT COUNT(*) FROM Tbl_App_SubProductos", 32},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        const QString contador =
            QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k");
        // Taken before the row is held, since the check needs the counter as it was before both
        // the refused attempt and the repeated one.
        const int antes = ValorPrincipal(contador, {{"k", caso.consecutivo}}).toInt();
        {
            // The holder lives only in this inner block, so it is gone before the checks below
            // read the tables.
            PassingRefusal otraCaja(QString::fromLatin1(core::CnnPrincipal), caso.tabla,
                                    caso.renglon);
            caso.cambio();
            // The number of refusals is checked on file databases only; there the change must have
            // met the busy row exactly once, which proves that the repeat really took place.
            if (!testsOnServer()) {
                EXPECT_EQ(otraCaja.refusals(), 1);
            }
        }
        EXPECT_EQ(ValorPrincipal(caso.renglones).toInt(), 1);
        // Just one number is used up: the refused attempt must not leave its step in the counter.
        EXPECT_EQ(ValorPrincipal(contador, {{"k", caso.consecutivo}}).toInt(), antes + 1);
    }
    // The kit's cost was posted once, and its row shows it.
    EXPECT_DOUBLE_EQ(CostoDelKitGuardado(), 20);
    EXPECT_DOUBLE_EQ(datos->fieldByName("Costo").asFloat(), 20);
    EXPECT_FALSE(datos->isEditing());
    // A cost posted in both attempts would leave two history rows.
    EXPECT_EQ(
        ValorPrincipal(
            "SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = 3 AND Tipo = 'Costo'")
            .toInt(),
        1);
}

// A product inside a kit can't be deleted. A kit can, and takes along its components, barcodes,
// fittings and stock, but nothing that belongs to other products.
TEST_F(KitsTest, BorrarUnProductoSeLlevaLoSuyoYRespetaLosKitsQueLoUsan)
{
    AgregarComponente(*datos, 1, 2);
    // One barcode belongs to the kit and one to its component, so the deletion can be seen to
    // choose by product.
    EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (50, 3, 'X1'), (51, 1, 'X2')");
    EnPrincipal("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo) VALUES (3, 1, 1)");
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (3, 2, 1)");

    EXPECT_THROW(BorrarProducto(Cnn(), 1), text::Refusal);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos WHERE Id = 1").toInt(), 1);
    // The refused deletion must not have queued anything either.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_Web_Acciones").toInt(), 0);

    // Kept now because the deletion removes the row, and the queue check needs its Id.
    const int renglon = Renglon(1);
    BorrarProducto(Cnn(), 3);
    for (const char* tabla : {"tbl_app_componentes", "TblCat_Semejantes", "tbl_app_existencias"})
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 0) << tabla;
    EXPECT_EQ(ValorPrincipal("SELECT Producto FROM tbl_app_CodigosDeBarras").toInt(), 1);
    QSqlQuery q = db::exec(Cnn(), "SELECT Tabla || ':' || Registro FROM Tbl_Web_Acciones ORDER BY Clave");
    QStringList cola;
    while (q.next())
        cola << q.value(0).toString();
    // The order matters: the product first, then its component rows, then its barcodes. The
    // fittings and the stock are deleted without an entry, and the barcode 51 of product 1 doesn't
    // appear.
    EXPECT_EQ(cola, QStringList({"Productos:3", "Componentes:" + QString::number(renglon), "CodigosDeBarras:50"}));
    // Once no kit holds it, the component can go.
    BorrarProducto(Cnn(), 1);
}

TEST(AnosDesplegados, RangosYFormato)
{
    EXPECT_EQ(AnosDesplegados("2000-2005"), "2000,2001,2002,2003,2004,2005");
    const QStringList abierto = AnosDesplegados("2015-0000").split(u',');
    // An end of 0000 means an open range, which runs to 50 years after the start: 2015 to 2065,
    // both included, makes 51.
    EXPECT_EQ(abierto.size(), 51);
    EXPECT_EQ(abierto.last(), "2065");
    // A range that runs backwards is well formed, so it gives an empty text and no refusal.
    EXPECT_EQ(AnosDesplegados("2005-2000"), "");
    // The separator may also be a slash.
    EXPECT_EQ(AnosDesplegados("2000/2001"), "2000,2001");
    // Each end needs exactly four digits, so a short year, a long one, a letter and an empty text
    // are all refused with the same message.
    for (const char* malo : {"2000-05", "2000-20055", "20a0-2005", ""}) {
        try {
            AnosDesplegados(QString::fromUtf8(malo));
            ADD_FAILURE() << malo;
        } catch (const text::Refusal& e) {
            EXPECT_STREQ(e.what(), MensajeFormatoAnos);
        }
    }
}

class VehiculosTest : public ProductosFixture
{
};

TEST_F(VehiculosTest, UnAutoSeGuardaConSusAnosYSinMotor)
{
    // The typed range is stored beside its expanded list. A fitting without engine is stored as
    // NULL, which COALESCE turns into "sin motor" for the comparison.
    AgregarAuto(Cnn(), 9, 1, 2, std::nullopt, "2000-2005");
    EXPECT_EQ(ValorPrincipal("SELECT Ano || '|' || AnoDesplegado || '|' || COALESCE(Motor, 'sin motor') "
                             "FROM TblCat_Semejantes WHERE Producto = 9")
                  .toString(),
              "2000-2005|2000,2001,2002,2003,2004,2005|sin motor");
    // A brand of 0 counts as not chosen. This call and the next, with its short year, must leave
    // the count at the one fitting saved above.
    EXPECT_THROW(AgregarAuto(Cnn(), 9, 0, 2, 3, "2000-2005"), text::Refusal);
    EXPECT_THROW(AgregarAuto(Cnn(), 9, 1, 2, 3, "2000-05"), text::Refusal);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Semejantes").toInt(), 1);
}

// Only a fitting keeps a brand, model or engine; one deleted leaves its models and engines.
TEST_F(VehiculosTest, NoSeBorraLoQueTodaviaSeUsa)
{
    // Nissan has a model with a fitting, Ford has a model and an engine but no fitting, and Seat
    // has nothing, so each brand shows a different case.
    EnPrincipal("INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan'), (2, 'Ford'), (3, 'Seat')");
    EnPrincipal("INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (10, 1, 'Tsuru'), (20, 2, 'Ka')");
    EnPrincipal("INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (100, 2, 20, '1.6')");
    EnPrincipal("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo) VALUES (9, 1, 10)");

    // RechazoDeBorrado returns the reason for the refusal, or no value when the deletion may go
    // ahead. BorrarVehiculo applies the same rule itself and throws, so a caller that doesn't ask
    // first is stopped too.
    EXPECT_EQ(RechazoDeBorrado(Cnn(), TNivelVehiculo::Marca, 1).value_or(""),
              QStringLiteral("No se puede borrar una marca si todavia tiene productos asignados"));
    EXPECT_EQ(RechazoDeBorrado(Cnn(), TNivelVehiculo::Modelo, 10).value_or(""),
              QStringLiteral("No se puede borrar un modelo si todavia tiene productos asignados"));
    EXPECT_THROW(BorrarVehiculo(Cnn(), TNivelVehiculo::Marca, 1), text::Refusal);
    EXPECT_FALSE(RechazoDeBorrado(Cnn(), TNivelVehiculo::Marca, 2).has_value()) << "models without fittings";
    EXPECT_FALSE(RechazoDeBorrado(Cnn(), TNivelVehiculo::Modelo, 20).has_value()) << "engines without fittings";

    BorrarVehiculo(Cnn(), TNivelVehiculo::Marca, 2);
    BorrarVehiculo(Cnn(), TNivelVehiculo::Marca, 3);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Marcas").toInt(), 1);
    // Ford's model and engine stay behind, pointing to a brand that no longer exists.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Modelos WHERE Marca = 2").toInt(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Motores WHERE Marca = 2").toInt(), 1);
}

// The data makes the searches collide: "7" is both the Id of one product and the barcode of
// another, and "007" is a supplier code that as a number equals Id 7. The family with the higher
// Id comes first by name, so the two orders can be told apart.
class FiltroProductosTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Zapatos'), (2, 'Abarrotes')");
        Producto(7, {{"Nombre", "Arroz"}, {"Familia", 1}});
        Producto(8, {{"Nombre", "Frijol"}, {"Familia", 2}, {"CodigoDeBarras", "7"}});
        Producto(9, {{"Nombre", "Harina 50%"}, {"Familia", 2}, {"CodigoProveedor", "007"}});
        EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 9, 'EXTRA')");
    }

    // Relies on the Id being the first column of the statement, and keeps the order of the rows,
    // because the tests compare order as well as content.
    QList<int> Ids(const TSentenciaProductos& s)
    {
        QSqlQuery q = db::exec(Cnn(), s.Sql, s.Params);
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
};

TEST_F(FiltroProductosTest, LosFiltrosYSusOrdenes)
{
    // Product 8 matches by barcode and 7 by Id. Product 8 comes first because its family,
    // Abarrotes, sorts before Zapatos.
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "7", "", "")), QList<int>({8, 7}));
    // Codes compare as text and the Id as a number: "007" finds the supplier code of 9 and the Id
    // 7, but not the barcode "7" of product 8.
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "007", "", "")), QList<int>({9, 7}));
    // Found through the table of additional barcodes, with case ignored.
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "extra", "", "")), QList<int>({9}));
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "nada", "", "")), QList<int>());
    // The name filter matches anywhere in the name: Arroz and Frijol contain an "o", Harina 50%
    // doesn't.
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "", "o", "")), QList<int>({8, 7}));
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "", "0%", "")), QList<int>({9}));
    // Spaces around the Ids are accepted, and the result comes in Id order, not in the order
    // typed.
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "", "", "9, 7,8")), QList<int>({7, 8, 9}));
    EXPECT_EQ(Ids(FiltroDeProductos(Cnn(), "", "", "")), QList<int>({8, 9, 7}));
    // Only commas separate Ids; anything else raises its own exception type and doesn't give an
    // empty list.
    EXPECT_THROW(FiltroDeProductos(Cnn(), "", "", "7;8"), EIdsMalSeparados);
    EXPECT_EQ(Ids(ProductosOrdenadosPor(1)), QList<int>({7, 8, 9}));
    // The same order as the unfiltered list: both Abarrotes products, then the one in Zapatos.
    EXPECT_EQ(Ids(ProductosOrdenadosPor(8)), QList<int>({8, 9, 7}));
}

} // namespace
} // namespace zant::test
