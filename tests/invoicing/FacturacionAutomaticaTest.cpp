// Batch invoicing driven as a user drives it: the period, the list of customers and "Facturar",
// one invoice per customer made by the open invoicing screen against the loopback provider.
#include "TimbradoFixture.h"

#include "core/Conexiones.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/FacturacionAutomatica.h"
#include "invoicing/screen/LoteDeFacturacion.h"
#include "platform/db/Query.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Drives the batch dialog against a real invoicing screen, with notes seeded for three customers
// plus one note under customer 0. The dialog is bound to the screen in SetUp and makes its
// invoices through it, so the screen must be open before a run and outlive the dialog. Preview and
// printing are replaced by hooks, which lets the tests count print jobs and printer prompts.
// Results are read from the dialog's grid and from the database.
class FacturacionAutomaticaTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre, RFC, RazonSocial, CP, RegimenFiscal, UsoCFDi) VALUES "
                 "(3, 'Tercero', 'XAXX010101000', 'TERCERO', '86000', '616 Sin obligaciones fiscales', 'S01 Sin efectos fiscales.')");
        // Pairs of note and customer: customer 1 gets two notes, 2 gets one, 3 gets four, and note
        // 40 belongs to customer 0.
        const QList<std::pair<int, int>> notas{{10, 1}, {11, 1}, {20, 2}, {30, 3}, {31, 3}, {32, 3}, {33, 3}, {40, 0}};
        for (const auto& [nota, cliente] : notas)
            Nota(nota, cliente, false, {{7, "Refresco", 17.98, 15.5, 1, 16, 2.48}});
        pantalla = new TFrmFacturacion;
        pantalla->Emision().Mostrar = [](zant::report::Report&) {};
        // Counts each print job, and separately those that ask for the printer dialog; nothing
        // reaches a printer.
        pantalla->Emision().Imprimir = [this](zant::report::Report&, bool dialogo) {
            ++impresas;
            dialogos += dialogo ? 1 : 0;
        };
        pantalla->show();
        dialogo = std::make_unique<TFrmFacturacionAutomatica>();
        dialogo->AbiertoDesde(pantalla);
    }
    void TearDown() override
    {
        // The dialog goes first because it was opened from the screen. The screen is held by a
        // QPointer, which turns null if the widget is destroyed earlier, and deleting null does
        // nothing.
        dialogo.reset();
        delete pantalla.data();
        TimbradoFixture::TearDown();
    }

    void Agregar(const QString& cliente)
    {
        Control<QLineEdit>(*dialogo, "TxtCliente")->setText(cliente);
        Control<QPushButton>(*dialogo, "BtnAgregar")->click();
    }
    // Joins columns 1 and 3 of each row as customer:notes, in grid order, so "3:4" is customer 3
    // with four notes.
    QStringList Ids()
    {
        auto* grid = Control<QTableWidget>(*dialogo, "Grid");
        QStringList ids;
        for (int i = 0; i < grid->rowCount(); ++i)
            ids << grid->item(i, 1)->text() + ":" + grid->item(i, 3)->text();
        return ids;
    }

    QPointer<TFrmFacturacion> pantalla;
    std::unique_ptr<TFrmFacturacionAutomatica> dialogo;
    int impresas = 0;
    int dialogos = 0;
};

} // namespace

TEST_F(FacturacionAutomaticaTest, ElListadoAgregaCadaClienteUnaVezConSusNotas)
{
    // The three messages answer the last three calls in turn: a repeated customer, one without
    // notes and an empty field. The first call adds its row silently.
    DialogScript script;
    script.expectMessage("El cliente ya existe en el listado, gracias!");
    script.expectMessage("El cliente no tiene notas por facturar en la fecha seleccionada, gracias!");
    script.expectMessage("Por favor captura el número del cliente a agregar, gracias!");
    Agregar("3");
    Agregar("3");
    Agregar("9");
    Agregar("");
    EXPECT_EQ(Ids(), QStringList({"3:4"}));

    // "Agregar Todos" after declining to empty the list appends the others; customer 0 never.
    script.expectMessage("Estas seguro de querer eliminar todos los registros agregados?").answer(zant::ui::DialogResult::No);
    Control<QPushButton>(*dialogo, "BtnAgregarTodos")->click();
    // Customer 3 is already listed and isn't repeated; the others go after it.
    EXPECT_EQ(Ids(), QStringList({"3:4", "1:2", "2:1"}));

    // Deletion works on the current row, so customer 3 in row 0 is selected first.
    Control<QTableWidget>(*dialogo, "Grid")->setCurrentCell(0, 1);
    script.expectMessage("Estas seguro de querer eliminar del listado el cliente seleccionado?").answer(zant::ui::DialogResult::Yes);
    Control<QPushButton>(*dialogo, "BtnEliminar")->click();
    EXPECT_EQ(Ids(), QStringList({"1:2", "2:1"}));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(FacturacionAutomaticaTest, FacturarHaceUnaFacturaPorClienteConSusNotasYPreguntaLaImpresoraUnaVez)
{
    DialogScript script;
    Agregar("1");
    Agregar("2");
    Agregar("3");
    script.expectMessage("Estas seguro de querer realizar las facturas? Serían 3 facturas en total.")
        .answer(zant::ui::DialogResult::Yes);
    script.expectMessage("Ha terminado el proceso de generación de facturación automática");
    Control<QPushButton>(*dialogo, "BtnFacturar")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 3);
    // Which notes each invoice must take, in Id order, as the query below joins them.
    const QList<std::pair<int, QString>> esperado{{1, "10,11"}, {2, "20"}, {3, "30,31,32,33"}};
    for (const auto& [cliente, notas] : esperado) {
        QStringList ids;
        auto q = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                                "SELECT Id FROM tbl_app_saldos WHERE ClienteFactura = :c ORDER BY Id", {{"c", QString::number(cliente)}});
        while (q.next())
            ids << q.value(0).toString();
        EXPECT_EQ(ids.join(','), notas);
    }
    // Notes of one customer share an invoice number, so seven invoiced notes give three distinct
    // values; '0' marks a note not invoiced.
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT Factura) FROM tbl_app_saldos WHERE Factura <> '0'"), 3);
    EXPECT_EQ(Valor("SELECT Factura FROM tbl_app_saldos WHERE Id = 40").toString(), "0");
    EXPECT_EQ(impresas, 3);
    // Three jobs but one prompt: the later invoices print without asking again.
    EXPECT_EQ(dialogos, 1);
    EXPECT_FALSE(pantalla->DesdeFacAutomatica);
}

TEST_F(FacturacionAutomaticaTest, UnaListaVaciaNoFacturaYElPeriodoTerminaALas235959)
{
    DialogScript script;
    script.expectMessageContaining("No hay clientes en el listado");
    Control<QPushButton>(*dialogo, "BtnFacturar")->click();
    EXPECT_EQ(script.pending(), 0);

    // Read once, so the dates written and the period queried agree even if midnight passes during
    // the test.
    const QDate hoy = QDate::currentDate();
    Ejecutar("UPDATE tbl_app_saldos SET Fecha = :f WHERE Id = 10", {{"f", hoy.toString("yyyy-MM-dd") + " 23:59:59"}});
    // One second after note 10 but on the next day, so a one-day period must take note 10 and
    // leave this one out.
    Ejecutar("UPDATE tbl_app_saldos SET Fecha = :f WHERE Id = 11", {{"f", hoy.addDays(1).toString("yyyy-MM-dd") + " 00:00:00"}});
    const auto resumen = ResumenDelCliente({hoy, hoy}, 1);
    // Stops here if there is no summary, since the next line dereferences the optional.
    ASSERT_TRUE(resumen.has_value());
    EXPECT_EQ(resumen->TotalNotas, 1);
    // The batch query must cut the period at the same instant as the summary, or the grid would
    // announce notes the run doesn't invoice.
    EXPECT_EQ(NotasDelLote({hoy, hoy}, {1}).value(0).Notas, QList<int>({10}));
}

TEST_F(FacturacionAutomaticaTest, SiLaPantallaSeCierraLaCorridaSeDetiene)
{
    DialogScript script;
    Agregar("1");
    Agregar("2");
    // Opened by the sales screen for one sale, the invoicing screen closes after its first invoice.
    pantalla->FacturarNota(20, 2);
    // Accepts the confirmation without checking its text; the notice about the closed screen must
    // come after it.
    script.expectMessage().answer(zant::ui::DialogResult::Yes);
    script.expectMessageContaining("La pantalla de facturación se cerró");
    Control<QPushButton>(*dialogo, "BtnFacturar")->click();
    EXPECT_EQ(script.pending(), 0);
    // Two customers were listed, but only the invoice made before the screen closed is stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 1);
}
