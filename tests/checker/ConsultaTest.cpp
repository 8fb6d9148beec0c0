// The lookup as a customer meets it: a code scanned or typed into the code box shows the one
// active product it names (by barcode, Id, supplier code or extra barcode), on both engines.

#include "ChecadorFixture.h"

#include "support/DialogScript.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace zant::test {
namespace {

class ConsultaTest : public ChecadorFixture
{
protected:
    // With `conCero` a product of Id 0 too, which every code that is no number names.
    void Catalogo(bool conCero = false)
    {
        EnDatos("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (3, 'Limpieza')");
        EnDatos("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (4, 'Abastos del Norte')");
        // Optional because it changes what a code of letters finds: with this row "ABC" shows
        // product 0, without it nothing.
        if (conCero)
            Producto(0, {{"Nombre", "Cero"}});
        Producto(-5, {{"Nombre", "Negativo"}});
        // The next two products cross on purpose: 111 is the barcode of product 750 and also the
        // Id of another product, so the one shown tells which search ran first.
        Producto(750, {{"Nombre", "Barras 111"}, {"CodigoDeBarras", "111"}});
        Producto(111, {{"Nombre", "Id 111"}, {"CodigoDeBarras", "7500000000111"}});
        Producto(12, {{"Nombre", "Detergente 1 kg"},
                      {"Descripcion", "Aroma floral"},
                      {"CodigoDeBarras", "7501234567890"},
                      {"CodigoProveedor", "PROV-12"},
                      {"Costo", 12.5},
                      {"Existencia", 3.25},
                      {"Minimo", 2},
                      {"Maximo", 10},
                      {"Marca", "Brillo"},
                      {"Familia", 3},
                      {"Proveedor", 4},
                      {"Unidad", 2}});
        Producto(13, {{"Nombre", "Inactivo"}, {"CodigoDeBarras", "INACT"}, {"Inactivo", 1}});
        // An empty barcode is a value that can be matched: Enter on an empty code box finds this
        // product when barcodes go first.
        Producto(20, {{"Nombre", "Barras vacías"}, {"CodigoDeBarras", ""}});
        Producto(30, {{"Nombre", "Barras con guiones"}, {"CodigoDeBarras", "-1-2"}});
        // A product whose family, supplier and unit rows are gone.
        Producto(31, {{"Nombre", "Huérfano"}, {"Familia", 99}, {"Proveedor", 99}, {"Unidad", 99}});
        // One extra barcode for an active product, one for the inactive 13 and one for product
        // 404, which has no row. Only the first may show anything.
        EnDatos(
            "INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 12, 'EXTRA1'), "
            "(2, 13, 'EXTRA2'), (3, 404, 'EXTRA3')");
    }
};

// One scan and the Id it has to show. The case name becomes the test's suffix, so it has to be
// unique and free of spaces and accents.
struct TBusqueda
{
    const char* caso;
    const char* codigo;
    bool barrasPrimero;
    const char* id; // LblId afterwards; empty: not found
    bool conCero = false;
};

class Busquedas : public ConsultaTest, public ::testing::WithParamInterface<TBusqueda>
{
};

TEST_P(Busquedas, MuestranElProductoQueElCodigoNombra)
{
    const TBusqueda& b = GetParam();
    Catalogo(b.conCero);
    Configurar({{326, b.barrasPrimero ? "Buscar primero por código de barras: Si"
                                      : "Buscar primero: No"}});
    DialogScript guion; // no box at any scan
    Arrancar();
    Escanear(QString::fromUtf8(b.codigo));
    EXPECT_EQ(Texto("LblId"), QString::fromUtf8(b.id));
    EXPECT_TRUE(En<QLineEdit>("TxtCodigo")->text().isEmpty());
    EXPECT_TRUE(En<QLineEdit>("TxtCodigo")->hasFocus());
    // An empty expected Id means not found, and then the five prices have to be blank too.
    if (!*b.id) {
        EXPECT_EQ(Precios(), QStringList(5, QString()));
    }
}

// "12" with barcodes first matches no barcode and falls back to the Id. "7501234567890" is above
// 2147483647, the largest 32-bit integer, so it is found by barcode even when Ids go first. "5-5"
// is no number and names product 0, while "-1-2" has no product 0 to meet and is found as the
// barcode of product 30.
INSTANTIATE_TEST_SUITE_P(
    Checador, Busquedas,
    ::testing::Values(TBusqueda{"LetrasSonElIdCero", "ABC", true, "0", true},
                      TBusqueda{"UnNegativoEsSuId", "-5", true, "-5"},
                      TBusqueda{"UnGuionEnMedioEsElIdCero", "5-5", false, "0", true},
                      TBusqueda{"LetrasSinIdCeroNoHallanNada", "ABC", false, ""},
                      TBusqueda{"ElCodigoDeBarrasAntesQueElId", "111", true, "750"},
                      TBusqueda{"ElIdCuandoNingunasBarrasCoinciden", "12", true, "12"},
                      TBusqueda{"ElIdSinBarrasPrimero", "750", false, "750"},
                      TBusqueda{"CodigoDeProveedor", "PROV-12", true, "12"},
                      TBusqueda{"TreceDigitosNoSonUnId", "7501234567890", true, "12"},
                      TBusqueda{"TreceDigitosSinBarrasPrimero", "7501234567890", false, "12"},
                      TBusqueda{"UnNumeroQueNoEsIdSeBuscaComoCodigo", "-1-2", false, "30"},
                      TBusqueda{"CodigoExtra", "EXTRA1", true, "12"},
                      TBusqueda{"CodigoExtraDeUnInactivo", "EXTRA2", true, ""},
                      TBusqueda{"CodigoExtraDeUnProductoQueNoEsta", "EXTRA3", false, ""},
                      TBusqueda{"UnInactivoPorSusBarras", "INACT", true, ""},
                      TBusqueda{"UnInactivoPorSuId", "13", false, ""},
                      TBusqueda{"EnterConLaCajaVaciaHallaBarrasVacias", "", true, "20"},
                      TBusqueda{"NoEsta", "NADA", false, ""}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(ConsultaTest, LasEtiquetasMuestranLasColumnasComoTextoSencillo)
{
    Catalogo();
    DialogScript guion;
    Arrancar();
    Escanear("7501234567890");
    // Cost and stock are expected as plain numbers, "12.5" and "3.25", not as money. Family and
    // supplier show the names Catalogo inserted for Ids 3 and 4; the unit's name comes from a row
    // already in the test database.
    const struct
    {
        const char* etiqueta;
        const char* texto;
    } esperados[] = {{"LblId", "12"},
                     {"LblNombre", "Detergente 1 kg"},
                     {"LblDescripcion", "Aroma floral"},
                     {"LblCodigoDeBarras", "7501234567890"},
                     {"LblCodigoProveedor", "PROV-12"},
                     {"LblCosto", "12.5"},
                     {"LblExistencia", "3.25"},
                     {"LblMinimo", "2"},
                     {"LblMaximo", "10"},
                     {"LblMarca", "Brillo"},
                     {"LblFamilia", "Limpieza"},
                     {"LblProveedor", "Abastos del Norte"},
                     {"LblUnidad", "Kilogramo"}};
    for (const auto& e : esperados)
        EXPECT_EQ(Texto(e.etiqueta), QString::fromUtf8(e.texto)) << e.etiqueta;
    // The missing family, supplier and unit must not hide the product. Scanning it right after a
    // complete one also shows that the earlier names do not linger in the labels.
    Escanear("31");
    EXPECT_EQ(Texto("LblNombre"), "Huérfano");
    for (const char* vacia :
         {"LblFamilia", "LblProveedor", "LblUnidad", "LblDescripcion", "LblMarca"})
        EXPECT_EQ(Texto(vacia), "") << vacia;
}

TEST_F(ConsultaTest, UnCodigoQueNoEstaTrasUnProductoNoDejaNadaDeEl)
{
    Catalogo();
    QDir().mkpath(installation().root() + "Imagenes");
    QImage foto(20, 10, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // The picture is named after the product's Id, 12, although the scan uses its supplier code.
    ASSERT_TRUE(foto.save(installation().root() + "Imagenes/12.jpg"));
    DialogScript guion;
    Arrancar();
    Escanear("PROV-12");
    // These checks are fatal because the blanks expected later prove something only if the first
    // scan really filled the labels, the picture and the price.
    ASSERT_EQ(Texto("LblNombre"), "Detergente 1 kg");
    ASSERT_TRUE(En("ImgProducto")->isVisible());
    ASSERT_FALSE(Texto("LblPrecio1").isEmpty());
    Escanear("NO-ESTA");
    EXPECT_EQ(Precios(), QStringList(5, QString()));
    EXPECT_FALSE(En("ImgProducto")->isVisible());
    for (const char* dato : {"LblId", "LblNombre", "LblDescripcion", "LblCodigoDeBarras",
                             "LblCodigoProveedor", "LblCosto", "LblExistencia", "LblMarca",
                             "LblMaximo", "LblMinimo", "LblFamilia", "LblProveedor", "LblUnidad"})
        EXPECT_EQ(Texto(dato), "") << dato;
}

TEST_F(ConsultaTest, SoloEnterBusca)
{
    Catalogo();
    DialogScript guion;
    Arrancar();
    auto* caja = En<QLineEdit>("TxtCodigo");
    QTest::keyClicks(caja, "12");
    // Neither key may start a lookup or alter the text. The "12" stays in the box, and the
    // keypad's Enter then looks up that same code without retyping it.
    QTest::keyClick(caja, Qt::Key_Tab);
    QTest::keyClick(caja, Qt::Key_F2);
    EXPECT_EQ(Texto("LblNombre"), "");
    EXPECT_EQ(caja->text(), "12");
    // The keypad's Enter is Enter too.
    QTest::keyClick(caja, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Texto("LblNombre"), "Detergente 1 kg");
}

TEST_F(ConsultaTest, UnaTablaQueFaltaSeAvisaYDejaElCodigo)
{
    Catalogo();
    DialogScript guion;
    Arrancar();
    Escanear("12");
    ASSERT_EQ(Texto("LblNombre"), "Detergente 1 kg");
    // Kept from the successful scan to compare after the failed one.
    const QStringList precios = Precios();
    // Dropped while the kiosk is running. The next code matches no product by itself, so the
    // lookup goes on to the extra barcodes and fails there.
    EnDatos("DROP TABLE tbl_app_CodigosDeBarras");
    guion.expectMessageContaining("tbl_app_CodigosDeBarras");
    Escanear("SIN-TABLA");
    EXPECT_EQ(guion.pending(), 0);
    // The lookup stops halfway: the name is already cleared, but the prices of product 12 and the
    // typed code remain. A code that is simply not found clears the prices and the box instead.
    EXPECT_EQ(Texto("LblNombre"), "");
    EXPECT_EQ(Precios(), precios);
    EXPECT_EQ(En<QLineEdit>("TxtCodigo")->text(), "SIN-TABLA");
}

} // namespace
} // namespace zant::test
