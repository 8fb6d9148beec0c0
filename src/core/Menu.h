#pragma once

// The overlay menu: a frameless child of the main window that fades in over it, with the
// category panels of the main window's actions on the right and the user's notices on the left.

#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>

class QAbstractButton;
class QLabel;

// Drag data of a menu button dragged towards the shortcut bar: the action's name, UTF-8.
inline constexpr char MimeAccionDeMenu[] = "application/x-zant-accion";

class TFrmMenu : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TFrmMenu(QWidget* parent = nullptr);
    ~TFrmMenu() override;

    void AbrirMenu();
    void CerrarMenu();

    // Notices list.
    void CargarAvisos(int Cantidad);
    void CargarAvisosNuevos();
    void MostrarAviso();
    // Destroys the tiles, so that another user's notices can be loaded.
    void VaciarAvisos();

    // Unread-notice count on a worker of its own; a request while one runs is dropped.
    void BuscaAvisosNuevos();
    bool BusquedaEnProceso() const { return busquedaEnProceso_.load(); }
    void EspecificarProceso(bool Estado) { busquedaEnProceso_.store(Estado); }

    // The intervals of the new-notice count and load timers, in ms.
    void EstablecerIntervalos(int buscarMs, int cargarMs);

    // The action buttons of every category panel (shortcut bar edit mode).
    QList<QAbstractButton*> BotonesDeMenu() const;
    // Automatic drag mode on the menu buttons while the shortcut bar is edited.
    void ArrastrarBotones(bool automatico);

    bool Cerrando = false;
    QLabel* Label1 = nullptr; // title, "ZANT Caja 8" plus the company suffix

private:
    std::atomic<bool> busquedaEnProceso_{false};
};

extern TFrmMenu* FrmMenu;
