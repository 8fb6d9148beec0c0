#pragma once

// The payment panel's rules without its widgets: the payment list, the balance, adding a payment
// of each kind, the credit switch's checks, the plan and the checks of "Cobrar". The panel on the
// sales screen shows what this holds and the messages it answers.

#include "sales/ReglasDeCobro.h"
#include "sales/ReglasDeCredito.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zant::sales {

// Charges a card through the terminal or the web gateway: the approved payment, or none after
// the connector has told the user why. Until a connector is set, card payments are recorded as
// typed.
class ICobroConTarjeta
{
public:
    virtual ~ICobroConTarjeta() = default;
    virtual std::optional<TPago> Cobrar(TMetodoPago tipo, double cantidad) = 0;
    // Whether an approved charge may exceed what is owed.
    virtual bool PermiteMasDelAdeudo() const = 0;
};

// What a step of the panel answers: empty when it went through, else the message to show.
using TRechazo = std::optional<QString>;

// The customer's credit standing, read by the screen when the credit switch is turned on.
struct TCreditoDelCliente
{
    bool PermisoCredito = false; // core::ModVenderACredito
    int Cliente = 0;             // 0 = none chosen
    bool TieneCredito = false;
    double LimiteCredito = 0;
    double SaldoAbierto = 0;
    std::optional<QDateTime> PrimeraSinPagar; // due date of the unpaid entry due first
};

// What "Cobrar" checks besides the balance.
struct TAjustesDeCobro
{
    bool CantidadPagada = false;   // the amount paid must be typed
    bool CreditoAutomatico = false;
    bool ForzarMercadotecnia = false;
    bool SiempreVendedor = false;
    bool SiempreBancos = false;
    int DiasCreditoTolerados = 0;
    double TipoDeCambio = 0;
};

class TPanelDePagos
{
public:
    TPanelDePagos(double total, const TAjustesDeCobro& ajustes);

    // Adds a payment of `tipo` from the amount box's text ("" or "0" = nothing typed: what is
    // still owed). `saldoMonedero`: the card's balance for a wallet payment.
    TRechazo AgregarPago(TMetodoPago tipo, const QString& texto, double saldoMonedero = 0);
    // Removes an entry; approved card payments stay while a connector charges cards.
    TRechazo EliminarPago(int indice);
    // "Cancelar" of the panel: refused once a card payment was approved.
    TRechazo Cancelar();

    // The credit switch turned on: its checks, in order. On a refusal the switch stays off.
    TRechazo ActivarCredito(const TCreditoDelCliente& cliente, const QDateTime& ahora);
    void DesactivarCredito();
    // A plan other than "Un Solo Pago"; its down payment is what the amount box receives.
    TPlanConIntereses ElegirPlan(double intereses, double enganche);
    void QuitarPlan();

    // "Cobrar": its checks; when they pass, an unpaid rest without credit is added as cash and the
    // sale may be saved (the amount box's `texto`, when typed, is that cash). `mercadotecnia`,
    // `vendedor`, `cuentaBanco`: whether each was chosen. `bancos` may be switched on by the shop's
    // setting.
    TRechazo Cobrar(const TCreditoDelCliente& cliente, bool mercadotecnia, bool vendedor, bool& bancos,
                    bool cuentaBanco, const QDateTime& ahora, const QString& texto = {});

    void PonerConector(ICobroConTarjeta* conector) { conector_ = conector; }

    const QList<TPago>& Pagos() const { return pagos_; }
    double Total() const { return total_; }
    double Balance() const { return balance_; }
    double Adeudo() const { return balance_ < 0 ? -balance_ : 0; }
    bool Credito() const { return credito_; }
    std::optional<TPlanConIntereses> Plan() const { return plan_; }
    bool PuedeCancelar() const { return puedeCancelar_; }
    // "Cobrar" is enabled.
    bool CobroHabilitado() const { return credito_ || balance_ >= 0 || !ajustes_.CantidadPagada; }

private:
    void recalcular();
    void agregar(TMetodoPago tipo, const QString& importe, const QString& referencia = {});
    TRechazo tarjeta(TMetodoPago tipo, bool tecleado, double cantidad, const QString& texto);

    double total_;
    TAjustesDeCobro ajustes_;
    QList<TPago> pagos_;
    double balance_;
    bool credito_ = false;
    std::optional<TPlanConIntereses> plan_;
    bool puedeCancelar_ = true;
    ICobroConTarjeta* conector_ = nullptr;
};

} // namespace zant::sales
