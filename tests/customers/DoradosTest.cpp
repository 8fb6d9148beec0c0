// The golden files of the customer windows' documents: the delivery voucher, the purchase
// history, the work order and the work orders' finder list, each printed from its window (or its
// own code) over one customer of a small shop, dated on a fixed day.

#include "ClientesFixture.h"

#include "core/Conexiones.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "customers/BuscarOrdenDeTrabajo.h"
#include "customers/ComprobanteEntrega.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/GuardadoEntrega.h"
#include "customers/HistorialClientes.h"
#include "customers/OrdenesDeTrabajo.h"
#include "customers/RegistroClientes.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zant::test {
namespace {

using namespace zant::customers;

// Declared ahead because the case type takes the fixture as its parameter, while the fixture in
// turn derives from WithParamInterface of that case type.
class DoradosClientes;
using CasoDeClientes = CasoDorado<DoradosClientes>;

class DoradosClientes : public ClientesFixture, public ::testing::WithParamInterface<CasoDeClientes>
{
public:
    // The order matters: the base opens the connections and sets the paths that the templates are
    // copied to, and the user and shop data need the main connection. The capture comes last, when
    // there is something to print.
    void SetUp() override
    {
        ClientesFixture::SetUp();
        RegistrarClientes();
        CopiarPlantillas(sesion.RutaSistema);
        sesion.UsuarioActual = std::make_unique<TUsuario>();
        sesion.UsuarioActual->SelUsuarioPorId(1);
        sesion.Configuracion = std::make_unique<TSistema>();
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        captura.emplace();
    }
    void TearDown() override
    {
        // The capture goes before the windows and the database. The finder is a global that
        // outlives the call that opened it, so it is deleted and set to null here, or the next
        // case would meet a dangling pointer.
        captura.reset();
        delete FrmBuscarOrdenDeTrabajo;
        FrmBuscarOrdenDeTrabajo = nullptr;
        sesion.Configuracion.reset();
        ClientesFixture::TearDown();
    }

    // Note 30 of Ferretería Juárez on the golden day: two hammers handed over, ten kilos of
    // nails left pending.
    void Nota()
    {
        // The total is the sum of the two lines below: 2 x 116 = 232 and 10 x 2.32 = 23.2,
        // together 255.2.
        En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Fecha, Tipo, MetodoPago, Usuario) VALUES "
                          "(30, 7, 255.2, :f, 'Venta', '01-Efectivo', 1)"),
           {{QStringLiteral("f"), FechaDeDorados()}});
        En(QStringLiteral("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Precio, "
                          "Descuento, Subtotal, Total, Almacen, Fecha, Tipo) VALUES "
                          "(301, 30, 1, :m, 2, 0, 116, 0, 232, 255.2, 0, :f, 'Venta'), "
                          "(302, 30, 2, 'Clavo para madera 2 in', 10, 10, 2.32, 0, 23.2, 255.2, 0, :f, 'Venta')"),
           {{QStringLiteral("m"), QStringLiteral("Martillo de uña 16 oz")}, {QStringLiteral("f"), FechaDeDorados()}});
    }

    // Six of the ten kilos delivered an hour later.
    TDocumentoImpreso Entrega()
    {
        Nota();
        // 302 is the nails line of the note, with ten pending; the hammers have nothing left to
        // deliver and are not listed.
        const TEntregaGuardada entrega = GuardadoEntrega(1, false).Guardar({{302, 6}});
        // Both tables get a fixed time after saving, so the voucher reads the same on any day the
        // test runs. A table name cannot be bound as a parameter, hence the arg().
        for (const char* tabla : {"Tbl_App_SaldosEntregaMercancia", "Tbl_App_KardexEntregaMercancia"})
            En(QStringLiteral("UPDATE %1 SET Fecha = :f").arg(QLatin1String(tabla)),
               {{QStringLiteral("f"), FechaDeDorados().addSecs(3600)}});
        TComprobanteEntrega::Mostrar(entrega.Id);
        return captura->Unico();
    }

    TDocumentoImpreso Historial()
    {
        Nota();
        TFrmHistorialClientes historial;
        historial.MostrarCliente(7, QStringLiteral("Ferretería Juárez"));
        // The range runs from the day before to the golden day itself, so it includes the note.
        Control<QDateEdit>(historial, "DtpDel")->setDate(FechaDeDorados().date().addDays(-1));
        Control<QDateEdit>(historial, "DtpAl")->setDate(FechaDeDorados().date());
        // Refreshes with the new dates before printing, so the document shows this range and not
        // the one the window opened with.
        Control<QPushButton>(historial, "BtnActualizar")->click();
        Control<QPushButton>(historial, "BtnImprimir")->click();
        return captura->Unico();
    }

    // Order 6: a mower in for repair with a part and the labour, and a comment.
    void Orden()
    {
        // Falls due seven days after the golden day. The lines that follow add up to 450 + 350 =
        // 800.
        En(QStringLiteral("INSERT INTO tbl_app_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Cliente, Status, Dato1, "
                          "Dato2, Dato3, Dato4, Dato5, Usuario) VALUES (6, :f, :v, 7, 'En Proceso', 'Podadora', "
                          "'Truper', 'PODA-18', 'TR-55120', 'No arranca', 1)"),
           {{QStringLiteral("f"), FechaDeDorados()}, {QStringLiteral("v"), FechaDeDorados().addDays(7)}});
        En(QStringLiteral("INSERT INTO tbl_app_OrdenesDeTrabajo_Conceptos (Saldo, Codigo, Nombre, Cantidad, Precio, "
                          "Subtotal, Almacen) VALUES (6, '3', 'Carburador', 1, 450, 450, 0), "
                          "(6, '00', 'Mano de obra', 1, 350, 350, 0)"));
        En(QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo, Comentario, Fecha, Usuario) "
                          "VALUES (6, 'Se pidió el carburador al proveedor', :f, 1)"),
           {{QStringLiteral("f"), FechaDeDorados().addSecs(1800)}});
    }

    TDocumentoImpreso OrdenDeTrabajo()
    {
        Orden();
        TFrmOrdenesDeTrabajo ventana;
        ventana.resize(1366, 768);
        ventana.show();
        // The order has to be selected before printing, since the print action is given no order
        // of its own.
        ventana.SeleccionarOrden(6);
        Control<QAction>(ventana, "AcImprimir")->trigger();
        return captura->Unico();
    }

    // The finder's list of order 6, printed from its button.
    TDocumentoImpreso Busqueda()
    {
        Orden();
        DialogScript guion;
        // Queued before the finder opens, because the call below does not return until the dialog
        // closes. The steps run inside the dialog: type the number, print, and then the script
        // rejects it.
        guion.expectModal(QStringLiteral("FrmBuscarOrdenDeTrabajo")).rejectModal([](QDialog* d) {
            QTest::keyClicks(Control<QLineEdit>(*d, "TxtNumero"), QStringLiteral("6"));
            QTest::mouseClick(Control<QPushButton>(*d, "AcImprimir"), Qt::LeftButton);
        });
        BuscarOrdenDeTrabajo(VentanaOrdenesTrabajo, nullptr);
        // The document was captured while the finder was open and is read once it has closed.
        return captura->Unico();
    }

private:
    std::optional<CapturaDePrevisualizacion> captura;
};

// Each case pairs a template name with the method that prints it. The lambdas call those methods
// from outside the class, so they must stay public.
const CasoDeClientes kDorados[] = {
    {"ComprobanteEntrega", [](DoradosClientes& f) { return f.Entrega(); }},
    {"HistorialClientes", [](DoradosClientes& f) { return f.Historial(); }},
    {"OrdenDeTrabajo", [](DoradosClientes& f) { return f.OrdenDeTrabajo(); }},
    {"BusquedaOrdenesTrabajo", [](DoradosClientes& f) { return f.Busqueda(); }},
};

// Each case runs on its own fixture, so the rows with fixed ids, such as order 6 used by two
// cases, do not collide.
TEST_P(DoradosClientes, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosClientes, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
