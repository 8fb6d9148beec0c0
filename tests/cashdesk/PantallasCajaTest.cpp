// The cancellation, withdrawal and category windows driven as a cashier drives them.

#include "CajaFixture.h"

#include "cashdesk/Cancelaciones.h"
#include "cashdesk/CategoriasFinanzas.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/GuardadoRetiro.h"
#include "cashdesk/Retiros.h"
#include "platform/ui/Styles.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

using namespace zant;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Opens the real windows, finds their controls by object name, and clicks and types as a cashier
// would, then checks both the screen and the database. DialogScript has to list the expected
// messages before the click that raises them, since a modal message blocks that click until it is
// answered. SetUp gives user 1 the module rights the windows ask for and creates articles 1 and 2
// with stocks 10 and 20. Notes are created before the window is shown, so that its lists find
// them.
class PantallasCajaTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        // The base may have skipped the test, and the inserts below need its database.
        if (IsSkipped())
            return;
        for (int m : {139, 191, 192, 339, 356})
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        Articulo(1, 10);
        Articulo(2, 20);
    }

    // Changing the current cell makes the grid report a new selection, which is what the window's
    // buttons and line list follow. A call on the cell that is already current reports no change.
    static void Seleccionar(QTableWidget* grid, int fila)
    {
        grid->setCurrentCell(fila, 0);
    }
};

TEST_F(PantallasCajaTest, CancelarUnaNotaYDevolverUnProductoDeOtra)
{
    Nota(5, {{1, 2, 10}});
    // Apartado separates the notes: 7 pays off a layaway, while 5 and 6 are ordinary sales.
    Nota(6, {{1, 3, 10}, {2, 1, 25}}, {{"Apartado", 0}});
    Nota(7, {{2, 1, 25}}, {{"Apartado", 1}});
    TFrmCancelaciones ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridNotas");
    ASSERT_EQ(notas->rowCount(), 3);
    EXPECT_EQ(notas->item(0, 0)->text(), QStringLiteral("7")) << "newest first";
    // Nothing has been selected by the test yet, so the window itself starts on the first row,
    // note 7. isVisibleTo asks about the button relative to the window.
    EXPECT_FALSE(Control<QPushButton>(ventana, "BitBtn2")->isVisibleTo(&ventana)) << "no partial return of a layaway";
    EXPECT_TRUE(Control<QPushButton>(ventana, "BitBtn6")->isEnabled()) << "the administrator holds right 90";

    // A layaway's pay-off note is cancelled with its payment, in the layaway's history.
    Seleccionar(notas, 0);
    {
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(cashdesk::MensajeNotaDeApartado));
        Control<QPushButton>(ventana, "BitBtn1")->click();
    }
    // The refusal leaves the note in place and gives no stock back.
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Id = 7"), 1);
    EXPECT_DOUBLE_EQ(Existencia(2), 20);

    // Newest first, the rows are 7, 6 and 5.
    Seleccionar(notas, 2); // note 5
    // The reason is typed before the click because cancelling stores it with the cancelled note
    // and then empties the field.
    Control<QLineEdit>(ventana, "TxtMotivo")->setText(QStringLiteral("Error de captura"));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. 5???"))
            .answer(ui::DialogResult::Yes);
        Control<QPushButton>(ventana, "BitBtn1")->click();
    }
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas", "Id = 5 AND Motivo = 'Error de captura'"), 1);
    // Cancelling a whole note previews its ticket at once, whereas returned products wait in a
    // list until BitBtn3 is clicked.
    EXPECT_EQ(previsualizados, QStringList{QStringLiteral("CancelacionMini.fr3")});
    EXPECT_EQ(Control<QLineEdit>(ventana, "TxtMotivo")->text(), QString());
    EXPECT_EQ(notas->rowCount(), 2);

    // With note 5 gone the rows are 7 and 6, so note 6 is still row 1.
    Seleccionar(notas, 1); // note 6
    EXPECT_TRUE(Control<QPushButton>(ventana, "BitBtn2")->isVisibleTo(&ventana));
    auto* renglones = Control<QTableWidget>(ventana, "GridProductos");
    ASSERT_EQ(renglones->rowCount(), 2);
    // The field starts with the full quantity of the first line, 3, so it has to be lowered for a
    // partial return.
    EXPECT_EQ(Control<QLineEdit>(ventana, "TxtCantidad")->text(), QStringLiteral("3"));
    Control<QLineEdit>(ventana, "TxtCantidad")->setText(QStringLiteral("1"));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer cancelar el producto \"Producto 1\" de la venta No. \"6???"))
            .answer(ui::DialogResult::Yes);
        Control<QPushButton>(ventana, "BitBtn2")->click();
    }
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardex WHERE Id = 600").toDouble(), 2);
    auto* devueltos = Control<QTableWidget>(ventana, "CGrid");
    // The grid keeps one row more than the returns it holds: two rows after one return, and one
    // row once the ticket has emptied it.
    ASSERT_EQ(devueltos->rowCount(), 2);
    EXPECT_EQ(devueltos->item(0, 2)->text(), QStringLiteral("Producto 1"));
    EXPECT_EQ(devueltos->item(0, 4)->text(), QStringLiteral("6"));

    // Too many: the warning, and nothing changes.
    Seleccionar(notas, 1);
    // Only 2 units are left on the line after the return above, so 5 is too many.
    Control<QLineEdit>(ventana, "TxtCantidad")->setText(QStringLiteral("5"));
    {
        DialogScript guion;
        guion.expectMessageContaining(QStringLiteral("No puedes devolver mas productos"));
        Control<QPushButton>(ventana, "BitBtn2")->click();
    }
    Control<QPushButton>(ventana, "BitBtn3")->click();
    // The first preview was the cancellation of note 5, and this one is the ticket for the
    // returned product.
    EXPECT_EQ(previsualizados.size(), 2);
    EXPECT_EQ(devueltos->rowCount(), 1) << "the list starts again after its ticket";
}

TEST_F(PantallasCajaTest, UnApartadoMarcadoSeLeeTambienEnUnEstiloOscuro)
{
    Nota(6, {{1, 1, 10}}, {{"Apartado", 0}});
    Nota(7, {{1, 1, 10}}, {{"Apartado", 1}});
    // Restores the light style in its destructor, so a failed ASSERT cannot leave the dark one to
    // later tests. It is declared before the window and so outlives it.
    struct EstiloOscuro
    {
        EstiloOscuro() { ui::applyStyle(QStringLiteral("Windows10 Dark")); }
        ~EstiloOscuro() { ui::applyStyle(QStringLiteral("Light")); }
    } estilo;
    TFrmCancelaciones ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridNotas");
    ASSERT_EQ(notas->rowCount(), 2);
    ASSERT_EQ(notas->item(0, 0)->text(), QStringLiteral("7"));
    // The text a cell is drawn with: its own colour, or else the style's.
    const auto letra = [notas](const QTableWidgetItem* celda) {
        // foreground() gives a default brush when a cell has no colour of its own, which would
        // read as black text. The role is therefore tested first.
        return celda->data(Qt::ForegroundRole).isValid() ? celda->foreground().color()
                                                          : notas->palette().color(QPalette::Text);
    };
    for (int c = 0; c < notas->columnCount(); ++c) {
        const QTableWidgetItem* marcada = notas->item(0, c);
        ASSERT_TRUE(marcada->data(Qt::BackgroundRole).isValid()) << c;
        // qGray reduces both colours to a brightness from 0 to 255. Over 100 apart means readable
        // text, whichever of the two is the darker.
        EXPECT_GT(std::abs(qGray(letra(marcada).rgb()) - qGray(marcada->background().color().rgb())), 100)
            << "column " << c << " of the layaway";
        // Row 1 is note 6, which is no layaway and must not pick up the marking.
        EXPECT_EQ(letra(notas->item(1, c)), notas->palette().color(QPalette::Text))
            << "column " << c << " of the plain note keeps the style's text";
    }
}

TEST_F(PantallasCajaTest, LosPeriodosYElNumeroDeNota)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Ages are counted back from now, so the test does not depend on the day it runs: note 1 is
    // 100 days old, note 2 is 10 and note 3 is from today.
    for (const auto& [nota, dias] : {std::pair{1, 100}, std::pair{2, 10}, std::pair{3, 0}})
        Nota(nota, {{1, 1, 10}}, {{"Fecha", ahora.addDays(-dias).toString("yyyy-MM-dd HH:mm:ss")}});
    TFrmCancelaciones ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridNotas");
    auto* periodo = Control<QComboBox>(ventana, "CmbDias");
    auto* numero = Control<QLineEdit>(ventana, "Edit1");
    EXPECT_EQ(notas->rowCount(), 1) << "the last day";
    // The month takes in notes 2 and 3, and the four months also reach the 100 days of note 1. The
    // last case narrows the period again, so the list must also shrink.
    const struct
    {
        const char* periodo;
        int notas;
    } casos[] = {{"Último Mes", 2}, {"Últimos 4 Meses", 3}, {"Todo", 3}, {"Último Día", 1}};
    for (const auto& caso : casos) {
        // Filled again for each case, so that the emptying is really seen each time.
        numero->setText(QStringLiteral("1"));
        periodo->setCurrentIndex(periodo->findText(QString::fromUtf8(caso.periodo)));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        emit periodo->activated(periodo->currentIndex());
        EXPECT_EQ(notas->rowCount(), caso.notas) << caso.periodo;
        EXPECT_EQ(numero->text(), QString()) << "choosing a period empties the number";
    }
    periodo->setCurrentIndex(periodo->findText(QStringLiteral("Todo")));
    // Typed key by key so that the field handles each key as it comes. The x must not keep note 1
    // from being found.
    QTest::keyClicks(numero, QStringLiteral("1x"));
    QTest::keyClick(numero, Qt::Key_Return);
    ASSERT_EQ(notas->rowCount(), 1) << "the note of any date";
    EXPECT_EQ(notas->item(0, 0)->text(), QStringLiteral("1"));
    // Return on an empty number goes back to the first period, the last day, which holds one note.
    numero->clear();
    QTest::keyClick(numero, Qt::Key_Return);
    EXPECT_EQ(periodo->currentIndex(), 0);
    EXPECT_EQ(notas->rowCount(), 1);
}

TEST_F(PantallasCajaTest, CancelarUnRetiroYUnaRemision)
{
    EnPrincipal("INSERT INTO tbl_app_KardexRetiros (Id, Fecha, Cantidad, Responsable, Motivo, Usuario) VALUES "
                "(3, '2026-01-02 10:00:00', 100, 'Ana', 1, 1)");
    EnPrincipal("INSERT INTO tbl_app_saldosremisiones (Id, Total, Tipo, Activa, Fecha) VALUES (4, 30, 'Activa', 1, :f)",
                {{"f", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")}});
    TFrmCancelaciones ventana;
    ventana.show();
    auto* retiros = Control<QTableWidget>(ventana, "GridRetiros");
    ASSERT_EQ(retiros->rowCount(), 1);
    EXPECT_EQ(retiros->item(0, 2)->text(), QStringLiteral("$100.00"));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer cancelar el retiro de efectivo?")).answer(ui::DialogResult::Yes);
        guion.expectMessage(QStringLiteral("Estas seguro de querer cancelar la remisión?")).answer(ui::DialogResult::Yes);
        // The clicks follow the order of the two scripted questions, the withdrawal first and the
        // remission second.
        Control<QPushButton>(ventana, "BitBtn9")->click();
        Control<QPushButton>(ventana, "BitBtn7")->click();
    }
    EXPECT_EQ(retiros->rowCount(), 0);
    EXPECT_EQ(Cuantos("Tbl_App_SaldosRemisionesCanceladas"), 1);
    EXPECT_EQ(Control<QTableWidget>(ventana, "GridRemisiones")->rowCount(), 0);
}

TEST_F(PantallasCajaTest, UnRetiroDesdeSuVentana)
{
    // By name, Comida (5) comes before Proveedor (4), so row 1 of the list is category 4. The
    // stored reason must be the category's id and not its row.
    EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Proveedor'), (5, 'Comida')");
    TFrmRetiros retiro;
    retiro.show();
    auto* motivos = Control<QListWidget>(retiro, "LstMotivos");
    ASSERT_EQ(motivos->count(), 2);
    EXPECT_EQ(motivos->item(0)->text(), QStringLiteral("Comida")) << "by name";
    {
        DialogScript guion;
        // Nothing has been filled in yet, so accepting only brings up the message and the window
        // stays open for the entries below.
        guion.expectMessage(QStringLiteral("Por favor asegurate de que has capturado la cantidad, el responsable y que "
                                           "has seleccionado un motivo, gracias!"));
        Control<QPushButton>(retiro, "BtnAceptar")->click();
    }
    // The letter and the second point are dropped as they are typed: "1a2.5.0" becomes "12.50".
    QTest::keyClicks(Control<QLineEdit>(retiro, "txtcantidad"), QStringLiteral("1a2.5.0"));
    EXPECT_EQ(Control<QLineEdit>(retiro, "txtcantidad")->text(), QStringLiteral("12.50")) << "digits and one separator";
    Control<QRadioButton>(retiro, "RbDolares")->setChecked(true);
    Control<QLineEdit>(retiro, "txtresponsable")->setText(QStringLiteral("Luis"));
    motivos->setCurrentRow(1);
    // Mode 0 keeps the voucher out of this test.
    sesion.ConfHImpRetiro = 0;
    Control<QPushButton>(retiro, "BtnAceptar")->click();
    // 12.50 dollars are stored as 250 pesos, which means a rate of 20 in the fixture's session.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_KardexRetiros WHERE Motivo = 4").toDouble(), 250);
    // The window is hidden and not destroyed, so its fields are emptied for the next time it is
    // shown.
    EXPECT_EQ(Control<QLineEdit>(retiro, "txtcantidad")->text(), QString());
    EXPECT_FALSE(retiro.isVisible());
}

// A new installation has no finance categories: the empty list says where they are made, and
// says no more once there is one.
TEST_F(PantallasCajaTest, SinMotivosElRetiroDiceDondeSeDanDeAlta)
{
    TFrmRetiros retiro;
    retiro.show();
    auto* aviso = Control<QLabel>(retiro, "LblSinMotivos");
    EXPECT_EQ(Control<QListWidget>(retiro, "LstMotivos")->count(), 0);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), QStringLiteral("Aún no hay motivos de retiro. Los motivos son las categorías de Finanzas: "
                                            "se dan de alta en el menú Finanzas, \"Categorías\"."));
    // The same window object is shown again. The reasons must therefore be read on every show, or
    // a category added in between would not appear.
    retiro.hide();
    EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Proveedor')");
    retiro.show();
    EXPECT_EQ(Control<QListWidget>(retiro, "LstMotivos")->count(), 1);
    EXPECT_FALSE(aviso->isVisible());
}

TEST_F(PantallasCajaTest, UnaCategoriaNuevaTomaSuConsecutivo)
{
    // Read from the table, so the test holds whatever number the counter has reached.
    const int siguiente = ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 9").toInt();
    TFrmCategoriasFinanzas categorias;
    categorias.show();
    Control<QPushButton>(categorias, "BtnAgregar")->click();
    auto* grid = Control<QTableView>(categorias, "GridCategorias");
    // BtnAgregar puts the new row at the end, so the name goes into the last row.
    grid->model()->setData(grid->model()->index(grid->model()->rowCount() - 1, 0), QStringLiteral("Papelería"));
    // Return saves the row. Only then is the id taken from the counter and the counter moved on by
    // one.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(Cuantos("tbl_app_categoriasfinanzas", "Id = :id AND Categoria = 'Papelería'", {{"id", siguiente}}), 1);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 9").toInt(), siguiente + 1);
}

} // namespace

namespace zant::test {
namespace {

// "Modificar Reporte" with right 90: the designer opens on the cancellation template of the cash
// sale's printer kind, with the ticket's datasets.
TEST_F(PantallasCajaTest, ModificarReporteAbreElDisenadorDeLaCancelacion)
{
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 90)");
    struct Caso
    {
        int tipo;
        const char* plantilla;
    };
    for (const Caso c : {Caso{1, "CancelacionMini.fr3"}, Caso{2, "CancelacionLaser.fr3"}}) {
        // Set before the window is built, so that the template matches the printer kind of this
        // case.
        sesion.ConfImpVenta = c.tipo;
        TFrmCancelaciones ventana;
        ventana.show();
        auto* boton = Control<QPushButton>(ventana, "BitBtn6");
        ASSERT_TRUE(boton->isEnabled());
        // The click opens the designer, so it is passed in as a function, and what the designer
        // showed comes back as its title and dataset names.
        const TDisenadorVisto visto = AbrirDisenador([&] { boton->click(); });
        EXPECT_TRUE(visto.titulo.contains(QString::fromLatin1(c.plantilla))) << visto.titulo.toStdString();
        EXPECT_TRUE(visto.conjuntos.contains(QStringLiteral("Fdata")));
        EXPECT_TRUE(visto.conjuntos.contains(QStringLiteral("FdatosCancelaciones")));
    }
    EnPrincipal("DELETE FROM tbl_app_permisos WHERE Modulo = 90");
    // Built after the right was deleted and never shown: the button is already disabled when the
    // constructor ends.
    TFrmCancelaciones sinDerecho;
    EXPECT_FALSE(Control<QPushButton>(sinDerecho, "BitBtn6")->isEnabled());
}

} // namespace
} // namespace zant::test
