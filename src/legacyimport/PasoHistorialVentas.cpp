/*
 * Describes the tables of a version-6 sales history as data and supplies the two pieces of work
 * that plain column copying cannot do. Shared field lists are joined into one list per kind of
 * header or line, and TablasDeHistorialVentas turns them into descriptors in copying order. It is
 * given no database: the invoices' descriptor carries FijarContadoresDeFacturas to run once they
 * are copied, and the top-up answers' descriptor carries MomentoDeRespuestaDeRecarga as the
 * calculation of one field. Both report input they cannot use by throwing.
 */
#include "legacyimport/PasoHistorialVentas.h"

#include "credit/ReglasCredito.h"
#include "platform/db/DbError.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "products/ConvencionesCatalogo.h"

#include <QDateTime>

#include <optional>

namespace zant::legacyimport {

namespace historial_ventas {

using products::TConsecutivo;

// Names a counter by its kind alone and leaves the column name at its default. Counters known by a
// column are written out instead, as kind 0 with the name, like the one for Notas.
TContadorDeTabla ContadorDeClase(TConsecutivo clase)
{
    return {static_cast<int>(clase)};
}

// The fields every sale-like header begins with.
const QStringList EncabezadoDeVenta = {
    "Id",  "Total",   "Fecha",   "Tipo",    "Descuento", "Efectivo", "Cambio", "Factura",
    "Iva", "Credito", "TipoIva", "Cliente", "Vendedor",  "Tarjeta",  "Cheque", "EfectivoPagado"};
// After the common fields: the invoicing and payment details of a note.
const QStringList FacturaYPagoDeVenta = {"Usuario",       "Corte",       "FechaFactura",
                                         "InfoDescuento", "InfoExtra",   "ClienteFactura",
                                         "Dolares",       "TipoDeCambio"};
// The 16 common fields, the 8 of invoicing and payment and 13 more make 37. These lists are
// namespace constants built in the order they are written, so each must stay below the lists it
// joins; moved above them, it would read lists not yet constructed.
const QStringList Nota =
    EncabezadoDeVenta + FacturaYPagoDeVenta +
    QStringList{"Cuenta",        "MetodoPago", "Apartado", "SaldoActual",   "SaldoAnterior",
                "Mercadotecnia", "Almacen",    "Monedero", "SaldoMonedero", "SubTotal",
                "TotalIVA",      "TotalIEPS",  "TotalISH"};
// Added to the complete header of cancelled notes, cancelled delivery notes and cancelled
// invoices. A field added to Nota or Remision therefore reaches the cancelled tables too and must
// exist there.
const QStringList Cancelacion = {"FechaCancelacion", "UsuarioCancelacion"};
// The 24 shared fields plus two, 26 in all. The tax totals, wallet and balance fields that end
// Nota are not part of a delivery note.
const QStringList Remision =
    EncabezadoDeVenta + FacturaYPagoDeVenta + QStringList{"Activa", "Nota"};

// The fields every sale-like line begins with.
const QStringList RenglonDeVenta = {
    "Codigo",     "Nombre",   "Precio",  "Cantidad",       "Subtotal", "Total",     "Fecha",
    "Tipo",       "Saldo",    "Costo",   "PrecioEspecial", "Vendedor", "Proveedor", "Iva",
    "PrecioSIVA", "TotalIVA", "Usuario", "Corte",          "Comision"};
// 21 fields: the 19 of a sale line, then Unidad at index 19 and ExAct at index 20.
// RenglonDeDevolucionInv cuts this list by position, so adding or moving a field here changes what
// that cut keeps.
const QStringList RenglonDeInventario = RenglonDeVenta + QStringList{"Unidad", "ExAct"};
// Shared by the delivery note and layaway lines. The note and return lines name the same five
// fields themselves, mixed with the wallet fields, so a change here does not reach them.
const QStringList Impuestos = {"IEPS", "TotalIEPS", "ISH", "TotalISH", "SubTotalIVA"};
// 21 + 8 = 29 fields. The cancelled lines kept for inventory use this list directly and
// RenglonDeNota extends it, so a field added here goes to three tables.
const QStringList RenglonDeNotaInv =
    RenglonDeInventario + QStringList{"Almacen",    "IEPS", "TotalIEPS", "Monedero",
                                      "MonederoId", "ISH",  "TotalISH",  "SubTotalIVA"};
// Four fields more than the inventory lines, 33 in all. Sold lines and cancelled lines share this
// list, so both tables need every column in it.
const QStringList RenglonDeNota = RenglonDeNotaInv + QStringList{"Movimiento", "PendientesEntrega",
                                                                 "Descuento", "PrecioEspecialSIVA"};
// Built on RenglonDeVenta and not on RenglonDeInventario, so these lines carry neither Unidad nor
// ExAct: 19 + 5 + 1 = 25 fields.
const QStringList RenglonDeRemision = RenglonDeVenta + Impuestos + QStringList{"Descuento"};
// 21 + 5 = 26 fields, for layaway lines and cancelled layaway lines. The inventory copy of the
// cancelled ones takes the bare RenglonDeInventario, without the taxes.
const QStringList RenglonDeApartado = RenglonDeInventario + Impuestos;
// mid(0, 20) keeps indexes 0 to 19, Codigo to Unidad, and drops ExAct, which returns after
// FechaDevolucion: 20 + 2 = 22 fields. The 20 must follow the lists above: with one more field in
// RenglonDeVenta, Unidad would be lost, and with one fewer, ExAct would appear twice.
const QStringList RenglonDeDevolucionInv =
    RenglonDeInventario.mid(0, 20) + QStringList{"FechaDevolucion", "ExAct"};
// 34 fields: the 33 of RenglonDeNota and FechaDevolucion, in a different order. They are spelled
// out here, so a field added to RenglonDeNota does not reach the returns by itself.
const QStringList RenglonDeDevolucion =
    RenglonDeDevolucionInv + QStringList{"Almacen",           "IEPS",        "TotalIEPS",
                                         "Monedero",          "MonederoId",  "ISH",
                                         "TotalISH",          "SubTotalIVA", "Movimiento",
                                         "PendientesEntrega", "Descuento",   "PrecioEspecialSIVA"};
// The seven fields common to both delivery tables. Each table adds one of its own: Cliente for the
// delivery lines, ExAct for their inventory copy.
const QStringList EntregaDeMercancia = {"Saldo", "KardexId", "Cantidad", "Producto",
                                        "Fecha", "Usuario",  "IdProd"};

// A time as the workstation writes it (its long time: hours, minutes and optionally seconds).
std::optional<QTime> HoraDeTexto(const QString& texto)
{
    // Splits on the workstation's own separator and not on a fixed colon, so a time written under
    // another setting is not recognised. Where the separator is a colon, "14:05" gives two parts
    // and "14:05:09" three.
    const QStringList partes = texto.trimmed().split(text::workstationLocale().timeSeparator);
    // The upper bound also keeps the loop inside numeros, which has room for three. A lone "14" is
    // refused, not read as an hour.
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    // The zeros supply the seconds when the text has none: "14:05" reads as 14:05:00.
    int numeros[3] = {0, 0, 0};
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        // toInt accepts the whole part or fails, so "05 PM", or the empty part after a trailing
        // separator, makes the entire time unreadable. Blanks around a number are tolerated.
        numeros[i] = partes.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QTime hora(numeros[0], numeros[1], numeros[2]);
    // The ranges are left to QTime: 24:00, 12:60 or a negative part gives an invalid time, which
    // becomes no result here.
    if (!hora.isValid())
        return std::nullopt;
    return hora;
}

// StrToDateTime: the workstation's short date, then optionally its time after a blank.
QDateTime MomentoDeTexto(const QString& texto)
{
    // Trimmed before the search, so that a blank in front is not taken for the one between date
    // and time.
    const QString limpio = text::Trim(texto);
    // The first blank ends the date, so the short date itself cannot contain one. In "31/12/2020
    // 14:05" it is at index 10: the left 10 characters are the date and the time starts at 11.
    // With a date alone the index is -1.
    const qsizetype blanco = limpio.indexOf(u' ');
    const std::optional<QDate> fecha =
        credit::LeerFechaCorta(blanco < 0 ? limpio : limpio.left(blanco));
    // A text with no time means midnight, while a time that cannot be read leaves hora empty and
    // fails below. Extra blanks before the time do no harm, because HoraDeTexto trims what it
    // gets.
    const std::optional<QTime> hora =
        blanco < 0 ? std::optional<QTime>(QTime(0, 0)) : HoraDeTexto(limpio.mid(blanco + 1));
    // One unreadable half rejects the whole text; a good date is not kept with a bad time. The
    // message quotes the text as received, before trimming.
    if (!fecha || !hora)
        throw text::EConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(texto).toStdString());
    // Past the check both optionals hold a value. With no zone given, Qt takes the moment as local
    // time.
    return QDateTime(*fecha, *hora);
}

// The counter row of the source that names the next invoice or payment receipt folio.
db::AccessRow ContadorDeLaFuente(const TContextoDeCopia& c, const QString& tabla,
                                 const db::AccessRowFilter& fila, const QString& nombre)
{
    // A missing row shows up as an empty result, and the check below turns that into an error so
    // that no counter is set from a value that was not found.
    const QVector<db::AccessRow> filas = c.Fuente.Leer(tabla, {}, fila);
    if (filas.isEmpty()) {
        throw db::DbError(
            QStringLiteral("No se encontró el consecutivo %1 en la base de datos que se importa, "
                           "por favor verifícala, gracias!")
                .arg(nombre));
    }
    // When several rows come back, the first decides and the rest are ignored. The invoice counter
    // depends on this, since its call passes an empty filter.
    return filas.first();
}

} // namespace historial_ventas

// The two counters are stored differently in the source. The invoice number is a column of
// Tbl_app_Consecutivos; the payment receipt folio is the Consecutivo of the row in
// Tbl_app_Consecutivos2 whose Id is its kind. Each is read through ContadorDeLaFuente and set in
// the destination with FijarContador.
void FijarContadoresDeFacturas(const TContextoDeCopia& c)
{
    using namespace historial_ventas;
    // One name serves three uses: the error text, the column read from the source row and the
    // counter set in the destination.
    const QString columna = QStringLiteral("FacturaConsecutivo");
    const db::AccessRow facturas = ContadorDeLaFuente(c, QStringLiteral("Tbl_app_Consecutivos"), {},
                                                      QStringLiteral("de ") + columna);
    // A source value of 120 sets the counter to 121. An empty value converts to 0 and so gives 1.
    FijarContador(c.Destino, {0, columna}, facturas.value(columna).toLongLong() + 1);
    // This number is both the Id looked up in the source and the kind set in the destination, so
    // both databases must number the counter alike.
    const int clase = static_cast<int>(TConsecutivo::ConsecutivoFolioPagosCFDI);
    const db::AccessRow pagos = ContadorDeLaFuente(
        c, QStringLiteral("Tbl_app_Consecutivos2"),
        [clase](const db::AccessRow& fila) {
            // Id is compared as a 64-bit integer, so the numeric type in which the source delivers
            // it does not matter.
            return fila.value(QStringLiteral("Id")).toLongLong() == clase;
        },
        QString::number(clase));
    // The folio of the payment receipts is the source's own, not one more.
    FijarContador(c.Destino, {clase}, pagos.value(QStringLiteral("Consecutivo")).toLongLong());
}

// Empty values leave early, typed dates are taken directly and everything else goes through its
// text to MomentoDeTexto. The year 1 test and the cut to whole seconds come last, so they apply to
// typed values and parsed texts alike.
QVariant MomentoDeRespuestaDeRecarga(const QVariant& valor)
{
    using namespace historial_ventas;
    // An invalid QVariant counts as null too. An empty string does not, and is caught by the blank
    // test further down.
    if (valor.isNull())
        return {};
    const int tipo = valor.metaType().id();
    QDateTime momento;
    // Typed values skip the text route, so the workstation's date format has no effect on them. A
    // plain QDate becomes midnight of its day.
    if (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate) {
        momento = valor.toDateTime();
    } else {
        // A blank the date-time column cannot hold stays empty instead of failing the answer.
        if (text::Trim(valor.toString()).isEmpty())
            return {};
        // A text that is neither blank nor a date ends here: the EConvertError is not caught and
        // goes on to whoever evaluates the field.
        momento = MomentoDeTexto(valor.toString());
    }
    // The day alone is compared, so the marker is recognised whatever time comes with it.
    if (momento.date() == QDate(1, 1, 1))
        return {};
    // Rebuilding the time from hours, minutes and seconds drops the milliseconds: 14:05:09.750
    // becomes 14:05:09. A zone or offset in the value is not carried over; the same clock reading
    // is kept as local time.
    return QDateTime(momento.date(), QTime(momento.time().hour(), momento.time().minute(),
                                           momento.time().second()));
}

// Three descriptors are prepared first, because they need settings beyond the arguments of
// TablaDeMismosCampos used here, and then take their places in the list. The rest are one call
// each: label, table, caption, fields and, for some headers, a counter.
QList<TDescripcionDeTabla> TablasDeHistorialVentas(TTipoDeFuente tipo)
{
    using namespace historial_ventas;
    // The test names the one kind that is supported, so a kind added to TTipoDeFuente later would
    // also get the empty list until it is handled here.
    if (tipo != TTipoDeFuente::Version6)
        return {};
    using T = TConsecutivo;
    // The notes are counted under the column name Notas and the delivery notes under Remisiones,
    // both with kind 0. The other descriptors here that pass a counter give its kind.
    TDescripcionDeTabla notas =
        TablaDeMismosCampos("--------saldos", "Tbl_App_Saldos", "Importación de ventas", Nota,
                            {0, QStringLiteral("Notas")});
    // Set for the notes alone among the tables of this list. The cancelled notes share the same
    // header fields, Id included, but keep the default.
    notas.SaltarIdRepetido = true;

    // Neither Id nor counter is given. The detail tables Tbl_App_SaldosCFDI and Tbl_App_KardexCFDI
    // carry a Folio column, not an invoice Id, and the numbering is set by the function attached
    // below.
    TDescripcionDeTabla facturas =
        TablaDeMismosCampos("--------cfdis", "Tbl_App_CFDIs", "Importación de facturas",
                            {"Resultado",
                             "MensajeError",
                             "Serie",
                             "Folio",
                             "Fecha",
                             "LeyendaImpresa",
                             "CreditosRestantes",
                             "CFDI",
                             "VersionTimbrado",
                             "UUID",
                             "FechaTimbrado",
                             "SelloCFD",
                             "NumeroDeCertificadoSAT",
                             "SelloSAT",
                             "CadenaOriginalTimbre",
                             "CertificadoEmisor",
                             "LugarExpedicion",
                             "MetodoPago",
                             "Cuenta",
                             "Comentario",
                             "CondicionesDePago",
                             "TipoProceso",
                             "TipoComite",
                             "IdContabilidadNacional",
                             "ClaveEntidad",
                             "Ambito",
                             "IdContabilidadEstatal",
                             "UsoCFDI"});
    // Folio gives the order because Id is not among the copied fields. No other descriptor in this
    // function sets an order.
    facturas.Orden = QStringLiteral("Folio");
    // The function is stored here, not called. It needs the copy context, which is not available
    // while the list is built, so a missing counter row is reported during the import and not at
    // this point.
    facturas.AlTerminar = FijarContadoresDeFacturas;

    // Of these 13 fields, 12 are copied as they stand; TransactionDate is given a calculation in
    // the loop below.
    TDescripcionDeTabla respuestas = TablaDeMismosCampos(
        "--------Historial respuestas recargas", "Tbl_Rec_Respuestas",
        "Importación de historial respuestas recargas",
        {"Movimiento", "ResponseCode", "ResponseMessage", "TransactionId", "TransactionDate",
         "ProviderAuthorization", "LegalInformation", "AditionalInfo1", "AditionalInfo2",
         "AditionalInfo3", "AditionalInfo4", "AditionalInfo5", "AditionalInfo6"});
    // The reference is needed: the calculation must be set on the descriptor's own field and not
    // on a copy. Finding the field by name keeps this independent of its position in the list
    // above.
    for (TCampoCopiado& campo : respuestas.Campos) {
        if (campo.Destino == QLatin1String("TransactionDate")) {
            // The lambda captures nothing, so it stays valid after this function returns and the
            // descriptor has been copied.
            campo.Calculo = [](const db::AccessRow& fila) {
                return MomentoDeRespuestaDeRecarga(fila.value(QStringLiteral("TransactionDate")));
            };
        }
    }

    // The prepared descriptors are copied in here, so later changes to them would have no effect.
    // Links survive because headers keep their Id: a work order 15 stays 15, and so its comments
    // and items, whose Saldo is 15, still find it. Cancelled notes, delivery notes and invoices
    // copy their Id but pass no counter. Field names must match the columns to the letter;
    // "Mensaje Status" contains a blank.
    return {
        notas,
        TablaDeMismosCampos("--------kardex", "Tbl_App_Kardex", "Importación de detalle de ventas",
                            RenglonDeNota),
        TablaDeMismosCampos("--------saldos canceladas", "Tbl_App_SaldosCanceladas",
                            "Importación de ventas canceladas",
                            Nota + Cancelacion + QStringList{"Motivo"}),
        TablaDeMismosCampos("--------kardex canceladas", "Tbl_App_KardexCanceladas",
                            "Importación de detalle de ventas canceladas", RenglonDeNota),
        TablaDeMismosCampos("--------kardex canceladas inv", "Tbl_App_KardexCanceladasInv",
                            "Importación de detalle de ventas canceladas para inventario",
                            RenglonDeNotaInv),
        TablaDeMismosCampos("--------saldos datos extras", "Tbl_App_SaldosDatosExtras",
                            "Importación de datos extras ventas",
                            QStringList{"Nota"} + CamposNumerados(QStringLiteral("Campo"), 1, 25) +
                                QStringList{"ProductoNom", "ProductoCant"}),
        TablaDeMismosCampos("--------saldos remisiones", "Tbl_App_SaldosRemisiones",
                            "Importación de remisiones", Remision,
                            {0, QStringLiteral("Remisiones")}),
        TablaDeMismosCampos("--------saldos remisiones canceladas",
                            "Tbl_App_SaldosRemisionesCanceladas",
                            "Importación de remisiones canceladas", Remision + Cancelacion),
        TablaDeMismosCampos("--------kardexremisiones", "Tbl_App_KardexRemisiones",
                            "Importación de detalle de remisiones", RenglonDeRemision),
        TablaDeMismosCampos("--------kardexremisionescanceladas",
                            "Tbl_App_KardexRemisionesCanceladas",
                            "Importación de detalle de remisiones canceladas", RenglonDeRemision),
        TablaDeMismosCampos("--------kardexretiros", "Tbl_App_KardexRetiros",
                            "Importación de detalle de retiros",
                            {"Fecha", "Cantidad", "Responsable", "Motivo", "Usuario", "Corte"}),
        TablaDeMismosCampos(
            "--------apartados", "Tbl_App_SaldosApartados", "Importación de apartados",
            EncabezadoDeVenta + QStringList{"Usuario", "Corte", "Abonado", "Cancelado",
                                            "InfoDescuento", "InfoExtra", "ClienteFactura",
                                            "Dolares", "TipoDeCambio", "Cuenta", "MetodoPago",
                                            "FechaVencimiento", "Almacen"},
            ContadorDeClase(T::ConsecutivoApartados)),
        TablaDeMismosCampos(
            "--------saldos pagos apartados", "Tbl_App_SaldosPagosApartados",
            "Importación de pagos apartados",
            {"Id",       "Total",    "Fecha",    "Tipo",           "Descuento", "Efectivo",
             "Cambio",   "Apartado", "Iva",      "Credito",        "TipoIva",   "Cliente",
             "Vendedor", "Tarjeta",  "Cheque",   "EfectivoPagado", "Usuario",   "Corte",
             "Abonado",  "Nota",     "Cancelado"},
            ContadorDeClase(T::ConsecutivoPagosApartados)),
        TablaDeMismosCampos("--------kardex apartados", "Tbl_App_KardexApartados",
                            "Importación de detalle de apartados", RenglonDeApartado),
        TablaDeMismosCampos("--------kardex apartados cancelados",
                            "Tbl_App_KardexApartadosCancelados",
                            "Importación de detalle de apartados cancelados", RenglonDeApartado),
        TablaDeMismosCampos(
            "--------kardex apartados cancelados inv", "Tbl_App_KardexApartadosCanceladosInv",
            "Importación de detalle de inventarios de apartados cancelados", RenglonDeInventario),
        TablaDeMismosCampos("--------cambios", "Tbl_App_SaldosCambios", "Importación de cambios",
                            EncabezadoDeVenta + FacturaYPagoDeVenta +
                                QStringList{"Cuenta", "MetodoPago"},
                            ContadorDeClase(T::ConsecutivoCambios)),
        TablaDeMismosCampos("--------kardex cambios", "Tbl_App_KardexCambios",
                            "Importación de detalle de cambios", RenglonDeInventario),
        facturas,
        TablaDeMismosCampos(
            "--------saldos cfdi", "Tbl_App_SaldosCFDI", "Importación de detalle principal cfdi",
            {"Folio", "Cliente", "Subtotal", "IVA", "Total", "TotalConLetra", "ImpuestoNombre",
             "DescuentoAplicado", "IVARetenido", "IEPS", "ISH", "TasaISH", "ISRRetenido",
             "TasaISRRetenido", "TasaIVARetenido", "RFCCliente"}),
        TablaDeMismosCampos("--------Tbl_App_SaldosCFDIPagos", "Tbl_App_SaldosCFDIPagos",
                            "Importación de detalle principal cfdi pagos",
                            {"Id", "Folio", "Cliente", "RFCCliente"},
                            ContadorDeClase(T::ConsecutivoPagosCFDI)),
        TablaDeMismosCampos("--------saldos cfdi canceladas", "Tbl_App_SaldosFacturasCanceladas",
                            "Importación de facturas canceladas", Nota + Cancelacion),
        TablaDeMismosCampos("--------kardex cfdi", "Tbl_App_KardexCFDI",
                            "Importación de detalle de productos de facturas",
                            {"Folio", "Cantidad", "Descripcion", "PUnitario", "Importe", "Unidad",
                             "Codigo", "ClaveUnidad", "ClaveSAT", "NoIdentificacion", "IVA",
                             "IEPS"}),
        TablaDeMismosCampos("--------Tbl_App_KardexCFDIPagos", "Tbl_App_KardexCFDIPagos",
                            "Importación de detalle Tbl_App_KardexCFDIPagos",
                            {"Saldo",
                             "IdDocumento",
                             "Cantidad",
                             "Serie",
                             "Descripcion",
                             "Folio",
                             "MonedaDR",
                             "PUnitario",
                             "Importe",
                             "TipoCambioDR",
                             "MetodoDePagoDR",
                             "Unidad",
                             "Codigo",
                             "NumParcialidad",
                             "ClaveUnidad",
                             "ImpSaldoAnt",
                             "ClaveSAT",
                             "ImpPago",
                             "ImpSaldoInsoluto",
                             "NoIdentificacion",
                             "FechaPago",
                             "IVA",
                             "FormaDePagoP",
                             "IEPS",
                             "MonedaP",
                             "TipoCambioP",
                             "Monto",
                             "NumOperacion",
                             "RfcEmisorCtaOrd",
                             "NomBancoOrdExt",
                             "CtaOrdenante",
                             "RfcEmisorCtaBen",
                             "CtaBeneficiario",
                             "TipoCadPago",
                             "CertPago",
                             "CadPago",
                             "SelloPago"}),
        TablaDeMismosCampos("--------saldos cotizaciones", "Tbl_App_SaldosCotizaciones",
                            "Importación de cotizaciones",
                            EncabezadoDeVenta + QStringList{"Nombre"},
                            ContadorDeClase(T::ConsecutivoCotizaciones)),
        TablaDeMismosCampos("--------kardexcotizaciones", "Tbl_App_KardexCotizaciones",
                            "Importación de detalle de cotizaciones",
                            RenglonDeVenta + QStringList{"Descuento"}),
        TablaDeMismosCampos("--------comentarios cot", "Tbl_App_ComentariosCot",
                            "Importación de comentarios cotizaciones",
                            {"Cotizacion", "Comentario", "Fecha", "Usuario"}),
        TablaDeMismosCampos("--------Corte de Caja", "Tbl_App_CorteDeCaja",
                            "Importación de cortes de caja",
                            {"Fecha", "Efectivo", "Tarjeta", "Cheques", "SaldoInicial", "Usuario",
                             "Corte", "Dolares", "TipoDeCambio"}),
        TablaDeMismosCampos("--------Creditos", "Tbl_App_Credito", "Importación de creditos",
                            {"Id", "Cliente", "Cantidad", "Documento", "Fecha", "Pagado",
                             "FechaVencimiento", "Saldo", "Status", "Usuario", "Corte",
                             "FechaLiquidacion"},
                            ContadorDeClase(T::ConsecutivoCredito)),
        TablaDeMismosCampos("-------- saldos credito", "Tbl_App_SaldosCredito",
                            "Importación de detalle principal créditos",
                            {"Id", "Fecha", "Cantidad", "Cliente", "Usuario", "Corte", "InfoExtra",
                             "Factura", "FechaFactura", "FormaDePago", "CuentaOrdenante",
                             "RFCEmisorCuentaOrdenante", "NombreBancoOrdenante", "NoOperacion",
                             "Referencia", "CuentaBeneficiaria", "RFCBancoCuentaBeneficiaria"},
                            ContadorDeClase(T::ConsecutivoPagosCredito)),
        TablaDeMismosCampos("--------kardexcredito", "Tbl_App_KardexCredito",
                            "Importación de detalle pagos creditos",
                            {"Credito", "Cantidad", "Fecha", "Saldo", "Documento", "Status",
                             "Cliente", "Efectivo", "Tarjeta", "Cheque", "Usuario", "Corte",
                             "TipoPago", "Referencia", "SaldoAnterior", "SaldoActual"}),
        TablaDeMismosCampos("--------ORdenesDeTrabajo", "Tbl_App_OrdenesDeTrabajo",
                            "Importación de ordenes de trabajo",
                            QStringList{"Id", "Fecha", "FechaVencimiento", "Cliente", "Status"} +
                                CamposNumerados(QStringLiteral("Dato"), 1, 20) +
                                QStringList{"Nota", "Usuario"},
                            ContadorDeClase(T::ConsecutivoOrdenesDeTrabajo)),
        TablaDeMismosCampos("--------Ordenes de Trabajo Campos", "Tbl_App_OrdenesDeTrabajo_Campos",
                            "Importación de campos de ordenes de trabajo",
                            CamposNumerados(QStringLiteral("Campo"), 1, 20) +
                                QStringList{"CamposAMostrar"}),
        TablaDeMismosCampos("--------Ordenes de Trabajo Comentarios",
                            "Tbl_App_OrdenesDeTrabajo_Comentarios",
                            "Importación de comentarios de ordenes de trabajo",
                            {"Saldo", "Comentario", "Fecha", "Usuario"}),
        TablaDeMismosCampos("--------Ordenes de Trabajo Conceptos",
                            "Tbl_App_OrdenesDeTrabajo_Conceptos",
                            "Importación de conceptos de ordenes de trabajo",
                            {"Saldo", "Codigo", "Nombre", "Cantidad", "Precio", "Subtotal",
                             "PrecioSIVA", "Descuento", "Total", "Almacen"}),
        TablaDeMismosCampos("--------kardexdevoluciones", "Tbl_App_KardexDevoluciones",
                            "Importación de detalle de devoluciones", RenglonDeDevolucion),
        TablaDeMismosCampos("--------kardexdevolucionesinv", "Tbl_App_KardexDevolucionesInv",
                            "Importación de detalle de devoluciones inventario",
                            RenglonDeDevolucionInv),
        TablaDeMismosCampos("--------entrega mercancía", "Tbl_App_SaldosEntregaMercancia",
                            "Importación de entrega de mercancía", {"Id", "Nota", "Fecha"},
                            ContadorDeClase(T::ConsecutivoEntregasMercancia)),
        TablaDeMismosCampos("--------kardexentregamercancia", "Tbl_App_KardexEntregaMercancia",
                            "Importación de detalle de entrega de mercancía",
                            EntregaDeMercancia + QStringList{"Cliente"}),
        TablaDeMismosCampos("--------kardexentregamercanciainv",
                            "Tbl_App_KardexEntregaMercanciaInv",
                            "Importación de detalle de entrega de mercancía en inventarios",
                            EntregaDeMercancia + QStringList{"ExAct"}),
        TablaDeMismosCampos("--------Monedero", "Tbl_App_Monedero", "Importación de monedero",
                            {"CodigoMonedero", "Cantidad", "Cliente"}),
        TablaDeMismosCampos("--------kardexMonedero", "Tbl_App_KardexMonedero",
                            "Importación de detalle de monedero",
                            {"CodigoMonedero", "Nota", "Familia", "CantidadProducto", "Producto",
                             "CantidadAbonada", "Tipo", "Saldo", "PrecioProducto"}),
        TablaDeMismosCampos(
            "--------movimientos", "Tbl_App_Movimientos", "Importación de movimientos productos",
            {"Tipo_Movimiento", "Cliente", "Producto", "Precio", "Fecha", "Remision"}),
        TablaDeMismosCampos("--------saldos ofertas", "Tbl_App_SaldosOfertas",
                            "Importación de configuracion ofertas",
                            {"Id", "FechaInicio", "FechaFinal", "TipoDescuento", "Descuento",
                             "Cantidad", "Prioridad"},
                            ContadorDeClase(T::ConsecutivoOfertas)),
        TablaDeMismosCampos("--------KardexOfertas", "Tbl_App_KardexOfertas",
                            "Importación de detalle de ofertas", {"Saldo", "Producto", "Cantidad"}),
        TablaDeMismosCampos("--------Historial Pagos recargas", "Tbl_Rec_HistorialPagos",
                            "Importación de historial pagos recargas",
                            {"Monto", "Banco", "Folio", "Fecha", "MetodoPago", "Cuenta",
                             "Proveedor", "ProveedorDesc", "Status", "Mensaje Status"}),
        TablaDeMismosCampos("--------Historial movimientos recargas", "Tbl_Rec_Movimientos",
                            "Importación de historial recargas",
                            {"IdProducto", "Servicio", "Monto", "Referencia1", "Referencia2",
                             "Referencia3", "Nota", "Nombre", "Status", "Usuario"}),
        respuestas,
    };
}

} // namespace zant::legacyimport
