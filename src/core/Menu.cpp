/*
 * Runs the menu that covers the main window: a column of categories whose buttons trigger the main
 * window's actions, and a panel of notices with a paged list and a viewer. AbrirMenu and
 * CerrarMenu start timers that step AlphaBlendValue, and a picture laid over the menu plays the
 * fade. CargarAvisos adds older notices at the bottom and CargarAvisosNuevos newer ones at the
 * top; both use agregarMensaje, which keeps Mensajes and ContadorMensajes in step. Choosing a tile
 * leads to MostrarAviso, which marks the notice read. A worker thread counts the unread ones, and
 * the destructor waits for it.
 */
#include "core/Menu.h"

#include "core/Ayuda.h"
#include "core/ConfAvisos.h"
#include "core/Conexiones.h"
#include "core/Mensaje.h"
#include "core/PantallaInicio.h"
#include "core/VentanaPrincipal.h"
#include "core/RegistroDeVentanas.h"
#include "core/ShortCuts.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/WindowsPath.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Shell.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlRecord>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;

// The destructor resets this pointer only if it still points to the window being destroyed, so a
// pointer to another menu survives.
TFrmMenu* FrmMenu = nullptr;

namespace {

// Acciones holds the names by which the main window's actions are looked up, not captions. Nombre
// becomes the object name of the category's widget.
struct Categoria
{
    const char* Nombre;
    const char* Caption; // UTF-8
    std::vector<const char*> Acciones;
};

// The order here is the order on screen, and the first category is the one opened at the start. A
// name for which the main window has no action is skipped, so an entry can end up with fewer
// buttons, or with a heading alone.
const std::vector<Categoria>& CategoriasDelMenu()
{
    static const std::vector<Categoria> categorias{
        {"CPVentas", "Ventas",
         {"AcVentas", "AcEntregaMercancia", "AcOrdenesDeTrabajo", "Cambios", "AcCorteCaja", "AcHistTraspasos",
          "AcFacturacion", "AcControlDeCredito", "AcApartados", "Plazos", "AcClientes", "Action1"}},
        {"CPInventarios", "Inventarios",
         {"AcProductos", "AcCompras", "ActOrdenCompra", "AcInventarioFisico", "AcTraspasoAlmacenes",
          "AcDevoluciones", "AcFamiliasyCategorias", "AcProveedores", "AcMarcasModelosMotores"}},
        {"CPFinanzas", "Finanzas",
         {"AcEgresos", "AcMovimientosCuentas", "AcChequesPre", "AcCuentas", "AcCatalogoActivos", "AcPasivos",
          "AcCuentasXPagar"}},
        {"CPProduccion", "Producción", {"AcOrdenProduccion", "AcAsignacionMateriales", "AcMateriales"}},
        {"CPReportesVentas", "Reportes de Ventas",
         {"AcVentasDia", "AcVentasFamilia", "AcGraficaVentas", "AcVentasCliente", "AcReporteVentasCobranza",
          "AcVentasVendedor", "AcCorteSimplificado", "AcVentasxProveedor", "ActRepComisionesVendedores",
          "ActDetalleNotas", "AcSegCot", "AcRepCambiosMercancia", "AcRepRemisiones", "AcRepDiario",
          "AcRepApartados", "AcRepTopVentas", "AcRepVentasGananciasCob", "AcRepDatosExtras"}},
        {"CPReportesInventarios", "Reportes de Inventarios",
         {"AcInventarios", "AcVentasProducto", "AcEtCodigosBarras", "AcResurtido", "AcRepCompras",
          "AcReporteTraspasos", "AcRepMermas", "AcRepCaducidades", "AcRepAjustesPorFecha"}},
        {"CPReportesFinanzas", "Reportes de Finanzas",
         {"AcFlujoDeEfectivo", "AcBalanceGeneral", "AcSaldosClientes", "ReportePagosCreditos",
          "AcRepSeguimientoCred"}},
        {"CPReportesProduccion", "Reportes de Producción", {}},
        {"CPReportesCatalogos", "Reportes de Catálogos", {"AcCatProductos", "ReporteClientes", "AcCompletoProds"}},
        {"CPHerramientas", "Herramientas",
         {"AcCorreoMasivo", "AcOfertas", "PreciosMasivos", "AcImportarDatosExcel", "ImpDB", "AcReinicializar",
          "AcExportarVentas"}},
        {"CPConfiguraciones", "Configuraciones",
         {"AcConfigGeneral", "AcConfFacturacion", "AcConfRecargasyServicios", "AcSucursales", "AcMultiempresa",
          "AcMonedero", "AcMercadotecnia", "AcTipoDeCambio", "AcCamposOrdenes", "AcConfDatosExtras", "AcAlmacenes",
          "AcConfAvisos", "AcConfPagosTarjetas", "AcApariencia"}},
        {"CPAyuda", "Ayuda y Soporte Técnico", {"AcAyudaysoporte", "AcMSClientes", "AcSoporteRemoto", "AcAcerca"}},
    };
    return categorias;
}

// Each timer tick moves the opacity by 10. Opening goes 0, 10, ... 250 in 25 ticks, and the next
// tick jumps to 255 and drops the picture; closing goes from 250 down to 0 and hides the menu on
// the tick after. At 10 ms a tick, either way takes about a quarter of a second.
constexpr int PasoDeTransparencia = 10;
constexpr int TransparenciaAlAbrir = 250;
constexpr int AnchoMinimoDeLista = 50;
constexpr int AnchoDeListaPorOmision = 320;

// The tab order of TabSet1 and the notice kind each tab keeps; 0 shows every kind.
constexpr int TiposDePestanas[] = {0, 2, 3, 4, 1};

QSqlDatabase complementaria()
{
    return core::Conexion(QString::fromLatin1(core::CnnComplementaria));
}

QVariantMap parametro(const char* nombre, const QVariant& valor)
{
    return {{QString::fromLatin1(nombre), valor}};
}

// Whether the incoming transfer or purchase a notice names (its Tag1) has been accepted; a
// document that is not there is not.
bool documentoAceptado(const QSqlDatabase& com, const char* tabla, const QString& id)
{
    // A table name cannot be a bound parameter, so it is put into the SQL text; both callers pass
    // a literal. The id comes from a notice row and is bound.
    return db::scalar(com, QStringLiteral("SELECT Aceptado FROM %1 WHERE Id = :id").arg(QLatin1String(tabla)),
                      parametro("id", id))
               .toInt()
           != 0;
}

// The read state changes locally, so the row goes up to the cloud again.
void ponerStatus(const QSqlDatabase& com, int id, const char* status)
{
    db::exec(com, QStringLiteral("UPDATE tbl_app_avisos SET Status = :status, StatusSincronizado = 0 WHERE Id = :id"),
             {{QStringLiteral("status"), QString::fromLatin1(status)}, {QStringLiteral("id"), id}});
}

// Null while there is no main window, so callers test the result before using it.
TfrmInicio* paginaDeInicio()
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    return ventana ? ventana->PaginaDeInicio() : nullptr;
}

// The logged-in user's menu record (list width), null before a login.
TUsuarioSettings* preferenciasDelMenu()
{
    if (!core::HaySesion() || !core::Sesion().UsuarioActual)
        return nullptr;
    // The record still belongs to the user object. Callers ask for it each time instead of keeping
    // the pointer, which a change of user could leave dangling.
    return core::Sesion().UsuarioActual->ConfMenuPreferencias.get();
}

// Counts the user's unread notices on a connection of its own and hands the total back to the
// menu without waiting for it. Clearing the menu's busy flag is its very last step.
class TBuscar final : public QThread
{
public:
    // The user's id is copied here, on the window's thread, so that run() need not read the
    // session from the worker.
    TBuscar(TFrmMenu* menu, int usuarioId)
        : QThread(menu)
        , menu_(menu)
        , usuarioId_(usuarioId)
    {
    }

protected:
    void run() override
    {
        try {
            // A Qt database connection may be used only in the thread that opened it, hence the
            // clone for this thread.
            const int total = db::scalar(db::cloneForThread(QString::fromLatin1(core::CnnComplementaria)),
                                         QStringLiteral("SELECT COUNT(Id) AS Total FROM tbl_app_avisos "
                                                        "WHERE Usuario = :usuario AND Status = :status"),
                                         {{QStringLiteral("usuario"), usuarioId_},
                                          {QStringLiteral("status"), QString::fromLatin1(StatusSinLeer)}})
                                  .toInt();
            // The lambda captures the menu and not the thread object: the call is queued, and the
            // thread may already have deleted itself when it runs.
            TFrmMenu* menu = menu_;
            QMetaObject::invokeMethod(
                menu_, [menu, total] { menu->AvisosSinLeerContados(total); }, Qt::QueuedConnection);
        } catch (const std::exception&) {
            // The badge keeps its picture.
        }
        // Reached after a success and after a caught failure alike. The clone has to be released
        // by the thread that made it, so this cannot move to the menu.
        db::releaseThreadClones();
        // If this were skipped, BuscaAvisosNuevos would find a search in progress for good and the
        // count would never be refreshed.
        menu_->EspecificarProceso(false);
    }

private:
    TFrmMenu* menu_;
    int usuarioId_;
};

// The fade without a graphics effect, which leaves scroll areas and their contents unpainted:
// the menu is shown whole and paints itself as always, and a picture of what lies under it, laid
// over it, fades away as the menu opens and comes back as it closes.
class TCortinaDeFundido final : public QWidget
{
public:
    explicit TCortinaDeFundido(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("CortinaDeFundido"));
        // The picture lies over the menu during a fade; clicks must pass through it to the buttons
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // The main window's children beneath the menu, bottom first, as they paint now.
    void Retratar(const QWidget* menu)
    {
        const QWidget* principal = menu->parentWidget();
        // The pixmap is sized in device pixels and then told its ratio, so that painting goes on
        // in logical units: a menu of 800 x 600 at a ratio of 1.5 gets 1200 x 900 pixels and stays
        // sharp.
        fondo_ = QPixmap(menu->size() * devicePixelRatioF());
        fondo_.setDevicePixelRatio(devicePixelRatioF());
        fondo_.fill(principal->palette().color(QPalette::Window));
        QPainter pintor(&fondo_);
        // Qt moves a raised widget to the end of children(), so stopping at the menu leaves out
        // whatever is stacked above it.
        for (QObject* hijo : principal->children()) {
            if (hijo == menu)
                break;
            auto* w = qobject_cast<QWidget*>(hijo);
            // The picture itself, separate windows such as dialogs, and hidden widgets are no part
            // of what is seen under the menu.
            if (!w || w == this || w->isWindow() || !w->isVisible())
                continue;
            // The offset turns a position in the main window into one in the menu: a child at (30,
            // 40) under a menu at (0, 0) is drawn at (30, 40).
            w->render(&pintor, w->pos() - menu->pos(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }

    // Opacity of the menu, 0 to 255: the picture shows as much as the menu does not.
    void Cubrir(int opacidadDelMenu)
    {
        // A menu opacity of 0 gives 1.0, the picture alone; 250 gives 5/255, about 0.02, hardly
        // visible.
        opacidad_ = (255 - opacidadDelMenu) / 255.0;
        update();
    }

    // Dropping the pixmap matters as much as hiding: Retratada() turns false, and the next step of
    // a fade takes a new picture instead of showing an old one.
    void Retirar()
    {
        hide();
        fondo_ = QPixmap();
    }

    bool Retratada() const { return !fondo_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setOpacity(opacidad_);
        pintor.drawPixmap(0, 0, fondo_);
    }

private:
    QPixmap fondo_;
    qreal opacidad_ = 0;
};

// The cast holds because the menu's constructor puts a TCortinaDeFundido in cortina_. Another kind
// of widget there would make it undefined behaviour.
TCortinaDeFundido* cortinaDe(QWidget* cortina)
{
    return static_cast<TCortinaDeFundido*>(cortina);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Menu buttons and categories

TBotonDeMenu::TBotonDeMenu(QAction* accion, QWidget* parent)
    : QPushButton(parent)
    , accion_(accion)
{
    setObjectName(accion->objectName());
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    setIconSize(QSize(32, 32));
    setAcceptDrops(true);
    seguirAccion();
    // Text, icon and enabled state are copied from the action whenever it changes, so code should
    // change the action; a change made directly on the button is overwritten the next time.
    connect(accion, &QAction::changed, this, &TBotonDeMenu::seguirAccion);
    connect(this, &QPushButton::clicked, accion, &QAction::trigger);
}

void TBotonDeMenu::seguirAccion()
{
    setText(accion_->text());
    setIcon(accion_->icon());
    setEnabled(accion_->isEnabled());
    // A new caption may wrap into another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
}

namespace {

constexpr int MargenDeBoton = 4;
constexpr int EspacioTrasIcono = 6;
// Shared by heightForWidth, which measures, and paintEvent, which draws. With different flags the
// caption could wrap otherwise than measured and be cut off.
constexpr int FormatoDeCaption = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;
// The column's width is its own: a long caption wraps instead of widening the buttons.
constexpr int AnchoSugerido = 120;

} // namespace

// A button 200 wide has 4 taken from each side, leaving 192; an icon of 32 with its gap of 6 takes
// 38 more, so the caption gets 154. Above and below it loses 2 each.
QRect TBotonDeMenu::areaDeTexto(const QRect& boton) const
{
    QRect area = boton.adjusted(MargenDeBoton, MargenDeBoton / 2, -MargenDeBoton, -MargenDeBoton / 2);
    if (!icon().isNull())
        area.setLeft(area.left() + iconSize().width() + EspacioTrasIcono);
    return area;
}

QRect TBotonDeMenu::AreaDeTexto() const
{
    return areaDeTexto(rect());
}

// The text is measured in a rectangle so tall that only the width limits it. What the area loses
// in height, 2 + 2, is added back: text 50 high asks for 54, and short text gets AltoMinimo. A
// very narrow button is measured with a width of at least 1.
int TBotonDeMenu::heightForWidth(int ancho) const
{
    const QRect area = areaDeTexto(QRect(0, 0, ancho, AltoMinimo));
    const int altoDeTexto =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, area.width()), 10000), FormatoDeCaption, text()).height();
    return std::max(AltoMinimo, altoDeTexto + AltoMinimo - area.height());
}

QSize TBotonDeMenu::sizeHint() const
{
    return {AnchoSugerido, heightForWidth(AnchoSugerido)};
}

QSize TBotonDeMenu::minimumSizeHint() const
{
    return {iconSize().width() + 2 * MargenDeBoton, AltoMinimo};
}

void TBotonDeMenu::paintEvent(QPaintEvent*)
{
    QStylePainter pintor(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    // The style would draw the caption on its own terms, without this wrapping. It is handed an
    // option with neither text nor icon and draws the button's body only; both are then painted by
    // hand in the places areaDeTexto allows for.
    opcion.text.clear();
    opcion.icon = QIcon();
    pintor.drawControl(QStyle::CE_PushButton, opcion);
    const QRect area = AreaDeTexto();
    if (!icon().isNull()) {
        const QRect lugar(rect().left() + MargenDeBoton, (height() - iconSize().height()) / 2, iconSize().width(),
                          iconSize().height());
        icon().paint(&pintor, lugar, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    pintor.drawText(area, FormatoDeCaption, text());
}

void TBotonDeMenu::mousePressEvent(QMouseEvent* event)
{
    // The starting point from which mouseMoveEvent measures whether the pointer has gone far
    // enough to be a drag.
    inicioDePulsacion_ = event->position().toPoint();
    QPushButton::mousePressEvent(event);
}

void TBotonDeMenu::mouseMoveEvent(QMouseEvent* event)
{
    // Until the button may be dragged, the left button is held and the pointer has passed the
    // system's drag distance, a move is an ordinary one, and a slightly shaky click still clicks.
    if (!Arrastrable || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - inicioDePulsacion_).manhattanLength() < QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    // The drag takes over the mouse and the button does not see the release; without this it would
    // stay drawn as pressed.
    setDown(false);
    auto* datos = new QMimeData;
    // The dragged data is the action's object name in UTF-8, under the menu's own format; a
    // receiver has to look the action up by that name.
    datos->setData(QString::fromLatin1(MimeAccionDeMenu), accion_->objectName().toUtf8());
    auto* arrastre = new QDrag(this);
    arrastre->setMimeData(datos);
    arrastre->setPixmap(icon().pixmap(iconSize()));
    emit ArrastreIniciado();
    // exec() returns when the drag is over, dropped or cancelled, so ArrastreTerminado follows
    // ArrastreIniciado in both cases. Qt deletes the drag object, which owns the data.
    arrastre->exec(Qt::CopyAction | Qt::MoveAction);
    emit ArrastreTerminado();
}

void TBotonDeMenu::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeAccionDeMenu)))
        event->acceptProposedAction();
}

void TBotonDeMenu::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeAccionDeMenu)))
        event->acceptProposedAction();
}

void TBotonDeMenu::dropEvent(QDropEvent* event)
{
    // The enter and move handlers accept a menu action, yet the drop is refused, so letting go
    // over a menu button changes nothing.
    event->ignore();
}

TCategoriaMenu::TCategoriaMenu(const QString& nombre, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , Encabezado(new QToolButton(this))
    , cuerpo_(new QWidget(this))
    , botonesLayout_(new QVBoxLayout(cuerpo_))
{
    setObjectName(nombre);
    Encabezado->setObjectName(QStringLiteral("Encabezado"));
    Encabezado->setText(caption);
    Encabezado->setCheckable(true);
    Encabezado->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Encabezado->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Encabezado->setArrowType(Qt::RightArrow);
    botonesLayout_->setContentsMargins(2, 1, 2, 1);
    botonesLayout_->setSpacing(1);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(Encabezado);
    columna->addWidget(cuerpo_);
    cuerpo_->hide();
    // The heading is checkable, so it has already toggled when clicked arrives and `abrir` is the
    // new state. The setChecked() calls in Expandir and Colapsar do not emit clicked, so they do
    // not come back here.
    connect(Encabezado, &QToolButton::clicked, this, [this](bool abrir) {
        if (abrir)
            Expandir();
        else
            Colapsar();
    });
}

void TCategoriaMenu::AgregarBoton(TBotonDeMenu* boton)
{
    // Inside the body the button follows it: Expandir and Colapsar show and hide that one widget.
    boton->setParent(cuerpo_);
    botonesLayout_->addWidget(boton);
    botones_.append(boton);
}

bool TCategoriaMenu::Expandido() const
{
    // The heading's checked state is the only record of whether the category is open, which is why
    // Expandir and Colapsar set it themselves when called from code.
    return Encabezado->isChecked();
}

void TCategoriaMenu::Expandir()
{
    Encabezado->setChecked(true);
    Encabezado->setArrowType(Qt::DownArrow);
    cuerpo_->show();
    // The menu answers this signal by closing the other categories. Colapsar emits nothing, so
    // that answer cannot start a loop.
    emit Expandida(this);
}

void TCategoriaMenu::Colapsar()
{
    Encabezado->setChecked(false);
    Encabezado->setArrowType(Qt::RightArrow);
    cuerpo_->hide();
}

// ---------------------------------------------------------------------------------------------
// Notice viewer

QString ImagenDelSistema(const QString& direccion)
{
    // Decoding comes first, so that an encoded backslash or ".." is seen by the steps below. For
    // example "C:\ZANT_Caja_8\ImgSistema\a\logo.png" becomes forward slashes, matches the pattern
    // and leaves "a/logo.png" to look for under the install root. A path of another form gives an
    // empty string.
    QString texto = QUrl::fromPercentEncoding(direccion.toUtf8()).trimmed();
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // file:///C|/… and file:///C:/… are the stored forms; so are the bare C:\… ones.
    static const QRegularExpression forma(
        QStringLiteral("^(?:file:/*)?([A-Za-z])[:|]/+ZANT_Caja_8/+ImgSistema/+(.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto encontrada = forma.match(texto);
    if (!encontrada.hasMatch())
        return {};
    const QString nombre = encontrada.captured(2);
    // Empty parts vanish, so doubled slashes do no harm; a "." or ".." part rejects the whole
    // path, since it could lead out of the image folder.
    const QStringList partes = nombre.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.isEmpty() || partes.contains(QStringLiteral("..")) || partes.contains(QStringLiteral(".")))
        return {};
    // The folder name is appended without a separator, so this relies on installRoot() ending in a
    // slash.
    const QString carpeta = QDir::cleanPath(files::installRoot() + QStringLiteral("ImgSistema"));
    const QString archivo = files::findFileCaseInsensitive(carpeta + QLatin1Char('/') + partes.join(QLatin1Char('/')));
    // The file found is checked once more against the folder. The slash is part of the comparison;
    // without it a neighbour named "ImgSistema2" would pass as well.
    if (archivo.isEmpty() || !QDir::cleanPath(archivo).startsWith(carpeta + QLatin1Char('/')))
        return {};
    return archivo;
}

TVisorDeAvisos::TVisorDeAvisos(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    // The browser must not follow links by itself, or a click would replace the notice being read.
    // anchorClicked is still emitted, and the handler passes on http and https addresses only; a
    // link of another scheme does nothing.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& direccion) {
        const QString esquema = direccion.scheme().toLower();
        if (esquema == QLatin1String("http") || esquema == QLatin1String("https"))
            ui::openExternalUrl(direccion);
    });
}

// The base class is not called, so a notice's page gets images from the system's folder and no
// other resource: style sheets and remote pictures stay unloaded. A missing or unreadable image
// gives an invalid value.
QVariant TVisorDeAvisos::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QString archivo = ImagenDelSistema(name.toString());
    if (archivo.isEmpty())
        return {};
    const QImage imagen(archivo);
    return imagen.isNull() ? QVariant() : QVariant(imagen);
}

// ---------------------------------------------------------------------------------------------
// The menu window

namespace {

QWidget* barraDeAccion(const char* nombre, QPushButton* boton, QLabel* imagen, QLabel* etiqueta, QWidget* padre)
{
    auto* barra = new QWidget(padre);
    barra->setObjectName(QString::fromLatin1(nombre));
    barra->setFixedHeight(41);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(6, 2, 6, 2);
    fila->addWidget(boton);
    // `imagen` and `etiqueta` go together: both null for a bar with a button alone, both given for
    // one that can show "Autorizado!". They start hidden, as does the bar, until MostrarAviso
    // decides.
    if (imagen) {
        imagen->setPixmap(ui::themeIcon(QStringLiteral("emblem-ok")).pixmap(24, 24));
        fila->addWidget(imagen);
        QFont negrita = etiqueta->font();
        negrita.setBold(true);
        etiqueta->setFont(negrita);
        fila->addWidget(etiqueta);
        imagen->hide();
        etiqueta->hide();
    }
    fila->addStretch();
    barra->hide();
    return barra;
}

} // namespace

// The fade picture is a child of the menu's parent, so that it can be stacked over the menu as a
// sibling. For a menu without a parent it becomes the menu's own child, and ponerTransparencia
// keeps it put away.
TFrmMenu::TFrmMenu(QWidget* parent)
    : QWidget(parent)
    , AcMarcarComoNoLeido(new QAction(QStringLiteral("Marcar como no leido"), this))
    , TMuestra(new QTimer(this))
    , TOculta(new QTimer(this))
    , TMBuscaAvisosNuevos(new QTimer(this))
    , TMCargaAvisosNuevos(new QTimer(this))
    , Label1(ui::label(this, QStringLiteral("ZANT Caja 8"), QStringLiteral("Label1")))
    , Panel5(new QWidget(this))
    , Splitter1(new QSplitter(Qt::Horizontal, this))
    , TabSet1(new QTabBar(this))
    , BoxMensajes(new QScrollArea(this))
    , BtnMostrarMas(ui::pushButton(this, QStringLiteral("BtnMostrarMas"), QStringLiteral("Mostrar mas mensajes")))
    , ImgConf(ui::label(this, {}, QStringLiteral("ImgConf")))
    , WebBrowser1(new TVisorDeAvisos(this))
    , Button31(ui::pushButton(this, QStringLiteral("Button31"), QStringLiteral("Ver Producto(s)")))
    , BtnAutorizar(ui::pushButton(this, QStringLiteral("BtnAutorizar"), QStringLiteral("Autorizar Traspaso")))
    , BtnAutorizarCompras(ui::pushButton(this, QStringLiteral("BtnAutorizarCompras"), QStringLiteral("Autorizar Compra")))
    , ImgAutorizado(ui::label(this, {}, QStringLiteral("ImgAutorizado")))
    , LblAutorizado(ui::label(this, QStringLiteral("Autorizado!"), QStringLiteral("LblAutorizado")))
    , ImgAutorizadoCompras(ui::label(this, {}, QStringLiteral("ImgAutorizadoCompras")))
    , LblAutorizadoCompras(ui::label(this, QStringLiteral("Autorizado!"), QStringLiteral("LblAutorizadoCompras")))
    , MenuPrincipal(new QScrollArea(this))
    , cortina_(new TCortinaDeFundido(parent ? parent : this))
{
    setObjectName(QStringLiteral("FrmMenu"));
    setAutoFillBackground(true);
    // The menu is not visible yet, so this only stores the starting value. It needs cortina_,
    // which the initialiser list has created by now.
    ponerTransparencia(0);

    // Header and notices area.
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel2 = new QWidget(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(52);
    QFont titulo = Label1->font();
    titulo.setPointSizeF(titulo.pointSizeF() * 1.6);
    Label1->setFont(titulo);
    auto* filaTitulo = new QHBoxLayout(panel2);
    // The start page floats over the header's left end: the title begins after it.
    filaTitulo->setContentsMargins(TfrmInicio::Ancho + 12, 0, 12, 0);
    filaTitulo->addWidget(Label1);

    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setMinimumWidth(AnchoMinimoDeLista);
    auto* pnAvisos = new QWidget(Panel5);
    pnAvisos->setObjectName(QStringLiteral("PnAvisos"));
    auto* encabezado = new QHBoxLayout;
    encabezado->setContentsMargins(6, 2, 6, 2);
    encabezado->addWidget(ui::label(pnAvisos, QStringLiteral("Panel de Avisos"), QStringLiteral("LblPanelDeAvisos")), 1);
    const QIcon engrane = ui::themeIcon(QStringLiteral("preferences-system"));
    confNormal_ = engrane.pixmap(24, 24, QIcon::Normal);
    confHot_ = engrane.pixmap(24, 24, QIcon::Active);
    ImgConf->setPixmap(confNormal_);
    ImgConf->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal; eventFilter handles the gear's hover and click.
    ImgConf->installEventFilter(this);
    encabezado->addWidget(ImgConf);

    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedWest);
    // The tabs must keep the order of TiposDePestanas, which is read by tab index: "Inventarios"
    // is index 1 and keeps kind 2, "Avisos ZANT México" is index 4 and keeps kind 1.
    for (const char* pestana : {"Todos", "Inventarios", "Traspasos", "Compras", "Avisos ZANT México"})
        TabSet1->addTab(QString::fromUtf8(pestana));

    BoxMensajes->setObjectName(QStringLiteral("BoxMensajes"));
    BoxMensajes->setWidgetResizable(true);
    BoxMensajes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lista = new QWidget(BoxMensajes);
    listaLayout_ = new QVBoxLayout(lista);
    listaLayout_->setContentsMargins(0, 0, 0, 0);
    listaLayout_->setSpacing(1);
    // The button is an item of the list itself. Older notices are inserted at its index and so
    // push it down, and the stretch after it holds the tiles together at the top.
    BtnMostrarMas->setParent(lista);
    listaLayout_->addWidget(BtnMostrarMas);
    listaLayout_->addStretch();
    BoxMensajes->setWidget(lista);

    AcMarcarComoNoLeido->setObjectName(QStringLiteral("AcMarcarComoNoLeido"));
    auto* marcar = new QToolButton(pnAvisos);
    marcar->setObjectName(QStringLiteral("BtnMarcarComoNoLeido"));
    marcar->setDefaultAction(AcMarcarComoNoLeido);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(0);
    cuerpo->addWidget(TabSet1, 0, Qt::AlignTop);
    cuerpo->addWidget(BoxMensajes, 1);
    auto* columnaAvisos = new QVBoxLayout(pnAvisos);
    columnaAvisos->setContentsMargins(0, 0, 0, 0);
    columnaAvisos->addLayout(encabezado);
    columnaAvisos->addLayout(cuerpo, 1);
    columnaAvisos->addWidget(marcar);
    auto* columna5 = new QVBoxLayout(Panel5);
    columna5->setContentsMargins(0, 0, 0, 0);
    columna5->addWidget(pnAvisos);

    auto* pnMuestraAvisos = new QWidget(this);
    pnMuestraAvisos->setObjectName(QStringLiteral("PnMuestraAvisos"));
    PnAvisosInventarios = barraDeAccion("PnAvisosInventarios", Button31, nullptr, nullptr, pnMuestraAvisos);
    PnAvisosTraspasos = barraDeAccion("PnAvisosTraspasos", BtnAutorizar, ImgAutorizado, LblAutorizado, pnMuestraAvisos);
    PnAvisosCompras = barraDeAccion("PnAvisosCompras", BtnAutorizarCompras, ImgAutorizadoCompras, LblAutorizadoCompras,
                                    pnMuestraAvisos);
    auto* columnaVisor = new QVBoxLayout(pnMuestraAvisos);
    columnaVisor->setContentsMargins(0, 0, 0, 0);
    columnaVisor->setSpacing(0);
    for (QWidget* barra : {PnAvisosInventarios, PnAvisosTraspasos, PnAvisosCompras})
        columnaVisor->addWidget(barra);
    columnaVisor->addWidget(WebBrowser1, 1);

    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Panel5);
    Splitter1->addWidget(pnMuestraAvisos);
    // Extra width goes to the viewer when the window grows; the list keeps the width the user gave
    // it.
    Splitter1->setStretchFactor(1, 1);
    // Until the user sets it, the list is wide enough for a tile's sender and date on one line.
    Splitter1->setSizes({AnchoDeListaPorOmision, AnchoDeListaPorOmision * 3});
    auto* pnAvisosyMensajes = new QWidget(panel1);
    pnAvisosyMensajes->setObjectName(QStringLiteral("PnAvisosyMensajes"));
    auto* filaAvisos = new QHBoxLayout(pnAvisosyMensajes);
    // The shortcut bar drops below the start page over the menu's left edge: the notices begin
    // after it.
    filaAvisos->setContentsMargins(TFrmShortCuts::Ancho, 0, 0, 0);
    filaAvisos->addWidget(Splitter1);
    auto* columna1 = new QVBoxLayout(panel1);
    columna1->setContentsMargins(0, 0, 0, 0);
    columna1->setSpacing(0);
    columna1->addWidget(panel2);
    columna1->addWidget(pnAvisosyMensajes, 1);

    // Categories on the right.
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    MenuPrincipal->setFixedWidth(200);
    MenuPrincipal->setWidgetResizable(true);
    MenuPrincipal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MenuPrincipal->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The buttons are made from the main window's actions, which must exist by now: a missing one
    // is skipped and is not looked for again later.
    crearCategorias();

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(panel1, 1);
    fila->addWidget(MenuPrincipal);

    // Events.
    for (QTimer* fundido : {TMuestra, TOculta})
        fundido->setInterval(10);
    connect(TMuestra, &QTimer::timeout, this, &TFrmMenu::TMuestraTimer);
    connect(TOculta, &QTimer::timeout, this, &TFrmMenu::TOcultaTimer);
    connect(TMBuscaAvisosNuevos, &QTimer::timeout, this, &TFrmMenu::BuscaAvisosNuevos);
    connect(TMCargaAvisosNuevos, &QTimer::timeout, this, ui::guarded(this, &TFrmMenu::CargarAvisosNuevos));
    connect(BtnMostrarMas, &QPushButton::clicked, this, ui::guarded(this, [this] { CargarAvisos(50); }));
    connect(AcMarcarComoNoLeido, &QAction::triggered, this, ui::guarded(this, &TFrmMenu::MarcarComoNoLeido));
    connect(TabSet1, &QTabBar::currentChanged, this, &TFrmMenu::TabSet1Change);
    connect(Button31, &QPushButton::clicked, this, &TFrmMenu::Button31Click);
    connect(BtnAutorizar, &QPushButton::clicked, this, ui::guarded(this, &TFrmMenu::BtnAutorizarClick));
    connect(BtnAutorizarCompras, &QPushButton::clicked, this, ui::guarded(this, &TFrmMenu::BtnAutorizarComprasClick));
    connect(Splitter1, &QSplitter::splitterMoved, this, ui::guarded(this, &TFrmMenu::Splitter1Moved));
    // The worker queues the emission to this window, so recibirConteo runs on the window's thread
    // and may touch widgets.
    connect(this, &TFrmMenu::AvisosSinLeerContados, this, &TFrmMenu::recibirConteo);

    // Minutes to milliseconds: 5 minutes would be 5 * 60 * 1000 = 300000. These values serve
    // before a login, too.
    IntervalosAvisos intervalos{MinutosBuscarAvisosPorOmision * 60 * 1000,
                                MinutosCargarAvisosPorOmision * 60 * 1000};
    if (core::HaySesion() && core::Sesion().Configuracion) {
        try {
            intervalos = IntervalosDeAvisos(*core::Sesion().Configuracion);
        } catch (const std::exception&) {
            // The defaults stand.
        }
    }
    EstablecerIntervalos(intervalos.BuscarMs, intervalos.CargarMs);
    // Only the counting timer starts here, and it goes on while the menu is closed, to keep the
    // start page's badge current. The loading timer runs from AbrirMenu to CerrarMenu.
    TMBuscaAvisosNuevos->start();
    hide();
}

TFrmMenu::~TFrmMenu()
{
    if (FrmMenu == this)
        FrmMenu = nullptr;
    // The worker reports to this window: it must be done before the window goes. Its busy flag
    // is cleared within run(), so waiting for the thread covers it.
    if (trabajador_)
        trabajador_->wait();
}

void TFrmMenu::crearCategorias()
{
    auto* columna = new QWidget(MenuPrincipal);
    auto* pila = new QVBoxLayout(columna);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(1);
    for (const Categoria& definicion : CategoriasDelMenu()) {
        auto* categoria = new TCategoriaMenu(QString::fromLatin1(definicion.Nombre),
                                             QString::fromUtf8(definicion.Caption), columna);
        for (const char* nombre : definicion.Acciones) {
            core::TVentanaPrincipal* principal = core::VentanaPrincipal();
            QAction* accion = principal ? principal->Accion(QString::fromLatin1(nombre)) : nullptr;
            if (!accion)
                continue;
            auto* b = new TBotonDeMenu(accion, categoria);
            // A drag out of the menu shows the shortcut bar and switches its editing on before the
            // drag runs. The window and the bar are looked up at that moment, not captured,
            // because either may be absent.
            connect(b, &TBotonDeMenu::ArrastreIniciado, this, [] {
                core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
                if (!ventana)
                    return;
                if (TFrmShortCuts* atajos = ventana->BarraDeAtajos())
                    atajos->MostrarShortcuts();
                ventana->PunteroEnAtajos(true);
                ventana->EditarAtajos(true);
            });
            connect(b, &TBotonDeMenu::ArrastreTerminado, this, [] {
                core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
                if (ventana && ventana->EditandoAtajos() && FrmAyuda)
                    FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts3"));
            });
            categoria->AgregarBoton(b);
        }
        // Opening one category closes the rest, so at most one is open; the user can still close
        // that one and leave none.
        connect(categoria, &TCategoriaMenu::Expandida, this, [this](TCategoriaMenu* abierta) {
            for (TCategoriaMenu* otra : categorias_)
                if (otra != abierta)
                    otra->Colapsar();
        });
        pila->addWidget(categoria);
        categorias_.append(categoria);
    }
    pila->addStretch();
    MenuPrincipal->setWidget(columna);
    // Needs at least one category, which the fixed table provides. The handler above is connected
    // already but finds the others closed.
    categorias_.first()->Expandir();
}

QList<QAbstractButton*> TFrmMenu::BotonesDeMenu() const
{
    QList<QAbstractButton*> botones;
    for (TCategoriaMenu* categoria : categorias_)
        for (TBotonDeMenu* b : categoria->Botones())
            botones.append(b);
    return botones;
}

void TFrmMenu::ArrastrarBotones(bool automatico)
{
    // Sets the flag that each button's mouseMoveEvent tests; while it is false a button can only
    // be clicked.
    for (TCategoriaMenu* categoria : categorias_)
        for (TBotonDeMenu* b : categoria->Botones())
            b->Arrastrable = automatico;
}

void TFrmMenu::EstablecerIntervalos(int buscarMs, int cargarMs)
{
    // Works on running timers as well: their current wait starts again with the new length.
    TMBuscaAvisosNuevos->setInterval(buscarMs);
    TMCargaAvisosNuevos->setInterval(cargarMs);
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, fading

void TFrmMenu::ponerTransparencia(int valor)
{
    // The value is stored even when nothing can be drawn yet, so that AbrirMenu can apply it once
    // the menu is visible.
    AlphaBlendValue = valor;
    auto* cortina = cortinaDe(cortina_);
    // A fully opaque menu needs no picture, and one that is hidden or has no parent has nothing
    // under it to show.
    if (valor >= 255 || !isVisible() || !parentWidget()) {
        cortina->Retirar();
        return;
    }
    // The picture is taken once, at the first step of a fade; the later steps only change its
    // opacity. The menu is brought forward again because the picture has just been shown and has
    // to lie under the start page, the shortcuts and the help.
    if (!cortina->Retratada()) {
        cortina->setGeometry(geometry());
        cortina->Retratar(this);
        cortina->show();
        traerAlFrente();
    }
    cortina->Cubrir(valor);
}

void TFrmMenu::traerAlFrente()
{
    // Each raise() puts its widget above the earlier ones, so the order of these calls is the
    // stacking order: menu, fade picture, start page, shortcut bar, help.
    raise();
    cortina_->raise();
    if (TfrmInicio* inicio = paginaDeInicio())
        inicio->raise();
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    if (TFrmShortCuts* atajos = ventana ? ventana->BarraDeAtajos() : nullptr)
        atajos->raise();
    if (FrmAyuda)
        FrmAyuda->raise();
}

void TFrmMenu::AbrirMenu()
{
    if (TfrmInicio* inicio = paginaDeInicio())
        inicio->Abierto = true;
    // A child cannot reach outside its parent: the menu covers the main window's client area.
    if (QWidget* principal = parentWidget())
        setGeometry(QRect(QPoint(0, 0), principal->size()));
    // Reopened while it fades out: the fade-in takes over from where the fade-out is.
    TOculta->stop();
    // TMuestraTimer does nothing while Cerrando is true, so a menu reopened during its fade-out
    // would stay half transparent without this.
    Cerrando = false;
    TMuestra->start();
    // What lay under the menu is pictured afresh: the screens may have changed since it closed.
    cortinaDe(cortina_)->Retirar();
    show();
    // The start page, the shortcut bar (edited over the open menu) and the help balloon stay on
    // top of the menu, as of the rest of the main window.
    traerAlFrente();
    // Has to come after show(), since a hidden menu gets no picture. The value is 0 after a
    // complete fade-out, or, say, 120 when the menu is reopened halfway.
    ponerTransparencia(AlphaBlendValue);
    setFocus();
    core::EjecutarPasosAlAbrirMenu();
    CargarAvisosNuevos();
    TMCargaAvisosNuevos->start();
    BuscaAvisosNuevos();
}

void TFrmMenu::AlternarMenu()
{
    // The start page's flag decides, and not visibility: during the fade-out the menu is still
    // visible but already counts as closed, so another press opens it again.
    const TfrmInicio* inicio = paginaDeInicio();
    if (inicio && inicio->Abierto)
        CerrarMenu();
    else
        AbrirMenu();
}

void TFrmMenu::CerrarMenu()
{
    Cerrando = true;
    TMuestra->stop();
    // Pictured at the first step of the fade, once the action that closes the menu has opened
    // its screen under it.
    cortinaDe(cortina_)->Retirar();
    // The fade-out starts from 250 even if the menu had not finished opening.
    AlphaBlendValue = TransparenciaAlAbrir;
    TOculta->start();
    if (TfrmInicio* inicio = paginaDeInicio())
        inicio->Abierto = false;
    TMCargaAvisosNuevos->stop();
    // Notices read while the menu was open have changed the number of unread ones, so the badge is
    // counted again.
    BuscaAvisosNuevos();
}

void TFrmMenu::TMuestraTimer()
{
    if (Cerrando)
        return;
    if (AlphaBlendValue < TransparenciaAlAbrir) {
        ponerTransparencia(AlphaBlendValue + PasoDeTransparencia);
        return;
    }
    TMuestra->stop();
    ponerTransparencia(255);
}

void TFrmMenu::TOcultaTimer()
{
    // The step that reaches 0 still draws, with the picture covering the menu completely; hiding
    // waits for the next tick.
    if (AlphaBlendValue != 0) {
        ponerTransparencia(std::max(0, AlphaBlendValue - PasoDeTransparencia));
        return;
    }
    TOculta->stop();
    QWidget* principal = parentWidget();
    // Only a focus the menu held goes back to the main window: an action closes the menu as it
    // opens its screen, and that screen keeps the focus it took.
    const QWidget* foco = principal ? principal->focusWidget() : nullptr;
    // Worked out before hide(), because hiding a widget that has the focus moves the focus
    // elsewhere. No focus at all counts as the menu's.
    const bool focoEnElMenu = !foco || foco == this || isAncestorOf(foco);
    hide();
    cortinaDe(cortina_)->Retirar();
    if (principal && focoEnElMenu) {
        principal->activateWindow();
        principal->setFocus();
    }
    Cerrando = false;
}

bool TFrmMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ImgConf) {
        switch (evento->type()) {
        case QEvent::Enter:
            ImgConf->setPixmap(confHot_);
            break;
        case QEvent::Leave:
            ImgConf->setPixmap(confNormal_);
            break;
        case QEvent::MouseButtonRelease:
            // The release is used up here and does not reach the label; the enter and leave events
            // above go on to it after the change of picture.
            ui::guard(this, [this] { ImgConfClick(); });
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// No control of the menu takes Escape, so it reaches the window from wherever it is pressed.
void TFrmMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        CerrarMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (TUsuarioSettings* preferencias = preferenciasDelMenu()) {
        bool entero = false;
        // Preference 1 is the list's width as text, written by Splitter1Moved. Text that is not a
        // whole number leaves the panes as they are.
        const int ancho = preferencias->ObtenerValor(1).toInt(&entero);
        if (entero) {
            const QList<int> anchos = Splitter1->sizes();
            const int total = anchos.value(0) + anchos.value(1);
            // The total stays the same: panes of 320 and 960 with a stored width of 400 become 400
            // and 880. A width beyond the total leaves 0 for the viewer instead of a negative
            // size. setSizes() does not emit splitterMoved, so nothing is saved again here.
            Splitter1->setSizes({ancho, std::max(0, total - ancho)});
        }
    }
    BoxMensajes->verticalScrollBar()->setValue(0);
}

void TFrmMenu::Splitter1Moved()
{
    // A list narrower than the minimum is widened at the viewer's cost, and the corrected width is
    // the one stored.
    const int ancho = std::max(AnchoMinimoDeLista, Panel5->width());
    if (ancho != Panel5->width()) {
        const QList<int> anchos = Splitter1->sizes();
        Splitter1->setSizes({ancho, std::max(0, anchos.value(0) + anchos.value(1) - ancho)});
    }
    if (TUsuarioSettings* preferencias = preferenciasDelMenu())
        preferencias->GuardarValor(1, QString::number(ancho));
}

void TFrmMenu::ImgConfClick()
{
    // Freshly created, so that it opens on its first page.
    TFrmConfAvisos configuracion(this);
    ui::showModal(&configuracion);
}

// ---------------------------------------------------------------------------------------------
// Notices list

TFraMensaje* TFrmMenu::agregarMensaje(const QSqlRecord& aviso, bool bienvenida, int posicion)
{
    auto* mensaje = new TFraMensaje(BoxMensajes->widget());
    mensaje->Llenar(aviso, bienvenida);
    // IndiceMensaje is the tile's place in Mensajes, not its place on screen: a new notice
    // inserted at the top still gets the last index. SeleccionarMensaje relies on this, so taking
    // a single tile out of Mensajes would make the later indexes wrong.
    mensaje->IndiceMensaje = ContadorMensajes;
    Mensajes.append(mensaje);
    ++ContadorMensajes;
    listaLayout_->insertWidget(posicion, mensaje);
    // A tile that arrives while a tab is chosen obeys its filter at once. With no current tab,
    // index -1 is taken as 0, which shows every kind.
    const int tipoVisible = TiposDePestanas[std::max(0, TabSet1->currentIndex())];
    mensaje->setVisible(tipoVisible == 0 || tipoVisible == mensaje->Tipo);
    connect(mensaje, &TFraMensaje::Pulsado, this, ui::guarded(this, &TFrmMenu::SeleccionarMensaje));
    return mensaje;
}

void TFrmMenu::AgregarAlTitulo(const QString& sufijo)
{
    Label1->setText(Label1->text() + sufijo);
}

TFraMensaje* TFrmMenu::mensajeConId(int id) const
{
    for (TFraMensaje* mensaje : Mensajes)
        if (mensaje->Id == id)
            return mensaje;
    return nullptr;
}

TFraMensaje* TFrmMenu::mensajeSeleccionado() const
{
    // Null for -1, which stands for no selection, and for an index past the end of the list.
    return MensajeSeleccionado >= 0 && MensajeSeleccionado < Mensajes.size() ? Mensajes.at(MensajeSeleccionado)
                                                                                : nullptr;
}

// Puts the list back to its state before the first load. The counter and the selection must be
// reset along with the tiles, or old indexes would point to other notices. With no tile left, the
// next CargarAvisos starts again from the newest notice.
void TFrmMenu::VaciarAvisos()
{
    for (TFraMensaje* mensaje : Mensajes)
        delete mensaje;
    Mensajes.clear();
    ContadorMensajes = 0;
    MensajeSeleccionado = -1;
    IdMensajeBienvenida = 0;
    IdPrimerAviso = 0;
    BtnMostrarMas->show();
    WebBrowser1->clear();
    for (QWidget* barra : {PnAvisosInventarios, PnAvisosTraspasos, PnAvisosCompras})
        barra->hide();
}

void TFrmMenu::CargarAvisos(int Cantidad)
{
    if (!core::HaySesion())
        return;
    const QSqlDatabase com = complementaria();
    const int usuario = core::Sesion().ConfUsuario;

    auto bienvenida = db::exec(com,
                               QStringLiteral("SELECT * FROM tbl_app_avisos WHERE Usuario = :usuario AND Tipo = 800 "
                                              "AND Status = :status ORDER BY Id"),
                               {{QStringLiteral("usuario"), usuario},
                                {QStringLiteral("status"), QString::fromLatin1(StatusSinLeer)}});
    // Only the oldest unread welcome notice is used, and only if it has no tile yet; each press of
    // "Mostrar mas mensajes" passes here again and would otherwise add it twice.
    if (bienvenida.next() && !mensajeConId(bienvenida.value(QStringLiteral("Id")).toInt())) {
        IdMensajeBienvenida = bienvenida.value(QStringLiteral("Id")).toInt();
        agregarMensaje(bienvenida.record(), true, listaLayout_->indexOf(BtnMostrarMas));
    }

    // The next page starts below the oldest notice listed, whichever end the newest ones were
    // added at.
    int limite = 0;
    // With notices 120 to 71 listed and 125 added on top, the limit is 71 and the next page asks
    // for Id < 71. The welcome notice is left out because its Id may lie far from the page's. A
    // limit of 0 means that no ordinary notice is listed: this is the first page.
    for (TFraMensaje* mensaje : Mensajes)
        if (mensaje->Id != IdMensajeBienvenida && (limite == 0 || mensaje->Id < limite))
            limite = mensaje->Id;
    const bool soloBienvenida = limite == 0;
    QVariantMap parametros{{QStringLiteral("usuario"), usuario}, {QStringLiteral("cantidad"), Cantidad}};
    QString sql = QStringLiteral("SELECT Id, Tipo, Titulo, Remitente, Fecha, Resumen, Status, IdNube "
                                 "FROM tbl_app_avisos WHERE Usuario = :usuario");
    if (!soloBienvenida) {
        sql += QStringLiteral(" AND Id < :limite");
        parametros.insert(QStringLiteral("limite"), limite);
    }
    sql += QStringLiteral(" ORDER BY Id DESC LIMIT :cantidad");
    auto avisos = db::exec(com, sql, parametros);
    bool hayFilas = false;
    bool agregados = false;
    while (avisos.next()) {
        hayFilas = true;
        const QSqlRecord fila = avisos.record();
        const int id = fila.value(QStringLiteral("Id")).toInt();
        if (id == IdMensajeBienvenida)
            continue;
        agregarMensaje(fila, false, listaLayout_->indexOf(BtnMostrarMas));
        // Rows come newest first, so the first one of the first page has the highest Id, from
        // which CargarAvisosNuevos looks onward. Later pages hold older notices and must not lower
        // that mark, or listed notices would be added again.
        if (soloBienvenida && !agregados)
            IdPrimerAviso = id;
        agregados = true;
    }
    // The pinned welcome notice alone is no further page: it is listed already.
    if (!agregados)
        BtnMostrarMas->hide();
    // On the first load the tile added first is selected: the welcome notice if there is one,
    // otherwise the newest.
    if (hayFilas && MensajeSeleccionado == -1)
        MensajeSeleccionado = 0;

    if (TFraMensaje* seleccionado = mensajeSeleccionado()) {
        seleccionado->PonerSeleccionado(true);
        MostrarAviso();
    }
    BoxMensajes->verticalScrollBar()->setValue(0);
}

void TFrmMenu::CargarAvisosNuevos()
{
    if (!core::HaySesion())
        return;
    // Ascending order matters because each row is inserted at the top: 121 goes in first and 122
    // then lands above it, so the newest ends up first.
    auto nuevos = db::exec(complementaria(),
                           QStringLiteral("SELECT Id, Tipo, Titulo, Remitente, Fecha, Resumen, Status, IdNube "
                                          "FROM tbl_app_avisos WHERE Usuario = :usuario AND Id > :primero ORDER BY Id"),
                           {{QStringLiteral("usuario"), core::Sesion().ConfUsuario},
                            {QStringLiteral("primero"), IdPrimerAviso}});
    while (nuevos.next()) {
        const QSqlRecord fila = nuevos.record();
        const int id = fila.value(QStringLiteral("Id")).toInt();
        if (id == IdMensajeBienvenida)
            continue;
        agregarMensaje(fila, false, 0);
        // Raised row by row, so after a failure halfway the next run goes on after the last notice
        // added.
        IdPrimerAviso = id;
    }
}

void TFrmMenu::MostrarAviso()
{
    TFraMensaje* mensaje = mensajeSeleccionado();
    if (!mensaje)
        return;
    const QSqlDatabase com = complementaria();
    // The list's query brings neither the page nor the tags, so the whole row is read when a
    // notice is shown. If it is gone by now, the viewer and the tile stay as they were.
    auto fila = db::exec(com, QStringLiteral("SELECT * FROM tbl_app_avisos WHERE Id = :id"), parametro("id", mensaje->Id));
    if (!fila.next())
        return;
    mensaje->Tag1 = fila.value(QStringLiteral("Tag1")).toString();
    mensaje->Tag2 = fila.value(QStringLiteral("Tag2")).toString();
    mensaje->Tag3 = fila.value(QStringLiteral("Tag3")).toString();
    mensaje->Tag4 = fila.value(QStringLiteral("Tag4")).toString();
    mensaje->Tag5 = fila.value(QStringLiteral("Tag5")).toString();
    const QString pagina = fila.value(QStringLiteral("Mensaje")).toString();
    // The page and the tags are already copied; the read is closed before ponerStatus writes to
    // the same table.
    fila.finish();
    ponerStatus(com, mensaje->Id, StatusLeido);

    WebBrowser1->setHtml(pagina);
    AbrirEnVentana = true;
    mensaje->PonerSinLeer(false);

    // All bars are hidden first, so that at most the one for this kind remains; a kind without a
    // case shows none.
    for (QWidget* barra : {PnAvisosInventarios, PnAvisosTraspasos, PnAvisosCompras})
        barra->hide();
    switch (mensaje->Tipo) {
    case 2:
        PnAvisosInventarios->show();
        break;
    case 3:
        PnAvisosTraspasos->show();
        // The table is asked on each showing, so a transfer accepted elsewhere shows its mark in
        // place of the button.
        mostrarAutorizado(documentoAceptado(com, "Tbl_App_Traspasos", mensaje->Tag1), BtnAutorizar, ImgAutorizado,
                          LblAutorizado);
        break;
    case 4:
        PnAvisosCompras->show();
        mostrarAutorizado(documentoAceptado(com, "Tbl_App_Compras", mensaje->Tag1), BtnAutorizarCompras,
                          ImgAutorizadoCompras, LblAutorizadoCompras);
        break;
    default:
        break;
    }
}

void TFrmMenu::mostrarAutorizado(bool aceptado, QPushButton* boton, QLabel* imagen, QLabel* etiqueta)
{
    boton->setVisible(!aceptado);
    imagen->setVisible(aceptado);
    etiqueta->setVisible(aceptado);
}

void TFrmMenu::SeleccionarMensaje(TFraMensaje* mensaje)
{
    // The old tile is found through MensajeSeleccionado, so it has to lose its colour before the
    // index changes.
    if (TFraMensaje* anterior = mensajeSeleccionado())
        anterior->PonerSeleccionado(false);
    MensajeSeleccionado = mensaje->IndiceMensaje;
    mensaje->PonerSeleccionado(true);
    MostrarAviso();
}

void TFrmMenu::MarcarComoNoLeido()
{
    TFraMensaje* mensaje = mensajeSeleccionado();
    if (!mensaje)
        return;
    // The tile stays selected with its page open; choosing it again marks it read again. The badge
    // changes only with the next count.
    ponerStatus(complementaria(), mensaje->Id, StatusSinLeer);
    mensaje->PonerSinLeer(true);
}

void TFrmMenu::TabSet1Change(int indice)
{
    // The index is held within the table: -1, when no tab is current, becomes 0 and shows every
    // kind.
    const int tipo = TiposDePestanas[std::clamp(indice, 0, int(std::size(TiposDePestanas)) - 1)];
    for (TFraMensaje* mensaje : Mensajes)
        mensaje->setVisible(tipo == 0 || mensaje->Tipo == tipo);
    // Shown again even if an earlier load found no more notices; pressing it then hides it once
    // more.
    BtnMostrarMas->show();
    BoxMensajes->verticalScrollBar()->setValue(0);
}

void TFrmMenu::Button31Click()
{
    core::TVentanaPrincipal* ventana = core::VentanaPrincipal();
    if (!ventana)
        return;
    TFraMensaje* mensaje = mensajeSeleccionado();
    QAction* productos = ventana->Accion(QStringLiteral("AcProductos"));
    if (!productos || !productos->isEnabled())
        return;
    productos->trigger();
    // Runs after the action, so that the products screen has been asked for before it receives the
    // notice's Tag1. Without a registered handler or a selected notice, the action alone runs.
    if (const auto ver = core::VerProductosDeAvisoRegistrado(); ver && mensaje)
        ver(mensaje->Tag1);
}

bool TFrmMenu::autorizarAvisoSeleccionado()
{
    TFraMensaje* mensaje = mensajeSeleccionado();
    if (!mensaje)
        return false;
    // The handler is registered by kind of notice and receives the document's id from Tag1. No
    // selection, no handler for the kind, or a refusal gives false, and the button stays.
    const auto autorizar = core::AutorizacionDeAvisoRegistrada(mensaje->Tipo);
    return autorizar && autorizar(mensaje->Tag1.toInt());
}

void TFrmMenu::BtnAutorizarClick()
{
    // Only the bar changes here; the next MostrarAviso reads the state from the table again.
    if (autorizarAvisoSeleccionado())
        mostrarAutorizado(true, BtnAutorizar, ImgAutorizado, LblAutorizado);
}

void TFrmMenu::BtnAutorizarComprasClick()
{
    if (autorizarAvisoSeleccionado())
        mostrarAutorizado(true, BtnAutorizarCompras, ImgAutorizadoCompras, LblAutorizadoCompras);
}

// ---------------------------------------------------------------------------------------------
// Unread-notice count

void TFrmMenu::BuscaAvisosNuevos()
{
    // One count at a time: a call during a search is dropped, not queued, and the timer or the
    // next opening or closing of the menu asks again.
    if (BusquedaEnProceso() || !core::HaySesion() || !core::Sesion().UsuarioActual)
        return;
    // Set before the thread starts, because the thread clears it at its end; set afterwards, it
    // could follow a quick thread's clearing and stay set.
    EspecificarProceso(true);
    // A child of the window, which waits for it before its children go.
    auto* hilo = new TBuscar(this, core::Sesion().UsuarioActual->TU_UsuarioId);
    connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    // Kept for the destructor, which waits on it before the window goes.
    trabajador_ = hilo;
    hilo->start(QThread::IdlePriority);
}

void TFrmMenu::recibirConteo(int total)
{
    // The start page is looked up when the total arrives, since it may be gone since the count
    // began.
    if (TfrmInicio* inicio = paginaDeInicio())
        inicio->MostrarAvisosSinLeer(total);
}
