// Quotations of salespeople 1 "Ana" and 2 "Beto" and of none, in each follow-up state, with
// comments; sale notes with and without extra data.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepDatosExtras.h"
#include "reports/inventario/RepSeguimientoCot.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace zant::test {
namespace seguimiento_cot_test {

// Checks the follow-up report of quotations, from the text of its state filter to its rows, and
// the report of extra data on sale notes. The filter is tested first on its own, as the exact SQL
// text built from four flags. The screen tests then combine state boxes with salespeople: at least
// one state is required, whereas no salesperson at all still builds an empty report. The extra
// data tests run over March 2024 and turn on the difference between NULL and an empty text.
TEST(LineaDeEstadosCotTest, TheTickedStatesJoinedByOr)
{
    struct Caso { bool a, p, ac, c; const char* linea; };
    // The flags stand in the order of the function's arguments: Activa, Postergada, Aceptada,
    // Cancelada. The text opens with " and (" because it continues an existing condition. All four
    // false has no case here; the screen stops at its message instead.
    const Caso casos[] = {
        {false, true, false, true, " and (A.tipo = 'Postergada' or A.tipo = 'Cancelada' )"},
        {true, false, false, false, " and (A.tipo = 'Activa' )"},
        {true, true, true, true, " and (A.tipo = 'Activa' or A.tipo = 'Postergada' or A.tipo = 'Aceptada' or A.tipo = 'Cancelada' )"},
        {false, false, true, false, " and (A.tipo = 'Aceptada' )"},
    };
    for (const Caso& c : casos) EXPECT_EQ(LineaDeEstadosCot(c.a, c.p, c.ac, c.c), QString::fromUtf8(c.linea));
}

class SeguimientoCot : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (2, 'Beto')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (5, 'Ferretería Sol')");
        // Quotation 3 has Vendedor 0, which matches no salesperson, and only quotation 1 has
        // comments.
        exec("INSERT INTO tbl_app_saldoscotizaciones (Id, Fecha, Cliente, Total, Nombre, Vendedor, Tipo) VALUES "
             "(1, '2024-03-01 10:00:00', 5, 500, 'Pintura', 1, 'Activa'), (2, '2024-03-02 10:00:00', 5, 80, 'Brochas', 2, 'Postergada'), "
             "(3, '2024-03-03 10:00:00', 5, 90, 'Rodillos', 0, 'Activa'), (4, '2024-03-04 10:00:00', 5, 70, 'Lijas', 1, 'Cancelada')");
        exec("INSERT INTO tbl_app_ComentariosCot (Cotizacion, Comentario, Fecha, Usuario) VALUES "
             "(1, 'Llamar el lunes', '2024-03-02 09:00:00', 1), (1, 'Pidió descuento', '2024-03-03 09:00:00', 1), "
             "(1, 'Acepta el viernes', '2024-03-04 09:00:00', 1)");
    }
    // Sets all four boxes, so each call replaces the earlier choice and states not named are
    // cleared.
    void estados(TFrmRepSeguimientoCot& pantalla, const QStringList& cajas)
    {
        for (const char* c : {"ChkActivas", "ChkPostergadas", "ChkAceptadas", "ChkCanceladas"})
            Control<QCheckBox>(pantalla, c)->setChecked(cajas.contains(QLatin1String(c)));
    }
};

TEST_F(SeguimientoCot, NoStateTickedShowsItsMessageFirst)
{
    TFrmRepSeguimientoCot pantalla;
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkTodos")->isChecked());
    EXPECT_EQ(Control<QListWidget>(pantalla, "LstVendedores")->item(1)->checkState(), Qt::Checked);
    DialogScript script;
    script.expectMessage("Por favor selecciona una opción");
    pantalla.AcAceptar->trigger();
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    // No pages at all: the message comes before anything is prepared.
    EXPECT_EQ(pantalla.Reporte().prepared().pages.size(), 0u);
}

TEST_F(SeguimientoCot, OneRowPerCommentAndTheSalespeopleAsTheBoxesSay)
{
    TFrmRepSeguimientoCot pantalla;
    estados(pantalla, {"ChkActivas", "ChkCanceladas"});
    // Ticked "Seleccionar Todos" lists every salesperson's, the cleared one's and nobody's too.
    marcar(pantalla, "LstVendedores", {"Ana"});
    const QString texto = aceptar(pantalla);
    // Quotation 1 takes three rows, one per comment, while 3 and 4 keep one row each with an empty
    // comment. The row without a salesperson comes first; Beto's quotation 2 is missing because
    // its state isn't ticked.
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "A.Id"), (QStringList{"3", "1", "1", "1", "4"}));
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "Comentario"),
              (QStringList{"", "Llamar el lunes", "Pidió descuento", "Acepta el viernes", ""}));
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "NomVendedor"), (QStringList{"", "Ana", "Ana", "Ana", "Ana"}));
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "NomCliente").value(1), "Ferretería Sol");
    // Index 1 is the first row of quotation 1. Both tables have a Fecha, and the prefix tells them
    // apart: B is the comment's, A the quotation's.
    EXPECT_FALSE(columna(pantalla, "DSRepSeguimiento", "NomUsuario").value(1).isEmpty());
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "B.Fecha").value(1), "2024-03-02 09:00:00");
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "A.Fecha").value(1), "2024-03-01 10:00:00");
    EXPECT_TRUE(texto.contains("Pidió descuento")) << texto.toStdString();

    // Cleared, only the ticked salespeople's.
    Control<QCheckBox>(pantalla, "ChkTodos")->setChecked(false);
    // Ticked after ChkTodos is cleared, since clearing it also unticks the names.
    marcar(pantalla, "LstVendedores", {"Beto"});
    estados(pantalla, {"ChkPostergadas", "ChkActivas"});
    aceptar(pantalla);
    // Quotations 1 and 3 are active but not Beto's, so only his postponed one is left.
    EXPECT_EQ(columna(pantalla, "DSRepSeguimiento", "A.Id"), (QStringList{"2"}));
}

TEST_F(SeguimientoCot, NobodyTickedBuildsTheReportWithoutQuotations)
{
    TFrmRepSeguimientoCot pantalla;
    estados(pantalla, {"ChkActivas"});
    // This alone leaves nobody ticked: the names ticked on opening go with the box, otherwise
    // Ana's active quotation 1 would be listed.
    Control<QCheckBox>(pantalla, "ChkTodos")->setChecked(false);
    DialogScript script; // no box at all
    aceptar(pantalla);
    EXPECT_TRUE(script.shownTexts().isEmpty());
    // One page is still prepared, unlike the run without a state, which prepares none.
    EXPECT_EQ(pantalla.Reporte().prepared().pages.size(), 1u);
    EXPECT_TRUE(columna(pantalla, "DSRepSeguimiento", "A.Id").isEmpty());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
}

TEST_F(SeguimientoCot, Dorado)
{
    TFrmRepSeguimientoCot pantalla;
    // ChkTodos stays ticked, so these three states bring in all four quotations of the seed.
    estados(pantalla, {"ChkActivas", "ChkPostergadas", "ChkCanceladas"});
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("SeguimientoCot"), DocumentoDe(pantalla.Reporte()));
}

class DatosExtras : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        // Note 3 gets no extra data and note 4 is from February, so neither may appear in March.
        exec("INSERT INTO tbl_app_saldos (Id, Fecha, Total, Tipo) VALUES (1, '2024-03-05 10:00:00', 10, 'Venta'), "
             "(2, '2024-03-06 10:00:00', 20, 'Venta'), (3, '2024-03-07 10:00:00', 30, 'Venta'), (4, '2024-02-07 10:00:00', 30, 'Venta')");
        // The second row of note 1 has only an empty text in Campo2, and that is enough to list
        // it. Note 2 has NULL in both fields and is left out, even though it names a product.
        exec("INSERT INTO Tbl_App_SaldosDatosExtras (Nota, Campo1, Campo2, ProductoNom, ProductoCant) VALUES "
             "(1, 'Placa ABC', 'Rojo', 'Llanta', 2), (1, NULL, '', 'Rin', 1), (2, NULL, NULL, 'Nada', 1), (4, 'Vieja', NULL, 'Otra', 1)");
    }
};

TEST_F(DatosExtras, TheNotesOfThePeriodWithAnyFieldCapturedAnEmptyTextCounts)
{
    TFrmRepDatosExtras pantalla;
    const QString texto = correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(columna(pantalla, "DSDatosExtras", "A.Id"), (QStringList{"1", "1"}));
    EXPECT_EQ(columna(pantalla, "DSDatosExtras", "ProductoNom"), (QStringList{"Llanta", "Rin"}));
    // Only the number of rows is checked, because the insert leaves these ids to the database.
    EXPECT_EQ(columna(pantalla, "DSDatosExtras", "B.Id").size(), 2);
    EXPECT_TRUE(texto.contains("Placa ABC")) << texto.toStdString();
}

TEST_F(DatosExtras, Dorado)
{
    TFrmRepDatosExtras pantalla;
    // The period is given explicitly, so the document depends on the seeded notes and not on the
    // current month.
    correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 31));
    CompararConDorados(QStringLiteral("DatosExtras"), DocumentoDe(pantalla.Reporte()));
}

} // namespace seguimiento_cot_test
} // namespace zant::test
