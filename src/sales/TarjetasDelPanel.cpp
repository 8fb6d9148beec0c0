/*
 * Connects the payment panel to the card service: it charges, journals the approved charge and
 * turns it into a panel payment. When the sale is not stored afterwards, RegistrarCobrosSinVenta
 * keeps its card charges as pending.
 */
#include "sales/TarjetasDelPanel.h"

#include "cards/AjustesTarjetas.h"
#include "cards/CobroConTarjeta.h"
#include "platform/db/DbError.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "sales/DiarioDeCobros.h"

#include <utility>

namespace zant::sales {

bool TTarjetasDelPanel::Conectado()
{
    return cards::ViaDeCobro() != cards::TViaDeCobro::EntradaSimple;
}

// Gives no payment when the charge is not approved, and then leaves the account digits of the
// earlier charge as they were.
std::optional<TPago> TTarjetasDelPanel::Cobrar(TMetodoPago tipo, double cantidad)
{
    const cards::TBotonTarjeta boton =
        tipo == TMetodoPago::ZTTarjetaDebito ? cards::TBotonTarjeta::Debito : cards::TBotonTarjeta::Credito;
    // The panel hands what is to be charged, typed or owed; the service checks it against the same
    // owed amount.
    const auto aprobado = cobro_.Cobrar(boton, text::FloatToStr(cantidad), cantidad);
    if (!aprobado)
        return std::nullopt;
    // Without a key function nothing is journalled. The note is made before the payment is
    // returned, so it exists even if the sale is never saved.
    if (clave_) {
        try {
            AnotarCobroAprobado({MedioDeCobro(), aprobado->Referencia, aprobado->Importe}, clave_());
        } catch (const db::DbError& e) {
            // The charge is approved and goes on into the sale; the cashier knows it is not journalled.
            ui::ShowMessage(QStringLiteral("No se pudo anotar el cobro con tarjeta en esta estación: ") + e.message());
        }
    }
    cuenta_ = aprobado->Cuenta;
    // The kind comes from the approval, not from the button pressed: a charge begun as credit can
    // return as debit.
    return TPago{aprobado->Debito ? TMetodoPago::ZTTarjetaDebito : TMetodoPago::ZTTarjetaCredito, aprobado->ImporteTexto,
                 aprobado->Referencia};
}

bool TTarjetasDelPanel::PermiteMasDelAdeudo() const
{
    return cards::LeerAjuste(QLatin1String(cards::AjustePagoNoExacto)) == QLatin1String("1");
}

QString TTarjetasDelPanel::TomarCuenta()
{
    // The digits are cleared as they are handed over, so a second call gives an empty text.
    return std::exchange(cuenta_, QString());
}

QString MedioDeCobro()
{
    return cards::ViaDeCobro() == cards::TViaDeCobro::Pasarela ? QStringLiteral("Pasarela") : QStringLiteral("Terminal");
}

QString RegistrarCobrosSinVenta(const QList<TPago>& pagos)
{
    const QString medio = MedioDeCobro();
    QStringList cobros;
    for (const TPago& pago : pagos) {
        // A card payment without a reference was entered by hand and never went through the
        // service, so there is nothing to settle.
        if (!pago.EsTarjeta() || pago.Referencia.isEmpty())
            continue;
        cards::RegistrarCobroPendiente({medio, pago.Referencia, QString(), pago.Cantidad()});
        cobros << QStringLiteral("%1 (referencia %2)").arg(text::FormatMoney(pago.Cantidad()), pago.Referencia);
    }
    // Cash or plain entries alone leave the list empty, and the caller gets no notice.
    if (cobros.isEmpty())
        return {};
    return QStringLiteral("La venta no se guardó y ya se cobró con tarjeta: %1. Quedó registrado como cobro pendiente; "
                          "verifícalo con el banco antes de volver a cobrarlo, gracias!")
        .arg(cobros.join(QStringLiteral(", ")));
}

} // namespace zant::sales
