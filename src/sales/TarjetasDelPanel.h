#pragma once

// The payment panel's card buttons over the card service: the terminal or the web gateway by the
// workstation's settings. The panel adds the approved entry; the screen shows the account digits
// and hands the vouchers and transaction Ids to the save.

#include "cards/CobroConTarjeta.h"
#include "sales/PanelDePagos.h"

#include <QList>
#include <functional>
#include <QString>

namespace zant::sales {

class TTarjetasDelPanel : public ICobroConTarjeta
{
public:
    // `clave`: the save key of the sale on the panel, under which each approved charge is
    // recorded in the workstation's journal (DiarioDeCobros.h) the moment it is approved.
    explicit TTarjetasDelPanel(cards::TEsperaDeCobro* espera = nullptr, std::function<QString()> clave = {})
        : cobro_(espera)
        , clave_(std::move(clave))
    {
    }

    // Whether the card buttons charge through the terminal or the gateway (else a card payment is
    // a plain entry of the panel).
    static bool Conectado();

    std::optional<TPago> Cobrar(TMetodoPago tipo, double cantidad) override;
    bool PermiteMasDelAdeudo() const override;

    // The last digits of the card of the last approved charge, for TxtCuenta; taken once.
    QString TomarCuenta();

    cards::TCobroConTarjeta& Cobro() { return cobro_; }
    const cards::TCobroConTarjeta& Cobro() const { return cobro_; }

private:
    cards::TCobroConTarjeta cobro_;
    std::function<QString()> clave_;
    QString cuenta_;
};

// How the workstation charges cards, as its charges are named: "Terminal" or "Pasarela".
QString MedioDeCobro();

// The card payments of `pagos` that reached the card (they carry the charge's reference) while
// no sale of them was stored: each is kept as a pending charge, so that the cashier and the
// manager can settle it with the bank. The notice for the cashier; empty when there is none.
QString RegistrarCobrosSinVenta(const QList<TPago>& pagos);

} // namespace zant::sales
