// Filling a count from a text file, from the families' products not counted yet, and from a
// capture saved under a name.

#include "ProduccionFixture.h"

#include "backoffice/inventory/CapturaDeInventario.h"
#include "core/Conexiones.h"
#include "platform/files/NumberedLines.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace zant::test {
namespace captura_de_inventario_test {

using backoffice::TInventarioFisicoEnCurso;
using backoffice::TLineaInventario;

// Ids of the products SetUp inserts, used both as row keys and to find their lines in a count. P
// and Q are ordinary products of family 1, K is a kit of that family, and N belongs to family 2
// and has a code outside ASCII.
constexpr int P = 11, Q = 12, K = 14, N = 15;

// Gives each case four products to count and the means to import a file written on the spot.
// Expected differences come from the stock set here: counted quantity less Existencia.
class CapturaDeInventarioTest : public ProduccionFixture
{
protected:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop as
        // well before it inserts anything.
        if (IsSkipped())
            return;
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Frutas'), (2, 'Abarrotes')");
        Producto(P, {{"Nombre", QStringLiteral("P")}, {"CodigoDeBarras", QStringLiteral("750P")}, {"Existencia", 10},
                     {"Costo", 12.5}, {"Familia", 1}});
        Producto(Q, {{"Nombre", QStringLiteral("Q")}, {"CodigoDeBarras", QStringLiteral("750Q")}, {"Existencia", 4},
                     {"Costo", 8}, {"Familia", 1}});
        Producto(K, {{"Nombre", QStringLiteral("Kit")}, {"CodigoDeBarras", QStringLiteral("750K")}, {"TipoProducto", 3},
                     {"Familia", 1}});
        Producto(N, {{"Nombre", QStringLiteral("Piña")}, {"CodigoDeBarras", QStringLiteral("PIÑA")}, {"Existencia", 2},
                     {"Familia", 2}});
    }
    // Writes the bytes exactly as given, so line ends and byte order marks reach the reader
    // unchanged. The file is closed when the function returns, before anyone reads it.
    QString Archivo(const char* nombre, const QByteArray& bytes)
    {
        const QString ruta = carpeta.filePath(QString::fromLatin1(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    // Notices pile up over successive imports, so a case that compares the whole list clears it
    // first.
    QStringList avisos;
    // With repetidos true a code already counted has its quantity added; with false it stops the
    // import with a Refusal. Warehouse 0 compares against the product's own Existencia instead of
    // a warehouse's stock.
    void Importar(TInventarioFisicoEnCurso& conteo, const QString& ruta, bool repetidos, int almacen = 0)
    {
        backoffice::ImportarLineas(core::Conexion(core::CnnPrincipal), conteo, files::readNumberedLines(ruta), almacen,
                                   repetidos, [this](const QString& a) { avisos << a; });
    }
    // Gives -1 for a product with no line, which keeps "not counted" apart from a count of zero.
    static double CantidadDe(const TInventarioFisicoEnCurso& conteo, int producto)
    {
        for (const TLineaInventario& l : conteo.Lineas())
            if (l.Producto == producto)
                return l.Cantidad;
        return -1;
    }
};

TEST_F(CapturaDeInventarioTest, LasLineasDelArchivoSeLeenHastaElSegundoTabulador)
{
    // Code and quantity are the first two tab-separated fields, trimmed, and whatever follows the
    // second tab is dropped. Without a tab both come back empty, even the code; with two tabs in a
    // row the quantity is empty and the 9 is not taken in its place.
    const struct
    {
        const char* linea;
        const char* codigo;
        const char* cantidad;
    } casos[] = {{"750P\t7", "750P", "7"},
                 {" 750P \t 7 \tnota", "750P", "7"},
                 {"750P", "", ""},
                 {"\t3", "", "3"},
                 {"750P\t\t9", "750P", ""}};
    for (const auto& c : casos) {
        const backoffice::TLineaDeArchivo l = backoffice::PartirLineaDeArchivo(QString::fromUtf8(c.linea));
        EXPECT_EQ(l.Codigo, QString::fromUtf8(c.codigo)) << c.linea;
        EXPECT_EQ(l.Cantidad, QString::fromUtf8(c.cantidad)) << c.linea;
    }
}

TEST_F(CapturaDeInventarioTest, UnArchivoConBOMOEnAnsiSeImportaSaltandoLoQueNoExisteYLosKits)
{
    const QString texto = QString::fromUtf8("750P\t7\r\nNOEXISTE\t1\r\n750K\t1\r\nPIÑA\t3\tcontado dos veces\r\n");
    // The same text is tried as UTF-16 with a mark and as Latin-1 without one. The Ñ in the last
    // code is what shows a wrong decoding, since that product would then not be found.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder ansi(QStringEncoder::Latin1);
    for (const QByteArray& bytes : {QByteArray(utf16(texto)), QByteArray(ansi(texto))}) {
        avisos.clear();
        TInventarioFisicoEnCurso conteo;
        Importar(conteo, Archivo("conteo.txt", bytes), false);
        // Of the four lines two are kept: the unknown code and the kit each leave a notice, in
        // file order, and the import goes on past them to Piña.
        ASSERT_EQ(conteo.Lineas().size(), 2);
        EXPECT_DOUBLE_EQ(CantidadDe(conteo, P), 7);
        EXPECT_DOUBLE_EQ(CantidadDe(conteo, N), 3);
        // Piña is the second line kept: 3 counted against 2 in stock gives 1.
        EXPECT_DOUBLE_EQ(conteo.Lineas()[1].Diferencia(), 1);
        EXPECT_EQ(avisos, (QStringList{QStringLiteral("No existe el producto: NOEXISTE"),
                                       QStringLiteral("El producto: 750K es compuesto, por favor da de alta los insumos")}));
    }
}

TEST_F(CapturaDeInventarioTest, UnEncabezadoOUnRepetidoDetienenLaImportacionYLoLeidoAntesSeQueda)
{
    TInventarioFisicoEnCurso conteo;
    // "Cantidad" is no number, so the heading's conversion throws. The line before it stays in the
    // count and the one after it is never reached, which leaves one line.
    EXPECT_THROW(Importar(conteo, Archivo("encabezado.txt", "750P\t2\r\nCodigo\tCantidad\r\n750Q\t1\r\n"), false),
                 text::EConvertError);
    ASSERT_EQ(conteo.Lineas().size(), 1);

    const QString archivo = Archivo("dos.txt", "750P\t2\r\n750Q\t5\r\n");
    TInventarioFisicoEnCurso sumado;
    // Importing the same file twice into one count doubles it: 2 + 2 = 4 for P and 5 + 5 = 10 for
    // Q.
    Importar(sumado, archivo, true);
    Importar(sumado, archivo, true);
    EXPECT_DOUBLE_EQ(CantidadDe(sumado, P), 4);
    EXPECT_DOUBLE_EQ(CantidadDe(sumado, Q), 10);

    TInventarioFisicoEnCurso detenido;
    Importar(detenido, archivo, false);
    try {
        Importar(detenido, archivo, false);
        ADD_FAILURE() << "a repeated code stops the import";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(backoffice::MensajeCodigoRepetidoAlImportar));
    }
    // The second import stops at its first line, before adding anything, so P keeps the 2 of the
    // first import.
    EXPECT_DOUBLE_EQ(CantidadDe(detenido, P), 2);
}

TEST_F(CapturaDeInventarioTest, LosFaltantesSonLosNoContadosDeLasFamiliasSinKitsEnCero)
{
    TInventarioFisicoEnCurso conteo;
    // P is entered by hand as 9 counted against 10 in stock, so the fill has to pass over it and
    // keep the 9.
    conteo.Agregar({P, {}, {}, "P", 9, 10, 12.5, {}}, false);
    backoffice::AgregarFaltantes(core::Conexion(core::CnnPrincipal), conteo, {1}, 0);
    ASSERT_EQ(conteo.Lineas().size(), 2) << "P counted already, the kit never, Piña of another family";
    EXPECT_EQ(conteo.Lineas()[1].Producto, Q);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[1].Cantidad, 0);
    // Q comes in with nothing counted against its stock of 4, so the whole stock shows as a
    // shortage: 0 - 4 = -4.
    EXPECT_DOUBLE_EQ(conteo.Lineas()[1].Diferencia(), -4);
    EXPECT_DOUBLE_EQ(conteo.Lineas()[0].Cantidad, 9);
}

TEST_F(CapturaDeInventarioTest, UnaCapturaGuardadaDosVecesSumaYSeAbreConSuAlmacenYSinMotivos)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')");
    // Only P has a stock row in warehouse 2, and its 6 differs from the product's own 10, so the
    // figure read later tells which of the two was used.
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, 2, 6)", {{"p", P}});
    const QList<TLineaInventario> lineas{{P, {}, {}, "P", 3, 6, 12.5, "Merma"}, {Q, {}, {}, "Q", 1.5, 0, 8, {}}};
    EXPECT_FALSE(backoffice::ExisteCaptura(cnn, QStringLiteral("Pasillo 1")));
    // The trailing space here and the leading one in the lookup below must both lead to the same
    // saved name.
    backoffice::GuardarCaptura(cnn, QStringLiteral("Pasillo 1 "), 2, lineas);
    EXPECT_TRUE(backoffice::ExisteCaptura(cnn, QStringLiteral(" Pasillo 1")));
    backoffice::GuardarCaptura(cnn, QStringLiteral("Pasillo 1"), 2, lineas);
    // A capture takes several rows, one or more per product, so distinct names are counted rather
    // than rows.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Nombre) FROM Tbl_App_InvFisGuardado").toInt(), 1)
        << "one name, trimmed, however it was typed";
    // The reason is stored with the row; it is opening the capture that leaves it out, as checked
    // further down.
    EXPECT_EQ(ValorPrincipal("SELECT Motivo FROM Tbl_App_InvFisGuardado WHERE Codigo = :p", {{"p", P}}).toString(), "Merma");

    // Stock changes between saving and opening, which separates the 6 saved with the line from the
    // 5 that must be read afresh.
    EnPrincipal("UPDATE tbl_app_existencias SET Existencia = 5 WHERE Producto = :p", {{"p", P}});
    const auto captura = backoffice::AbrirCaptura(cnn, QStringLiteral("Pasillo 1"));
    ASSERT_TRUE(captura);
    EXPECT_EQ(captura->Almacen, 2);
    ASSERT_EQ(captura->Lineas.size(), 2);
    // Both savings are added up per product when opened: 3 + 3 = 6 for P, and 1.5 + 1.5 = 3 for Q.
    EXPECT_DOUBLE_EQ(captura->Lineas[0].Cantidad, 6);
    EXPECT_DOUBLE_EQ(captura->Lineas[0].Existencia, 5) << "the warehouse's stock of now";
    EXPECT_TRUE(captura->Lineas[0].Motivo.isEmpty());
    EXPECT_DOUBLE_EQ(captura->Lineas[1].Cantidad, 3);
    // An unknown name gives no capture at all, not one with an empty list of lines.
    EXPECT_FALSE(backoffice::AbrirCaptura(cnn, QStringLiteral("Pasillo 2")));
}

} // namespace captura_de_inventario_test
} // namespace zant::test
