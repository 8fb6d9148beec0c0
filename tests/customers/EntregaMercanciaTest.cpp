// "Entrega de Mercancía" driven as the counter clerk drives it: the notes with goods pending, the
// quantities chosen line by line, the delivery accepted with its voucher, and its history; and the
// save's own rules: the pending quantity read again, the note of the rows' lines, the stock.

#include "ClientesFixture.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "customers/ConsultasDeEntregas.h"
#include "customers/EntregaMercancia.h"
#include "customers/GuardadoEntrega.h"
#include "customers/HistorialEntregas.h"
#include "customers/RegistroClientes.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "support/TestEngine.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace zant;
using namespace zant::customers;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

// Exercises the delivery screen, its save and its history against a seeded database, and checks
// both the widgets and the rows written. SetUp replaces the print preview with a counter, so a
// voucher shows up as a number instead of a window. Most tests pick a note in LstNotas, move
// quantities from GridPendientes to GridEntregar and trigger an action, queueing each expected
// dialog in guion before the step that opens it. Others call GuardadoEntrega directly, to send it
// quantities as a second window would. Delivery numbers are compared exactly, so a test counts on
// starting with no deliveries stored.
const char Confirmar[] = "Estas seguro de entregar la mercancía?";

// Fixture with three notes: 10 and 11 have goods pending, 12 has none. Line ids are the note
// number followed by a digit, so 102 is the second line of note 10.
class EntregaMercanciaTest : public zant::test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        test::CopiarPlantillas(installation().root());
        Cliente(8, QStringLiteral("Juan Pérez"));
        En("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (1, 'Cemento', 40), (2, 'Varilla', 30), "
           "(3, 'Devolución', 10)");
        // Note 10 of customer 8: five sacks pending and two rods; note 11 of nobody, one pending.
        Nota(10, 8, {{101, 1, "Cemento", 5, 5, 50, 10}, {102, 2, "Varilla", 2, 2, 120, 60}});
        // Customer 0 makes this the note found when a customer search runs with nobody chosen.
        Nota(11, 0, {{111, 2, "Varilla", 1, 1, 60, 60}});
        // Sold 1, pending 0: this note must stay out of the list even when the notes of customer 8
        // are asked for.
        Nota(12, 8, {{121, 1, "Cemento", 1, 0, 10, 10}}); // handed over at the sale
        // The callback captures this, so TearDown has to replace it before the fixture is
        // destroyed.
        core::RegistrarPrevisualizacion([this](report::Report&, const QString&) { ++previsualizaciones; });
        RegistrarClientes();
        guion = std::make_unique<DialogScript>();
    }
    void TearDown() override
    {
        guion.reset();
        // The history window hangs from a global pointer. Deleting null does nothing, and clearing
        // the pointer keeps a later test from reaching a freed window.
        delete FrmHistorialEntregas;
        FrmHistorialEntregas = nullptr;
        // An empty function drops the callback that points at this fixture.
        core::RegistrarPrevisualizacion({});
        ClientesFixture::TearDown();
    }

    struct Linea
    {
        int id, codigo;
        const char* nombre;
        double cantidad, pendientes, total, precio;
    };
    // Writes the note's header first and then its lines, which refer to it through Saldo. The
    // header's Total is 0 on purpose of no line: amounts seen on screen cannot come from it.
    void Nota(int nota, int cliente, const QList<Linea>& lineas)
    {
        En("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Fecha) VALUES (:n, :c, 0, '2026-12-16 11:00:00')",
           {{"n", nota}, {"c", cliente}});
        for (const Linea& l : lineas)
            En("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Total, Precio, "
               "Almacen, Fecha) VALUES (:id, :n, :c, :nombre, :cant, :pend, :total, :precio, 0, '2026-12-16 11:00:00')",
               {{"id", l.id}, {"n", nota}, {"c", l.codigo}, {"nombre", QString::fromUtf8(l.nombre)}, {"cant", l.cantidad},
                {"pend", l.pendientes}, {"total", l.total}, {"precio", l.precio}});
    }
    // Reads the stored quantity, not the one in the grid, so a test can tell what was saved from
    // what is only chosen on screen.
    double Pendientes(int linea)
    {
        return Valor("SELECT PendientesEntrega FROM tbl_app_kardex WHERE Id = :id", {{"id", linea}}).toDouble();
    }
    double Existencia(int producto)
    {
        return Valor("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }

    // The caller owns the window, and as a local of the test it is destroyed before TearDown runs.
    std::unique_ptr<TFrmEntregaMercancia> Pantalla()
    {
        auto p = std::make_unique<TFrmEntregaMercancia>();
        p->resize(1366, 768);
        p->show();
        return p;
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList Notas(TFrmEntregaMercancia& p)
    {
        QStringList textos;
        auto* lista = Control<QListWidget>(p, "LstNotas");
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->item(i)->text();
        return textos;
    }
    // Selecting a row from code does not emit itemClicked, so the signal is emitted by hand to act
    // as the clerk's click.
    static void AbrirNota(TFrmEntregaMercancia& p, int fila)
    {
        auto* lista = Control<QListWidget>(p, "LstNotas");
        lista->setCurrentRow(fila);
        emit lista->itemClicked(lista->item(fila));
    }
    // The cells of column 1 of a grid, its trailing empty row left out.
    static QStringList Cantidades(TFrmEntregaMercancia& p, const char* grid)
    {
        auto* g = Control<QTableWidget>(p, grid);
        QStringList textos;
        // With only the trailing row the loop does not run and the list is empty; with 3 rows it
        // reads rows 0 and 1.
        for (int r = 0; r + 1 < g->rowCount(); ++r)
            textos << g->item(r, 1)->text();
        return textos;
    }
    // The row goes first because moving to it fills TxtCantidad with its pending quantity; setting
    // the text earlier would lose it. Enter then adds the quantity for the current row.
    static void Agregar(TFrmEntregaMercancia& p, int fila, const QString& cantidad)
    {
        Control<QTableWidget>(p, "GridPendientes")->setCurrentCell(fila, 1);
        auto* caja = Control<QLineEdit>(p, "TxtCantidad");
        caja->setText(cantidad);
        Enter(caja);
    }

    std::unique_ptr<DialogScript> guion;
    // Counts the previews asked for since SetUp; each test has its own fixture object, so it
    // starts at 0.
    int previsualizaciones = 0;
};

TEST_F(EntregaMercanciaTest, LaListaMuestraLasNotasPendientesPorNotaYPorCliente)
{
    auto p = Pantalla();
    EXPECT_EQ(Notas(*p), (QStringList{"10 - 16/dic/2026 - $120.00", "11 - 16/dic/2026 - $60.00"}));
    EXPECT_EQ(Control<QTableWidget>(*p, "GridPendientes")->rowCount(), 1) << "only the trailing empty row";

    Control<QLineEdit>(*p, "TxtNota")->setText(QStringLiteral("11"));
    Enter(Control<QLineEdit>(*p, "TxtNota"));
    EXPECT_EQ(Notas(*p), (QStringList{"11 - 16/dic/2026 - $60.00"}));

    // The picker closed without a choice lists the notes of the customer kept: none (0) at first.
    guion->expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal();
    Control<QAction>(*p, "AcSeleccionarCliente")->trigger();
    EXPECT_EQ(Notas(*p), (QStringList{"11 - 16/dic/2026 - $60.00"}));
    // Searching by customer empties the note box, so the two searches do not combine.
    EXPECT_TRUE(Control<QLineEdit>(*p, "TxtNota")->text().isEmpty());
    // Hands over the customer as a choice in the picker would, without opening it.
    p->ClienteElegido(8, QStringLiteral("Juan Pérez"));
    guion->expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal();
    Control<QAction>(*p, "AcSeleccionarCliente")->trigger();
    // The rejected picker keeps customer 8, whose only note with goods pending is 10.
    EXPECT_EQ(Notas(*p), (QStringList{"10 - 16/dic/2026 - $120.00"}));
    Control<QAction>(*p, "AcReiniciar")->trigger();
    // Starting again drops the customer filter too, so both pending notes are back.
    EXPECT_EQ(Notas(*p).size(), 2);
    EXPECT_TRUE(Control<QLabel>(*p, "LblCliente")->text().isEmpty());
}

TEST_F(EntregaMercanciaTest, LasCantidadesSeEligenHastaLoPendiente)
{
    auto p = Pantalla();
    AbrirNota(*p, 0);
    EXPECT_EQ(Cantidades(*p, "GridPendientes"), (QStringList{"5", "2"}));
    EXPECT_EQ(Control<QLineEdit>(*p, "TxtCantidad")->text(), QStringLiteral("5")) << "the current row's quantity";
    Agregar(*p, 0, QStringLiteral("2"));
    Agregar(*p, 0, QStringLiteral("3"));
    EXPECT_EQ(Cantidades(*p, "GridPendientes"), (QStringList{"0", "2"}));
    // Two additions of the same line stay as two rows; they are not merged into one of 5.
    EXPECT_EQ(Cantidades(*p, "GridEntregar"), (QStringList{"2", "3"}));
    // Row 0 has 0 left, so even 1 more is refused and GridEntregar keeps its 2 rows.
    guion->expectMessage(QStringLiteral("La cantidad capturada es mayor a la disponible!"));
    Agregar(*p, 0, QStringLiteral("1"));
    EXPECT_EQ(Cantidades(*p, "GridEntregar").size(), 2);

    // Bad input adds nothing: a text that is no number shows the conversion error, 0 is ignored.
    guion->expectMessageContaining(QStringLiteral("abc"));
    Agregar(*p, 1, QStringLiteral("abc"));
    Agregar(*p, 1, QStringLiteral("0"));
    EXPECT_EQ(Cantidades(*p, "GridEntregar").size(), 2);

    // "Borrar Linea" on the row of 2 gives the 2 back to its pending row.
    auto* entregar = Control<QTableWidget>(*p, "GridEntregar");
    // The delete action works on the current row, so row 0, the one of 2, is selected before it is
    // triggered.
    entregar->setCurrentCell(0, 1);
    EXPECT_FALSE(Control<QWidget>(*p, "PnBorrarLinea")->isHidden());
    guion->expectMessage(QStringLiteral("Estas seguro de querer eliminar la linea?")).answer(DialogResult::Yes);
    Control<QAction>(*p, "AcBorrarLinea")->trigger();
    EXPECT_EQ(Cantidades(*p, "GridPendientes"), (QStringList{"2", "2"}));
    EXPECT_EQ(Cantidades(*p, "GridEntregar"), (QStringList{"3"}));

    // A double click takes the whole pending quantity.
    auto* pendientes = Control<QTableWidget>(*p, "GridPendientes");
    pendientes->setCurrentCell(1, 1);
    // Emitting the signal does not move the current cell, which is why it was set just before.
    emit pendientes->cellDoubleClicked(1, 1);
    EXPECT_EQ(Cantidades(*p, "GridEntregar"), (QStringList{"3", "2"}));
    EXPECT_EQ(Cantidades(*p, "GridPendientes"), (QStringList{"2", "0"}));

    guion->expectMessage(QStringLiteral("Estas seguro de cancelar la entrega?")).answer(DialogResult::Yes);
    Control<QAction>(*p, "AcCancelar")->trigger();
    EXPECT_TRUE(Cantidades(*p, "GridEntregar").isEmpty());
    // The stored quantity is still 5 although rows were chosen: choosing and cancelling touch only
    // the grids.
    EXPECT_EQ(Pendientes(101), 5) << "nothing was written";
}

// Accepts note 10 in two deliveries, so the list is checked once with goods still pending and once
// with none.
TEST_F(EntregaMercanciaTest, AceptarRegistraLaEntregaYLaNotaSaleDeLaLista)
{
    auto p = Pantalla();
    AbrirNota(*p, 0);
    Agregar(*p, 0, QStringLiteral("2"));
    Agregar(*p, 0, QStringLiteral("3"));
    guion->expectMessage(QString::fromUtf8(Confirmar)).answer(DialogResult::Yes);
    Control<QAction>(*p, "AcAceptar")->trigger();
    EXPECT_EQ(Pendientes(101), 0);
    EXPECT_EQ(Pendientes(102), 2);
    // The first delivery takes number 1 and keeps the number of the note it came from.
    EXPECT_EQ(Valor("SELECT Nota FROM Tbl_App_SaldosEntregaMercancia WHERE Id = 1").toInt(), 10);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_KardexEntregaMercancia WHERE Saldo = 1 AND KardexId = 101 AND "
                    "IdProd = 1 AND Cliente = 8 AND Usuario = 1 AND Producto = 'Cemento'")
                  .toInt(),
              2);
    // Row 22 holds the next delivery number, so it reads 2 once delivery 1 is saved.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 22").toInt(), 2);
    EXPECT_EQ(previsualizaciones, 1) << "the voucher is shown";
    EXPECT_TRUE(Cantidades(*p, "GridEntregar").isEmpty());
    EXPECT_EQ(Notas(*p), (QStringList{"10 - 16/dic/2026 - $120.00", "11 - 16/dic/2026 - $60.00"}));

    // Deliver the rods too: note 10 leaves the list.
    AbrirNota(*p, 0);
    EXPECT_EQ(Cantidades(*p, "GridPendientes"), (QStringList{"2"}));
    EXPECT_EQ(Control<QTableWidget>(*p, "DBGrid1")->rowCount(), 1) << "the sacks delivered";
    Agregar(*p, 0, QStringLiteral("2"));
    guion->expectMessage(QString::fromUtf8(Confirmar)).answer(DialogResult::Yes);
    Control<QAction>(*p, "AcAceptar")->trigger();
    EXPECT_EQ(Notas(*p), (QStringList{"11 - 16/dic/2026 - $60.00"}));

    // Nothing chosen: its message and nothing else.
    guion->expectMessage(QStringLiteral("No hay productos seleccionados para entrega!"));
    Control<QAction>(*p, "AcAceptar")->trigger();
    // Still the two earlier deliveries: accepting an empty grid saved nothing and asked for no
    // confirmation.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia").toInt(), 2);
}

// Chooses a rod from note 10 and then searches for note 11, so the list no longer shows the note
// the row belongs to. The save must take the note from the row's own line.
TEST_F(EntregaMercanciaTest, LaEntregaEsDeLaNotaDeSusRenglonesAunqueLaListaCambie)
{
    auto p = Pantalla();
    AbrirNota(*p, 0);
    Agregar(*p, 1, QStringLiteral("1"));
    Control<QLineEdit>(*p, "TxtNota")->setText(QStringLiteral("11"));
    Enter(Control<QLineEdit>(*p, "TxtNota"));
    guion->expectMessage(QString::fromUtf8(Confirmar)).answer(DialogResult::Yes);
    Control<QAction>(*p, "AcAceptar")->trigger();
    // The query has no filter because this is the only delivery in the table.
    EXPECT_EQ(Valor("SELECT Nota FROM Tbl_App_SaldosEntregaMercancia").toInt(), 10);
    EXPECT_EQ(Pendientes(102), 1);
    // The note on show when accepting lost nothing.
    EXPECT_EQ(Pendientes(111), 1);
}

// Checks the plan and not the speed: reading the lines through the index on PendientesEntrega
// avoids walking every sale ever made to find the few with goods pending.
TEST_F(EntregaMercanciaTest, LaListaDeNotasLeeSoloLosRenglonesPendientes)
{
    if (test::testsOnServer())
        GTEST_SKIP() << "the plan is SQLite's";
    QSqlQuery plan = db::exec(core::Conexion(core::CnnPrincipal),
                              QStringLiteral("EXPLAIN QUERY PLAN ") + ConsultaDeNotasPendientes(TBusquedaDeNotas::Todas));
    QStringList pasos;
    // Column 3 of EXPLAIN QUERY PLAN is the text that describes the step.
    while (plan.next())
        pasos << plan.value(3).toString();
    EXPECT_TRUE(pasos.join('\n').contains(QStringLiteral("USING INDEX IX_kardex_PendientesEntrega"))) << pasos.join('\n').toStdString();
}

TEST_F(EntregaMercanciaTest, ModificarComprobanteAbreElDisenadorConSusDatos)
{
    auto p = Pantalla();
    // Asserted, because with the action disabled the designer would not open and the checks below
    // would mean nothing.
    ASSERT_TRUE(Control<QAction>(*p, "AcModificarComprobante")->isEnabled());
    // The action is passed as a function so that the helper can be ready to observe the designer
    // when it opens.
    const test::TDisenadorVisto visto =
        test::AbrirDisenador([&] { Control<QAction>(*p, "AcModificarComprobante")->trigger(); });
    ASSERT_TRUE(visto.abierto);
    EXPECT_TRUE(visto.titulo.contains(QStringLiteral("ComprobanteEntrega.fr3"))) << visto.titulo.toStdString();
    EXPECT_TRUE(visto.conjuntos.contains(QStringLiteral("DSComprobanteentrega")));
    EXPECT_TRUE(visto.conjuntos.contains(QStringLiteral("FDDatosPrincipal")));
}

TEST_F(EntregaMercanciaTest, SinElPermisoNoSeAceptaNiSeVeElHistorial)
{
    // The permissions are removed before the window is created, so the test covers the state the
    // actions have when it opens.
    En("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo IN (90, 336, 337)");
    auto p = Pantalla();
    EXPECT_FALSE(Control<QAction>(*p, "AcAceptar")->isEnabled());
    EXPECT_FALSE(Control<QAction>(*p, "AcHistorial")->isEnabled());
    EXPECT_FALSE(Control<QAction>(*p, "AcModificarComprobante")->isEnabled());
}

TEST_F(EntregaMercanciaTest, LaEntregaLeeOtraVezLoPendienteYNoEntregaDosVeces)
{
    // The first argument is the user stored with the delivery; the second says whether the
    // delivery takes the goods out of stock.
    const GuardadoEntrega guardado(1, false);
    guardado.Guardar({{101, 3}});
    // Another window still shows 5 pending: 3 more are refused whole, nothing written.
    try {
        // The valid line goes first on purpose: if the save wrote line by line, 102 would already
        // be reduced when 101 is refused.
        guardado.Guardar({{102, 1}, {101, 3}});
        ADD_FAILURE() << "a quantity above the pending one was delivered";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(MensajeCantidadMayor));
    }
    // 5 less the 3 of the first delivery; the refused one took nothing.
    EXPECT_EQ(Pendientes(101), 2);
    EXPECT_EQ(Pendientes(102), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia").toInt(), 1);
    // The refused delivery used up no number either, so the next one is still 2.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 22").toInt(), 2);
    // Two rows of one line count together.
    EXPECT_THROW(guardado.Guardar({{101, 1}, {101, 1.5}}), text::Refusal);
    EXPECT_THROW(guardado.Guardar({{101, 1}, {111, 1}}), text::Refusal) << "two notes";
    EXPECT_THROW(guardado.Guardar({}), text::Refusal);
    // None of the three refusals took anything. In the first, 1 and 1.5 each fit in the 2 pending,
    // but together they make 2.5.
    EXPECT_EQ(Pendientes(101), 2);
}

// Uses three deliveries: an old one of note 11 with Id 5, then number 1 for note 10 and number 2
// for note 11.
TEST_F(EntregaMercanciaTest, ElHistorialPorPeriodoPorNotaYTodo)
{
    const QString hace = db::dbDateTime(QDateTime::currentDateTime().addDays(-100)).toString();
    // 100 days back puts it outside the 30 days shown at first. Its Id of 5 does not affect the
    // numbers that follow, which come from the counter.
    En("INSERT INTO Tbl_App_SaldosEntregaMercancia (Id, Nota, Fecha) VALUES (5, 11, :f)", {{"f", hace}});
    GuardadoEntrega(1, false).Guardar({{101, 2}});
    GuardadoEntrega(1, false).Guardar({{111, 1}});
    TFrmHistorialEntregas historial;
    auto ids = [&] {
        QStringList lista;
        auto* g = Control<QTableWidget>(historial, "GridEntregas");
        for (int r = 0; r < g->rowCount(); ++r)
            lista << g->item(r, 0)->text();
        return lista;
    };
    EXPECT_EQ(ids(), (QStringList{"2", "1"})) << "the last 30 days, newest first";
    // The lines shown are those of the newest delivery, which has just one.
    EXPECT_EQ(Control<QTableWidget>(historial, "GridLineas")->rowCount(), 1);
    Control<QLineEdit>(historial, "TxtNota")->setText(QStringLiteral("11"));
    Enter(Control<QLineEdit>(historial, "TxtNota"));
    // A search by note ignores the period, so the delivery of 100 days ago appears as well.
    EXPECT_EQ(ids(), (QStringList{"2", "5"}));
    auto* dias = Control<QComboBox>(historial, "CmbDias");
    dias->setCurrentIndex(dias->count() - 1);
    // QComboBox emits activated only when the user chooses, so setCurrentIndex alone would not
    // trigger the search.
    emit dias->activated(dias->count() - 1);
    EXPECT_EQ(dias->itemText(dias->count() - 1), QStringLiteral("Todo"));
    // Choosing a period drops the note filter, since delivery 1 of note 10 is back. The order
    // follows the date: 5 is last despite having the highest Id.
    EXPECT_EQ(ids(), (QStringList{"2", "1", "5"}));
    // Row 1 is delivery 1, so the reprint is asked for one that is not the newest.
    Control<QTableWidget>(historial, "GridEntregas")->setCurrentCell(1, 0);
    QTest::mouseClick(Control<QPushButton>(historial, "BtnReimprimir"), Qt::LeftButton);
    // The deliveries saved above through GuardadoEntrega showed no preview, so the only one
    // counted is the reprint.
    EXPECT_EQ(previsualizaciones, 1);
}

} // namespace
