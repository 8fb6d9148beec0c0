#pragma once

// The main window's commands. Their names are stored data (the shortcut bar saves them), so they
// must never change.

#include <vector>

namespace zant::core {

enum class TipoAccion {
    Pantalla,      // opens a further instance of an MDI screen
    PantallaUnica, // brings the open instance forward, or opens the one instance
    Dialogo,       // shows the dialog created at start-up
    Nada,          // groups buttons only
    Especial       // runs its own handler
};

struct DefinicionAccion
{
    const char* Nombre;
    const char* Caption;   // UTF-8
    const char* Categoria; // UTF-8; grouping only
    int Imagen;            // index into the 32-pixel image list; -1: none
    TipoAccion Tipo;
    const char* Clase; // the screen or dialog class it opens; empty for the other kinds
    bool HabilitadaAlInicio;
};

// In the order of the main window's action list.
const std::vector<DefinicionAccion>& DefinicionesDeAcciones();

// One rule of the permissions: the action is enabled when the user holds Modulo and, when
// Modulo2 is not 0, Modulo2 too (modules of core/Modulos.h); SoloEmpresaPrincipal also asks that
// no secondary company is open.
struct ReglaDePermiso
{
    const char* Accion;
    int Modulo;
    int Modulo2;
    bool SoloEmpresaPrincipal;
};

// In the order they are applied.
const std::vector<ReglaDePermiso>& ReglasDePermisos();

} // namespace zant::core
