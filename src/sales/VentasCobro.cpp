// The sales screen's side of charging: "Aceptar" opens the payment panel (sales/PanelDeCobro.h)
// over the sale, and once "Cobrar" stored it the screen shows the last sale, prints its documents
// and starts the next one.

#include "sales/Ventas.h"

#include "cards/ConectorEVO.h"
#include "cards/LogEVO.h"
#include "core/Escritorio.h"
#include "core/Mercancias.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/DocumentosVenta.h"
#include "sales/Reconexion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace zant;
using namespace zant::sales;

// Wires the payment panel to the sales screen and handles both ends of a charge. AcCobrarExecute
// passes the sale through its checks and opens the panel; the panel works on the same venta_ and
// answers through signals, which enable or disable the screen, return the focus on cancelling, or
// deliver the stored sale to ventaGuardada. That method shows the figures, runs the documents
// hook, resets the screen and ends with the cash limit check, which can take the accept button
// away.
void TFrmVentas::construirPanelDePagos()
{
    // Both builders create the actions the panel receives, so they must run before its
    // constructor.
    const QList<TDocumentoDelPanel> documentos{construirRemision(), construirApartado()};
    GroupBox1 = new TPanelDeCobro(venta_, [this] { return IntentarReconexion(); }, documentos, this);
    GroupBox1->UsarAccionDeCliente(AcSeleccionarCliente);
    connect(GroupBox1, &TPanelDeCobro::PantallaHabilitada, this, &TFrmVentas::habilitarPantalla);
    connect(GroupBox1, &TPanelDeCobro::Cancelado, this, [this] { TxtCodigo->setFocus(); });
    connect(GroupBox1, &TPanelDeCobro::VentaGuardada, this, &TFrmVentas::ventaGuardada);
    // A default that can be replaced: IntentarReconexion passes whatever the member holds at that
    // moment. The wait grows with the attempt, so attempt 3 asks for 3 * 1000.
    PausaDeReconexion = [](int intento) {
        QApplication::processEvents();
        cards::EsperarSinEntradas(intento * 1000);
    };
}

TTarjetasDelPanel& TFrmVentas::Tarjetas()
{
    return GroupBox1->Tarjetas();
}

// GroupBox1 is not in the list, so the payment panel stays usable while the rest of the screen is
// disabled.
void TFrmVentas::habilitarPantalla(bool habilitada)
{
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Panel3),
                       static_cast<QWidget*>(SVTools)})
        w->setEnabled(habilitada);
}

void TFrmVentas::AcCobrarExecute()
{
    if (!AcCobrar->isEnabled())
        return;
    cards::GuardarLog(QStringLiteral("Presione Aceptar"));
    GroupBox1->RegistrarPagos();
    if (venta_.Lineas() <= 0)
        return;
    // A total of zero goes on only with its module active; otherwise the press ends without a
    // message.
    if (venta_.Totales().Total == 0 && !core::Activado(core::ModCobrarVentasEnCero))
        return;
    if (core::Sesion().ConfVenGraSubProds == 1) {
        if (const auto r = venta_.RevisarSubproductos()) {
            ui::ShowMessage(*r);
            TxtCodigo->setFocus();
            return;
        }
    }
    // The permissions are negated because the arguments say which floors to enforce. With selling
    // below cost allowed and selling below price 1 not allowed, the call receives false and true.
    // A returned text is the reason for refusing.
    if (const auto r = venta_.RevisarPisos(!core::Activado(core::ModVenderAbajoDelCosto),
                                           !core::Activado(core::ModVenderAbajoDelPrecio1))) {
        ui::ShowMessage(*r);
        return;
    }
    SvProdTools->hide();
    Edit4->hide();
    // Called by hand to lay the screen out again after hiding the tools, so resizeEvent must not
    // dereference its event.
    resizeEvent(nullptr);
    GroupBox1->Abrir();
}

void TFrmVentas::ventaGuardada(const TVenta& venta, const TVentaGuardada& guardada, const TResumenDePagos& resumen)
{
    const TSesion& s = core::Sesion();
    LblUltimoTotal->setText(QStringLiteral("Total: ") + text::FormatMoney(guardada.Total));
    // Dollars are converted at the session's rate before adding: 100 in cash plus 10 dollars at
    // 18.50 shows 285.
    LblUltimoPagado->setText(QStringLiteral("Pagado: ")
                             + text::FormatMoney(resumen.Efectivo + resumen.Dolares * s.ConfTipoCambio
                                                 + resumen.TarjetaDebito + resumen.TarjetaCredito + resumen.Cheque
                                                 + resumen.Transferencia));
    LblUltimoCambio->setText(text::FormatMoney(guardada.Cambio));
    core::MostrarTeclado(false);
    // Must come before ReiniciarVentas, since EmitirDocumentos still reads the note and invoice
    // choices from the panel.
    if (DocumentosDeLaVenta)
        DocumentosDeLaVenta(venta, guardada);
    ReiniciarVentas();
    cards::GuardarLog(QStringLiteral("Terminó proceso de venta."));
    TxtCodigo->setFocus();
    ChecaEfectivo();
    // The day's goods value: the sale is stored whatever becomes of it.
    try {
        core::SaveMercancias();
    } catch (const std::exception&) {
    }
}

void TFrmVentas::EmitirDocumentos(const TVenta& venta, const TVentaGuardada& guardada)
{
    TDatosDocumentoVenta datos;
    datos.Nota = guardada.Nota;
    datos.Cliente = venta.Cliente;
    datos.SinNota = GroupBox1->SinNota();
    datos.SegundaOpcion = GroupBox1->SegundaOpcion();
    datos.Factura = GroupBox1->Factura();
    datos.Credito = venta.Credito;
    // A sale without a wallet balance gives false and 0, which keeps it apart from a wallet whose
    // balance really is 0.
    datos.MonederoVisible = guardada.SaldoMonedero.has_value();
    datos.SaldoMonedero = guardada.SaldoMonedero.value_or(0);
    datos.MensajeRPM = venta.MensajeRPM;
    datos.MensajeEVO = venta.BoucherEVO;
    datos.PagoConTarjeta = std::any_of(venta.Pagos.begin(), venta.Pagos.end(),
                                       [](const TPago& pago) { return pago.EsTarjeta(); });
    try {
        TDocumentosVenta(core::Sesion()).Emitir(datos);
    } catch (const std::exception& e) {
        // The sale is stored: a printer fault is told, and the screen goes on to the next sale.
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
}

void TFrmVentas::ChecaEfectivo()
{
    const TSesion& s = core::Sesion();
    // A limit of 0 turns the check off. Here, and when no accumulated amount can be had, the
    // button keeps its present state.
    if (s.ConfLimiteEfectivo == 0)
        return;
    const std::optional<double> acumulado = EfectivoAcumulado(core::Sesion().IdUsuario());
    if (!acumulado)
        return;
    // The limit itself is still allowed: with 5000, an accumulated 5000 shows the button and
    // 5000.01 hides it. It returns when a later check, such as the one after a withdrawal, finds
    // the amount within the limit.
    if (*acumulado > s.ConfLimiteEfectivo) {
        ui::ShowMessage(QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!"));
        BtnAceptar->hide();
    } else {
        BtnAceptar->show();
    }
}

bool TFrmVentas::IntentarReconexion()
{
    QApplication::processEvents();
    return ReconectarBases(PausaDeReconexion);
}
