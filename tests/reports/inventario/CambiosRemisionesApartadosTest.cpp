// Exchanges, delivery notes and layaways of March 2024.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepApartados.h"
#include "reports/inventario/RepCambios.h"
#include "reports/inventario/RepRemisiones.h"
#include "support/Dorados.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace cambios_remisiones_apartados_test {

// Runs the reports of exchanges, delivery notes and layaways over March 2024. SetUp adds the
// customers, the family and the product they draw on, and each test inserts its own documents,
// some of them dated just outside the range or pointing at a record that does not exist. After
// checking the dataset's columns, each test compares the document of its last run with the stored
// one.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class AfterSale : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        // Lupita's NULL reference must reach the layaway report as an empty text.
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, Referencia) VALUES (7, 'Lupita', NULL), (8, 'Mario', 'Junto al mercado')");
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Ropa')");
        exec("INSERT INTO tbl_app_productos (Id, Nombre, Familia) VALUES (1, 'Playera', 1)");
    }
};

TEST_F(AfterSale, TheExchangeLinesComeByExchangeThenLine)
{
    exec("INSERT INTO tbl_app_saldoscambios (Id, Total, Fecha, Usuario) VALUES (1, 50, '2024-03-05 10:00:00', 1), (2, 20, '2024-03-06 10:00:00', 1)");
    // Written interleaved, as two cash desks would.
    exec("INSERT INTO Tbl_App_KardexCambios (Id, Saldo, Nombre, Cantidad, Precio, Tipo, Fecha) VALUES "
         "(1, 2, 'Gorra', 1, 20, 'Entrada', '2024-03-06 10:00:00'), (2, 1, 'Playera M', 1, 50, 'Entrada', '2024-03-05 10:00:00'), "
         "(3, 2, 'Gorra roja', 1, 20, 'Salida', '2024-03-06 10:00:00'), (4, 1, 'Playera G', 1, 50, 'Salida', '2024-03-05 10:00:00'), "
         "(5, 9, 'Sin cambio', 1, 5, 'Salida', '2024-03-07 10:00:00'), (6, 1, 'Fuera', 1, 5, 'Salida', '2024-04-01 00:00:00')");
    TFrmRepCambios pantalla;
    // Fixes the report's date to that of the stored documents, so that the comparison below does
    // not depend on today.
    pantalla.Reporte().setVariable("Date", FechaDeDorados().date());
    const QString texto = correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSCambios", "A.Id"), (QStringList{"2", "4", "1", "3", "5"}));
    // The line without a heading keeps its row, with an empty total and, below, an empty user.
    EXPECT_EQ(columna(pantalla, "DSCambios", "B.Total"), (QStringList{"50", "50", "20", "20", ""}));
    EXPECT_EQ(columna(pantalla, "DSCambios", "NomUsuario").last(), "");
    // One heading for each exchange number among the lines: 1, 2 and 9.
    EXPECT_EQ(texto.count("Cambio No."), 3) << texto.toStdString();
    CompararConDorados(QStringLiteral("CambiosMercancia"), DocumentoDe(pantalla.Reporte()));
}

TEST_F(AfterSale, DeliveryNotesIssuedAndCancelledByTheirOwnDates)
{
    exec("INSERT INTO tbl_app_saldosremisiones (Id, Fecha, Usuario, Cliente, Total, Activa, Nota) VALUES "
         "(1, '2024-03-02 10:00:00', 1, 7, 100, 0, 55), (2, '2024-03-03 10:00:00', 1, 8, 40, 1, 0), (3, '2024-02-03 10:00:00', 1, 8, 40, 1, 0)");
    exec("INSERT INTO tbl_app_saldosremisionescanceladas (Id, Fecha, Usuario, Cliente, Total, Activa, FechaCancelacion, UsuarioCancelacion) VALUES "
         "(4, '2024-03-04 10:00:00', 1, 7, 30, 1, '2024-03-04 12:00:00', 1), (5, '2024-02-20 10:00:00', 1, 7, 60, 1, '2024-03-10 12:00:00', 1), "
         "(6, '2024-03-04 10:00:00', 1, 7, 60, 1, '2024-04-01 12:00:00', 1)");
    TFrmRepRemisiones pantalla;
    const QString texto = correr(pantalla, kDesde, kHasta);
    // Note 3 was issued in February. Notes 4 and 6 were issued in March but sit in the table of
    // cancelled notes, so they do not count as issued here.
    EXPECT_EQ(columna(pantalla, "DSREmisiones", "Id"), (QStringList{"1", "2"}));
    // Note 1 has Activa 0 and Nota 55, note 2 has Activa 1 and Nota 0.
    EXPECT_EQ(columna(pantalla, "DSREmisiones", "Cobrada"), (QStringList{"Si", "No"}));
    EXPECT_EQ(columna(pantalla, "DSREmisiones", "NomCliente"), (QStringList{"Lupita", "Mario"}));
    // The cancellation date decides: note 5 was issued on 20/02 and cancelled on 10/03, so it is
    // in, while note 6 was issued on 04/03 and cancelled on 01/04, so it is out.
    EXPECT_EQ(columna(pantalla, "DSREmisionesCanceladas", "Id"), (QStringList{"4", "5"}));
    EXPECT_FALSE(columna(pantalla, "DSREmisionesCanceladas", "NomUsuarioCancelacion").first().isEmpty());
    EXPECT_TRUE(texto.contains("Cancelaciones")) << texto.toStdString();
    CompararConDorados(QStringLiteral("Remisiones"), DocumentoDe(pantalla.Reporte()));
}

TEST_F(AfterSale, LayawaysByTheLineDateOrTheDueDate)
{
    exec("INSERT INTO tbl_app_saldosapartados (Id, Cliente, Usuario, Fecha, FechaVencimiento, Total) VALUES "
         "(1, 8, 1, '2024-02-20 10:00:00', '2024-03-20 10:00:00', 300), (2, 7, 1, '2024-03-10 10:00:00', '2024-04-10 10:00:00', 100)");
    exec("INSERT INTO tbl_app_kardexapartados (Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha) VALUES "
         "(1, 1, 'Playera', 2, 100, 200, 200, '2024-02-20 10:00:00'), (1, 99, 'Descontinuado', 1, 100, 100, 100, '2024-02-20 10:00:00'), "
         "(2, 1, 'Playera', 1, 100, 100, 100, '2024-03-10 10:00:00')");
    TFrmRepApartados pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "Rbxcreacion")->isChecked());
    correr(pantalla, kDesde, kHasta);
    // By creation only layaway 2, of 10/03, falls in March, since layaway 1 dates from 20/02.
    EXPECT_EQ(columna(pantalla, "DSApartados", "Saldo"), (QStringList{"2"}));
    EXPECT_EQ(columna(pantalla, "DSApartados", "RefCliente"), (QStringList{""}));
    EXPECT_EQ(columna(pantalla, "DSApartados", "NomCliente"), (QStringList{"Lupita"}));
    Control<QRadioButton>(pantalla, "Rbxvencimiento")->setChecked(true);
    const QString texto = correr(pantalla, kDesde, kHasta);
    // By due date the choice turns around: layaway 1 is due on 20/03 and layaway 2 on 10/04. No
    // product has code 99, so that name can come only from the layaway's own line, and its family
    // is empty; the line must not be lost for it.
    EXPECT_EQ(columna(pantalla, "DSApartados", "Nombre"), (QStringList{"Playera", "Descontinuado"}));
    EXPECT_EQ(columna(pantalla, "DSApartados", "NomFamilia"), (QStringList{"Ropa", ""}));
    EXPECT_EQ(columna(pantalla, "DSApartados", "RefCliente"), (QStringList{"Junto al mercado", "Junto al mercado"}));
    EXPECT_EQ(columna(pantalla, "DSApartados", "IdCliente"), (QStringList{"8", "8"}));
    // The lines of 200 and 100 add up to the heading's Total of 300.
    EXPECT_TRUE(texto.contains("$300.00")) << texto.toStdString();
    CompararConDorados(QStringLiteral("Apartados"), DocumentoDe(pantalla.Reporte()));
}

} // namespace cambios_remisiones_apartados_test
} // namespace zant::test
