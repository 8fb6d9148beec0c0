/*
 * Shows a speech-bubble help balloon inside its parent widget, filled from a static table of four
 * pages. MostrarAyuda finds the row by name, replaces the previous page widget, copies the row's
 * size and picture positions, then hides and shows the balloon so that showEvent places it again.
 * paintEvent draws the bubble from the rectangle MostrarAyuda stored, so it needs a page first.
 * The event filters turn mouse events on labels into dragging, closing, or opening an address.
 * Three pages are text beside a picture; the fourth is a TFraAyuda, whose addresses come from the
 * installation settings.
 */
#include "core/Ayuda.h"

#include "platform/files/InstallSettings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>

using namespace zant;

TFrmAyuda* FrmAyuda = nullptr;

namespace {

// Pixels left free between the balloon and its parent's right and bottom edges when showEvent
// places it.
constexpr int MargenConLaVentana = 50;
constexpr int MargenDelGlobo = 12;
constexpr int EspacioSobreImagenes = 4;
constexpr int LadoDeImagen = 32;
// How far the tail's tip hangs below the bubble, unless the widget ends sooner.
constexpr int AlturaDeLaCola = 24;

const QString AsuntoDeCorreo = QStringLiteral("<<Escribe tu problema en menos de 10 palabras>>");
const QString CuerpoDeCorreo =
    QStringLiteral("<<DESCRIBE TU PROBLEMA LO MEJOR QUE PUEDAS SIN LIMITE DE PALABRAS>>");

// One row of the page table. `nombre` is the key callers pass; `clase` becomes the page widget's
// object name, by which PaginaMostrada finds the row again. Positions are in the balloon's own
// coordinates, and the y of `imagen1` also decides where the page ends and how tall the bubble is.
struct PaginaDeAyuda
{
    const char* nombre;
    const char* clase;
    QSize tamano;
    QPoint imagen1;
    QPoint imagen3;
    const char* texto; // UTF-8; null for the "Ayuda" page, which builds its own
};

const std::array<PaginaDeAyuda, 4>& Paginas()
{
    static const std::array<PaginaDeAyuda, 4> paginas{{
        {"Shortcuts1", "TFraAyudaShortcuts1", {434, 300}, {303, 169}, {399, 169},
         "No tienes asignado\nningún módulo a este atajo, para\nasignar un módulo a los atajos, "
         "primero selecciona la opción de \"Modificar Atajos\"."},
        {"Shortcuts2", "TFraAyudaShortcuts2", {336, 236}, {207, 105}, {303, 105},
         "Estas editando la barra\nde atajos, para colocar tus atajos, sólo toma y arrastra los "
         "múdulos deseados del menú principal. O elimina el atajo que desees dando click en el."},
        {"Shortcuts3", "TFraAyudaShortcuts3", {434, 300}, {303, 169}, {399, 169},
         "Para terminar de editar\nla barra de atajos, da click en el\nicono de \"Guardar Cambios\" "
         "en el título\nde la barra de atajos."},
        {"Ayuda", "TFraAyuda", {434, 300}, {303, 169}, {399, 169}, nullptr},
    }};
    return paginas;
}

void registrarDirecciones()
{
    // The static's initialiser makes the registration run once per process, however many TFraAyuda
    // pages are built.
    static const bool registradas = [] {
        files::InstallSettings::registerDefaults({
            {QString::fromLatin1(ClaveUrlSoporte), QStringLiteral("https://www.zant.com.mx/soporte")},
            {QString::fromLatin1(ClaveUrlCanalVideos), QStringLiteral("https://www.youtube.com/@zantmexico")},
            {QString::fromLatin1(ClaveCorreoSoporte), QStringLiteral("soporte@zant.com.mx")},
        });
        return true;
    }();
    (void)registradas;
}

QString ajuste(const char* clave)
{
    return files::InstallSettings::instance().value(QString::fromLatin1(clave));
}

// A paragraph of the page that opens an address when clicked.
QLabel* ComoEnlace(QLabel* etiqueta, QWidget* pagina)
{
    // Red on the balloon of a light style; a lighter red where the balloon is dark.
    const bool oscuro = pagina->palette().color(QPalette::ToolTipBase).lightness() < 128;
    etiqueta->setStyleSheet(oscuro ? QStringLiteral("color: #ff7070;") : QStringLiteral("color: #c00000;"));
    etiqueta->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its events go to the page's eventFilter, which must
    // recognise the label by its pointer.
    etiqueta->installEventFilter(pagina);
    return etiqueta;
}

QLabel* imagen(QWidget* padre, const QString& nombre, const QString& icono, int lado)
{
    QLabel* etiqueta = ui::picture(padre, nombre, ui::themeIcon(icono).pixmap(QSize(lado, lado)));
    etiqueta->resize(lado, lado);
    return etiqueta;
}

bool esClicIzquierdo(const QEvent* evento)
{
    // The type is tested first because the cast is valid only for mouse events. Acting on the
    // release of the left button makes it behave like a click.
    return evento->type() == QEvent::MouseButtonRelease
           && static_cast<const QMouseEvent*>(evento)->button() == Qt::LeftButton;
}

// The page's text in the balloon's colours (those of a tooltip in the active style).
void pintarComoGlobo(QWidget* pagina)
{
    // Starts from the application's palette at the moment the page is built, then puts the tooltip
    // colours in the roles that ordinary labels use, so child labels inherit them.
    QPalette paleta = QApplication::palette();
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::ToolTipText));
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    pagina->setPalette(paleta);
}

QWidget* nuevaPagina(const PaginaDeAyuda& pagina, QWidget* padre)
{
    // A null text selects the page that builds its own contents. Either way the result belongs to
    // `padre`.
    if (!pagina.texto)
        return new TFraAyuda(padre);
    auto* marco = new QWidget(padre);
    pintarComoGlobo(marco);
    // The picture beside the text, so that it covers no word.
    auto* fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* figura = imagen(marco, QStringLiteral("Image2"), QStringLiteral("dialog-information"), 48);
    fila->addWidget(figura, 0, Qt::AlignTop);
    fila->addWidget(ui::paragraph(marco, QString::fromUtf8(pagina.texto)), 1);
    return marco;
}

// The bubble holds the page above the two pictures, which sit in its lower right corner.
QRect areaDePagina(const PaginaDeAyuda& pagina)
{
    // QRect takes both corners as inclusive, hence the -1. For a 434 x 300 balloon with imagen1 at
    // y 169 the page runs from (12, 12) to (421, 164), which leaves rows 165 to 168 free above the
    // pictures.
    return QRect(QPoint(MargenDelGlobo, MargenDelGlobo),
                 QPoint(pagina.tamano.width() - MargenDelGlobo - 1, pagina.imagen1.y() - EspacioSobreImagenes - 1));
}

QRect globo(const PaginaDeAyuda& pagina)
{
    // With imagen1 at y 169 the bubble is 169 + 32 + 12 = 213 high; the rest of the 300 rows is
    // room for the tail.
    return QRect(0, 0, pagina.tamano.width(), pagina.imagen1.y() + LadoDeImagen + MargenDelGlobo);
}

} // namespace

TFraAyuda::TFraAyuda(QWidget* parent)
    : QWidget(parent)
{
    // Must come before the labels below, which read their addresses through ajuste.
    registrarDirecciones();
    pintarComoGlobo(this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    columna->addWidget(ui::paragraph(this, QStringLiteral("¿Necesitas ayuda?")));
    columna->addWidget(
        ui::paragraph(this, QStringLiteral("Puedes encontrarla en nuestro centro de soporte ZANT México:")));
    // The label's text is the address itself, and eventFilter opens whatever the label shows, so
    // adding words to it would break the link.
    LblSoporte = ComoEnlace(ui::paragraph(this, ajuste(ClaveUrlSoporte), QStringLiteral("LblSoporte")), this);
    columna->addWidget(LblSoporte);
    columna->addWidget(ui::paragraph(this, QStringLiteral("O puedes visitar nuestro canal en youtube:")));
    LblCanal = ComoEnlace(ui::paragraph(this, ajuste(ClaveUrlCanalVideos), QStringLiteral("LblCanal")), this);
    columna->addWidget(LblCanal);
    columna->addWidget(ui::paragraph(this, QStringLiteral("Si requieres de mas apoyo, recuerda que siempre puedes "
                                                        "contactarnos enviando un correo a:")));
    LblCorreo = ComoEnlace(ui::paragraph(this, ajuste(ClaveCorreoSoporte), QStringLiteral("LblCorreo")), this);
    columna->addWidget(LblCorreo);
    columna->addStretch(1);
}

bool TFraAyuda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!esClicIzquierdo(evento))
        return QWidget::eventFilter(objeto, evento);
    // The web links need nothing but their text, while the mail label goes through mailtoUrl to
    // add the prepared subject and body. Returning true stops the click from going on to the
    // label.
    if (objeto == LblSoporte || objeto == LblCanal)
        ui::openExternalUrl(QUrl(static_cast<QLabel*>(objeto)->text()));
    else if (objeto == LblCorreo)
        ui::openExternalUrl(ui::mailtoUrl(LblCorreo->text(), AsuntoDeCorreo, CuerpoDeCorreo));
    else
        return QWidget::eventFilter(objeto, evento);
    return true;
}

TFrmAyuda::TFrmAyuda(QWidget* parent)
    : QWidget(parent)
    , Image1(imagen(this, QStringLiteral("Image1"), QStringLiteral("help-browser"), 32))
    , Image3(imagen(this, QStringLiteral("Image3"), QStringLiteral("window-close"), 32))
{
    setObjectName(QStringLiteral("FrmAyuda"));
    Image1->setCursor(Qt::SizeAllCursor);
    Image3->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    Image3->installEventFilter(this);
    // An explicitly hidden child stays hidden when its parent is shown, so the balloon waits for
    // MostrarAyuda.
    hide();
}

TFrmAyuda::~TFrmAyuda()
{
    // The global is cleared only if it points to this balloon, so destroying one instance leaves
    // another's registration alone.
    if (FrmAyuda == this)
        FrmAyuda = nullptr;
}

void TFrmAyuda::MostrarAyuda(const QString& Nombre)
{
    // The pointer is nulled right after the delete because paintEvent and PaginaMostrada test it,
    // and no row may match the name.
    delete FrameAyuda;
    FrameAyuda = nullptr;
    for (const PaginaDeAyuda& pagina : Paginas()) {
        if (Nombre != QLatin1String(pagina.nombre))
            continue;
        FrameAyuda = nuevaPagina(pagina, this);
        FrameAyuda->setObjectName(QString::fromLatin1(pagina.clase));
        FrameAyuda->setGeometry(areaDePagina(pagina));
        // A child created under a parent that is already visible stays hidden until it is shown
        // itself.
        FrameAyuda->show();
        globo_ = globo(pagina);
        resize(pagina.tamano);
        Image1->move(pagina.imagen1);
        Image3->move(pagina.imagen3);
        // The new page was created after the pictures and so lies above them; raising them keeps
        // them visible and clickable.
        Image1->raise();
        Image3->raise();
        // Hidden and shown again, so that the balloon is placed again and comes to the front.
        hide();
        show();
        return;
    }
}

QString TFrmAyuda::PaginaMostrada() const
{
    // Closing hides the balloon but leaves the page in place, so both are tested. isHidden looks
    // at the balloon's own state: a page still counts as shown while only the main window is
    // hidden.
    if (!FrameAyuda || isHidden())
        return {};
    for (const PaginaDeAyuda& pagina : Paginas())
        if (FrameAyuda->objectName() == QLatin1String(pagina.clase))
            return QString::fromLatin1(pagina.nombre);
    return {};
}

// A speech bubble in the tooltip colours of the active style, its tail towards the corner of the
// main window it sits by; outside it the main window shows through.
void TFrmAyuda::paintEvent(QPaintEvent*)
{
    if (!FrameAyuda)
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and centred on the outline, so one pixel of inset keeps its outer half
    // inside the widget.
    const QRectF cuerpo = QRectF(globo_).adjusted(1, 1, -1, -1);
    QPainterPath forma;
    forma.addRoundedRect(cuerpo, 10, 10);
    const qreal base = cuerpo.bottom();
    QPainterPath cola;
    // The tail starts one pixel inside the body so that the union gives a single outline with no
    // line across the joint. For the 434 x 300 page the body ends at x 433 and y 212: the tail's
    // root runs from x 373 to 403 and its tip is at (413, 236).
    cola.moveTo(cuerpo.right() - 60, base - 1);
    cola.lineTo(cuerpo.right() - 20, std::min<qreal>(height() - 1, base + AlturaDeLaCola));
    cola.lineTo(cuerpo.right() - 30, base - 1);
    cola.closeSubpath();
    forma = forma.united(cola);
    pintor.setPen(QPen(palette().color(QPalette::Highlight), 2));
    pintor.setBrush(palette().color(QPalette::ToolTipBase));
    pintor.drawPath(forma);
}

void TFrmAyuda::showEvent(QShowEvent* evento)
{
    // A child's position is relative to its parent. In a 1000 x 700 window a 434 x 300 balloon
    // goes to x 1000 - 434 - 50 = 516 and y 700 - 300 - 50 = 350.
    if (const QWidget* ventana = parentWidget())
        move(ventana->width() - width() - MargenConLaVentana,
             ventana->height() - height() - MargenConLaVentana);
    raise();
    QWidget::showEvent(evento);
}

bool TFrmAyuda::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only mouse events are QMouseEvents: the picture also gets paint, show and move events.
    const bool pulsada = evento->type() == QEvent::MouseButtonPress;
    if (objeto == Image1 && (pulsada || evento->type() == QEvent::MouseMove)) {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (pulsada && raton->button() == Qt::LeftButton) {
            // Keeps the distance from the pointer to the balloon's corner. Pressed at global (800,
            // 500) with the balloon at (516, 350), it is (284, 150); a move to (810, 520) then
            // puts the balloon at (526, 370). Global positions are used because local ones shift
            // as the balloon moves.
            agarre_ = raton->globalPosition().toPoint() - pos();
            return true;
        }
        // A move event reports no button in button(); the ones held down are in buttons().
        if (!pulsada && (raton->buttons() & Qt::LeftButton)) {
            move(raton->globalPosition().toPoint() - agarre_);
            return true;
        }
    } else if (objeto == Image3 && esClicIzquierdo(evento)) {
        close();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
