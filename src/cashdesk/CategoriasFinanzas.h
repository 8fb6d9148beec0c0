#pragma once

// "Categorias Finanzas": the income and expense categories, also the reasons of a cash
// withdrawal, edited in a grid. Created once at start-up and shown modally. A new row takes its
// number from counter kind 9 inside the save; movements and withdrawals that name a deleted one
// keep its Id.

#include "products/CatalogoSencillo.h"

#include <functional>

namespace zant::cashdesk {
inline constexpr char PreguntaBorrarCategoriaFinanzas[] = "¿Estas seguro de querer borrar la categoría?";

// What runs before the main window's "Categorías" shows the dialog (a screen that holds it open
// from its tool panel closes that panel first); the last given replaces the one before.
void AntesDeCategoriasFinanzas(std::function<void()> paso);
void MostrarCategoriasFinanzas();
}

class TFrmCategoriasFinanzas : public zant::products::TCatalogoSencillo
{
    Q_OBJECT

public:
    explicit TFrmCategoriasFinanzas(QWidget* parent = nullptr);

protected:
    // Every showing reads the categories again.
    void showEvent(QShowEvent* evento) override;
};

extern TFrmCategoriasFinanzas* FrmCategoriasFinanzas;
