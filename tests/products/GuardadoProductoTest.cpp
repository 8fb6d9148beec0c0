/*
 * Checks how a product card is saved: the tests put a dataset row into insert or edit state,
 * describe the card in a TAceptarProducto and hand both to GuardarProducto. A successful save must
 * store the row together with its stock adjustment and its price history, and a new product also
 * takes the next number from the counter. A refused or failed save must write none of this and
 * leave the captured row still open, so the user can correct it and accept again. Several tests
 * change the tables by direct SQL between loading and saving, so the order of refresh, edit and
 * that SQL matters. The last test checks the IEPS rules alone, without a database.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/ConsultaProductos.h"
#include "products/GuardadoProducto.h"
#include "support/PassingRefusal.h"

#include <memory>

namespace zant::test {
namespace {

using namespace products;

// The dataset plays the part of the catalogue's list and card, and the posting object is built
// over it. Both work on product 7, whose stock of 5, prices of 10 and cost of 8 are the starting
// figures for the sums in the tests.
class GuardadoProductoTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Lala')");
        Producto(7, {{"Nombre", "Leche"}, {"CodigoDeBarras", "750100"}, {"CodigoProveedor", "L-1"},
                     {"Precio1", 10}, {"Precio2", 10}, {"Costo", 8}, {"Existencia", 5}, {"Familia", 1}});
        // The dataset is opened after the rows are inserted, so product 7 is already loaded. Rows
        // changed later by direct SQL are not seen until refresh().
        datos = std::make_unique<db::Dataset>(core::Conexion(core::CnnPrincipal));
        const TSentenciaProductos s = ProductosPorId();
        datos->setSql(s.Sql);
        datos->setUpdateTable("tbl_app_productos", {"Id"});
        datos->open();
        // Built over the open dataset by reference, so it must not outlive it.
        posteo = std::make_unique<TPosteoProducto>(*datos);
    }

    void TearDown() override
    {
        // The posting object goes first because it refers to the dataset, and the dataset goes
        // before the base class takes down the database. After a skipped SetUp both pointers are
        // null and the resets do nothing.
        posteo.reset();
        datos.reset();
        ProductosFixture::TearDown();
    }

    // A complete new product as "Aceptar" sees it.
    TAceptarProducto Nuevo()
    {
        // The numbers are text, as typed in the boxes, which keeps an empty box apart from a typed
        // 0: a maximum of "0" is accepted, while a cleared one counts as missing. Tests start from
        // this valid card and spoil one thing at a time.
        TAceptarProducto a;
        a.Agregando = true;
        a.Nombre = "Queso";
        a.Precio1 = "15";
        a.Costo = "9";
        a.Minimo = "0";
        a.Maximo = "0";
        a.ConFamilia = a.ConProveedor = true;
        return a;
    }

    void Agregar(const QVariantMap& campos)
    {
        // The row is left in insert state and not posted; posting is the job of GuardarProducto.
        datos->append();
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            datos->setFieldValue(it.key(), it.value());
    }

    QString Rechazo(const TAceptarProducto& a, const QVariantMap& valores = {})
    {
        // Only a refusal is turned into its text. A database error passes through and fails the
        // test, so it cannot be mistaken for a rejected card, and an empty result means the save
        // went through.
        try {
            GuardarProducto(*datos, *posteo, a, valores);
        } catch (const text::Refusal& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    int Historial(const QString& donde)
    {
        // The condition is joined to the SQL as it stands, so callers pass a complete expression,
        // such as "1 = 1" for all rows.
        return ValorPrincipal("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE " + donde).toInt();
    }

    // Declared before the posting object, so that by default it is also destroyed after it.
    std::unique_ptr<db::Dataset> datos;
    std::unique_ptr<TPosteoProducto> posteo;
};

TEST_F(GuardadoProductoTest, UnProductoNuevoTomaElConsecutivoConSuAjusteYSuHistorial)
{
    // The counter holds the next free number: the product takes 40 and the counter moves to 41.
    EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 40");
    Agregar({{"Nombre", "Queso"}, {"Existencia", 10}, {"Precio1", 15}, {"Costo", 9}});
    EXPECT_EQ(GuardarProducto(*datos, *posteo, Nuevo(), {{"Familia", 1}, {"Proveedor", 1}}), 40);
    EXPECT_EQ(ValorPrincipal("SELECT Productos FROM tbl_app_consecutivos").toInt(), 41);
    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_productos WHERE Id = 40").toString(), "Queso");
    // A new product's opening stock counts as an adjustment from 0: quantity 10, resulting stock
    // 10, and a subtotal of 10 x 9 = 90 at cost.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad || '/' || ExAct || '/' || Subtotal || '/' || Tipo FROM "
                             "tbl_app_kardexajustes WHERE Codigo = 40")
                  .toString(),
              "10.0/10.0/90.0/Módulo de Ajustes");
    // Only the price and the cost that are not 0, as "Ajustes".
    EXPECT_EQ(Historial("Producto = 40"), 2);
    EXPECT_EQ(Historial("Producto = 40 AND Modulo = 'Ajustes' AND Tipo IN ('Precio 1', 'Costo')"), 2);
    // The sum of both flags is 0 only if the row is left pending for both kinds of
    // synchronization.
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado + ExSincronizado FROM tbl_app_productos WHERE Id = 40").toInt(), 0);
}

TEST_F(GuardadoProductoTest, ModificarUnPrecioEscribeDosRenglonesDeHistorial)
{
    // Both flags start at 1, so the final check proves that the save cleared them and not that
    // they were 0 all along.
    EnPrincipal("UPDATE tbl_app_productos SET Sincronizado = 1, ExSincronizado = 1 WHERE Id = 7");
    // The flags were changed behind the dataset's back, so it must be read again before editing.
    // The row is then located by Id and not assumed to be the current one.
    datos->refresh();
    ASSERT_TRUE(datos->locate("Id", 7));
    datos->edit();
    datos->setFieldValue("Precio2", 12);
    TAceptarProducto a = Nuevo();
    a.Agregando = false;
    a.Nombre = "Leche";
    a.CodigoDeBarras = "750100"; // its own barcode is no repeat
    a.CodigoProveedor = "L-1";
    // These are the prices and the cost as they were when the edit began. Compared with them, only
    // price 2 differs, 10 against 12. The card's texts still hold 15 and 9 from Nuevo(), yet no
    // history is expected for them: the texts serve the checks, not the history.
    a.AlModificar.Precio = {10, 10, 0, 0, 0};
    a.AlModificar.Costo = 8;
    GuardarProducto(*datos, *posteo, a, {{"Familia", 1}, {"Proveedor", 1}});
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           "SELECT Tipo, Valor, Modulo FROM Tbl_Hist_PreciosyCostos WHERE Producto = 7 ORDER BY Id");
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString() + "=" + q.value(1).toString() + " " + q.value(2).toString();
    // A change made from the card is recorded twice, once for each module name, with the "Ajustes"
    // row written first.
    EXPECT_EQ(filas, QStringList({"Precio 2=12 Ajustes", "Precio 2=12 Catálogo de Productos"}));
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado + ExSincronizado FROM tbl_app_productos WHERE Id = 7").toInt(), 0);
}

TEST_F(GuardadoProductoTest, LaExistenciaCambiadaEnLaListaDejaSuAjusteConLosOtrosAlmacenes)
{
    EnPrincipal("UPDATE tbl_app_productos SET Costo = 20 WHERE Id = 7");
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (7, 2, 4)");
    datos->refresh();
    ASSERT_TRUE(datos->locate("Id", 7));
    datos->edit();
    datos->setFieldValue("Existencia", 8);
    datos->setFieldValue("Precio3", QVariant()); // an emptied number is saved as 0
    // This edit is posted straight from the list, without GuardarProducto, and must still leave
    // its adjustment.
    datos->post();
    // The quantity is 8 - 5 = 3 and the subtotal 3 x 20 = 60 at the new cost. The resulting stock
    // is the product's total over all warehouses, 8 + 4 = 12, not only the figure typed.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad || '/' || Subtotal || '/' || ExAct FROM tbl_app_kardexajustes "
                             "WHERE Codigo = 7")
                  .toString(),
              "3.0/60.0/12.0");
    EXPECT_EQ(ValorPrincipal("SELECT Precio3 FROM tbl_app_productos WHERE Id = 7").toDouble(), 0.0);
    EXPECT_EQ(Historial("Producto = 7"), 0);
}

// Another till sells while the card is open: the card keeps showing the stock it loaded. Saving
// it with only its name changed leaves the stock as the sale left it and adjusts nothing; a stock
// typed on the card is stored as typed, and its adjustment is the change the write makes (from
// the stock stored then), so the movements still add up to the stock.
TEST_F(GuardadoProductoTest, LaExistenciaQueMovioOtraCajaNoEsUnAjuste)
{
    TAceptarProducto a = Nuevo();
    a.Agregando = false;
    a.Nombre = "Leche entera";
    a.CodigoDeBarras = "750100";
    a.CodigoProveedor = "L-1";
    const QVariantMap valores{{"Familia", 1}, {"Proveedor", 1}};
    // An ASSERT inside a lambda leaves only the lambda, which must therefore return void; the test
    // itself would go on. Editing starts here and the other till's sale is written afterwards, so
    // the row being edited holds a stock that is already out of date.
    const auto modificar = [&](const QVariantMap& campos) {
        ASSERT_TRUE(datos->locate("Id", 7));
        datos->edit();
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            datos->setFieldValue(it.key(), it.value());
    };

    datos->refresh();
    modificar({{"Nombre", "Leche entera"}});
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = Existencia - 3 WHERE Id = 7"); // the other till's sale
    GuardarProducto(*datos, *posteo, a, valores);
    // The sale took the stock from 5 to 2 while the card still held 5. Writing the loaded value
    // back would undo the sale, so an untouched stock must be neither stored nor adjusted.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 2.0);
    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_productos WHERE Id = 7").toString(), "Leche entera");

    // The card now shows 2; another sale takes 1, and the user types 10.
    modificar({{"Existencia", 10}});
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = Existencia - 1 WHERE Id = 7");
    GuardarProducto(*datos, *posteo, a, valores);
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 10.0);
    // The adjustment is measured from the stock stored at the moment of writing: 2 - 1 = 1, and 10
    // - 1 = 9. Measured from the 2 on the card it would be 8, and the movements would no longer
    // add up to 10.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), 9.0);
    EXPECT_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), 10.0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 1);
}

// The engine refuses the row for a moment (on the server another till holds it past the lock
// wait): the save is written again whole, its adjustment and history rows once.
TEST_F(GuardadoProductoTest, UnRechazoPasajeroRepiteElGuardadoEntero)
{
    datos->refresh();
    ASSERT_TRUE(datos->locate("Id", 7));
    datos->edit();
    datos->setFieldValue("Existencia", 8);
    datos->setFieldValue("Precio2", 12);
    TAceptarProducto a = Nuevo();
    a.Agregando = false;
    a.Nombre = "Leche";
    a.CodigoDeBarras = "750100";
    a.CodigoProveedor = "L-1";
    a.AlModificar.Precio = {10, 10, 0, 0, 0};
    a.AlModificar.Costo = 8;
    {
        // The refusal lasts only for this block and is aimed at the row of product 7, so the save
        // has to get past it by itself. The count of refusals is checked only when the tests run
        // without the server.
        PassingRefusal otraCaja(QString::fromLatin1(core::CnnPrincipal), "tbl_app_productos", 7);
        EXPECT_EQ(GuardarProducto(*datos, *posteo, a, {{"Familia", 1}, {"Proveedor", 1}}), 7);
        if (!testsOnServer()) {
            EXPECT_EQ(otraCaja.refusals(), 1);
        }
    }
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 7").toDouble(), 8.0);
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexajustes WHERE Codigo = 7").toDouble(), 3.0);
    // One adjustment of 8 - 5 = 3 and two history rows, one for each module name, are what a
    // single save writes. More would mean that the refused attempt left some of its rows behind.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 1);
    EXPECT_EQ(Historial("Producto = 7 AND Tipo = 'Precio 2'"), 2);
    EXPECT_FALSE(datos->isEditing());
}

TEST_F(GuardadoProductoTest, LasRevisionesDeAceptarEnSuOrden)
{
    // This one inserted row serves the whole test, because each refusal leaves it open. The card
    // is corrected step by step, so each message shows that the earlier checks passed and which
    // check comes next: Id, missing data, barcode, supplier code, IEPS.
    Agregar({{"Nombre", "Queso"}});
    TAceptarProducto a = Nuevo();

    // The Id is checked only when it is typed by hand, and 0 counts as not captured.
    a.IdManual = true;
    a.Id = "0";
    EXPECT_EQ(Rechazo(a), QStringLiteral("Por favor captura el Id del producto, Gracias!"));
    a.Id = "7";
    EXPECT_EQ(Rechazo(a),
              QStringLiteral("Ya existe un id igual al capturado, por favor selecciona uno diferente, Gracias!"));
    // The repeated Id is refused also where repeated codes are allowed.
    a.PermiteRepetidos = true;
    EXPECT_EQ(Rechazo(a), MensajeIdRepetido);
    a.PermiteRepetidos = false;
    a.IdManual = false;

    // Cleared is not the same as "0": only the empty box is missing data.
    a.Maximo.clear();
    EXPECT_EQ(
        Rechazo(a),
        QStringLiteral("Te faltan datos importantes (Nombre, Familia, Precio 1, Mínimo, Máximo, Proveedor o Costo)"));
    a.Maximo = "0";
    a.ConProveedor = false;
    EXPECT_EQ(Rechazo(a), MensajeFaltanDatos);
    a.ConProveedor = true;

    a.CodigoDeBarras = "750100";
    EXPECT_EQ(Rechazo(a),
              QStringLiteral("Ya existe un código de barras, o un Id, o un código de proveedor igual al código de "
                             "barras seleccionado, por favor selecciona uno diferente, Gracias!"));
    a.CodigoDeBarras = "7"; // another product's Id
    EXPECT_EQ(Rechazo(a), MensajeBarrasRepetido);
    // The barcode check lets "007" through, since the message that comes back is the one for the
    // supplier code, which is matched with Id 7.
    a.CodigoDeBarras = "007"; // a leading zero is never an Id
    a.CodigoProveedor = "007"; // but a supplier code is
    EXPECT_EQ(Rechazo(a),
              QStringLiteral("Ya existe un código de barras, o un Id, o un código de proveedor igual al código de "
                             "proveedor seleccionado, por favor selecciona uno diferente, Gracias!"));
    // The stored code is "L-1", so upper and lower case count as the same code.
    a.CodigoProveedor = "l-1";
    EXPECT_EQ(Rechazo(a), MensajeProveedorRepetido);
    // Taken as a LIKE pattern, this would match "L-1" and be refused as repeated. Reaching the
    // IEPS message proves that it is compared as plain text.
    a.CodigoProveedor = "L%"; // no pattern
    a.PermiteRepetidos = false;
    a.IEPS = "16";
    EXPECT_EQ(Rechazo(a),
              QStringLiteral("El IEPS capturado no es correcto, los únicos valores válidos para Tasa de IEPS son los "
                             "siguientes: 26.5% 30% 53% 50% 160% 30.4% 25% 9% 8% 7% 6% 3% 0%"));
    // Repeated barcodes and supplier codes pass where the setting allows them.
    a.PermiteRepetidos = true;
    a.CodigoDeBarras = "750100";
    EXPECT_EQ(Rechazo(a), MensajeIEPSTasa);

    // After all the refusals the counter has not moved, product 7 is still the only row and the
    // captured product is still open.
    EXPECT_EQ(ValorPrincipal("SELECT Productos FROM tbl_app_consecutivos").toInt(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos").toInt(), 1);
    EXPECT_TRUE(datos->isEditing());
}

TEST_F(GuardadoProductoTest, UnGuardadoFallidoConservaLoCapturadoYDevuelveElConsecutivo)
{
    // The Id is not typed by hand, so the repeated-Id check does not stop this card; the insert
    // itself collides with product 7 and the result is a database error instead of a refusal.
    EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 7"); // already taken
    Agregar({{"Nombre", "Queso"}, {"Precio1", 15}});
    EXPECT_THROW(GuardarProducto(*datos, *posteo, Nuevo(), {{"Familia", 1}, {"Proveedor", 1}}), db::DbError);
    ASSERT_TRUE(datos->isEditing());
    EXPECT_EQ(datos->fieldByName("Nombre").asString(), "Queso");
    EXPECT_EQ(datos->fieldByName("Precio1").asFloat(), 15.0);
    // The number was taken in the same transaction as the failed insert, so it goes back with it
    // and no gap is left.
    EXPECT_EQ(ValorPrincipal("SELECT Productos FROM tbl_app_consecutivos").toInt(), 7);
    EXPECT_EQ(Historial("1 = 1"), 0);

    EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 8");
    // The second attempt uses the row that stayed open, without appending it again, and succeeds
    // with the new number.
    EXPECT_EQ(GuardarProducto(*datos, *posteo, Nuevo(), {{"Familia", 1}, {"Proveedor", 1}}), 8);
}

struct CasoIEPS
{
    const char* texto;
    // True checks the amount against the range from 0 to 66.5062; false checks it against the
    // closed list of rates.
    bool cuota;
    const char* rechazo; // nullptr: accepted
};

TEST(RevisarIEPS, TasasYCuotas)
{
    // Rates are compared by value, so "8.0" passes as 8, while 16 is a valid number that is not on
    // the list. The upper limit of the quota is inclusive: 66.5062 passes and 66.51 does not. An
    // empty text is accepted in both modes.
    const CasoIEPS casos[] = {{"16", false, MensajeIEPSTasa},   {"30.4", false, nullptr},
                              {"160", false, nullptr},          {"", false, nullptr},
                              {"0", false, nullptr},            {"8.0", false, nullptr},
                              {"abc", false, MensajeIEPSTasa},  {"66.5062", true, nullptr},
                              {"66.51", true, "El IEPS capturado no es correcto, el rango permitido para cuota de IEPS "
                                              "es de 0 a 66.5062"},
                              {"-1", true, MensajeIEPSCuota},
                              {"0", true, nullptr},             {"", true, nullptr}};
    for (const CasoIEPS& c : casos) {
        const auto r = RevisarIEPS(QString::fromUtf8(c.texto), c.cuota);
        // The function returns the refusal text, or nothing when the value is accepted. The
        // fallback word makes a value accepted by mistake fail with a readable difference instead
        // of reading an empty optional.
        if (c.rechazo)
            EXPECT_EQ(r.value_or("aceptado"), QString::fromUtf8(c.rechazo)) << c.texto;
        else
            EXPECT_FALSE(r.has_value()) << c.texto;
    }
}

} // namespace
} // namespace zant::test
