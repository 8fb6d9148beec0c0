/*
 * Keeps a workstation's purchase order in tbl_tmp_ordenesdecompra and looks up the products that
 * go on it. Nothing is cached: reads query the table afresh, and writes run through
 * core::GuardarRegistro on the connection of the document it opens. Rows arrive singly by Agregar,
 * in bulk from a supplier's products by Importar, or from a stored order by CargarOrden. Input
 * that can't be used is refused with text::Refusal before a transaction is opened.
 */
#include "backoffice/purchaseorders/CapturaOrdenDeCompra.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/BusquedaProductos.h"

#include <QSqlQuery>

#include <utility>

namespace zant::backoffice {

namespace {

// Importar leaves out both types, while ProductoDeOrdenPorCodigo refuses just the kit, so a
// service can still be added by its code.
constexpr int TipoKitDeOrden = 3;
constexpr int TipoServicioDeOrden = 5;

QSqlDatabase CnnOrden()
{
    return core::Conexion(core::CnnPrincipal);
}

// Keeps NULL apart from a real 0: a stock of 0 is a known figure, a missing one is not.
std::optional<double> Opcional(const QVariant& valor)
{
    return valor.isNull() ? std::nullopt : std::optional<double>(valor.toDouble());
}

} // namespace

// Columns are read by position, so the SELECT list and the indexes below must change together. A
// NULL UnidadesPaquete reads as 0, which Agregar takes as no package size.
std::optional<TProductoDeOrden> ProductoDeOrden(int id)
{
    QSqlQuery q = db::exec(CnnOrden(),
                           QStringLiteral("SELECT Id, Nombre, CodigoDeBarras, CodigoProveedor, Costo, Existencia, Maximo, "
                                          "UnidadesPaquete, TipoProducto FROM tbl_app_productos WHERE Id = :id"),
                           {{QStringLiteral("id"), id}});
    if (!q.next())
        return std::nullopt;
    TProductoDeOrden p;
    p.Id = q.value(0).toInt();
    p.Nombre = q.value(1).toString();
    p.CodigoDeBarras = q.value(2).toString();
    p.CodigoProveedor = q.value(3).toString();
    p.Costo = q.value(4).toDouble();
    p.Existencia = q.value(5).toDouble();
    p.Maximo = q.value(6).toDouble();
    p.UnidadesPaquete = q.value(7).toDouble();
    p.TipoProducto = q.value(8).toInt();
    return p;
}

// The catalogue search resolves the code to an Id, then ProductoDeOrden reads the full product;
// the result is empty when either step finds nothing. The kit check sits here, so ProductoDeOrden
// itself still returns kits.
std::optional<TProductoDeOrden> ProductoDeOrdenPorCodigo(const QString& codigo)
{
    const std::optional<products::TProductoBreve> breve = products::ProductoPorCodigoOBarrasExtra(CnnOrden(), codigo);
    if (!breve)
        return std::nullopt;
    std::optional<TProductoDeOrden> producto = ProductoDeOrden(breve->Id);
    if (producto && producto->TipoProducto == TipoKitDeOrden)
        throw text::Refusal(text::u8(MensajeProductoCompuesto));
    return producto;
}

double CantidadDeOrden(const QString& texto)
{
    double cantidad = 0;
    // " 12 " gives 12, while "0", "-3", "abc" and an empty box all end in the same refusal.
    if (!text::TryStrToFloat(texto.trimmed(), cantidad) || cantidad <= 0)
        throw text::Refusal(text::u8(MensajeCantidadDeOrden));
    return cantidad;
}

TCapturaOrdenDeCompra::TCapturaOrdenDeCompra(QString estacion)
    : estacion_(std::move(estacion))
{
}

// The LEFT JOINs keep a line whose product or family is gone; its Familia is then empty. The other
// values come from the capture row itself, so later changes to the product don't alter them.
QList<TRenglonOrden> TCapturaOrdenDeCompra::Renglones() const
{
    QSqlQuery q = db::exec(CnnOrden(),
                           QStringLiteral("SELECT T.Id, T.Cantidad, T.CodigoInterno, T.CodigoDeBarras, T.CodigoDeProveedor, "
                                          "T.Nombre, F.Nombre, T.Costo, T.Existencia, T.Maximo "
                                          "FROM tbl_tmp_ordenesdecompra AS T "
                                          "LEFT JOIN tbl_app_productos AS P ON P.Id = T.CodigoInterno "
                                          "LEFT JOIN tbl_app_familias AS F ON F.Id = P.Familia "
                                          "WHERE T.Estacion = :estacion ORDER BY T.Id"),
                           {{QStringLiteral("estacion"), estacion_}});
    QList<TRenglonOrden> renglones;
    while (q.next()) {
        TRenglonOrden r;
        r.Id = q.value(0).toInt();
        r.Cantidad = q.value(1).toDouble();
        r.CodigoInterno = q.value(2).toInt();
        r.CodigoDeBarras = q.value(3).toString();
        r.CodigoDeProveedor = q.value(4).toString();
        r.Nombre = q.value(5).toString();
        r.Familia = q.value(6).toString();
        r.Costo = q.value(7).toDouble();
        r.Existencia = Opcional(q.value(8));
        r.Maximo = Opcional(q.value(9));
        renglones.append(r);
    }
    return renglones;
}

bool TCapturaOrdenDeCompra::Vacia() const
{
    // A row yields 1 and no row yields an invalid QVariant, so validity answers the question
    // without counting.
    return !db::scalar(CnnOrden(), QStringLiteral("SELECT 1 FROM tbl_tmp_ordenesdecompra WHERE Estacion = :estacion LIMIT 1"),
                       {{QStringLiteral("estacion"), estacion_}})
                .isValid();
}

TTotalesOrden TCapturaOrdenDeCompra::Totales() const
{
    // SUM over no rows is NULL; COALESCE makes it 0 for an empty capture.
    QSqlQuery q = db::exec(CnnOrden(),
                           QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0), COALESCE(SUM(Cantidad * Costo), 0) "
                                          "FROM tbl_tmp_ordenesdecompra WHERE Estacion = :estacion"),
                           {{QStringLiteral("estacion"), estacion_}});
    TTotalesOrden t;
    if (q.next()) {
        // Rounding to 15 significant digits drops binary residue: 0.1 + 0.2 adds up to
        // 0.30000000000000004 and becomes 0.3.
        t.Productos = text::roundSignificant15(q.value(0).toDouble());
        t.Total = text::roundSignificant15(q.value(1).toDouble());
    }
    return t;
}

void TCapturaOrdenDeCompra::Agregar(const TProductoDeOrden& producto, double cantidad, double costo, bool paquetes)
{
    if (cantidad <= 0)
        throw text::Refusal(text::u8(MensajeCantidadDeOrden));
    // A size of 0 counts as no package, which also keeps the cost below from being divided by
    // zero.
    const bool enPaquete = producto.UnidadesPaquete > 0;
    // `paquetes` affects the quantity alone; the cost is divided whenever there is a package size.
    // With 12 per package and a cost of 120, 2 packages become 24 units at 10 (240 in total), and
    // 2 loose units stay 2 at 10 (20 in total).
    const double unidades = paquetes && enPaquete ? cantidad * producto.UnidadesPaquete : cantidad;
    const double costoUnitario = enPaquete ? costo / producto.UnidadesPaquete : costo;
    core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        db::InsertRow(documento.Conexion(), QStringLiteral("tbl_tmp_ordenesdecompra"),
                      {{"Estacion", estacion_},
                       {"Cantidad", text::roundSignificant15(unidades)},
                       {"CodigoInterno", producto.Id},
                       {"CodigoDeBarras", producto.CodigoDeBarras},
                       {"CodigoDeProveedor", producto.CodigoProveedor},
                       {"Nombre", producto.Nombre},
                       {"Costo", text::roundSignificant15(costoUnitario)},
                       {"Existencia", producto.Existencia},
                       {"Maximo", producto.Maximo}});
    });
}

int TCapturaOrdenDeCompra::Importar(int proveedor, TImportacionOrden importacion)
{
    if (proveedor <= 0)
        throw text::Refusal(text::u8(MensajeSinProveedorParaImportar));
    QString condicion = QStringLiteral("FROM tbl_app_productos WHERE Proveedor = :proveedor AND TipoProducto <> :kit "
                                       "AND TipoProducto <> :servicio");
    // With Minimo 6, Maximo 20 and Existencia 5 a product qualifies, and 20 - 5 = 15 units are
    // ordered.
    if (importacion == TImportacionOrden::Sugerido)
        condicion += QStringLiteral(" AND Existencia <= Minimo AND Maximo > 0");
    condicion += QStringLiteral(" ORDER BY Id");
    return core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        // An entry with two names pairs a target column with its source; a single name serves as
        // both. Rows already captured stay, so importing adds to them.
        return db::InsertSelect(documento.Conexion(), QStringLiteral("tbl_tmp_ordenesdecompra"),
                                {{"Estacion", ":estacion"},
                                 {"Cantidad", "Maximo - Existencia"},
                                 {"CodigoInterno", "Id"},
                                 {"CodigoDeBarras"},
                                 {"CodigoDeProveedor", "CodigoProveedor"},
                                 {"Nombre"},
                                 {"Costo"},
                                 {"Existencia"},
                                 {"Maximo"}},
                                condicion,
                                {{QStringLiteral("estacion"), estacion_},
                                 {QStringLiteral("proveedor"), proveedor},
                                 {QStringLiteral("kit"), TipoKitDeOrden},
                                 {QStringLiteral("servicio"), TipoServicioDeOrden}});
    });
}

// Writes just the columns the grid edits; product Id, barcode, stock and maximum keep what they
// got on insertion. Matching Estacion as well as Id keeps another workstation's row from being
// changed.
void TCapturaOrdenDeCompra::CambiarRenglon(const TRenglonOrden& r)
{
    core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        db::UpdateRow(documento.Conexion(), QStringLiteral("tbl_tmp_ordenesdecompra"),
                      {{"Cantidad", text::roundSignificant15(r.Cantidad)},
                       {"CodigoDeProveedor", r.CodigoDeProveedor},
                       {"Nombre", r.Nombre},
                       {"Costo", text::roundSignificant15(r.Costo)}},
                      QStringLiteral("Id = :renglon AND Estacion = :estacion"),
                      {{QStringLiteral("renglon"), r.Id}, {QStringLiteral("estacion"), estacion_}});
    });
}

void TCapturaOrdenDeCompra::Quitar(int renglon)
{
    core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(),
                 QStringLiteral("DELETE FROM tbl_tmp_ordenesdecompra WHERE Id = :renglon AND Estacion = :estacion"),
                 {{QStringLiteral("renglon"), renglon}, {QStringLiteral("estacion"), estacion_}});
    });
}

void TCapturaOrdenDeCompra::Vaciar()
{
    core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        VaciarCapturaDeOrden(documento.Conexion(), estacion_);
    });
}

void TCapturaOrdenDeCompra::CargarOrden(int orden)
{
    core::GuardarRegistro(CnnOrden(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Emptying and refilling share one transaction, so a failed copy leaves the previous
        // capture in place.
        VaciarCapturaDeOrden(cnn, estacion_);
        // Saldo holds the order number in the lines table. Existencia and Maximo are not copied,
        // which is why Renglones reads them through Opcional.
        db::InsertSelect(cnn, QStringLiteral("tbl_tmp_ordenesdecompra"),
                         {{"Estacion", ":estacion"},
                          {"Cantidad"},
                          {"CodigoInterno"},
                          {"CodigoDeBarras"},
                          {"CodigoDeProveedor"},
                          {"Nombre"},
                          {"Costo"}},
                         QStringLiteral("FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = :orden ORDER BY Id"),
                         {{QStringLiteral("estacion"), estacion_}, {QStringLiteral("orden"), orden}});
    });
}

// Opens no transaction of its own, so it can be a step of a larger one: CargarOrden runs it before
// refilling, GuardadoOrdenDeCompra::Guardar after copying the lines. It must get that
// transaction's connection.
void VaciarCapturaDeOrden(const QSqlDatabase& cnn, const QString& estacion)
{
    db::exec(cnn, QStringLiteral("DELETE FROM tbl_tmp_ordenesdecompra WHERE Estacion = :estacion"),
             {{QStringLiteral("estacion"), estacion}});
}

} // namespace zant::backoffice
