/*
 * Checks printed documents against a text and a first-page picture kept in the source tree. A
 * capture object registers as the preview and collects the reports shown as documents;
 * CompararConDorados derives text and image from their prepared pages and compares both with the
 * kept files. A mismatch leaves the obtained files and a map of differing pixels in the build
 * directory, while update mode rewrites the kept files instead. The fixed shop data and date are
 * there to keep the printed content the same from run to run.
 */
#include "support/Dorados.h"

#include "core/RegistroDeVentanas.h"
#include "platform/db/Query.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zant::test {

namespace {

// A pixel differs when a channel moves by more than this: antialiased edges of the same glyphs
// stay under it.
constexpr int DiferenciaDeCanal = 48;

QString CarpetaDeDorados()
{
    return QStringLiteral(ZANT_SOURCE_DIR "/tests/data/golden/");
}

QString CarpetaDeDiferencias()
{
    return QStringLiteral(QT_TESTCASE_BUILDDIR "/dorados/");
}

bool Actualizando()
{
    const char* valor = std::getenv("ZANT_ACTUALIZAR_DORADOS");
    // Only the exact value "1" turns updating on; "true" or "0" compares as usual.
    return valor && QByteArray(valor) == "1";
}

QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this function only,
// and the caller carries on.
void Escribir(const QString& archivo, const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(archivo).path());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << archivo.toStdString();
    ASSERT_EQ(f.write(contenido), contenido.size()) << archivo.toStdString();
}

void Guardar(const QString& archivo, const QImage& imagen)
{
    QDir().mkpath(QFileInfo(archivo).path());
    ASSERT_TRUE(imagen.save(archivo, "PNG")) << archivo.toStdString();
}

// Each channel is judged alone and the limit is included: grey 100 is like grey 148 but not like
// grey 149.
bool Parecidos(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) <= DiferenciaDeCanal && std::abs(qGreen(p) - qGreen(q)) <= DiferenciaDeCanal &&
           std::abs(qBlue(p) - qBlue(q)) <= DiferenciaDeCanal;
}

// Whether the pixel (x, y) of `a` lies within the shades of the pixels around (x, y) in `b`,
// its own included: a glyph that another build of the font renderer places a fraction of a
// pixel off blends its edge into the shades on either side of it.
bool EntreSusVecinos(const QImage& a, const QImage& b, int x, int y)
{
    // Reading a row as QRgb needs 32-bit pixels, which is why the callers of Diferencias convert
    // to RGB32 first.
    const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
    // The range starts inside out, so the first neighbour read sets both ends of each channel.
    int menor[3] = {255, 255, 255}, mayor[3] = {0, 0, 0};
    // Clamped to the picture: an inner pixel has nine shades to compare with, a corner one only
    // four.
    for (int fila = std::max(0, y - 1); fila <= std::min(b.height() - 1, y + 1); ++fila) {
        const auto* f = reinterpret_cast<const QRgb*>(b.constScanLine(fila));
        for (int col = std::max(0, x - 1); col <= std::min(b.width() - 1, x + 1); ++col) {
            const int canales[3] = {qRed(f[col]), qGreen(f[col]), qBlue(f[col])};
            for (int c = 0; c < 3; ++c) {
                menor[c] = std::min(menor[c], canales[c]);
                mayor[c] = std::max(mayor[c], canales[c]);
            }
        }
    }
    const int propios[3] = {qRed(p), qGreen(p), qBlue(p)};
    // The tolerance widens the range at both ends: if the neighbours' reds run from 200 to 255, a
    // red of 152 still passes and 151 does not.
    for (int c = 0; c < 3; ++c)
        if (propios[c] < menor[c] - DiferenciaDeCanal || propios[c] > mayor[c] + DiferenciaDeCanal) return false;
    return true;
}

// The pixels of two pictures of the same size (RGB32) that differ, row by row: those out of the
// shades around them in the other picture, either way (a line lost and a line added alike).
std::vector<bool> Diferencias(const QImage& a, const QImage& b)
{
    // One flag per pixel in a flat vector, at y * width + x: in a picture 100 wide, pixel (3, 2)
    // is flag 203.
    std::vector<bool> distintos(std::size_t(a.width()) * std::size_t(a.height()), false);
    for (int y = 0; y < a.height(); ++y) {
        const auto* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // The neighbours are looked at only when the two pixels already differ. Both directions
        // are needed: where `a` has a thin black line and `b` is white, the black lies outside b's
        // shades, yet b's white is still found beside the line in `a`.
        for (int x = 0; x < a.width(); ++x)
            distintos[std::size_t(y) * std::size_t(a.width()) + std::size_t(x)] =
                !Parecidos(fa[x], fb[x]) && (!EntreSusVecinos(a, b, x, y) || !EntreSusVecinos(b, a, x, y));
    }
    return distintos;
}

QImage MapaDeDiferencias(const QImage& esperada, const QImage& obtenida)
{
    QImage mapa = obtenida.convertToFormat(QImage::Format_RGB32);
    // Without a kept picture, or with one of another size, pixels cannot be paired, so the page
    // comes back unfaded and unmarked.
    if (esperada.size() != obtenida.size()) return mapa;
    const std::vector<bool> distintos = Diferencias(esperada.convertToFormat(QImage::Format_RGB32), mapa);
    for (int y = 0; y < mapa.height(); ++y) {
        auto* fm = reinterpret_cast<QRgb*>(mapa.scanLine(y));
        for (int x = 0; x < mapa.width(); ++x) {
            // The printed page faded, the differing pixels in red.
            const int claro = 255 - (255 - qGray(fm[x])) / 4;
            // Black fades to 192 (255 - 255 / 4 in whole numbers) and white stays 255, so the page
            // remains readable under the red.
            fm[x] = distintos[std::size_t(y) * std::size_t(mapa.width()) + std::size_t(x)] ? qRgb(230, 0, 0)
                                                                                            : qRgb(claro, claro, claro);
        }
    }
    return mapa;
}

} // namespace

// The updates count on configuration, user and unit rows that already exist, since an UPDATE that
// finds no row changes nothing. The vendor, client, family and products are inserted under fixed
// Ids. Changing a value that a document prints means rewriting its golden files.
void EscribirTiendaDeDorados(const QSqlDatabase& cnn)
{
    const std::pair<int, const char*> empresa[] = {
        {2, "Ferretería La Esperanza"},
        {3, "Av. Juárez 120, Centro"},
        {4, "44100 Guadalajara, Jal."},
        {5, "Tel. 33 3614 0000"},
        {15, "Ferretería La Esperanza S.A. de C.V."},
        {16, "FES800101AB1"},
        {17, "Gracias por su compra"},
        {36, "Cambios dentro de 7 días con su ticket"},
        {37, "Síganos en redes: @ferreteriaesperanza"},
        {144, "44100"},
        {146, "601 - General de Ley Personas Morales"},
    };
    for (const auto& [id, valor] : empresa)
        db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
                 {{QStringLiteral("v"), QString::fromUtf8(valor)}, {QStringLiteral("id"), id}});
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_usuarios SET Nombre = 'Marta Ruiz' WHERE Id = 1"));
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (6, 'Pedro Luna')"));
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, RazonSocial, RFC, Direccion, Numeroext, "
                                 "Colonia, CP, Municipio, Estado, Telefono, Correo, Credito, LimiteCredito, DiasCredito, "
                                 "RegimenFiscal) VALUES (7, :n, :rs, 'FJU920315KT2', :d, '45', 'Americana', '44160', "
                                 "'Guadalajara', 'Jalisco', '33 3825 1100', 'compras@ferrejuarez.mx', 1, 20000, 30, "
                                 "'601')"),
             {{QStringLiteral("n"), QStringLiteral("Ferretería Juárez")},
              {QStringLiteral("rs"), QStringLiteral("Ferretería Juárez S.A. de C.V.")},
              {QStringLiteral("d"), QStringLiteral("Calle López Cotilla")}});
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_unidades SET Abreviatura = 'pza' WHERE Id = 1"));
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_unidades SET Abreviatura = 'kg' WHERE Id = 2"));
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Herramienta')"));
    // Familia 1 and Unidad 1 and 2 refer to the rows prepared just above.
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, CodigoProveedor, Familia, "
                                 "Unidad, Existencia, Costo, Precio1) VALUES "
                                 "(1, :m, '7501000000011', 'TRU-16', 1, 1, 50, 60, 100), "
                                 "(2, 'Clavo para madera 2 in', '7501000000028', 'CLV-2', 1, 2, 500, 1, 2)"),
             {{QStringLiteral("m"), QStringLiteral("Martillo de uña 16 oz")}});
}

// Built without a time zone, so it is 10:30 local time on whatever machine runs the test.
QDateTime FechaDeDorados()
{
    return QDateTime(QDate(2024, 10, 15), QTime(10, 30));
}

// The export is Windows-1252 with CRLF line ends. It is kept as UTF-8 with LF, so that ordinary
// diff tools can read it: "ñ" goes from one byte, F1, to two, C3 B1.
QByteArray TextoDeDorado(const report::PreparedReport& paginas)
{
    QString texto = text::decodeCp1252(report::textExport(paginas));
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return texto.toUtf8();
}

// Pictures cover page 1 only, while the text export is given the whole report. A report without
// pages gives a null image.
QImage ImagenDeDorado(const report::PreparedReport& paginas)
{
    if (paginas.isEmpty()) return {};
    return report::pageImage(paginas.pages.front(), DpiDeDorados);
}

// Returns -1 when the sizes differ, which callers must tell apart from 0, the count for pictures
// that match.
int PixelesDistintos(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    const std::vector<bool> distintos =
        Diferencias(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    return int(std::count(distintos.begin(), distintos.end(), true));
}

bool MismaImagen(const QImage& guardada, const QImage& obtenida)
{
    // A page of 850 by 1100 pixels may differ in 93 (935,000 / 10,000); one of 300 by 600 would
    // get 18, so the floor of 32 applies. A size mismatch, -1, is refused by the first condition.
    const int distintos = PixelesDistintos(guardada, obtenida);
    // A few stray pixels of antialiasing and hinting: 1 in 10,000, at least 32 (a ticket's text
    // a fraction of a pixel off moves about 15); a rule, a frame or a word is more.
    return distintos >= 0 && distintos <= std::max(32, int(qint64(obtenida.width()) * obtenida.height() / 10000));
}

// A wrong template is reported and the comparison continues, but a document without pages ends it,
// as there is nothing to compare. Both checks also run in update mode.
void CompararConDorados(const QString& nombre, const TDocumentoImpreso& documento)
{
    // "ApartadoMini_Abono" is a second document of ApartadoMini.fr3.
    EXPECT_EQ(documento.plantilla.toStdString(), (nombre.section(u'_', 0, 0) + QStringLiteral(".fr3")).toStdString())
        << "the template the document printed with";
    const report::PreparedReport& paginas = documento.paginas;
    ASSERT_FALSE(paginas.isEmpty()) << nombre.toStdString() << " printed no page";
    const QString texto = CarpetaDeDorados() + nombre + QStringLiteral(".txt");
    const QString imagen = CarpetaDeDorados() + nombre + QStringLiteral(".png");
    const QByteArray textoObtenido = TextoDeDorado(paginas);
    const QImage imagenObtenida = ImagenDeDorado(paginas);
    const QByteArray textoGuardado = Leer(texto);
    const QImage imagenGuardada(imagen);
    // -1 stands for a missing picture as well as one of another size. Since it is not 0, update
    // mode writes the picture in both cases; the failure message tells them apart with isNull().
    const int distintos = imagenGuardada.isNull() ? -1 : PixelesDistintos(imagenGuardada, imagenObtenida);
    // Leer gives empty bytes for a missing file too, so existence is asked separately; otherwise a
    // document with no text would match a golden file that is not there.
    const bool textoIgual = QFileInfo::exists(texto) && textoGuardado == textoObtenido;
    const bool imagenIgual = !imagenGuardada.isNull() && MismaImagen(imagenGuardada, imagenObtenida);

    if (Actualizando()) {
        // Unchanged files stay as they are, so that a rewrite leaves only real changes to read. A
        // picture is rewritten on any pixel that differs beyond the glyph edges, not only past the
        // tolerance: the kept picture is the page as it prints now, a changed figure included.
        if (!textoIgual) Escribir(texto, textoObtenido);
        if (distintos != 0) Guardar(imagen, imagenObtenida);
        return;
    }

    // Results go beside the build, never over the golden files: for "ApartadoMini" they are
    // ApartadoMini.txt, ApartadoMini.png and ApartadoMini.diferencias.png.
    const QString aparte = CarpetaDeDiferencias() + nombre;
    if (!textoIgual) {
        Escribir(aparte + QStringLiteral(".txt"), textoObtenido);
        ADD_FAILURE() << "The text of " << nombre.toStdString() << " is not its golden one: diff "
                      << texto.toStdString() << " " << (aparte + QStringLiteral(".txt")).toStdString()
                      << " (ZANT_ACTUALIZAR_DORADOS=1 rewrites it)\n"
                      << textoObtenido.toStdString();
    }
    // Judged apart from the text, so one run reports both when both have changed.
    if (!imagenIgual) {
        Guardar(aparte + QStringLiteral(".png"), imagenObtenida);
        Guardar(aparte + QStringLiteral(".diferencias.png"), MapaDeDiferencias(imagenGuardada, imagenObtenida));
        ADD_FAILURE() << "Page 1 of " << nombre.toStdString() << " is not its golden picture ("
                      << (imagenGuardada.isNull() ? std::string("none kept")
                          : distintos < 0         ? std::string("another size")
                                                  : std::to_string(distintos) + " pixels differ")
                      << "): compare " << imagen.toStdString() << " with " << (aparte + QStringLiteral(".png")).toStdString()
                      << " and " << (aparte + QStringLiteral(".diferencias.png")).toStdString();
    }
}

// The callback holds this object's address, so the object must stay where it was built until its
// destructor runs.
CapturaDePrevisualizacion::CapturaDePrevisualizacion()
{
    core::RegistrarPrevisualizacion([this](report::Report& reporte, const QString&) { Tomar(reporte); });
}

// Registers an empty callback in place of the one that holds `this`; a preview registered before
// the capture is not brought back.
CapturaDePrevisualizacion::~CapturaDePrevisualizacion()
{
    core::RegistrarPrevisualizacion({});
}

// Keeps the template's file name without its folder, the form CompararConDorados checks against.
TDocumentoImpreso DocumentoDe(const report::Report& reporte)
{
    return {QFileInfo(reporte.fileName()).fileName(), reporte.prepared()};
}

void CapturaDePrevisualizacion::Tomar(report::Report& reporte)
{
    // Has to come before DocumentoDe, which reads the pages that prepare() makes.
    reporte.prepare();
    previsualizados_.push_back(DocumentoDe(reporte));
}

// With none or several captured, the test fails and a default-built document is returned, so the
// caller can go on without reading an element that does not exist.
TDocumentoImpreso CapturaDePrevisualizacion::Unico() const
{
    EXPECT_EQ(previsualizados_.size(), 1u) << "reports shown in the preview";
    return previsualizados_.size() == 1 ? previsualizados_.front() : TDocumentoImpreso();
}

} // namespace zant::test
