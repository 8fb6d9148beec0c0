// The export catalogue with ConfIVA 16: its report, and the scales' text file byte for byte.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "platform/text/Locale.h"
#include "reports/inventario/ArchivoBasculas.h"
#include "reports/inventario/RepCatCompletoProds.h"
#include "support/ChildProcess.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace cat_completo_prods_test {

// Checks the product catalogue's report and its text export for scales, down to the bytes.
// Exportar drives the screen through the save dialog, and Leer returns the file as it lies on
// disk, or "(no existe)", so that a missing file cannot pass for an empty one. The last test goes
// without the screen: a child process rewrites a large file in a loop and is killed after growing
// delays, to show that EscribirArchivoDeBasculas leaves one whole file or the other.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

class CatCompletoProds : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Granos')");
    }
    // Runs the text output and answers the save dialog with `ruta` (nothing: cancelled).
    void Exportar(TFrmRepCatCompletoProds& pantalla, const QString& ruta)
    {
        // Chooses the text file instead of the report on screen.
        Control<QRadioButton>(pantalla, "RadioButton3")->setChecked(true);
        DialogScript script;
        // The script keeps this entry, and the reference lets the answer be set on it before the
        // action asks for a path.
        auto& dialogo = script.expectFile(ui::DialogKind::SaveFile);
        if (ruta.isEmpty()) dialogo.cancel();
        else dialogo.answerPath(ruta);
        pantalla.AcAceptar->trigger();
        // Holds for a cancelled dialog too: the screen must be ready for another try either way.
        EXPECT_FALSE(Control<QProgressBar>(pantalla, "PB")->isVisible());
        EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
    }
    // Each test gets a fresh folder, deleted with the fixture, so no export is seen by the next
    // test.
    QTemporaryDir carpeta;
};

TEST_F(CatCompletoProds, TheScaleLinesByteForByte)
{
    exec("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1, Grabable, TipoProducto, Inactivo) VALUES "
         "(25, 'AZUCAR 1KG', '1234', 20, 1, 1, 0), (26, 'AZÚCAR', '', 10.5, 1, 4, 1), (27, 'SAL', '77', 100, 0, 5, 0), "
         "(28, 'KIT', NULL, NULL, 1, 9, 0)");
    TFrmRepCatCompletoProds pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbId")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbVisual")->isChecked());
    const QString ruta = carpeta.filePath("exportacion.txt");
    Exportar(pantalla, ruta);
    // Prices come out times 1.16: 20 gives 23.2, 10.5 gives 12.18 and 100 gives 116. A NULL
    // barcode is an empty field and a NULL price 0, and product 26 is listed although inactive. Ú
    // is the single byte DA, not its two bytes in UTF-8. The literal is split after \xDA because
    // the C and A that follow are hex digits and would be read as part of the escape.
    const QByteArray esperado = QByteArray("\tPLU\t25\t25\t1234\tAZUCAR 1KG\t23.2\t1\t10\r\n") + "\tPLU\t26\t26\t\tAZ\xDA" "CAR\t12.18\t1\t10\r\n"
                                + "\tPLU\t27\t27\t77\tSAL\t116\t1\t10\r\n" + "\tPLU\t28\t28\t\tKIT\t0\t1\t10\r\n";
    EXPECT_EQ(Leer(ruta), esperado);
    // TipoProducto 1 gives U; 4, 5 and 9 give I.
    EXPECT_EQ(columna(pantalla, "DSProductos", "TipoprodSI"), (QStringList{"U", "I", "I", "I"}));
    EXPECT_EQ(columna(pantalla, "DSProductos", "GravSINO"), (QStringList{"Si", "Si", "No", "Si"}));
    // The preview keeps what it showed: no report was built.
    EXPECT_EQ(pantalla.Reporte().prepared().pages.size(), 0u);
}

TEST_F(CatCompletoProds, TheWorkstationsSeparatorAndAnEmptyCatalogue)
{
    const QString ruta = carpeta.filePath("exportacion.txt");
    {
        TFrmRepCatCompletoProds pantalla;
        Exportar(pantalla, ruta);
        // An empty catalogue still writes its file, with no bytes in it.
        EXPECT_EQ(Leer(ruta), QByteArray());
    }
    exec("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1) VALUES (1, 'AVENA', '9', 10.5)");
    // The locale holds beyond this test, so the old one is kept and put back right after the
    // export.
    const text::LocaleProfile antes = text::workstationLocale();
    text::LocaleProfile coma = antes;
    coma.decimalSeparator = ',';
    text::setWorkstationLocale(coma);
    TFrmRepCatCompletoProds pantalla;
    Exportar(pantalla, ruta);
    text::setWorkstationLocale(antes);
    // 10.5 × 1.16 = 12.18, written with the workstation's comma.
    EXPECT_EQ(Leer(ruta), QByteArray("\tPLU\t1\t1\t9\tAVENA\t12,18\t1\t10\r\n"));
}

TEST_F(CatCompletoProds, CancellingTheDialogWritesNothing)
{
    exec("INSERT INTO tbl_app_productos (Id, Nombre, Precio1) VALUES (1, 'AVENA', 10)");
    const QString ruta = carpeta.filePath("exportacion.txt");
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    TFrmRepCatCompletoProds pantalla;
    Exportar(pantalla, {});
    EXPECT_EQ(Leer(ruta), QByteArray("viejo"));
    // The old file is alone in the folder, so no half-made file was left beside it.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"exportacion.txt"});
}

TEST_F(CatCompletoProds, Dorado)
{
    exec("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, CodigoProveedor, Precio1, Precio2, Costo, Familia, Proveedor, "
         "Existencia, Minimo, Maximo, Grabable, TipoProducto) VALUES "
         "(1, 'Arroz 1 kg', '750100', 'AR-1', 25, 24, 18, 1, 1, 40, 5, 60, 0, 1), "
         "(2, 'Jamón', '750200', '', 120.5, 115, 80, 1, 0, 2.5, 1, 10, 1, 2)");
    TFrmRepCatCompletoProds pantalla;
    // With no radio button touched, the screen keeps its default RbVisual and builds the report.
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("CatCompletoProds"), DocumentoDe(pantalla.Reporte()));
}

// The scales' file of a catalogue of 50,000 products.
QByteArray ArchivoGrande()
{
    // The content depends on nothing but the loop, so the parent and the child build the same
    // bytes and the parent can tell what the child left.
    QStringList lineas;
    for (int i = 1; i <= 50000; ++i)
        lineas << LineaDeBascula({i, QString::number(7500000 + i), QStringLiteral("PRODUCTO %1").arg(i), 10.5 + i}, 16);
    return ContenidoDeBasculas(lineas);
}

// The large file written again and again over the old one.
ZANT_CHILD_MODE(EscribirBasculasSinFin)
{
    // Built before the parent is told, so that the parent's delay counts from the writing and not
    // from this slow preparation.
    const QByteArray nuevo = ArchivoGrande();
    tellParent("escribiendo");
    // Has no way out: the child ends only when it is killed.
    for (;;) EscribirArchivoDeBasculas(arguments.value(0), nuevo);
}

TEST(ArchivoBasculasKill, AKilledWriterLeavesTheOldFileOrTheNewOneWhole)
{
    const QByteArray nuevo = ArchivoGrande();
    const QByteArray viejo = ContenidoDeBasculas({LineaDeBascula({1, {}, QStringLiteral("VIEJO"), 1}, 16)});
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("exportacion.txt");
    int nuevos = 0;
    for (int intento = 0; intento < 50; ++intento) {
        // Each round starts from the old file again, or a new one left by the round before would
        // be counted twice.
        EscribirArchivoDeBasculas(ruta, viejo);
        QProcess hijo;
        startChild(hijo, "EscribirBasculasSinFin", {ruta});
        // The delay grows from 0 in the first round to 2000 × 49 = 98000 in the last, which moves
        // the kill to a different point of the writing.
        ASSERT_TRUE(killAfterLines(hijo, 1, 2000 * intento));
        const QByteArray quedo = Leer(ruta);
        ASSERT_TRUE(quedo == viejo || quedo == nuevo) << "intento " << intento << ": " << quedo.size() << " bytes";
        // Counts the rounds that found the new file. If none did, every kill came before the first
        // replacement and the check above proved nothing about it.
        nuevos += quedo == nuevo;
    }
    // Killed at every moment from before the first write to well into the loop.
    EXPECT_GT(nuevos, 0);
}

} // namespace cat_completo_prods_test
} // namespace zant::test
