// Start-up: without its settings file or its database the kiosk says so and ends before its
// window ever shows; a background picture that does not load is said too, and the kiosk runs.

#include "ChecadorFixture.h"

#include "checker/Checador.h"
#include "core/Principal.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

namespace zant::test {
namespace {

// Counts the kiosk windows shown while it lives.
class VigiaDeVentanas : public QObject
{
public:
    VigiaDeVentanas() { qApp->installEventFilter(this); }
    ~VigiaDeVentanas() override { qApp->removeEventFilter(this); }
    int Mostradas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && qobject_cast<checker::TFrmPrincipal*>(objeto))
            ++Mostradas;
        return false;
    }
};

class ArranqueTest : public ChecadorFixture
{
};

struct TFallaDeArranque;

class ArranqueFallido : public ArranqueTest, public ::testing::WithParamInterface<TFallaDeArranque>
{
public:
    void QuitarConfiguracion() { QFile::remove(CarpetaDelChecador() + "configuracion.ini"); }
    void LineaUno(const QString& texto) { Configurar({{1, texto}}); }
    QString Compartido() { return installation().sharedDir(); }
};

struct TFallaDeArranque
{
    const char* caso;
    std::function<void(ArranqueFallido&)> preparar;
};

TEST_P(ArranqueFallido, AvisaYTerminaSinMostrarLaVentana)
{
    GetParam().preparar(*this);
    DialogScript guion;
    guion.expectMessage(MensajeSinBaseDeDatos);
    VigiaDeVentanas vigia;
    EXPECT_EQ(checker::ArrancarChecador(installation().root()), 1);
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(vigia.Mostradas, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checador, ArranqueFallido,
    ::testing::Values(
        TFallaDeArranque{"SinArchivoDeConfiguracion",
                         [](ArranqueFallido& f) { f.QuitarConfiguracion(); }},
        TFallaDeArranque{"LineaUnoConEtiqueta",
                         [](ArranqueFallido& f) {
                             f.LineaUno(
                                 "Base de datos: C:\\ZANT_Caja_8\\Compartido\\ZANT_Caja.mdb");
                         }},
        TFallaDeArranque{
            "BaseQueNoExiste",
            [](ArranqueFallido& f) { f.LineaUno("C:\\ZANT_Caja_8\\Compartido\\Otra.mdb"); }},
        TFallaDeArranque{"UnTextoPorBase",
                         [](ArranqueFallido& f) {
                             QFile texto(f.Compartido() + "Notas.mdb");
                             ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
                             texto.write(
                                 "Esto no es una base de datos, es una lista de pendientes.\n");
                             texto.close();
                             f.LineaUno("C:\\ZANT_Caja_8\\Compartido\\Notas.mdb");
                         }}),
    [](const auto& info) { return std::string(info.param.caso); });

struct TFondo
{
    const char* caso;
    const char* linea3;   // relative to the installation as C:\ZANT_Caja_8\ names it
    const char* archivo;  // the file laid under the installation root, or null
    QByteArray contenido; // its bytes; empty: a real picture of the file's format
    const char* mensaje;  // the error shown, or null
};

class FondoDePantalla : public ArranqueTest, public ::testing::WithParamInterface<TFondo>
{
};

TEST_P(FondoDePantalla, SeCargaOSeAvisaYElChecadorSigue)
{
    const TFondo& caso = GetParam();
    if (caso.archivo) {
        const QString archivo = installation().root() + caso.archivo;
        if (caso.contenido.isEmpty()) {
            QImage imagen(40, 30, QImage::Format_RGB32);
            imagen.fill(QColor(10, 200, 30));
            ASSERT_TRUE(imagen.save(archivo));
        } else {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(caso.contenido);
        }
    }
    Configurar({{3, QString::fromUtf8(caso.linea3)}, {6, "Texto: Bienvenido"}});
    DialogScript guion;
    if (caso.mensaje)
        guion.expectMessage(QString::fromUtf8(caso.mensaje));
    Arrancar();
    EXPECT_EQ(guion.pending(), 0);
    const QPixmap fondo = En("ImgFondo")->pixmap();
    if (caso.archivo && !caso.mensaje) {
        EXPECT_EQ(fondo.size(), QSize(40, 30));
        EXPECT_EQ(fondo.toImage().pixelColor(5, 5), QColor(10, 200, 30));
    } else {
        // The built-in one: the whole window, and never less than the design's area.
        EXPECT_EQ(fondo.size(), En("ImgFondo")->window()->size().expandedTo(QSize(1024, 768)));
    }
    // On a screen larger than the design the built-in background covers the whole window; a
    // picture keeps its own size.
    QWidget* ventana = En("ImgFondo")->window();
    ventana->showNormal();
    ventana->resize(1920, 1080);
    QApplication::processEvents();
    ASSERT_EQ(ventana->size(), QSize(1920, 1080));
    EXPECT_EQ(En("ImgFondo")->pixmap().size(),
              caso.archivo && !caso.mensaje ? QSize(40, 30) : QSize(1920, 1080));
    // A failed background stops start-up before the layout: every element keeps its design.
    EXPECT_EQ(Texto("LblMensaje1"), caso.mensaje ? "Verificador de Precios" : "Bienvenido");
    Producto(7, {{"Nombre", "Cloro"}});
    Escanear("7");
    EXPECT_EQ(Texto("LblNombre"), "Cloro");
}

INSTANTIATE_TEST_SUITE_P(
    Checador, FondoDePantalla,
    ::testing::Values(
        TFondo{"Jpeg", "C:\\ZANT_Caja_8\\Fondo.jpg", "Fondo.jpg", {}, nullptr},
        TFondo{"PngSinImportarMayusculas", "C:\\ZANT_Caja_8\\FONDO.PNG", "fondo.png", {}, nullptr},
        TFondo{"MapaDeBits", "C:\\ZANT_Caja_8\\Fondo.bmp", "Fondo.bmp", {}, nullptr},
        TFondo{"QueNoExiste", "C:\\ZANT_Caja_8\\NoEsta.jpg", nullptr, {}, nullptr},
        TFondo{"Vacia", "", nullptr, {}, nullptr},
        TFondo{"Danada", "C:\\ZANT_Caja_8\\Fondo.jpg", "Fondo.jpg",
               QByteArray("\xFF\xD8\xFF\xE0 roto", 10),
               "No ha sido posible cargar la imagen de fondo C:\\ZANT_Caja_8\\Fondo.jpg: el "
               "archivo está dañado o no "
               "es una imagen JPEG, gracias"},
        TFondo{"ExtensionSinFormato", "C:\\ZANT_Caja_8\\Fondo.gif", "Fondo.gif",
               QByteArray("GIF89a"),
               "No ha sido posible cargar la imagen de fondo C:\\ZANT_Caja_8\\Fondo.gif: su "
               "extensión no es la de una "
               "imagen JPEG, PNG ni de mapa de bits, gracias"}),
    [](const auto& info) { return std::string(info.param.caso); });

} // namespace
} // namespace zant::test
