#include "customers/GuardadoEntrega.h"

#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>
#include <QHash>

namespace zant::customers {

namespace {

QString MensajeNoGuardada(const QString& paso, const QString& detalle)
{
    return text::u8("La entrega no se guardó y no quedó registrado nada de ella, por favor intenta de nuevo. Error: ") + paso
        + text::u8("\n") + detalle;
}

// What the delivery reads of a sale line.
struct TLineaDeNota
{
    int Nota = 0;
    int Codigo = 0;
    QString Nombre;
    double Precio = 0;
    int Almacen = 0;
    double Pendientes = 0; // what is left after the rows applied so far
};

// A quantity typed to the cent of a unit is compared as stored (four decimals).
constexpr double Tolerancia = 0.00005;

} // namespace

GuardadoEntrega::GuardadoEntrega(int usuario, bool descontarExistencia)
    : usuario_(usuario)
    , descontarExistencia_(descontarExistencia)
{
}

TEntregaGuardada GuardadoEntrega::Guardar(const QList<TRenglonDeEntrega>& renglones) const
{
    if (renglones.isEmpty())
        throw text::Refusal(text::u8(MensajeSinProductosParaEntrega));
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeNoGuardada;
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Every row checked against the lines as they stand now, before the first write.
        documento.Paso(text::u8("4610"));
        QHash<int, TLineaDeNota> lineas;
        int nota = 0;
        for (const TRenglonDeEntrega& r : renglones) {
            if (!lineas.contains(r.KardexId)) {
                db::CachedQuery q = db::execCached(
                    cnn, text::u8("SELECT Saldo, Codigo, Nombre, Precio, Almacen, PendientesEntrega FROM tbl_app_kardex WHERE Id = :id"),
                    {{text::u8("id"), r.KardexId}});
                TLineaDeNota linea;
                if (q->next())
                    linea = {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toString(), q->value(3).toDouble(),
                             q->value(4).toInt(), q->value(5).toDouble()};
                lineas.insert(r.KardexId, linea);
            }
            TLineaDeNota& linea = lineas[r.KardexId];
            if (r.Cantidad <= 0 || r.Cantidad > linea.Pendientes + Tolerancia)
                throw text::Refusal(text::u8(MensajeCantidadMayor));
            linea.Pendientes = text::roundHalfEven4(linea.Pendientes - r.Cantidad);
            if (nota == 0)
                nota = linea.Nota;
            else if (linea.Nota != nota)
                throw text::Refusal(text::u8("Las líneas a entregar son de notas distintas, por favor entrega una nota a la "
                                      "vez, gracias"));
        }
        const int cliente =
            db::scalarCached(cnn, text::u8("SELECT Cliente FROM tbl_app_saldos WHERE Id = :n"), {{text::u8("n"), nota}}).toInt();

        documento.Paso(text::u8("4630"));
        const int id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoEntregasMercancia);
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        documento.Paso(text::u8("4636"));
        db::execCached(cnn, text::u8("INSERT INTO Tbl_App_SaldosEntregaMercancia (Id, Nota, Fecha) VALUES (:id, :nota, :fecha)"),
                       {{text::u8("id"), id}, {text::u8("nota"), nota}, {text::u8("fecha"), ahora}});

        // Rows of one line are applied one after another, each on the value the previous left.
        for (const TRenglonDeEntrega& r : renglones) {
            const TLineaDeNota& linea = lineas[r.KardexId];
            documento.Paso(text::u8("4648"));
            const double antes = db::scalarCached(cnn, text::u8("SELECT PendientesEntrega FROM tbl_app_kardex WHERE Id = :id"),
                                                  {{text::u8("id"), r.KardexId}})
                                     .toDouble();
            const double queda = text::roundHalfEven4(antes - r.Cantidad);
            db::execCached(cnn, text::u8("UPDATE tbl_app_kardex SET PendientesEntrega = :queda WHERE Id = :id"),
                           {{text::u8("queda"), queda}, {text::u8("id"), r.KardexId}});
            documento.Paso(text::u8("4655"));
            db::InsertRow(cnn, text::u8("Tbl_App_KardexEntregaMercancia"),
                          {{"Saldo", id},
                           {"KardexId", r.KardexId},
                           {"Cantidad", r.Cantidad},
                           {"Producto", linea.Nombre},
                           {"Fecha", ahora},
                           {"Usuario", usuario_},
                           {"IdProd", linea.Codigo},
                           {"Cliente", cliente}});
            // Generic articles and top-ups have no stock.
            if (descontarExistencia_ && linea.Codigo > 0) {
                documento.Paso(text::u8("4668"));
                TProducto producto;
                producto.SelProductoParaGuardarVenta(QString::number(linea.Codigo));
                producto.ModExistencia(TTipoMovimiento::ZTVenta, linea.Almacen,
                                       linea.Precio < 0 ? r.Cantidad : -r.Cantidad, nota);
            }
        }
        return TEntregaGuardada{id, nota};
    });
}

} // namespace zant::customers
