/*
 * Finds the offers that may apply to a product and works out which ones the sale's lines complete.
 * OfertasDelProducto loads the candidates by priority with their required products. AplicarOfertas
 * walks them in that order, marks the matching lines with the running number, and either adds a
 * discount line or takes the marks back through ReseteaOfertas. The mark is the shared state: a
 * marked line is skipped by later offers, so the earlier ones choose first.
 */
#include "sales/OfertasVenta.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Rounding.h"
#include "products/GuardadoOferta.h"
#include "products/ZANT_Producto.h"

#include <cmath>

namespace zant::sales {

namespace {

// The discount line carries the same number as the lines it was earned with, so clearing that
// number frees the whole group. The callers pass the price already negative.
TRenglonVenta descuento(double cantidad, const char* codigo, double precio, int contador)
{
    TRenglonVenta linea;
    linea.Codigo = QLatin1String(codigo);
    linea.Nombre = QString::fromUtf8(DescripcionDescuento);
    linea.Cantidad = cantidad;
    linea.PrecioBruto = text::roundSignificant15(precio);
    linea.CodigoExterno = QStringLiteral("0");
    linea.Existencia = 0;
    linea.Oferta = contador;
    return linea;
}

} // namespace

QList<TOfertaDeVenta> OfertasDelProducto(int producto, const QDateTime& ahora)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QVariantMap parametros = products::ParametrosOfertaVigente(ahora);
    parametros.insert(QStringLiteral("producto"), producto);
    db::CachedQuery encabezados = db::execCached(
        cnn,
        QStringLiteral("SELECT o.Id, o.Descuento, o.Cantidad FROM Tbl_App_SaldosOfertas o\n"
                       "WHERE ") +
            products::CondicionOfertaVigente(QStringLiteral("o")) +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM tbl_app_kardexofertas k WHERE k.Saldo = o.Id AND k.Producto = :producto)\n"
                           "ORDER BY o.Prioridad, o.Id"),
        parametros);
    QList<TOfertaDeVenta> ofertas;
    while (encabezados->next())
        ofertas.append({encabezados->value(0).toInt(), encabezados->value(1).toDouble(),
                        encabezados->value(2).toDouble(), false, {}});
    for (TOfertaDeVenta& oferta : ofertas) {
        db::CachedQuery lineas =
            db::execCached(cnn, QStringLiteral("SELECT Producto, Cantidad FROM tbl_app_kardexofertas WHERE Saldo = :saldo ORDER BY Id"),
                           {{QStringLiteral("saldo"), oferta.Id}});
        while (lineas->next())
            oferta.Lineas.append({lineas->value(0).toInt(), lineas->value(1).toDouble()});
        if (!oferta.Lineas.isEmpty()) {
            // Only active products: a deactivated first product counts as not taxable.
            TProducto primero;
            oferta.PrimeroGravable =
                primero.SelProductoParaVenta(QString::number(oferta.Lineas.first().Producto), TTipoSeleccion::ZTT_Id) &&
                !primero.Inactivo() && primero.Gravable();
        }
    }
    return ofertas;
}

void ReseteaOfertas(std::vector<TRenglonVenta>& lineas, int oferta)
{
    for (TRenglonVenta& linea : lineas)
        if (linea.Oferta == oferta)
            linea.Oferta.reset();
}

QList<TRenglonVenta> AplicarOfertas(std::vector<TRenglonVenta>& lineas, const QList<TOfertaDeVenta>& ofertas, double iva,
                                    int& contador)
{
    QList<TRenglonVenta> descuentos;
    for (const TOfertaDeVenta& oferta : ofertas) {
        if (oferta.Lineas.isEmpty())
            continue;
        QList<double> reunidas(oferta.Lineas.size(), 0.0);
        for (TRenglonVenta& linea : lineas) {
            if (linea.Oferta || linea.Producto == 0)
                continue;
            // A sale line gives its whole quantity to the first offer line with its product, and
            // is marked even before the offer is known to be complete.
            for (qsizetype i = 0; i < oferta.Lineas.size(); ++i) {
                if (oferta.Lineas[i].Producto != linea.Producto)
                    continue;
                reunidas[i] += linea.Cantidad;
                linea.Oferta = contador;
                break;
            }
        }
        if (oferta.Cantidad <= 0) {
            bool completa = true;
            for (qsizetype i = 0; i < oferta.Lineas.size(); ++i)
                completa = completa && reunidas[i] >= oferta.Lineas[i].Requerida;
            if (!completa) {
                // Each product must reach its own quantity: the rest waits for the next scan.
                ReseteaOfertas(lineas, contador);
                break;
            }
            const TOfertaDeVenta::TLinea& ultima = oferta.Lineas.last();
            // The count comes from the last product: 2 required and 5 gathered give floor(2.5), 2
            // applications. A requirement of 0 counts as one and avoids the division.
            const double veces = ultima.Requerida > 0 ? std::floor(reunidas.last() / ultima.Requerida) : 1;
            descuentos.append(descuento(veces, CodigoGenericoSinIva, -oferta.Descuento, contador));
        } else {
            double suma = 0;
            for (double r : reunidas)
                suma += r;
            // The total must match exactly: with 3 asked, gathering 2 or 4 frees the lines, and
            // the next offer tries them under the same number.
            if (suma != oferta.Cantidad) {
                ReseteaOfertas(lineas, contador);
                continue;
            }
            // A taxable discount is stored before IVA: 116 off at 16 % becomes -100, which is 116
            // again once the tax is added.
            if (oferta.PrimeroGravable)
                descuentos.append(descuento(1, CodigoGenericoConIva, -oferta.Descuento / (1 + iva / 100), contador));
            else
                descuentos.append(descuento(1, CodigoGenericoSinIva, -oferta.Descuento, contador));
        }
        ++contador;
    }
    return descuentos;
}

} // namespace zant::sales
