// The customer's purchase history and its shipped report.

#include "ClientesFixture.h"

#include "core/RegistroDeVentanas.h"
#include "customers/HistorialClientes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportOutput.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/PlantillasDeLaTienda.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using zant::test::Control;

namespace zant::test {
namespace {

// Tests the purchase history window through the report it prints and the designer it opens. The
// fixture replaces the preview with a function that prepares the report, exports it to PDF and
// reads it back with pdftotext, leaving the result in Texto. The print test looks for the
// customer's data in that text, and the design test saves a template from inside the modal
// designer and loads it again. The pdftotext program must be installed for the print test to find
// anything.
class HistorialClientes : public ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        CopiarPlantillas(sesion.RutaSistema);
        ASSERT_TRUE(salida.isValid());
        // The preview prepares the report; here it is written to PDF and read back as text.
        core::RegistrarPrevisualizacion([this](report::Report& reporte, const QString&) {
            // The export works on the prepared pages, so this has to come before it.
            reporte.prepare();
            const QString pdf = salida.filePath(QStringLiteral("historial.pdf"));
            report::exportReport(reporte.prepared(), report::ExportFormat::Pdf, pdf);
            QProcess pdftotext;
            // The option -layout keeps the columns of each row together, and the final dash sends
            // the text to standard output, where it is read below.
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            Texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        });
    }
    void TearDown() override
    {
        // The callback uses members of this fixture, so it is removed before they are destroyed.
        core::RegistrarPrevisualizacion({});
        ClientesFixture::TearDown();
    }

    QTemporaryDir salida;
    QString Texto;
};

TEST_F(HistorialClientes, ImprimirReporteImprimeLasNotasDelClienteConSusRenglones)
{
    Cliente(5, QStringLiteral("Ferretería Juárez"));
    Cliente(6, QStringLiteral("Otro Cliente"));
    // Notes 11 and 12 have the same day and type and differ in customer, so only the customer
    // filter can keep 12 out.
    En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, Cliente, Tipo, Fecha, MetodoPago) VALUES "
                      "(11, 348, 5, 'Venta', '2026-03-02 10:15:00', '01-Efectivo'), "
                      "(12, 99, 6, 'Venta', '2026-03-02 11:00:00', '01-Efectivo')"));
    En(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, Descuento, Subtotal) VALUES "
                      "(11, 1, 'Martillo de uña', 2, 116, 0, 232), (11, 2, 'Clavos 2 pulgadas', 100, 1.16, 0, 116), "
                      "(12, 3, 'Pinzas', 1, 99, 0, 99)"));
    TFrmHistorialClientes historial;
    historial.MostrarCliente(5, QStringLiteral("Ferretería Juárez"));
    // The preview callback runs during the click, so Texto is already filled when it returns.
    historial.findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
    // Covers the title, the customer, the note's date and total, and its lines; 1.16 checks that
    // the unit price keeps its cents.
    for (const char* esperado : {"Historial de Compras", "Cliente: 5 - Ferretería Juárez", "Nota 11", "02/03/2026",
                                 "$348.00", "Martillo de uña", "$232.00", "Clavos 2 pulgadas", "100", "$1.16"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("Pinzas"))) << "another customer's note";
}

TEST_F(HistorialClientes, ModificarReporteDiseniaLaPlantillaConSusDatosYSoloConElPermiso90)
{
    Cliente(7, QStringLiteral("Abarrotes Ñuñez"));
    // Saving a file does not create its folder, so it is made sure of here; mkpath also succeeds
    // if it exists.
    QDir().mkpath(installation().root() + QStringLiteral("Reportes"));
    const QString plantilla = installation().root() + QStringLiteral("Reportes/HistorialClientes.fr3");
    {
        TFrmHistorialClientes historial;
        historial.MostrarCliente(7, QStringLiteral("Abarrotes Ñuñez"));
        ASSERT_TRUE(Control<QPushButton>(historial, "BtnModificar")->isEnabled());
        zant::test::DialogScript script;
        // Queued before the click because the designer is modal: the click does not return until
        // this function has run and the dialog is closed.
        script.expectModal(zant::report::DesignerObjectName).acceptModal([&](QDialog* dialogo) {
            // The cast is unchecked and relies on the dialog having been matched by the designer's
            // object name.
            auto& disenador = *static_cast<zant::report::ReportDesignerWindow*>(dialogo);
            // Asserted because topLevelItem(0) is null in an empty tree and the next lines use it.
            ASSERT_GE(Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItemCount(), 1);
            EXPECT_EQ(Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItem(0)->text(0), QStringLiteral("DSReporteHistorial"));
            EXPECT_GT(Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItem(0)->childCount(), 5);
            // Adds an object so that the template being saved has a change in it.
            disenador.insertObject(zant::report::ObjectKind::Text);
            disenador.save();
        });
        Control<QPushButton>(historial, "BtnModificar")->click();
    }
    // A new report reads the file from disk, so the check does not depend on what the closed
    // window had in memory.
    zant::report::Report guardado;
    EXPECT_TRUE(guardado.loadFromFile(plantilla)); // a missing template is saved where it was looked for
    EXPECT_FALSE(guardado.reportTemplate().isEmpty());

    // The permission is removed after the first window is gone, and a second one is created to see
    // the button without it.
    En(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 90"));
    TFrmHistorialClientes sinPermiso;
    EXPECT_FALSE(Control<QPushButton>(sinPermiso, "BtnModificar")->isEnabled());
}

} // namespace
} // namespace zant::test
