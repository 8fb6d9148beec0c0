#pragma once

// A shop that makes what it sells: product F (stock 3) with its bill of materials M1 2.5, M2 0.5
// and M3 4 per unit, product G without a bill, the inventory registrar's screens and finders, and
// the product finder the screens open.

#include "products/BuscaProductos.h"
#include "products/ProductosFixture.h"

#include <QString>

#include <memory>

namespace zant::test {

inline constexpr int ProductoF = 1;
inline constexpr int ProductoG = 2;

class ProduccionFixture : public ProductosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Material(int id, const QString& nombre, int categoria = 0, const QString& barras = {},
                  const QString& interno = {});
    void MaterialDe(int producto, int material, double cantidad);
    double Existencia(int producto);

    std::unique_ptr<TFrmBuscaProductos> buscador;
};

// The product finder's choice by code, as the user types it in the code box and presses Enter.
void ElegirEnElBuscador(class DialogScript& script, const QString& codigo);

} // namespace zant::test
