#pragma once

#include "products/CatalogoSencillo.h"

// "Categorías Materiales": the material categories, edited in a grid. Created once at start-up and
// shown modally by the main window's action and the catalogue's panel. Materials keep the Id of a
// deleted category.
class TFrmCategMateriales : public zant::products::TCatalogoSencillo
{
    Q_OBJECT

public:
    explicit TFrmCategMateriales(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
};

inline constexpr char PreguntaBorrarCategoriaMateriales[] = "Estas seguro de querer borrar la categoría???";

extern TFrmCategMateriales* FrmCategMateriales;
