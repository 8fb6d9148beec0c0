/*
 * Sets up the shared grid catalogue for customer categories and opens its dataset on the first
 * show. The table, the field, the number counter and the delete question go to TCatalogoSencillo,
 * which does the editing.
 */
#include "customers/CategoriasClientes.h"

#include "platform/ui/Guard.h"

using namespace zant;
using namespace zant::customers;

TFrmCategoriasClientes* FrmCategoriasClientes = nullptr;

TFrmCategoriasClientes* frmCategoriasClientes()
{
    if (!FrmCategoriasClientes)
        FrmCategoriasClientes = new TFrmCategoriasClientes;
    return FrmCategoriasClientes;
}

TFrmCategoriasClientes::TFrmCategoriasClientes(QWidget* parent)
    : TCatalogoSencillo({"FrmCategoriasClientes", "Categorías Clientes", "Tbl_App_CategoriasClientes", "Nombre", "Nombre",
                         products::TConsecutivo::ConsecutivoCategoriasClientes, PreguntaBorrarCategoria},
                        parent)
{
}

void TFrmCategoriasClientes::showEvent(QShowEvent* evento)
{
    TCatalogoSencillo::showEvent(evento);
    // A dataset still open from an earlier show is left as it is, so showing the window again runs
    // no second open.
    if (QCategorias.isActive())
        return;
    ui::guard(this, [this] { QCategorias.open(); });
}
