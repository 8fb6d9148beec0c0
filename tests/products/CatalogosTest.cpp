/*
 * Tests the smaller product catalogues against the test databases: families, suppliers, SAT codes,
 * extra barcodes and offers. Most tests build a form, press its buttons or send keys to its grid,
 * and then read the tables to see what was written. Three effects are followed across them: the
 * number a new row draws from its counter, the entry a deletion leaves in Tbl_Web_Acciones, and
 * the absence of both when an operation is refused. The SAT tests extend the common fixture with
 * their own codes in the annex database and share one picker window.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "products/AsignacionClaveSAT.h"
#include "products/CodigosDeBarraExtras.h"
#include "products/Familias.h"
#include "products/GuardadoOferta.h"
#include "products/ListaDeProductos.h"
#include "products/Ofertas.h"
#include "products/Proveedores.h"
#include "products/SeleccionClaveSAT.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace zant::test {
namespace {

using ui::DialogResult;
using zant::test::Control;

// The key press goes straight to the widget, with no need for focus or an active window, and its
// handler has run by the time this returns. No key release follows.
void Tecla(QWidget* destino, int tecla)
{
    QKeyEvent presion(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(destino, &presion);
}

class CatalogosTest : public ProductosFixture
{
protected:
    int Cuenta(const QString& sql) { return ValorPrincipal(sql).toInt(); }
    // Counts the deletions of one table waiting in the queue. A refused deletion should leave this
    // at 0, an accepted one adds an entry.
    int Colas(const QString& tabla)
    {
        return ValorPrincipal("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = :t AND Accion = 'B' AND Status = 'N'",
                              {{"t", tabla}})
            .toInt();
    }
};

TEST_F(CatalogosTest, UnaFamiliaNuevaTomaElConsecutivoYSeMarcaSinSincronizar)
{
    // The counter row holds the next number to hand out: with 40 in it the new family becomes Id
    // 40 and the counter moves to 41. Row 1 serves families; the tests further down use row 24 for
    // offers and row 31 for extra barcodes.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 1");
    TFrmFamilias familias;
    Control<QPushButton>(familias, "BtnAgregar")->click();
    auto* modelo = Control<QTableView>(familias, "DBGrid1")->model();
    ASSERT_EQ(modelo->rowCount(), 1);
    EXPECT_TRUE(modelo->setData(modelo->index(0, 0), "Abarrotes"));
    EXPECT_TRUE(modelo->setData(modelo->index(0, 1), "25"));
    // setData fills the row being edited and Enter on the grid saves it, so the table is read
    // after the key.
    Tecla(Control<QTableView>(familias, "DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM tbl_app_familias WHERE Nombre = 'Abarrotes'").toInt(), 40);
    EXPECT_EQ(ValorPrincipal("SELECT Porcentaje FROM tbl_app_familias WHERE Id = 40").toInt(), 25);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado FROM tbl_app_familias WHERE Id = 40").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    // Saved again, it keeps its number.
    EnPrincipal("UPDATE tbl_app_familias SET Sincronizado = 1");
    EXPECT_TRUE(modelo->setData(modelo->index(0, 1), "30"));
    // The flag was set to 1 just before, so the 0 read below shows that an edit marks the row
    // again. The counter stays at 41 because a row that has its number draws no other.
    Tecla(Control<QTableView>(familias, "DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_familias"), 1);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado FROM tbl_app_familias WHERE Id = 40").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    // A margin that is not a number is refused and the row keeps its value.
    DialogScript guion;
    guion.expectMessageContaining("not a valid");
    EXPECT_FALSE(modelo->setData(modelo->index(0, 1), "mucho"));
}

TEST_F(CatalogosTest, UnaFamiliaConProductosNoSeBorraPorNingunCamino)
{
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Bebidas'), (2, 'Vacía')");
    Producto(7, {{"Nombre", "Refresco"}, {"Familia", 1}});
    TFrmFamilias familias;
    // The loop below deletes the current row, so it counts on the family with a product being the
    // first one.
    ASSERT_EQ(familias.Datos.fieldByName("Nombre").asString(), "Bebidas");
    const QList<QAction*> menu = Control<QMenu>(familias, "PopupMenu1")->actions();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[1]->text(), "Borrar Familia");
    // The button and the menu entry must both make the check; with it in just one of them, the
    // other would still delete the family. Each pass has a script of its own.
    for (auto borrar : {std::function<void()>([&] { Control<QPushButton>(familias, "BtnBorrar")->click(); }),
                        std::function<void()>([&] { menu[1]->trigger(); })}) {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("No se puede eliminar una familia con productos asignados. Gracias!"));
        borrar();
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_familias"), 2);
        // Nothing may be queued here, or the queue would announce a deletion that did not happen.
        EXPECT_EQ(Colas("Familias"), 0);
    }
    // Family 2 has no products, so from here on the form asks for confirmation where it refused
    // before.
    familias.Datos.locate("Id", 2);
    {
        DialogScript guion;
        guion.expectMessage("En verdad quieres borrar la familia??").answer(DialogResult::No);
        menu[1]->trigger();
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_familias"), 2);
    }
    DialogScript guion;
    guion.expectMessage("En verdad quieres borrar la familia??").answer(DialogResult::Yes);
    menu[1]->trigger();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_familias WHERE Id = 2"), 0);
    // The queue entry carries the Id of the deleted family, so that it can still be identified
    // once its row is gone.
    EXPECT_EQ(ValorPrincipal("SELECT Registro FROM Tbl_Web_Acciones WHERE Tabla = 'Familias'").toInt(), 2);
}

TEST_F(CatalogosTest, ProveedoresSeBuscanPorNombreYSeBorranConSuCola)
{
    // The supplier with a null name is there for the empty search, which has to list all three. A
    // bare LIKE '%%' would drop it, since null matches no pattern.
    EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Casa Lopez'), (2, 'Abarrotes'), (3, NULL)");
    Producto(7, {{"Proveedor", 1}});
    TFrmProveedores proveedores;
    EXPECT_EQ(proveedores.Datos.recordCount(), 3);
    // "sa" is found inside "Casa Lopez", so the search looks anywhere in the name. The one row
    // left is also the supplier of product 7, which makes the next deletion a refused one.
    Control<QLineEdit>(proveedores, "TxtNombre")->setText("sa");
    Control<QPushButton>(proveedores, "BtnBuscar")->click();
    EXPECT_EQ(proveedores.Datos.recordCount(), 1);
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("No se puede eliminar un proveedor con productos asignados. Gracias!"));
        Control<QPushButton>(proveedores, "BtnBorrar")->click();
    }
    Control<QLineEdit>(proveedores, "TxtNombre")->clear();
    Control<QPushButton>(proveedores, "BtnBuscar")->click();
    EXPECT_EQ(proveedores.Datos.recordCount(), 3);
    proveedores.Datos.locate("Id", 2);
    DialogScript guion;
    guion.expectMessage("Quieres borrar el proveedor?").answer(DialogResult::Yes);
    Control<QPushButton>(proveedores, "BtnBorrar")->click();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_proveedores"), 2);
    // One entry, for supplier 2; the refused attempt on supplier 1 added none.
    EXPECT_EQ(Colas("Proveedores"), 1);
}

class ClaveSATTest : public CatalogosTest
{
protected:
    void SetUp() override
    {
        CatalogosTest::SetUp();
        // The base SetUp may have skipped the test, which does not stop this function by itself.
        if (IsSkipped())
            return; // no test server in this run
        // The codes nest by their digits: 10101500 lies in division 10, group 1010 and class
        // 101015. They go to the annex connection, while the products they are assigned to live in
        // the main one.
        for (const char* sql : {
                 "INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion) VALUES "
                 "('10101500', 'Animales vivos de granja'), ('10111300', 'Accesorios para mascotas'), "
                 "('50101700', 'Frutas'), ('80101500', 'Servicios de consultoría')",
                 "INSERT INTO Tbl_SAT_Clasif_ClavesProductosYServicios (Tipo, cve_division, Division, cve_grupo, Grupo, cve_clase, Clase) VALUES "
                 "('Producto', '10', '10', '1010', '1010', '101015', 'Animales vivos de granja'), "
                 "('Producto', '10', '10', '1011', '1011', '101113', 'Accesorios para mascotas'), "
                 "('Producto', '50', '50', '5010', '5010', '501017', 'Frutas'), "
                 "('Servicio', '80', '80', '8010', '8010', '801015', 'Consultoría')"})
            db::exec(core::Conexion(core::CnnAnexa), QString::fromUtf8(sql));
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Mascotas')");
        Producto(1, {{"Nombre", "Collar"}, {"Familia", 1}});
        Producto(2, {{"Nombre", "Correa"}, {"Familia", 1}, {"Inactivo", 1}});
        Producto(3, {{"Nombre", "Pera"}, {"CodigoDeBarras", "750"}});
        picker.show();
    }
    QStringList Claves()
    {
        QStringList claves;
        for (int i = 0; i < picker.QClaves->rowCount(); ++i)
            claves << picker.QClaves->Valor(i, "ClaveProdServ").toString();
        return claves;
    }
    // Selecting an item in code does not emit itemClicked, so the signal is raised by hand to
    // stand for the user's click. If the name is not in the list, the assertion ends this helper
    // but not the test that called it.
    void Elegir(QListWidget* lista, const QString& nombre)
    {
        auto* item = lista->findItems(nombre, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << nombre.toStdString();
        lista->setCurrentItem(item);
        emit lista->itemClicked(item);
    }

    // Built together with the fixture, before SetUp inserts the rows, so it is shown at the end of
    // SetUp, when there is data to load.
    TFrmSeleccionClaveSAT picker;
};

TEST_F(ClaveSATTest, LaBusquedaBajaPorDivisionGrupoYClase)
{
    // SetUp does not insert 01010101 or 10101501, so they come from data outside it. The service
    // code 80101500 is missing because the picker opens on products.
    EXPECT_EQ(Claves(), (QStringList{"01010101", "10101500", "10101501", "10111300", "50101700"}));
    Control<QLineEdit>(picker, "TxtNombre")->setText("gato");
    picker.Buscar();
    // 01010101 stays through the text search, and again under services below, but drops out once a
    // division is chosen.
    EXPECT_EQ(Claves(), (QStringList{"01010101", "10101501"}));
    Control<QLineEdit>(picker, "TxtNombre")->clear();
    Elegir(Control<QListWidget>(picker, "LstDivisiones"), "10");
    EXPECT_EQ(Claves(), (QStringList{"10101500", "10101501", "10111300"}));
    EXPECT_EQ(Control<QListWidget>(picker, "LstGrupos")->count(), 2);
    Elegir(Control<QListWidget>(picker, "LstGrupos"), "1011");
    EXPECT_EQ(Claves(), QStringList{"10111300"});
    EXPECT_EQ(Control<QListWidget>(picker, "LstClases")->count(), 1);
    // Choosing another group replaces 1011 and does not add to it. The class then leaves the two
    // codes that begin with 101015.
    Elegir(Control<QListWidget>(picker, "LstGrupos"), "1010");
    Elegir(Control<QListWidget>(picker, "LstClases"), "Animales vivos de granja");
    EXPECT_EQ(Claves(), (QStringList{"10101500", "10101501"}));
    // Changing to services has to empty the levels below the division: a group kept from division
    // 10 would match no service code.
    Control<QPushButton>(picker, "BtnServicios")->click();
    EXPECT_EQ(Control<QListWidget>(picker, "LstGrupos")->count(), 0);
    EXPECT_EQ(Control<QListWidget>(picker, "LstClases")->count(), 0);
    EXPECT_EQ(Claves(), (QStringList{"01010101", "80101500"}));
    EXPECT_EQ(products::ColorDeClaveSAT("10101500"), QColor(0, 255, 128));
    EXPECT_EQ(products::ColorDeClaveSAT("10101501"), QColor(255, 255, 128));
}

TEST_F(ClaveSATTest, LaAsignacionMasivaPideDosVecesYNoCambiaNadaConUnNo)
{
    // The window is hidden and shown again so that it opens with the new mode in place.
    picker.Ventana = "Masivo";
    picker.hide();
    picker.show();
    Elegir(Control<QListWidget>(picker, "LstDivisiones"), "10");
    // Under division 10 the rows are 10101500, 10101501 and 10111300, so the third has index 2.
    Control<QTableView>(picker, "DBGrid1")->setCurrentIndex(picker.QClaves->index(2, 0)); // 10111300
    const QString pregunta =
        "Estas seguro de querer asignar la clave seleccionada a todos los productos de la familia: Mascotas??";
    {
        DialogScript guion;
        guion.expectMessage("Por favor selecciona la forma en que deseas asignar las claves, ya sea por familia o por "
                            "selección de productos, gracias!");
        // With neither way of assigning chosen, the button explains what is missing and does not
        // reach the confirmation.
        Control<QPushButton>(picker, "BtnAsignar")->click();
    }
    Control<QRadioButton>(picker, "RbFamilia")->setChecked(true);
    {
        DialogScript guion;
        guion.expectMessage(pregunta).answer(DialogResult::Yes);
        // The change needs two yeses. A No to the second question must leave ClaveSAT null in all
        // the products, so nothing may be written between the two.
        guion.expectMessage("SEGUNDA CONFIRMACIÓN!! " + pregunta).answer(DialogResult::No);
        Control<QPushButton>(picker, "BtnAsignar")->click();
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_productos WHERE ClaveSAT IS NOT NULL"), 0);
    }
    {
        DialogScript guion;
        guion.expectMessage(pregunta).answer(DialogResult::Yes);
        guion.expectMessage("SEGUNDA CONFIRMACIÓN!! " + pregunta).answer(DialogResult::Yes);
        guion.expectMessage("El cambio se ha llevado a cabo");
        Control<QPushButton>(picker, "BtnAsignar")->click();
    }
    // Inactive products of the family too; others keep theirs.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_productos WHERE ClaveSAT = '10111300'"), 2);
    // Product 3 was created without a family, so the assignment by family has to pass it by.
    EXPECT_TRUE(ValorPrincipal("SELECT ClaveSAT FROM tbl_app_productos WHERE Id = 3").isNull());

    // By selection: a code that matches nothing adds nothing; one listed twice is changed once.
    Control<QRadioButton>(picker, "RbSeleccion")->setChecked(true);
    {
        DialogScript guion;
        guion.expectMessage("No existe el producto");
        Control<QLineEdit>(picker, "Edit7")->setText("999");
        Tecla(Control<QLineEdit>(picker, "Edit7"), Qt::Key_Return);
    }
    // "750" is the barcode of product 3 and "3" is its Id. The list accepts both kinds of code and
    // keeps a line for each, even though they lead to the same product.
    picker.AgregarProducto("750");
    picker.AgregarProducto("3");
    EXPECT_EQ(Control<zant::products::TListaDeProductos>(picker, "prodsgrid")->Renglones().size(), 2);
    Control<QTableView>(picker, "DBGrid1")->setCurrentIndex(picker.QClaves->index(0, 0)); // 10101500
    DialogScript guion;
    guion.expectMessageContaining("todos los productos en el listado").answer(DialogResult::Yes);
    guion.expectMessageContaining("SEGUNDA CONFIRMACIÓN").answer(DialogResult::Yes);
    guion.expectMessage("El cambio se ha llevado a cabo");
    Control<QPushButton>(picker, "BtnAsignar")->click();
    EXPECT_EQ(ValorPrincipal("SELECT ClaveSAT FROM tbl_app_productos WHERE Id = 3").toString(), "10101500");
}

TEST_F(CatalogosTest, BorrarUnCodigoExtraConLaTeclaTambienLoEncola)
{
    Producto(5, {{"Nombre", "Jabón"}});
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 7 WHERE Id = 31");
    TFrmCodigosDeBarraExtras codigos;
    DialogScript guion;
    // Mostrar does not return until the modal form closes, so the steps to carry out on it are
    // queued beforehand as a callback.
    guion.expectModal("FrmCodigosDeBarraExtras").acceptModal([&](QDialog*) {
        Control<QPushButton>(codigos, "BtnAgregar")->click();
        auto* modelo = Control<QTableView>(codigos, "DBGrid1")->model();
        EXPECT_TRUE(modelo->setData(modelo->index(0, 0), "ABC-1"));
        Tecla(Control<QTableView>(codigos, "DBGrid1"), Qt::Key_Return);
        EXPECT_EQ(ValorPrincipal("SELECT Producto FROM tbl_app_CodigosDeBarras WHERE Id = 7").toInt(), 5);
        // Enter left a new empty row; the saved code keeps its number when saved again.
        EXPECT_EQ(modelo->rowCount(), 2);
        // Cancelling drops the empty row, so the next setData edits the saved code and the post
        // updates Id 7 without drawing a new number.
        codigos.QCodigosDeBarras.cancel();
        EXPECT_TRUE(modelo->setData(modelo->index(0, 0), "ABC-2"));
        codigos.QCodigosDeBarras.post();
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_CodigosDeBarras WHERE Id = 7 AND Codigo = 'ABC-2'"), 1);
        guion.expectMessage("Estas seguro de querer borrar el código?").answer(DialogResult::Yes);
        Tecla(Control<QTableView>(codigos, "DBGrid1"), Qt::Key_Delete);
    });
    codigos.Mostrar(5);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_CodigosDeBarras"), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Registro FROM Tbl_Web_Acciones WHERE Tabla = 'CodigosDeBarras'").toInt(), 7);
}

TEST_F(CatalogosTest, UnaOfertaQueTerminaHoyValeTodoElDia)
{
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 3 WHERE Id = 24");
    const QDate hoy = QDate::currentDate();
    products::GuardadoOferta guardado(core::Conexion(core::CnnPrincipal));
    const int id = guardado.Guardar({hoy, hoy, 10, 0, 1, {{5, 2}, {6, 1}}});
    EXPECT_EQ(id, 3);
    // The end date is stored as 00:00 of its day. Compared as a moment it would be past by 18:00,
    // so the offer counts as current only if the comparison goes by day.
    EXPECT_EQ(ValorPrincipal("SELECT FechaFinal FROM Tbl_App_SaldosOfertas WHERE Id = 3").toString(),
              hoy.toString("yyyy-MM-dd") + " 00:00:00");
    // This offer ended yesterday; neither the query nor the screen below may list it.
    guardado.Guardar({hoy.addDays(-3), hoy.addDays(-1), 5, 0, 0, {}});
    const QDateTime alasSeis(hoy, QTime(18, 0));
    EXPECT_EQ(products::OfertasVigentes(core::Conexion(core::CnnPrincipal), alasSeis), QList<int>{3});
    // The limit on the other side: at 00:00 of the next day the offer is over.
    EXPECT_TRUE(products::OfertasVigentes(core::Conexion(core::CnnPrincipal), QDateTime(hoy.addDays(1), QTime(0, 0))).isEmpty());
    // The screen lists it too, with its lines.
    TFrmOfertas ofertas;
    ASSERT_EQ(ofertas.QOfertas.recordCount(), 1);
    EXPECT_EQ(ofertas.QDetalle.recordCount(), 2);
    DialogScript guion;
    guion.expectMessage("Estas seguro de querer borrar la oferta?").answer(DialogResult::Yes);
    Control<QPushButton>(ofertas, "BtnBorrar")->click();
    // The lines go with the offer; left behind, they would point to a Saldo that no longer exists.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardexofertas WHERE Saldo = 3"), 0);
    EXPECT_EQ(ofertas.QOfertas.recordCount(), 0);
}

TEST_F(CatalogosTest, UnaOfertaConUnValorMaloNoTomaConsecutivoNiEscribe)
{
    Producto(5, {{"Nombre", "Jabón"}});
    TFrmOfertas ofertas;
    Control<QPushButton>(ofertas, "BtnAgregar")->click();
    Control<QLineEdit>(ofertas, "Edit7")->setText("5");
    Control<QLineEdit>(ofertas, "Edit1")->setText("2");
    Control<QPushButton>(ofertas, "BtnAgregar2")->click();
    // "diez" is not a number. The value has to be checked before the counter is touched, so the
    // refused save leaves no offer and the counter still at 1.
    Control<QLineEdit>(ofertas, "Edit3")->setText("diez");
    Control<QLineEdit>(ofertas, "Edit4")->setText("1");
    {
        DialogScript guion;
        guion.expectMessageContaining("diez");
        Control<QPushButton>(ofertas, "BtnGuardar")->click();
    }
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_App_SaldosOfertas"), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 24").toInt(), 1);
    // The product line survives the refusal, so the user corrects one box and saves again.
    EXPECT_EQ(Control<zant::products::TListaDeProductos>(ofertas, "prodsgrid")->Renglones().size(), 1);
    Control<QLineEdit>(ofertas, "Edit3")->setText("10");
    Control<QPushButton>(ofertas, "BtnGuardar")->click();
    // The offer is number 1, as the failed attempt used none, and its line holds the product and
    // quantity typed before that attempt.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardexofertas WHERE Saldo = 1 AND Producto = 5 AND Cantidad = 2"), 1);
    // The quantity 2 belongs to the line; the Cantidad of the offer itself is another field and
    // stays at 0.
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_SaldosOfertas WHERE Id = 1").toDouble(), 0);
    EXPECT_EQ(ofertas.QOfertas.recordCount(), 1);
    // A good save empties the list, so the next offer does not start with the lines of this one.
    EXPECT_TRUE(Control<zant::products::TListaDeProductos>(ofertas, "prodsgrid")->Renglones().isEmpty());
}

} // namespace
} // namespace zant::test
