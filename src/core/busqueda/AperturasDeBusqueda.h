#pragma once

// What opening an entry of the global search does. Functions run the main window's action of the
// fixed function table; products, customers and sale notes open through the hand-off their own
// folder registers here (the catalogue positioned on the key, the reprint window on the note),
// since the core knows none of those screens.

#include <QString>

#include <functional>

namespace zant::core {

// The kinds of result, as the entries carry them.
enum class TTipoDeResultado : int { Producto = 1, Cliente = 2, Nota = 3, Funcion = 4 };

// Opens the screen of one result; the key is the product's or customer's Id, or the note number.
using AperturaDeResultado = std::function<void(int clave)>;

// One hand-off per kind; registering again replaces it, an empty function removes it.
void RegistrarAperturaDeResultado(TTipoDeResultado tipo, AperturaDeResultado abrir);
AperturaDeResultado AperturaDeResultadoRegistrada(TTipoDeResultado tipo);

// The main window's action of a function of Tbl_App_Funciones (1 AcVentas … 85
// AcFamiliasyCategorias); empty for any other Id.
QString AccionDeFuncion(int id);

// Opens the entry: a function runs its action as the menu does (with the user's rights), the other
// kinds their registered hand-off. Nothing for a kind without one or a function outside the table.
void AbrirResultado(TTipoDeResultado tipo, int clave);

} // namespace zant::core
