// "Seguimiento de Cotizaciones": the quotations by salesperson, the status posted at once, the
// comments newest first with their writer, and the rights read at every activation.

#include "ClientesFixture.h"

#include "customers/SeguimientoCot.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zant;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

class SeguimientoCotTest : public zant::test::ClientesFixture
{
protected:
    // The base SetUp runs first, so the rows below go in on top of what it prepares.
    void SetUp() override
    {
        ClientesFixture::SetUp();
        Cliente(8, QStringLiteral("Juan Pérez"));
        En("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (2, 'Beto')");
        En("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (5, 'Marta Ruiz', 'marta')");
        // The rows are picked so that no two orders agree by accident: by name they run 2, 3, 1,
        // while by Id and by date they run 1, 2, 3. Quotation 2 has client 0 and salesperson 0, so
        // it gives the empty cells and the row that no salesperson filter may show.
        En("INSERT INTO tbl_app_saldoscotizaciones (Id, Nombre, Fecha, Cliente, Vendedor, Tipo) VALUES "
           "(1, 'Obra Juárez', '2026-12-01 10:00:00', 8, 2, 'Activa'), "
           "(2, 'Bodega', '2026-12-02 10:00:00', 0, 0, 'Postergada'), "
           "(3, 'Casa', '2026-12-03 10:00:00', 8, 1, 'Activa')");
        // Both comments hang from quotation 2, the first by name and so the one in row 0 when the
        // window opens. Quotation 3 has none, which lets a test see the list go empty.
        En("INSERT INTO tbl_app_ComentariosCot (Cotizacion, Comentario, Fecha, Usuario) VALUES "
           "(2, 'Llamó, lo piensa', '2026-12-05 09:00:00', 5), (2, 'Primera llamada', '2026-12-03 09:00:00', 1)");
    }

    // Reads one column from top to bottom as shown. QTableWidget::item gives null for a cell that
    // was never filled, so the grid must hold an item in each row of the column asked for, even
    // where the text is empty.
    static QStringList Columna(QWidget& w, const char* grid, int columna)
    {
        auto* g = Control<QTableWidget>(w, grid);
        QStringList textos;
        for (int r = 0; r < g->rowCount(); ++r)
            textos << g->item(r, columna)->text();
        return textos;
    }
    // Changing the current cell fires the grid's own selection signals, so the window reacts as it
    // does to a user moving there.
    static void Ir(QWidget& w, int fila) { Control<QTableWidget>(w, "GdCotizaciones")->setCurrentCell(fila, 0); }
    // Takes one module right away from user 1, the user under whom the window records new
    // comments. The test calls it before it builds the window.
    void Sin(int modulo) { En("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = :m", {{"m", modulo}}); }
};

TEST_F(SeguimientoCotTest, LasCotizacionesPorNombreYPorVendedor)
{
    TFrmSeguimientoCot s;
    EXPECT_EQ(Columna(s, "GdCotizaciones", 1), (QStringList{"Bodega", "Casa", "Obra Juárez"}));
    EXPECT_EQ(Columna(s, "GdCotizaciones", 3), (QStringList{"", "Ana", "Beto"})) << "no salesperson: empty";
    EXPECT_EQ(Columna(s, "GdCotizaciones", 4), (QStringList{"", "Juan Pérez", "Juan Pérez"}));
    auto* vendedores = Control<QComboBox>(s, "CmbVendedores");
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    for (int i = 0; i < vendedores->count(); ++i) {
        vendedores->setCurrentIndex(i);
        emit vendedores->activated(i);
        EXPECT_FALSE(Columna(s, "GdCotizaciones", 1).contains(QStringLiteral("Bodega")));
    }
    // The loop leaves the last salesperson chosen. That is Beto, number 2, whose only quotation is
    // number 1.
    EXPECT_EQ(Columna(s, "GdCotizaciones", 1), (QStringList{"Obra Juárez"}));
    QTest::mouseClick(Control<QPushButton>(s, "BtnTodos"), Qt::LeftButton);
    EXPECT_EQ(Columna(s, "GdCotizaciones", 1), (QStringList{"Bodega", "Casa", "Obra Juárez"}));
}

TEST_F(SeguimientoCotTest, ElStatusSeGuardaAlMomentoYLosComentariosVanDelMasNuevo)
{
    TFrmSeguimientoCot s;
    // Nothing has been selected by the test yet: the window itself opens on row 0, Bodega, whose
    // stored status is Postergada.
    EXPECT_EQ(Control<QComboBox>(s, "CmbStatus")->currentText(), QStringLiteral("Postergada"));
    EXPECT_EQ(Columna(s, "GdComentarios", 2), (QStringList{"Llamó, lo piensa", "Primera llamada"}));
    EXPECT_EQ(Columna(s, "GdComentarios", 1).value(0), QStringLiteral("Marta Ruiz"));
    auto* status = Control<QComboBox>(s, "CmbStatus");
    status->setCurrentIndex(2);
    emit status->activated(2);
    // The database is read straight after the signal, with no save button in between. Index 2 of
    // the box is Aceptada.
    EXPECT_EQ(Valor("SELECT Tipo FROM tbl_app_saldoscotizaciones WHERE Id = 2").toString(), QStringLiteral("Aceptada"));
    EXPECT_EQ(Columna(s, "GdCotizaciones", 0).value(0), QStringLiteral("Aceptada"));

    // Moving to another quotation shows its status and its comments (none).
    Ir(s, 1);
    // Row 1 is Casa, quotation 3. Its status is still Activa, so the change made to Bodega did not
    // spill over.
    EXPECT_EQ(status->currentText(), QStringLiteral("Activa"));
    EXPECT_EQ(Control<QTableWidget>(s, "GdComentarios")->rowCount(), 0);
    // An empty box still adds a comment; Enter adds too.
    QTest::mouseClick(Control<QPushButton>(s, "BtnAgregarComentario"), Qt::LeftButton);
    auto* caja = Control<QLineEdit>(s, "TxtComentario");
    caja->setText(QStringLiteral("Pidió descuento"));
    Enter(caja);
    EXPECT_TRUE(caja->text().isEmpty());
    // One row from the click with the box empty and one from Enter.
    EXPECT_EQ(Columna(s, "GdComentarios", 2).size(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_ComentariosCot WHERE Cotizacion = 3 AND Comentario = '' AND "
                    "Usuario = 1")
                  .toInt(),
              1);

    // Editing a comment posts it; deleting asks first.
    auto* comentarios = Control<QTableWidget>(s, "GdComentarios");
    // Setting the text of an item emits itemChanged, the same signal an edit in the cell ends in.
    // The check looks for the text and not for a row, so it does not matter which of the two new
    // comments stands first.
    comentarios->item(0, 2)->setText(QStringLiteral("Pidió 10% de descuento"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_ComentariosCot WHERE Comentario = 'Pidió 10% de descuento'").toInt(), 1);
    DialogScript guion;
    comentarios->setCurrentCell(0, 0);
    // The answer is queued before the click, because the question opens while the click is still
    // being handled.
    guion.expectMessage(QStringLiteral("Estas seguro de querer boirrar el comentario seleccionado?")).answer(DialogResult::Yes);
    QTest::mouseClick(Control<QPushButton>(s, "BtnBorrarComentario"), Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_ComentariosCot WHERE Cotizacion = 3").toInt(), 1);
}

TEST_F(SeguimientoCotTest, SinLosPermisosNoSeCambiaNadaNiSeAgrega)
{
    Sin(94);
    Sin(95);
    Sin(96);
    Sin(97);
    TFrmSeguimientoCot s;
    EXPECT_FALSE(Control<QComboBox>(s, "CmbStatus")->isEnabled());
    EXPECT_EQ(Control<QComboBox>(s, "CmbStatus")->currentText(), QStringLiteral("Postergada")) << "the status is seen";
    EXPECT_FALSE(Control<QPushButton>(s, "BtnAgregarComentario")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(s, "BtnBorrarComentario")->isEnabled());
    EXPECT_EQ(Control<QTableWidget>(s, "GdComentarios")->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto* caja = Control<QLineEdit>(s, "TxtComentario");
    // setText works on a box whatever its state, so the text is there when Enter arrives. The
    // count must stay at the two comments of SetUp.
    caja->setText(QStringLiteral("No debe quedar"));
    Enter(caja);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_ComentariosCot").toInt(), 2);
}

} // namespace
