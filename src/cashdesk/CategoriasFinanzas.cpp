/*
 * Shows the finance category catalogue as a modal dialog, first running a step that another screen
 * may have registered, and reloads its rows at every showing.
 */
#include "cashdesk/CategoriasFinanzas.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

using namespace zant;

TFrmCategoriasFinanzas* FrmCategoriasFinanzas = nullptr;

namespace zant::cashdesk {

namespace {
std::function<void()>& PasoPrevio()
{
    static std::function<void()> paso;
    return paso;
}
} // namespace

void AntesDeCategoriasFinanzas(std::function<void()> paso)
{
    PasoPrevio() = std::move(paso);
}

void MostrarCategoriasFinanzas()
{
    // The step runs before the dialog pointer is tested, so it runs even when there is no dialog
    // to show.
    if (PasoPrevio())
        PasoPrevio()();
    if (FrmCategoriasFinanzas)
        ui::showModal(FrmCategoriasFinanzas);
}

} // namespace zant::cashdesk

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
        // An edit left pending from the last showing is dropped first; close and open then run the
        // query again.
        if (QCategorias.isEditing())
            QCategorias.cancel();
        QCategorias.close();
        QCategorias.open();
    });
}
