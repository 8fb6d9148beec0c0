#pragma once

// The save of a delivery of goods a sale left pending: its number (counter 22), header, one line
// per delivered quantity, each sale line's pending quantity lowered and, when the sale left the
// stock to the delivery, the goods out of stock. One commit; each line's pending quantity is read
// again inside, so two windows never hand over the same goods twice. It shows no dialog.

#include <QList>
#include <QString>

namespace zant::customers {

inline constexpr char MensajeCantidadMayor[] = "La cantidad capturada es mayor a la disponible!";
inline constexpr char MensajeSinProductosParaEntrega[] = "No hay productos seleccionados para entrega!";

// One row of the goods to deliver: the sale line (tbl_app_kardex.Id) and the quantity.
struct TRenglonDeEntrega
{
    int KardexId = 0;
    double Cantidad = 0;
};

struct TEntregaGuardada
{
    int Id = 0;
    int Nota = 0;
};

class GuardadoEntrega
{
public:
    // `descontarExistencia`: ConfDescontarPendiente is "1", so a sale left pending kept its stock
    // and the delivery takes it out; otherwise the sale took it and the delivery moves none.
    GuardadoEntrega(int usuario, bool descontarExistencia);

    // Records the delivery against the note of the rows' sale lines. Refuses (text::Refusal),
    // before anything is written, no rows, a quantity of 0 or less, a quantity above what is
    // still pending (MensajeCantidadMayor) and rows of two notes. Throws core::EDocumentoNoGuardado.
    TEntregaGuardada Guardar(const QList<TRenglonDeEntrega>& renglones) const;

private:
    int usuario_;
    bool descontarExistencia_;
};

} // namespace zant::customers
