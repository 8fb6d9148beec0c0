/*
 * Shows a borderless installer window and, at the press of one button, runs the whole installation
 * in the GUI thread. The constructor lays out the picture, the captions and the hidden step icons;
 * eventFilter and keyPressEvent supply what a frame or a dialog would give: closing, dragging and
 * Enter. BtnInstalarClick refuses an existing root, then calls the TInstalacion methods in the
 * order they depend on, with Estado and Repintar in between to show progress. EjecutarSetup needs
 * the application object to exist already and returns when the event loop ends.
 */
#include "deploy/Setup.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <tuple>

namespace zant::deploy {

namespace {

const QColor Verde(53, 159, 13);
// Fondo draws 800 by 448 for this window of 798 by 449: two columns are cut off at the right, and
// the bottom row shows the window's own green.
constexpr int Ancho = 798;
constexpr int Alto = 449;
constexpr int LadoDePaso = 72;

const QString MensajeYaInstalado = QStringLiteral(
    "Se ha encontrado en el sistema la carpeta del ZANT Caja 8, por seguridad no se realizará la instalación del "
    "sistema por que puede haber pérdida de datos, si desea llevar a cabo la instalación, respalde y borre por "
    "completo las carpetas del punto de venta.");

// The background: the installer's green under a light band for the title, the product's name and
// a few soft rings.
QPixmap Fondo()
{
    QPixmap fondo(800, 448);
    fondo.fill(Verde);
    QPainter p(&fondo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sombra(0, 60, 0, 448);
    sombra.setColorAt(0, Verde.lighter(112));
    sombra.setColorAt(1, Verde.darker(125));
    p.fillRect(QRect(0, 60, 800, 388), sombra);
    p.setPen(Qt::NoPen);
    // The circles may run past the edge, where the pixmap clips them: the first, centred at x =
    // 700 with radius 190, would reach 890 in a width of 800.
    for (const auto& [centro, radio, alfa] :
         {std::tuple{QPointF(700, 380), 190.0, 40}, std::tuple{QPointF(760, 120), 120.0, 28},
          std::tuple{QPointF(560, 470), 110.0, 32}}) {
        p.setBrush(QColor(255, 255, 255, alfa));
        p.drawEllipse(centro, radio, radio);
    }
    // The band is painted after the circles because the second one, centred at y = 120 with radius
    // 120, reaches up to y = 0 and would show through the title.
    p.fillRect(QRect(0, 0, 800, 60), QColor(244, 248, 241));
    p.fillRect(QRect(0, 60, 800, 3), Verde.darker(140));

    // Text is drawn with the pen, which was switched off for the shapes; without this line the
    // captions would not appear.
    p.setPen(Qt::white);
    QFont nombre(QStringLiteral("DejaVu Sans"));
    nombre.setPixelSize(46);
    nombre.setBold(true);
    p.setFont(nombre);
    p.drawText(QRect(24, 84, 700, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZANT Caja 8"));
    QFont lema(QStringLiteral("DejaVu Sans"));
    lema.setPixelSize(18);
    p.setFont(lema);
    p.drawText(QRect(26, 146, 700, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Punto de venta y administración para tu negocio"));
    return fondo;
}

// A step's picture: its icon on a light tile; a finished step carries a green tick.
QPixmap Paso(const QString& icono, bool terminado)
{
    QPixmap dibujo(LadoDePaso, LadoDePaso);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(1, 1, LadoDePaso - 2, LadoDePaso - 2), 10, 10);
    // The icon is centred: 12 + 48 + 12 = 72, the side of the tile.
    if (!icono.isEmpty())
        p.drawPixmap(12, 12, ui::themeIcon(icono).pixmap(48, 48));
    if (terminado) {
        // Without an icon the tick is the whole picture, in a centred circle of 52 (10 + 52 + 10 =
        // 72). With one it is a badge of 28 at the lower right, ending at 68.
        const bool grande = icono.isEmpty();
        const QRectF circulo = grande ? QRectF(10, 10, 52, 52) : QRectF(40, 40, 28, 28);
        p.setBrush(Verde.darker(110));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(circulo);
        QPainterPath palomita;
        // The points are fractions of the circle, so one shape fits both sizes: it starts at
        // (23.52, 37.04) in the large circle and at (47.28, 54.56) in the small one.
        palomita.moveTo(circulo.left() + circulo.width() * 0.26, circulo.top() + circulo.height() * 0.52);
        palomita.lineTo(circulo.left() + circulo.width() * 0.44, circulo.top() + circulo.height() * 0.70);
        palomita.lineTo(circulo.left() + circulo.width() * 0.76, circulo.top() + circulo.height() * 0.32);
        // drawPath would also fill the open path as if it were closed, turning the tick into a
        // solid triangle.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, grande ? 6 : 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(palomita);
    }
    return dibujo;
}

// The window places its pieces by hand, as the installer's picture does.
QLabel* En(QLabel* etiqueta, const QRect& lugar)
{
    etiqueta->setGeometry(lugar);
    return etiqueta;
}

// A caption over the picture: its own colour and font, no background of its own.
QLabel* SobreElFondo(QLabel* etiqueta, const QColor& color, const QFont& fuente)
{
    etiqueta->setFont(fuente);
    QPalette colores = etiqueta->palette();
    colores.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(colores);
    etiqueta->setAttribute(Qt::WA_TranslucentBackground);
    return etiqueta;
}

} // namespace

TForm1::TForm1(TInstalacion instalacion, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , instalacion_(std::move(instalacion))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Instalación ZANT Caja"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);
    QPalette colores = palette();
    colores.setColor(QPalette::Window, Verde);
    setPalette(colores);

    // Made before its siblings, because later children are stacked above earlier ones; created
    // last, the background would cover the button and the captions.
    Image3 = En(ui::picture(this, QStringLiteral("Image3"), Fondo()), QRect(0, 0, 800, 448));
    Image1 = En(ui::picture(this, QStringLiteral("Image1"), ui::themeIcon(QStringLiteral("window-close")).pixmap(24, 24)), QRect(Ancho - 24 - 12, 18, 24, 24));
    Image1->setCursor(Qt::PointingHandCursor);

    QFont titulo(QStringLiteral("DejaVu Sans"));
    titulo.setPixelSize(16);
    titulo.setBold(true);
    Label1 = En(SobreElFondo(ui::label(this, QStringLiteral("Instalación ZANT Caja"), QStringLiteral("Label1")), Qt::black, titulo), QRect(24, 16, 500, 28));
    Label2 = En(SobreElFondo(ui::label(this, QStringLiteral("Versión: 8.0"), QStringLiteral("Label2")), Qt::white, font()), QRect(24, 416, 300, 20));

    BtnInstalar = ui::pushButton(this, QStringLiteral("BtnInstalar"), QStringLiteral("Instalar"));
    BtnInstalar->setIcon(ui::themeIcon(QStringLiteral("system-software-install")));
    BtnInstalar->setIconSize(QSize(32, 32));
    BtnInstalar->setGeometry(24, 218, 657, 55);
    QFont boton = BtnInstalar->font();
    boton.setPixelSize(18);
    boton.setBold(true);
    BtnInstalar->setFont(boton);
    BtnInstalar->setDefault(true);
    BtnInstalar->setFocus();

    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setPixelSize(13);
    LblStatus = En(SobreElFondo(ui::label(this, QString(), QStringLiteral("LblStatus")), Qt::white, fija), QRect(24, 284, 750, 20));

    const int arriba = 314;
    // The three tiles stand 88 apart, at x = 24, 112 and 200, which leaves gaps of 16 between
    // them.
    ImgArchivos = En(ui::picture(this, QStringLiteral("ImgArchivos"), Paso(QStringLiteral("folder-documents"), false)), QRect(24, arriba, LadoDePaso, LadoDePaso));
    ImgBase = En(ui::picture(this, QStringLiteral("ImgBase"), Paso(QStringLiteral("drive-harddisk"), false)), QRect(24 + 88, arriba, LadoDePaso, LadoDePaso));
    ImgTerminado = En(ui::picture(this, QStringLiteral("ImgTerminado"), Paso(QString(), true)), QRect(24 + 176, arriba, LadoDePaso, LadoDePaso));
    // This label and ImgBase2 stay hidden: they only store the ticked pictures that
    // BtnInstalarClick later puts into ImgArchivos and ImgBase, so their position does not matter.
    ImgArchivos2 = En(ui::picture(this, QStringLiteral("ImgArchivos2"), Paso(QStringLiteral("folder-documents"), true)), QRect(0, 0, LadoDePaso, LadoDePaso));
    ImgBase2 = En(ui::picture(this, QStringLiteral("ImgBase2"), Paso(QStringLiteral("drive-harddisk"), true)), QRect(0, 0, LadoDePaso, LadoDePaso));
    // Children appear together with their parent unless they were hidden explicitly; Estado shows
    // each step when its turn comes.
    for (QLabel* oculta : {ImgArchivos, ImgBase, ImgTerminado, ImgArchivos2, ImgBase2})
        oculta->hide();

    // The borderless window is dragged by its background and its two labels.
    for (QWidget* asa : {static_cast<QWidget*>(Image3), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        asa->installEventFilter(this);
    Image1->installEventFilter(this);
    connect(BtnInstalar, &QPushButton::clicked, this, ui::guarded(this, &TForm1::BtnInstalarClick));
}

TForm1::~TForm1() = default;

bool TForm1::eventFilter(QObject* objeto, QEvent* evento)
{
    // A label has no click signal, so the release of a mouse button over the cross stands for the
    // click.
    if (objeto == Image1 && evento->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    // The drag is handed to the window system, which then moves the window itself. windowHandle()
    // is null until the native window exists, hence the test.
    if (objeto != Image1 && evento->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(evento)->buttons().testFlag(Qt::LeftButton) && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Qt honours a default button only inside a QDialog, and this is a plain QWidget, so Enter is
// passed on by hand. The isEnabled test keeps it from starting a second run during the
// installation.
void TForm1::keyPressEvent(QKeyEvent* evento)
{
    // "Instalar" is the window's default button.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && BtnInstalar->isEnabled()) {
        BtnInstalar->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TForm1::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Centres within the area that panels leave free. On a free area of 1920 by 1080 the centres
    // are (959, 539) and (398, 224), so the window goes to (561, 315).
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// The step is optional: without one only the text changes, and the tiles already shown stay.
void TForm1::Estado(const QString& texto, QLabel* paso)
{
    LblStatus->setText(texto);
    if (paso)
        paso->show();
    Repintar();
}

// The copying holds the GUI thread, so no change would be painted until BtnInstalarClick returned.
// User input is handled here as well, which is why the button is disabled before the first call.
void TForm1::Repintar()
{
    QCoreApplication::processEvents();
}

void TForm1::BtnInstalarClick()
{
    // Tested before anything is written. The box only informs, its answer is not used, and the
    // button stays enabled for another try once the folder has been moved away. An installation
    // broken off halfway leaves its root behind and is refused here too.
    if (instalacion_.RaizExistente()) {
        ui::MessageDlg(MensajeYaInstalado, ui::MessageKind::Warning, ui::Buttons::OkCancel, std::nullopt, this);
        return;
    }
    BtnInstalar->setEnabled(false);
    Estado(QStringLiteral("Iniciando Instalación..."));
    Estado(QStringLiteral("Copiando archivos..."), ImgArchivos);

    // The folders must exist before the first copy, and the settings file must be installed before
    // PonerPasswordInicial looks for it.
    instalacion_.CrearCarpetas();
    instalacion_.CopiarArchivosDeLaRaiz();
    const QString password = instalacion_.PonerPasswordInicial();
    instalacion_.CopiarVerificador();
    instalacion_.CopiarImagenes();
    instalacion_.CopiarAccesoDelEscritorio();
    instalacion_.CrearAccesoDelMenu();
    instalacion_.CopiarReportes();

    // The ticked picture goes into the label already on show, so the tile keeps its place and
    // nothing has to be hidden.
    ImgArchivos->setPixmap(ImgArchivos2->pixmap());
    Repintar();
    Estado(QStringLiteral("Copiando base de datos..."), ImgBase);
    instalacion_.CopiarBasesDeDatos();

    ImgBase->setPixmap(ImgBase2->pixmap());
    Repintar();
    Estado(QStringLiteral("Sistema Instalado Correctamente."), ImgTerminado);

    // The shipped administrator has no password of its own: the first login needs this one.
    if (!password.isEmpty())
        ui::MessageDlg(QStringLiteral("Primer acceso al sistema: usuario admin, password ") + password +
                           QStringLiteral(", por favor anótalo en un lugar seguro, gracias!"),
                       ui::MessageKind::Information, ui::Buttons::Ok, std::nullopt, this);
    ui::MessageDlg(QStringLiteral("El sistema se ha instalado correctamente, podrá encontrar el acceso directo al "
                                  "sistema en su escritorio, gracias!"),
                   ui::MessageKind::Information, ui::Buttons::OkCancel, std::nullopt, this);
    close();
}

// Ends the event loop explicitly, whereas the end of BtnInstalarClick only closes the window and
// leaves it to Qt to quit after the last one.
void TForm1::Image1Click()
{
    close();
    QCoreApplication::quit();
}

int EjecutarSetup()
{
    ui::setApplicationTitle(QStringLiteral("Setup"));
    // The paths are fixed here, from the working folder and the user's home at start-up. The
    // window lives on the stack and outlasts the event loop below.
    TForm1 ventana(TInstalacion::DelUsuario());
    ventana.show();
    return QApplication::exec();
}

} // namespace zant::deploy
