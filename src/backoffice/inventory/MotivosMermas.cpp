/*
 * Sets up the simple catalogue for the adjustment reasons and reads its rows again whenever the
 * window is shown.
 */
#include "backoffice/inventory/MotivosMermas.h"

#include "platform/ui/Guard.h"

using namespace zant;

TFrmMotivosMermas* FrmMotivosMermas = nullptr;

TFrmMotivosMermas::TFrmMotivosMermas(QWidget* parent)
    : TCatalogoSencillo({"FrmMotivosMermas", "Motivos Mermas", "tbl_app_MotivosAjustes", "Motivo", "Motivo",
                         std::nullopt, PreguntaBorrarMotivo},
                        parent)
{
}

void TFrmMotivosMermas::showEvent(QShowEvent* evento)
{
    TCatalogoSencillo::showEvent(evento);
    // An edit left pending is dropped, not stored, before the dataset is reopened.
    ui::guard(this, [this] {
        if (QCategorias.isEditing())
            QCategorias.cancel();
        QCategorias.close();
        QCategorias.open();
    });
}
