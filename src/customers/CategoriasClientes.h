#pragma once

#include "products/CatalogoSencillo.h"

// "Categorías Clientes": the customer categories, edited in a grid. Created once at start-up and
// shown modally by the catalogue. A new row takes its number from counter kind 6 inside the
// save; a category goes even while customers have it: they keep its Id, and the
// customer catalogue shows their category empty until one is chosen.
class TFrmCategoriasClientes : public zant::products::TCatalogoSencillo
{
    Q_OBJECT

public:
    explicit TFrmCategoriasClientes(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
};

namespace zant::customers {

inline constexpr char PreguntaBorrarCategoria[] = "¿Estas seguro de querer borrar la categoría?";

} // namespace zant::customers

extern TFrmCategoriasClientes* FrmCategoriasClientes;
TFrmCategoriasClientes* frmCategoriasClientes();
