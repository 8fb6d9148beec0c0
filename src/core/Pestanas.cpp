#include "core/Pestanas.h"

#include "core/Conexiones.h"
#include "core/Principal.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"

#include <QEvent>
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

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            if (auto* subVentana = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(objeto)->parentWidget()))
                subVentana->showMaximized();
            deleteLater();
            objeto->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void PantallaMaximizada(QWidget* pantalla)
{
    pantalla->installEventFilter(new TMaximizarAlMostrar(pantalla));
}

bool Activado(int Modulo)
{
    return db::scalar(Conexion(CnnPrincipal),
                      QStringLiteral("SELECT 1 FROM tbl_app_permisos\n"
                                     "WHERE Usuario = :usuario AND Modulo = :modulo LIMIT 1"),
                      {{QStringLiteral("usuario"), Sesion().ConfUsuario}, {QStringLiteral("modulo"), Modulo}})
        .isValid();
}

} // namespace zant::core
