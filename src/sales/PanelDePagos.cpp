/*
 * Keeps the payments of one sale and the balance that follows from them, which is negative while
 * money is owed. Steps that change the list or the debt end by recomputing the balance, and later
 * checks read it through Adeudo() or directly. A step answers a message when refused and nothing
 * when it went through. Credit comes before a plan: turning credit on drops the plan chosen
 * earlier.
 */
#include "sales/PanelDePagos.h"

#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

namespace zant::sales {

TPanelDePagos::TPanelDePagos(double total, const TAjustesDeCobro& ajustes)
    : total_(total)
    , ajustes_(ajustes)
    , balance_(-total)
{
}

void TPanelDePagos::recalcular()
{
    // Interest counts only with both credit and a plan; a plan chosen while credit is off leaves
    // the debt at the plain total.
    const double adeudo = credito_ && plan_ ? plan_->TotalConIntereses : total_;
    balance_ = sales::Balance(pagos_, ajustes_.TipoDeCambio, adeudo);
}

void TPanelDePagos::agregar(TMetodoPago tipo, const QString& importe, const QString& referencia)
{
    pagos_.append({tipo, importe, referencia});
}

TRechazo TPanelDePagos::AgregarPago(TMetodoPago tipo, const QString& texto, double saldoMonedero)
{
    // Only an empty text or exactly "0" counts as not typed; "0.00" is a typed amount.
    const bool tecleado = !texto.isEmpty() && texto != QLatin1String("0");
    if (!tecleado && ajustes_.CantidadPagada && tipo != TMetodoPago::ZTNil)
        return text::u8("Por favor captura la cantidad pagada, gracias!");
    double cantidad = 0;
    if (tecleado && !text::TryStrToFloat(texto, cantidad))
        return QStringLiteral("'%1' no es una cantidad válida, gracias!").arg(texto);
    const double adeudo = Adeudo();
    switch (tipo) {
    case TMetodoPago::ZTNil: break;
    // The entry is kept in dollars: 100 owed at a rate of 20 is stored as "5.00".
    case TMetodoPago::ZTDolares:
        if (tecleado)
            agregar(tipo, texto);
        else if (adeudo > 0)
            agregar(tipo, text::FormatFloat(QStringLiteral("0.00"), adeudo / ajustes_.TipoDeCambio));
        break;
    case TMetodoPago::ZTTarjetaDebito:
    case TMetodoPago::ZTTarjetaCredito:
        // A charge the connector did not approve also answers nothing, so the code falls through
        // to the recalculation with the list unchanged.
        if (TRechazo r = tarjeta(tipo, tecleado, cantidad, texto))
            return r;
        break;
    case TMetodoPago::ZTMonedero: {
        const double pago = tecleado ? cantidad : adeudo;
        if (!tecleado && adeudo <= 0)
            break;
        // A typed amount is held to what is owed, an untyped one to the total without interest:
        // with total 1000 and a credit plan of 1200, leaving the box empty asks for 1200 and is
        // refused.
        if (tecleado ? pago > adeudo : pago > total_)
            return text::u8("La cantidad pagada con monedero electrónico, no puede exceder el total de la venta, gracias!");
        if (saldoMonedero < pago)
            return text::u8("La cantidad ingresada supera el saldo del monedero electrónico!");
        agregar(tipo, tecleado ? texto : text::FloatToStr(pago));
        break;
    }
    default:
        if (tecleado)
            agregar(tipo, texto);
        else if (adeudo > 0)
            agregar(tipo, text::FloatToStr(adeudo));
        break;
    }
    recalcular();
    return std::nullopt;
}

TRechazo TPanelDePagos::tarjeta(TMetodoPago tipo, bool tecleado, double cantidad, const QString& texto)
{
    const double adeudo = Adeudo();
    // Nothing typed charges what is still owed; with nothing owed there is nothing to charge.
    if (!tecleado && adeudo <= 0)
        return std::nullopt;
    if (!conector_) {
        agregar(tipo, tecleado ? texto : text::FloatToStr(adeudo));
        return std::nullopt;
    }
    const double importe = tecleado ? cantidad : adeudo;
    // Both sides are rounded first, so a floating-point residue in the balance does not refuse a
    // charge for the exact debt.
    if (!conector_->PermiteMasDelAdeudo() && text::roundHalfEven2(importe) > text::roundHalfEven2(adeudo))
        return text::u8("No puedes cobrar una cantidad mayor al total con tarjeta!");
    // The entry stored is the one the connector returns, not the amount asked for. From here on
    // Cancelar refuses, as nothing sets the flag back.
    if (const auto aprobado = conector_->Cobrar(tipo, importe)) {
        pagos_.append(*aprobado);
        puedeCancelar_ = false;
    }
    return std::nullopt;
}

TRechazo TPanelDePagos::EliminarPago(int indice)
{
    if (indice < 0 || indice >= pagos_.size())
        return std::nullopt;
    // With a connector set this covers every card entry, also one recorded before it was set.
    if (conector_ && pagos_[indice].EsTarjeta())
        return text::u8("No puedes eliminar un pago con tarjeta, gracias!");
    pagos_.removeAt(indice);
    recalcular();
    return std::nullopt;
}

TRechazo TPanelDePagos::Cancelar()
{
    if (!puedeCancelar_)
        return text::u8("Ya no puedes cancelar la venta, ya que tiene un pago con tarjeta!");
    pagos_.clear();
    credito_ = false;
    plan_.reset();
    balance_ = -total_;
    return std::nullopt;
}

TRechazo TPanelDePagos::ActivarCredito(const TCreditoDelCliente& c, const QDateTime& ahora)
{
    // Switching off first leaves credit off on each refusal below and takes an old plan's interest
    // out of the balance that the limit check uses.
    DesactivarCredito();
    if (!c.PermisoCredito)
        return text::u8("NO tienes el permiso de vender a crédito, gracias!");
    if (c.Cliente == 0)
        return text::u8("Por favor, selecciona un cliente! Gracias!");
    if (ExcedeLimiteDeCredito(c.SaldoAbierto, balance_, c.LimiteCredito))
        return text::u8("Con el total de esta nota, el cliente excede su límite de crédito, Gracias!");
    if (!c.TieneCredito)
        return text::u8("El cliente seleccionado, no cuenta con crédito! Gracias!");
    if (VencidaDeMas(c.PrimeraSinPagar, ajustes_.DiasCreditoTolerados, ahora))
        return text::u8("El cliente tiene una nota vencida mas de lo permitido, no es posible venderle a crédito, Gracias!");
    // A balance of exactly 0 passes here, but Cobrar refuses it while credit is on.
    if (balance_ > 0)
        return text::u8("Por favor asegurate de que has seleccionado un cliente y que hay saldo a deber, gracias!");
    // The balance needs no recalculation: the plan was just cleared, so the debt is the plain
    // total either way.
    credito_ = true;
    return std::nullopt;
}

void TPanelDePagos::DesactivarCredito()
{
    credito_ = false;
    plan_.reset();
    recalcular();
}

TPlanConIntereses TPanelDePagos::ElegirPlan(double intereses, double enganche)
{
    // Interest is worked out on the whole total, not on the rest left after payments.
    plan_ = PlanConIntereses(total_, intereses, enganche);
    // What is owed includes the interest from now on, also when no payment follows: the credit
    // entries then hold the whole note, interest included.
    recalcular();
    return *plan_;
}

void TPanelDePagos::QuitarPlan()
{
    plan_.reset();
    recalcular();
}

TRechazo TPanelDePagos::Cobrar(const TCreditoDelCliente& cliente, bool mercadotecnia, bool vendedor, bool& bancos,
                               bool cuentaBanco, const QDateTime& ahora, const QString& texto)
{
    // Once credit is granted here, the bank setting and the cash step below no longer apply.
    if (balance_ < 0 && ajustes_.CreditoAutomatico && !credito_) {
        if (cliente.Cliente == 0)
            return text::u8("Debes de seleccionar primero al cliente! Gracias!");
        // A refused credit stops the charge: the unpaid rest is not taken as cash.
        if (TRechazo r = ActivarCredito(cliente, ahora))
            return r;
    }
    if (ajustes_.ForzarMercadotecnia && !mercadotecnia)
        return text::u8("Por favor selecciona el medio por el cual el cliente se entero de nuestra empresa!");
    if (ajustes_.SiempreVendedor && !vendedor)
        return text::u8("Por favor selecciona el vendedor, gracias!");
    if (ajustes_.SiempreBancos && !credito_) {
        if (cliente.Cliente == 0)
            return text::u8("Por favor selecciona un cliente, Gracias!");
        // Written to the caller's variable, so it stays on even when the next check refuses.
        bancos = true;
    }
    if (bancos && !cuentaBanco)
        return text::u8("Por favor selecciona la cuenta de banco");
    if (credito_ && balance_ >= 0)
        return text::u8("No hay saldo pendiente para enviar a crédito, por favor checa lo capturado, gracias!");
    // With 60 paid of 100 and nothing typed, this adds 40 in cash, unless the settings demand a
    // typed amount.
    if (balance_ < 0 && !credito_)
        return AgregarPago(TMetodoPago::ZTEfectivo, texto);
    return std::nullopt;
}

} // namespace zant::sales
