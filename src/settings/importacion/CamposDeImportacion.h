#pragma once

// The fields an Excel import maps sheet columns to, tab by tab, and the remembered mapping of
// Tbl_Hist_ImportacionExcel: one row, one column per field holding the sheet column's name.

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <span>

namespace zant::settings {

// One mapping list of the import screen: its caption, the list's and its "X" button's names and
// the column of Tbl_Hist_ImportacionExcel that remembers it (also the field's key in TMapeo).
struct TCampoDeImportacion
{
    const char* Titulo;
    const char* Lista;
    const char* Boton;
    const char* Columna;
};

std::span<const TCampoDeImportacion> CamposDeProductos(); // the 33 of the "Productos" tab
std::span<const TCampoDeImportacion> CamposDeClientes();  // the 24 of the "Clientes" tab

// Field (its Columna) -> the sheet column chosen for it; a field missing or empty is not mapped.
using TMapeo = QHash<QString, QString>;

// The remembered row (the first the table gives), every column; empty when there is none.
TMapeo MapeoRecordado(const QSqlDatabase& cnn);

// Writes the tab's fields into the remembered row (made when the table has none); the other
// tab's columns stay as they are. Throws db::DbError.
void RecordarMapeo(const QSqlDatabase& cnn, std::span<const TCampoDeImportacion> campos, const TMapeo& mapeo);

// What every import reports: the messages of its start and its interruption.
inline constexpr char MensajeColumnasObligatorias[] = "Por favor captura los nombres de las columnas obligatorias";
inline constexpr char MensajeHojaSinRegistros[] =
    "La hoja seleccionada no tiene registros para importar, por favor revisa el archivo, gracias!";
inline constexpr char MensajeInterrumpido[] = "Proceso interrumpido por error provocado en linea: ";

} // namespace zant::settings
