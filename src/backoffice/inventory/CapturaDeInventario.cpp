/*
 * Turns codes, file lines, product families and saved captures into lines of a physical count.
 * ProductoDelCodigo resolves a code to an Id and ProductoDeConteo turns the Id into a line with
 * the stock of the chosen warehouse; importing uses both, while filling in missing products and
 * reopening a capture start from the Id. The count itself lives in the caller's
 * TInventarioFisicoEnCurso and changes only through its Agregar. Saved captures keep just product,
 * quantity, warehouse and reason, so names, costs and stock are read afresh when one is opened.
 */
#include "backoffice/inventory/CapturaDeInventario.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/BusquedaProductos.h"

#include <QSqlQuery>

namespace zant::backoffice {

std::optional<int> ProductoDelCodigo(const QSqlDatabase& cnn, const QString& codigo)
{
    // An empty code stops here, so it cannot match a product whose own code is blank.
    if (codigo.isEmpty())
        return std::nullopt;
    if (const auto producto = products::ProductoPorCodigo(cnn, codigo))
        return producto->Id;
    // The extra barcodes are consulted only when the product table gives no match, so a product's
    // own code wins over another product's extra one.
    const QVariant extra =
        db::scalar(cnn, QStringLiteral("SELECT Producto FROM tbl_app_CodigosDeBarras WHERE Codigo = :c LIMIT 1"),
                   {{QStringLiteral("c"), codigo}});
    if (extra.isValid() && !extra.isNull())
        return extra.toInt();
    return std::nullopt;
}

std::optional<TProductoDeConteo> ProductoDeConteo(const QSqlDatabase& cnn, int producto, int almacen)
{
    QSqlQuery fila = db::exec(cnn,
                              QStringLiteral("SELECT Id, CodigoDeBarras, CodigoProveedor, Nombre, Costo, TipoProducto, "
                                             "Existencia FROM tbl_app_productos WHERE Id = :id"),
                              {{QStringLiteral("id"), producto}});
    if (!fila.next())
        return std::nullopt;
    TProductoDeConteo p;
    p.Linea.Producto = fila.value(0).toInt();
    p.Linea.CBarras = fila.value(1).toString();
    p.Linea.CProveedor = fila.value(2).toString();
    p.Linea.Nombre = fila.value(3).toString();
    p.Linea.Costo = fila.value(4).toDouble();
    // TipoProducto 3 marks a kit; a null type reads as 0 and counts as an ordinary product.
    p.Compuesto = fila.value(5).toInt() == 3;
    // Warehouse 0 keeps its stock in the product row itself, the others in tbl_app_existencias. A
    // warehouse without a row for the product gives an invalid value, which becomes 0.
    p.Linea.Existencia = almacen == 0 ? fila.value(6).toDouble()
                                      : db::scalar(cnn,
                                                   QStringLiteral("SELECT Existencia FROM tbl_app_existencias "
                                                                  "WHERE Producto = :p AND Almacen = :a"),
                                                   {{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}})
                                            .toDouble();
    return p;
}

// "750100<TAB>5<TAB>x" gives code 750100 and quantity 5, and the rest is ignored. A line without a
// TAB gives two empty texts instead of a code alone.
TLineaDeArchivo PartirLineaDeArchivo(const QString& linea)
{
    const QStringList partes = linea.split(u'\t');
    if (partes.size() < 2)
        return {};
    return {partes[0].trimmed(), partes[1].trimmed()};
}

void ImportarLineas(const QSqlDatabase& cnn, TInventarioFisicoEnCurso& conteo, const QStringList& lineas, int almacen,
                    bool permitirRepetidos, const std::function<void(const QString&)>& aviso)
{
    for (const QString& texto : lineas) {
        const TLineaDeArchivo linea = PartirLineaDeArchivo(texto);
        // Converted before the product is looked up, so a bad quantity stops the import even on a
        // line whose code does not exist.
        const double cantidad = text::StrToFloat(linea.Cantidad);
        const std::optional<int> id = ProductoDelCodigo(cnn, linea.Codigo);
        const std::optional<TProductoDeConteo> producto = id ? ProductoDeConteo(cnn, *id, almacen) : std::nullopt;
        if (!producto) {
            aviso(QStringLiteral("No existe el producto: ") + linea.Codigo);
            continue;
        }
        if (producto->Compuesto) {
            aviso(QStringLiteral("El producto: ") + linea.Codigo +
                  QStringLiteral(" es compuesto, por favor da de alta los insumos"));
            continue;
        }
        // The line is copied with its stock and cost, and only the counted quantity is replaced.
        TLineaInventario nueva = producto->Linea;
        nueva.Cantidad = cantidad;
        if (conteo.Agregar(nueva, permitirRepetidos) == TResultadoAlAgregar::Repetida)
            throw text::Refusal(text::u8(MensajeCodigoRepetidoAlImportar));
    }
}

// Builds one named marker per family: families 4 and 9 give IN (:f0,:f1), with f0 = 4 and f1 = 9.
// The values stay bound and only the markers enter the text.
void AgregarFaltantes(const QSqlDatabase& cnn, TInventarioFisicoEnCurso& conteo, const QList<int>& familias, int almacen)
{
    QStringList marcas;
    QVariantMap params;
    for (int i = 0; i < familias.size(); ++i) {
        marcas << QStringLiteral(":f%1").arg(i);
        params.insert(QStringLiteral("f%1").arg(i), familias[i]);
    }
    // Without families there is nothing to add, and an empty IN () is not standard SQL.
    if (marcas.isEmpty())
        return;
    // A null type compared with 3 gives null and would drop the product, hence the COALESCE.
    QSqlQuery filas = db::exec(cnn,
                               QStringLiteral("SELECT Id FROM tbl_app_productos WHERE Familia IN (%1) "
                                              "AND COALESCE(TipoProducto, 0) <> 3 ORDER BY Id")
                                   .arg(marcas.join(u',')),
                               params);
    // The Ids are gathered first and the products read afterwards, so the outer query has been
    // walked to its end before ProductoDeConteo runs its own, one product at a time.
    QList<int> faltantes;
    while (filas.next())
        if (!conteo.Contado(filas.value(0).toInt()))
            faltantes << filas.value(0).toInt();
    for (int id : faltantes)
        if (const auto producto = ProductoDeConteo(cnn, id, almacen))
            conteo.Agregar(producto->Linea, false);
}

// Trims the name just as GuardarCaptura does, so " Enero " and "Enero" are the same capture.
bool ExisteCaptura(const QSqlDatabase& cnn, const QString& nombre)
{
    return db::scalar(cnn, QStringLiteral("SELECT Id FROM Tbl_App_InvFisGuardado WHERE Nombre = :n LIMIT 1"),
                      {{QStringLiteral("n"), nombre.trimmed()}})
        .isValid();
}

void GuardarCaptura(const QSqlDatabase& cnn, const QString& nombre, int almacen, const QList<TLineaInventario>& lineas)
{
    // The name asked about is the name written under.
    const QString guardado = nombre.trimmed();
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        for (const TLineaInventario& l : lineas) {
            // The same key serves the lookup and the update. The lookup runs again for each line,
            // so a product that appears twice in `lineas` is inserted the first time and added to
            // the second time.
            const QVariantMap clave{{QStringLiteral("n"), guardado}, {QStringLiteral("c"), l.Producto}};
            const QVariant anterior = db::scalar(
                cnn, QStringLiteral("SELECT Cantidad FROM Tbl_App_InvFisGuardado WHERE Nombre = :n AND Codigo = :c"),
                clave);
            // The presence of the row decides, not its quantity, so a stored 0 is updated and not
            // inserted again. Rounding the sum keeps binary residue out of the table: 0.1 plus 0.2
            // is stored as 0.3. The stored warehouse is left as it was.
            if (anterior.isValid())
                db::UpdateRow(cnn, QStringLiteral("Tbl_App_InvFisGuardado"),
                              {{"Cantidad", text::roundHalfEven4(anterior.toDouble() + l.Cantidad)}},
                              QStringLiteral("Nombre = :n AND Codigo = :c"), clave);
            else
                db::InsertRow(cnn, QStringLiteral("Tbl_App_InvFisGuardado"),
                              {{"Nombre", guardado},
                               {"Almacen", almacen},
                               {"Codigo", l.Producto},
                               {"Cantidad", text::roundHalfEven4(l.Cantidad)},
                               {"Motivo", l.Motivo}});
        }
    });
}

// The result stays empty until the first row arrives, which is how an unknown name is told apart
// from a capture whose products have all been deleted: that one comes back with its warehouse and
// no lines.
std::optional<TCapturaGuardada> AbrirCaptura(const QSqlDatabase& cnn, const QString& nombre)
{
    QSqlQuery filas =
        db::exec(cnn, QStringLiteral("SELECT Almacen, Codigo, Cantidad FROM Tbl_App_InvFisGuardado WHERE Nombre = :n ORDER BY Id"),
                 {{QStringLiteral("n"), nombre.trimmed()}});
    std::optional<TCapturaGuardada> captura;
    while (filas.next()) {
        if (!captura) {
            captura.emplace();
            // The first row sets the warehouse whose stock is read for all the lines.
            captura->Almacen = filas.value(0).toInt();
        }
        // A product deleted since the capture was saved is left out.
        if (auto producto = ProductoDeConteo(cnn, filas.value(1).toInt(), captura->Almacen)) {
            producto->Linea.Cantidad = filas.value(2).toDouble();
            captura->Lineas << producto->Linea;
        }
    }
    return captura;
}

} // namespace zant::backoffice
