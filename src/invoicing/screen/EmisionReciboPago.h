#pragma once

// The run of a payment receipt from the "Pagos" tab (TimbradoFelPagos): the payment's invoiced
// notes read, the folio and the payment claimed, the content, the sealed document, the stamp, the
// stored receipt, then its files (QR bitmap with total 0, PDF of CFDI33Pagos.fr3, XML), the mail
// and the preview. What follows the commit may fail alone: the receipt stays stored.

#include "invoicing/cfdi/ReciboTimbrado.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "platform/net/ConnectionSettings.h"

#include <QString>

#include <functional>

namespace zant::report {
class Report;
}

namespace zant::invoicing {

struct TPeticionReciboPago
{
    int Pago = 0;    // the selected row's Id; 0: none selected
    int Cliente = 0; // the customer loaded in the tab
    QString Comentario;
    QDateTime Ahora; // invalid: now
};

class TEmisionReciboPago
{
public:
    TEmisionReciboPago();

    // The workstation whose claims and pending stamps this is; empty: this one.
    QString Equipo;
    net::ConnectionSettings ConexionCorreo;
    std::function<void(report::Report&)> Mostrar;

    TResultadoEmision Emitir(const TPeticionReciboPago& peticion);
    // At activation: stores the stamped receipts a failure or a kill left pending for this
    // workstation, asks the provider about the answers that were lost, and releases the claims
    // that never went out. Returns the receipts stored.
    int Recuperar();

    void Publicar(const TReciboAGuardar& recibo);

private:
    QString EquipoDeTrabajo() const;
    bool Guardar(TReciboAGuardar& recibo, const QString& timbrado);
};

} // namespace zant::invoicing
