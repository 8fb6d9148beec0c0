#pragma once

#include "products/CatalogoSencillo.h"

// "Motivos Mermas": the reasons a physical count can give for a difference, edited in a grid.
// Created once at start-up and shown modally by the main window's action and the count screen's
// panel; Esc closes it. Counts keep the reason's text, so renaming or deleting one changes none.
class TFrmMotivosMermas : public zant::products::TCatalogoSencillo
{
    Q_OBJECT

public:
    explicit TFrmMotivosMermas(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
};

inline constexpr char PreguntaBorrarMotivo[] = "Estas seguro de querer borrar el motivo?";

extern TFrmMotivosMermas* FrmMotivosMermas;
