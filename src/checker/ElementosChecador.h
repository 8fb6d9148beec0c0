#pragma once

// The 42 elements of the kiosk's screen that configuracion.ini lays out, in the file's order, and
// the one loop that reads their blocks. Each element owns consecutive lines from line 5 on, one per
// property in the order of its kind; one unread line separates the blocks.

#include "checker/ConfiguracionChecador.h"

#include <QString>

#include <array>
#include <cstddef>

namespace zant::checker {

enum class TipoDeElemento {
    Etiqueta,     // caption or message: V T F L P W H
    CajaDeCodigo, // the code box: F L P W H
    Imagen,       // the product's picture: V L P W H S
    Precio,       // a price value, sized to its text: V F L P W H
    Dato,         // a column of the product shown: V F L P W H
};

struct TElementoChecador
{
    const char* Nombre;
    TipoDeElemento Tipo;
    // The design caption (UTF-8), or for a data label the column it shows.
    const char* Texto;
    int Izquierda, Arriba, Ancho, Alto;
    int Puntos;         // design font size; 0 for the picture, which has none
    bool Ajusta = true; // the text wraps at the element's width
};

inline constexpr std::size_t NumeroDeElementos = 42;
extern const std::array<TElementoChecador, NumeroDeElementos> ElementosChecador;

// The properties of a kind, one letter each in block order.
const char* PropiedadesDe(TipoDeElemento tipo);
// The first line of element e's block.
int PrimeraLineaDe(std::size_t e);

// What the file set of one element (its design values where no line applied).
struct TPropiedadesDeElemento
{
    bool Visible = true;
    QString Texto;
    int Puntos = 0;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    bool Estirar = true; // the picture fills the element, proportions not kept
};

using TDisposicion = std::array<TPropiedadesDeElemento, NumeroDeElementos>;

TDisposicion DisposicionDeDiseno();

// Applies the element blocks of `configuracion` over `disposicion`, element by element and property
// by property in the file's order. A number line that is not a whole number (an empty one, or one
// past the end of a short file, included) stops it there with StrToInt's error, which names the
// value: the properties before it keep what the file gave them, the later ones what they had.
void AplicarBloques(const TConfiguracionChecador& configuracion, TDisposicion& disposicion);

} // namespace zant::checker
