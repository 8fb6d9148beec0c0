#pragma once

// The save of a sale, as one document: the note number, the running cash, the header, the lines
// with their stock movements and stock notices, the cloud queue row, the links of a delivery
// note or work order, the credit entries, the wallet, the bank deposit and the extra data land
// in one commit on the main and the companion database, or nothing does. It shows no dialog.

#include "sales/Venta.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace zant::sales {

// A sale that was not stored. Nothing of it was written and no number was used, so the cashier
// may charge it again; the message says so and names the step that failed.
class EVentaNoGuardada : public std::runtime_error
{
public:
    explicit EVentaNoGuardada(const QString& mensaje);
    QString Mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// Reconnects the main and the companion connections; true when both are open again.
using TReconexion = std::function<bool()>;

class GuardadoVenta
{
public:
    // `usuario`: who sells. `reconectar`: called when a connection is lost during the save; the
    // whole save is tried again when it reconnects.
    explicit GuardadoVenta(int usuario, TReconexion reconectar = {});

    // Stores the sale. A busy database is waited for: the whole transaction is tried again, a
    // few times with growing pauses. Throws EVentaNoGuardada.
    TVentaGuardada Guardar(const TVenta& venta) const;

    // The step being written when the last save failed ("3925" the header, "4346" a line's
    // stock, …); empty before the first.
    QString UltimoPaso() const { return paso_; }

private:
    TVentaGuardada escribir(const TVenta& venta) const;

    int usuario_;
    TReconexion reconectar_;
    mutable QString paso_;
};

} // namespace zant::sales
