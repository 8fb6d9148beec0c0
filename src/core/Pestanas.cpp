/*
 * Gives screens a way to reach the main window through the global pointer FrmPrincipal instead of
 * holding one themselves. Opening a screen is handed to that window when it exists; otherwise the
 * registered factory is run and its widget shown directly. The single-right check queries the
 * database at each call and keeps no copy, while a change of user refreshes menu, shortcuts and
 * actions before the active screen.
 */
#include "core/Pestanas.h"

#include "core/Conexiones.h"
#include "core/Menu.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "core/ShortCuts.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zant::core {

void PantallaCreada(QWidget* pantalla)
{
    if (FrmPrincipal)
        FrmPrincipal->MdiChildCreado(pantalla);
}

void PantallaDestruida(QWidget* pantalla)
{
    if (FrmPrincipal)
        FrmPrincipal->MdiChildDestruido(pantalla);
}

namespace {

class TMaximizarAlMostrar : public QObject
{
public:
    using QObject::QObject;

    // Acts on the first Show only, so a size the user picks later survives hiding and showing
    // again. Returning false lets the screen still receive its own event.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            if (auto* subVentana = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(objeto)->parentWidget()))
                subVentana->showMaximized();
            // The filter is still executing here, so it cannot be deleted at once.
            deleteLater();
            objeto->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void PantallaMaximizada(QWidget* pantalla)
{
    // As a child of the screen, the filter is freed with it even if the screen is never shown.
    pantalla->installEventFilter(new TMaximizarAlMostrar(pantalla));
}

QWidget* AbrirPantalla(const QString& clase)
{
    if (FrmPrincipal)
        return FrmPrincipal->AbrirPantallaDeClase(clase);
    const auto fabrica = PantallaRegistrada(clase);
    if (!fabrica)
        return nullptr;
    QWidget* pantalla = fabrica();
    pantalla->show();
    return pantalla;
}

bool Activado(int Modulo)
{
    // The query selects a constant, so only the existence of a row matters, not its value.
    return db::scalar(Conexion(CnnPrincipal),
                      QStringLiteral("SELECT 1 FROM tbl_app_permisos\n"
                                     "WHERE Usuario = :usuario AND Modulo = :modulo LIMIT 1"),
                      {{QStringLiteral("usuario"), Sesion().ConfUsuario}, {QStringLiteral("modulo"), Modulo}})
        .isValid();
}

void UsuarioCambiado()
{
    if (!FrmPrincipal)
        return;
    if (FrmMenu) {
        FrmMenu->VaciarAvisos();
        FrmMenu->CargarAvisos(50);
    }
    if (FrmPrincipal->FrmShortCuts) {
        FrmPrincipal->FrmShortCuts->LimpiarShortcuts();
        FrmPrincipal->FrmShortCuts->CargarShortcuts();
    }
    FrmPrincipal->AplicarPermisos();
    if (QMdiSubWindow* activa = FrmPrincipal->MdiArea->activeSubWindow()) {
        if (auto* pantalla = dynamic_cast<TActivacionDePantalla*>(activa->widget())) {
            try {
                pantalla->FormActivate();
            } catch (const std::exception&) {
                // The change stands; the screen keeps the rights it showed.
            }
        }
    }
}

} // namespace zant::core
