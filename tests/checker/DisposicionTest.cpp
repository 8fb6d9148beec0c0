// The screen as configuracion.ini lays it out: the shipped file gives the design layout, each
// kind of value line reads as the file's editor expects, and a number that does not read stops
// the layout at that property while the kiosk goes on.

#include "ChecadorFixture.h"

#include "support/DialogScript.h"

#include <functional>

namespace zant::test {
namespace {

// One row per element of the screen. Two members can switch a check off: puntos at 0 skips the
// font size, as for ImgProducto, and a null texto skips the caption. An empty texto is not the
// same as null: it demands that the label be empty.
struct TDiseno
{
    const char* nombre;
    int izquierda, arriba, ancho, alto, puntos;
    const char* texto; // the caption, or null for an element without one
};

// The design layout of the 42 elements.
const TDiseno Diseno[] = {
    {"LblMensaje1", 312, 8, 380, 48, 30, "Verificador de Precios"},
    {"LblMensaje2", 352, 62, 286, 13, 8,
     "Por favor pase el producto por el lector de código de barras"},
    {"LblMensaje3", 312, 91, 37, 13, 8, "Código:"},
    {"LblMensaje4", 335, 727, 402, 33, 20, "¡GRACIAS POR SU PREFERENCIA!"},
    {"TxtCodigo", 312, 110, 425, 72, 40, nullptr},
    {"ImgProducto", 312, 188, 425, 207, 0, nullptr},
    {"LblEPrecio1", 312, 401, 42, 13, 8, "Precio 1:"},
    {"LblPrecio1", 432, 400, 48, 13, 8, ""},
    {"LblEPrecio2", 312, 418, 42, 13, 8, "Precio 2:"},
    {"LblPrecio2", 434, 419, 48, 13, 8, ""},
    {"LblEPrecio3", 312, 436, 42, 13, 8, "Precio 3:"},
    {"LblPrecio3", 439, 438, 48, 13, 8, ""},
    {"LblEPrecio4", 312, 454, 42, 13, 8, "Precio 4:"},
    {"LblPrecio4", 456, 457, 48, 13, 8, ""},
    {"LblEPrecio5", 312, 472, 42, 13, 8, "Precio 5:"},
    {"LblPrecio5", 456, 476, 48, 13, 8, ""},
    {"LblENombre", 312, 489, 41, 13, 8, "Nombre:"},
    {"LblNombre", 437, 489, 50, 13, 8, ""},
    {"LblEDescripcion", 312, 507, 58, 13, 8, "Descripción:"},
    {"LblDescripcion", 437, 507, 67, 13, 8, ""},
    {"LblECodigoDeBarras", 312, 525, 86, 13, 8, "Código de Barras:"},
    {"LblCodigoDeBarras", 437, 525, 90, 13, 8, ""},
    {"LblECodigoProveedor", 312, 543, 105, 13, 8, "Código de Proveedor:"},
    {"LblCodigoProveedor", 437, 543, 96, 13, 8, ""},
    {"LblECosto", 312, 560, 32, 13, 8, "Costo:"},
    {"LblCosto", 437, 560, 41, 13, 8, ""},
    {"LblEExistencia", 312, 578, 52, 13, 8, "Existencia:"},
    {"LblExistencia", 437, 578, 61, 13, 8, ""},
    {"LblEIdInterno", 312, 596, 53, 13, 8, "Id Interno:"},
    {"LblId", 437, 596, 23, 13, 8, ""},
    {"LblEMarca", 312, 614, 33, 13, 8, "Marca:"},
    {"LblMarca", 437, 614, 42, 13, 8, ""},
    {"LblEMaximo", 312, 631, 40, 13, 8, "Máximo:"},
    {"LblMaximo", 437, 631, 49, 13, 8, ""},
    {"LBlEMinimo", 312, 649, 36, 13, 8, "Mínimo:"},
    {"LblMinimo", 437, 649, 45, 13, 8, ""},
    {"LblEFamilia", 312, 667, 36, 13, 8, "Familia:"},
    {"LblFamilia", 437, 667, 45, 13, 8, ""},
    {"LblEProveedor", 312, 685, 54, 13, 8, "Proveedor:"},
    {"LblProveedor", 437, 685, 63, 13, 8, ""},
    {"LblEUnidad", 312, 703, 37, 13, 8, "Unidad:"},
    {"LblUnidad", 437, 703, 46, 13, 8, ""},
};

class DisposicionTest : public ChecadorFixture
{
protected:
    // Looks the element up as a plain QWidget, so that labels, the edit box, the button and the
    // panel go through the same geometry and visibility checks.
    QWidget* Elemento(const char* nombre) { return En<QWidget>(nombre); }
};

TEST_F(DisposicionTest, ElArchivoDeFabricaDaElDisenoExacto)
{
    Arrancar();
    for (const TDiseno& d : Diseno) {
        SCOPED_TRACE(d.nombre);
        QWidget* elemento = Elemento(d.nombre);
        EXPECT_EQ(elemento->geometry(), QRect(d.izquierda, d.arriba, d.ancho, d.alto));
        EXPECT_TRUE(elemento->isVisible());
        if (d.puntos > 0) {
            EXPECT_EQ(elemento->font().pointSize(), d.puntos);
        }
        // Before the first lookup the prices and the product's data are empty.
        if (d.texto) {
            // The cast is not checked at run time, so a row may carry a caption only when its
            // element is a QLabel. TxtCodigo is a QLineEdit and must keep its null.
            EXPECT_EQ(static_cast<QLabel*>(elemento)->text(), QString::fromUtf8(d.texto));
        }
    }
    EXPECT_TRUE(En<QLineEdit>("TxtCodigo")->text().isEmpty());
    EXPECT_TRUE(En<QLineEdit>("TxtCodigo")->hasFocus());
    EXPECT_TRUE(En<QLabel>("ImgProducto")->hasScaledContents());
    // The logo, the button and the login panel keep to the corners of whatever screen there is.
    const QSize pantalla = ventana->size();
    // The expected place is worked out from the window's size. On a screen 1080 pixels high the
    // logo's top is 1080 - 8 - 95 = 977, which leaves 8 pixels under it.
    EXPECT_EQ(Elemento("Image23")->geometry(), QRect(8, pantalla.height() - 8 - 95, 70, 95));
    EXPECT_FALSE(Elemento("Image23")->isEnabled());
    EXPECT_EQ(Elemento("BitBtn1")->geometry(),
              QRect(pantalla.width() - 8 - 75, pantalla.height() - 8 - 25, 75, 25));
    EXPECT_EQ(Elemento("PnPass")->geometry(),
              QRect(pantalla.width() - 8 - 136, pantalla.height() - 31 - 97, 136, 97));
    EXPECT_FALSE(Elemento("PnPass")->isVisible());
    EXPECT_TRUE(ventana->isFullScreen());
    EXPECT_TRUE(ventana->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(ventana->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

struct TLinea
{
    const char* caso;
    // Counted from zero, as the indexes of LineasDeFabrica() are: 6 is the text of LblMensaje1
    // both here and in lineas[6] below.
    int linea;
    // The whole line, label included. The value is what follows the first colon, without the
    // blanks around it, or the whole line when there is no colon, so "120" alone reads as 120.
    const char* contenido;
    std::function<void(const QWidget&)> revisar;
};

// DisposicionTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class LineasDeValor : public DisposicionTest, public ::testing::WithParamInterface<TLinea>
{
};

TEST_P(LineasDeValor, SeLeenComoElArchivoLasEscribe)
{
    Configurar({{GetParam().linea, QString::fromUtf8(GetParam().contenido)}});
    DialogScript guion;
    Arrancar();
    GetParam().revisar(*ventana);
}

// The visibility cases fix that the value is compared with its letter case but without its outer
// blanks: "si" and "SI" hide the label, "  Si  " shows it. The last argument turns caso into the
// test's name, so a caso must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Checador, LineasDeValor,
    ::testing::Values(
        TLinea{
            "SiEnMinusculasOculta", 5, "Visible: si",
            [](const QWidget& v) { EXPECT_FALSE(Control<QLabel>(v, "LblMensaje1")->isVisible()); }},
        TLinea{
            "SiEnMayusculasOculta", 5, "Visible: SI",
            [](const QWidget& v) { EXPECT_FALSE(Control<QLabel>(v, "LblMensaje1")->isVisible()); }},
        TLinea{
            "SiEntreBlancosMuestra", 5, "Visible:   Si  ",
            [](const QWidget& v) { EXPECT_TRUE(Control<QLabel>(v, "LblMensaje1")->isVisible()); }},
        TLinea{"NumeroEntreBlancos", 8, "Izquierda:  120 ",
               [](const QWidget& v) { EXPECT_EQ(Control<QLabel>(v, "LblMensaje1")->x(), 120); }},
        TLinea{"NumeroSinEtiqueta", 8, "120",
               [](const QWidget& v) { EXPECT_EQ(Control<QLabel>(v, "LblMensaje1")->x(), 120); }},
        TLinea{"TextoConDosPuntos", 6, "Texto: Hora: 10:30",
               [](const QWidget& v) {
                   EXPECT_EQ(Control<QLabel>(v, "LblMensaje1")->text(), "Hora: 10:30");
               }},
        TLinea{"LaImagenSinEstirar", 48, "Estirar: No",
               [](const QWidget& v) {
                   EXPECT_FALSE(Control<QLabel>(v, "ImgProducto")->hasScaledContents());
               }},
        TLinea{"ElTamanoDeLetraDeLaCaja", 37, "Tamaño de letra: 12",
               [](const QWidget& v) {
                   EXPECT_EQ(Control<QLineEdit>(v, "TxtCodigo")->font().pointSize(), 12);
               }},
        TLinea{
            "UnDatoOculto", 133, "Visible: No",
            [](const QWidget& v) { EXPECT_FALSE(Control<QLabel>(v, "LblNombre")->isVisible()); }},
        TLinea{"ElUltimoBloque", 318, "Alto: 40",
               [](const QWidget& v) { EXPECT_EQ(Control<QLabel>(v, "LblUnidad")->height(), 40); }}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(DisposicionTest, LaCarpetaDeImagenesConservaSusDosPuntos)
{
    Configurar({{328, "Carpeta: C:\\Imagenes\\"}});
    // Leer() is called directly, with no scan involved. The drive's colon and the last backslash
    // must both survive, since the picture's name is later joined to this text with no separator
    // added.
    EXPECT_EQ(checker::TConfiguracionChecador::Leer(CarpetaDelChecador() + "configuracion.ini")
                  .CarpetaDeImagenes(),
              "C:\\Imagenes\\");
}

TEST_F(DisposicionTest, UnArchivoQueAcabaEnLaLinea35DetieneLaDisposicionEnLaCajaDeCodigo)
{
    // Indexes 0 to 35 remain. The font size of TxtCodigo would be at index 37, past the end, so it
    // reads as an empty text, hence the '' in the expected message.
    QStringList lineas = LineasDeFabrica().mid(0, 36);
    lineas[6] = "Texto: Bienvenido";
    // A message's block takes 8 lines and the first one starts at 5 with Visible. LblMensaje3
    // therefore starts at 5 + 2 * 8 = 21, and the width of LblMensaje4 is the sixth line of its
    // block, 29 + 5 = 34.
    lineas[21] = "Visible: No";
    lineas[34] = "Ancho: 500";
    EscribirConfiguracion(lineas);
    DialogScript guion;
    // Set before Arrancar() because the message comes up while the window is being laid out.
    guion.expectMessage("'' is not a valid integer value");
    Arrancar();
    EXPECT_EQ(guion.pending(), 0);
    // The four messages took their lines.
    EXPECT_EQ(Texto("LblMensaje1"), "Bienvenido");
    EXPECT_FALSE(En("LblMensaje3")->isVisible());
    EXPECT_EQ(En("LblMensaje4")->width(), 500);
    // Everything after keeps its design values; the options read as off.
    EXPECT_EQ(En<QLineEdit>("TxtCodigo")->font().pointSize(), 40);
    EXPECT_EQ(En<QLineEdit>("TxtCodigo")->geometry(), QRect(312, 110, 425, 72));
    EXPECT_TRUE(En("LblUnidad")->isVisible());
    EXPECT_EQ(En("LblEPrecio1")->geometry(), QRect(312, 401, 42, 13));
    // The kiosk runs on its database.
    Producto(12, {{"Nombre", "Jabón"}, {"Precio1", 10}});
    Escanear("12");
    EXPECT_EQ(Texto("LblNombre"), "Jabón");
    EXPECT_EQ(Texto("LblPrecio1"), "$10.00");
}

TEST_F(DisposicionTest, UnNumeroQueNoSeLeeDejaLoAnteriorYLoDemasComoEnElDiseno)
{
    Configurar({{58, "Visible: No"},
                {59, "Tamaño de letra: 14"},
                {60, "Izquierda: doce"},
                {61, "Arriba: 5"}});
    DialogScript guion;
    guion.expectMessage("'doce' is not a valid integer value");
    Arrancar();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_FALSE(En("LblPrecio1")->isVisible());
    EXPECT_EQ(En("LblPrecio1")->font().pointSize(), 14);
    EXPECT_EQ(En("LblPrecio1")->pos(), QPoint(432, 400));
    EXPECT_TRUE(En("LblEPrecio2")->isVisible());
}

} // namespace
} // namespace zant::test
