#pragma once

// The save of a sale, as one document: the note number, the running cash, the header, the lines
// with their stock movements and stock notices, the cloud queue row, the links of a delivery
// note or work order, the credit entries, the wallet, the bank deposit and the extra data land
// in one commit on the main and the companion database, or nothing does. It shows no dialog.

#include "core/GuardadoDeDocumento.h"
#include "sales/Venta.h"

#include <functional>

namespace zant::sales {

// A sale that was not stored. Nothing of it was written and no number was used, so the cashier
// may charge it again; the message says so and names the step that failed ("3925" the header,
// "4346" a line's stock, …; also Paso()).
using EVentaNoGuardada = core::EDocumentoNoGuardado;

// Reconnects the main and the companion connections; true when both are open again.
using TReconexion = std::function<bool()>;

class GuardadoVenta
{
public:
    // `usuario`: who sells. `reconectar`: called when a connection is lost during the save; the
    // whole save is tried again when it reconnects.
    explicit GuardadoVenta(int usuario, TReconexion reconectar = {});

    // Stores the sale. A busy database is waited for: the whole transaction is tried again, a
    // few times with growing pauses. Throws EVentaNoGuardada, or core::EResultadoIncierto when the
    // commit's answer was lost and the database could not be asked. `clave`: the key to store it
    // under (empty: one of its own). `incierto`: an earlier save under that key ended with its
    // outcome unknown; when it was stored, the stored sale is returned and nothing is written.
    TVentaGuardada Guardar(const TVenta& venta, const QString& clave = {}, bool incierto = false) const;

private:
    int usuario_;
    TReconexion reconectar_;
};

} // namespace zant::sales
