// Goods that leave the counter without a sale: the delivery note ("Remisión", F9 in the payment
// panel) stored from the sale in progress and loaded back by its code, and the transfer of the
// sale's goods to another branch ("Traspaso Sucursales", F7).

#include "sales/Ventas.h"

#include "cards/LogEVO.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/ClienteVenta.h"
#include "sales/DocumentosDeEnvio.h"
#include "sales/GuardadoRemision.h"
#include "sales/ProcesoDeVenta.h"
#include "sales/GuardadoTraspaso.h"
#include "sales/Remisiones.h"
#include "sales/ReglasVenta.h"
#include "sales/SelSucursal.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>

using namespace zant;
using namespace zant::sales;

namespace {

// The accented texts are plain char arrays, so they go through text::u8 when shown to become
// proper QStrings.
const char MsgPagoConTarjeta[] = "Ya no se puede generar una remisión, por que hay un pago con tarjeta realizado!";
const char MsgReemplazar[] = "Estas seguro de querer reemplazar la nota de remisión?";
const char MsgGuardar[] = "Estas seguro de querer guardar la nota de remisión?";
const char MsgSinProductos[] = "No hay productos capturados";
const char MsgNoExiste[] = "No existe la remisión, por favor revisa tu ticket.";

// Only an explicit Yes counts; closing the box is taken as a no.
bool confirmar(const char* pregunta)
{
    return ui::MessageDlg(text::u8(pregunta), ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

} // namespace

// "Remisión" and its "2da. Imp." switch in the payment panel.
TDocumentoDelPanel TFrmVentas::construirRemision()
{
    Chk2daRem = new QCheckBox(QStringLiteral("2da. Imp."), this);
    Chk2daRem->setObjectName(QStringLiteral("Chk2daRem"));
    // Without focus of its own, a click on the switch leaves the cursor where it was.
    Chk2daRem->setFocusPolicy(Qt::NoFocus);
    AcRemision = new QAction(text::u8("Remisión"), this);
    AcRemision->setObjectName(QStringLiteral("AcRemision"));
    AcRemision->setToolTip(QStringLiteral("(F9)"));
    connect(AcRemision, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcRemisionExecute));

    for (QAction* a : AccionesDelMenu)
        if (a->objectName() == QLatin1String("AcTraspaso"))
            AcTraspaso = a;
    // AcTraspaso comes from the menu by object name, so it may be null and is connected only if
    // found.
    if (AcTraspaso)
        connect(AcTraspaso, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcTraspasoExecute));
    // F9 is handed to the panel together with the action, not set as a shortcut on the action.
    return {AcRemision, QStringLiteral("BtnRemision"), Qt::Key_F9, Chk2daRem};
}

// ---- Delivery notes ----

void TFrmVentas::AcRemisionExecute()
{
    cards::GuardarLog(QStringLiteral("Presione Remision"));
    // Payments are registered before Cobro() is asked below whether they can still be cancelled.
    GroupBox1->RegistrarPagos();
    // Returns before the action is touched, so a second call during a running process changes
    // neither the button nor the flag.
    if (venta_.EnProceso())
        return;
    AcRemision->setEnabled(false);
    // Restores the button on each way out, exceptions included. It follows the module instead of
    // plain true, so a switched-off module stays off.
    const auto habilitar = qScopeGuard([this] { AcRemision->setEnabled(core::Activado(core::ModRemisiones)); });
    // No payment panel means nothing stands in the way; only one that can no longer be cancelled
    // stops the note.
    if (const TPanelDePagos* cobro = venta_.Cobro(); cobro && !cobro->PuedeCancelar()) {
        ui::ShowMessage(text::u8(MsgPagoConTarjeta));
        return;
    }
    venta_.PonerEnProceso(true);
    // Set up after the card check, so the refusal above never clears a flag it did not set. On
    // leaving, this guard runs first and the button is restored after it.
    const auto fin = qScopeGuard([this] { venta_.PonerEnProceso(false); });
    if (!confirmar(venta_.Remision() > 0 ? MsgReemplazar : MsgGuardar))
        return;
    // A loaded note stays as it was: nothing is deleted before the new lines are there.
    if (venta_.Lineas() == 0) {
        ui::ShowMessage(text::u8(MsgSinProductos));
        return;
    }
    guardarRemision();
}

// The typed number of a note when the shop numbers them by hand; none when the user left the box.
std::optional<int> TFrmVentas::numeroDeRemision()
{
    // Asks again until the text is a valid number. tecleado is new in each round, so the box comes
    // back empty after a bad entry.
    for (;;) {
        QString tecleado;
        if (!ui::InputQuery(QStringLiteral("ZANT Caja"), text::u8("Por favor captura el Id de la remisión"), tecleado))
            return std::nullopt;
        if (const auto numero = NumeroDeRemisionTecleado(tecleado))
            return numero;
    }
}

void TFrmVentas::guardarRemision()
{
    const TSesion& sesion = core::Sesion();
    TRemision remision = RemisionDeVenta(venta_.Venta(GroupBox1->Datos()));
    // A scanned number is taken once, by this save, whether or not it numbers it.
    const int escaneado = std::exchange(TmpValorRem, 0);
    // A number is chosen here only for a new note and with ConfIdRem on. If 57 was scanned, the
    // note takes 57 without a question; with 0 the user types it. A replacement keeps what
    // RemisionDeVenta gave it.
    if (remision.Reemplaza == 0 && sesion.ConfIdRem != 0) {
        if (escaneado != 0) {
            remision.Numero = escaneado;
        } else {
            const auto tecleado = numeroDeRemision();
            // Leaving the box abandons the save, and the sale stays on the screen.
            if (!tecleado)
                return;
            remision.Numero = *tecleado;
        }
    }
    int numero = 0;
    // On this exception the method returns before ReiniciarVentas, so the lines are still there
    // for another try. Other exceptions go on to the guard around the action.
    try {
        numero = GuardadoRemision(sesion.IdUsuario()).Guardar(remision);
    } catch (const core::EDocumentoNoGuardado& e) {
        ui::ShowMessage(text::u8(MensajeErrorDelProceso));
        ui::ShowMessage(QStringLiteral("EDocumentoNoGuardado Error generado en el proceso de venta. Mensaje: ") + e.Mensaje());
        return;
    }
    // Prints the number that Guardar returned, and only once the note is stored.
    ImprimirSinDetener([&] { ImprimeRemision(numero); });

    habilitarPantalla(true);
    TxtCodigo->setFocus();
    GroupBox1->hide();
    core::MostrarTeclado(false);
    ReiniciarVentas();
    raise();
    AcApartado->setEnabled(core::Activado(core::ModApartados));
}

void TFrmVentas::ImprimeRemision(int n)
{
    TDocumentosDeEnvio(core::Sesion()).ImprimirRemision(n, Chk2daRem->isChecked());
}

// Loads a stored note into the sale, or turns the lines on the screen into a new note with that
// number when none exists.
void TFrmVentas::CargarRemision(int RemNo)
{
    const TSesion& sesion = core::Sesion();
    const std::optional<TRemisionCargada> remision = LeerRemision(RemNo);
    if (!remision) {
        // Scanning 57 with goods on the screen, ConfRemAut at 1 and the action enabled leaves 57
        // in TmpValorRem, which guardarRemision then takes as the number. Otherwise the user is
        // told that the note does not exist.
        if (venta_.Totales().Total > 0 && sesion.ConfRemAut == 1 && AcRemision->isEnabled()) {
            // The lines on the screen become that note.
            TmpValorRem = RemNo;
            AcRemisionExecute();
        } else {
            ui::ShowMessage(text::u8(MsgNoExiste));
        }
        return;
    }
    // 0 means a note without a customer. If the customer cannot be read, the sale keeps the one it
    // had.
    if (remision->Cliente != 0)
        if (const auto cliente = LeerClienteVenta(QString::number(remision->Cliente))) {
            venta_.PonerCliente(*cliente);
            cargarCliente(*cliente);
        }
    if (remision->Vendedor != 0)
        GroupBox1->MostrarVendedor(remision->Vendedor);
    GroupBox1->PonerInfoExtra(remision->InfoExtra);
    venta_.CargarLineas(remision->Lineas);
    // From here on the sale carries the note's number, the value AcRemisionExecute looks at to ask
    // about replacing instead of saving.
    venta_.PonerRemision(RemNo);
    const TFormatoMonedero tarjeta{true, sesion.MonLonCod, sesion.MonPosIde, sesion.MonLonIde, sesion.MonIde};
    // InfoDescuento is read as a wallet card only if it fits the format built from the session's
    // settings; other text is passed over.
    if (EsTarjetaMonedero(tarjeta, remision->InfoDescuento)) {
        venta_.LeerMonedero(remision->InfoDescuento);
        mostrarMonedero();
    }
    // Comes last, so the totals reflect customer, lines and wallet together.
    mostrarTotales();
}

// ---- Branch transfers ----

void TFrmVentas::AcTraspasoExecute()
{
    AcTraspaso->setEnabled(false);
    const auto habilitar = qScopeGuard([this] { AcTraspaso->setEnabled(core::Activado(core::ModTraspasoSucursales)); });
    if (venta_.Lineas() == 0)
        return;
    // The dialog is created at first use and kept for later transfers. Its Sucursal and
    // SucursalSelNombre are read only after Elegir returned true.
    if (!FrmSelSucursal)
        FrmSelSucursal = new TFrmSelSucursal;
    if (!FrmSelSucursal->Elegir())
        return;
    const QString sucursal = FrmSelSucursal->SucursalSelNombre;
    int numero = 0;
    try {
        numero = GuardadoTraspaso(core::Sesion().IdUsuario()).Guardar(TraspasoDeVenta(venta_, FrmSelSucursal->Sucursal));
    } catch (const core::EDocumentoNoGuardado& e) {
        ui::ShowMessage(e.Mensaje());
        // A transfer that was not stored leaves the sale's lines in place; ReiniciarVentas is
        // reached only after a successful save.
        return;
    }
    ImprimirSinDetener([&] { TDocumentosDeEnvio(core::Sesion()).ImprimirTraspaso(numero, sucursal); });
    ReiniciarVentas();
    TxtCodigo->setFocus();
}
