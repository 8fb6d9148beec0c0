// The customer's purchase history and its shipped report.

#include "ClientesFixture.h"

#include "core/RegistroDeVentanas.h"
#include "customers/HistorialClientes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "support/PlantillasDeLaTienda.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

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
            reporte.prepare();
            const QString pdf = salida.filePath(QStringLiteral("historial.pdf"));
            report::exportReport(reporte.prepared(), report::ExportFormat::Pdf, pdf);
            QProcess pdftotext;
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            Texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        });
    }
    void TearDown() override
    {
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
    En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, Cliente, Tipo, Fecha, MetodoPago) VALUES "
                      "(11, 348, 5, 'Venta', '2026-03-02 10:15:00', '01-Efectivo'), "
                      "(12, 99, 6, 'Venta', '2026-03-02 11:00:00', '01-Efectivo')"));
    En(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, Descuento, Subtotal) VALUES "
                      "(11, 1, 'Martillo de uña', 2, 116, 0, 232), (11, 2, 'Clavos 2 pulgadas', 100, 1.16, 0, 116), "
                      "(12, 3, 'Pinzas', 1, 99, 0, 99)"));
    TFrmHistorialClientes historial;
    historial.MostrarCliente(5, QStringLiteral("Ferretería Juárez"));
    historial.findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
    for (const char* esperado : {"Historial de Compras", "Cliente: 5 - Ferretería Juárez", "Nota 11", "02/03/2026",
                                 "$348.00", "Martillo de uña", "$232.00", "Clavos 2 pulgadas", "100", "$1.16"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("Pinzas"))) << "another customer's note";
}

} // namespace
} // namespace zant::test
