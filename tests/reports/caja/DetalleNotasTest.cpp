// March 2024: note 1 to nobody; notes 2 (232) and 3 (116) invoiced together as folio 107 on the
// 10th, which has its e-invoice; note 4 sold on 28/02 and invoiced on 02/03 as folio 108, without
// e-invoice; a cancelled note, a cancelled invoice, a return and a discount.

#include "RenglonesDelReporte.h"

#include "reports/caja/RepDetalleNotas.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace detalle_notas_test {

// Exercises the notes report, whose sections cover notes, invoices, cancellations, returns and
// discounts. The fixture places sale, invoice and cancellation dates on different sides of March,
// so a section that filtered by the wrong date would gain or lose a row. The general form is read
// section by section and can be reduced with exclusion boxes; the detailed form hides those boxes
// and lists product lines instead. Both are finally compared with golden documents. The form and
// the boxes are set before the run, and the data sets are read after it.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);
// One test ticks every box in this list and then expects every section in the next list to be
// empty. A box or section added to the report is covered only once it is added here as well.
const char* const kExclusiones[] = {"ChkNotas", "ChkCanceladas", "ChkSinFactura", "ChkConFactura", "ChkNotasCanceladas", "ChkDevoluciones",
                                    "ChkDescuentos"};
const char* const kSecciones[] = {"DsNotasTodas", "DsFacturasCanceladas", "DSSFactura", "DSCFactura", "DSCanceladas", "DSDevoluciones",
                                  "DSDescuentos"};

class DetalleNotas : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, RFC) VALUES (1, 'Alba', 'AAA010101AAA')");
        // Client 0 and folio "0" mark a note without a customer or an invoice: it prints as
        // "Publico En General" and is the one row of the section without invoice.
        nota(1, 0, 58, "0", "", "2024-03-02 10:00:00", 0);
        nota(2, 1, 232, "107", "2024-03-10 12:00:00", "2024-03-05 10:00:00", 0);
        nota(3, 1, 116, "107", "2024-03-10 12:00:00", "2024-03-06 10:00:00", 10);
        nota(4, 1, 580, "108", "2024-03-02 09:00:00", "2024-02-28 10:00:00", 0);
        exec("INSERT INTO Tbl_App_CFDIs (Folio, UUID) VALUES ('107', 'UUID-107')");
        // Sold in March but cancelled on 1 April, and still expected in the March report, so
        // cancelled notes are selected by sale date.
        exec("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Fecha, FechaCancelacion, Cliente, Credito, Usuario, Factura) VALUES "
             "(9, 90, '2024-03-03 10:00:00', '2024-04-01 10:00:00', 0, 0, 1, '0')");
        exec("INSERT INTO Tbl_App_KardexCanceladas (Saldo, Codigo, Nombre, Cantidad, Total, Fecha) VALUES (9, 10, 'Chocolate', 3, 90, '2024-03-03 10:00:00')");
        // Here the sale and the invoice are from February and only the cancellation is from March,
        // so cancelled invoices are selected by cancellation date, unlike cancelled notes.
        exec("INSERT INTO Tbl_App_SaldosFacturasCanceladas (Id, Total, Fecha, Factura, FechaFactura, ClienteFactura, Credito, fechacancelacion) VALUES "
             "(8, 200, '2024-02-01 10:00:00', '99', '2024-02-02 10:00:00', 1, 0, '2024-03-15 10:00:00')");
        exec("INSERT INTO tbl_app_kardexdevoluciones (Saldo, Codigo, Nombre, Cantidad, Subtotal, Fecha, FechaDevolucion) VALUES "
             "(2, 10, 'Chocolate', 1, 29, '2024-03-05 10:00:00', '2024-03-07 10:00:00')");
    }
    // A note of one line, its amount with 16 % VAT inside.
    void nota(int id, int cliente, double total, const QString& factura, const QString& fechaFactura, const QString& fecha, double descuento)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, SubTotal, Fecha, Tipo, Credito, Cliente, ClienteFactura, Usuario, Factura, "
                            "FechaFactura, Descuento, InfoDescuento) VALUES (:i, :t, :s, :f, 'Venta', 0, :c, :c, 1, :fa, :ff, :d, :d)"),
             {{"i", id}, {"t", total}, {"s", total / 1.16}, {"f", fecha}, {"c", cliente}, {"fa", factura},
              {"ff", fechaFactura.isEmpty() ? QVariant() : QVariant(fechaFactura)}, {"d", descuento}});
        exec(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, PrecioSIVA, TotalIVA, TotalIEPS, SubTotal, Total, Fecha, Tipo) "
                            "VALUES (:s, 10, 'Chocolate', 1, :p, :iva, 0, :t, :t, :f, 'Venta')"),
             {{"s", id}, {"p", total / 1.16}, {"iva", total - total / 1.16}, {"t", total}, {"f", fecha}});
    }
};

TEST_F(DetalleNotas, EachSectionByItsOwnDate)
{
    TFrmRepDetalleNotas pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbGeneral")->isChecked());
    const QString texto = correr(pantalla, kDesde, kHasta);
    // Note 4 is missing because this section goes by the sale date, 28/02.
    EXPECT_EQ(RenglonesDe(pantalla, "DsNotasTodas", {"Id", "NomCliente", "TipoPago"}),
              (QStringList{"1 Publico En General Contado", "2 Alba Contado", "3 Alba Contado"}));
    EXPECT_EQ(RenglonesDe(pantalla, "DSSFactura", {"Id"}), QStringList{"1"});
    // Folio 107 holds two notes; 108 was invoiced in March for a February sale.
    EXPECT_EQ(RenglonesDe(pantalla, "DSCFactura", {"Factura", "Total1", "UUIDFactura1", "RFCCliente1", "NomCliente1"}),
              (QStringList{"108 580  AAA010101AAA Alba", "107 348 UUID-107 AAA010101AAA Alba"}));
    EXPECT_EQ(RenglonesDe(pantalla, "DSCanceladas", {"Id"}), QStringList{"9"});
    EXPECT_EQ(RenglonesDe(pantalla, "DsFacturasCanceladas", {"Factura", "Total1"}), QStringList{"99 200"});
    EXPECT_EQ(RenglonesDe(pantalla, "DSDevoluciones", {"Saldo", "Subtotal"}), QStringList{"2 29"});
    EXPECT_EQ(RenglonesDe(pantalla, "DSDescuentos", {"Id", "NomCliente"}), QStringList{"3 Alba"});
    EXPECT_TRUE(texto.contains("Publico En General")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("$348.00"));
    // Counts folios, not notes: three invoiced notes make two invoices.
    EXPECT_TRUE(texto.contains("2 Facturas"));
}

TEST_F(DetalleNotas, EveryBoxTickedLeavesEverySectionEmpty)
{
    TFrmRepDetalleNotas pantalla;
    for (const char* caja : kExclusiones) Control<QCheckBox>(pantalla, caja)->setChecked(true);
    correr(pantalla, kDesde, kHasta);
    for (const char* seccion : kSecciones) EXPECT_TRUE(RenglonesDe(pantalla, seccion, {"Id"}).isEmpty()) << seccion;
}

TEST_F(DetalleNotas, TheDetailedFormHidesTheBoxesAndListsLines)
{
    TFrmRepDetalleNotas pantalla;
    auto* notas = Control<QCheckBox>(pantalla, "ChkNotas");
    notas->setChecked(true);
    auto* exclusiones = Control<QWidget>(pantalla, "Exclusiones");
    // click() is used instead of setChecked() because it also emits clicked(), as a user's press
    // does, so a handler on either signal runs.
    Control<QRadioButton>(pantalla, "RbDetallado")->click();
    // isHidden() reports an explicit hide of the widget itself, whereas isVisible() would also be
    // false whenever the window is not on screen.
    EXPECT_TRUE(exclusiones->isHidden());
    // Hiding the group must not reset its boxes, so the choice is still there when the general
    // form returns.
    EXPECT_TRUE(notas->isChecked());
    const QString texto = correr(pantalla, kDesde, kHasta);
    // By the sale date: note 4 of February is not among the invoiced ones.
    EXPECT_EQ(RenglonesDe(pantalla, "DSSFacturaDetalle", {"IdSaldos", "Nombre"}), QStringList{"1 Chocolate"});
    // The detailed form does not merge the folio: notes 2 and 3 each keep their own row with the
    // same invoice and UUID.
    EXPECT_EQ(RenglonesDe(pantalla, "DsCFacturaDetalle", {"IdSaldos", "Factura", "UUIDFactura"}),
              (QStringList{"2 107 UUID-107", "3 107 UUID-107"}));
    EXPECT_EQ(RenglonesDe(pantalla, "DSCanceladasDetalle", {"IdSaldos", "Total"}), QStringList{"9 90"});
    EXPECT_TRUE(texto.contains("Canceladas")) << texto.toStdString();
    Control<QRadioButton>(pantalla, "RbGeneral")->click();
    EXPECT_FALSE(exclusiones->isHidden());
}

TEST_F(DetalleNotas, Dorados)
{
    for (const char* forma : {"RbGeneral", "RbDetallado"}) {
        TFrmRepDetalleNotas pantalla;
        Control<QRadioButton>(pantalla, forma)->click();
        correr(pantalla, kDesde, kHasta);
        // The golden's name comes from the template that was printed, so each form is compared
        // with the file of its own layout.
        const TDocumentoImpreso documento = DocumentoDe(pantalla.Reporte());
        CompararConDorados(QFileInfo(documento.plantilla).completeBaseName(), documento);
    }
}

} // namespace detalle_notas_test
} // namespace zant::test
