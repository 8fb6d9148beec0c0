// The layaway taken at the payment panel ("Apartado", F10): the sale on the screen becomes a new
// layaway against its payments, or, with "Sumar a Existente", its lines join a layaway already
// open. The save is one document (sales/GuardadoApartado.h); its ticket prints after the commit.

#include "sales/Ventas.h"

#include "cards/LogEVO.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/Apartados.h"
#include "sales/ClienteVenta.h"
#include "sales/DocumentosApartado.h"
#include "sales/GuardadoApartado.h"
#include "sales/ProcesoDeVenta.h"
#include "sales/Vencimiento.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace zant;
using namespace zant::sales;

namespace {

// Guards, saves, prints and resets for layaways, with GuardadoApartado doing the writing.
// AcApartadoExecute marks the sale as in process, then either hands over to AgregarApartado, when
// the switch is ticked, or checks customer, payments and due date and saves a new layaway itself.
// Both routes read the lines from venta_, print only once a number is saved, and end in
// terminarApartado. A refusal, a cancelled question or a failed save returns before that reset, so
// the sale stays on the screen for another try.
const char MsgSinPagoOCliente[] =
    "Por favor introduce la cantidad en efectivo o tarjeta a depositar y selecciona el cliente. Gracias!";
const char MsgConPagos[] = "En agregados a apartados, no puedes capturar cantidades de pago, para hacer abonos, favor de "
                           "dirigirse al módulo de apartados, gracias!";

} // namespace

// "Apartado" and its "Sumar a Existente" switch in the payment panel.
TDocumentoDelPanel TFrmVentas::construirApartado()
{
    ChkAgregar = new QCheckBox(text::u8("Sumar a Existente"), this);
    ChkAgregar->setObjectName(QStringLiteral("ChkAgregar"));
    ChkAgregar->setFocusPolicy(Qt::NoFocus);
    AcApartado = new QAction(QStringLiteral("Apartado"), this);
    AcApartado->setObjectName(QStringLiteral("AcApartado"));
    AcApartado->setToolTip(QStringLiteral("(F10)"));
    connect(AcApartado, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcApartadoExecute));
    return {AcApartado, QStringLiteral("BtnApartado"), Qt::Key_F10, ChkAgregar};
}

// Payments are registered first because the checks below read them from venta_.Cobro(). The return
// on EnProceso() comes before the scope guard exists, so a second press during a save cannot clear
// the flag that belongs to the first.
void TFrmVentas::AcApartadoExecute()
{
    cards::GuardarLog(QStringLiteral("Presione Apartado"));
    GroupBox1->RegistrarPagos();
    if (venta_.EnProceso())
        return;
    AcApartado->setEnabled(false);
    venta_.PonerEnProceso(true);
    // Every way out but a stored layaway (which resets the screen) leaves the panel as it was.
    bool reintentable = true;
    // Captures by reference, so it sees the value reintentable has on leaving, whether by return
    // or by exception. The in-process flag is cleared in every case; the action comes back only if
    // its module is active.
    const auto fin = qScopeGuard([&] {
        venta_.PonerEnProceso(false);
        if (reintentable)
            AcApartado->setEnabled(core::Activado(core::ModApartados));
    });
    const TPanelDePagos* cobro = venta_.Cobro();
    // Adding to a layaway takes goods only, so a single registered payment refuses it. A null
    // cobro counts as no payments here, while for a new layaway below it is a refusal.
    if (ChkAgregar->isChecked()) {
        if (cobro && !cobro->Pagos().isEmpty()) {
            ui::ShowMessage(text::u8(MsgConPagos));
            return;
        }
        AgregarApartado();
        return;
    }
    if (GroupBox1->NombreDelCliente().isEmpty() || !cobro || cobro->Pagos().isEmpty()) {
        ui::ShowMessage(text::u8(MsgSinPagoOCliente));
        return;
    }
    const TSesion& sesion = core::Sesion();
    if (sesion.ConfVenApa == QLatin1String("1")) {
        if (!FrmVencimiento)
            FrmVencimiento = new TFrmVencimiento(this);
        // A false answer from Pedir means cancelled, and the method leaves before anything is
        // saved.
        FechaVenCancelar = !FrmVencimiento->Pedir(FechaVenTemp);
        if (FechaVenCancelar)
            return;
    }
    TDatosDeApartado datos;
    datos.InfoExtra = GroupBox1->InfoExtra();
    // The discount text is copied from the label on screen, and only for a discount above zero;
    // otherwise it stays empty.
    datos.InfoDescuento = venta_.Totales().DescuentoCant > 0 ? Label8->text() : QString();
    datos.FechaVencimiento = FechaVenTemp;
    datos.TipoDeCambio = sesion.ConfTipoCambio;
    int numero = 0;
    try {
        numero = GuardadoApartado(sesion.IdUsuario(), sesion.ConfExistenciaApartados == 1).Nuevo(venta_, datos);
    } catch (const core::EDocumentoNoGuardado& e) {
        // The payments stay in the panel, an approved card one too: "Apartado" saves again.
        ui::ShowMessage(text::u8(MensajeErrorDelProceso));
        ui::ShowMessage(QStringLiteral("EDocumentoNoGuardado Error generado en el proceso de venta. Mensaje: ") + e.Mensaje());
        return;
    }
    cards::GuardarLog(QStringLiteral("Apartado guardado No: ") + QString::number(numero));
    const QString cliente = GroupBox1->NombreDelCliente();
    // Runs after the save but before terminarApartado, with the customer's name already copied
    // from the panel that is about to be reset.
    ImprimirSinDetener([&] {
        TDocumentosApartado(sesion).ImprimirApartado(numero, cliente, true, TDocumentosApartado::TDestino::Venta);
    });
    reintentable = false;
    terminarApartado();
}

// Expects the caller to have set the in-process flag and ruled out payments; it checks neither
// itself.
void TFrmVentas::AgregarApartado()
{
    int numero = 0;
    // Asks again until the text is a whole number above zero: " 12 " gives 12, while "0", "-3",
    // "abc" or an empty text repeat the question. Getting the suggested text back unchanged is the
    // way out.
    for (;;) {
        const QString texto = ui::InputBox(QStringLiteral("ZANT Caja"), QStringLiteral("Por favor captura el Id del apartado"),
                                           QStringLiteral("Id Apartado"));
        if (texto == QLatin1String("Id Apartado"))
            return;
        bool ok = false;
        numero = texto.trimmed().toInt(&ok);
        if (ok && numero > 0)
            break;
    }
    const std::optional<TApartado> apartado = LeerApartado(QSqlDatabase::database(QStringLiteral("cnn")), numero);
    if (!apartado) {
        ui::ShowMessage(text::u8(mensajes_apartado::NoExiste));
        return;
    }
    if (apartado->Factura != 0) {
        ui::ShowMessage(text::u8(mensajes_apartado::YaCobradoAgregar));
        return;
    }
    QString nombre;
    // The layaway's own customer replaces the sale's, in the model first and then on the screen.
    // If none is found, nombre stays empty and the question and the ticket carry an empty name.
    if (const auto cliente = LeerClienteVenta(QString::number(apartado->Cliente))) {
        venta_.PonerCliente(*cliente);
        cargarCliente(*cliente);
        nombre = cliente->Nombre;
    }
    if (ui::MessageDlg(text::u8("Estas seguro de querer agregar los productos al apartado No: ") + QString::number(numero)
                           + text::u8(" del cliente: ") + nombre + text::u8("?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    const TSesion& sesion = core::Sesion();
    try {
        GuardadoApartado(sesion.IdUsuario(), sesion.ConfExistenciaApartados == 1).Agregar(numero, venta_);
    } catch (const core::EDocumentoNoGuardado& e) {
        ui::ShowMessage(text::u8(MensajeErrorDelProceso));
        ui::ShowMessage(QStringLiteral("EDocumentoNoGuardado Error generado en el proceso de venta. Mensaje: ") + e.Mensaje());
        return;
    }
    cards::GuardarLog(QStringLiteral("Productos agregados al apartado No: ") + QString::number(numero));
    ImprimirSinDetener([&] {
        TDocumentosApartado(sesion).ImprimirApartado(numero, nombre, false, TDocumentosApartado::TDestino::Venta);
    });
    terminarApartado();
    // Reached only after a successful save, so after a refusal or a failure the switch stays
    // ticked and the next press adds again.
    ChkAgregar->setChecked(false);
}

// Shared ending of both routes. The screen is enabled before the focus moves because Qt gives no
// keyboard focus to a disabled widget.
void TFrmVentas::terminarApartado()
{
    ReiniciarVentas();
    habilitarPantalla(true);
    TxtCodigo->setFocus();
    GroupBox1->hide();
    core::MostrarTeclado(false);
    AcApartado->setEnabled(core::Activado(core::ModApartados));
}
