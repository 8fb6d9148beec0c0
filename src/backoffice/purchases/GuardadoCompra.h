#pragma once

// The save of a purchase, as one document: the header with its number, the lines with the
// products' new cost and prices and their history, the stock entering the warehouse, the payable
// of a purchase on credit or the expense of a cash one, and the lots captured for it land in one
// commit, or nothing does. It shows no dialog.

#include "backoffice/purchases/Compra.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::backoffice {

inline constexpr const char* MensajeCompraExistente = "La compra ya existe, por favor verifícalo, gracias!";
inline constexpr const char* MensajeDocumentoNoEntero =
    "El documento de una compra a crédito debe ser un número entero, gracias!";
inline constexpr const char* ModuloCapturaDeCompras = "Captura de Compras";

// Whether a purchase of `proveedor` with that document is stored: of that series (as typed, also
// empty), or of any series when none is given.
bool CompraExistente(const QSqlDatabase& cnn, int proveedor, const QString& documento,
                     const std::optional<QString>& serie);

class GuardadoCompra
{
public:
    // `usuario`: who captures the purchase.
    explicit GuardadoCompra(int usuario);

    // Stores the purchase and returns its number. Refuses (text::Refusal), before anything is
    // written, a purchase on credit whose document is not a whole number, and a supplier's
    // document already stored (checked again inside the transaction, so that two workstations
    // saving it land it once). Throws core::EDocumentoNoGuardado when the database refuses it;
    // nothing of it is then written and no number is used.
    int Guardar(const TCompra& compra) const;

private:
    int usuario_;
};

} // namespace zant::backoffice
