#pragma once

// What the windows the main window keeps over its client area (the overlay menu, the start page,
// the shortcut bar) ask of it, without knowing the main window: its actions by name, each other,
// and where the pointer and the bar's editing stand. The main window installs itself for its
// lifetime; with none installed (one of them tested alone) there is nothing to ask.

class QAction;
class QString;
class TFrmShortCuts;
class TfrmInicio;

namespace zant::core {

class TVentanaPrincipal
{
public:
    virtual ~TVentanaPrincipal() = default;
    // The action of that name (its object name), or null.
    virtual QAction* Accion(const QString& nombre) const = 0;
    // The start page and the shortcut bar of the current date; null before the first activation.
    virtual TfrmInicio* PaginaDeInicio() const = 0;
    virtual TFrmShortCuts* BarraDeAtajos() const = 0;
    // The pointer entered or left the start page, or the shortcut bar; the bar is edited.
    virtual void PunteroEnInicio(bool dentro) = 0;
    virtual void PunteroEnAtajos(bool dentro) = 0;
    virtual void EditarAtajos(bool editando) = 0;
    virtual bool EditandoAtajos() const = 0;
};

void InstalarVentanaPrincipal(TVentanaPrincipal* ventana);
// Only the installed one is removed.
void QuitarVentanaPrincipal(TVentanaPrincipal* ventana);
// The installed main window, or null.
TVentanaPrincipal* VentanaPrincipal();

} // namespace zant::core
