// The catalogues kept in an editable grid, typed into as a user types: a new row keeps every
// value typed, the first one too.

#include "ProductosFixture.h"

#include "products/Familias.h"
#include "products/Proveedores.h"
#include "support/Control.h"
#include "support/TecladoDePrueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace zant::test {
namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class CatalogosEnRejillaTest : public ProductosFixture
{
};

TEST_F(CatalogosEnRejillaTest, ElPrimerValorTecleadoEnUnRenglonNuevoSeGuarda)
{
    const struct
    {
        const char* nombre;
        // The forms are different classes, so each is made through a function returning the common
        // QWidget. It runs in the form's own turn, and the caller owns the result.
        std::function<QWidget*()> abrir;
        const char* tabla;
    } catalogos[] = {
        {"familias", [] { return new TFrmFamilias; }, "tbl_app_familias"},
        {"proveedores", [] { return new TFrmProveedores; }, "tbl_app_proveedores"},
    };
    for (const auto& catalogo : catalogos) {
        // Puts the catalogue's name in a failure message, as both share the same checks.
        SCOPED_TRACE(catalogo.nombre);
        std::unique_ptr<QWidget> ventana(catalogo.abrir());
        ventana->show();
        ventana->activateWindow();
        // The typing below goes to whatever has the focus, so the window must be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        auto* rejilla = Control<QTableView>(*ventana, "DBGrid1");
        Control<QPushButton>(*ventana, "BtnAgregar")->click();
        ASSERT_TRUE(rejilla->currentIndex().isValid());
        // The user moves to the name column and types there.
        const int nombre = [&] {
            // The heading differs between catalogues, so the first column with one of the three
            // words is taken, or column 0 if there is none.
            for (int c = 0; c < rejilla->model()->columnCount(); ++c)
                if (rejilla->model()->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Nombre"))
                    || rejilla->model()->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Proveedor"))
                    || rejilla->model()->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Familia")))
                    return c;
            return 0;
        }();
        // Keeps the row the button added and changes just the column.
        rejilla->setCurrentIndex(rejilla->model()->index(rejilla->currentIndex().row(), nombre));
        TeclearAlFoco(rejilla, QStringLiteral("Abarrotes"));
        EnterAlFoco(rejilla);
        // On failure the names found are printed; COALESCE is needed because GROUP_CONCAT leaves
        // out nulls.
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nombre = 'Abarrotes'")
                                     .arg(QLatin1String(catalogo.tabla)))
                      .toInt(),
                  1)
            << ValorPrincipal(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(Nombre, 'nulo'), '|') FROM %1")
                                  .arg(QLatin1String(catalogo.tabla)))
                   .toString()
                   .toStdString();
        // No row without a name may be left in the table either.
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(Nombre, '') = ''")
                                     .arg(QLatin1String(catalogo.tabla)))
                      .toInt(),
                  0);
    }
}

} // namespace
} // namespace zant::test
