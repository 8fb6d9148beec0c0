#pragma once

// The writes of the layaway window and its payment history: a payment, a pay-off (the sale note
// with its lines, the payment and the stock that leaves now), a cancelled layaway, a product
// taken out of one and a cancelled payment. Each is one transaction that reads the layaway
// afresh inside it, so two tills never lose or double a payment, and is tried again whole while
// the database is busy. A refusal (text::Refusal) comes before the first write. It shows no
// dialog; printing follows the commit.

#include <QString>

namespace zant::cashdesk {

// The payment kinds of the layaway window.
enum class TFormaDeAbono { Efectivo, TarjetaDebito, TarjetaCredito, Transferencia, Monedero };

// The pay-off's sale note's MetodoPago of that kind.
QString MetodoPagoDeAbono(TFormaDeAbono forma);

struct TLiquidacion
{
    int Nota = 0; // the sale note made
    int Pago = 0; // the pay-off's payment row
    double Restante = 0;
};

class GuardadoApartados
{
public:
    // `usuario`: who operates; `existenciaAlPagar`: ConfExistenciaApartados = 1 (the stock leaves
    // at the pay-off, so the layaway's own lines never took it).
    GuardadoApartados(int usuario, bool existenciaAlPagar);

    // A payment below what is still owed; returns the payment's number. `monedero`: the wallet
    // card charged by TFormaDeAbono::Monedero.
    int Abonar(int apartado, double importe, TFormaDeAbono forma, const QString& monedero = {}) const;
    // The rest paid: the sale note of the whole layaway and the payment of the rest.
    TLiquidacion PagarTotalmente(int apartado, TFormaDeAbono forma, const QString& monedero = {}) const;
    // The layaway deleted, its lines kept among the cancelled ones and its stock given back.
    void Cancelar(int apartado) const;
    // One line of layaway `apartado` (its Id in tbl_app_kardexapartados) taken out.
    void EliminarProducto(int apartado, int linea) const;
    // A payment taken back: the layaway owes it again; a pay-off's note goes into the cancelled
    // tables with the stock it took; a wallet payment goes back to the wallet.
    void CancelarPago(int pago) const;

private:
    int usuario_;
    bool existenciaAlPagar_;
};

} // namespace zant::cashdesk
