#pragma once

// The shortcut bar: 24 per-user slots bound to the main window's actions by name, shown under the
// start page while the pointer is over either. A frameless child of the main window.

#include <QWidget>

class TFrmShortCuts : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window; the current user's slots are loaded.
    explicit TFrmShortCuts(QWidget* parent = nullptr);

    void CargarShortcuts();
    void LimpiarShortcuts();
    void MostrarShortcuts();
    void OcultarShortcuts();

    bool Editando = false;
};
