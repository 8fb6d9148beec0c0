#pragma once

// Storing a physical count as one document: its number (counter kind 23), header, lines and,
// when the shop corrects stock from counts, a stock movement and an adjustment line per
// difference. A failed write leaves none of it and gives the number back.

#include "backoffice/inventory/InventarioFisicoEnCurso.h"

namespace zant::backoffice {

inline constexpr char TipoAjustePorInventario[] = "Ajuste por Inventario Físico";

struct TInventarioFisico
{
    int Almacen = 0;                                // 0 is the principal warehouse
    QString NombreAlmacen = QStringLiteral("Principal"); // stored in the header, not the Id
    QList<TLineaInventario> Lineas;
    bool AjustarExistencias = false;                // ConfAjustesAuto = 1
};

// The count's number. Throws core::EDocumentoNoGuardado with the message for the user.
int GuardarInventarioFisico(const TInventarioFisico& inventario, int usuario);

} // namespace zant::backoffice
