// The barcode labels screen driven as a user drives it: the work list, the kind and sheet, the
// labels in the preview, and its settings dialog's restore.

#include "backoffice/purchases/ReimpresionCompras.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "products/Etiquetas.h"
#include "reports/RepEtiquetasCB.h"
#include "reports/RepEtiquetasCBConf.h"
#include "reports/ReportePers.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"
#include "support/InstallationFixture.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace zant::test {
namespace {

// Each test starts with the screen open over two families, one supplier and four products. The
// work list is kept in tbl_Tmp_etiquetas, and accepting builds the labels in tbl_App_etiquetas, so
// the tests check the tables as well as the controls.
class EtiquetasCBTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain(QString::fromLatin1(core::CnnPrincipal));
        instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
        sesion.ConfUsuario = 1;
        // With this rate a price of 10 is printed as $11.60, which the header test looks for.
        sesion.ConfIVA = 16;
        sesion.RutaSistema = installation().root();
        sesion.RutaServerArchivos = installation().sharedDir();
        CopiarPlantillas(sesion.RutaSistema);
        installation().exec("cnn", "INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')");
        installation().exec("cnn", "INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Lala')");
        // Products 1 to 3 belong to Abarrotes and product 4 to Bebidas. The barcodes run from
        // 75011 to 75014, so a code cannot be taken for an Id.
        for (int id = 1; id <= 4; ++id)
            installation().exec("cnn",
                                "INSERT INTO tbl_app_productos (Id, Nombre, Familia, Proveedor, Precio1, CodigoDeBarras) "
                                "VALUES (:id, :n, :f, 1, 10, :b)",
                                {{"id", id}, {"n", QStringLiteral("Producto %1").arg(id)}, {"f", id <= 3 ? 1 : 2},
                                 {"b", QStringLiteral("7501%1").arg(id)}});
        // Built last, since the screen is expected to list the families without any further step.
        pantalla = std::make_unique<TFrmRepEtiquetasCB>();
        pantalla->show();
    }
    void TearDown() override
    {
        // The screen goes first, while the session and the database it works with still exist; the
        // session goes next, and the base class finishes.
        pantalla.reset();
        instalada_.reset();
        InstallationFixture::TearDown();
    }

    // Counts the rows in the table. Within the fixture this name hides the free function of the
    // same name that counts a grid's rows, so that one has to be called with its namespace.
    int Renglones() { return installation().scalar("cnn", "SELECT COUNT(*) FROM tbl_Tmp_etiquetas").toInt(); }
    void Codigo(const QString& texto)
    {
        auto* caja = Control<QLineEdit>(*pantalla, "Edit1");
        caja->setText(texto);
        // Return is what looks the product up, as when a scanner or a user ends the code.
        QTest::keyClick(caja, Qt::Key_Return);
    }
    void Agregar() { Control<QAction>(*pantalla, "AcAgregar")->trigger(); }
    void Aceptar() { Control<QAction>(*pantalla, "AcAceptar")->trigger(); }

    TSesion sesion;
    std::unique_ptr<core::TSesionInstalada> instalada_;
    std::unique_ptr<TFrmRepEtiquetasCB> pantalla;
};

TEST_F(EtiquetasCBTest, AgregarPideUnProductoEncontradoYUnaCantidad)
{
    {
        DialogScript guion;
        guion.expectMessageContaining("código de un producto existente");
        Agregar();
    }
    {
        DialogScript guion;
        guion.expectMessage("No existe el producto");
        Codigo("999");
    }
    {
        // A failed search must leave no product chosen, so adding asks for the code again.
        DialogScript guion;
        guion.expectMessageContaining("código de un producto existente");
        Agregar();
    }
    Codigo("75012");
    EXPECT_EQ(Control<QLabel>(*pantalla, "LblProd")->text(), "Producto 2");
    {
        // Now the product is known and the quantity is still empty, so the complaint changes from
        // the code to the quantity.
        DialogScript guion;
        guion.expectMessageContaining("cantidad de etiquetas");
        Agregar();
    }
    auto* cantidad = Control<QLineEdit>(*pantalla, "Edit2");
    cantidad->setText("3");
    // Return in the quantity box adds the row by itself, without the action.
    QTest::keyClick(cantidad, Qt::Key_Return);
    EXPECT_EQ(Renglones(), 1);
    // The row is read as a single text: Id 2, quantity 3, then the names of the family and
    // supplier and the barcode. In SQL a NULL in any of them would make the whole text NULL and
    // fail the comparison.
    EXPECT_EQ(installation().scalar("cnn", "SELECT Id || ' ' || Cantidad || ' ' || Familia || ' ' || Proveedor || ' ' || "
                                           "CodigoBarras FROM tbl_Tmp_etiquetas").toString(),
              "2 3 Abarrotes Lala 75012");
    // The code and the product name are cleared after adding, ready for the next product.
    EXPECT_TRUE(Control<QLineEdit>(*pantalla, "Edit1")->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(*pantalla, "LblProd")->text().isEmpty());
}

TEST_F(EtiquetasCBTest, UnaFamiliaElegidaDosVecesSeAgregaDosVeces)
{
    auto* familias = Control<QListWidget>(*pantalla, "LstFamilias");
    ASSERT_EQ(familias->count(), 2);
    for (int vez = 0; vez < 2; ++vez) {
        // visualItemRect answers in the viewport's coordinates, so the click is sent to the
        // viewport and not to the list.
        const QRect linea = familias->visualItemRect(familias->item(0));
        QTest::mouseClick(familias->viewport(), Qt::LeftButton, {}, linea.center());
    }
    // The family has three products and is clicked twice, which gives six rows.
    EXPECT_EQ(Renglones(), 6);
    // Product 1 appears in two rows of one label each: a second click adds rows and does not raise
    // the quantity.
    EXPECT_EQ(installation().scalar("cnn", "SELECT COUNT(*) FROM tbl_Tmp_etiquetas WHERE Id = 1 AND Cantidad = 1").toInt(), 2);
    EXPECT_EQ(zant::test::Renglones(Control<QTableView>(*pantalla, "DBGrid1")), 6);
}

TEST_F(EtiquetasCBTest, CabezeraUsaSuPlantillaSeaCualSeaLaHoja)
{
    installation().exec("cnn", "INSERT INTO tbl_Tmp_etiquetas (Id, Nombre, Cantidad) VALUES (1, 'Producto 1', 3)");
    // The row was inserted behind the screen's back, so a new screen is made to start with it in
    // the list. The new one is built before the old one is destroyed.
    pantalla = std::make_unique<TFrmRepEtiquetasCB>();
    // The 80 sheet and the price are chosen first, so that choosing the header has something to
    // override.
    Control<QRadioButton>(*pantalla, "R80")->setChecked(true);
    Control<QCheckBox>(*pantalla, "ChkPrecio")->setChecked(true);
    Control<QRadioButton>(*pantalla, "RBCabezera")->setChecked(true);
    EXPECT_TRUE(Control<QRadioButton>(*pantalla, "R30")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(*pantalla, "R80")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(*pantalla, "ChkPrecio")->isEnabled());
    Aceptar();
    const report::Report* reporte = Control<TFraReportePers>(*pantalla, "FraReportePers1")->report();
    EXPECT_TRUE(reporte->fileName().endsWith(products::PlantillaCabezeras)) << reporte->fileName().toStdString();
    EXPECT_EQ(reporte->prepared().pageCount(), 1);
    // A quantity of 3 becomes three rows, one for each label, and each price is 10 plus 16
    // percent.
    EXPECT_EQ(installation().scalar("cnn", "SELECT COUNT(*) FROM tbl_App_etiquetas WHERE Precio = '$11.60'").toInt(), 3)
        << "a header always carries its price";
    // Going back to product labels must free the controls that the header had locked.
    Control<QRadioButton>(*pantalla, "RBProductos")->setChecked(true);
    EXPECT_TRUE(Control<QRadioButton>(*pantalla, "R80")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(*pantalla, "ChkPrecio")->isEnabled());
}

// The message of a template gone is shown while the labels are still being built: the window
// refuses to close then.
TEST_F(EtiquetasCBTest, NoSeCierraMientrasSeArmanLasEtiquetas)
{
    ASSERT_TRUE(QFile::remove(sesion.RutaSistema + "Reportes/EtiquetasCB.fr3"));
    {
        DialogScript guion;
        // The check runs while the message is open, in the middle of Aceptar; close returns false
        // when the window refuses.
        guion.expectMessageContaining("EtiquetasCB.fr3").whileShown([this] { EXPECT_FALSE(pantalla->close()); });
        Aceptar();
    }
    // After the failure the action must be available again, or the user could not retry once the
    // template is back.
    EXPECT_TRUE(Control<QAction>(*pantalla, "AcAceptar")->isEnabled());
}

TEST_F(EtiquetasCBTest, ModificarAbreElDisenadorSobreLaPlantillaElegidaConSusEtiquetas)
{
    TFrmRepEtiquetasCBConf conf(pantalla.get());
    Control<QRadioButton>(conf, "RBCabezera")->setChecked(true);
    // The click runs inside the helper, which returns what the designer showed: whether it opened,
    // its title and its data sets.
    const TDisenadorVisto visto = AbrirDisenador([&] { Control<QPushButton>(conf, "Button1")->click(); });
    ASSERT_TRUE(visto.abierto);
    EXPECT_TRUE(visto.titulo.contains("EtiquetasCabezeras.fr3")) << visto.titulo.toStdString();
    EXPECT_TRUE(visto.conjuntos.contains("FDEtiquetas"));
}

TEST_F(EtiquetasCBTest, RestaurarTomaLaCopiaDeLaInstalacionSiNoHayCompartida)
{
    const QString plantilla = sesion.RutaSistema + "Reportes/EtiquetasCB80.fr3";
    // With the template gone, its presence after the restore proves that the file was copied.
    ASSERT_TRUE(QFile::remove(plantilla));
    QDir().mkpath(installation().root() + "RestoreReports");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/EtiquetasCB80.fr3"),
                            installation().root() + "RestoreReports/EtiquetasCB80.fr3"));
    TFrmRepEtiquetasCBConf conf(pantalla.get());
    Control<QRadioButton>(conf, "R80")->setChecked(true);
    {
        DialogScript guion;
        guion.expectMessage("¿Estas seguro de querer restaurar el reporte a su archivo original?").answer(ui::DialogResult::Yes);
        guion.expectMessage("El reporte ha sido restaurado a su archivo original.");
        Control<QPushButton>(conf, "Button2")->click();
    }
    EXPECT_TRUE(QFile::exists(plantilla));
    // The shared folder's copy comes first when there is one.
    QDir().mkpath(sesion.RutaServerArchivos + "RestoreReports");
    QFile compartida(sesion.RutaServerArchivos + "RestoreReports/EtiquetasCB80.fr3");
    ASSERT_TRUE(compartida.open(QIODevice::WriteOnly));
    // By now the template exists again, so only its content can tell which copy was used; this
    // title marks the shared one.
    compartida.write("<ZantReport version=\"1\" title=\"compartida\"/>");
    compartida.close();
    {
        DialogScript guion;
        guion.expectMessage("¿Estas seguro de querer restaurar el reporte a su archivo original?").answer(ui::DialogResult::Yes);
        guion.expectMessage("El reporte ha sido restaurado a su archivo original.");
        Control<QPushButton>(conf, "Button2")->click();
    }
    QFile restaurada(plantilla);
    ASSERT_TRUE(restaurada.open(QIODevice::ReadOnly));
    EXPECT_TRUE(restaurada.readAll().contains("compartida"));
}

TEST_F(EtiquetasCBTest, ImportarDeComprasAgregaLosRenglonesDeLaCompraElegida)
{
    installation().exec("cnn", "INSERT INTO tbl_app_saldosCompras (Id, Fecha, Proveedor, Documento, Total) "
                               "VALUES (50, :f, 1, 'F-1', 100)",
                        {{"f", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    // Halves go to the even number; the product 999 was deleted since it was bought.
    installation().exec("cnn", "INSERT INTO tbl_app_kardexCompras (Saldo, Codigo, Nombre, Cantidad) VALUES "
                               "(50, 1, 'Producto 1', 2.5), (50, 2, 'Producto 2', 3.5), (50, 999, 'Producto Borrado', 0.5)");
    // The import uses this shared pointer, so the purchases window must exist before the action is
    // triggered. The test owns it, and deletes and clears it afterwards.
    FrmReimpresionCompras = new TFrmReimpresionCompras;
    // A leftover code, to see that the import empties the box.
    Control<QLineEdit>(*pantalla, "Edit1")->setText(QStringLiteral("4"));
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmReimpresionCompras")).acceptModal([](QDialog* d) {
        EXPECT_FALSE(Control<QPushButton>(*d, "BtnReimprimir")->isVisible());
        // ASSERT_EQ returns only from this lambda, not from the test, which is why pending is
        // checked afterwards.
        ASSERT_EQ(Control<QTableWidget>(*d, "DBGrid1")->rowCount(), 1);
        QTest::mouseClick(Control<QPushButton>(*d, "BtnCargar"), Qt::LeftButton);
    });
    Control<QAction>(*pantalla, "AcImportarCompras")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    delete FrmReimpresionCompras;
    FrmReimpresionCompras = nullptr;

    QStringList filas;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre, Cantidad, COALESCE(Familia, ''), COALESCE(Proveedor, ''), "
                                          "COALESCE(CodigoBarras, '') FROM tbl_Tmp_etiquetas ORDER BY Identificador"));
    while (q.next())
        filas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString()}
                     .join(u'|');
    // The quantities 2.5, 3.5 and 0.5 become 2, 4 and 0. The deleted product keeps the name
    // written in the purchase, and its family, supplier and barcode come out blank.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|Producto 1|2|Abarrotes|Lala|75011"),
                                  QStringLiteral("2|Producto 2|4|Abarrotes|Lala|75012"),
                                  QStringLiteral("999|Producto Borrado|0|||")}));
    // The total adds the rounded quantities, 2 + 4 + 0, and not the 6.5 that was bought.
    EXPECT_EQ(Control<QLabel>(*pantalla, "lbltotal")->text(), QStringLiteral("Total: 6"));
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "Edit1")->text(), QString());
    EXPECT_EQ(pantalla->focusWidget(), Control<QLineEdit>(*pantalla, "Edit1"));
    // The row with quantity 0 stays in the grid, though it adds nothing to the total.
    EXPECT_EQ(Control<QTableView>(*pantalla, "DBGrid1")->model()->rowCount(), 3);
}

} // namespace
} // namespace zant::test
