#include "ClientesFixture.h"

#include "customers/HistorialClientes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using HistorialClientes = zant::test::ClientesFixture;

TEST_F(HistorialClientes, ModificarReporteDiseniaLaPlantillaConSusDatosYSoloConElPermiso90)
{
    Cliente(7, QStringLiteral("Abarrotes Ñuñez"));
    QDir().mkpath(installation().root() + QStringLiteral("Reportes"));
    const QString plantilla = installation().root() + QStringLiteral("Reportes/HistorialClientes.fr3");
    {
        TFrmHistorialClientes historial;
        historial.MostrarCliente(7, QStringLiteral("Abarrotes Ñuñez"));
        ASSERT_TRUE(historial.BtnModificar->isEnabled());
        zant::test::DialogScript script;
        script.expectModal(zant::report::DesignerObjectName).acceptModal([&](QDialog* dialogo) {
            auto& disenador = *static_cast<zant::report::ReportDesignerWindow*>(dialogo);
            ASSERT_GE(disenador.ListaCampos->topLevelItemCount(), 1);
            EXPECT_EQ(disenador.ListaCampos->topLevelItem(0)->text(0), QStringLiteral("DSReporteHistorial"));
            EXPECT_GT(disenador.ListaCampos->topLevelItem(0)->childCount(), 5);
            disenador.insertObject(zant::report::ObjectKind::Text);
            disenador.save();
        });
        historial.BtnModificar->click();
    }
    zant::report::Report guardado;
    EXPECT_TRUE(guardado.loadFromFile(plantilla)); // a missing template is saved where it was looked for
    EXPECT_FALSE(guardado.reportTemplate().isEmpty());

    En(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 90"));
    TFrmHistorialClientes sinPermiso;
    EXPECT_FALSE(sinPermiso.BtnModificar->isEnabled());
}

} // namespace
