// The voucher of an accepted delivery of goods goes to the shared preview, and printing it from
// there asks for the printer.

#include "ClientesFixture.h"

#include "customers/EntregaMercancia.h"
#include "customers/RegistroClientes.h"
#include "platform/devices/Printing.h"
#include "reports/RegistroReportes.h"
#include "reports/ReportePers.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::customers;
using test::Control;
using test::DialogScript;

namespace {

class ComprobanteDeEntrega : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        // The voucher is laid out from a template file, so the templates have to be in the
        // installation before the delivery is accepted.
        test::CopiarPlantillas(installation().root());
        RegistrarClientes();
        reports::RegistrarReportes();
        Cliente(8, QStringLiteral("Juan Pérez"));
        En("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (1, 'Cemento', 40)");
        // One sale of 50 for customer 8: five pieces at 10, with all five still to be delivered.
        En("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Fecha) VALUES (10, 8, 50, '2026-12-16 11:00:00')");
        En("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Total, Precio, Almacen, "
           "Fecha) VALUES (101, 10, 1, 'Cemento', 5, 5, 50, 10, 0, '2026-12-16 11:00:00')");
    }
};

TEST_F(ComprobanteDeEntrega, AlAceptarLaEntregaSuComprobantePideLaImpresora)
{
    QTemporaryDir carpetaDeImpresion;
    // The list of captured jobs outlives a test, so it is emptied here for the count of one at the
    // end to mean this voucher.
    devices::clearCapturedJobs();
    devices::setPrintCaptureFolder(carpetaDeImpresion.path());
    TFrmPrevisualizacion previsualizacion;
    setFrmPrevisualizacion(&previsualizacion);

    TFrmEntregaMercancia pantalla;
    pantalla.resize(1366, 768);
    pantalla.show();
    auto* notas = Control<QListWidget>(pantalla, "LstNotas");
    ASSERT_EQ(notas->count(), 1);
    notas->setCurrentRow(0);
    // Setting the current row does not emit itemClicked, so the click that loads the pending goods
    // is emitted by hand.
    emit notas->itemClicked(notas->item(0));
    Control<QTableWidget>(pantalla, "GridPendientes")->setCurrentCell(0, 1);
    auto* cantidad = Control<QLineEdit>(pantalla, "TxtCantidad");
    cantidad->setText(QStringLiteral("5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(cantidad, &enter);

    DialogScript guion;
    // The dialogs are queued in the order they must appear: the confirmation, then the preview.
    // The print is expected from inside the preview, just before its button is pressed.
    guion.expectMessage(QStringLiteral("Estas seguro de entregar la mercancía?")).answer(ui::DialogResult::Yes);
    guion.expectModal(QStringLiteral("FrmPrevisualizacion")).acceptModal([&](QDialog* d) {
        guion.expectPrint();
        Control<QPushButton>(d, "Button1")->click();
        d->close();
    });
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    // The preview is a local object, so the shared pointer is cleared before it goes out of scope.
    setFrmPrevisualizacion(nullptr);
    devices::setPrintCaptureFolder({});
    EXPECT_EQ(devices::capturedJobs().size(), 1u);
}

} // namespace
