#include "core/Ayuda.h"

#include "platform/files/InstallSettings.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Shell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <array>

using namespace zant;

TFrmAyuda* FrmAyuda = nullptr;

namespace {

constexpr int MargenConLaVentana = 50;

const QString AsuntoDeCorreo = QStringLiteral("<<Escribe tu problema en menos de 10 palabras>>");
const QString CuerpoDeCorreo =
    QStringLiteral("<<DESCRIBE TU PROBLEMA LO MEJOR QUE PUEDAS SIN LIMITE DE PALABRAS>>");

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

QLabel* textoDePagina(const QString& texto, QWidget* pagina)
{
    auto* etiqueta = new QLabel(texto, pagina);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

QLabel* enlace(const QString& nombre, const QString& texto, QWidget* pagina)
{
    auto* etiqueta = textoDePagina(texto, pagina);
    etiqueta->setObjectName(nombre);
    etiqueta->setStyleSheet(QStringLiteral("color: red;"));
    etiqueta->setCursor(Qt::PointingHandCursor);
    etiqueta->installEventFilter(pagina);
    return etiqueta;
}

QLabel* imagen(const QString& nombre, const QString& icono, int lado, QWidget* padre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setPixmap(ui::themeIcon(icono).pixmap(QSize(lado, lado)));
    etiqueta->resize(lado, lado);
    return etiqueta;
}

bool esClicIzquierdo(const QEvent* evento)
{
    return evento->type() == QEvent::MouseButtonRelease
           && static_cast<const QMouseEvent*>(evento)->button() == Qt::LeftButton;
}

QWidget* nuevaPagina(const PaginaDeAyuda& pagina, QWidget* padre)
{
    if (!pagina.texto)
        return new TFraAyuda(padre);
    auto* marco = new QWidget(padre);
    auto* columna = new QVBoxLayout(marco);
    auto* figura = imagen(QStringLiteral("Image2"), QStringLiteral("dialog-information"), 48, marco);
    columna->addWidget(figura, 0, Qt::AlignLeft);
    columna->addWidget(textoDePagina(QString::fromUtf8(pagina.texto), marco), 1);
    return marco;
}

} // namespace

TFraAyuda::TFraAyuda(QWidget* parent)
    : QWidget(parent)
{
    registrarDirecciones();
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(textoDePagina(QStringLiteral("¿Necesitas ayuda?"), this));
    columna->addWidget(textoDePagina(
        QStringLiteral("Puedes encontrarla en nuestro centro de soporte ZANT México:"), this));
    LblSoporte = enlace(QStringLiteral("LblSoporte"), ajuste(ClaveUrlSoporte), this);
    columna->addWidget(LblSoporte);
    columna->addWidget(textoDePagina(QStringLiteral("O puedes visitar nuestro canal en youtube:"), this));
    LblCanal = enlace(QStringLiteral("LblCanal"), ajuste(ClaveUrlCanalVideos), this);
    columna->addWidget(LblCanal);
    columna->addWidget(textoDePagina(
        QStringLiteral("Si requieres de mas apoyo, recuerda que siempre puedes contactarnos "
                       "enviando un correo a:"),
        this));
    LblCorreo = enlace(QStringLiteral("LblCorreo"), ajuste(ClaveCorreoSoporte), this);
    columna->addWidget(LblCorreo);
    columna->addStretch(1);
}

bool TFraAyuda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!esClicIzquierdo(evento))
        return QWidget::eventFilter(objeto, evento);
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
    , Image1(imagen(QStringLiteral("Image1"), QStringLiteral("help-browser"), 32, this))
    , Image3(imagen(QStringLiteral("Image3"), QStringLiteral("window-close"), 32, this))
{
    setObjectName(QStringLiteral("FrmAyuda"));
    // Only the picture and the page show over the main window.
    setAttribute(Qt::WA_TranslucentBackground);
    Image1->setCursor(Qt::SizeAllCursor);
    Image3->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    Image3->installEventFilter(this);
    hide();
}

TFrmAyuda::~TFrmAyuda()
{
    if (FrmAyuda == this)
        FrmAyuda = nullptr;
}

void TFrmAyuda::MostrarAyuda(const QString& Nombre)
{
    delete FrameAyuda;
    FrameAyuda = nullptr;
    for (const PaginaDeAyuda& pagina : Paginas()) {
        if (Nombre != QLatin1String(pagina.nombre))
            continue;
        FrameAyuda = nuevaPagina(pagina, this);
        FrameAyuda->setObjectName(QString::fromLatin1(pagina.clase));
        FrameAyuda->setGeometry(QRect(QPoint(0, 0), pagina.tamano));
        FrameAyuda->lower();
        FrameAyuda->show();
        resize(pagina.tamano);
        Image1->move(pagina.imagen1);
        Image3->move(pagina.imagen3);
        Image1->raise();
        Image3->raise();
        // Hidden and shown again, so that the balloon is placed again and comes to the front.
        hide();
        show();
        return;
    }
}

void TFrmAyuda::showEvent(QShowEvent* evento)
{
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
            agarre_ = raton->globalPosition().toPoint() - pos();
            return true;
        }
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
