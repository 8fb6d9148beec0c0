// The product's picture: the folder of the settings file followed directly by the Id or the
// barcode and ".jpg", found whatever its letter case, shown only when it reads as JPEG.

#include "ChecadorFixture.h"

#include "checker/ConsultaChecador.h"
#include "core/Conexiones.h"
#include "support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace zant::test {
namespace {

class ImagenesTest : public ChecadorFixture
{
};

// What is written into the file, whatever its name says: the Png and Basura cases are still called
// 12.jpg.
enum class Contenido { Jpeg, Png, Basura };

struct TImagen
{
    const char* caso;
    const char* carpeta; // line 328
    bool porBarras;      // line 327
    const char* barras;  // the product's barcode (its Id is 12)
    // Joined to the root with no separator between; the C:\ZANT_Caja_8 folder of the settings
    // stands for that same root.
    const char* archivo; // laid under the installation root, or null
    Contenido contenido;
    bool mostrada;
};

class Imagenes : public ImagenesTest, public ::testing::WithParamInterface<TImagen>
{
};

TEST_P(Imagenes, SeMuestraSoloLaQueSeLee)
{
    const TImagen& c = GetParam();
    Producto(12, {{"Nombre", "Jabón"}, {"CodigoDeBarras", QString::fromUtf8(c.barras)}});
    if (c.archivo) {
        const QString archivo = installation().root() + QString::fromUtf8(c.archivo);
        QDir().mkpath(QFileInfo(archivo).path());
        // Width and height differ, so that the pixmap checked at the end can be recognised as this
        // picture.
        QImage imagen(64, 32, QImage::Format_RGB32);
        imagen.fill(QColor(0, 0, 200));
        if (c.contenido == Contenido::Basura) {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("no soy una foto");
        } else {
            // The format is given explicitly because save() would otherwise choose it from the
            // suffix; this is how PNG data gets under a .jpg name.
            ASSERT_TRUE(imagen.save(archivo, c.contenido == Contenido::Jpeg ? "JPG" : "PNG"));
        }
    }
    Configurar({{327, c.porBarras ? "Imágenes por código de barras: Si"
                                  : "Imágenes por código de barras: No"},
                {328, QStringLiteral("Carpeta de imágenes: ") + QString::fromUtf8(c.carpeta)}});
    DialogScript guion; // a picture that fails says nothing
    Arrancar();
    Escanear("12");
    // Checked first, so that a hidden picture can be put down to the picture and not to a product
    // that was not found.
    ASSERT_EQ(Texto("LblNombre"), "Jabón");
    EXPECT_EQ(En("ImgProducto")->isVisible(), c.mostrada);
    if (c.mostrada) {
        // Visibility alone would prove little, since the layout shows ImgProducto from the start.
        EXPECT_EQ(En("ImgProducto")->pixmap().size(), QSize(64, 32));
    }
}

// CarpetaSinDiagonalSeJuntaConElNombre expects Img12.jpg in the root, because Img and 12 are
// joined as text. PorBarrasVacias lays 12.jpg and still shows nothing: with an empty barcode the
// name sought is just .jpg, and the Id does not step in.
INSTANTIATE_TEST_SUITE_P(
    Checador, Imagenes,
    ::testing::Values(TImagen{"PorId", "C:\\ZANT_Caja_8\\Imagenes\\", false, "750",
                              "Imagenes/12.jpg", Contenido::Jpeg, true},
                      TImagen{"EnMayusculas", "C:\\ZANT_Caja_8\\Imagenes\\", false, "750",
                              "Imagenes/12.JPG", Contenido::Jpeg, true},
                      TImagen{"LaCarpetaEnOtrasLetras", "c:\\zant_caja_8\\IMAGENES\\", false, "750",
                              "Imagenes/12.jpg", Contenido::Jpeg, true},
                      TImagen{"CarpetaSinDiagonalSeJuntaConElNombre", "C:\\ZANT_Caja_8\\Img", false,
                              "750", "Img12.jpg", Contenido::Jpeg, true},
                      TImagen{"PorBarras", "C:\\ZANT_Caja_8\\Imagenes\\", true, "750",
                              "Imagenes/750.jpg", Contenido::Jpeg, true},
                      TImagen{"PorBarrasVacias", "C:\\ZANT_Caja_8\\Imagenes\\", true, "",
                              "Imagenes/12.jpg", Contenido::Jpeg, false},
                      TImagen{"NoEsta", "C:\\ZANT_Caja_8\\Imagenes\\", false, "750", nullptr,
                              Contenido::Jpeg, false},
                      TImagen{"UnPngConNombreDeJpg", "C:\\ZANT_Caja_8\\Imagenes\\", false, "750",
                              "Imagenes/12.jpg", Contenido::Png, false},
                      TImagen{"Danada", "C:\\ZANT_Caja_8\\Imagenes\\", false, "750",
                              "Imagenes/12.jpg", Contenido::Basura, false}),
    [](const auto& info) { return std::string(info.param.caso); });

// The name is joined as text before it is looked for.
TEST_F(ImagenesTest, ElNombreEsLaCarpetaSeguidaDelIdOLasBarras)
{
    // The empty barcode matters to the second half, where the name is made from it.
    Producto(12, {{"CodigoDeBarras", ""}});
    Configurar({{328, "Carpeta: C:\\Img"}});
    Arrancar();
    auto configuracion =
        checker::TConfiguracionChecador::Leer(CarpetaDelChecador() + "configuracion.ini");
    const auto producto =
        checker::TConsultaChecador(core::Conexion(core::CnnPrincipal)).Buscar("12", configuracion);
    // Stops here when the lookup finds nothing, as producto is dereferenced below.
    ASSERT_TRUE(producto);
    EXPECT_EQ(checker::ArchivoDeImagen(*producto, configuracion), "C:\\Img12.jpg");
    Configurar({{327, "Por barras: Si"}, {328, "Carpeta: C:\\ZANT_Caja_8\\Imagenes\\"}});
    // The settings are read again because the object holds what the file said at the earlier read.
    // The product found before is reused, so the settings alone change the name.
    configuracion =
        checker::TConfiguracionChecador::Leer(CarpetaDelChecador() + "configuracion.ini");
    // Folder, empty barcode and .jpg, with no fallback to the Id 12.
    EXPECT_EQ(checker::ArchivoDeImagen(*producto, configuracion),
              "C:\\ZANT_Caja_8\\Imagenes\\.jpg");
}

} // namespace
} // namespace zant::test
