#pragma once

#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QTabWidget;

namespace zant::customers {

// A tool panel beside a list or a record that opens and closes when its "||||" handle is clicked;
// its buttons carry the screen's actions.
class TPanelDeslizable : public QWidget
{
    Q_OBJECT

public:
    // The handle stands on the side away from the content: the panel on a screen's left edge has
    // its handle on its right.
    enum class Asa { Derecha, Izquierda };

    TPanelDeslizable(const QString& nombre, Asa asa, QWidget* parent = nullptr);

    // A button for the action, below the earlier ones; the button follows the action's caption,
    // enabled state and visibility.
    QWidget* AgregarAccion(QAction* accion);

    bool Abierto() const;
    void Abrir();
    void Cerrar();
    void Alternar();

private:
    QLabel* Manija;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* contenido_;
    QBoxLayout* botones_;
};

// A page of a catalogue's list or card: a panel named `nombre`, its handle on its right, beside
// `contenido`, which becomes the page's. The panel is returned for the screen's actions.
TPanelDeslizable* PaginaConPanel(QTabWidget* paginas, const QString& nombre, QWidget* contenido,
                                 const QString& titulo);

} // namespace zant::customers
