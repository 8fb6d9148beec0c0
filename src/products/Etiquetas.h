#pragma once

// Barcode labels: the price rule of a label, the work list of the labels screen
// (tbl_Tmp_etiquetas), the print table (tbl_App_etiquetas, each workstation's rows apart) and
// the report dataset FDEtiquetas the label templates bind to. No widgets.

#include "platform/report/ReportDataset.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>

namespace zant::report {
class Report;
}

namespace zant::products {

inline constexpr char PlantillaEtiquetas30[] = "EtiquetasCB.fr3";
inline constexpr char PlantillaEtiquetas80[] = "EtiquetasCB80.fr3";
inline constexpr char PlantillaCabezeras[] = "EtiquetasCabezeras.fr3";
inline constexpr char NombreDatosEtiquetas[] = "FDEtiquetas";

// The template of a kind and sheet: "Cabezera" has its own whatever the sheet.
QString PlantillaDeEtiquetas(bool cabezera, bool ochentaPorHoja);

enum class TCodigoAImprimir { Interno, Barras, Proveedor };

struct TOpcionesDeEtiqueta
{
    TCodigoAImprimir Codigo = TCodigoAImprimir::Interno;
    int Precio = 1; // the level printed, 1 to 5; 0: "NINGUNO"
    bool SinImpuestos = false; // "NO Incluir Impuestos"
    bool ConCodigoProveedor = true; // the quick labels leave the label's supplier code empty
};

// What the price rule reads of a product.
struct TProductoDeEtiqueta
{
    std::array<double, 5> Precio{};
    bool Grabable = false;
    double IEPS = 0;
    double ISH = 0;
};

// A level's text on a label: the price plus IVA on the bare price (taxable products), IEPS read
// as a rate whatever its kind and ISH, in the money format; the price alone without taxes.
QString TextoDePrecioDeEtiqueta(const TProductoDeEtiqueta& producto, int nivel, double iva, bool sinImpuestos);

// A row of the work list to print: a product and its number of labels.
struct TRenglonDeEtiquetas
{
    int Producto = 0;
    int Cantidad = 0;
};

// Replaces this workstation's rows of the print table with `Cantidad` labels of each row, in
// order, in one transaction. A product that no longer exists gives labels without a name and with
// zero prices.
void LlenarEtiquetas(const QSqlDatabase& cnn, const QString& estacion, const QList<TRenglonDeEtiquetas>& renglones,
                     const TOpcionesDeEtiqueta& opciones, double iva);

// The workstation's labels with FamiliaNom, for the templates.
class TDatosEtiquetas : public report::SqlDataset
{
public:
    TDatosEtiquetas(const QString& conexion, const QString& estacion);
};

// Loads the template from Reportes, binds the labels and prepares the pages. A missing or
// unreadable template is refused with a message naming it.
void PrepararEtiquetas(report::Report& reporte, const QString& plantilla, report::ReportDataset& etiquetas);

// Adds work-list rows: the products chosen by their Id, family or supplier, each with `cantidad`
// labels and the names and codes the grid shows. Rows already listed stay.
enum class TAgregarPor { Producto, Familia, Proveedor };
int AgregarALaLista(const QSqlDatabase& cnn, TAgregarPor por, int valor, int cantidad);

// A purchased line handed to the work list: its product, its name as purchased, its quantity.
struct TLineaParaEtiquetas
{
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0;
};
// One work-list row per line, in order and in one transaction: the line's product and name, its
// quantity rounded to a whole number (halves to the even one), and the product's family, supplier
// and codes as they are now (empty for a product deleted since). The labels added.
int AgregarLineasALaLista(const QSqlDatabase& cnn, const QList<TLineaParaEtiquetas>& lineas);

} // namespace zant::products
