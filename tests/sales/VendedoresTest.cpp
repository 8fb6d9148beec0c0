#include "MostradorFixture.h"

#include "sales/BuscaVendedores.h"
#include "sales/CatVendedores.h"
#include "sales/VentaAbierta.h"
#include "sales/VentaEnCurso.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class Vendedores : public MostradorFixture
{
};

// The sales screen as the salesperson finder hands it the choice.
class TVentasQueEligen : public QWidget, public sales::IVentaAbierta
{
public:
    const sales::TVentaEnCurso& VentaEnCurso() const override { return venta_; }
    void AplicarDescuento(int, bool) override {}
    void ChecaEfectivo() override {}
    void EnfocarCodigo() override {}
    void CargarCotizacion(int, const QDateTime&, const QList<sales::TLineaNueva>&, int) override {}
    void CargarCliente(int) override {}
    void TerminarVenta() override {}
    sales::TVenta VentaMostrada() const override { return {}; }
    // Records each name handed over, so a test sees both the value and how many times it came.
    void ElegirVendedor(const QString& nombre) override { Elegidos << nombre; }
    void AgregarRecarga(const sales::TLineaNueva&) override {}

    QStringList Elegidos;

private:
    sales::TVentaEnCurso venta_;
};

// The finder lists by name as the user types; Enter in the grid hands the current row over.
void ElegirEnElBuscador(DialogScript& script, const QString& texto, int renglon)
{
    // Only registers the answer; the lambda runs later, when the dialog is open, so text and row
    // are captured by value. The row counts within the list as filtered by the text, not within
    // the whole table.
    script.expectModal("FrmBuscaVendedores").acceptModal([texto, renglon](QDialog* d) {
        Control<QLineEdit>(d, "TxtNombre")->setText(texto);
        auto* lista = Control<QTableView>(d, "GridVendedores");
        lista->setCurrentIndex(lista->model()->index(renglon, 0));
        QTest::keyClick(lista, Qt::Key_Return);
    });
}

TEST_F(Vendedores, UnoNuevoTomaElConsecutivoYModificarloNoLoCambia)
{
    // The counter holds the next Id to give: with 7 here the new row must take 7 and leave 8.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 7 WHERE Id = 5");
    DialogScript script;
    TFrmCatVendedores catalogo;
    Control<QAction>(catalogo, "AcAgregar")->trigger();
    // Nothing else runs while the row is edited.
    EXPECT_FALSE(Control<QAction>(catalogo, "AcBorrar")->isEnabled());
    EXPECT_FALSE(Control<QAction>(catalogo, "AcBuscar")->isEnabled());
    // Both triggers must do nothing while the actions are disabled; no dialog has been scripted
    // for them.
    Control<QAction>(catalogo, "AcBorrar")->trigger();
    Control<QAction>(catalogo, "AcBuscar")->trigger();
    QTest::keyClicks(Control<QLineEdit>(catalogo, "TxtNombre"), "Ricardo Flores");
    Control<QAction>(catalogo, "AcAceptar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM tbl_app_vendedores WHERE Nombre = 'Ricardo Flores'").toInt(), 7);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 5").toInt(), 8);

    Control<QAction>(catalogo, "AcModificar")->trigger();
    Control<QLineEdit>(catalogo, "TxtNombre")->setText("Ricardo Flores Aguilar");
    Control<QAction>(catalogo, "AcAceptar")->trigger();
    // No WHERE is needed: the table holds this one row, renamed in place with its Id still 7.
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM tbl_app_vendedores").toInt(), 7);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 5").toInt(), 8);
}

TEST_F(Vendedores, ElBuscadorPosicionaElCatalogoYEnVentasEligeElPrimeroDeEseNombre)
{
    EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (2, 'Claudia'), (3, 'Claudia')");
    DialogScript script;
    TFrmCatVendedores catalogo;
    // "clau" leaves Ids 2 and 3, so row 1 is Id 3 and a lookup by name alone would stop at 2.
    ElegirEnElBuscador(script, "clau", 1); // the second Claudia
    Control<QAction>(catalogo, "AcBuscar")->trigger();
    EXPECT_EQ(catalogo.QVendedores.fieldByName("Id").asInteger(), 3);

    // The screen's list shows the first of that name (the payment panel's rule).
    TVentasQueEligen ventas;
    ElegirEnElBuscador(script, "clau", 1);
    BuscarVendedor(VentanaVentas, &ventas);
    EXPECT_EQ(ventas.Elegidos, QStringList{"Claudia"});
}

} // namespace
} // namespace zant::test
