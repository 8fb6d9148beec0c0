#pragma once

#include "products/CatalogoSencillo.h"

#include <QSqlDatabase>

// "Categorías Clientes": the customer categories, edited in a grid. Created once at start-up and
// shown modally by the catalogue. A new row takes its number from counter kind 6 inside the
// save; a category that customers have is not deleted.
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
inline constexpr char MensajeCategoriaEnUso[] =
    "No es posible borrar la categoría porque hay clientes que la tienen asignada, gracias!";

// The current category of `categorias`, deleted with its check in one transaction; refused
// (text::Refusal, MensajeCategoriaEnUso) while a customer has it.
void BorrarCategoriaDeClientes(const QSqlDatabase& cnn, db::Dataset& categorias);

} // namespace zant::customers

extern TFrmCategoriasClientes* FrmCategoriasClientes;
TFrmCategoriasClientes* frmCategoriasClientes();
