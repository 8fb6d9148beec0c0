/*
 * Turns products into printable labels in two stages. The work-list functions copy product data
 * into tbl_Tmp_etiquetas with INSERT ... SELECT; LlenarEtiquetas expands rows of product and
 * quantity into one tbl_App_etiquetas row per label, with prices already formatted as text.
 * TDatosEtiquetas then reads the rows of one workstation back, and PrepararEtiquetas binds them to
 * a template, so the print table must be filled before the report is prepared.
 */
#include "products/Etiquetas.h"

#include "core/GuardadoDeDocumento.h"
#include "core/RestauracionDeReportes.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace zant::products {

namespace {

// Reads by position, so it depends on the column order of the SELECT in LlenarEtiquetas: 2 to 6
// are the prices, 7 Grabable, 8 IEPS and 9 ISH. The name (1) and the two codes (10 and 11) are
// read elsewhere by the same numbering; moving a column means changing all of them.
TProductoDeEtiqueta leerProducto(QSqlQuery& fila)
{
    TProductoDeEtiqueta p;
    for (int n = 0; n < 5; ++n)
        p.Precio[n] = fila.value(2 + n).toDouble();
    p.Grabable = fila.value(7).toInt() != 0;
    p.IEPS = fila.value(8).toDouble();
    p.ISH = fila.value(9).toDouble();
    return p;
}

// For a missing product the barcode and supplier code come out empty, while the internal code
// still prints because it is the Id itself and needs no row.
QString codigoAImprimir(TCodigoAImprimir codigo, int id, QSqlQuery& fila, bool existe)
{
    switch (codigo) {
    case TCodigoAImprimir::Barras: return existe ? fila.value(10).toString() : QString();
    case TCodigoAImprimir::Proveedor: return existe ? fila.value(11).toString() : QString();
    case TCodigoAImprimir::Interno: break;
    }
    return QString::number(id);
}

} // namespace

QString PlantillaDeEtiquetas(bool cabezera, bool ochentaPorHoja)
{
    if (cabezera)
        return QString::fromLatin1(PlantillaCabezeras);
    return QString::fromLatin1(ochentaPorHoja ? PlantillaEtiquetas80 : PlantillaEtiquetas30);
}

// `nivel` must be 1 to 5, as it indexes the price array without a check; level 0 ("NINGUNO") has
// to be handled by the caller.
QString TextoDePrecioDeEtiqueta(const TProductoDeEtiqueta& producto, int nivel, double iva, bool sinImpuestos)
{
    const double precio = producto.Precio[nivel - 1];
    if (sinImpuestos)
        return text::FormatMoney(precio);
    // Each tax is worked out on the bare price and then added, never one on top of another. With a
    // price of 100, IVA 16 and IEPS 8 the label says 124, not the 125.28 that compounding would
    // give.
    const double conIva = producto.Grabable ? precio * iva / 100 : 0;
    const double ieps = producto.IEPS > 0 ? precio * producto.IEPS / 100 : 0;
    const double ish = producto.ISH > 0 ? precio * producto.ISH / 100 : 0;
    return text::FormatMoney(precio + conIva + ish + ieps);
}

void LlenarEtiquetas(const QSqlDatabase& cnn, const QString& estacion, const QList<TRenglonDeEtiquetas>& renglones,
                     const TOpcionesDeEtiqueta& opciones, double iva)
{
    core::TGuardado guardado{cnn};
    // Replaces the message of a failed save with one about labels, keeping the error detail at its
    // end.
    guardado.Mensaje = [](const QString&, const QString& detalle) {
        return QStringLiteral("No se pudieron preparar las etiquetas. Error: ") + detalle;
    };
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& c = documento.Conexion();
        // Clears this workstation's rows alone, so another station's labels survive. Being in the
        // same transaction as the inserts, the old labels come back if a later step fails.
        db::exec(c, QStringLiteral("DELETE FROM tbl_App_etiquetas WHERE Estacion = :estacion"),
                 {{QStringLiteral("estacion"), estacion}});
        // Prepared once and run again for each row with a new product Id.
        QSqlQuery producto = db::prepare(
            c, QStringLiteral(
                   "SELECT Id, Nombre, Precio1, Precio2, Precio3, Precio4, Precio5, Grabable, "
                   "IEPS, ISH, "
                   "CodigoDeBarras, CodigoProveedor FROM tbl_app_productos WHERE Id = :prod"));
        for (const TRenglonDeEtiquetas& renglon : renglones) {
            // A row with zero or negative quantity gives no label and spares the product lookup.
            if (renglon.Cantidad <= 0)
                continue;
            db::run(producto, {{QStringLiteral("prod"), renglon.Producto}});
            const bool existe = producto.next();
            const TProductoDeEtiqueta datos = existe ? leerProducto(producto) : TProductoDeEtiqueta{};
            std::array<QString, 5> textos;
            // All five levels are formatted whatever level is chosen, since the template columns
            // Precio2 to Precio5 are filled every time.
            for (int n = 1; n <= 5; ++n)
                textos[n - 1] = TextoDePrecioDeEtiqueta(datos, n, iva, opciones.SinImpuestos);
            // The chosen level goes to Precio: level 3 takes textos[2], the same text as Precio3,
            // and level 0 leaves it empty.
            const db::RowValues etiqueta{
                {"Estacion", estacion},
                {"Codigo", QString::number(renglon.Producto)},
                {"Nombre", existe ? producto.value(1).toString() : QString()},
                {"Precio", opciones.Precio >= 1 && opciones.Precio <= 5
                               ? textos[opciones.Precio - 1]
                               : QString()},
                {"CodigoB", codigoAImprimir(opciones.Codigo, renglon.Producto, producto, existe)},
                {"Precio2", textos[1]},
                {"Precio3", textos[2]},
                {"Precio4", textos[3]},
                {"Precio5", textos[4]},
                {"CodigoProveedor", existe && opciones.ConCodigoProveedor
                                        ? producto.value(11).toString()
                                        : QString()}};
            // Ends the read before the inserts and the next run. It must follow the building of
            // `etiqueta`, which still takes the name and codes from the current record.
            producto.finish();
            for (int copia = 0; copia < renglon.Cantidad; ++copia)
                db::InsertRow(c, QStringLiteral("tbl_App_etiquetas"), etiqueta);
        }
    });
}

// Codigo holds the product Id as text, hence the cast to find its family. The family comes from a
// subquery, so a label whose product is gone stays in the result with an empty FamiliaNom. Sorting
// by Id prints the labels in the order they were inserted.
TDatosEtiquetas::TDatosEtiquetas(const QString& conexion, const QString& estacion)
    : report::SqlDataset(conexion,
                         QStringLiteral("SELECT E.*, (SELECT F.Nombre FROM tbl_app_productos AS P JOIN tbl_app_familias AS F "
                                        "ON F.Id = P.Familia WHERE P.Id = CAST(E.Codigo AS INTEGER) LIMIT 1) AS FamiliaNom "
                                        "FROM tbl_App_etiquetas AS E WHERE E.Estacion = :estacion ORDER BY E.Id"),
                         {{QStringLiteral("estacion"), estacion}})
{
}

// The dataset is bound by address and read while the pages are prepared, so it must be alive
// during the call and bound before prepare().
void PrepararEtiquetas(report::Report& reporte, const QString& plantilla, report::ReportDataset& etiquetas)
{
    const QString ruta = core::RutaDePlantilla(plantilla);
    bool cargada = false;
    // Loading fails in two ways, an exception for a file that cannot be read and false for one not
    // found; each becomes a refusal with its own text.
    try {
        cargada = reporte.loadFromFile(ruta);
    } catch (const report::ReportError& e) {
        throw text::Refusal(QStringLiteral("La plantilla %1 no se pudo leer (%2), por favor restáurala desde la "
                                           "configuración del reporte, gracias.")
                                .arg(plantilla, e.message()));
    }
    if (!cargada)
        throw text::Refusal(QStringLiteral("No se encontró la plantilla %1 en la carpeta Reportes, por favor "
                                           "restáurala desde la configuración del reporte, gracias.")
                                .arg(plantilla));
    reporte.setDataset(QString::fromLatin1(NombreDatosEtiquetas), &etiquetas);
    reporte.prepare();
}

namespace {

// What a work-list row takes of its product (A): family and supplier names and its codes.
QList<db::CopiedColumn> ColumnasDelProductoEnLista()
{
    // Subqueries instead of joins keep a product whose family or supplier does not exist: the name
    // is null and the row is still added.
    return {{"Familia", QStringLiteral("(SELECT F.Nombre FROM tbl_app_familias AS F WHERE F.Id = A.Familia)")},
            {"Proveedor", QStringLiteral("(SELECT P.Nombre FROM tbl_app_proveedores AS P WHERE P.Id = A.Proveedor)")},
            {"CodigoBarras", QStringLiteral("A.CodigoDeBarras")},
            {"CodigoProveedor", QStringLiteral("A.CodigoProveedor")}};
}

} // namespace

int AgregarALaLista(const QSqlDatabase& cnn, TAgregarPor por, int valor, int cantidad)
{
    // The column name is picked from three fixed texts because a name cannot be a bound parameter;
    // the value itself is bound.
    const QString columna = por == TAgregarPor::Familia     ? QStringLiteral("A.Familia")
                            : por == TAgregarPor::Proveedor ? QStringLiteral("A.Proveedor")
                                                            : QStringLiteral("A.Id");
    return db::InsertSelect(
        cnn, QStringLiteral("tbl_Tmp_etiquetas"),
        QList<db::CopiedColumn>{{"Id", QStringLiteral("A.Id")},
                                {"Nombre", QStringLiteral("A.Nombre")},
                                {"Cantidad", QStringLiteral(":cantidad")}}
            + ColumnasDelProductoEnLista(),
        QStringLiteral("FROM tbl_app_productos AS A WHERE %1 = :valor ORDER BY A.Id").arg(columna),
        {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("valor"), valor}});
}

// Each line becomes a one-row table L, left-joined to its product, so the Id, name and quantity
// come from the line and the rest from the product. The casts give the bound values a definite
// type, as a parameter in a SELECT has none of its own.
int AgregarLineasALaLista(const QSqlDatabase& cnn, const QList<TLineaParaEtiquetas>& lineas)
{
    const QList<db::CopiedColumn> columnas =
        QList<db::CopiedColumn>{{"Id", QStringLiteral("L.Codigo")},
                                {"Nombre", QStringLiteral("CAST(:nombre AS TEXT)")},
                                {"Cantidad", QStringLiteral("CAST(:cantidad AS INTEGER)")}}
        + ColumnasDelProductoEnLista();
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        int etiquetas = 0;
        for (const TLineaParaEtiquetas& l : lineas) {
            // A quantity of 2.5 becomes 2 and 3.5 becomes 4. One of 0.4 becomes 0, and its row is
            // listed all the same.
            const int cantidad = int(text::Round(l.Cantidad));
            // One row also for a product deleted since: its line's name, no family, supplier or codes.
            db::InsertSelect(cnn, QStringLiteral("tbl_Tmp_etiquetas"), columnas,
                             QStringLiteral("FROM (SELECT CAST(:producto AS INTEGER) AS Codigo) AS L "
                                            "LEFT JOIN tbl_app_productos AS A ON A.Id = L.Codigo"),
                             {{QStringLiteral("producto"), l.Producto},
                              {QStringLiteral("nombre"), l.Nombre},
                              {QStringLiteral("cantidad"), cantidad}});
            // Counts labels after rounding, not rows: lines of 2.5 and 3 return 5.
            etiquetas += cantidad;
        }
        return etiquetas;
    });
}

} // namespace zant::products
