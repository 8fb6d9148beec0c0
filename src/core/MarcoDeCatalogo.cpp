/*
 * Drives the browse and edit cycle shared by catalogue screens: it creates the actions, keeps the
 * current state and calls the screen through IPantallaDeCatalogo for the work on the record. An
 * edit enters through empezar and leaves through terminar, and both change the state before
 * refreshing the actions, because MostrarEstado derives what is enabled from it. The constructor
 * does not refresh them, so rights take effect from the first call to MostrarEstado. The screen,
 * its interface and the dataset are held by reference and must outlive this object.
 */
#include "core/MarcoDeCatalogo.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>

namespace zant::core {

TMarcoDeCatalogo::TMarcoDeCatalogo(QWidget& pantalla, IPantallaDeCatalogo& catalogo, db::Dataset& datos)
    : pantalla_(pantalla)
    , catalogo_(catalogo)
    , datos_(datos)
{
    // Builds one action whose trigger first calls AntesDeUnaAccion; if that throws, the action
    // itself does not run. The connection ends with the screen, but the handler also uses this
    // object, which must exist while actions can fire.
    const auto accion = [this](const char* nombre, const QString& caption, const char* icono, auto ejecutar) {
        QAction* nueva = ui::action(&pantalla_, QLatin1String(nombre), caption);
        nueva->setIcon(ui::themeIcon(QLatin1String(icono)));
        QObject::connect(nueva, &QAction::triggered, &pantalla_, ui::guarded(&pantalla_, [this, ejecutar] {
                             catalogo_.AntesDeUnaAccion();
                             ejecutar();
                         }));
        return nueva;
    };
    // While a record is edited the moves wait: moving off it would post it unchecked.
    const auto mover = [this](void (db::Dataset::*movimiento)()) {
        // The movement is captured by value because the returned function is kept by the action
        // long after this helper has returned.
        return [this, movimiento] {
            if (!Editando())
                (datos_.*movimiento)();
        };
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), "list-add", [this] { Agregar(); });
    AcModificar = accion("AcModificar", QStringLiteral("Modificar"), "document-edit", [this] { Modificar(); });
    AcBorrar = accion("AcBorrar", QStringLiteral("Borrar"), "edit-delete", [this] { Borrar(); });
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), "dialog-ok", [this] { Aceptar(); });
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), "dialog-cancel", [this] { Cancelar(); });
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), "edit-find", [this] { Buscar(); });
    AcInicio = accion("AcInicio", QStringLiteral("Inicio"), "go-first", mover(&db::Dataset::first));
    AcAnterior = accion("AcAnterior", QStringLiteral("Anterior"), "go-previous", mover(&db::Dataset::prior));
    AcSiguiente = accion("AcSiguiente", QStringLiteral("Siguiente"), "go-next", mover(&db::Dataset::next));
    AcFinal = accion("AcFinal", QStringLiteral("Final"), "go-last", mover(&db::Dataset::last));
    Tecla(QKeySequence(Qt::Key_F4), AcBuscar, QStringLiteral("F4"));
}

// Optional: without a tab widget, edits start and end with no change of page. ficha is the page
// brought forward while editing.
void TMarcoDeCatalogo::Paginas(QTabWidget* paginas, int ficha)
{
    paginas_ = paginas;
    ficha_ = ficha;
}

QLabel* TMarcoDeCatalogo::ImagenDeEstado(QWidget* padre)
{
    imagenDeEstado_ = ui::label(padre, {}, QStringLiteral("ImgEstado"));
    imagenDeEstado_->setFixedSize(32, 32);
    return imagenDeEstado_;
}

void TMarcoDeCatalogo::Tecla(const QKeySequence& tecla, QAction* accion, const QString& nombreDeTecla)
{
    accion->setToolTip(accion->text() + QStringLiteral(" (") + nombreDeTecla + u')');
    auto* atajo = new QShortcut(tecla, &pantalla_);
    // The key works only while the focus is in this screen or a child of it, so screens open
    // together can use the same key.
    atajo->setContext(Qt::WidgetWithChildrenShortcut);
    // A key whose action waits is not taken: Enter and Esc reach the boxes while browsing.
    const auto seguir = [accion, atajo] { atajo->setEnabled(accion->isEnabled() && accion->isVisible()); };
    // Called once by hand, since the signal below only reports later changes.
    seguir();
    QObject::connect(accion, &QAction::changed, atajo, seguir);
    QObject::connect(atajo, &QShortcut::activated, accion, &QAction::trigger);
}

void TMarcoDeCatalogo::MostrarEstado()
{
    const bool editando = Editando();
    for (QAction* a : {AcInicio, AcAnterior, AcSiguiente, AcFinal, AcBuscar})
        a->setEnabled(!editando);
    // Rights are asked again at each refresh, so a change of permissions shows at the next one.
    AcAgregar->setEnabled(!editando && catalogo_.Permitido(TDerechoDeCatalogo::Agregar));
    AcModificar->setEnabled(!editando && catalogo_.Permitido(TDerechoDeCatalogo::Modificar));
    AcBorrar->setEnabled(!editando && catalogo_.Permitido(TDerechoDeCatalogo::Borrar));
    AcAceptar->setEnabled(editando);
    AcCancelar->setEnabled(editando);
    if (imagenDeEstado_) {
        if (editando)
            imagenDeEstado_->setPixmap(ui::themeIcon(estado_ == TEstadoDeCatalogo::Agregando
                                                         ? QStringLiteral("list-add")
                                                         : QStringLiteral("document-edit"))
                                           .pixmap(32, 32));
        else
            imagenDeEstado_->clear();
    }
    catalogo_.MostrarEstado(estado_);
}

void TMarcoDeCatalogo::Agregar()
{
    if (!Editando())
        empezar(TEstadoDeCatalogo::Agregando);
}

void TMarcoDeCatalogo::Modificar()
{
    // Without a current record there is nothing to modify, so the state stays in browsing.
    if (!Editando() && catalogo_.HayRegistro())
        empezar(TEstadoDeCatalogo::Modificando);
}

// The card page and the new state are set before the screen's EmpezarEdicion, which therefore
// finds its fields in front and the actions already switched.
void TMarcoDeCatalogo::empezar(TEstadoDeCatalogo estado)
{
    if (paginas_) {
        paginaAnterior_ = paginas_->currentIndex();
        paginas_->setCurrentIndex(ficha_);
    }
    estado_ = estado;
    MostrarEstado();
    try {
        catalogo_.EmpezarEdicion(estado);
    } catch (...) {
        // Nothing stays in edit: a row half taken is dropped, and the screen browses again.
        if (datos_.isEditing())
            datos_.cancel();
        estado_ = TEstadoDeCatalogo::Navegando;
        MostrarEstado();
        volverALaPagina();
        // Passed on after the clean-up so that the caller still learns why the edit did not start.
        throw;
    }
}

void TMarcoDeCatalogo::Aceptar()
{
    // If GuardarRegistro returns false, the edit stays open with its page and actions unchanged,
    // and the user can correct the record.
    if (Editando() && catalogo_.GuardarRegistro())
        terminar(true);
}

void TMarcoDeCatalogo::Cancelar()
{
    if (Editando())
        terminar(false);
}

// The screen is told last, when the state is browsing again and the earlier page is back. The
// dataset is not touched here; on a cancel, EdicionTerminada receives false.
void TMarcoDeCatalogo::terminar(bool guardado)
{
    estado_ = TEstadoDeCatalogo::Navegando;
    MostrarEstado();
    volverALaPagina();
    catalogo_.EdicionTerminada(guardado);
}

void TMarcoDeCatalogo::volverALaPagina()
{
    // Goes back to the page that was open when empezar ran, so it is meaningful only after that
    // call.
    if (paginas_)
        paginas_->setCurrentIndex(paginaAnterior_);
}

void TMarcoDeCatalogo::Borrar()
{
    if (!Editando() && catalogo_.HayRegistro())
        catalogo_.BorrarRegistro();
}

void TMarcoDeCatalogo::Buscar()
{
    if (!Editando())
        catalogo_.BuscarRegistro();
}

} // namespace zant::core
