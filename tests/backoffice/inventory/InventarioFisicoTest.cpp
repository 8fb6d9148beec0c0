// The physical count screen driven as a user drives it: codes and quantities typed, reasons
// picked over the grid, the count stored and its voucher shown.

#include "ProduccionFixture.h"

#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "backoffice/inventory/HistorialInvFisicos.h"
#include "backoffice/inventory/InventarioFisico.h"
#include "backoffice/inventory/MotivosMermas.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace inventario_fisico_test {

using ui::DialogResult;

// The screen is driven through its own controls, found by name: text and Enter in the boxes,
// clicks on the grid, actions triggered. Results are read from the grid and from the database.
// Dialogs are announced to a DialogScript before the step that opens them, and vouchers are caught
// by the preview capture held in the fixture. The tests go through a full count, repeated and bad
// codes, a count in another warehouse, an imported count that is saved and reopened, and the
// history.
constexpr int P = 11, Q = 12, R = 13;

class InventarioFisicoTest : public ProduccionFixture
{
protected:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        if (IsSkipped())
            return;
        CopiarPlantillas(sesion.RutaSistema);
        Producto(P, {{"Nombre", QStringLiteral("P")}, {"CodigoDeBarras", QStringLiteral("750P")}, {"Existencia", 10}, {"Costo", 12.5}});
        Producto(Q, {{"Nombre", QStringLiteral("Q")}, {"CodigoDeBarras", QStringLiteral("750Q")}, {"Existencia", 4}, {"Costo", 8}});
        Producto(R, {{"Nombre", QStringLiteral("R")}, {"CodigoDeBarras", QStringLiteral("750R")}, {"Existencia", 5}, {"Costo", 3}});
        // A compound product, which the screen refuses to count. It is there for the tests of bad
        // codes and of missing products.
        Producto(14, {{"Nombre", QStringLiteral("Kit")}, {"CodigoDeBarras", QStringLiteral("750K")}, {"TipoProducto", 3}});
        EnPrincipal("INSERT INTO tbl_app_MotivosAjustes (Motivo) VALUES ('Merma'), ('Sobrante')");
        // Module 309 is the permission to see the differences; one test deletes it and finds those
        // columns hidden.
        for (int m : {309, 310, 314})
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        sesion.ConfAjustesAuto = 1;
        sesion.ConfMotOpc = 1;
        captura.emplace();
    }
    void TearDown() override
    {
        // The capture is released before the base fixture goes, the reverse of SetUp.
        captura.reset();
        ProduccionFixture::TearDown();
    }

    // The code typed and Enter, then the quantity and Enter.
    static void Contar(TFrmInventarioFisico& pantalla, const char* codigo, const char* cantidad)
    {
        // A null quantity stops after Enter on the code. That suits the mode that adds the product
        // straight away, and the codes that are refused before a quantity is asked for.
        auto* caja = Control<QLineEdit>(pantalla, "Edit3");
        caja->setText(QString::fromUtf8(codigo));
        QTest::keyClick(caja, Qt::Key_Return);
        if (!cantidad)
            return;
        auto* cantidadBox = Control<QLineEdit>(pantalla, "Edit6");
        cantidadBox->setText(QString::fromUtf8(cantidad));
        QTest::keyClick(cantidadBox, Qt::Key_Return);
    }
    // A click on the row's reason cell, then the reason picked in the list that shows there.
    static void Motivo(TFrmInventarioFisico& pantalla, int fila, const QString& motivo)
    {
        // The cell is clicked through the viewport because visualItemRect gives viewport
        // coordinates. Column 11 is the reason.
        auto* grid = Control<QTableWidget>(pantalla, "grid");
        const QRect celda = grid->visualItemRect(grid->item(fila, 11));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        auto* lista = Control<QComboBox>(pantalla, "CmbMotivo");
        // An ASSERT leaves only this helper, not the test that called it, so the test goes on and
        // fails at its own checks.
        ASSERT_TRUE(lista->isVisible());
        lista->setCurrentIndex(lista->findText(motivo));
        // Qt emits activated only when a user picks an entry and not for setCurrentIndex, so it is
        // emitted by hand for the screen to take the reason.
        emit lista->activated(lista->currentIndex());
    }
    // The cell must exist; a row outside the grid gives a null item and crashes here.
    static QString Celda(TFrmInventarioFisico& pantalla, int fila, int columna)
    {
        return Control<QTableWidget>(pantalla, "grid")->item(fila, columna)->text();
    }
    double ExistenciaDe(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :id", {{"id", producto}}).toDouble();
    }

    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(InventarioFisicoTest, UnConteoCapturadoPideSusMotivosSeGuardaAjustandoYMuestraSuComprobante)
{
    DialogScript script;
    TFrmInventarioFisico pantalla;
    pantalla.show();
    Contar(pantalla, "750P", "7");
    EXPECT_FALSE(Control<QGroupBox>(pantalla, "GbAlmacen")->isEnabled()) << "the warehouse is fixed once a line exists";
    Contar(pantalla, "750Q", "6");
    Contar(pantalla, "750R", "5");
    // Column 7 is the difference and column 9 its cost: 7 - 10 = -3 at 12.5, 6 - 4 = 2 at 8, and 5
    // - 5 = 0. Label14 adds them up, -37.50 + 16 = -21.50.
    const struct
    {
        int fila;
        const char* diferencia;
        const char* total;
    } lineas[] = {{0, "-3", "-$37.50"}, {1, "2", "$16.00"}, {2, "0", "$0.00"}};
    for (const auto& l : lineas) {
        EXPECT_EQ(Celda(pantalla, l.fila, 7), QString::fromUtf8(l.diferencia)) << l.fila;
        EXPECT_EQ(Celda(pantalla, l.fila, 9), QString::fromUtf8(l.total)) << l.fila;
    }
    EXPECT_EQ(Control<QLabel>(pantalla, "Label14")->text(), "-$21.50");

    // P and Q differ from their stock and have no reason yet, so accepting only shows the message
    // and stores nothing.
    script.expectMessage(QString::fromUtf8(backoffice::MensajeFaltanMotivos));
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosInventarioFisico").toInt(), 0);

    // R matches its stock: no reason list over it.
    auto* grid = Control<QTableWidget>(pantalla, "grid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 11)).center());
    EXPECT_FALSE(Control<QComboBox>(pantalla, "CmbMotivo")->isVisible());
    Motivo(pantalla, 0, QStringLiteral("Merma"));
    Motivo(pantalla, 1, QStringLiteral("Sobrante"));
    EXPECT_EQ(Celda(pantalla, 0, 11), "Merma");

    EnPrincipal("UPDATE tbl_app_productos SET Existencia = 9 WHERE Id = :id", {{"id", P}}); // a sale meanwhile
    // With the reasons in place, the same action asks for confirmation before it stores the count.
    script.expectMessage(QString::fromUtf8(PreguntaGuardarInventario)).answer(DialogResult::Yes);
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    // The total is still that of the captured lines, although the stock of P has changed.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM Tbl_App_SaldosInventarioFisico").toDouble(), -21.5);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexinventariofisico").toInt(), 3);
    EXPECT_EQ(ValorPrincipal("SELECT Motivo FROM tbl_app_kardexinventariofisico WHERE Codigo = :p", {{"p", Q}}).toString(),
              "Sobrante");
    // The captured difference is applied to the stock of this moment: 9 - 3 = 6.
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 6);
    EXPECT_DOUBLE_EQ(ExistenciaDe(Q), 6);
    EXPECT_DOUBLE_EQ(ExistenciaDe(R), 5);
    EXPECT_EQ(captura->Previsualizados().size(), 1u) << "the voucher is shown";
    // After storing, the screen is ready for another count: the grid is empty and the warehouse
    // can be chosen again.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(Control<QGroupBox>(pantalla, "GbAlmacen")->isEnabled());
}

TEST_F(InventarioFisicoTest, LosCodigosRepetidosSeSumanSoloSiSePermiteYLaCapturaMalaSeAvisa)
{
    DialogScript script;
    TFrmInventarioFisico pantalla;
    pantalla.show();
    // With this box checked, Enter on the code adds one unit at once, without going through the
    // quantity.
    Control<QCheckBox>(pantalla, "TSMarcarAut1")->setChecked(true);
    Contar(pantalla, "750P", nullptr);
    // The second scan is refused while repeats are off. The two made after they are allowed bring
    // the row to 1 + 2 = 3, which against a stock of 10 is -7.
    script.expectMessage(QString::fromUtf8(backoffice::MensajeCodigoRepetido));
    Contar(pantalla, "750P", nullptr);
    Control<QCheckBox>(pantalla, "TSPermitirRepetidos")->setChecked(true);
    Contar(pantalla, "750P", nullptr);
    Contar(pantalla, "750P", nullptr);
    ASSERT_EQ(Control<QTableWidget>(pantalla, "grid")->rowCount(), 1);
    EXPECT_EQ(Celda(pantalla, 0, 5), "3");
    EXPECT_EQ(Celda(pantalla, 0, 7), "-7");

    // Unchecked again, so that the bad quantities below are really typed and read.
    Control<QCheckBox>(pantalla, "TSMarcarAut1")->setChecked(false);
    // Codes: one that does not exist, the kit, and "75%". The last would match 750P and others if
    // the percent sign were taken as an SQL wildcard, so it has to be reported as not found.
    // Quantities: a negative one and a word, both on a valid product, so only the quantity can be
    // at fault.
    const struct
    {
        const char* codigo;
        const char* cantidad;
        const char* mensaje;
    } malos[] = {{"NOEXISTE", nullptr, "No existe el producto"},
                 {"750K", nullptr, MensajeProductoCompuesto},
                 {"750Q", "-1", MensajeCantidadInvalida},
                 {"750Q", "dos", MensajeCantidadInvalida},
                 {"75%", nullptr, "No existe el producto"}};
    for (const auto& m : malos) {
        script.expectMessage(QString::fromUtf8(m.mensaje));
        Contar(pantalla, m.codigo, m.cantidad);
    }
    EXPECT_EQ(Control<QTableWidget>(pantalla, "grid")->rowCount(), 1) << "nothing added";

    // "Agregar" without a product found adds nothing.
    Control<QLineEdit>(pantalla, "Edit3")->clear();
    // The quantity is valid and the code is empty, so what stops the line is the lack of a
    // product. No message is expected either.
    Control<QLineEdit>(pantalla, "Edit6")->setText("4");
    Control<QAction>(pantalla, "AcAgregar")->trigger();
    EXPECT_EQ(Control<QTableWidget>(pantalla, "grid")->rowCount(), 1);
}

TEST_F(InventarioFisicoTest, UnConteoDeOtroAlmacenSinElPermisoDeDiferenciasOcultaLasColumnas)
{
    // The permission is taken away before the screen is built, so that it opens with the columns
    // already hidden.
    EnPrincipal("DELETE FROM tbl_app_permisos WHERE Modulo = 309");
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')");
    // Bodega holds 4 of P while the principal warehouse holds 10, so the figure in the grid tells
    // which of the two was read.
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, 2, 4)", {{"p", P}});
    DialogScript script;
    TFrmInventarioFisico pantalla;
    pantalla.show();
    auto* grid = Control<QTableWidget>(pantalla, "grid");
    for (int c : {6, 7, 8, 9})
        EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    EXPECT_FALSE(Control<QLabel>(pantalla, "Label14")->isVisible());
    // The warehouse is chosen before the first line, since a line fixes it. Bodega is the only
    // other one, so the radio button is enough to pick it.
    Control<QRadioButton>(pantalla, "RbAlmacen")->setChecked(true);
    Contar(pantalla, "750P", "4");
    // Hidden columns are still filled in, so their text can be checked.
    EXPECT_EQ(Celda(pantalla, 0, 6), "4") << "Bodega's stock, not the principal one";
    // 4 counted against 4 is no difference, so no reason is asked for and the first message is the
    // confirmation.
    script.expectMessage(QString::fromUtf8(PreguntaGuardarInventario)).answer(DialogResult::Yes);
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT Almacen FROM Tbl_App_SaldosInventarioFisico").toString(), "Bodega");
    // The principal stock must stay at 10, as the count was made in Bodega.
    EXPECT_DOUBLE_EQ(ExistenciaDe(P), 10);
}

TEST_F(InventarioFisicoTest, UnConteoImportadoSeGuardaConNombreSeReabreYSeCompletaConLosFaltantes)
{
    // These permissions are added before the screen is built, on top of the ones from SetUp.
    for (int m : {311, 312})
        EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (7, 'Ferretería')");
    // The missing products are added by family, so each of the three needs one to be found.
    EnPrincipal("UPDATE tbl_app_productos SET Familia = 7 WHERE Id IN (:p, :q, :r)", {{"p", P}, {"q", Q}, {"r", R}});
    const QString archivo = carpeta.filePath(QStringLiteral("conteo.txt"));
    {
        // The block closes the file before the screen opens it, so that the whole text is on disk.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One product per line, the code and the quantity separated by a tab.
        f.write("750P\t7\r\n750Q\t6\r\n");
    }
    DialogScript script;
    TFrmInventarioFisico pantalla;
    pantalla.show();
    script.expectFile().answerPath(archivo);
    Control<QAction>(pantalla, "AcImportarArchivoTexto")->trigger();
    auto* grid = Control<QTableWidget>(pantalla, "grid");
    ASSERT_EQ(grid->rowCount(), 2);

    // The name is typed with spaces around it and stored without them; the query below and the
    // reopening both use the trimmed one.
    script.expectInput(QString::fromUtf8(PreguntaNombreDeCaptura)).answerText(QStringLiteral(" Pasillo 1 "));
    script.expectMessage(QString::fromUtf8(MensajeCapturaGuardada));
    Control<QAction>(pantalla, "AcGuardar")->trigger();
    EXPECT_EQ(grid->rowCount(), 0);
    // A saved capture takes one row per line, so two products make two rows under the same name.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_InvFisGuardado WHERE Nombre = 'Pasillo 1'").toInt(), 2);

    script.expectInput(QString::fromUtf8(PreguntaCapturaAAbrir)).answerText(QStringLiteral("Pasillo 1"));
    Control<QAction>(pantalla, "AcAbrir")->trigger();
    ASSERT_EQ(grid->rowCount(), 2);
    // The quantity of P comes back with the capture.
    EXPECT_EQ(Celda(pantalla, 0, 5), "7");

    Control<QAction>(pantalla, "AcProductosFaltantes")->trigger();
    EXPECT_TRUE(Control<QGroupBox>(pantalla, "GbFaltantes")->isVisible());
    EXPECT_FALSE(grid->isEnabled()) << "the screen waits for the families";
    // The first click comes with no family chosen. It only warns, and the panel stays open for the
    // choice made next.
    script.expectMessage(QString::fromUtf8(MensajeSinFamilia));
    QTest::mouseClick(Control<QPushButton>(pantalla, "BtnAgregarFaltantes"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(pantalla, "BtnSeleccionarTodas"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(pantalla, "BtnAgregarFaltantes"), Qt::LeftButton);
    EXPECT_FALSE(Control<QGroupBox>(pantalla, "GbFaltantes")->isVisible());
    // P and Q are already in the count, so R is the only one of the family left to add.
    ASSERT_EQ(grid->rowCount(), 3) << "R was missing; the kit is never added";
    EXPECT_EQ(Celda(pantalla, 2, 1), QString::number(R));
    // A missing product goes in with a count of 0, so its whole stock of 5 shows as a shortage.
    EXPECT_EQ(Celda(pantalla, 2, 7), "-5");
}

TEST_F(InventarioFisicoTest, ElHistorialListaLosConteosYReimprimeElElegido)
{
    backoffice::TInventarioFisico conteo;
    // The two counts have different products and different numbers of lines, 1 and 2, so the
    // checks below can tell which one is shown and which one is printed.
    conteo.Lineas = {{P, "750P", "", "P", 7, 10, 12.5, "Merma"}};
    const int primero = backoffice::GuardarInventarioFisico(conteo, 1);
    conteo.Lineas = {{Q, "750Q", "", "Q", 6, 4, 8, "Sobrante"}, {R, "750R", "", "R", 5, 5, 3, ""}};
    const int segundo = backoffice::GuardarInventarioFisico(conteo, 1);
    // The screen opens the history through this global pointer, so the dialog has to exist before
    // the action is triggered.
    FrmHistorialInvFisicos = new TFrmHistorialInvFisicos;
    DialogScript script;
    TFrmInventarioFisico pantalla;
    pantalla.show();
    // The function runs while the dialog is open. It has to be set up before the trigger below,
    // which opens the dialog.
    script.expectModal(QStringLiteral("FrmHistorialInvFisicos")).acceptModal([&](QDialog* d) {
        auto* conteos = Control<QTableWidget>(*d, "GridInventarios");
        ASSERT_EQ(conteos->rowCount(), 2);
        EXPECT_EQ(conteos->item(0, 0)->text(), QString::number(segundo)) << "newest first";
        // The newest count is already selected when the dialog opens, and its two lines are
        // listed.
        EXPECT_EQ(Control<QTableWidget>(*d, "GridLineas")->rowCount(), 2);
        // Moving to the older count has to reload the lines below it.
        conteos->setCurrentCell(1, 0);
        EXPECT_EQ(Control<QTableWidget>(*d, "GridLineas")->rowCount(), 1);
        QTest::mouseClick(Control<QPushButton>(*d, "BtnReimprimir"), Qt::LeftButton);
    });
    Control<QAction>(pantalla, "AcHistorial")->trigger();
    delete FrmHistorialInvFisicos;
    // Cleared so that no later test finds a pointer to the deleted dialog.
    FrmHistorialInvFisicos = nullptr;
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    // The printed text is searched for the number and the code of the older count. The absence of
    // 750Q is what rules out the newest one.
    const QByteArray texto = TextoDeDorado(captura->Unico().paginas);
    EXPECT_TRUE(texto.contains(QByteArray::number(primero))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("750P"));
    EXPECT_FALSE(texto.contains("750Q")) << "the count chosen, not the newest";
}

} // namespace inventario_fisico_test
} // namespace zant::test
