#pragma once

// Golden files of the printed documents: what a template prints over a fixed small data set,
// kept in tests/data/golden/ and compared at every run.
//
//   <nombre>.txt  the report engine's text export of every page, byte for byte. The export is
//                 cp1252 with CR LF; the file holds the same text in UTF-8 with LF, so that a
//                 diff of it reads.
//   <nombre>.png  page 1 at a low resolution, compared pixel by pixel within a small tolerance
//                 (the fonts are DejaVu, which the tests' machines install).
//
// A mismatch fails and writes what was printed to <build>/tests/dorados/ (the text, the picture
// and a picture of the differing pixels in red) for a diff. ZANT_ACTUALIZAR_DORADOS=1 in the
// environment (scripts/test --update-golden) rewrites the golden files instead; read their diff
// before committing them.
//
// A folder's tests keep one table of the templates they print, each with how its document is
// printed over its data set; a new template is one more row of it:
//
//     const CasoDorado<MiFixture> kDorados[] = {
//         {"NotaMini", [](MiFixture& f) { return f.Nota(1); }},
//     };
//     TEST_P(DoradosMios, Plantilla) { ... CompararConDorados(caso.plantilla, caso.imprimir(*this)); }

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <ostream>
#include <vector>

namespace zant::test {

// The resolution of the golden pictures: low, to keep the files small and the run fast.
inline constexpr double DpiDeDorados = 72;

// The golden text of the pages: the text export in UTF-8 with LF line ends.
QByteArray TextoDeDorado(const report::PreparedReport& paginas);
// Page 1 as the golden picture draws it; a null image when there is no page.
QImage ImagenDeDorado(const report::PreparedReport& paginas);
// The pixels of two pictures of the same size that differ beyond what font rendering may
// vary by (a shade, or a glyph placed a pixel off); -1 when the sizes differ.
int PixelesDistintos(const QImage& a, const QImage& b);
// Whether a printed page 1 is its golden picture: the same size, and no more pixels differing
// than a few stray ones (never a line, a frame or a word).
bool MismaImagen(const QImage& guardada, const QImage& obtenida);

// The shop every golden document prints for, written on the main database `cnn`: the company's
// data (with its RFC, tax regime and three ticket messages), user 1 "Marta Ruiz", salesperson 6
// "Pedro Luna", customer 7 "Ferretería Juárez" (on credit), family 1 "Herramienta", products 1
// "Martillo de uña 16 oz" ($100.00 before IVA) and 2 "Clavo para madera 2 in" ($2.00 the kg), and
// the units' abbreviations.
void EscribirTiendaDeDorados(const QSqlDatabase& cnn);
// The moment the golden documents are dated, 15/10/2024 10:30: a fixed one, so that the pages do
// not change by the day; past, with the 30 days of credit after it, so that what falls due
// has fallen due on any day the tests run.
QDateTime FechaDeDorados();

// A document as it went to the preview or the printer: its template's file name and the pages
// prepared from it.
struct TDocumentoImpreso
{
    QString plantilla;
    report::PreparedReport paginas;
};

// Compares the pages with the golden files named `nombre` (or rewrites them, see above); the
// document must have been printed with the template of that name, or of the name before a "_"
// when one template prints several documents ("ApartadoMini_Abono").
void CompararConDorados(const QString& nombre, const TDocumentoImpreso& documento);

// The report as it stands after its print: its template and the pages it prepared.
TDocumentoImpreso DocumentoDe(const report::Report& reporte);

// Every report shown in the shared preview while it lives, prepared as the preview prepares it.
class CapturaDePrevisualizacion
{
public:
    CapturaDePrevisualizacion();
    ~CapturaDePrevisualizacion();
    CapturaDePrevisualizacion(const CapturaDePrevisualizacion&) = delete;
    CapturaDePrevisualizacion& operator=(const CapturaDePrevisualizacion&) = delete;

    const std::vector<TDocumentoImpreso>& Previsualizados() const { return previsualizados_; }
    // The only report shown so far; a test failure when there was not exactly one.
    TDocumentoImpreso Unico() const;

    // What the preview does with a report: prepares it and keeps a copy of its pages.
    void Tomar(report::Report& reporte);

private:
    std::vector<TDocumentoImpreso> previsualizados_;
};

// A row of a folder's table: the golden files' name (the template's, with "_" and the document's
// when the template prints more than one) and the print of its document over the fixture's data.
template <typename Fixture>
struct CasoDorado
{
    const char* plantilla;
    std::function<TDocumentoImpreso(Fixture&)> imprimir;
};

// The row's name in the test's name: the template's.
struct NombreDeCasoDorado
{
    template <typename Param>
    std::string operator()(const Param& info) const
    {
        return info.param.plantilla;
    }
};

template <typename Fixture>
inline void PrintTo(const CasoDorado<Fixture>& caso, std::ostream* out)
{
    *out << caso.plantilla;
}

} // namespace zant::test
