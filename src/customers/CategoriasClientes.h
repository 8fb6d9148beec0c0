#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QDialog>

class QPushButton;
class QTableView;

// "Categorías Clientes": the customer categories, edited in a grid. Created once at start-up and
// shown modally by the catalogue.
class TFrmCategoriasClientes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCategoriasClientes(QWidget* parent = nullptr);

    zant::db::Dataset QCategorias;

    // Enter: a failed post leaves the row as edited, without a message. A new row takes its
    // number from counter kind 6 inside the save.
    void GuardarRenglon();
    // Refused while customers use the category.
    void BorrarCategoria();

    QTableView* GridCategorias;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    zant::ui::DataBinder binder_;
};

namespace zant::customers {

inline constexpr char PreguntaBorrarCategoria[] = "¿Estas seguro de querer borrar la categoría?";

// The current category of `categorias`, deleted whether customers have it or not: they keep its
// Id, and the catalogue shows their category empty until one is chosen.
void BorrarCategoriaDeClientes(const QSqlDatabase& cnn, db::Dataset& categorias);

} // namespace zant::customers

extern TFrmCategoriasClientes* FrmCategoriasClientes;
TFrmCategoriasClientes* frmCategoriasClientes();

