/*
 * Exercises the screen that creates and deletes companies, the login that opens them and the
 * branches screen. The tests work through the widgets and then check the databases, the shared
 * folder and the session. SetUp fills the main company before the start-up, Crear fills in the
 * form and triggers the creation, and EnCopia and EnCopiaCom query the files of the company Norte
 * over connections of their own. An expected dialog has to be queued in guion before the action
 * that shows it, because the action runs to its end inside trigger().
 */
#include "CoreFixture.h"

#include "core/Conexiones.h"
#include "core/Login.h"
#include "platform/crypto/Passwords.h"
#include "core/Sesion.h"
#include "core/multiempresa/CreacionDeEmpresa.h"
#include "core/multiempresa/MultiEmpresa.h"
#include "core/multiempresa/Sucursales.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zant;
using namespace zant::test;

namespace {

// Holds the company window and the dialog script for the whole test, together with the helpers
// that find, query and count what a creation leaves.
class MultiEmpresaTest : public CoreFixture
{
protected:
    // The rows go in before Arrancar, so the start-up and the window already find them. If the
    // start-up fails, the fatal assertion leaves ventana null and the test body does not run.
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Operation data, catalogues and notices of the main company.
        EnPrincipal("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha) VALUES (1, 50, 'Venta', '2026-03-01 10:00:00')");
        // Id 5 is read again in the copy, where its stock must be 0, and in the main company,
        // where it must still be 12.
        EnPrincipal("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (5, 'Frijol', 12)");
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (3, 'Doña Rosa')");
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (2, 'Granos')");
        EnPrincipal("INSERT INTO tbl_app_activos (Nombre, Precio, Fecha) VALUES ('Báscula', 900, '2026-01-01')");
        // 40 and 6 differ from each other and from the 1 of a reset counter, so a result such as
        // 40/1 tells which of the two was reset.
        EnPrincipal("UPDATE tbl_app_consecutivos SET Notas = 40, Productos = 6");
        // An unread notice of another type, which must not reach the copy.
        EnComplementaria("INSERT INTO tbl_app_avisos (Tipo, Titulo, Status, Usuario) VALUES (2, 'Existencia', 'Sin Leer', 1)");
        // The welcome notices are marked as read here, so finding them unread in the copy proves
        // that the creation put them back.
        EnComplementaria("UPDATE tbl_app_avisos SET Status = 'Leido' WHERE Tipo = 800");
        ASSERT_TRUE(Arrancar());
        ventana = std::make_unique<TFrmMultiEmpresa>();
    }
    // The window goes first, then the connections to the copies and last the base fixture, so
    // nothing of this class still uses the installation when that is taken down.
    void TearDown() override
    {
        ventana.reset();
        // Both names are closed after each test, also when it opened neither of them.
        for (const char* c : {"norte", "norteCom"})
            db::closeConnection(QLatin1String(c));
        CoreFixture::TearDown();
    }

    // Sets both boxes on each call, so nothing ticked for an earlier case carries over to the
    // next. The result message has to be in guion already, because trigger() returns only after
    // the creation has run.
    void Crear(const QString& nombre, bool historial, bool catalogos)
    {
        Control<QLineEdit>(ventana.get(), "TxtEmpresa")->setText(nombre);
        Control<QCheckBox>(ventana.get(), "ChkHistorial")->setChecked(historial);
        Control<QCheckBox>(ventana.get(), "ChkCatalogos")->setChecked(catalogos);
        ventana->findChild<QAction*>("AcCrearEmpresa")->trigger();
    }
    // Joins the parts without a separator, so sharedDir() has to end in one. ZANT_Com_Caja_ and
    // Norte give ZANT_Com_Caja_Norte.mdb in that folder.
    QString Archivo(const char* prefijo, const QString& nombre)
    {
        return installation().sharedDir() + prefijo + nombre + ".mdb";
    }
    // Asks for the connection before each query, so a test needs no opening step of its own. It is
    // tied to the company Norte, and a test that removes the file has to close the connection
    // "norte" first.
    QVariant EnCopia(const QString& sql)
    {
        installation().open("norte", Archivo("ZANT_Caja_", "Norte"));
        return installation().scalar("norte", sql);
    }
    QVariant EnCopiaCom(const QString& sql)
    {
        installation().open("norteCom", Archivo("ZANT_Com_Caja_", "Norte"));
        return installation().scalar("norteCom", sql);
    }
    // Returns the count and not a yes or no, so a company registered twice shows as 2.
    int Empresas(const QString& nombre)
    {
        return ValorEnPrincipal("SELECT COUNT(*) FROM Tbl_app_empresas WHERE Empresa = :e", {{"e", nombre}}).toInt();
    }

    // A pointer, so that a test can destroy the window before it opens the login and TearDown can
    // do so before the connections close.
    std::unique_ptr<TFrmMultiEmpresa> ventana;
    // Built with the fixture object, so it is in place before SetUp starts the program.
    DialogScript guion;
};

// Creates the same company once for each combination of the two boxes and compares the copy with
// the row of the table. The end of the loop has to remove the company and its files, or the next
// case would be refused as a duplicate.
TEST_F(MultiEmpresaTest, LasCasillasDecidenQueSeVaciaEnLaCopia)
{
    // The history box decides the sales and the note counter; the catalogue box decides products,
    // customers, families and the product counter. The assets stay only with both ticked. History
    // alone, for example, leaves 1 sale, 0 products, 0 assets and the counters 40/1.
    const struct {
        bool historial, catalogos;
        int ventas, productos, clientes, activos, notas, contadorProductos;
    } casos[] = {
        {true, true, 1, 1, 1, 1, 40, 6},
        {false, false, 0, 0, 0, 0, 1, 1},
        {true, false, 1, 0, 0, 0, 40, 1},
        {false, true, 0, 1, 1, 0, 1, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "historial " << c.historial << " catálogos " << c.catalogos);
        guion.expectMessage("La empresa se creo correctamente, gracias!");
        Crear("Norte", c.historial, c.catalogos);
        // Fatal, because the checks below open files that exist only if the creation reached its
        // message.
        ASSERT_EQ(guion.pending(), 0);
        EXPECT_EQ(Empresas("Norte"), 1);
        EXPECT_EQ(ValorEnPrincipal("SELECT BaseDeDatos FROM Tbl_app_empresas WHERE Empresa = 'Norte'").toString(),
                  "ZANT_Caja_Norte.mdb");
        EXPECT_TRUE(Control<QLineEdit>(ventana.get(), "TxtEmpresa")->text().isEmpty());
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), c.ventas);
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_productos").toInt(), c.productos);
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_clientes").toInt(), c.clientes);
        // The families have no column of their own: they stay or go with the products.
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_familias").toInt(), c.productos);
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_activos").toInt(), c.activos);
        // Joins both counters in one text, so a single comparison covers the pair.
        EXPECT_EQ(EnCopia("SELECT Notas || '/' || Productos FROM tbl_app_consecutivos").toString(),
                  QString("%1/%2").arg(c.notas).arg(c.contadorProductos));
        // The product stays in the copy only with the catalogues. It must then arrive without
        // stock, since the goods belong to the main company.
        if (c.catalogos) {
            EXPECT_EQ(EnCopia("SELECT Existencia FROM tbl_app_productos WHERE Id = 5").toDouble(), 0.0);
        }
        // What every copy keeps: users, settings, warehouses.
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_usuarios").toInt(),
                  ValorEnPrincipal("SELECT COUNT(*) FROM tbl_app_usuarios").toInt());
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM Tbl_App_Configuracion").toInt(),
                  ValorEnPrincipal("SELECT COUNT(*) FROM Tbl_App_Configuracion").toInt());
        EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_almacenes").toInt(),
                  ValorEnPrincipal("SELECT COUNT(*) FROM tbl_app_almacenes").toInt());
        // Only the welcome notices stay, unread.
        EXPECT_EQ(EnCopiaCom("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo <> 800").toInt(), 0);
        // At least one has to be there, because the check above would also pass on an empty table.
        EXPECT_GT(EnCopiaCom("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 800 AND Status = 'Sin Leer'").toInt(), 0);
        EXPECT_TRUE(QFile::exists(Archivo("ZANT_Ane_Caja_", "Norte")));
        // The main company is as it was.
        EXPECT_EQ(ValorEnPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 5").toDouble(), 12.0);
        // The sale is still in the main company even in the cases that empty the history, so the
        // deletion touched the copy alone.
        EXPECT_EQ(ValorEnPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 1);

        // Next case: the company and its files go.
        db::closeConnection("norte");
        // Both connections close before the files are removed: Windows refuses to delete a file in
        // use, and elsewhere an open connection would go on reading the deleted one.
        db::closeConnection("norteCom");
        // The registration and the files each block the name on their own, so both have to go
        // before Norte can be created again.
        EnPrincipal("DELETE FROM Tbl_app_empresas WHERE Empresa = 'Norte'");
        for (const char* prefijo : {"ZANT_Caja_", "ZANT_Com_Caja_", "ZANT_Ane_Caja_"})
            ASSERT_TRUE(QFile::remove(Archivo(prefijo, "Norte")));
    }
}

// Each case breaks one rule for names and must show that rule's message. The checks after the loop
// then look for anything written by any of the six attempts.
TEST_F(MultiEmpresaTest, UnNombreQueNoSirveSeRechazaSinEscribirNada)
{
    // Only the companion file exists and no company Vieja is registered, so the name has to be
    // refused because of the file alone.
    QFile huerfano(Archivo("ZANT_Com_Caja_", "Vieja"));
    ASSERT_TRUE(huerfano.open(QIODevice::WriteOnly));
    huerfano.close();
    // Registered without files, the reverse of Vieja: SUR can be refused only through the list,
    // and only if the comparison ignores case.
    EnPrincipal("INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos) VALUES ('Sur', 'ZANT_Caja_Sur.mdb')");
    const struct {
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {"", "Por favor captura el nombre de la empresa"},
        {"Mi Tienda", "El nombre de la empresa sólo puede tener letras y números, sin espacios ni símbolos, por favor corrígelo."},
        {"a/b", "El nombre de la empresa sólo puede tener letras y números, sin espacios ni símbolos, por favor corrígelo."},
        {"principal", "Ya existe una empresa con el nombre \"principal\", por favor captura otro."},
        {"SUR", "Ya existe una empresa con el nombre \"SUR\", por favor captura otro."},
        {"Vieja", "Ya hay archivos de una empresa \"Vieja\" en la carpeta de las bases de datos; no se pueden "
                  "reemplazar, por favor captura otro nombre."},
    };
    // Counted after Sur went in, so the number already includes it.
    const int antes = ValorEnPrincipal("SELECT COUNT(*) FROM Tbl_app_empresas").toInt();
    for (const auto& c : casos) {
        guion.expectMessage(QString::fromUtf8(c.mensaje));
        Crear(QString::fromUtf8(c.nombre), false, false);
        // Checked inside the loop, so a message that never came is reported with the name that
        // should have caused it.
        EXPECT_EQ(guion.pending(), 0) << c.nombre;
    }
    EXPECT_EQ(ValorEnPrincipal("SELECT COUNT(*) FROM Tbl_app_empresas").toInt(), antes);
    EXPECT_FALSE(QFile::exists(Archivo("ZANT_Caja_", "Vieja")));
    // The file was empty when the test made it; any other size means that the refused creation
    // wrote over it.
    EXPECT_EQ(huerfano.size(), 0);
}

// Takes away one of the source files, so the creation fails on the way, and then repeats it with
// the file back in place. The second run passes only if the first left neither a registration nor
// a file that blocks the name.
TEST_F(MultiEmpresaTest, UnaCreacionQueFallaNoDejaNadaYElNombreSePuedeHacerDespues)
{
    const QString companion = installation().sharedDir() + "ZANT_Com_Caja.mdb";
    ASSERT_TRUE(QFile::rename(companion, companion + ".aparte"));
    // The text need only contain the file's name, which tells the user what was missing.
    guion.expectMessageContaining("ZANT_Com_Caja.mdb");
    Crear("Norte", false, false);
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Empresas("Norte"), 0);
    // QDir::Hidden is needed because the working files of a creation begin with a dot, which hides
    // them on Unix. The pattern has a wildcard on both sides to catch them under any prefix or
    // ending.
    const QStringList restos = QDir(installation().sharedDir()).entryList({"*Norte*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(restos.isEmpty()) << restos.join(", ").toStdString();

    ASSERT_TRUE(QFile::rename(companion + ".aparte", companion));
    guion.expectMessage("La empresa se creo correctamente, gracias!");
    Crear("Norte", false, false);
    EXPECT_EQ(Empresas("Norte"), 1);
}

// Files of the company without a registration are refused for Vieja, but here the .creando marker
// is beside them. With it they count as the remains of an unfinished creation and are replaced.
TEST_F(MultiEmpresaTest, UnaCreacionInterrumpidaSeLimpiaAntesDeLaSiguiente)
{
    // What a creation killed after placing its copies and before registering them leaves.
    const QString carpeta = installation().sharedDir();
    // The main database serves as content for both files. It holds the product Frijol, so the
    // count of 0 further down proves that the old file was replaced and not taken over.
    for (const char* prefijo : {"ZANT_Caja_", "ZANT_Com_Caja_"})
        ASSERT_TRUE(QFile::copy(installation().mainDatabase(), Archivo(prefijo, "Norte")));
    QFile marca(carpeta + ".ZANT_Empresa_Norte.creando");
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    // A copy that had not yet received its final name, the third file of the set.
    QFile temporal(carpeta + ".ZANT_Ane_Caja_Norte.mdb.nueva");
    ASSERT_TRUE(temporal.open(QIODevice::WriteOnly));
    temporal.close();

    // The shipped templates go to the company's own Reportes, where its login reads them.
    QDir().mkpath(carpeta + "RestoreReports");
    QFile plantilla(carpeta + "RestoreReports/NotaMini.fr3");
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write("<plantilla/>");
    plantilla.close();

    guion.expectMessage("La empresa se creo correctamente, gracias!");
    Crear("Norte", false, false);
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Empresas("Norte"), 1);
    EXPECT_EQ(EnCopia("SELECT COUNT(*) FROM tbl_app_productos").toInt(), 0);
    // The template's destination is under the installation's root, in a folder named after the
    // company, and not beside the databases.
    QFile copiada(installation().root() + "Norte/Reportes/NotaMini.fr3");
    ASSERT_TRUE(copiada.open(QIODevice::ReadOnly));
    EXPECT_EQ(copiada.readAll(), "<plantilla/>");
    // The marker has to go once the creation succeeds, or a later one could take the finished
    // company for an interrupted one.
    EXPECT_FALSE(marca.exists());
    EXPECT_FALSE(temporal.exists());
}

TEST_F(MultiEmpresaTest, LaPrincipalNoTieneInterruptoresNiSeBorraYOtraSaleDeLaListaDelAcceso)
{
    guion.expectMessage("La empresa se creo correctamente, gracias!");
    Crear("Norte", false, false);
    auto* lista = Control<QTableView>(ventana.get(), "DBGrid1");
    auto* sinc = Control<QCheckBox>(ventana.get(), "ChkSinc");
    auto* separado = Control<QCheckBox>(ventana.get(), "ChkSeparado");
    // A child widget reports isVisible() as false until its window is shown, so without this the
    // checks for hidden switches would prove nothing.
    ventana->show();

    // Row 0 is the main company and row 1 is Norte, the one just created.
    lista->selectRow(0);
    EXPECT_FALSE(sinc->isVisible());
    EXPECT_FALSE(separado->isVisible());
    guion.expectMessage("La empresa principal no se puede borrar, gracias!");
    ventana->findChild<QAction*>("AcBorrarEmpresa")->trigger();
    EXPECT_EQ(guion.pending(), 0);

    lista->selectRow(1);
    ASSERT_TRUE(sinc->isVisible());
    // The switch is saved the moment the mouse lets go of it.
    QTest::mouseClick(sinc, Qt::LeftButton);
    // Read straight after the click, with no other action between, so the click alone must have
    // written the value.
    EXPECT_EQ(ValorEnPrincipal("SELECT Sincronizar FROM Tbl_app_empresas WHERE Empresa = 'Norte'").toInt(), 1);

    guion.expectMessage("Estas seguro de querer eliminar la empresa? Toda la información se perdera!!!")
        .answer(ui::DialogResult::Yes);
    ventana->findChild<QAction*>("AcBorrarEmpresa")->trigger();
    EXPECT_EQ(Empresas("Norte"), 0);
    // Deleting takes the company off the list but leaves its database in the folder.
    EXPECT_TRUE(QFile::exists(Archivo("ZANT_Caja_", "Norte")));
    TFrmLogin login;
    login.FormActivate();
    // findText returns -1 when no entry has the text.
    EXPECT_EQ(Control<QComboBox>(login, "CmbEmpresas")->findText("Norte"), -1);
}

TEST_F(MultiEmpresaTest, UnaEmpresaCreadaSeAbreDesdeElAcceso)
{
    // The password is set before the company is created, so the copy carries the same user and
    // hash and the login can check it against the new company.
    EnPrincipal("UPDATE tbl_app_usuarios SET Password = :p WHERE Id = 1", {{"p", crypto::hashPassword("Secreta1")}});
    guion.expectMessage("La empresa se creo correctamente, gracias!");
    Crear("Norte", false, false);
    ventana.reset();

    TFrmLogin login;
    login.FormActivate();
    // Looked up by its text, so the test does not depend on the order of the list.
    Control<QComboBox>(login, "CmbEmpresas")->setCurrentIndex(Control<QComboBox>(login, "CmbEmpresas")->findText("Norte"));
    Control<QLineEdit>(login, "Edit1")->setText("admin");
    Control<QLineEdit>(login, "Edit2")->setText("Secreta1");
    Control<QPushButton>(login, "BitBtn1")->click();
    ASSERT_EQ(login.result(), QDialog::Accepted);
    // The connection names stay the same for every company; what changes is the file behind them.
    // Both have to move together, or the session would mix the data of two companies.
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), Archivo("ZANT_Caja_", "Norte"));
    EXPECT_EQ(db::dataSource(core::CnnComplementaria), Archivo("ZANT_Com_Caja_", "Norte"));
    EXPECT_TRUE(core::Sesion().Multiempresa);
}

// Edits through the grid's model and confirms with Enter, first on an existing branch and then on
// a new one.
TEST_F(MultiEmpresaTest, UnaSucursalConfirmadaConEnterQuedaYConservaSuCarpeta)
{
    // The folder name differs from the branch name, so a rename that also rewrote the folder would
    // show.
    EnPrincipal("INSERT INTO tbl_App_Sucursales (Sucursal, NomCarpeta) VALUES ('Centro', 'centro01')");
    TFrmSucursales sucursales;
    sucursales.show();
    auto* rejilla = Control<QTableView>(sucursales, "grid");
    rejilla->setCurrentIndex(rejilla->model()->index(0, 0));
    rejilla->model()->setData(rejilla->model()->index(0, 0), "Centro Histórico");
    QTest::keyClick(rejilla, Qt::Key_Return);
    // The new branch takes the second row, index 1, below Centro.
    sucursales.findChild<QAction*>("AcAgregar")->trigger();
    rejilla->model()->setData(rejilla->model()->index(1, 0), "Norte");
    QTest::keyClick(rejilla, Qt::Key_Return);
    EXPECT_EQ(ValorEnPrincipal("SELECT Sucursal || '|' || NomCarpeta FROM tbl_App_Sucursales WHERE Id = 1").toString(),
              "Centro Histórico|centro01");
    EXPECT_EQ(ValorEnPrincipal("SELECT COUNT(*) FROM tbl_App_Sucursales WHERE Sucursal = 'Norte'").toInt(), 1);

    // Two branches exist at this point, so one confirmed deletion has to leave exactly one.
    guion.expectMessage("Estas seguro de querer eliminar la sucursal?").answer(ui::DialogResult::Yes);
    sucursales.findChild<QAction*>("AcBorrar")->trigger();
    EXPECT_EQ(ValorEnPrincipal("SELECT COUNT(*) FROM tbl_App_Sucursales").toInt(), 1);
}

} // namespace
