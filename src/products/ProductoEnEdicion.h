#pragma once

// What the small windows of the product catalogue (SAT key and unit pickers, cost history) read
// of the product being edited and write back into it. The catalogue screen implements it; the
// windows take it as their Padre.

#include <QString>

namespace zant::products {

class TProductoEnEdicion
{
public:
    virtual ~TProductoEnEdicion() = default;
    // The Id of the product shown (0: none).
    virtual int ProductoActual() const = 0;
    // The key into TxtClaveSAT and its description into LblClaveSAT.
    virtual void PonerClaveSAT(const QString& clave, const QString& descripcion) = 0;
    // ClaveUnidad into LblClaveUnidad and its name into LblNombreUnidad.
    virtual void PonerUnidadSAT(const QString& clave, const QString& nombre) = 0;
};

} // namespace zant::products
