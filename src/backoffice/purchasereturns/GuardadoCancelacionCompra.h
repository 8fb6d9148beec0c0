#pragma once

// The cancellation of a stored purchase, as one document: its goods leave the purchase's
// warehouse line by line with a stock record each, its lines are copied to the cancelled lines,
// and its lines, header and payable are deleted; all in one commit, or nothing. What the purchase
// also did stays as it is: the products' cost and prices and their history, the expense of a cash
// purchase, its lots, and the payments made against its payable. It shows no dialog.

namespace zant::backoffice {

inline constexpr char MensajeCompraInexistente[] =
    "La compra ya no existe, posiblemente se canceló desde otra estación. Gracias!";
// The stock record's kind of both a cancellation and a return to the supplier.
inline constexpr char TipoCancelacionDeCompra[] = "Cancelación";

class GuardadoCancelacionCompra
{
public:
    // `usuario`: who cancels.
    explicit GuardadoCancelacionCompra(int usuario);

    // Cancels the purchase N. The purchase is read inside the transaction: one that is no longer
    // stored (another workstation cancelled it) is refused (text::Refusal) and nothing changes.
    // Throws core::EDocumentoNoGuardado when the database refuses it; nothing is then written.
    void Cancelar(int compra) const;

private:
    int usuario_;
};

} // namespace zant::backoffice
