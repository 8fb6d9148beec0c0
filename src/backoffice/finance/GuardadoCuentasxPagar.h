#pragma once

// The payments of payable documents, each one document: the payment row and the document's new
// balance land in one commit, or nothing does. The balance is read again inside the transaction,
// so that two workstations paying the same document never pay more than it owes. No dialog.

#include <QDateTime>
#include <QString>

namespace zant::backoffice {

inline constexpr const char* MensajeCantidadMayorAlSaldo = "La cantidad es mayor al saldo del documento, gracias";

// A payment about to be stored; `ProveedorNom` is the supplier's name as the screen shows it.
struct TPagoCuentaxPagar
{
    qint64 Cuenta = 0;
    QDateTime Fecha;
    QString ProveedorNom;
};

class GuardadoCuentasxPagar
{
public:
    // A payment of part of the balance; the document is paid when the payment takes it to 0.
    // Refuses (text::Refusal, MensajeCantidadMayorAlSaldo) an amount above the balance; nothing is
    // then written. Returns the payment's number.
    static qint64 Abonar(const TPagoCuentaxPagar& pago, double cantidad);
    // A payment of the whole balance as it stands when stored (0 for a document a return took to
    // 0); the document is paid. Returns the payment's number.
    static qint64 PagarTotalmente(const TPagoCuentaxPagar& pago);
    // Deletes the payment and opens its document again with the amount back on its balance, even
    // when other payments remain. A payment already cancelled elsewhere changes nothing.
    static void CancelarPago(qint64 pago);
};

} // namespace zant::backoffice
