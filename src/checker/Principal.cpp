#include "checker/Principal.h"

#include "checker/AccesoDeSalida.h"
#include "checker/ConsultaChecador.h"
#include "checker/EtiquetaChecador.h"
#include "checker/ImagenesChecador.h"
#include "core/Conexiones.h"
#include "core/PerfilRegional.h"
#include "core/Principal.h"
#include "platform/db/Retry.h"
#include "platform/files/FileError.h"
#include "platform/files/WindowsPath.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace zant::checker {

namespace {

constexpr int IntervaloDelAcceso = 10000; // the login panel closes itself after ten seconds
constexpr int Margen = 8;                 // of the logo, the button and the panel from the edges
constexpr int SobreElBoton = 31;          // the panel's lower edge above the window's bottom

} // namespace

TFrmPrincipal::TFrmPrincipal(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ImgFondo(ui::named<QLabel>(this, QStringLiteral("ImgFondo"))),
      Image23(ui::named<QLabel>(this, QStringLiteral("Image23")))
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(ui::applicationTitle());
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSize(8);
    setFont(letra);
    QPalette colores = palette();
    colores.setColor(QPalette::Window, colores.color(QPalette::Button));
    setPalette(colores);
    setAutoFillBackground(true);
    resize(1024, 768); // the design's client area, until the window takes the screen

    // A picture drawn at its own size from the top-left corner, never scaled; the built-in one is
    // drawn for the window's size (Acomodar).
    ImgFondo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image23->setPixmap(QPixmap::fromImage(LogoDelChecador()));
    Image23->setFixedSize(70, 95);
    Image23->setEnabled(false);
    Image23->setAttribute(Qt::WA_TransparentForMouseEvents);

    std::size_t precio = 0;
    std::size_t dato = 0;
    for (std::size_t e = 0; e < NumeroDeElementos; ++e) {
        const TElementoChecador& elemento = ElementosChecador[e];
        const QString nombre = QString::fromLatin1(elemento.Nombre);
        switch (elemento.Tipo) {
        case TipoDeElemento::Etiqueta:
        case TipoDeElemento::Dato: {
            auto* etiqueta = ui::named<TEtiquetaChecador>(this, nombre);
            etiqueta->setWordWrap(elemento.Ajusta);
            if (elemento.Tipo == TipoDeElemento::Dato)
                datos_[dato++] = {etiqueta, QString::fromLatin1(elemento.Texto)};
            elementos_[e] = etiqueta;
            break;
        }
        case TipoDeElemento::CajaDeCodigo:
            TxtCodigo = ui::lineEdit(this, nombre);
            elementos_[e] = TxtCodigo;
            break;
        case TipoDeElemento::Imagen:
            ImgProducto = ui::named<QLabel>(this, nombre);
            ImgProducto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            elementos_[e] = ImgProducto;
            break;
        case TipoDeElemento::Precio:
            precios_[precio] = ui::named<QLabel>(this, nombre);
            precios_[precio]->setTextFormat(Qt::PlainText);
            elementos_[e] = precios_[precio++];
            break;
        }
    }
    PonerDisposicion(DisposicionDeDiseno());

    BitBtn1 = ui::pushButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Salir"));
    BitBtn1->setFixedSize(75, 25);
    PnPass = ui::named<QFrame>(this, QStringLiteral("PnPass"));
    PnPass->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PnPass->setAutoFillBackground(true);
    PnPass->setFixedSize(136, 97);
    PnPass->hide();
    ui::label(PnPass, QStringLiteral("Usuario"), QStringLiteral("Label1"))->move(8, 8);
    TxtUsuario = ui::passwordEdit(PnPass, QStringLiteral("TxtUsuario"));
    TxtUsuario->setGeometry(8, 23, 121, 21);
    ui::label(PnPass, QStringLiteral("Password"), QStringLiteral("Label2"))->move(8, 48);
    TxtPass = ui::passwordEdit(PnPass, QStringLiteral("TxtPass"));
    TxtPass->setGeometry(8, 63, 121, 21);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(IntervaloDelAcceso);

    connect(TxtCodigo, &QLineEdit::returnPressed, this,
            ui::guarded(this, &TFrmPrincipal::TxtCodigoEnter));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmPrincipal::BitBtn1Click));
    connect(TxtUsuario, &QLineEdit::returnPressed, TxtPass, [this] { TxtPass->setFocus(); });
    connect(TxtPass, &QLineEdit::returnPressed, this,
            ui::guarded(this, &TFrmPrincipal::TxtPassEnter));
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmPrincipal::Timer1Timer));
    Acomodar();
}

TFrmPrincipal::~TFrmPrincipal() = default;

bool TFrmPrincipal::FormCreate()
{
    try {
        configuracion_ = TConfiguracionChecador::Leer(
            QDir::current().filePath(QLatin1String(ArchivoDeConfiguracion)));
        // On the database server the file names its schema; line 1 is used as it stands, so a
        // label in front of the path names no file.
        core::UsarMotorDeLaInstalacion();
        core::ApuntarConexion(core::CnnPrincipal,
                              files::mapWindowsPath(configuracion_.BaseDeDatos()),
                              core::TipoBase::Principal);
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeDatos);
        return false;
    }
    try {
        core::AplicarPerfilRegional();
    } catch (const core::EPerfilRegionalInvalido& e) {
        ui::ShowMessage(e.Mensaje());
        return false;
    }
    consulta_ = std::make_unique<TConsultaChecador>(core::Conexion(core::CnnPrincipal));
    // A background that does not load leaves the whole design layout; a layout line that does
    // not read leaves what was applied before it.
    ui::guard(this, [this] {
        CargarFondo();
        TDisposicion disposicion = DisposicionDeDiseno();
        const auto poner = qScopeGuard([&] { PonerDisposicion(disposicion); });
        AplicarBloques(configuracion_, disposicion);
    });
    return true;
}

void TFrmPrincipal::CargarFondo()
{
    const QString nombre = configuracion_.Fondo();
    if (nombre.isEmpty())
        return;
    QString archivo;
    try {
        archivo = files::findFileCaseInsensitive(files::mapWindowsPath(nombre));
    } catch (const files::FileError&) {
        return; // on a share the installation does not map: not found
    }
    // Not found: the built-in background stays.
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        return;
    ImgFondo->setPixmap(QPixmap::fromImage(ImagenDeFondo(nombre, archivo)));
    fondoDeArchivo_ = true;
}

void TFrmPrincipal::PonerDisposicion(const TDisposicion& disposicion)
{
    for (std::size_t e = 0; e < NumeroDeElementos; ++e) {
        const TPropiedadesDeElemento& p = disposicion[e];
        const TipoDeElemento tipo = ElementosChecador[e].Tipo;
        QWidget* elemento = elementos_[e];
        if (tipo == TipoDeElemento::Etiqueta)
            static_cast<QLabel*>(elemento)->setText(p.Texto);
        // A size that is no size leaves the font as it is.
        if (tipo != TipoDeElemento::Imagen && p.Puntos > 0) {
            QFont letra = font();
            letra.setPointSize(p.Puntos);
            elemento->setFont(letra);
        }
        elemento->setGeometry(p.Izquierda, p.Arriba, p.Ancho, p.Alto);
        if (tipo != TipoDeElemento::CajaDeCodigo)
            elemento->setVisible(p.Visible);
        if (tipo == TipoDeElemento::Imagen)
            ImgProducto->setScaledContents(p.Estirar);
    }
}

void TFrmPrincipal::Mostrar()
{
    // Full screen above every window stands in for the hidden taskbar: it covers the desktop's
    // panels while the kiosk runs, and they show again once it is gone, however it ends.
    showFullScreen();
    raise();
    activateWindow();
    TxtCodigo->setFocus();
}

void TFrmPrincipal::closeEvent(QCloseEvent* event)
{
    // Only a user of the shop closes the kiosk: every other request to close is refused.
    if (accesoConcedido_)
        event->accept();
    else
        event->ignore();
}

void TFrmPrincipal::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TxtCodigo->setFocus();
}

void TFrmPrincipal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Acomodar();
}

void TFrmPrincipal::Acomodar()
{
    ImgFondo->setGeometry(rect());
    if (!fondoDeArchivo_)
        ImgFondo->setPixmap(QPixmap::fromImage(FondoIntegrado(size())));
    Image23->move(Margen, height() - Margen - Image23->height());
    BitBtn1->move(width() - Margen - BitBtn1->width(), height() - Margen - BitBtn1->height());
    PnPass->move(width() - Margen - PnPass->width(), height() - SobreElBoton - PnPass->height());
}

void TFrmPrincipal::TxtCodigoEnter()
{
    // The product shown goes first: a lookup that fails leaves its data labels empty, while the
    // prices, the picture and the code stay as they were.
    for (const auto& [etiqueta, columna] : datos_)
        etiqueta->clear();
    // A file another workstation holds for its saves is waited for again, up to three times in
    // all, rather than reported: a customer at the kiosk can do nothing about it.
    std::optional<TProductoChecador> producto;
    db::retryTransaction(3, 0,
                         [&] { producto = consulta_->Buscar(TxtCodigo->text(), configuracion_); });
    if (!producto) {
        for (QLabel* precio : precios_) {
            precio->clear();
            precio->adjustSize();
        }
        ImgProducto->hide();
        VaciarCodigo();
        return;
    }
    MostrarProducto(*producto);
    VaciarCodigo();
}

void TFrmPrincipal::MostrarProducto(const TProductoChecador& producto)
{
    for (const auto& [etiqueta, columna] : datos_)
        etiqueta->setText(producto.Texto(columna));
    const QImage imagen = ImagenDeProducto(producto, configuracion_);
    if (imagen.isNull()) {
        ImgProducto->hide();
    } else {
        ImgProducto->setPixmap(QPixmap::fromImage(imagen));
        ImgProducto->show();
    }
    // A rate that does not read stops at the first price that needs it, the ones before it
    // written, the code left in its box.
    for (int n = 1; n <= int(precios_.size()); ++n) {
        QLabel* precio = precios_[n - 1];
        precio->setText(PrecioMostrado(producto, n, configuracion_));
        precio->adjustSize();
    }
}

void TFrmPrincipal::VaciarCodigo()
{
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

void TFrmPrincipal::BitBtn1Click()
{
    PnPass->show();
    PnPass->raise();
    TxtUsuario->setFocus();
    // A timer already running keeps its period: the panel may close sooner than ten seconds.
    if (!Timer1->isActive())
        Timer1->start();
}

void TFrmPrincipal::TxtPassEnter()
{
    if (AccesoDeSalida(core::Conexion(core::CnnPrincipal), TxtUsuario->text(), TxtPass->text())) {
        accesoConcedido_ = true;
        close();
        return;
    }
    Timer1->stop();
    CerrarAcceso();
}

void TFrmPrincipal::Timer1Timer()
{
    // Once on, the timer goes on ticking: every ten seconds the code box is emptied, until a
    // refused login stops it.
    CerrarAcceso();
}

void TFrmPrincipal::CerrarAcceso()
{
    PnPass->hide();
    TxtUsuario->clear();
    TxtPass->clear();
    VaciarCodigo();
}

} // namespace zant::checker
