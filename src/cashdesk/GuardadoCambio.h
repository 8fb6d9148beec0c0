#pragma once

// An exchange of goods stored whole: its number (counter 18), header and lines, the returned
// goods into warehouse 0 and the taken ones out of it, the sale note that carries the difference
// in cash (with its cloud row when the shop sends sales), and the voucher's number when the shop
// owes the customer and prints vouchers. One transaction; it shows no dialog.

#include "cashdesk/CambioDeMercancia.h"

namespace zant::cashdesk {

struct TCambioGuardado
{
    int Id = 0;   // the exchange
    int Nota = 0; // its sale note
    int Vale = 0; // the voucher's number; 0 without one
};

class GuardadoCambio
{
public:
    // `nubeVentas`: ConfNubeVentas is "1"; `valeCambio`: ConfValeCambio is "1".
    GuardadoCambio(int usuario, double tipoDeCambio, bool nubeVentas, bool valeCambio);

    // Throws text::Refusal(MensajeCambioVacio) for an exchange without products, or
    // core::EDocumentoNoGuardado.
    TCambioGuardado Guardar(const TCambioDeMercancia& cambio) const;

private:
    int usuario_;
    double tipoDeCambio_;
    bool nubeVentas_;
    bool valeCambio_;
};

} // namespace zant::cashdesk
