#include "sales/OfertasVenta.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "products/GuardadoOferta.h"
#include "products/ZANT_Producto.h"
#include "sales/RejillaVenta.h"
#include "sales/SumaVenta.h"

#include <cmath>

namespace zant::sales {

namespace {

void escribirDescuento(TRejillaVenta& rejilla, double cantidad, const QString& tipo, double precio,
                       double descuento, int contador)
{
    const int fila = rejilla.FilaDeEntrada();
    const QString importe = text::FormatMoney(-descuento);
    rejilla.PonerCelda(fila, ColCantidad, text::FloatToStr(cantidad));
    rejilla.PonerCelda(fila, ColProducto, QString::fromUtf8(DescripcionDescuento));
    rejilla.PonerCelda(fila, ColPrecio, importe);
    rejilla.PonerCelda(fila, ColTotal, importe);
    rejilla.PonerCelda(fila, ColCodigo, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColExistencia, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColPrecioBruto, text::FloatToStr(precio));
    rejilla.PonerCelda(fila, ColTipo, tipo);
    rejilla.PonerCelda(fila, ColOferta, QString::number(contador));
    rejilla.PonerCelda(fila, ColDescuento, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColNumero, QString::number(fila));
    rejilla.AgregarRenglon();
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

void ReseteaOfertas(TRejillaVenta& rejilla, int oferta)
{
    const QString marca = QString::number(oferta);
    for (int fila = 1; fila <= rejilla.RowCount() - 2; ++fila)
        if (rejilla.Celda(fila, ColOferta) == marca)
            rejilla.PonerCelda(fila, ColOferta, QString());
}

int AplicarOfertas(TRejillaVenta& rejilla, const QList<TOfertaDeVenta>& ofertas, double iva, int& contador,
                   const std::function<void()>& trasDescuento)
{
    int escritas = 0;
    for (const TOfertaDeVenta& oferta : ofertas) {
        if (oferta.Lineas.isEmpty())
            continue;
        QList<double> reunidas(oferta.Lineas.size(), 0.0);
        for (int fila = 1; fila <= rejilla.RowCount() - 2; ++fila) {
            if (!rejilla.Celda(fila, ColOferta).isEmpty())
                continue;
            int producto = 0;
            if (!text::TryStrToInt(rejilla.Celda(fila, ColTipo), producto))
                continue;
            for (qsizetype i = 0; i < oferta.Lineas.size(); ++i) {
                if (oferta.Lineas[i].Producto != producto)
                    continue;
                reunidas[i] += NumeroDeCelda(rejilla.Celda(fila, ColCantidad));
                rejilla.PonerCelda(fila, ColOferta, QString::number(contador));
                break;
            }
        }
        if (oferta.Cantidad <= 0) {
            bool completa = true;
            for (qsizetype i = 0; i < oferta.Lineas.size(); ++i)
                completa = completa && reunidas[i] >= oferta.Lineas[i].Requerida;
            if (!completa) {
                // Each product must reach its own quantity: the rest waits for the next scan.
                ReseteaOfertas(rejilla, contador);
                break;
            }
            const TOfertaDeVenta::TLinea& ultima = oferta.Lineas.last();
            const double veces = ultima.Requerida > 0 ? std::floor(reunidas.last() / ultima.Requerida) : 1;
            escribirDescuento(rejilla, veces, QStringLiteral("0"), -oferta.Descuento, oferta.Descuento, contador);
        } else {
            double suma = 0;
            for (double r : reunidas)
                suma += r;
            if (suma != oferta.Cantidad) {
                ReseteaOfertas(rejilla, contador);
                continue;
            }
            if (oferta.PrimeroGravable)
                escribirDescuento(rejilla, 1, QStringLiteral("00"), -oferta.Descuento / (1 + iva / 100),
                                  oferta.Descuento, contador);
            else
                escribirDescuento(rejilla, 1, QStringLiteral("0"), -oferta.Descuento, oferta.Descuento, contador);
        }
        ++escritas;
        if (trasDescuento)
            trasDescuento();
        ++contador;
    }
    return escritas;
}

} // namespace zant::sales
