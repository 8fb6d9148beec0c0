#pragma once

#include "products/CatalogoSencillo.h"

#include <QSqlDatabase>

// "Categorías Clientes": the customer categories, edited in a grid. Created once at start-up and
// shown modally by the catalogue. A new row takes its number from counter kind 6 inside the
// save; a category goes even while customers have it.
class TFrmCategoriasClientes : public zant::products::TCatalogoSencillo
{
    Q_OBJECT

public:
    explicit TFrmCategoriasClientes(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void Borrar(const QSqlDatabase& cnn) override;
};

namespace zant::customers {

inline constexpr char PreguntaBorrarCategoria[] = "¿Estas seguro de querer borrar la categoría?";

// The current category of `categorias`, deleted whether customers have it or not: they keep its
// Id, and the catalogue shows their category empty until one is chosen.
void BorrarCategoriaDeClientes(const QSqlDatabase& cnn, db::Dataset& categorias);

} // namespace zant::customers

extern TFrmCategoriasClientes* FrmCategoriasClientes;
TFrmCategoriasClientes* frmCategoriasClientes();
