/*
 * Keeps a column of buttons in step with the main window's actions and lets the user rebind them
 * by drag and drop. A button and its link share one index in botones_ and enlaces_; loading,
 * clearing, dropping and deleting all change that link through enlazar. Drags and presses on the
 * slots arrive in eventFilter, which turns the index into a slot number from 1 for alSoltar or
 * eliminar, while clicks go to alPulsar. Editando decides whether a press deletes and whether the
 * bar may hide. The main window is looked up at each use, and null is handled.
 */
#include "core/ShortCuts.h"

#include "core/Ayuda.h"
#include "core/ConfApariencia.h"
#include "core/PantallaInicio.h"
#include "core/VentanaPrincipal.h"
#include "core/Sesion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;

namespace {

// What indiceDe returns for an object that is no button of the bar; real indexes start at 0.
constexpr int SinRanura = -1;
constexpr int TamanoDeImagen = 32;

const QString& NombreAcnone()
{
    static const QString nombre = QStringLiteral("Acnone");
    return nombre;
}

const QString& PreguntaEliminarAtajo()
{
    static const QString texto = QStringLiteral("¿Estas seguro de querer eliminar el atajo?");
    return texto;
}

QToolButton* ComoAtajo(QToolButton* boton)
{
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setIconSize(QSize(TamanoDeImagen, TamanoDeImagen));
    boton->setAutoRaise(true);
    boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return boton;
}

bool esArrastreDeMenu(const QMimeData* datos)
{
    return datos && datos->hasFormat(QString::fromLatin1(MimeAccionDeMenu));
}

} // namespace

TFrmShortCuts::TFrmShortCuts(QWidget* parent)
    : QWidget(parent)
    , Label1(new QLabel(QStringLiteral("Atajos")))
    , ImgConfNor(new QLabel)
    , imagenConfigurar_(ui::themeIcon(QStringLiteral("document-edit")))
    , imagenAceptar_(ui::themeIcon(QStringLiteral("document-save")))
{
    setObjectName(QStringLiteral("FrmShortCuts"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* titulo = new QHBoxLayout(panel);
    titulo->setContentsMargins(4, 2, 2, 2);
    Label1->setObjectName(QStringLiteral("Label1"));
    ImgConfNor->setObjectName(QStringLiteral("ImgConfNor"));
    ImgConfNor->setToolTip(QStringLiteral("Modificar Atajos"));
    ImgConfNor->setCursor(Qt::PointingHandCursor);
    ImgConfNor->installEventFilter(this);
    mostrarImagenDeEdicion(false);
    titulo->addWidget(Label1, 1);
    titulo->addWidget(ImgConfNor);

    // 24 slots with their pictures are taller than the bar: they scroll under the title.
    auto* ranuras = new QWidget;
    ranuras->setObjectName(QStringLiteral("Panel2"));
    auto* columna = new QVBoxLayout(ranuras);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    for (int i = 0; i < core::NumeroDeAtajos; ++i) {
        botones_[i] = ComoAtajo(ui::named<QToolButton>(ranuras, QStringLiteral("Button%1").arg(i + 1)));
        // Without this Qt sends the button no drag events, and the filter below would have nothing
        // to accept.
        botones_[i]->setAcceptDrops(true);
        botones_[i]->installEventFilter(this);
        columna->addWidget(botones_[i]);
    }
    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(QStringLiteral("ScrollBox1"));
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is only 79 pixels wide, so a visible scroll bar would take its width from the slots.
    desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(ranuras);

    Button25 = ComoAtajo(ui::named<QToolButton>(this, QStringLiteral("Button25")));
    Button26 = ComoAtajo(ui::named<QToolButton>(this, QStringLiteral("Button26")));
    // Indexes 24 and 25 lie past the slots. These two get no event filter, so nothing can be
    // dropped on them and edit mode does not delete them.
    botones_[24] = Button25;
    botones_[25] = Button26;

    auto* barra = new QVBoxLayout(this);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    barra->addWidget(panel);
    barra->addWidget(desplazable, 1);
    barra->addWidget(Button25);
    barra->addWidget(Button26);

    for (int i = 0; i < static_cast<int>(botones_.size()); ++i)
        connect(botones_[i], &QToolButton::clicked, this, ui::guarded(this, [this, i] { alPulsar(i); }));

    // Bound once, here: CargarShortcuts and LimpiarShortcuts stop before index 24 and leave these
    // two alone.
    if (core::TVentanaPrincipal* ventana = core::VentanaPrincipal()) {
        enlazar(24, ventana->Accion(QStringLiteral("AcBuscar")));
        enlazar(25, ventana->Accion(QStringLiteral("AcCambiarUsuario")));
    }
    // An explicitly hidden child stays hidden when its parent is shown; without this the bar would
    // appear together with the main window.
    hide();
    CargarShortcuts();
}

// Numbers start at 1: Ranura(1) is botones_[0] and Ranura(24) is botones_[23]. 0 and 25 give null,
// although the array goes on to Button26.
QToolButton* TFrmShortCuts::Ranura(int numero) const
{
    return numero >= 1 && numero <= core::NumeroDeAtajos ? botones_[numero - 1] : nullptr;
}

QAction* TFrmShortCuts::AccionDe(const QToolButton* boton) const
{
    const int indice = indiceDe(boton);
    return indice == SinRanura ? nullptr : enlaces_[indice].accion.data();
}

int TFrmShortCuts::indiceDe(const QObject* objeto) const
{
    for (int i = 0; i < static_cast<int>(botones_.size()); ++i)
        if (botones_[i] == objeto)
            return i;
    return SinRanura;
}

// Binds one button to an action, or to none when it is null, replacing the earlier link. The old
// changed connection has to go first, or the former action would go on redrawing a button that now
// belongs to another.
void TFrmShortCuts::enlazar(int indice, QAction* accion)
{
    Enlace& enlace = enlaces_[indice];
    disconnect(enlace.cambio);
    enlace.accion = accion;
    QToolButton* boton = botones_[indice];
    const bool esRanura = indice < core::NumeroDeAtajos;
    // Runs once right away and again on each change of the action. The raw pointer is enough here,
    // because later calls come from that same action's signal; the link itself holds a QPointer,
    // which turns null if the action is destroyed.
    const auto seguir = [boton, accion, esRanura] {
        // Acnone stands for a slot emptied on purpose: no picture, no hint, nothing on a click.
        const bool conAccion = accion && accion->objectName() != NombreAcnone();
        boton->setIcon(conAccion ? accion->icon() : QIcon());
        boton->setToolTip(conAccion ? accion->text() : QString());
        // The fixed buttons show their caption one word a line: "Cambiar Usuario" fits the bar so.
        boton->setText(conAccion && !esRanura ? QString(accion->text()).replace(u' ', u'\n') : QString());
        // A slot without action stays enabled, since a disabled button sends no click and alPulsar
        // could not open the help.
        boton->setEnabled(!accion || accion->isEnabled());
    };
    seguir();
    if (accion)
        enlace.cambio = connect(accion, &QAction::changed, boton, seguir);
}

void TFrmShortCuts::CargarShortcuts()
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    if (!ventana)
        return;
    // The list must hold a name for each of the slots, as at() does not allow an index past the
    // end. A name the main window does not know gives a null action, and the slot becomes one
    // without action.
    const QStringList nombres = core::AtajosDeUsuario(core::Sesion().ConfUsuario);
    for (int i = 0; i < core::NumeroDeAtajos; ++i)
        enlazar(i, ventana->Accion(nombres.at(i)));
}

void TFrmShortCuts::LimpiarShortcuts()
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    // Without a main window the slots get a null action instead of Acnone, so a click then asks
    // for the help page.
    QAction* vacia = ventana ? ventana->Accion(NombreAcnone()) : nullptr;
    for (int i = 0; i < core::NumeroDeAtajos; ++i)
        enlazar(i, vacia);
}

void TFrmShortCuts::MostrarShortcuts()
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    if (const QWidget* inicio = ventana ? ventana->PaginaDeInicio() : nullptr) {
        // Puts the bar's top left corner at the lower left corner of the start page: a page at
        // 0,40 with height 200 puts it at 0,240. Both positions are relative to the parent, so the
        // two widgets need the same one.
        move(inicio->x(), inicio->y() + inicio->height());
    }
    show();
    raise();
}

void TFrmShortCuts::OcultarShortcuts()
{
    if (!Editando)
        hide();
}

// Tells two kinds of empty slot apart. One on Acnone has an action and goes the first way; one
// with a null action opens the help. Button25 and Button26 without action do nothing.
void TFrmShortCuts::alPulsar(int indice)
{
    QAction* accion = enlaces_[indice].accion;
    if (accion) {
        if (accion->isEnabled())
            accion->trigger();
    } else if (indice < core::NumeroDeAtajos && FrmAyuda) {
        FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts1"));
    }
}

void TFrmShortCuts::alSoltar(int numero, const QString& nombreAccion)
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    QAction* accion = ventana ? ventana->Accion(nombreAccion) : nullptr;
    // The name comes from the drag data, so an unknown one ends here, before the editing state,
    // the button or the stored shortcut is touched.
    if (!accion)
        return;
    ventana->EditarAtajos(false);
    enlazar(numero - 1, accion);
    core::GuardarAtajo(core::Sesion().ConfUsuario, numero, nombreAccion);
}

void TFrmShortCuts::eliminar(int numero)
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    if (!ventana
        || ui::MessageDlg(PreguntaEliminarAtajo(), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
               != ui::DialogResult::Yes)
        return;
    ventana->EditarAtajos(false);
    // The button goes to Acnone while the stored name becomes empty; a null action here would make
    // the next click open the help instead.
    enlazar(numero - 1, ventana->Accion(NombreAcnone()));
    core::GuardarAtajo(core::Sesion().ConfUsuario, numero, QString());
}

void TFrmShortCuts::cambiarEdicion()
{
    // Flipped before the signal and the picture, because the picture is chosen by Editando and
    // receivers of the signal may ask for it.
    Editando = !Editando;
    emit EdicionCambiada(Editando);
    // The pointer is usually still on the picture after the click, so the highlight is worked out
    // anew instead of being dropped.
    mostrarImagenDeEdicion(ImgConfNor->underMouse());
    if (!FrmAyuda)
        return;
    if (Editando) {
        FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts2"));
    } else {
        // The hints of the editing go with it.
        const QString pagina = FrmAyuda->PaginaMostrada();
        if (pagina == QLatin1String("Shortcuts2") || pagina == QLatin1String("Shortcuts3"))
            FrmAyuda->close();
    }
}

void TFrmShortCuts::mostrarImagenDeEdicion(bool bajoPuntero)
{
    const QIcon& imagen = Editando ? imagenAceptar_ : imagenConfigurar_;
    ImgConfNor->setPixmap(imagen.pixmap(QSize(24, 24), bajoPuntero ? QIcon::Active : QIcon::Normal));
}

bool TFrmShortCuts::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ImgConfNor) {
        switch (evento->type()) {
        case QEvent::Enter:
            mostrarImagenDeEdicion(true);
            break;
        case QEvent::Leave:
            mostrarImagenDeEdicion(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
                ui::guard(this, [this] { cambiarEdicion(); });
            // Releases of the other mouse buttons are swallowed too, but only the left one
            // switches the editing.
            return true;
        default:
            break;
        }
        return QWidget::eventFilter(objeto, evento);
    }

    const int indice = indiceDe(objeto);
    if (indice == SinRanura || indice >= core::NumeroDeAtajos)
        return QWidget::eventFilter(objeto, evento);
    const int numero = indice + 1;
    switch (evento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* arrastre = static_cast<QDragMoveEvent*>(evento);
        // Drags of any other format go on to the button itself, unaccepted by the bar.
        if (!esArrastreDeMenu(arrastre->mimeData()))
            return false;
        arrastre->acceptProposedAction();
        if (evento->type() == QEvent::DragEnter)
            botones_[indice]->setFocus();
        return true;
    }
    case QEvent::Drop: {
        auto* soltar = static_cast<QDropEvent*>(evento);
        if (!esArrastreDeMenu(soltar->mimeData()))
            return false;
        soltar->acceptProposedAction();
        const QString nombre =
            QString::fromUtf8(soltar->mimeData()->data(QString::fromLatin1(MimeAccionDeMenu)));
        ui::guard(this, [this, numero, nombre] { alSoltar(numero, nombre); });
        return true;
    }
    case QEvent::MouseButtonPress:
        if (!Editando)
            return false;
        // Any mouse button deletes while editing. The press is then swallowed, so the button does
        // not go down and the slot's action is not triggered by it.
        ui::guard(this, [this, numero] { eliminar(numero); });
        return true;
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}

void TFrmShortCuts::enterEvent(QEnterEvent* evento)
{
    // Qt sends enter and leave for the bar as a whole, its children included.
    if (core::TVentanaPrincipal* ventana = core::VentanaPrincipal())
        ventana->PunteroEnAtajos(true);
    QWidget::enterEvent(evento);
}

void TFrmShortCuts::leaveEvent(QEvent* evento)
{
    if (core::TVentanaPrincipal* ventana = core::VentanaPrincipal())
        ventana->PunteroEnAtajos(false);
    QWidget::leaveEvent(evento);
}
