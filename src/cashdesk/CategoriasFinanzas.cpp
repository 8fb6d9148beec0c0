#include "cashdesk/CategoriasFinanzas.h"

#include "platform/ui/Guard.h"

using namespace zant;

TFrmCategoriasFinanzas* FrmCategoriasFinanzas = nullptr;

TFrmCategoriasFinanzas::TFrmCategoriasFinanzas(QWidget* parent)
    : TCatalogoSencillo({"FrmCategoriasFinanzas", "Categorias Finanzas", "tbl_app_categoriasfinanzas", "Categoria",
                         "Categoría", products::TConsecutivo::ConsecutivoCategoriasFinanzas,
                         cashdesk::PreguntaBorrarCategoriaFinanzas},
                        parent)
{
}

void TFrmCategoriasFinanzas::showEvent(QShowEvent* evento)
{
    TCatalogoSencillo::showEvent(evento);
    ui::guard(this, [this] {
        if (QCategorias.isEditing())
            QCategorias.cancel();
        QCategorias.close();
        QCategorias.open();
    });
}
