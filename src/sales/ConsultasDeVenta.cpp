#include "sales/ConsultasDeVenta.h"

#include "core/Conexiones.h"
#include "products/EntornoProductos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"

#include <QSet>
#include <QSqlQuery>

namespace zant::sales {

namespace {

QSqlDatabase principal()
{
    return core::Conexion(core::CnnPrincipal);
}

QList<TOpcionDeVenta> opciones(const QString& sql)
{
    QList<TOpcionDeVenta> lista;
    QSqlQuery q = db::exec(principal(), sql);
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString()});
    return lista;
}

} // namespace

QList<TImpuestoDeVenta> ImpuestosDeVenta()
{
    QList<TImpuestoDeVenta> impuestos;
    QSqlQuery q = db::exec(principal(), QStringLiteral("SELECT Nombre, Porcentaje FROM tbl_app_impuestos ORDER BY Id"));
    while (q.next())
        impuestos.append({q.value(0).toString(), q.value(1).toDouble()});
    return impuestos;
}

QList<TOpcionDeVenta> AlmacenesDeVenta()
{
    return opciones(QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Almacen, Id"));
}

QList<TOpcionDeVenta> PlazosDeVenta()
{
    return opciones(QStringLiteral("SELECT Id, Nombre FROM tbl_app_plazos ORDER BY Id"));
}

QList<TOpcionDeVenta> VendedoresDeVenta()
{
    return opciones(QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre, Id"));
}

QList<TOpcionDeVenta> CuentasDeBanco()
{
    return opciones(QStringLiteral("SELECT Id, Banco || '-' || Cuenta FROM tbl_app_cuentasbancos ORDER BY Banco, Id"));
}

QStringList MediosDeMercadotecnia()
{
    QStringList medios;
    QSqlQuery q = db::exec(principal(), QStringLiteral("SELECT Nombre FROM tbl_app_mercadotecnia ORDER BY Nombre"));
    while (q.next())
        medios.append(q.value(0).toString());
    return medios;
}

std::optional<TPlanDeVenta> PlanDeVenta(int id)
{
    QSqlQuery q = db::exec(principal(),
                           QStringLiteral("SELECT Id, Meses, Intereses, Enganche FROM tbl_app_plazos WHERE Id = :id"),
                           {{QStringLiteral("id"), id}});
    if (!q.next())
        return std::nullopt;
    return TPlanDeVenta{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()};
}

double AbrirMonedero(const QString& codigo)
{
    const QSqlDatabase cnn = principal();
    const QVariant saldo = db::scalar(cnn, QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"),
                                      {{QStringLiteral("codigo"), codigo}});
    if (!saldo.isValid())
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad) VALUES (:codigo, 0)"),
                 {{QStringLiteral("codigo"), codigo}});
    return saldo.toDouble();
}

double SaldoDelMonedero(const QString& codigo)
{
    return db::scalar(principal(), QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"),
                      {{QStringLiteral("codigo"), codigo}})
        .toDouble();
}

std::optional<double> EfectivoAcumulado(int usuario)
{
    const QVariant acumulado =
        db::scalar(principal(), QStringLiteral("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado WHERE Usuario = :usuario"),
                   {{QStringLiteral("usuario"), usuario}});
    return acumulado.isValid() ? std::optional<double>(acumulado.toDouble()) : std::nullopt;
}

std::optional<double> PorcentajeDeDescuento(int id)
{
    const QVariant porcentaje = db::scalar(principal(), QStringLiteral("SELECT Descuento FROM tbl_app_descuentos WHERE Id = :id"),
                                           {{QStringLiteral("id"), id}});
    return porcentaje.isValid() ? std::optional<double>(porcentaje.toDouble()) : std::nullopt;
}

QList<TParteDeKit> PartesDelKit(int producto)
{
    QList<TParteDeKit> partes;
    db::CachedQuery q = db::execCached(
        principal(),
        QStringLiteral("SELECT c.Componente, c.Cantidad, COALESCE(p.Nombre, '') FROM tbl_app_componentes c "
                       "LEFT JOIN tbl_app_productos p ON p.Id = c.Componente WHERE c.Producto = :producto ORDER BY c.Id"),
        {{QStringLiteral("producto"), producto}});
    while (q->next())
        partes.append({q->value(0).toInt(), q->value(1).toDouble(), q->value(2).toString()});
    return partes;
}

std::optional<int> FamiliaDeSubproductos(int producto)
{
    const QVariant familia = db::scalarCached(
        principal(), QStringLiteral("SELECT FamiliaSubProductos FROM tbl_app_subproductos WHERE Producto = :id ORDER BY Id"),
        {{QStringLiteral("id"), producto}});
    return familia.isValid() && !familia.isNull() ? std::optional<int>(familia.toInt()) : std::nullopt;
}

QList<TFamiliaEnVenta> FamiliasDeLaVenta(const QList<TCantidadDeProducto>& lineas)
{
    const QSqlDatabase cnn = principal();
    QList<TFamiliaEnVenta> familias;
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Nombre"));
    while (q.next())
        familias.append({q.value(0).toInt(), q.value(1).toString()});
    for (const TCantidadDeProducto& linea : lineas) {
        if (linea.Producto <= 0)
            continue;
        const QVariantMap id{{QStringLiteral("id"), linea.Producto}};
        const QVariant familia =
            db::scalar(cnn, QStringLiteral("SELECT Familia FROM tbl_app_productos WHERE Id = :id AND Inactivo = 0"), id);
        if (!familia.isValid())
            continue;
        for (TFamiliaEnVenta& f : familias)
            if (f.Familia == familia.toInt()) {
                f.Cantidad += linea.Cantidad;
                break;
            }
        QSqlQuery sub = db::exec(cnn,
                                 QStringLiteral("SELECT FamiliaSubProductos, CantidadMinima, CantidadMaxima "
                                                "FROM Tbl_App_SubProductos WHERE Producto = :id"),
                                 id);
        while (sub.next()) {
            for (TFamiliaEnVenta& f : familias) {
                if (f.Familia != sub.value(0).toInt())
                    continue;
                f.Minimo += linea.Cantidad * sub.value(1).toDouble();
                f.Maximo += linea.Cantidad * sub.value(2).toDouble();
            }
        }
    }
    return familias;
}

std::optional<TPisoDeLinea> PisoDeLinea(int producto, double precioBruto)
{
    if (producto <= 0)
        return std::nullopt;
    QSqlQuery q = db::exec(principal(),
                           QStringLiteral("SELECT Nombre, Costo, Precio1, IEPS, Grabable FROM tbl_app_productos "
                                          "WHERE Id = :id AND Inactivo = 0"),
                           {{QStringLiteral("id"), producto}});
    if (!q.next())
        return std::nullopt;
    return TPisoDeLinea{q.value(0).toString(), precioBruto,        q.value(3).toDouble(),
                        q.value(4).toInt() != 0, q.value(1).toDouble(), q.value(2).toDouble()};
}

QList<TLineaDatosExtras> LineasQuePidenDatosExtras(const QList<TLineaVenta>& lineas)
{
    // The products that ask, in one statement.
    QVariantList ids;
    for (const TLineaVenta& linea : lineas) {
        bool esProducto = false;
        const qlonglong id = linea.Codigo.toLongLong(&esProducto);
        if (esProducto && id > 0)
            ids.append(id);
    }
    QSet<qlonglong> piden;
    if (!ids.isEmpty()) {
        QVariantMap parametros;
        db::bindList(parametros, QStringLiteral("id"), ids);
        QSqlQuery q = db::exec(principal(),
                               QStringLiteral("SELECT Id FROM tbl_app_productos WHERE DatosExtras <> 0 AND Id IN (%1)")
                                   .arg(db::inList(QStringLiteral("id"), ids.size())),
                               parametros);
        while (q.next())
            piden.insert(q.value(0).toLongLong());
    }
    QList<TLineaDatosExtras> conDatos;
    for (const TLineaVenta& linea : lineas)
        if (piden.contains(linea.Codigo.toLongLong()))
            conDatos.append({linea.Nombre, linea.Cantidad});
    return conDatos;
}

QString TextoDeUnidadSAT(const QString& claveSAT)
{
    auto q = db::execCached(products::ConexionAnexa(),
                            QStringLiteral("SELECT Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c"),
                            {{QStringLiteral("c"), claveSAT}});
    if (!q->next())
        return {};
    const QString simbolo = q->value(0).toString();
    return simbolo.trimmed().isEmpty() ? q->value(1).toString() : simbolo;
}

} // namespace zant::sales
