/*
 * Moves a parked purchase between the grid, two database tables and purchase lines. Parking takes
 * the cell texts from LineasDeRejilla and GuardarCompraGuardada writes header and detail together;
 * reopening reads them with LeerCompraGuardada and turns them into lines with RenglonesGuardados.
 * The texts are stored as shown and become numbers only on reopening, through NumeroGuardado, so
 * an unreadable amount is raised there and not while the tables are read. ColumnasDeDetalle fixes
 * the column order shared by reading and writing, and cell c of the grid sits at index c - 1.
 */
#include "backoffice/purchases/CompraGuardada.h"

#include "backoffice/purchases/ProductosDeCompra.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QSqlQuery>

namespace zant::backoffice {

namespace {

// The detail columns, in the order of the grid's cells 1 to 12.
const char* const ColumnasDeDetalle[12] = {"Codigo",      "Producto",  "Cantidad", "CostoFactura",
                                           "TotalFactura", "CostoReal", "Precio1",  "Precio1Sugerido",
                                           "Precio2",      "Precio3",   "Precio4",  "Precio5"};

// A parked cell as a number: a plain number, or an amount as the grid shows it (currency sign and
// thousands as the workstation writes them). Empty is 0.
double NumeroGuardado(const QString& celda)
{
    // With "$" as currency sign and "," between thousands, "$1,234.50" loses both and is converted
    // as 1234.50. The signs are those of the workstation running now, which need not be the one
    // that parked the text.
    const text::LocaleProfile& perfil = text::workstationLocale();
    QString t = celda.trimmed();
    t.remove(perfil.currencySymbol);
    t.remove(perfil.thousandSeparator);
    // Trimmed again because taking the sign out of "$ 12.00" leaves a space in front.
    t = t.trimmed();
    // A cell holding nothing but the currency sign is also empty by now and counts as 0.
    return t.isEmpty() ? 0 : text::StrToFloat(t);
}

} // namespace

QList<TLineaGuardada> LineasDeRejilla(const TRejillaCompra& rejilla)
{
    QList<TLineaGuardada> lineas;
    for (int i = 0; i < rejilla.Lineas(); ++i) {
        TLineaGuardada l;
        // The code column is 1, so it lands at index 0 and price 5 at index 11, which fills the
        // twelve slots of Celdas exactly.
        for (int c = TRejillaCompra::ColCodigo; c <= TRejillaCompra::ColPrecio5; ++c)
            l.Celdas[size_t(c - 1)] = rejilla.Texto(i, c);
        lineas << l;
    }
    return lineas;
}

std::optional<double> IVAGuardado(const TCompraGuardada& compra)
{
    // CompraParaGuardar writes "0" when costs carry no taxes. A parked "16" gives 16, while "0" or
    // an empty text gives none, and AbrirCompraGuardada sets the switch of costs with taxes from
    // that.
    const double iva = NumeroGuardado(compra.IVA);
    return iva > 0 ? std::optional<double>(iva) : std::nullopt;
}

std::vector<TRenglonCompra> RenglonesGuardados(const TCompraGuardada& compra)
{
    std::vector<TRenglonCompra> renglones;
    for (const TLineaGuardada& l : compra.Lineas) {
        TRenglonCompra r;
        // The code cell must hold the product's Id, as the lookup below goes by Id; a text that is
        // no integer raises here and stops the whole reopening.
        const int id = text::StrToInt(l.Celda(TRejillaCompra::ColCodigo).trimmed());
        if (const std::optional<TProductoDeCompra> producto = ProductoDeCompra(id)) {
            r.Producto = *producto;
        } else {
            // Deleted since it was parked: its parked name, no taxes, no margin, no stock.
            r.Producto.Id = id;
        }
        // Set after both branches, so a product renamed since it was parked also shows its parked
        // name.
        r.Producto.Nombre = l.Celda(TRejillaCompra::ColProducto);
        r.Cantidad = NumeroGuardado(l.Celda(TRejillaCompra::ColCantidad));
        r.CostoFactura = NumeroGuardado(l.Celda(TRejillaCompra::ColCostoFactura));
        r.Precios[0] = NumeroGuardado(l.Celda(TRejillaCompra::ColPrecio1));
        // Price 1 is read apart because the suggested price stands between it and price 2 in the
        // grid. Level 1 reads ColPrecio2 and level 4 reads ColPrecio2 + 3, which is price 5.
        // Totals, real cost and suggested price are left out, since the purchase is costed again
        // after loading.
        for (int nivel = 1; nivel < 5; ++nivel)
            r.Precios[size_t(nivel)] = NumeroGuardado(l.Celda(TRejillaCompra::ColPrecio2 + nivel - 1));
        renglones.push_back(r);
    }
    return renglones;
}

QList<TCompraEnLista> ComprasGuardadas(const QSqlDatabase& cnn)
{
    // The LEFT JOIN keeps captures parked without a supplier in the list, with a null name that
    // reads as empty text. The Id settles the order of captures with the same date.
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT G.Id, G.Nombre, P.Nombre, G.Fecha FROM Tbl_App_ComprasGuardadas AS G "
                                               "LEFT JOIN tbl_app_proveedores AS P ON P.Id = G.Proveedor "
                                               "ORDER BY G.Fecha DESC, G.Id DESC"));
    QList<TCompraEnLista> lista;
    while (q.next())
        lista << TCompraEnLista{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                db::readDateTime(q.value(3))};
    return lista;
}

bool ExisteCompraGuardada(const QSqlDatabase& cnn, const QString& nombre)
{
    return db::scalar(cnn, QStringLiteral("SELECT Id FROM Tbl_App_ComprasGuardadas WHERE Nombre = :nombre LIMIT 1"),
                      {{QStringLiteral("nombre"), nombre}})
        .isValid();
}

std::optional<TCompraGuardada> LeerCompraGuardada(const QSqlDatabase& cnn, int id)
{
    // The values are read by position, so this column list and the indexes 0 to 13 below must
    // change together.
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Nombre, Fecha, Flete, OtrosGastos, Descuento, IVA, Proveedor, Documento, "
                                          "Credito, FechaCompra, Almacen, CategoriaEgresos, PreciosConImpuestos, "
                                          "Utilizar4decimales FROM Tbl_App_ComprasGuardadas WHERE Id = :id"),
                           {{QStringLiteral("id"), id}});
    if (!q.next())
        return std::nullopt;
    TCompraGuardada c;
    c.Nombre = q.value(0).toString();
    c.Fecha = db::readDateTime(q.value(1));
    c.Flete = q.value(2).toString();
    c.OtrosGastos = q.value(3).toString();
    c.Descuento = q.value(4).toString();
    c.IVA = q.value(5).toString();
    c.Proveedor = q.value(6).toInt();
    c.Documento = q.value(7).toString();
    c.Credito = db::readBool(q.value(8));
    c.FechaCompra = db::readDateTime(q.value(9));
    c.Almacen = q.value(10).toInt();
    // A null column leaves the category unset; toInt alone would turn it into category 0.
    if (!q.value(11).isNull())
        c.CategoriaEgresos = q.value(11).toInt();
    c.PreciosConImpuestos = db::readBool(q.value(12));
    c.Utilizar4decimales = db::readBool(q.value(13));

    QString columnas;
    for (const char* columna : ColumnasDeDetalle)
        columnas += (columnas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(columna);
    // Saldo holds the Id of the header row. The columns come in the order of ColumnasDeDetalle, so
    // value i of a row belongs in cell i.
    QSqlQuery d = db::exec(cnn,
                           QStringLiteral("SELECT %1 FROM Tbl_App_ComprasGuardadasDetalle WHERE Saldo = :id ORDER BY Id")
                               .arg(columnas),
                           {{QStringLiteral("id"), id}});
    while (d.next()) {
        TLineaGuardada l;
        for (int i = 0; i < 12; ++i)
            l.Celdas[size_t(i)] = d.value(i).toString();
        c.Lineas << l;
    }
    return c;
}

int GuardarCompraGuardada(const TCompraGuardada& compra)
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La compra no se guardó, por favor inténtalo de nuevo. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // The name is compared, never a pattern: parking "A%" leaves "Abarrotes" alone.
        documento.Paso(QStringLiteral("Borrado"));
        const QVariantMap nombre{{QStringLiteral("nombre"), compra.Nombre}};
        // The detail goes first because it finds its rows through the header; with the header
        // already deleted the subquery would be empty and the old lines would stay behind.
        db::exec(cnn,
                 QStringLiteral("DELETE FROM Tbl_App_ComprasGuardadasDetalle WHERE Saldo IN "
                                "(SELECT Id FROM Tbl_App_ComprasGuardadas WHERE Nombre = :nombre)"),
                 nombre);
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_ComprasGuardadas WHERE Nombre = :nombre"), nombre);

        documento.Paso(text::u8("Encabezado"));
        // A missing category is written as null and not as 0, so LeerCompraGuardada gives none
        // back.
        db::InsertRow(cnn, QStringLiteral("Tbl_App_ComprasGuardadas"),
                      {{"Nombre", compra.Nombre},
                       {"Fecha", db::dbDateTime(compra.Fecha)},
                       {"Flete", compra.Flete},
                       {"OtrosGastos", compra.OtrosGastos},
                       {"Descuento", compra.Descuento},
                       {"IVA", compra.IVA},
                       {"Proveedor", compra.Proveedor},
                       {"Documento", compra.Documento},
                       {"Credito", db::dbBool(compra.Credito)},
                       {"FechaCompra", db::dbDateTime(compra.FechaCompra)},
                       {"Almacen", compra.Almacen},
                       {"CategoriaEgresos", compra.CategoriaEgresos ? QVariant(*compra.CategoriaEgresos) : QVariant()},
                       {"PreciosConImpuestos", db::dbBool(compra.PreciosConImpuestos)},
                       {"Utilizar4decimales", db::dbBool(compra.Utilizar4decimales)}});
        // Older headers of this name were deleted above, so this finds the one just inserted. Its
        // Id ties the lines to it and is also the result of the save.
        const int id = db::scalar(cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_ComprasGuardadas WHERE Nombre = :nombre"),
                                  nombre)
                           .toInt();
        for (int n = 0; n < compra.Lineas.size(); ++n) {
            // Steps count lines from 1, so a failure at index 2 is reported as "Renglón 3".
            documento.Paso(text::u8("Renglón ") + QString::number(n + 1));
            db::RowValues fila{{QStringLiteral("Saldo"), id}};
            for (int i = 0; i < 12; ++i)
                fila << db::ColumnValue{QLatin1String(ColumnasDeDetalle[i]), compra.Lineas[n].Celdas[size_t(i)]};
            db::InsertRow(cnn, QStringLiteral("Tbl_App_ComprasGuardadasDetalle"), fila);
        }
        return id;
    });
}

} // namespace zant::backoffice
