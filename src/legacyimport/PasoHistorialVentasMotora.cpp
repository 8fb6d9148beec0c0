/*
 * Describes how the sales tables of an auto-parts source are copied and hands the list to
 * CopiarTablas. Most columns are taken over by name; the rest are a constant, a computed subtotal
 * or a value found in a TBusquedasDeRenglonesMotora. Each line table shares one such look-up
 * object between its column functions and its AntesDeLeer hook. The hook has to fill the object
 * before the first row is converted, because the columns are described while it is still empty.
 */
#include "legacyimport/PasoHistorialVentasMotora.h"

#include "legacyimport/PasoHistorialVentas.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/db/DbError.h"
#include "platform/text/Delphi.h"

#include <QHash>
#include <QMetaType>

#include <memory>
#include <optional>

namespace zant::legacyimport {

namespace {

// Read for two purposes: as the source of the sale notes themselves and, in LeerTotales, as the
// map of totals for both sale lines and cancelled lines.
const QString TablaDeNotasMotora = QStringLiteral("TblCtrl_SaldosVentas");

int ClaseDeMotora(products::TConsecutivo clase)
{
    return static_cast<int>(clase);
}

// A number of the source row as the previous version read it: null is 0, a text is read as a
// number (and fails the row when it is none).
double NumeroDelRenglonMotora(const db::AccessRow& fila, const QString& campo)
{
    const QVariant& valor = fila.value(campo);
    if (valor.isNull())
        return 0;
    if (valor.metaType().id() == QMetaType::QString)
        return text::StrToFloat(valor.toString());
    return valor.toDouble();
}

// The look-ups of one line table, built from the source before its rows are read: the products
// by code and, for sale lines, the notes' totals by number. What cannot be read is remembered, so
// every line fails with it without reading the source again.
class TBusquedasDeRenglonesMotora
{
public:
    explicit TBusquedasDeRenglonesMotora(bool conTotales)
        : conTotales_(conTotales)
    {
    }

    // Runs from the AntesDeLeer hook of the table that owns these look-ups. It refills the
    // existing objects rather than replacing them, since the column functions already hold
    // pointers to them.
    void Leer(const TFuenteDeImportacion& fuente)
    {
        productos_->Leer(fuente);
        if (conTotales_)
            LeerTotales(fuente);
    }

    std::shared_ptr<const TProductosDeRenglones> Productos() const { return productos_; }

    // The total of the note that the line's `Saldo` points to. A null or non-numeric `Saldo` and a
    // number without a note all give a null total, so the line is still copied; only a failed read
    // of the notes throws.
    QVariant TotalDeNota(const db::AccessRow& renglon) const
    {
        if (!errorDeTotales_.isEmpty())
            throw db::DbError(errorDeTotales_);
        const QVariant& saldo = renglon.value(QStringLiteral("Saldo"));
        bool esNumero = false;
        // A null `Saldo` never reaches toLongLong, so esNumero stays false and the line gets a
        // null total instead of the total of a note numbered 0.
        const qint64 nota = saldo.isNull() ? 0 : saldo.toLongLong(&esNumero);
        if (!esNumero)
            return {};
        const auto total = totales_.constFind(nota);
        return total == totales_.cend() ? QVariant() : *total;
    }

private:
    // The first note of each number, as a search by number found it there.
    void LeerTotales(const TFuenteDeImportacion& fuente)
    {
        // Both results of an earlier read are dropped first, since the hook can run again when the
        // table is retried; an old error left here would fail every line of a good second read.
        totales_.clear();
        errorDeTotales_.clear();
        try {
            const QVector<db::AccessRow> notas = fuente.Leer(TablaDeNotasMotora, {}, {});
            totales_.reserve(notas.size());
            for (const db::AccessRow& nota : notas) {
                const qint64 id = nota.value(QStringLiteral("Id")).toLongLong();
                // The first row wins: with two notes numbered 7 and totals of 100 and 250, lines
                // of note 7 carry 100. A plain insert would keep the last one instead.
                if (!totales_.contains(id))
                    totales_.insert(id, nota.value(QStringLiteral("Total")));
            }
        } catch (const db::DbError& e) {
            // A passing refusal is tried again with the table; anything else fails every line.
            if (e.transient())
                throw;
            errorDeTotales_ = e.message();
        }
    }

    // False for quotation lines, which have no total column; the notes are then not read at all,
    // so a failure there cannot affect them.
    bool conTotales_;
    // Created with the object and never reassigned: Productos() hands this pointer to the column
    // descriptions before Leer has run, and they see the products only because the same map is
    // filled in place.
    std::shared_ptr<TProductosDeRenglones> productos_ = std::make_shared<TProductosDeRenglones>();
    QHash<qint64, QVariant> totales_;
    // Empty as long as the totals could be read. Otherwise it holds the message that TotalDeNota
    // throws again for each line.
    QString errorDeTotales_;
};

using BusquedasMotora = std::shared_ptr<TBusquedasDeRenglonesMotora>;

// A column with no source name and a fixed value, so whatever `Tipo` the source row holds is not
// looked at.
TCampoCopiado TipoVentaMotora()
{
    return {QStringLiteral("Tipo"), {}, QVariant(QStringLiteral("Venta"))};
}

// The product of the line: its number as `Codigo`, the part's name as `Nombre`; both null when
// the code names no product.
QList<TCampoCopiado> CamposDelProductoMotora(const BusquedasMotora& busquedas)
{
    // `Producto` is the source column that holds the product's code, the key of the search.
    return CamposDelProducto(busquedas->Productos(), QStringLiteral("Producto"));
}

// The columns shared by sale notes and cancelled notes; the cancelled table appends its two own
// columns to this list, so a change here reaches both tables.
QList<TCampoCopiado> CamposDeNotasMotora()
{
    QList<TCampoCopiado> campos = MismosCampos({"Id", "Total", "Fecha"});
    campos.append(TipoVentaMotora());
    campos += MismosCampos({"Efectivo", "Cambio", "Factura", "Iva", "Credito", "TipoIva", "Cliente",
                            "Vendedor", "Tarjeta", "Cheque", "EfectivoPagado", "Usuario",
                            "FechaFactura", "ClienteFactura", "SubTotal", "TotalIVA"});
    return campos;
}

// Sale lines and cancelled lines alike; both take their note's total from the notes (a line of a
// note that is only among the cancelled ones has none).
QList<TCampoCopiado> CamposDeRenglonesDeVentaMotora(const BusquedasMotora& busquedas)
{
    QList<TCampoCopiado> campos = CamposDelProductoMotora(busquedas);
    campos += MismosCampos({"Precio", "Cantidad"});
    // Worked out from the row, not copied. Null cells count as 0, so a line without a price gets a
    // subtotal of 0, while text that is no number makes the line fail.
    campos.append({QStringLiteral("Subtotal"), {}, {}, [](const db::AccessRow& r) {
                       return QVariant(SubtotalDeRenglonMotora(
                           NumeroDelRenglonMotora(r, QStringLiteral("Cantidad")),
                           NumeroDelRenglonMotora(r, QStringLiteral("Precio"))));
                   }});
    // The function keeps its own shared pointer, so the look-ups live as long as the table
    // description does, well after the function that built them has returned.
    campos.append({QStringLiteral("Total"), {}, {}, [busquedas](const db::AccessRow& r) {
                       return busquedas->TotalDeNota(r);
                   }});
    campos += MismosCampos({"Fecha"});
    campos.append(TipoVentaMotora());
    campos += MismosCampos({"Saldo", "Costo", "Vendedor", "Iva", "PrecioSIVA", "TotalIVA",
                            "Usuario", "Comision", "SubTotalIVA"});
    return campos;
}

TDescripcionDeTabla TablaDeHistorialMotora(const char* destino, const char* origen,
                                           const char* caption, QList<TCampoCopiado> campos,
                                           TContadorDeTabla contador = {})
{
    // Filled by position: an empty label, the destination, the caption, the columns and the source
    // table. The counter is set by name afterwards, which leaves the members in between at their
    // defaults.
    TDescripcionDeTabla tabla{QString(), QString::fromUtf8(destino), QString::fromUtf8(caption),
                              std::move(campos), QString::fromUtf8(origen)};
    tabla.Contador = std::move(contador);
    return tabla;
}

// A line table whose look-ups are read from the source before its rows.
TDescripcionDeTabla TablaDeRenglonesMotora(const char* destino, const char* origen, const char* caption,
                                           const BusquedasMotora& busquedas, QList<TCampoCopiado> campos)
{
    TDescripcionDeTabla tabla = TablaDeHistorialMotora(destino, origen, caption, std::move(campos));
    // Must capture the same object the column functions were built with. With another one, the
    // columns would search maps that are never filled.
    tabla.AntesDeLeer = [busquedas](const TContextoDeCopia& c) { busquedas->Leer(c.Fuente); };
    return tabla;
}

} // namespace

double SubtotalDeRenglonMotora(double cantidad, double precio)
{
    // The rounding is done by the text format: 4 × 2.349 = 9.396 becomes "9.40" and is read back
    // as 9.4.
    return text::StrToFloat(text::FormatFloat(QStringLiteral("0.00"), cantidad * precio));
}

QList<TDescripcionDeTabla> TablasDeHistorialVentasMotora()
{
    using products::TConsecutivo;
    const auto busquedas = [](bool conTotales) {
        return std::make_shared<TBusquedasDeRenglonesMotora>(conTotales);
    };
    // One look-up object per line table, so each table reads the source for itself and an error
    // remembered for one does not carry over to another. Only the quotations go without totals.
    const BusquedasMotora ventas = busquedas(true);
    const BusquedasMotora canceladas = busquedas(true);
    const BusquedasMotora cotizadas = busquedas(false);

    TDescripcionDeTabla notas =
        TablaDeHistorialMotora("Tbl_App_Saldos", "TblCtrl_SaldosVentas", "Importación de ventas",
                               CamposDeNotasMotora(), {0, QStringLiteral("Notas")});
    // Set on the two note tables alone. The source can hold a note number more than once, a case
    // LeerTotales also allows for.
    notas.SaltarIdRepetido = true;

    QList<TCampoCopiado> camposCanceladas = CamposDeNotasMotora();
    camposCanceladas += MismosCampos({"fechaCancelacion", "UsuarioCancelacion"});
    // No counter is given here: the note counter `Notas` is tied to the table of sale notes only.
    TDescripcionDeTabla notasCanceladas =
        TablaDeHistorialMotora("Tbl_App_SaldosCanceladas", "TblCtrl_SaldosVentasCancelaciones",
                               "Importación de cancelaciones ventas", camposCanceladas);
    notasCanceladas.SaltarIdRepetido = true;

    TDescripcionDeTabla facturas = TablaDeHistorialMotora(
        "Tbl_App_CFDIs", "Tbl_App_CFDIs", "Importación de facturas",
        MismosCampos({"Resultado", "MensajeError", "Serie", "Folio", "Fecha", "LeyendaImpresa",
                      "CreditosRestantes", "CFDI", "VersionTimbrado", "UUID", "FechaTimbrado", "SelloCFD",
                      "NumeroDeCertificadoSAT", "SelloSAT", "CadenaOriginalTimbre", "CertificadoEmisor",
                      "LugarExpedicion", "MetodoPago", "Cuenta", "Comentario", "CondicionesDePago",
                      "TipoProceso", "TipoComite", "IdContabilidadNacional", "ClaveEntidad", "Ambito",
                      "IdContabilidadEstatal", "UsoCFDI"}));
    facturas.Orden = QStringLiteral("Folio");
    // Invoices carry no `Id` among their columns and no counter in their description; their
    // counters are left to this function, attached as the table's closing hook.
    facturas.AlTerminar = &FijarContadoresDeFacturas;

    // Quotation lines have neither subtotal, total nor `Tipo`, so they need the product search but
    // not the notes' totals.
    QList<TCampoCopiado> camposCotizados = CamposDelProductoMotora(cotizadas);
    camposCotizados += MismosCampos({"Precio", "Cantidad", "Fecha", "Saldo", "Costo"});

    // Headers stand before their lines: notes, cancellations, invoices, quotations and then
    // credit. Unlike the notes, quotations keep the source's own `Tipo`. Counters go with tables
    // that copy an `Id`; the line tables have none.
    return {
        notas,
        TablaDeRenglonesMotora("Tbl_App_Kardex", "TblCtrl_KardexVentas", "Importación de detalle de ventas",
                               ventas, CamposDeRenglonesDeVentaMotora(ventas)),
        notasCanceladas,
        TablaDeRenglonesMotora("Tbl_App_KardexCanceladas", "TblCtrl_KardexVentasCancelaciones",
                               "Importación de detalle de ventas canceladas", canceladas,
                               CamposDeRenglonesDeVentaMotora(canceladas)),
        facturas,
        TablaDeHistorialMotora("Tbl_App_SaldosCFDI", "Tbl_App_SaldosCFDI", "Importación de detalle principal cfdi",
                               MismosCampos({"Folio", "Cliente", "Subtotal", "IVA", "Total", "TotalConLetra",
                                             "ImpuestoNombre", "DescuentoAplicado", "IVARetenido", "IEPS", "ISH",
                                             "TasaISH", "ISRRetenido", "TasaISRRetenido", "TasaIVARetenido",
                                             "RFCCliente"})),
        TablaDeHistorialMotora("Tbl_App_KardexCFDI", "Tbl_App_KardexCFDI",
                               "Importación de detalle de productos de facturas",
                               MismosCampos({"Folio", "Cantidad", "Descripcion", "PUnitario", "Importe", "Unidad",
                                             "Codigo", "ClaveUnidad", "ClaveSAT", "NoIdentificacion", "IVA",
                                             "IEPS"})),
        TablaDeHistorialMotora("Tbl_App_SaldosCotizaciones", "TblCtrl_SaldosCotizaciones",
                               "Importación de cotizaciones",
                               MismosCampos({"Id", "Total", "Fecha", "Tipo", "Factura", "Credito", "Cliente",
                                             "Nombre"}),
                               {ClaseDeMotora(TConsecutivo::ConsecutivoCotizaciones)}),
        TablaDeRenglonesMotora("Tbl_App_KardexCotizaciones", "TblCtrl_KardexCotizaciones",
                               "Importación de detalle de cotizaciones", cotizadas, camposCotizados),
        TablaDeHistorialMotora("Tbl_App_Credito", "TblCtrl_Credito", "Importación de creditos",
                               MismosCampos({"Id", "Cliente", "Cantidad", "Documento", "Fecha", "Pagado",
                                             "FechaVencimiento", "Saldo", "Status"}),
                               {ClaseDeMotora(TConsecutivo::ConsecutivoCredito)}),
        TablaDeHistorialMotora("Tbl_App_SaldosCredito", "TblCtrl_SaldosCredito",
                               "Importación de detalle principal créditos",
                               MismosCampos({"Id", "Fecha", "Cantidad", "Cliente", "Usuario"}),
                               {ClaseDeMotora(TConsecutivo::ConsecutivoPagosCredito)}),
        TablaDeHistorialMotora("Tbl_App_KardexCredito", "TblCtrl_KardexCredito",
                               "Importación de detalle pagos creditos",
                               MismosCampos({"Credito", "Cantidad", "Fecha", "Saldo", "Documento", "Status",
                                             "Cliente"})),
    };
}

bool ImportarHistorialVentasMotora(const TContextoDeCopia& contexto)
{
    // The list is built anew for each run, so no products, totals or remembered errors pass from
    // one import to the next.
    return CopiarTablas(contexto, TablasDeHistorialVentasMotora());
}

} // namespace zant::legacyimport
