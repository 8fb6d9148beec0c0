/*
 * Sets up the shared simple-catalogue form for the material categories and reloads its rows each
 * time it is shown.
 */
#include "backoffice/inventory/CategMateriales.h"

#include "platform/ui/Guard.h"

using namespace zant;

TFrmCategMateriales* FrmCategMateriales = nullptr;

TFrmCategMateriales::TFrmCategMateriales(QWidget* parent)
    : TCatalogoSencillo({"FrmCategMateriales", "Categorías Materiales", "Tbl_App_CategoriasMateriales", "Categoria",
                         "Categoría", std::nullopt, PreguntaBorrarCategoriaMateriales},
                        parent)
{
}

void TFrmCategMateriales::showEvent(QShowEvent* evento)
{
    TCatalogoSencillo::showEvent(evento);
    ui::guard(this, [this] {
        // Closed first so that the query runs again and the grid drops the rows of the previous
        // showing.
        QCategorias.close();
        QCategorias.open();
    });
}
