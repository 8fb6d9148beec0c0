// The main window's top bar: the home area, one tab per open screen and the buttons that
// rename, restore and close the screen of the selected tab.

#include "core/ImagenesPrincipal.h"
#include "core/PantallaInicio.h"
#include "core/Principal.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

using namespace zant;

namespace {

// Cuts the caption at its first dash and appends the answer, so a second rename replaces the first
// instead of adding to it. "Ventas - Caja 1" with the answer "Caja 2": the dash is at 7, left(6)
// keeps "Ventas" and the result is "Ventas - Caja 2". An empty answer just drops the earlier name,
// and a dash at position 0 leaves nothing of the caption.
QString NombreDePestana(const QString& caption, const QString& respuesta)
{
    const QString sufijo = respuesta.isEmpty() ? QString() : QStringLiteral(" - ") + respuesta;
    const qsizetype guion = caption.indexOf(u'-'); // 0-based
    if (guion < 0)
        return caption + sufijo;
    // The blank before the dash goes with the earlier name.
    return caption.left(qMax<qsizetype>(guion - 1, 0)) + sufijo;
}

// The tab data must be stored as QObject*, as MdiChildCreado does, for this read to find it. The
// pointer is not tracked, so a tab must go before its screen's memory does. An index outside the
// bar gives null.
QObject* objetoDePestana(const QTabBar* barra, int indice)
{
    return barra->tabData(indice).value<QObject*>();
}

} // namespace

// Lays out three parts in one row, the home panel, the tabs (which take the spare width) and the
// buttons, and installs it where a menu bar would go. The panel, tab bar and buttons already exist
// and only get a new parent here.
void TFrmPrincipal::crearBarraSuperior()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("BarraSuperior"));
    barra->setFixedHeight(TfrmInicio::Alto);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);

    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setParent(barra);
    Panel4->setFixedWidth(TfrmInicio::Ancho);
    Panel4->installEventFilter(this);
    fila->addWidget(Panel4);

    mdiChildrenTabs->setObjectName(QStringLiteral("mdiChildrenTabs"));
    mdiChildrenTabs->setParent(barra);
    mdiChildrenTabs->setToolTip(QStringLiteral("(Ctrl + Tab)"));
    mdiChildrenTabs->setIconSize(QSize(24, 24));
    mdiChildrenTabs->setExpanding(false);
    mdiChildrenTabs->setDrawBase(false);
    QFont fuente(QStringLiteral("Times New Roman"));
    fuente.setPixelSize(16);
    fuente.setBold(true);
    mdiChildrenTabs->setFont(fuente);
    mdiChildrenTabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 24px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    fila->addWidget(mdiChildrenTabs, 1);

    auto* botones = new QWidget(barra);
    botones->setFixedWidth(109);
    auto* filaBotones = new QHBoxLayout(botones);
    filaBotones->setContentsMargins(0, 0, 0, 0);
    filaBotones->setSpacing(2);
    filaBotones->addStretch();
    const struct
    {
        QToolButton* boton;
        const char* nombre;
        const char* hint;
        int imagen;
    } definiciones[] = {
        {BtnRenombrar, "BtnRenombrar", "Restaurar Ventana", core::ImagenRenombrar},
        {BtnRestaurar, "BtnRestaurar", "Restaurar Ventana", core::ImagenRestaurar},
        {BtnCerrar, "BtnCerrar", "Cerrar Ventana", core::ImagenCerrar},
    };
    // The buttons start disabled because there is no tab to act on; MdiChildCreado enables them
    // and MdiChildDestruido disables them with the last tab.
    for (const auto& d : definiciones) {
        d.boton->setParent(botones);
        d.boton->setObjectName(QString::fromLatin1(d.nombre));
        d.boton->setToolTip(QString::fromUtf8(d.hint));
        d.boton->setIcon(imgLst24_.icon(d.imagen));
        d.boton->setIconSize(QSize(24, 24));
        d.boton->setFixedSize(30, 26);
        d.boton->setEnabled(false);
        filaBotones->addWidget(d.boton);
    }
    fila->addWidget(botones);
    setMenuWidget(barra);

    connect(BtnRenombrar, &QToolButton::clicked, this, ui::guarded(this, &TFrmPrincipal::renombrarPestana));
    connect(BtnRestaurar, &QToolButton::clicked, this, ui::guarded(this, &TFrmPrincipal::restaurarPestana));
    // The close button acts on the press of any mouse button (eventFilter).
    BtnCerrar->installEventFilter(this);
    // This signal also comes for the tab already selected, so a click there still brings back a
    // minimized screen. A click beside the tabs gives -1.
    connect(mdiChildrenTabs, &QTabBar::tabBarClicked, this, [this](int indice) {
        if (indice >= 0)
            ui::guard(this, [&] { seleccionarPestana(indice); });
    });
    // Keys and the wheel change the bar's own selection.
    connect(mdiChildrenTabs, &QTabBar::currentChanged, this, [this](int indice) {
        // A change already handled by seleccionarPestana has the same index in
        // pestanaSeleccionada_, and the comparison keeps it from being handled twice.
        if (indice != pestanaSeleccionada_)
            ui::guard(this, [&] { seleccionarPestana(indice); });
    });
}

// Adds the tab of a new screen and selects it. When the screen calls this from its constructor it
// has no sub-window yet, so cambioDePestana finds nothing to activate and only the highlight
// moves.
void TFrmPrincipal::MdiChildCreado(QWidget* pantalla)
{
    if (!pantalla)
        return;
    const QString caption = pantalla->windowTitle();
    int indice = -1;
    {
        // The first tab added to an empty bar becomes current at once; unblocked, currentChanged
        // would select it before its tab data is set.
        const QSignalBlocker bloqueo(mdiChildrenTabs);
        indice = mdiChildrenTabs->addTab(imgLst24_.icon(core::ImagenDePestana(caption)), caption);
        mdiChildrenTabs->setTabData(indice, QVariant::fromValue(static_cast<QObject*>(pantalla)));
    }
    mdiChildrenTabsTag = 0;
    seleccionarPestana(indice);
    for (auto* boton : {BtnRestaurar, BtnCerrar, BtnRenombrar})
        boton->setEnabled(true);
}

// Takes away the tab of a screen that is being destroyed and works out which tab is selected next.
// The pointer is used only for comparison, since the derived part of the screen may be gone
// already. A screen without a tab is ignored.
void TFrmPrincipal::MdiChildDestruido(QWidget* pantalla)
{
    const int indice = indiceDePestana(pantalla);
    if (indice < 0)
        return;
    // Blocked until the method ends: removeTab picks a current tab of its own, and its signal
    // would activate that screen while pestanaSeleccionada_ still counts the old places. With tab
    // 2 selected, removing tab 0 makes the selection 1.
    const QSignalBlocker bloqueo(mdiChildrenTabs);
    mdiChildrenTabs->removeTab(indice);
    const int cuantas = mdiChildrenTabs->count();
    // The tabs after the one removed move down one place; the selection goes with its screen.
    if (pestanaSeleccionada_ > indice)
        --pestanaSeleccionada_;
    else if (pestanaSeleccionada_ == indice)
        pestanaSeleccionada_ = -1;
    // The screen shown now (the MDI area may have activated another before this one went) keeps
    // the highlight.
    if (QMdiSubWindow* activa = MdiArea->activeSubWindow(); activa && activa->widget() != pantalla) {
        // An active screen without a tab gives -1 and leaves the selection as worked out above.
        const int suya = indiceDePestana(activa->widget());
        if (suya >= 0)
            pestanaSeleccionada_ = suya;
    }
    if (pestanaSeleccionada_ >= cuantas)
        pestanaSeleccionada_ = cuantas - 1;
    // With -1 the bar keeps the tab it chose itself, while rename, restore and close do nothing
    // until the next selection.
    if (pestanaSeleccionada_ >= 0)
        mdiChildrenTabs->setCurrentIndex(pestanaSeleccionada_);
    if (cuantas == 0) {
        for (auto* boton : {BtnRestaurar, BtnCerrar, BtnRenombrar})
            boton->setEnabled(false);
    }
}

int TFrmPrincipal::indiceDePestana(const QWidget* pantalla) const
{
    for (int i = 0; i < mdiChildrenTabs->count(); ++i) {
        if (objetoDePestana(mdiChildrenTabs, i) == pantalla)
            return i;
    }
    return -1;
}

// The null check matters because a sub-window that has lost its widget also returns null from
// widget() and would match.
QMdiSubWindow* TFrmPrincipal::subVentanaDe(const QWidget* pantalla) const
{
    if (!pantalla)
        return nullptr;
    for (auto* subVentana : MdiArea->subWindowList()) {
        if (subVentana->widget() == pantalla)
            return subVentana;
    }
    return nullptr;
}

// Gives null with no tab selected, and also while subVentanaActivada is at work
// (mdiChildrenTabsTag is -1), so restore and close do nothing then.
QMdiSubWindow* TFrmPrincipal::subVentanaSeleccionada() const
{
    if (pestanaSeleccionada_ < 0 || mdiChildrenTabsTag != 0)
        return nullptr;
    return subVentanaDe(qobject_cast<QWidget*>(objetoDePestana(mdiChildrenTabs, pestanaSeleccionada_)));
}

// The common way to change the selection from a click, a key, a new screen or an activation. The
// field is set first and the bar's signal is blocked, so the change does not come back through
// currentChanged. An index of -1 clears the selection but leaves the highlight where it was.
void TFrmPrincipal::seleccionarPestana(int indice)
{
    pestanaSeleccionada_ = indice;
    if (indice >= 0) {
        const QSignalBlocker bloqueo(mdiChildrenTabs);
        mdiChildrenTabs->setCurrentIndex(indice);
    }
    cambioDePestana(indice);
}

// Carries a selection from the tabs to the MDI area. With the tag at -1 the area itself started
// the change, and activating the sub-window again would answer its own event.
void TFrmPrincipal::cambioDePestana(int indice)
{
    if (indice < 0 || mdiChildrenTabsTag == -1)
        return;
    auto* subVentana = subVentanaDe(qobject_cast<QWidget*>(objetoDePestana(mdiChildrenTabs, indice)));
    if (!subVentana)
        return;
    // A minimized screen only needs restoring; the steps below are for one that still has its
    // normal or maximised size.
    if (subVentana->isMinimized()) {
        subVentana->showNormal();
        return;
    }
    conPinturaSuspendida([&] {
        subVentana->show();
        MdiArea->setActiveSubWindow(subVentana);
        subVentana->raise();
    });
}

// Runs the step with the area's painting off, so the moves between show, activate and raise are
// not drawn one by one. The guard turns painting on again even when the step throws; otherwise the
// area would stay frozen. Calls must not be nested, as the inner one would resume painting for
// both.
void TFrmPrincipal::conPinturaSuspendida(const std::function<void()>& paso)
{
    auto* area = MdiArea->viewport();
    area->setUpdatesEnabled(false);
    const auto reanudar = qScopeGuard([area] {
        area->setUpdatesEnabled(true);
        area->update();
    });
    paso();
}

// The opposite direction: the area activated a sub-window and the tabs follow. Null, when no
// sub-window is active, keeps the last selection. The tag must surround the call, or
// cambioDePestana would activate the same window again.
void TFrmPrincipal::subVentanaActivada(QMdiSubWindow* subVentana)
{
    if (!subVentana)
        return;
    mdiChildrenTabsTag = -1;
    seleccionarPestana(indiceDePestana(subVentana->widget()));
    mdiChildrenTabsTag = 0;
}

// Changes only the tab's text and picture; the screen keeps its window title. The picture is
// looked up again from the new text.
void TFrmPrincipal::renombrarPestana()
{
    if (pestanaSeleccionada_ < 0)
        return;
    const QString respuesta = ui::InputBox(
        QStringLiteral("ZANT Caja"), QStringLiteral("Por favor captura el nombre que deseas para la pantalla"), {});
    const QString nuevo = NombreDePestana(mdiChildrenTabs->tabText(pestanaSeleccionada_), respuesta);
    mdiChildrenTabs->setTabText(pestanaSeleccionada_, nuevo);
    mdiChildrenTabs->setTabIcon(pestanaSeleccionada_, imgLst24_.icon(core::ImagenDePestana(nuevo)));
}

void TFrmPrincipal::restaurarPestana()
{
    if (auto* subVentana = subVentanaSeleccionada())
        subVentana->showNormal();
}

// Only asks the sub-window to close, so the screen can still refuse. The tab is not touched here:
// it goes when the screen's destruction reaches MdiChildDestruido.
void TFrmPrincipal::cerrarPestana()
{
    if (auto* subVentana = subVentanaSeleccionada())
        subVentana->close();
}

// The frame of a restored screen shows the picture of its tab; a screen without one keeps its own
// picture, or none: an empty icon would show the toolkit's logo instead.
QIcon TFrmPrincipal::iconoDeMarco(const QWidget* pantalla) const
{
    // A negative number means that the title has no picture in the list.
    const int imagen = core::ImagenDePestana(pantalla->windowTitle());
    if (imagen >= 0)
        return imgLst24_.icon(imagen);
    if (!pantalla->windowIcon().isNull())
        return pantalla->windowIcon();
    QPixmap nada(16, 16);
    nada.fill(Qt::transparent);
    return QIcon(nada);
}

// Puts a screen into a sub-window of the area and shows it. Both delete themselves on closing, so
// the caller must not free either. The screen needs its title beforehand, because the frame's icon
// is chosen from it.
QMdiSubWindow* TFrmPrincipal::AbrirPantalla(QWidget* pantalla)
{
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
    auto* subVentana = MdiArea->addSubWindow(pantalla);
    subVentana->setAttribute(Qt::WA_DeleteOnClose);
    subVentana->setWindowIcon(iconoDeMarco(pantalla));
    // A screen that closes itself leaves no empty frame behind, which would keep the main window
    // from closing.
    connect(pantalla, &QObject::destroyed, subVentana, &QObject::deleteLater);
    subVentana->show();
    return subVentana;
}

void TFrmPrincipal::colocarInicio()
{
    // Over the top bar's home area; on X11 a maximised window has no border beyond the screen.
    if (TfrmInicio* inicio = PaginaDeInicio())
        inicio->move(0, 0);
}

bool TFrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == MdiArea->viewport() && evento->type() == QEvent::Resize)
        Image10->setGeometry(MdiArea->viewport()->rect());
    if (objeto == BtnCerrar && evento->type() == QEvent::MouseButtonPress) {
        if (BtnCerrar->isEnabled())
            ui::guard(this, [this] { cerrarPestana(); });
        // Swallowing the press, even on a disabled button, means the button never goes down and
        // emits no clicked of its own.
        return true;
    }
    if (objeto == Panel4) {
        switch (evento->type()) {
        case QEvent::Enter:
        case QEvent::Leave: {
            const bool dentro = evento->type() == QEvent::Enter;
            // Timer3Timer reads this flag to decide whether the shortcut bar is shown or hidden.
            EnInicio = dentro;
            if (TfrmInicio* inicio = PaginaDeInicio()) {
                if (dentro)
                    inicio->raise();
                inicio->ResaltarInicio(dentro);
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // The release goes to the widget that took the press, so the position is checked:
            // dragging off the panel before letting go cancels the action.
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton
                && Panel4->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint()))
                ejecutarAccion(Accion(QStringLiteral("AcMenuAplicacion")));
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}
