// Codes that reach code entry other than by the code box: the codes text file and the touch panel.

#include "MostradorFixture.h"

#include "platform/files/FileError.h"
#include "platform/text/Cp1252.h"
#include "sales/ArchivoDeCodigos.h"
#include "sales/PanelTactil.h"

#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

using namespace zant;
using namespace zant::sales;

TEST(ArchivoDeCodigos, HandsEachLineOnAndStopsAtABadQuantity)
{
    // Two good lines stand among three that are passed over: one without a tab, one without a code
    // and one with a blank quantity. The sixth has a quantity that is no number, and the seventh
    // is good, to show that nothing after the bad line is read.
    const QStringList lineas = {
        QStringLiteral("7501\t2"),
        QStringLiteral("sin tabulador"),
        QStringLiteral("\t3"),            // no code
        QStringLiteral("7502\t  "),       // no quantity
        QStringLiteral(" 7503 \t 1.5 \tcomentario"),
        QStringLiteral("7504\tdos"),
        QStringLiteral("7505\t1"),
    };
    QList<QPair<QString, double>> procesados;
    QList<int> avances;
    const TImportacionDeCodigos resultado = ImportarCodigos(
        lineas, [&](const QString& codigo, double cantidad) { procesados.append({codigo, cantidad}); },
        [&](int linea) { avances << linea; });
    // Code and quantity arrive trimmed, and what follows a second tab is ignored.
    EXPECT_EQ(procesados, (QList<QPair<QString, double>>{{QStringLiteral("7501"), 2.0}, {QStringLiteral("7503"), 1.5}}));
    // Progress counts from 0 and includes the lines passed over. The bad line, index 5, reports
    // none, so the last value is 4.
    EXPECT_EQ(avances, (QList<int>{0, 1, 2, 3, 4}));
    // Procesadas counts the lines handed on, not the lines read.
    EXPECT_EQ(resultado.Procesadas, 2);
    EXPECT_EQ(resultado.LineaErronea, 6);
    EXPECT_TRUE(resultado.Mensaje.startsWith(QStringLiteral(
        "Hubo en error al momento de la carga, por favor verifica la estructura de tu archivo de texto, gracias!")));
    // The message quotes the bad line with its tab shown as a space.
    EXPECT_TRUE(resultado.Mensaje.endsWith(QStringLiteral("Línea 6: 7504 dos")));

    // An error of code entry itself ends the import the same way.
    const auto fallida = ImportarCodigos({QStringLiteral("1\t1"), QStringLiteral("2\t1")}, [](const QString& codigo, double) {
        // The exception doesn't leave ImportarCodigos; it comes back as the line at fault. The
        // first code stays counted, so an import that fails halfway keeps what it had already
        // handed on.
        if (codigo == QLatin1String("2"))
            throw std::runtime_error("base ocupada");
    });
    EXPECT_EQ(fallida.Procesadas, 1);
    EXPECT_EQ(fallida.LineaErronea, 2);

    const auto completa = ImportarCodigos({QStringLiteral("1\t1")}, [](const QString&, double) {});
    EXPECT_EQ(completa.LineaErronea, 0);
    EXPECT_TRUE(completa.Mensaje.isEmpty());
}

// A quantity no sale line can hold with its three decimals is a bad line, like one that is no
// number.
TEST(ArchivoDeCodigos, RefusesQuantitiesNoLineCanHold)
{
    // These texts do parse as numbers, so a check for a failed conversion alone would let them
    // through. The handler must not run for them, as the count of 0 shows.
    for (const char* cantidad : {"1e308", "-1e308", "1e23"}) {
        SCOPED_TRACE(cantidad);
        int procesados = 0;
        const auto resultado = ImportarCodigos({QStringLiteral("7501\t") + QLatin1String(cantidad)},
                                               [&](const QString&, double) { ++procesados; });
        EXPECT_EQ(procesados, 0);
        EXPECT_EQ(resultado.LineaErronea, 1);
        EXPECT_TRUE(resultado.Mensaje.startsWith(MensajeArchivoDeCodigosErroneo));
    }
    // Large but fitting quantities and negative ones are accepted. 999999.875 has three decimals
    // and an exact binary form (.875 is 7/8), so the lists can be compared without a tolerance.
    QList<double> leidas;
    ImportarCodigos({QStringLiteral("7501\t999999.875"), QStringLiteral("7502\t-2")},
                    [&](const QString&, double cantidad) { leidas << cantidad; });
    EXPECT_EQ(leidas, (QList<double>{999999.875, -2}));
}

TEST(ArchivoDeCodigos, ReadsTheFileInTheAnsiCodePage)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("codigos.txt"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // In this code page Ñ is a single byte, which a reader expecting UTF-8 would not turn back
    // into the same letter. The line ends are CR LF, with one after the last line as well.
    archivo.write(text::encodeCp1252(u"PIÑA\t3\r\nMANGO\t1\r\n"));
    // Closing flushes the buffered bytes to disk before the reader opens the same path.
    archivo.close();
    const QStringList lineas = LineasDelArchivoDeCodigos(ruta);
    // The final line end must not add an empty third line. The check ends the test on a mismatch,
    // since the next line takes the first element.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(LeerLineaDeCodigos(lineas.at(0))->Codigo, QStringLiteral("PIÑA"));
    // A missing file is an error and not an empty list, so it can't pass for an import with
    // nothing to do.
    EXPECT_THROW(LineasDelArchivoDeCodigos(carpeta.filePath(QStringLiteral("no-existe.txt"))), files::FileError);
}

TEST(PanelTactil, ButtonsPerRow)
{
    // Just the buttons that fit whole are counted: 399 / 100 gives 3 and 400 / 100 gives 4. An
    // area narrower than one button gives 0, not 1, so a caller that divides by the result has to
    // allow for that.
    const struct
    {
        int area, boton, porFila;
    } casos[] = {{300, 100, 3}, {340, 100, 3}, {360, 100, 3}, {399, 100, 3}, {400, 100, 4}, {149, 100, 1},
                 {150, 100, 1}, {60, 100, 0}, {40, 100, 0}};
    for (const auto& caso : casos)
        EXPECT_EQ(BotonesPorFila(caso.area, caso.boton), caso.porFila) << caso.area << " / " << caso.boton;
}

namespace {
// Only the panel test needs the database and the session; the other suites here work on plain
// values and a temporary file.
class PanelDeVentas : public test::MostradorFixture
{
};
} // namespace

TEST_F(PanelDeVentas, ShowsFamiliesAndTheirProducts)
{
    // The ids run against the alphabet, so the expected order below can come from the names alone.
    // Family 3 has MostrarVenGra at 0 and gets no button.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre, MostrarVenGra) VALUES "
                               "(1, 'Quesos', 1), (2, 'Abarrotes', 1), (3, 'Oculta', 0), (4, 'Insumos', 1)"));
    Producto(10, {{QStringLiteral("Nombre"), QStringLiteral("Queso Oaxaca")}, {QStringLiteral("Familia"), 1}});
    // Of the four products in family 1, this one is left out for its type and the next for being
    // inactive, which leaves 13 and 10.
    Producto(11, {{QStringLiteral("Nombre"), QStringLiteral("Cuajo")}, {QStringLiteral("Familia"), 1}, {QStringLiteral("TipoProducto"), 4}});
    Producto(12, {{QStringLiteral("Nombre"), QStringLiteral("Queso Añejo")}, {QStringLiteral("Familia"), 1}, {QStringLiteral("Inactivo"), 1}});
    Producto(13, {{QStringLiteral("Nombre"), QStringLiteral("Panela")}, {QStringLiteral("Familia"), 1},
                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7509")}});
    Producto(20, {{QStringLiteral("Nombre"), QStringLiteral("Bolsa")}, {QStringLiteral("Familia"), 4}, {QStringLiteral("TipoProducto"), 4}});
    // The picture carries the product's id as its name, which is how it is looked up until
    // ConfImagenesCodBarras is set further down.
    Imagen(sesion.RutaSistema + QStringLiteral("Imagenes/13.bmp"), "BMP");
    sesion.ConfVenGraNombreProd = 1;
    // The width set here returns as the x position of the second product button, at (90, 0).
    sesion.ConfVenGraAnchoBoton = 90;
    sesion.ConfVenGraAltoBoton = 80;

    TPanelVentasGraficas panel;
    panel.resize(500, 400);
    panel.show();
    QStringList familias;
    for (QToolButton* boton : panel.BotonesDeFamilia())
        familias << boton->text();
    EXPECT_EQ(familias, (QStringList{QStringLiteral("Abarrotes"), QStringLiteral("Insumos"), QStringLiteral("Quesos")}));

    // Index 2 is "Quesos" in name order, which is family 1.
    panel.BotonesDeFamilia().at(2)->click();
    EXPECT_TRUE(panel.BotonesDeFamilia().at(2)->isChecked()); // the family pressed stays pressed
    const auto productos = panel.BotonesDeProducto();
    // Ends the test if the count is wrong, because both buttons are used right after.
    ASSERT_EQ(productos.size(), 2);
    // The tooltip joins name and id as "name /id". Products are sorted by name too, so 13 comes
    // before 10.
    EXPECT_EQ(productos.at(0)->toolTip(), QStringLiteral("Panela /13"));
    EXPECT_EQ(productos.at(1)->toolTip(), QStringLiteral("Queso Oaxaca /10"));
    EXPECT_FALSE(productos.at(0)->icon().isNull());
    EXPECT_TRUE(productos.at(1)->icon().isNull());
    EXPECT_EQ(productos.at(1)->pos(), QPoint(90, 0));

    // By barcode the picture of product 13 is 7509.bmp, which does not exist.
    sesion.ConfImagenesCodBarras = QStringLiteral("1");
    // The spy has to be connected before the click, as it records just the signals sent after
    // that.
    QSignalSpy elegido(&panel, &TPanelVentasGraficas::ProductoElegido);
    // Lists family 1 again so that the picture setting takes effect. The buttons are then fetched
    // anew, since the earlier list belongs to the previous display.
    panel.MostrarProds(1);
    EXPECT_TRUE(panel.BotonesDeProducto().at(0)->icon().isNull());
    panel.BotonesDeProducto().at(1)->click();
    ASSERT_EQ(elegido.size(), 1);
    // The signal carries the product's id as text, here "10", and not its barcode or its position.
    EXPECT_EQ(elegido.at(0).at(0).toString(), QStringLiteral("10"));

    // A family of supplies only shows an empty area.
    panel.BotonesDeFamilia().at(1)->click();
    EXPECT_TRUE(panel.BotonesDeProducto().isEmpty());
}
