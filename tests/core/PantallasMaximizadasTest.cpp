#include "CoreFixture.h"

#include "support/DialogScript.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class PantallasMaximizadas : public CoreFixture
{
};

// The sale and the catalogues open maximised, and a maximised screen fits the client area of a
// 1366x768 display (the main window under a window manager's title): no minimum of its layout
// pushes its bottom edge out of sight.
TEST_F(PantallasMaximizadas, TheSaleAndTheCataloguesFillTheClientAreaOfA1366x768Display)
{
    ASSERT_TRUE(IniciarSesion());
    principal->resize(1366, 768 - 30);
    QCoreApplication::processEvents();
    DialogScript script; // none of them asks anything as it opens
    for (const char* clase : {"TFrmVentas", "TFrmProductos", "TFrmClientes", "TFrmCatVendedores", "TFrmFamilias",
                              "TFrmMarcas", "TFrmProveedores", "TFrmOfertas"}) {
        SCOPED_TRACE(clase);
        QWidget* pantalla = principal->AbrirPantallaDeClase(QLatin1String(clase));
        ASSERT_NE(pantalla, nullptr);
        QCoreApplication::processEvents();
        auto* subVentana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget());
        ASSERT_NE(subVentana, nullptr);
        EXPECT_TRUE(subVentana->isMaximized());
        const QRect area = principal->MdiArea->viewport()->rect();
        EXPECT_EQ(subVentana->geometry(), area);
        EXPECT_EQ(pantalla->geometry(), subVentana->contentsRect());
        subVentana->close();
        for (int paso = 0; paso < 2; ++paso)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace zant::test
