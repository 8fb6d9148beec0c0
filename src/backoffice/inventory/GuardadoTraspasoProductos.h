#pragma once

// Turning stock of one product into stock of another in the principal warehouse (one box off,
// twelve pieces on) as one document: both movements through the stock service and a journal line
// of each in tbl_app_kardexajustes. A failed write leaves neither.

#include <QString>

namespace zant::backoffice {

inline constexpr char TipoTraspasoEntreProductos[] = "Traspasos entre productos";

struct TLadoDeConversion
{
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0; // as typed, positive: the origin's is taken off
};

// Throws core::EDocumentoNoGuardado with the message for the user.
void GuardarTraspasoProductos(const TLadoDeConversion& origen, const TLadoDeConversion& destino);

} // namespace zant::backoffice
