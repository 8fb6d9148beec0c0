#pragma once

// The shortcut bar: 24 per-user slots bound to the main window's actions by name, shown under the
// start page while the pointer is over either. A frameless child of the main window.

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QToolButton;

// Drag data of a menu button dropped on the bar: the action's name, UTF-8.
inline constexpr char MimeAccionDeMenu[] = "application/x-zant-accion";

class TFrmShortCuts : public QWidget
{
    Q_OBJECT
public:
    // The bar's size; the overlay menu keeps a strip of this width free at its left, where the
    // bar drops below the start page.
    static constexpr int Ancho = 79;
    static constexpr int Alto = 531;

    // The parent is the main window; the current user's slots are loaded.
    explicit TFrmShortCuts(QWidget* parent = nullptr);

    // The current user's slots from the database. Throws db::DbError.
    void CargarShortcuts();
    // Every slot on Acnone, without hint; no database access.
    void LimpiarShortcuts();
    void MostrarShortcuts();
    // Not while the bar is being edited.
    void OcultarShortcuts();

    // The slot button 1 to 24 (Button1..Button24), else null.
    QToolButton* Ranura(int numero) const;
    // The action a slot (or Button25/Button26) follows; null for a slot without action.
    QAction* AccionDe(const QToolButton* boton) const;

    bool Editando = false;

private:
    QLabel* Label1;
    QLabel* ImgConfNor; // edit-mode picture, hint "Modificar Atajos"
    QToolButton* Button25;
    QToolButton* Button26;

signals:
    // The bar's editing began or ended: the overlay menu opens and lets its buttons be dragged
    // (the main window joins the two, which know nothing of each other).
    void EdicionCambiada(bool editando);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    struct Enlace
    {
        QPointer<QAction> accion;
        QMetaObject::Connection cambio;
    };

    // Picture, enabled state and hint follow the action; the caption stays empty on the slots.
    void enlazar(int indice, QAction* accion);
    void alPulsar(int indice);
    void alSoltar(int numero, const QString& nombreAccion);
    void eliminar(int numero);
    void cambiarEdicion();
    void mostrarImagenDeEdicion(bool bajoPuntero);
    int indiceDe(const QObject* objeto) const;

    // Button1..Button24, then Button25 and Button26.
    std::array<QToolButton*, 26> botones_{};
    std::array<Enlace, 26> enlaces_;
    QIcon imagenConfigurar_;
    QIcon imagenAceptar_;
};
