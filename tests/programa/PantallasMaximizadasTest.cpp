#include "CoreFixture.h"

#include "programa/RegistroDeCarpetas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class PantallasMaximizadas : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        programa::RegistrarCarpetas();
    }
};

// The sale, the catalogues, invoicing, the reports and the sales charts open maximised, and a
// maximised screen fits the client area of a 1366x768 display (the main window under a window
// manager's title): no minimum of its layout pushes its bottom edge out of sight.
TEST_F(PantallasMaximizadas, TheSaleAndTheCataloguesFillTheClientAreaOfA1366x768Display)
{
    // The product catalogue opens only with a family and a supplier to choose from.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Distribuidora')"));
    ASSERT_TRUE(IniciarSesion());
    principal->showNormal();
    principal->resize(1366, 768 - 30);
    QCoreApplication::processEvents();
    ASSERT_EQ(principal->height(), 768 - 30);
    DialogScript script; // none of them asks anything as it opens
    for (const char* clase : {"TFrmVentas", "TFrmProductos", "TFrmClientes", "TFrmCatVendedores", "TFrmPlazos", "TFrmFamilias",
                              "TFrmMarcas", "TFrmProveedores", "TFrmOfertas", "TFrmCredito", "TFrmFacturacion",
                              "TFrmGrafica", "TFrmRepVentas", "TFrmRepVentasXProducto", "TFrmVentasVsCobranza"}) {
        SCOPED_TRACE(clase);
        QWidget* pantalla = principal->AbrirPantallaDeClase(QLatin1String(clase));
        ASSERT_NE(pantalla, nullptr);
        QCoreApplication::processEvents();
        auto* subVentana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget());
        ASSERT_NE(subVentana, nullptr);
        EXPECT_TRUE(subVentana->isMaximized());
        // Its bottom edge, the totals strip of the sale, in sight.
        const QRect area = Control<QMdiArea>(principal, "MdiArea")->viewport()->rect();
        EXPECT_EQ(subVentana->geometry().top(), area.top());
        EXPECT_EQ(subVentana->geometry().bottom(), area.bottom());
        EXPECT_EQ(pantalla->geometry().bottom(), subVentana->contentsRect().bottom());
        // Nor does any page scroll sideways.
        for (QTabWidget* paginas : pantalla->findChildren<QTabWidget*>()) {
            for (int i = 0; i < paginas->count(); ++i) {
                if (!paginas->isTabVisible(i))
                    continue;
                paginas->setCurrentIndex(i);
                QCoreApplication::processEvents();
                QList<QScrollArea*> desplazables = paginas->widget(i)->findChildren<QScrollArea*>();
                desplazables << qobject_cast<QScrollArea*>(paginas->widget(i));
                for (QScrollArea* desplazable : desplazables) {
                    if (!desplazable || !desplazable->isVisible())
                        continue;
                    EXPECT_EQ(desplazable->horizontalScrollBar()->maximum(), 0)
                        << paginas->tabText(i).toStdString() << ": " << desplazable->widget()->minimumSizeHint().width()
                        << " in " << desplazable->viewport()->width();
                }
            }
            paginas->setCurrentIndex(0);
        }
        subVentana->close();
        for (int paso = 0; paso < 2; ++paso)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace zant::test
