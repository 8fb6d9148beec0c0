/*
 * Stores a charged sale as one document, from its note number to its header, credit, lines, stock,
 * wallet, bank deposit and tax totals. GuardadoVenta::Guardar sets up the document, first looks
 * for a sale already stored under the same key when the earlier outcome is uncertain, and
 * otherwise runs an Escritura inside the document's callback. Escritura settles the amounts in its
 * constructor, then Escribir runs the steps in a fixed order, because later steps need the note
 * number, the products read and the sums left by earlier ones. The last step marked, together with
 * a flag shared with Guardar that is raised around stock movements, decides which failure message
 * the user gets.
 */
#include "sales/GuardadoVenta.h"

#include "cards/CobroConTarjeta.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"
#include "products/MovimientoBancario.h"
#include "products/ZANT_Producto.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/DatosExtrasVenta.h"
#include "sales/GuardadoRemision.h"
#include "sales/RecargasDeVenta.h"
#include "sales/ReglasDeCredito.h"
#include "sales/RenglonDeKardex.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace zant::sales {

namespace {

// Handed to the document as its number of attempts. As the callback may run more than once, an
// attempt must not leave state behind that the next one would trust.
constexpr int IntentosSiOcupada = 8;
// The row of Tbl_app_Consecutivos2 that numbers the entries of tbl_app_credito.
constexpr int CodigoConsecutivoCredito = 11;

bool EsCodigoGenerico(const QString& codigo)
{
    // Codes that stand for no product row, so their lines move no stock. Case is ignored, so "00S"
    // counts as "00s". Two of them get their own treatment further down: "000" loads a wallet and
    // "-1" is a top-up.
    static const QStringList genericos{text::u8("0"), text::u8("00"), text::u8("00s"), text::u8("000"), text::u8("000s"), text::u8("-1")};
    return genericos.contains(codigo, Qt::CaseInsensitive);
}

// The save of one sale inside its document.
class Escritura
{
public:
    // `enExistencias` tells the failure's message that a stock movement was being written.
    Escritura(const TVenta& v, int usuario, core::TDocumentoAbierto& doc, bool& enExistencias)
        : v_(v), usuario_(usuario), doc_(doc), cnn_(doc.Conexion()), ahora_(db::dbDateTime(QDateTime::currentDateTime()))
        , enExistencias_(enExistencias)
    {
        // The flag lives in Guardar and outlasts this object. Left raised by a failed attempt, it
        // would make the next attempt blame the stock for a failure elsewhere.
        enExistencias_ = false;
        const TSesion& s = core::Sesion();
        // The session's settings are copied once, so that the whole sale is written under the same
        // ones even if they change meanwhile.
        limiteEfectivo_ = s.ConfLimiteEfectivo;
        tipoDeCambio_ = s.ConfTipoCambio;
        nube_ = s.ConfNubeVentas == QLatin1String("1");
        idRem_ = s.ConfIdRem != 0;
        sinStockPendiente_ = s.ConfDescontarPendiente == QLatin1String("1");
        sinStockOrden_ = s.ConfDescontarOrden == QLatin1String("1");
        resumen_ = ResumirPagos(v.Pagos, tipoDeCambio_, v.Total);
        // A plan counts only on a credit sale; on any other sale it adds no interest.
        conPlan_ = v.Credito && v.Plan.has_value();
        const double base = conPlan_ ? PlanConIntereses(v.Total, v.Plan->Intereses, v.Plan->Enganche).TotalConIntereses
                                     : v.Total;
        interes_ = conPlan_ ? v.Plan->Intereses / 100 : 0;
        // The wallet's share is a fraction of the base, interest included, and total_ leaves it
        // out: with a share of 0.1, a base of 1000 is stored as a total of 900. The header, the
        // plain credit entry and the bank deposit all use this reduced total.
        participacion_ = ParticipacionDelMonedero(resumen_.Monedero, base);
        total_ = text::roundHalfAway2(base * (1 - participacion_));
        // On a credit sale the balance is what the customer still owes; the sign is dropped
        // because the credit entries store positive amounts.
        adeudo_ = std::abs(v.Balance);
        // A sale that comes from a work order is not marked as pending delivery, whatever the sale
        // says.
        pendiente_ = v.PendienteDeEntrega && v.OrdenId == 0;
    }

    TVentaGuardada Escribir()
    {
        efectivoAcumulado();
        // Must come before the steps below, which write nota_ as their link to the sale; before
        // this it is 0.
        nota_ = numeroDeNota();
        encabezado();
        enlaces();
        if (v_.Credito)
            credito();
        // Has to run before the lines: without it productoDeLinea would find no product, and the
        // lines would be priced without their product's data.
        leerProductos();
        for (const TLineaVenta& linea : v_.Lineas)
            renglon(linea);
        recargas();
        datosExtras();
        if (!v_.Monedero.isEmpty() && resumen_.Monedero > 0)
            pagoConMonedero();
        if (v_.CuentaBanco)
            deposito(*v_.CuentaBanco);
        // Comes last because it needs the sums of all the lines and the wallet balance left by
        // both the points earned and the points spent.
        totales();
        return {nota_, total_, cambio(), saldoMonedero()};
    }

private:
    // Names the step reported for a failure from here until the next mark. MensajeDelPaso compares
    // against "3923" and "3925", so renaming those two changes the message shown.
    void marcar(const char* paso) { doc_.Paso(QString::fromLatin1(paso)); }

    // The top-up sent before the save belongs to this note, in the same commit: a sale is never
    // stored without its charged top-up, nor a top-up linked to a sale that was not stored.
    void recargas()
    {
        for (const TLineaVenta& linea : v_.Lineas) {
            if (linea.Movimiento == 0)
                continue;
            marcar("Recarga");
            LigarRecargaDeVenta(cnn_, linea.Movimiento, nota_);
        }
    }

    // The cash that stays in the till. With 500 received and a balance of 120 to hand back, it is
    // 380. On credit the balance is a debt and not change, so the cash received counts in full.
    double efectivoPagado() const
    {
        if (resumen_.EfectivoRecibido <= 0)
            return 0;
        return resumen_.EfectivoRecibido - (v_.Credito ? 0 : v_.Balance);
    }
    // On credit this is the debt and not change, and the header's Cambio column stores it that
    // way. A cash balance of 120 gives 120, a negative one gives 0, and a credit balance of -300
    // gives 300.
    double cambio() const { return v_.Balance >= 0 || v_.Credito ? std::abs(v_.Balance) : 0; }

    void efectivoAcumulado()
    {
        // A limit of 0 turns the running count of cash off.
        if (limiteEfectivo_ == 0)
            return;
        const QVariantMap u{{text::u8("u"), usuario_}};
        // Makes sure the user has a row, even when this sale brings no cash, because the UPDATE
        // below would otherwise match nothing and the amount would be lost.
        if (!db::scalarCached(cnn_, text::u8("SELECT Id FROM tbl_tmp_efectivoacumulado WHERE Usuario = :u"), u).isValid()) {
            marcar("3752");
            db::execCached(cnn_, text::u8("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (:u, 0)"), u);
        }
        if (resumen_.EfectivoRecibido > 0) {
            marcar("3759");
            db::execCached(cnn_,
                           text::u8("UPDATE tbl_tmp_efectivoacumulado SET CantidadAcumulada = "
                             "COALESCE(CantidadAcumulada, 0) + :c WHERE Usuario = :u"),
                           {{text::u8("u"), usuario_}, {text::u8("c"), efectivoPagado()}});
        }
    }

    // The counter holds the next number to give: if it reads 57, the sale gets 57 and 58 is
    // stored. Both statements run on the document's connection, so a sale that is rolled back also
    // gives its number back.
    int numeroDeNota()
    {
        marcar("3923");
        const QVariant n = db::scalarCached(cnn_, text::u8("SELECT Notas FROM tbl_app_consecutivos WHERE Id = 1"), {});
        // A missing counter row stops the sale; otherwise it would be numbered 0.
        if (!n.isValid())
            throw db::DbError(text::u8("Falta el consecutivo de notas"));
        db::execCached(cnn_, text::u8("UPDATE tbl_app_consecutivos SET Notas = :n WHERE Id = 1"), {{text::u8("n"), n.toInt() + 1}});
        return n.toInt();
    }

    double saldoAbierto() const
    {
        // Settled entries are left out, and a customer without open ones gets 0 instead of null.
        return db::scalarCached(cnn_, text::u8("SELECT COALESCE(SUM(saldo), 0) FROM tbl_app_credito WHERE saldo > 0 AND cliente = :c"),
                                {{text::u8("c"), v_.Cliente}})
            .toDouble();
    }

    void encabezado()
    {
        const bool hayEfectivo = resumen_.EfectivoRecibido > 0;
        QVariant anterior, actual;
        // Read before credito() adds this sale's entries; afterwards the new debt would be counted
        // twice. With 200 open and 300 left owing now, the columns hold 200 and 500. Other sales
        // store null in both.
        if (v_.Credito) {
            anterior = text::roundHalfEven4(saldoAbierto());
            actual = text::roundHalfEven4(anterior.toDouble() + cambio());
        }
        const bool conEVO = !v_.DatosEVO.isEmpty();
        marcar("3925");
        // Some columns hold sums: Tarjeta joins debit and credit cards, and Cheque joins cheques
        // and transfers. The tax totals are missing here because the lines have not been priced
        // yet; totales() fills them in. ClaveDeGuardado is what lets a later attempt recognise
        // that this sale was already stored.
        db::InsertRow(
            cnn_, text::u8("tbl_app_saldos"),
            {{"Id", nota_},
             {"Total", total_},
             {"Descuento", v_.DescuentoGeneral},
             {"Efectivo", hayEfectivo ? text::roundHalfEven4(resumen_.Efectivo) : 0.0},
             {"EfectivoPagado", text::roundHalfEven4(efectivoPagado())},
             {"Dolares", hayEfectivo ? text::roundHalfEven4(resumen_.Dolares) : 0.0},
             {"TipoDeCambio", text::roundHalfEven4(tipoDeCambio_)},
             {"Cambio", text::roundHalfEven4(cambio())},
             {"Tarjeta", text::roundHalfEven4(resumen_.TarjetaDebito + resumen_.TarjetaCredito)},
             {"Cheque", text::roundHalfEven4(resumen_.Cheque + resumen_.Transferencia)},
             {"Monedero", text::roundHalfEven4(resumen_.Monedero)},
             {"SaldoAnterior", anterior},
             {"SaldoActual", actual},
             {"Iva", static_cast<int>(std::lround(v_.Iva))},
             {"Tipo", text::u8("Venta")},
             {"InfoDescuento",
              text::FloatToStr(v_.DescuentoGeneralCantidad - v_.DescuentoPorProducto)},
             {"InfoExtra", v_.InfoExtra.left(250)},
             {"Cuenta", v_.Cuenta.left(250)},
             {"MetodoPago", MetodoPagoSAT(resumen_)},
             {"Mercadotecnia", v_.Mercadotecnia},
             {"Factura", text::u8("0")},
             {"Credito", v_.Credito ? 1 : 0},
             {"Corte", 0},
             {"Apartado", 0},
             {"Cliente", v_.Cliente},
             {"Vendedor", v_.Vendedor},
             {"Usuario", usuario_},
             {"Almacen", v_.Almacen},
             {"Fecha", ahora_},
             {"Sincronizado", 0},
             {"DatosEVO", conEVO ? QVariant(v_.DatosEVO) : QVariant()},
             {"BoucherEVO", conEVO ? QVariant(v_.BoucherEVO) : QVariant()},
             {"ClaveDeGuardado", doc_.Clave()}});
        // The other terminal payments of the note, so that the cancellation can reverse each.
        cards::TCobroConTarjeta::GuardarTransacciones(cnn_, nota_, v_.DatosEVO, v_.TransaccionesEVO);
        // With cloud sales on, a row naming the new note is queued in the same commit, so a sale
        // that rolls back leaves no entry behind.
        if (nube_) {
            db::execCached(cnn_,
                           text::u8("INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion, Status) VALUES (:id, 'Tbl_App_Saldos', 'N', 'N')"),
                           {{text::u8("id"), nota_}});
            marcar("3926");
        }
    }

    void enlaces()
    {
        if (v_.Remision > 0) {
            // A note is charged once: another till that charged or cancelled it first wins.
            const QVariantMap r{{text::u8("r"), v_.Remision}};
            // Testing Activa and changing the row happen in one statement, so nobody can slip in
            // between. The session setting chooses the way: the note is either deleted or kept as
            // inactive with the number of the sale that charged it. RETURNING gives a row only
            // when an active note was found.
            QSqlQuery tomada = idRem_
                ? db::exec(cnn_, text::u8("DELETE FROM tbl_app_saldosremisiones WHERE Id = :r AND Activa = 1 RETURNING Id"),
                           r)
                : db::exec(cnn_,
                           text::u8("UPDATE tbl_app_saldosremisiones SET Activa = 0, Nota = :n WHERE Id = :r AND Activa = 1 "
                             "RETURNING Id"),
                           {{text::u8("r"), v_.Remision}, {text::u8("n"), nota_}});
            const bool activa = tomada.next();
            tomada.finish();
            // The number and header are already written at this point; throwing makes the document
            // drop them too.
            if (!activa)
                throw text::Refusal(MensajeRemisionNoActiva(v_.Remision));
            // The note's lines go only when its header was deleted. A note kept as inactive keeps
            // its lines.
            if (idRem_)
                db::exec(cnn_, text::u8("DELETE FROM tbl_app_kardexremisiones WHERE Saldo = :r"), r);
            marcar("3927");
        }
        if (v_.OrdenId > 0) {
            // An order is charged once: another till that charged it first leaves its note there.
            auto cobrada = db::exec(cnn_,
                                    text::u8("UPDATE Tbl_App_OrdenesDeTrabajo SET Nota = :n WHERE Id = :o "
                                      "AND (Nota IS NULL OR Nota < 1) RETURNING Id"),
                                    {{text::u8("n"), nota_}, {text::u8("o"), v_.OrdenId}});
            // No row updated can mean two things. If the order exists it already has a note, and
            // the sale is refused; if there is no such order, the sale goes on without a link.
            if (!cobrada.next()
                && db::scalar(cnn_, text::u8("SELECT Id FROM Tbl_App_OrdenesDeTrabajo WHERE Id = :o"), {{text::u8("o"), v_.OrdenId}})
                       .isValid())
                throw text::Refusal(QString::fromUtf8(customers::MsgOrdenCobrada));
            marcar("3928");
        }
    }

    // Works like numeroDeNota: returns the stored number and leaves the next one. It is called
    // once per credit entry, so a plan of three instalments uses three numbers.
    int consecutivoCredito()
    {
        const QVariant c = db::scalarCached(cnn_, text::u8("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"),
                                            {{text::u8("k"), CodigoConsecutivoCredito}});
        if (!c.isValid())
            throw db::DbError(text::u8("Falta el consecutivo de crédito"));
        db::execCached(cnn_, text::u8("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :c WHERE Id = :k"),
                       {{text::u8("c"), c.toInt() + 1}, {text::u8("k"), CodigoConsecutivoCredito}});
        return c.toInt();
    }

    // cantidad is the entry's original amount and saldo what is still owed of it. Documento ties
    // the entry to the note.
    void entradaDeCredito(double cantidad, double saldo, const QDateTime& vence, const QString& status)
    {
        db::InsertRow(cnn_, text::u8("tbl_app_credito"),
                      {{"Id", consecutivoCredito()},
                       {"Cliente", v_.Cliente},
                       {"Cantidad", text::roundHalfEven4(cantidad)},
                       {"Documento", nota_},
                       {"Fecha", ahora_},
                       {"FechaVencimiento", db::dbDateTime(vence)},
                       {"Pagado", 0},
                       {"Status", status},
                       {"Saldo", text::roundHalfEven4(saldo)},
                       {"Usuario", usuario_},
                       {"Corte", 0}});
    }

    void credito()
    {
        const QDateTime ahora = QDateTime::currentDateTime();
        // With a plan the debt is split into instalments, each stored as its own unpaid entry with
        // its own due date. The plain entry below must then be skipped, or the debt would be
        // recorded twice.
        if (v_.Plan) {
            for (const TParcialidad& parte : Parcialidades(adeudo_, v_.Plan->Meses, v_.TipoPagoCliente, ahora)) {
                marcar("4020");
                entradaDeCredito(parte.Cantidad, parte.Cantidad, parte.Vencimiento, text::u8("Sin Pago"));
            }
            return;
        }
        // A customer without a row or without credit days gets 0, which makes the debt due at the
        // moment of the sale.
        const int dias = db::scalar(cnn_, text::u8("SELECT DiasCredito FROM tbl_app_clientes WHERE Id = :c"), {{text::u8("c"), v_.Cliente}})
                             .toInt();
        marcar("3964");
        // The entry keeps the full total next to what is owed: a sale of 1000 with 300 paid stores
        // 1000 and 700. The days are widened to 64 bits before multiplying, so that a long term
        // cannot overflow; 30 days are 2,592,000 seconds.
        entradaDeCredito(total_, adeudo_, ahora.addSecs(qint64(dias) * 24 * 3600), StatusDeCredito(total_, adeudo_));
    }

    // What a kardex row needs from its product. The zeros are the values used for generic codes,
    // unknown products and inactive ones.
    struct TProductoDeLinea
    {
        double Costo = 0, Precio1 = 0, ComisionCant = 0, Monedero = 0, MonederoFam = 0, Existencia = 0;
        double ExistenciaEnAlmacenes = 0;
        int Proveedor = 0, ComisionTipo = 0, MonederoTipo = 0;
        QString UnidadSAT;
        // Leido: the product row was read; Encontrado: and it is active.
        bool Leido = false, Encontrado = false;
    };

    // The products of the sale's lines, read in one statement inside the document: per product
    // what pricing its lines, moving their stock (loaded into a TProducto) and the lines' own
    // values need. A stock that a line moves before another line of the same product (or a kit's
    // part) reads it is no longer the row's, and ModExistencia then reads it again.
    void leerProductos()
    {
        QVariantList ids;
        for (const TLineaVenta& linea : v_.Lineas) {
            // Generic codes and codes that give no Id are left out, and a product sold on several
            // lines is asked for once.
            const QVariant id = EsCodigoGenerico(linea.Codigo) ? QVariant() : IdDeCodigo(linea.Codigo);
            if (!id.isNull() && !ids.contains(id))
                ids << id;
        }
        // A sale made only of such codes has nothing to read, and an empty list must not reach the
        // IN clause.
        if (ids.isEmpty())
            return;
        // Padded to a power of two with the last Id, so that sales of any size share a few texts.
        qsizetype tamano = 1;
        // Five products become eight parameters, the fifth repeated three more times. Repeated
        // values in an IN list do not repeat rows, so the result is the same.
        while (tamano < ids.size())
            tamano *= 2;
        while (ids.size() < tamano)
            ids << ids.last();
        QVariantMap params;
        db::bindList(params, text::u8("id"), ids);
        // The left join keeps products without a family, whose wallet percent becomes 0. Inactive
        // products are read as well, since their lines are still taxed and still move stock.
        auto q = db::execCached(
            cnn_,
            text::u8("SELECT ") + ColumnasParaMoverRenglon(text::u8("p"))
                + text::u8(", p.Inactivo, p.Precio1, p.Proveedor, p.ComisionTipo, p.ComisionCant, p.Monedero, p.MonederoTipo, "
                    "p.UnidadSAT, COALESCE(f.PorcentajeMonedero, 0) AS PorcentajeMonederoFamilia, "
                    "COALESCE((SELECT SUM(e.Existencia) FROM tbl_app_existencias e WHERE e.Producto = p.Id), 0) "
                    "AS ExistenciaEnAlmacenes FROM tbl_app_productos p LEFT JOIN tbl_app_familias f ON f.Id = p.Familia "
                    "WHERE p.Id IN (")
                + db::inList(text::u8("id"), ids.size()) + text::u8(")"),
            params);
        // The records are kept by Id, so lines of the same product share one and their order does
        // not matter.
        while (q->next()) {
            const QSqlRecord renglon = q->record();
            productos_.insert(renglon.value(text::u8("Id")).toInt(), renglon);
        }
    }

    // The line's product as leerProductos read it, loaded into `producto` for its pricing and its
    // stock movement. A code that names no product leaves both empty; the line's values also stay
    // empty for an inactive product, whose taxes and stock still count.
    TProductoDeLinea productoDeLinea(const QString& codigo, TProducto& producto) const
    {
        TProductoDeLinea r;
        if (EsCodigoGenerico(codigo)) {
            // leerProductos leaves generic codes out, so they are loaded here. Leido stays false
            // and the line keeps the zero values.
            producto.SelProducto(codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
            return r;
        }
        const QVariant id = IdDeCodigo(codigo);
        // A null Id is treated as not found; converted to a number it would become 0 and be looked
        // up as a product.
        const auto leido = id.isNull() ? productos_.cend() : productos_.constFind(id.toInt());
        if (leido == productos_.cend())
            return r;
        const QSqlRecord& renglon = *leido;
        producto.CargarRenglon(renglon);
        // Set before the inactive test on purpose: renglon() moves stock by Leido, while cost,
        // commission and points belong to Encontrado.
        r.Leido = true;
        r.ExistenciaEnAlmacenes = renglon.value(text::u8("ExistenciaEnAlmacenes")).toDouble();
        if (producto.Inactivo())
            return r;
        r.Costo = producto.Costo();
        r.Precio1 = producto.Precio1();
        r.Proveedor = producto.Proveedor();
        r.ComisionTipo = producto.ComisionTipo();
        r.ComisionCant = producto.ComisionCant();
        r.Monedero = producto.Monedero();
        r.MonederoTipo = producto.MonederoTipo();
        r.UnidadSAT = renglon.value(text::u8("UnidadSAT")).toString().trimmed();
        r.MonederoFam = renglon.value(text::u8("PorcentajeMonederoFamilia")).toDouble();
        r.Existencia = producto.Existencia(0);
        r.Encontrado = true;
        // A kit's own cost is replaced by that of its parts: 2 parts at 10 and 1 at 5 make 25. A
        // kit without parts costs 0.
        if (producto.EsCompuesto())
            r.Costo = db::scalarCached(cnn_,
                                       text::u8("SELECT COALESCE(SUM(c.Cantidad * p.Costo), 0) FROM tbl_app_componentes c "
                                         "JOIN tbl_app_productos p ON p.Id = c.Componente WHERE c.Producto = :id"),
                                       {{text::u8("id"), id}})
                          .toDouble();
        return r;
    }

    // The unit's name as the line keeps it; a sale's lines share few units, so each is read once.
    QString unidad(const QString& claveSAT)
    {
        // Lines without product data, such as generic codes, have no key and end here.
        if (claveSAT.isEmpty())
            return text::u8("Unidad");
        const auto leida = unidades_.constFind(claveSAT);
        if (leida != unidades_.cend())
            return *leida;
        const QString nombre = TextoDeUnidadSAT(claveSAT);
        unidades_.insert(claveSAT, nombre);
        return nombre;
    }

    double sobrecomision()
    {
        // Kept as an optional so that a rate of 0 also counts as read, and the query runs at most
        // once per sale.
        if (!sobrecomision_)
            sobrecomision_ = db::scalarCached(cnn_, text::u8("SELECT Sobrecomision FROM tbl_app_vendedores WHERE Id = :v"),
                                              {{text::u8("v"), v_.Vendedor}})
                                 .toDouble();
        return *sobrecomision_;
    }

    double comision(const TProductoDeLinea& prod, double precio, double cantidad)
    {
        // The seller's extra is a percent used in three ways. For a price of 100, 2 pieces and an
        // extra of 5: a product without commission pays 100 * 5% * 2 = 10; one of type 1 with 10
        // pays 100 * 15% * 2 = 30; one of another type with 10 pays a fixed amount raised by 5%,
        // 10.5 * 2 = 21.
        const double extra = sobrecomision();
        if (prod.ComisionCant <= 0)
            return precio * extra / 100 * cantidad;
        if (prod.ComisionTipo == 1)
            return precio * (prod.ComisionCant + extra) / 100 * cantidad;
        return (prod.ComisionCant + prod.ComisionCant * extra / 100) * cantidad;
    }

    struct TMonederoDeLinea
    {
        // Both stay null on a line that does not touch the wallet, and its kardex row stores them
        // as null.
        QVariant Cantidad, Id;
    };

    // The wallet credit of a line: a wallet load, or points when the sale is not paid with it.
    TMonederoDeLinea abonoAlMonedero(const TLineaVenta& linea, const TProductoDeLinea& prod, const TPartida& partida)
    {
        if (v_.Monedero.isEmpty())
            return {};
        double abono = 0;
        // A wallet load credits the line's gross price, also when part of the sale is paid from
        // the wallet. Other lines earn points only when the wallet pays nothing.
        if (linea.Codigo == QLatin1String("000"))
            abono = linea.PrecioBruto;
        else if (participacion_ == 0)
            abono = PuntosDeMonedero(prod.Monedero, prod.MonederoTipo, prod.MonederoFam, partida.PrecioNeto, linea.Cantidad);
        else
            return {};
        marcar("4205");
        // Has to come before movimientoDeMonedero, which reads the balance that this call leaves
        // in saldoMonedero_.
        const int id = moverMonedero(abono);
        marcar("4219");
        movimientoDeMonedero(linea.Cantidad, linea.Nombre, abono, text::u8("Abono"), partida.PrecioNeto);
        return {text::roundHalfEven4(abono), id};
    }

    // Adds to the card's balance; the wallet row's Id.
    int moverMonedero(double cantidad)
    {
        auto q = db::execCached(cnn_, text::u8("SELECT Id, Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"),
                                {{text::u8("c"), v_.Monedero}});
        // Loading or charging a card that does not exist fails the whole sale, so no amount is
        // lost silently.
        if (!q->next())
            throw db::DbError(text::u8("No existe el monedero electrónico ") + v_.Monedero);
        const int id = q->value(0).toInt();
        // The new balance is kept for the movement's row, the header and the caller: 50 plus 12.5
        // leaves 62.5, and a withdrawal arrives as a negative amount. Each call reads the stored
        // balance again, so several lines add up.
        saldoMonedero_ = text::roundHalfEven4(q->value(1).toDouble() + cantidad);
        // Closes the read before the same row is updated.
        q->finish();
        db::execCached(cnn_, text::u8("UPDATE Tbl_App_Monedero SET Cantidad = :s WHERE Id = :id"),
                       {{text::u8("s"), *saldoMonedero_}, {text::u8("id"), id}});
        return id;
    }

    void movimientoDeMonedero(double cantidadProducto, const QString& producto, double abono, const QString& tipo,
                              double precio)
    {
        // Needs moverMonedero to have run first: Saldo is taken from an optional that is empty
        // until then.
        db::InsertRow(cnn_, text::u8("tbl_app_KardexMonedero"),
                      {{"CodigoMonedero", v_.Monedero},
                       {"Nota", nota_},
                       {"Familia", text::u8("NA")},
                       {"CantidadProducto", cantidadProducto},
                       {"Producto", producto},
                       {"CantidadAbonada", text::roundHalfEven4(abono)},
                       {"Tipo", tipo},
                       {"Saldo", *saldoMonedero_},
                       {"PrecioProducto", text::roundHalfEven4(precio)}});
    }

    void renglon(const TLineaVenta& linea)
    {
        // Filled by productoDeLinea, then used for both the line's prices and its stock movement.
        TProducto producto;
        const TProductoDeLinea prod = productoDeLinea(linea.Codigo, producto);
        // Spreads the plan's interest over the lines, as the constructor did with the total: at 12
        // percent a price of 100 becomes 112.
        const double precioBruto = conPlan_ ? linea.PrecioBruto * (1 + interes_) : linea.PrecioBruto;
        // The wallet's share enters as part of the discount, so that the line amounts shrink along
        // with total_. The row's Descuento column still stores the line's own discount.
        const TPartida partida = producto.CalcularPartida(linea.Cantidad, precioBruto, v_.Iva,
                                                          DescuentoConMonedero(participacion_, linea.Descuento));
        // Summed unrounded; totales() rounds once at the end.
        subtotal_ += partida.Subtotal;
        iva_ += partida.IVACantidad;
        ieps_ += partida.IEPSCantidad;
        ish_ += partida.ISHCantidad;
        const bool recarga = linea.Codigo == QLatin1String("-1");
        // A top-up has no product row to give a cost, so its net price is stored as the cost, and
        // the line shows no gain.
        const double costo = recarga ? partida.PrecioNeto : prod.Costo;
        const TMonederoDeLinea monedero = abonoAlMonedero(linea, prod, partida);

        QVariant exAct;
        // With the matching setting on, a pending delivery or a work order moves no stock here.
        // ExAct then just records the stock as read, the product's own plus that of the
        // warehouses, and stays null for an unknown or inactive product.
        if ((sinStockPendiente_ && pendiente_) || (sinStockOrden_ && v_.OrdenId != 0)) {
            if (prod.Encontrado)
                exAct = prod.Existencia + prod.ExistenciaEnAlmacenes;
        } else if (!EsCodigoGenerico(linea.Codigo)) {
            // A line with a negative net price brings goods in: 2 pieces move +2 there, and -2 in
            // a normal sale.
            const double cantidad = partida.PrecioNeto < 0 ? linea.Cantidad : -linea.Cantidad;
            // Raised just around the movement. If that throws, the line lowering it is not
            // reached, and this is how Guardar's message learns that the stock failed.
            enExistencias_ = true;
            if (prod.Leido) {
                exAct = producto.ModExistencia(TTipoMovimiento::ZTVenta, v_.Almacen, cantidad, nota_);
            } else {
                // No product by that number: the stock lookup says why (a code that is no number).
                TProducto stock;
                stock.SelProductoParaGuardarVenta(linea.Codigo);
                exAct = stock.ModExistencia(TTipoMovimiento::ZTVenta, v_.Almacen, cantidad, nota_);
            }
            enExistencias_ = false;
            marcar("4346");
        }

        db::RowValues renglon = RenglonDeKardex(nota_, linea, partida, total_, ahora_);
        // These columns are added to the ones RenglonDeKardex prepares. A pending sale marks the
        // line's whole quantity as still to be delivered. PrecioEspecial is the product's first
        // price plus this line's taxes, whatever price was charged, and Movimiento is filled only
        // on top-ups.
        renglon += db::RowValues{
            {"PendientesEntrega", pendiente_ ? linea.Cantidad : 0.0},
            {"PrecioEspecial", text::roundHalfEven4(prod.Precio1 + partida.IVACantidad +
                                                    partida.IEPSCantidad + partida.ISHCantidad)},
            {"PrecioEspecialSIVA", text::roundHalfEven4(prod.Precio1)},
            {"Descuento", linea.Descuento},
            {"Costo", text::roundHalfEven4(costo)},
            {"Proveedor", prod.Proveedor},
            {"Vendedor", v_.Vendedor},
            {"Comision", text::roundHalfEven4(comision(prod, partida.PrecioNeto, linea.Cantidad))},
            {"Unidad", unidad(prod.UnidadSAT)},
            {"Usuario", usuario_},
            {"Almacen", v_.Almacen},
            {"Tipo", text::u8("Venta")},
            {"ExAct", exAct},
            {"Movimiento", recarga ? QVariant(linea.Movimiento) : QVariant()},
            {"Monedero", monedero.Cantidad},
            {"MonederoId", monedero.Id},
            {"Sincronizado", 0}};
        db::InsertRow(cnn_, text::u8("tbl_app_kardex"), renglon);
    }

    void datosExtras()
    {
        if (v_.ConDatosExtras)
            GuardarDatosExtras(cnn_, nota_, v_.ValoresDatosExtras, v_.LineasDatosExtras);
    }

    void pagoConMonedero()
    {
        marcar("4358");
        // Runs after the lines, so a wallet load in the same sale is already in the balance it
        // draws from.
        moverMonedero(-resumen_.Monedero);
        marcar("4219");
        // The withdrawal belongs to no product, so its quantity and price are 0, and the amount is
        // stored as negative.
        movimientoDeMonedero(0, text::u8("Aplicación de Puntos"), -resumen_.Monedero, text::u8("Retiro"), 0);
    }

    void deposito(int cuenta)
    {
        // Customer 0 is the general public and has no name to look up, so the concept ends after
        // "Cliente:".
        const QString nombre =
            v_.Cliente == 0
                ? QString()
                : db::scalar(cnn_, text::u8("SELECT Nombre FROM tbl_app_clientes WHERE Id = :c"), {{text::u8("c"), v_.Cliente}}).toString();
        marcar("4393");
        products::TMovimientoBancario deposito;
        deposito.Cuenta = cuenta;
        // The part paid from the wallet is not in total_, so it is not deposited either.
        deposito.Cantidad = total_;
        deposito.Concepto = text::u8("Pago Nota No. ") + QString::number(nota_) + text::u8(" Cliente: ") + nombre;
        deposito.Fecha = db::readDateTime(ahora_); // the sale's own moment
        products::RegistrarMovimientoBancario(cnn_, deposito, deposito.Fecha);
    }

    void totales()
    {
        // Rounding the sums instead of each line avoids drift: three taxes of 0.333 add up to
        // 0.999 and give 1.00, while rounding each first would give 0.99.
        db::UpdateRow(cnn_, text::u8("tbl_app_saldos"),
                      {{"SubTotal", text::roundHalfAway2(subtotal_)},
                       {"TotalIVA", text::roundHalfAway2(iva_)},
                       {"TotalIEPS", text::roundHalfAway2(ieps_)},
                       {"TotalISH", text::roundHalfAway2(ish_)}},
                      text::u8("Id = :id"), {{text::u8("id"), nota_}});
        // Only a sale with a wallet card has a wallet balance; the others keep the column's default.
        if (const std::optional<double> saldo = saldoMonedero())
            db::execCached(cnn_, text::u8("UPDATE tbl_app_saldos SET SaldoMonedero = :m WHERE Id = :id"),
                           {{text::u8("m"), *saldo}, {text::u8("id"), nota_}});
    }

    // Empty without a card. Otherwise it is the balance after the last movement, or, if this sale
    // did not move the wallet, the stored one, read once.
    std::optional<double> saldoMonedero()
    {
        if (v_.Monedero.isEmpty())
            return std::nullopt;
        if (!saldoMonedero_)
            saldoMonedero_ = db::scalarCached(cnn_, text::u8("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"),
                                              {{text::u8("c"), v_.Monedero}})
                                 .toDouble();
        return saldoMonedero_;
    }

    // A reference and not a copy: the sale must outlive this object, which it does because Guardar
    // uses the object as a temporary inside one call.
    const TVenta& v_;
    int usuario_;
    core::TDocumentoAbierto& doc_;
    // A copied QSqlDatabase still refers to the same connection, so these statements belong to the
    // document's transaction.
    QSqlDatabase cnn_;
    // One moment for the header, the credit entries, the lines and the deposit.
    QVariant ahora_;
    double limiteEfectivo_ = 0, tipoDeCambio_ = 0;
    bool nube_ = false, idRem_ = false, sinStockPendiente_ = false, sinStockOrden_ = false;
    TResumenDePagos resumen_;
    bool conPlan_ = false, pendiente_ = false;
    // interes_ and participacion_ are fractions, not percents: 12 percent is held as 0.12.
    double interes_ = 0, participacion_ = 0, total_ = 0, adeudo_ = 0;
    double subtotal_ = 0, iva_ = 0, ieps_ = 0, ish_ = 0;
    int nota_ = 0;
    std::optional<double> sobrecomision_;
    std::optional<double> saldoMonedero_;
    QHash<QString, QString> unidades_;
    // The rows as they were before the sale; movements do not update them.
    QHash<int, QSqlRecord> productos_;
    // Refers to a variable in Guardar, so its value survives when an exception destroys this
    // object.
    bool& enExistencias_;
};

// Added to the end of each failure message; it stays true as long as the sale's writes remain
// inside the document.
const char NadaGuardado[] = "La venta no se guardó y no quedó registrado nada de ella, puedes cobrarla de nuevo.";

// The message the system names for the step that failed, and the sentence that nothing of the
// sale was stored (the whole save rolled back). A stock movement names its own failure.
QString MensajeDelPaso(const QString& paso, const QString& detalle, bool enExistencias)
{
    QString mensaje;
    // Tested before the step name, because renglon() sets no mark for the movement itself: the
    // name at that moment is left over from an earlier step.
    if (enExistencias)
        mensaje = text::u8(MensajeErrorExistencias);
    else if (paso == QLatin1String("3923"))
        mensaje = text::u8("Posible error con la base de datos en el post de consecutivo de saldos, por favor reporta este "
                    "error a soporte ZANT México, Gracias!");
    else if (paso == QLatin1String("3925"))
        mensaje = text::u8("Posible error con la base de datos en el post de saldos, por favor reporta este error a soporte "
                    "ZANT México, Gracias!");
    else
        mensaje = text::u8("Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si el "
                    "problema persiste, envía a soporte técnico ZANT una impresión de pantalla sobre este error, "
                    "Gracias! Error: ")
            + paso + text::u8("\nEDatabaseError Error generado en el proceso de venta. Mensaje: ") + detalle;
    return mensaje + text::u8("\n") + text::u8(NadaGuardado);
}

// The sale an earlier save stored under `clave`, as that save would have told it.
TVentaGuardada VentaGuardadaConClave(const QSqlDatabase& cnn, const QString& clave, bool conMonedero)
{
    // The key was written by encabezado() in the same commit as the sale, so finding it means that
    // the whole sale is there.
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, Total, Cambio, SaldoMonedero FROM tbl_app_saldos WHERE ClaveDeGuardado = :clave"),
                           {{"clave", clave}});
    if (!q.next())
        throw EVentaNoGuardada(text::u8("No se encontró la venta guardada."), QString());
    // Total and change are the stored ones, so on a credit sale the change is the debt, as
    // cambio() returns it. The wallet balance is left empty for a sale without a card, as Escribir
    // does.
    TVentaGuardada guardada{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), std::nullopt};
    if (conMonedero)
        guardada.SaldoMonedero = q.value(3).toDouble();
    return guardada;
}

} // namespace

GuardadoVenta::GuardadoVenta(int usuario, TReconexion reconectar)
    : usuario_(usuario)
    , reconectar_(std::move(reconectar))
{
}

// An uncertain earlier attempt is checked first and, if it went through, its result is returned
// without writing again. The message, the key and the reconnection must be set before
// GuardarDocumento receives them.
TVentaGuardada GuardadoVenta::Guardar(const TVenta& venta, const QString& clave, bool incierto) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Intentos = IntentosSiOcupada;
    // Shared by reference between the message below and each Escritura, so that the message sees
    // its value at the time of the failure.
    bool enExistencias = false;
    guardado.Mensaje = [&enExistencias](const QString& paso, const QString& detalle) {
        return MensajeDelPaso(paso, detalle, enExistencias);
    };
    // Must name the same table and column that encabezado() fills with the document's key;
    // otherwise a stored sale could not be found again.
    guardado.Clave = core::TClaveDeGuardado{text::u8("tbl_app_saldos"), text::u8("ClaveDeGuardado")};
    // Set only when the caller gave a way to reconnect. Its false result becomes an exception,
    // which ends the save with a message that nothing was stored.
    if (reconectar_)
        guardado.Reconectar = [this] {
            if (!reconectar_())
                throw EVentaNoGuardada(text::u8("Hubo un error en la conexión, y no se pudo recuperar\n") + text::u8(NadaGuardado),
                                       QString());
        };
    // Skipping this after an attempt of unknown outcome could store the same sale twice. An empty
    // key identifies no sale, so it goes straight to a normal save.
    if (incierto && !clave.isEmpty() && core::GuardadoConClave(guardado, clave))
        return VentaGuardadaConClave(guardado.Conexion, clave, !venta.Monedero.isEmpty());
    guardado.ClaveAnterior = clave;
    // Builds a new Escritura on each run, so sums, balances and products read in a failed attempt
    // are not carried into the next.
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        return Escritura(venta, usuario_, documento, enExistencias).Escribir();
    });
}

} // namespace zant::sales
