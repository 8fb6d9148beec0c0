#include "sales/TarjetasDelPanel.h"

#include "cards/AjustesTarjetas.h"
#include "platform/text/Delphi.h"

#include <utility>

namespace zant::sales {

bool TTarjetasDelPanel::Conectado()
{
    return cards::ViaDeCobro() != cards::TViaDeCobro::EntradaSimple;
}

std::optional<TPago> TTarjetasDelPanel::Cobrar(TMetodoPago tipo, double cantidad)
{
    const cards::TBotonTarjeta boton =
        tipo == TMetodoPago::ZTTarjetaDebito ? cards::TBotonTarjeta::Debito : cards::TBotonTarjeta::Credito;
    // The panel hands what is to be charged, typed or owed; the service checks it against the same
    // owed amount.
    const auto aprobado = cobro_.Cobrar(boton, text::FloatToStr(cantidad), cantidad);
    if (!aprobado)
        return std::nullopt;
    cuenta_ = aprobado->Cuenta;
    return TPago{aprobado->Debito ? TMetodoPago::ZTTarjetaDebito : TMetodoPago::ZTTarjetaCredito, aprobado->ImporteTexto,
                 aprobado->Referencia};
}

bool TTarjetasDelPanel::PermiteMasDelAdeudo() const
{
    return cards::LeerAjuste(QLatin1String(cards::AjustePagoNoExacto)) == QLatin1String("1");
}

QString TTarjetasDelPanel::TomarCuenta()
{
    return std::exchange(cuenta_, QString());
}

} // namespace zant::sales
