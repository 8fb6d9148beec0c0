// Barcode labels: the label's own price rule, the print table each workstation fills, the shipped
// templates' sheets, the quick labels and two workstations printing at once.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/devices/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Refusal.h"
#include "products/Etiquetas.h"
#include "products/EtiquetasRapidas.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/PlantillasDeLaTienda.h"
#include "support/TextoDePdf.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

namespace zant::test {
namespace {

using products::TCodigoAImprimir;
using products::TOpcionesDeEtiqueta;
using products::TProductoDeEtiqueta;

// Each tax is a percentage of the bare price and they are added, never applied one over the other:
// 100 with IVA 16 and IEPS 8 gives 100 + 16 + 8 = 124.00, where IVA over the IEPS would give
// 125.28. An IEPS of 2 on 50 adds 1, not 2. SinImpuestos leaves the bare price.
TEST(ReglaDePrecioDeEtiqueta, IvaSobreElPrecioSoloYElIepsComoTasa)
{
    const struct
    {
        const char* caso;
        TProductoDeEtiqueta producto;
        bool sinImpuestos;
        const char* texto;
    } casos[] = {
        {"gravable con IEPS 8", {{100}, true, 8, 0}, false, "$124.00"},
        {"sin impuestos", {{100}, true, 8, 0}, true, "$100.00"},
        {"una cuota de IEPS 2 se lee como tasa", {{50}, false, 2, 0}, false, "$51.00"},
        {"ISH sobre el precio", {{200}, false, 0, 3}, false, "$206.00"},
        {"miles y decimales", {{1234.5}, true, 0, 0}, false, "$1,432.02"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Price level 1 with an IVA of 16; the cases fill just that level.
        EXPECT_EQ(products::TextoDePrecioDeEtiqueta(caso.producto, 1, 16, caso.sinImpuestos), QString::fromLatin1(caso.texto));
    }
}

// A shop with five taxed products whose values differ by level and by number, so that a wrong
// level, code or product shows in the text of a label. Tests fill the print table through Llenar()
// and then read it with SQL or through TDatosEtiquetas, the source the templates print from.
class EtiquetasTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // The base fixture may skip the test; going on would use a database that is not there.
        if (IsSkipped())
            return;
        sesion.ConfIVA = 16;
        // The path must end in a slash, because file names such as "Reportes/EtiquetasCB.fr3" are
        // appended to it directly. The templates are copied into the test's own folder, so a test
        // may delete or damage them.
        sesion.RutaSistema = carpeta.path() + u'/';
        CopiarPlantillas(sesion.RutaSistema);
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        // With IVA 16 and IEPS 8 each price grows by 24 %: level 2 prints 90 x 1.24 = $111.60 and
        // level 5 prints 60 x 1.24 = $74.40. The barcode ends in the product's Id, 750103 for
        // product 3, which lets a test find a label by its code.
        for (int id = 1; id <= 5; ++id)
            Producto(id, {{"Nombre", QStringLiteral("Producto %1").arg(id)}, {"Familia", 1}, {"Grabable", 1},
                          {"Precio1", 100}, {"Precio2", 90}, {"Precio3", 80}, {"Precio4", 70}, {"Precio5", 60},
                          {"IEPS", 8}, {"CodigoDeBarras", QStringLiteral("75010%1").arg(id)},
                          {"CodigoProveedor", QStringLiteral("PR-%1").arg(id)}, {"Existencia", 12}});
    }

    // Each entry of renglones is a product Id and its number of labels. Filling replaces the rows
    // that this workstation had and leaves those of the others.
    void Llenar(const QString& estacion, const QList<products::TRenglonDeEtiquetas>& renglones,
                const TOpcionesDeEtiqueta& opciones = {})
    {
        products::LlenarEtiquetas(core::Conexion(core::CnnPrincipal), estacion, renglones, opciones, 16);
    }

    QString Valor(const QString& sql) { return ValorPrincipal(sql).toString(); }
};

TEST_F(EtiquetasTest, CadaRenglonDaSusEtiquetasConElCodigoYElPrecioElegidos)
{
    TOpcionesDeEtiqueta ninguno;
    // Level 0 prints no main price: Precio stays empty, while the columns of the fixed levels such
    // as Precio2 and Precio5 are filled all the same.
    ninguno.Precio = 0;
    ninguno.Codigo = TCodigoAImprimir::Barras;
    // Three cases in one filling: three labels, none at all, and a product that does not exist.
    Llenar("CAJA1", {{1, 3}, {2, 0}, {99, 1}}, ninguno);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_App_etiquetas WHERE Codigo = '1'").toInt(), 3);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_App_etiquetas WHERE Codigo = '2'").toInt(), 0) << "0 labels";
    // One distinct value means that the three copies are equal. It also means that no part is
    // NULL, since a NULL would make the whole concatenation NULL and the count 0.
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT Nombre || CodigoB || Precio2) FROM tbl_App_etiquetas WHERE Codigo = '1'"), "1");
    EXPECT_EQ(Valor("SELECT Precio FROM tbl_App_etiquetas WHERE Codigo = '1' LIMIT 1"), "") << "NINGUNO";
    EXPECT_EQ(Valor("SELECT Precio2 FROM tbl_App_etiquetas WHERE Codigo = '1' LIMIT 1"), "$111.60");
    EXPECT_EQ(Valor("SELECT Precio5 FROM tbl_App_etiquetas WHERE Codigo = '1' LIMIT 1"), "$74.40");
    EXPECT_EQ(Valor("SELECT CodigoB FROM tbl_App_etiquetas WHERE Codigo = '1' LIMIT 1"), "750101");
    EXPECT_EQ(Valor("SELECT CodigoProveedor FROM tbl_App_etiquetas WHERE Codigo = '1' LIMIT 1"), "PR-1");
    // A product gone: a label without a name and with zero prices.
    EXPECT_EQ(Valor("SELECT Nombre FROM tbl_App_etiquetas WHERE Codigo = '99'"), "");
    EXPECT_EQ(Valor("SELECT Precio2 FROM tbl_App_etiquetas WHERE Codigo = '99'"), "$0.00");

    // The opposite choices: a level of its own, the supplier's code in place of the barcode in
    // CodigoB, and the price without taxes, so level 3 is a plain $80.00 and not $99.20.
    TOpcionesDeEtiqueta nivel3;
    nivel3.Precio = 3;
    nivel3.Codigo = TCodigoAImprimir::Proveedor;
    nivel3.SinImpuestos = true;
    Llenar("CAJA1", {{2, 1}}, nivel3);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_App_etiquetas").toInt(), 1) << "the workstation's rows replaced";
    EXPECT_EQ(Valor("SELECT Precio || ' ' || CodigoB FROM tbl_App_etiquetas"), "$80.00 PR-2");
}

TEST_F(EtiquetasTest, CadaEstacionLeeSoloSusEtiquetas)
{
    Llenar("CAJA1", {{1, 2}});
    // The second filling comes from another workstation, and the two rows of CAJA1 must survive
    // it.
    Llenar("CAJA2", {{2, 1}});
    products::TDatosEtiquetas caja1(QString::fromLatin1(core::CnnPrincipal), "CAJA1");
    caja1.open();
    ASSERT_EQ(caja1.rowCount(), 2);
    EXPECT_EQ(caja1.value(0, caja1.fieldIndex("Codigo")).toString(), "1");
    // The label row carries the family's name, found through the product's Familia 1.
    EXPECT_EQ(caja1.value(0, caja1.fieldIndex("FamiliaNom")).toString(), "Abarrotes");
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_App_etiquetas WHERE Estacion = 'CAJA2'").toInt(), 1);
}

// The sheets as prepared: the rows of labels are laid from the left margin at the label's width
// and gap, also where the row is wider than the space between the margins.
TEST_F(EtiquetasTest, LasHojasColocanCadaEtiquetaEnSuColumna)
{
    const struct
    {
        const char* plantilla;
        int columna;         // 1-based
        double izquierda;    // mm from the page's left edge
        double desfase;      // of CodigoB inside the label
    } casos[] = {
        {products::PlantillaEtiquetas30, 3, 145.8, 2},
        {products::PlantillaEtiquetas80, 4, 159, 1},
    };
    TOpcionesDeEtiqueta opciones;
    opciones.Codigo = TCodigoAImprimir::Barras;
    // One label per product, so along the first row the column number is also the product's Id:
    // column 3 is looked for as 750103 and column 4 as 750104.
    Llenar("CAJA1", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, opciones);
    products::TDatosEtiquetas datos(QString::fromLatin1(core::CnnPrincipal), "CAJA1");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.plantilla);
        report::Report reporte;
        products::PrepararEtiquetas(reporte, QString::fromLatin1(caso.plantilla), datos);
        ASSERT_EQ(reporte.prepared().pageCount(), 1);
        const QString codigo = QStringLiteral("75010%1").arg(caso.columna);
        const auto& items = reporte.prepared().pages[0].items;
        const auto it = std::find_if(items.cbegin(), items.cend(), [&](const report::DisplayItem& i) { return i.text == codigo; });
        // An assert, because the iterator is dereferenced just below.
        ASSERT_NE(it, items.cend());
        // The code sits a little inside its label, so its offset is taken away to get the label's
        // edge: on the 30 to a sheet template the text starts at 147.8 mm, and 147.8 - 2 = 145.8.
        EXPECT_NEAR(it->rect.left() - caso.desfase, caso.izquierda, 0.01);
        EXPECT_NEAR(it->rect.width(), caso.columna == 3 ? 61.4 : 43, 0.01) << "never shrunk";
        // The code's bars without text, Code 128.
        EXPECT_GE(std::count_if(items.cbegin(), items.cend(), [](const report::DisplayItem& i) {
                      return i.kind == report::DisplayItem::Kind::Bars;
                  }),
                  4);
    }
    // When the first argument is true the shelf headers are chosen, whatever the second says.
    EXPECT_EQ(products::PlantillaDeEtiquetas(true, true), QString::fromLatin1(products::PlantillaCabezeras));
    EXPECT_EQ(products::PlantillaDeEtiquetas(true, false), QString::fromLatin1(products::PlantillaCabezeras));
    report::Report cabezeras;
    products::PrepararEtiquetas(cabezeras, QString::fromLatin1(products::PlantillaCabezeras), datos);
    EXPECT_EQ(cabezeras.prepared().pageCount(), 1);
}

TEST_F(EtiquetasTest, UnaPlantillaQueFaltaOEstaRotaSeNombra)
{
    products::TDatosEtiquetas datos(QString::fromLatin1(core::CnnPrincipal), "CAJA1");
    report::Report reporte;
    // First case: the template is missing. The refusal has to name the file, so that the user
    // knows which one to restore; another type of exception would escape the catch and fail the
    // test.
    ASSERT_TRUE(QFile::remove(sesion.RutaSistema + "Reportes/EtiquetasCB80.fr3"));
    try {
        products::PrepararEtiquetas(reporte, "EtiquetasCB80.fr3", datos);
        ADD_FAILURE() << "no se rechazó";
    } catch (const text::Refusal& r) {
        EXPECT_TRUE(r.message().contains("EtiquetasCB80.fr3")) << r.message().toStdString();
    }
    // Second case: the file exists but holds something that is no template. Truncating drops the
    // good content, and closing writes the new one to disk before it is read.
    QFile rota(sesion.RutaSistema + "Reportes/EtiquetasCB.fr3");
    ASSERT_TRUE(rota.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rota.write("<html>");
    rota.close();
    try {
        products::PrepararEtiquetas(reporte, "EtiquetasCB.fr3", datos);
        ADD_FAILURE() << "no se rechazó";
    } catch (const text::Refusal& r) {
        EXPECT_TRUE(r.message().contains("EtiquetasCB.fr3")) << r.message().toStdString();
    }
}

TEST_F(EtiquetasTest, LasEtiquetasRapidasOfrecenTantasCopiasComoExistencia)
{
    QTemporaryDir trabajos;
    // From here on prints become PDF files in this folder instead of reaching a printer.
    devices::setPrintCaptureFolder(trabajos.path());
    TFrmEtiquetasRapidas rapidas;
    rapidas.Producto = 3;
    // The quantity handed to the form is what the print dialog must offer as copies.
    rapidas.Cantidad = 12;
    Control<QRadioButton>(rapidas, "RbPrecio2")->setChecked(true);
    {
        DialogScript guion;
        // Announced before the click, because the print dialog appears while click() is still
        // running.
        guion.expectPrint();
        Control<QPushButton>(rapidas, "BtnImprimir")->click();
        ASSERT_EQ(guion.shown().size(), 1u);
        EXPECT_EQ(guion.shown()[0].print.copies, 12);
    }
    const auto impresos = devices::capturedJobs();
    // Capture is switched off again so that later prints in this process do not go to a folder
    // that disappears with this test.
    devices::setPrintCaptureFolder(QString());
    ASSERT_EQ(impresos.size(), 1u);
    // Twelve labels are one job of one page with 12 copies, not twelve rows in the table or twelve
    // pages.
    EXPECT_EQ(impresos[0].job.copies, 12);
    EXPECT_EQ(impresos[0].pageCount, 1) << "one label on one page";
    const QString texto = TextoDePdf(impresos[0].pdfPath);
    EXPECT_TRUE(texto.contains("Producto 3")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("$111.60")) << texto.toStdString();
    EXPECT_EQ(Valor("SELECT CodigoProveedor FROM tbl_App_etiquetas"), "") << "the quick labels leave it empty";
}

// --- Two workstations printing at once ----------------------------------------------------

// The child: workstation `arguments[2]` prints the labels of product `arguments[3]` ten times
// over, each print to a PDF of its own in `arguments[4]`.
ZANT_CHILD_MODE(ImprimirEtiquetas)
{
    // The first two arguments are the shop's folder and the test server, which the parent passes
    // so that both children work on the same databases.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    estacion.sesion.ConfIVA = 16;
    estacion.sesion.RutaSistema = arguments.value(0) + u'/';
    devices::setPrintCaptureFolder(arguments.value(4));
    const QString nombre = arguments.value(2);
    const int producto = arguments.value(3).toInt();
    tellParent("listo");
    // Every round fills the table again and reads it back at once, so the rows of one workstation
    // are being replaced while the other one prints. The data set and the report are new each time
    // and cannot keep labels from the round before.
    for (int vez = 0; vez < 10; ++vez) {
        products::LlenarEtiquetas(core::Conexion(core::CnnPrincipal), nombre, {{producto, 6}}, {}, 16);
        products::TDatosEtiquetas datos(QString::fromLatin1(core::CnnPrincipal), nombre);
        report::Report reporte;
        products::PrepararEtiquetas(reporte, QString::fromLatin1(products::PlantillaEtiquetas30), datos);
        report::printReport(reporte.prepared(), {QString(), 1, nombre});
    }
    return 0;
}

TEST_F(EtiquetasTest, DosEstacionesImprimenALaVezCadaUnaLasSuyas)
{
    // A folder for each child, so a label found in the wrong place tells which workstation printed
    // it.
    QTemporaryDir pdfs1, pdfs2;
    QProcess caja1, caja2;
    // Both are started before either is waited for; waiting in between would run them one after
    // the other and prove nothing about printing at once.
    startChild(caja1, "ImprimirEtiquetas", {carpeta.path(), servidorDePrueba(), "CAJA1", "1", pdfs1.path()});
    startChild(caja2, "ImprimirEtiquetas", {carpeta.path(), servidorDePrueba(), "CAJA2", "2", pdfs2.path()});
    for (QProcess* caja : {&caja1, &caja2}) {
        // Up to two minutes for each child; the exit code is read only once it has finished.
        ASSERT_TRUE(caja->waitForFinished(120000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
    }
    // The folders go in as pointers because a QTemporaryDir cannot be copied into the tuple.
    for (const auto& [carpetaPdf, propio, ajeno] : {std::tuple{&pdfs1, "Producto 1", "Producto 2"},
                                                    std::tuple{&pdfs2, "Producto 2", "Producto 1"}}) {
        const QStringList archivos = QDir(carpetaPdf->path()).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(archivos.size(), 10);
        for (const QString& archivo : archivos) {
            const QString texto = TextoDePdf(QDir(carpetaPdf->path()).filePath(archivo));
            // Six labels were asked for and each prints the name once. Fewer would mean lost rows,
            // more would mean rows left from an earlier round.
            EXPECT_EQ(texto.count(QLatin1String(propio)), 6) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QLatin1String(ajeno))) << texto.toStdString();
        }
    }
}

} // namespace
} // namespace zant::test
