/*
 * Checks the two sides of a transfer, finds the right each side needs and stores the transfer.
 * Storing takes a number, writes the header and then treats the lines one at a time: a line the
 * origin cannot cover adds a message to the result, the others move stock out, then in, and are
 * recorded. If no line moved, an exception carries control out of the document, undoing header and
 * number. Warehouse 0, the principal one, follows its own path in the stock lookup and in the
 * rights.
 */
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"

#include "core/Modulos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/PosicionDeAlmacen.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>

namespace zant::backoffice {

namespace {

// The stock the origin holds of the product now, inside the document.
double ExistenciaEnOrigen(const QSqlDatabase& cnn, int producto, int almacen)
{
    // The principal warehouse's stock is kept on the product's own row; the other warehouses have
    // theirs in tbl_app_existencias, by product and warehouse.
    if (almacen == 0)
        return db::scalar(cnn, QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"),
                          {{QStringLiteral("p"), producto}})
            .toDouble();
    return db::scalar(cnn,
                      QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a"),
                      {{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}})
        .toDouble();
}

// The sign of `cantidad` gives the direction: negative takes stock off, positive adds it. Each
// call loads the product anew, so the movement into the destination does not work from what was
// read before the one out of the origin.
double MoverExistencia(int producto, int almacen, double cantidad, int documento)
{
    TProducto movimiento;
    movimiento.SelProductoParaGuardarVenta(QString::number(producto));
    return movimiento.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, documento);
}

} // namespace

std::optional<QString> RevisarLados(const std::optional<TLadoDeTraspaso>& origen,
                                    const std::optional<TLadoDeTraspaso>& destino)
{
    // Both sides must be chosen before they can be compared. When neither is, the origin's message
    // is the one given, as its test comes first.
    if (origen && destino && origen->Almacen == destino->Almacen)
        return QString::fromUtf8(MensajeMismoAlmacen);
    if (!origen)
        return QString::fromUtf8(MensajeSinAlmacenOrigen);
    if (!destino)
        return QString::fromUtf8(MensajeSinAlmacenDestino);
    return std::nullopt;
}

std::optional<int> ModuloDelLado(const QSqlDatabase& cnn, int almacen, bool salida)
{
    if (almacen == 0)
        return salida ? core::ModTraspasoDesdePrincipal : core::ModTraspasoAPrincipal;
    // The right goes by the warehouse's position, not its Id. Only positions from 1 to
    // AlmacenesConPermiso have one.
    const int posicion = products::PosicionDeAlmacen(cnn, almacen);
    if (posicion < 1 || posicion > core::AlmacenesConPermiso)
        return std::nullopt;
    return salida ? core::ModTraspasoDesdeAlmacen(posicion) : core::ModTraspasoAAlmacen(posicion);
}

bool PuedeTraspasar(const QSqlDatabase& cnn, int almacen, bool salida)
{
    const std::optional<int> modulo = ModuloDelLado(cnn, almacen, salida);
    // A side with no right of its own is open to every user; the test for it also keeps an empty
    // optional from being read.
    return !modulo || core::Activado(*modulo);
}

namespace {
// Leaves the document when no line moved, so that its header and number roll back.
struct TNadaQueTraspasar
{
};
} // namespace

TTraspasoGuardado GuardarTraspasoAlmacenes(const TTraspasoAlmacenes& traspaso, int usuario)
{
    TTraspasoGuardado resultado;
    // The try surrounds the whole document, so the exception for an empty transfer leaves
    // GuardarDocumento before it is caught.
    try {
        resultado.Numero = core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
            const QSqlDatabase& cnn = documento.Conexion();
            resultado.Rechazos.clear(); // a try again starts over
            const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
            documento.Paso(text::u8("Encabezado"));
            const int numero = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoTraspasosAlmacenes);
            db::InsertRow(cnn, QStringLiteral("Tbl_App_SaldosTraspasosAlmacenes"),
                          {{"Id", numero},
                           {"AlmacenOrigen", traspaso.Origen.Almacen},
                           {"AlmacenDestino", traspaso.Destino.Almacen},
                           {"AlmacenOrigenNom", traspaso.Origen.Nombre},
                           {"AlmacenDestinoNom", traspaso.Destino.Nombre},
                           {"Fecha", ahora},
                           {"Usuario", usuario}});
            // Between two warehouses other than the principal one the line keeps no total stock.
            const bool conExAct = traspaso.Origen.Almacen == 0 || traspaso.Destino.Almacen == 0;
            int movidas = 0;
            for (const TLineaDeTraspaso& l : traspaso.Lineas) {
                documento.Paso(text::u8("Renglón ") + QString::number(l.Codigo));
                // The stock is read again for each line, after the earlier ones have moved theirs.
                // With 10 in the origin and two lines of 6 of the same product, the first leaves 4
                // and the second is refused. A quantity equal to the stock passes.
                if (l.Cantidad > ExistenciaEnOrigen(cnn, l.Codigo, traspaso.Origen.Almacen)) {
                    resultado.Rechazos << text::u8("No hay suficiente del producto: ") + l.Producto
                                              + text::u8(" no se realizó el traspaso del mismo, gracias!");
                    continue;
                }
                MoverExistencia(l.Codigo, traspaso.Origen.Almacen, -l.Cantidad, numero);
                // Only the second movement's figure is kept, so ExAct reflects the stock once both
                // sides have moved.
                const double exAct = MoverExistencia(l.Codigo, traspaso.Destino.Almacen, l.Cantidad, numero);
                // Lines store the warehouses' names, where the header has both Ids and names.
                db::InsertRow(cnn, QStringLiteral("tbl_app_kardextraspasosalmacenes"),
                              {{"Saldo", numero},
                               {"Codigo", l.Codigo},
                               {"Producto", l.Producto},
                               {"Cantidad", text::roundHalfEven4(l.Cantidad)},
                               {"AlmacenOrigen", traspaso.Origen.Nombre},
                               {"AlmacenDestino", traspaso.Destino.Nombre},
                               {"Fecha", ahora},
                               {"Usuario", usuario},
                               {"ExAct", conExAct ? QVariant(text::roundHalfEven4(exAct))
                                                  : QVariant(QMetaType::fromType<double>())}});
                ++movidas;
            }
            // Tested after the loop because the header is written before it is known whether a
            // line can move.
            if (movidas == 0)
                throw TNadaQueTraspasar{};
            return numero;
        });
    } catch (const TNadaQueTraspasar&) {
        // Rechazos lives outside the document and keeps its messages: three lines, all refused,
        // give number 0 and three messages. Other failures are not caught here and reach the
        // caller.
        resultado.Numero = 0;
    }
    return resultado;
}

} // namespace zant::backoffice
