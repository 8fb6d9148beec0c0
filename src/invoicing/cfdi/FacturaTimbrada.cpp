/*
 * Takes a set of sale notes from being claimed to being stored as a stamped invoice. Notes are
 * first claimed in Tbl_App_NotasEnFacturacion, with or without a folio; the rows to insert are
 * prepared before the stamp exists and travel in a TFacturaAGuardar, which can rest as a JSON file
 * in the pending folder. Once Timbrado holds the stamped XML, one save inserts the rows, marks the
 * notes, adds the columns read from the stamp and drops the claims. The folio counter, the claims
 * table and the pending folder are shared between workstations, so claims and files carry the
 * Equipo that made them.
 */
#include "invoicing/cfdi/FacturaTimbrada.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QSysInfo>
#include <QXmlStreamReader>

namespace zant::invoicing {

namespace {


// The columns a pending file may name, per table: the file lies in a shared folder, so nothing
// of it reaches a statement's text unchecked.
const QHash<QString, QSet<QString>>& ColumnasPermitidas()
{
    // Built on first use and then shared. Keys are compared exactly, capitals included, so a
    // column newly produced by FilasDeLaFactura, RenglonKardexCFDI40 or ColumnasDelTimbre must be
    // added here as well, or InsertarFila throws and the invoice is not stored.
    static const QHash<QString, QSet<QString>> columnas{
        {TablaSaldosCFDI,
         {"Folio", "Cliente", "RFCCliente", "Subtotal", "IVA", "Total", "TotalConLetra", "ImpuestoNombre",
          "DescuentoAplicado", "IVARetenido", "TasaIVARetenido", "ISRRetenido", "TasaISRRetenido", "IEPS", "ISH",
          "TasaISH"}},
        {TablaKardexCFDI,
         {"Folio", "Cantidad", "Descripcion", "PUnitario", "Importe", "Unidad", "Codigo", "ClaveUnidad", "ClaveSAT",
          "NoIdentificacion", "IEPS", "IVA"}},
        {QStringLiteral("Tbl_App_CFDIs"),
         {"UsoCFDI", "GlobalPerodicidad", "GlobalMeses", "GlobalAno", "Folio", "Serie", "Fecha", "CFDI",
          "VersionTimbrado", "UUID", "FechaTimbrado", "SelloCFD", "NumeroDeCertificadoSAT", "SelloSAT",
          "CadenaOriginalTimbre", "CertificadoEmisor", "LugarExpedicion", "LeyendaImpresa", "Cuenta", "MetodoPago",
          "Comentario", "CondicionesDePago", "TipoProceso", "TipoComite", "ClaveEntidad", "Ambito",
          "IdContabilidadNacional", "IdContabilidadEstatal", "RegimenReceptor", "NoOperacion",
          "RFCEmisorCuentaOrdenante", "NombreBancoOrdenante", "CuentaOrdenante", "RFCBancoCuentaBeneficiaria",
          "CuentaBeneficiaria"}},
        {QStringLiteral("Tbl_App_KardexCFDIPagos"),
         {"Saldo", "IdDocumento", "Folio", "MonedaDR", "MetodoDePagoDR", "NumParcialidad", "ImpSaldoAnt", "ImpPago",
          "ImpSaldoInsoluto", "FormaDePagoP", "FechaPago"}},
    };
    return columnas;
}

} // namespace

// Checks the table and every column name against ColumnasPermitidas before anything is sent, and
// throws on the first unknown one, so a row is inserted whole or not at all.
void InsertarFila(const QSqlDatabase& cnn, const QString& tabla, const QVariantMap& valores)
{
    // The preview's scratch tables take the columns of their counterparts and the workstation.
    const auto previa = QHash<QString, QString>{
        {QStringLiteral("Tbl_App_PRE_CFDIs"), QStringLiteral("Tbl_App_CFDIs")},
        {QStringLiteral("tbl_app_PRE_saldosCFDI"), TablaSaldosCFDI},
        {QStringLiteral("tbl_app_PRE_kardexCFDI"), TablaKardexCFDI}};
    // A preview table is looked up under its counterpart's name and any other table under its own:
    // tbl_app_PRE_kardexCFDI gets the columns of TablaKardexCFDI. Equipo is then added for preview
    // tables alone, so a final table refuses it.
    QSet<QString> permitidas = ColumnasPermitidas().value(previa.value(tabla, tabla));
    if (previa.contains(tabla))
        permitidas.insert(QStringLiteral("Equipo"));
    // An unknown table yields an empty set. Without this test a row with no values would pass the
    // loop below and its table name would go on to InsertRow unchecked.
    if (permitidas.isEmpty())
        throw std::runtime_error(QStringLiteral("Tabla no válida en la factura pendiente: %1").arg(tabla).toStdString());
    db::RowValues fila;
    // A QVariantMap is walked in key order, so columns are listed alphabetically, whatever order
    // the caller filled them in.
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        if (!permitidas.contains(it.key()))
            throw std::runtime_error(QStringLiteral("Columna no válida en la factura pendiente: %1").arg(it.key()).toStdString());
        fila.append(db::ColumnValue{it.key(), it.value()});
    }
    db::InsertRow(cnn, tabla, fila);
}

namespace {

// "IN (:n0, :n1, ...)" with one parameter per note.
QString ListaDeNotas(const QList<int>& notas, QVariantMap& params)
{
    // Returns just the parenthesised list, the callers write the IN themselves. Notes 15 and 22
    // give "(:n0,:n1)" and add n0 = 15 and n1 = 22 to params, next to what the caller already put
    // there, so callers must not use such names for their own parameters.
    QStringList nombres;
    for (int i = 0; i < notas.size(); ++i) {
        nombres << QStringLiteral(":n%1").arg(i);
        params.insert(QStringLiteral("n%1").arg(i), notas[i]);
    }
    return QStringLiteral("(") + nombres.join(u',') + QStringLiteral(")");
}

// What FilasDeLaFactura needs from a note's row in tbl_app_saldos. The zero defaults count: they
// are what a note not found in the table is taken to have.
struct TCabeceraNota
{
    double Iva = 0;
    QString InfoDescuento;
    double SubTotal = 0;
    double Total = 0;
    double TotalIVA = 0;
    double TotalIEPS = 0;
};

// Fetches all the notes in one query and keys them by Id. A note without a row is left out of the
// hash, and the callers' value() then hands back an all-default TCabeceraNota.
QHash<int, TCabeceraNota> Cabeceras(const QList<int>& notas)
{
    QHash<int, TCabeceraNota> cabeceras;
    // With no notes the statement would end in "IN ()", which is not valid standard SQL, so the
    // query is not run.
    if (notas.isEmpty())
        return cabeceras;
    QVariantMap params;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Iva, InfoDescuento, SubTotal, Total, TotalIVA, TotalIEPS FROM tbl_app_saldos "
                                     "WHERE Id IN ")
                          + ListaDeNotas(notas, params),
                      params);
    // The braces fill TCabeceraNota by position: the SELECT list, these indexes and the order of
    // the struct's fields must change together.
    while (q.next())
        cabeceras.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toString(), q.value(3).toDouble(),
                                              q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()});
    return cabeceras;
}

QString Dinero(double valor)
{
    return text::FormatFloat(QStringLiteral("$0.00"), valor);
}

// The key is trimmed and upper-cased for the lookup, so " kgm " finds KGM and the catalogue has to
// be keyed in capitals. The symbol wins, and the name stands in when the symbol is blank.
QString UnidadDelRenglon(const TRenglonNota& r, const TCatalogoUnidades& unidades)
{
    if (r.UnidadSAT.trimmed().isEmpty())
        return QStringLiteral("Unidad");
    const TUnidadSAT u = unidades.value(r.UnidadSAT.trimmed().toUpper());
    return u.Simbolo.trimmed().isEmpty() ? u.Nombre : u.Simbolo;
}

} // namespace

// `que` completes the sentence shown to the user, so it has to be a Spanish infinitive phrase:
// "tomar el número de factura" gives "No se pudo tomar el número de factura, por favor intenta de
// nuevo." with the detail on the next line. It is captured by value because the message is made
// after this function has returned.
core::TGuardado GuardadoDeFacturacion(const QString& que)
{
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    guardado.Mensaje = [que](const QString&, const QString& detalle) {
        return QStringLiteral("No se pudo %1, por favor intenta de nuevo.\n%2").arg(que, detalle);
    };
    return guardado;
}

// Read out of Timbrado at each call and not kept in a field, so it follows whatever XML is there
// and has a meaning only once the invoice is stamped.
QString TFacturaAGuardar::UUID() const
{
    return ValorDelTimbre(Timbrado, QStringLiteral("UUID"));
}

// The UUID keeps two documents with the same folio from sharing a file name. Timbrado has to be
// filled in first.
QString TFacturaAGuardar::NombreArchivos() const
{
    return Folio() + QLatin1Char('_') + UUID();
}

// Key names must match the ones DeJson reads, so a new field goes into both. Escrito is left out:
// PendientesDelEquipo takes it from the file's modification time.
QJsonObject TFacturaAGuardar::ComoJson() const
{
    QJsonArray notas;
    for (int n : Notas)
        notas.append(n);
    QJsonArray filas;
    for (const TFilaFactura& f : Filas)
        filas.append(QJsonObject{{"Tabla", f.Tabla}, {"Valores", QJsonObject::fromVariantMap(f.Valores)}});
    // Tipo is stored as the enum's number, so renumbering TTipoCFDI would change the meaning of
    // files already waiting. Enviado is raw bytes and goes through base64, since a JSON string can
    // only hold text.
    return QJsonObject{{"Tipo", int(Tipo)},
                       {"FechaFactura", FechaFactura},
                       {"Clave", Clave},
                       {"Equipo", Equipo},
                       {"Numero", Numero},
                       {"Serie", Serie},
                       {"Notas", notas},
                       {"ClienteFactura", ClienteFactura},
                       {"Total", Total},
                       {"Filas", filas},
                       {"CFDI", QJsonObject::fromVariantMap(CFDI)},
                       {"Enviado", QString::fromLatin1(Enviado.toBase64())},
                       {"Timbrado", Timbrado},
                       {"Global", Global},
                       {"Correo", Correo},
                       {"Correo2", Correo2}};
}

// A key that is absent or of another type raises no error here, it becomes 0, false or empty.
// Table and column names come back just as the file has them and are checked later, in
// InsertarFila.
TFacturaAGuardar TFacturaAGuardar::DeJson(const QJsonObject& j)
{
    TFacturaAGuardar f;
    f.Tipo = TTipoCFDI(j.value("Tipo").toInt());
    f.FechaFactura = j.value("FechaFactura").toString();
    f.Clave = j.value("Clave").toString();
    f.Equipo = j.value("Equipo").toString();
    f.Numero = j.value("Numero").toInt();
    f.Serie = j.value("Serie").toString();
    for (const QJsonValue& n : j.value("Notas").toArray())
        f.Notas << n.toInt();
    f.ClienteFactura = j.value("ClienteFactura").toString();
    f.Total = j.value("Total").toDouble();
    for (const QJsonValue& v : j.value("Filas").toArray())
        f.Filas.append({v.toObject().value("Tabla").toString(), v.toObject().value("Valores").toObject().toVariantMap()});
    f.CFDI = j.value("CFDI").toObject().toVariantMap();
    f.Enviado = QByteArray::fromBase64(j.value("Enviado").toString().toLatin1());
    f.Timbrado = j.value("Timbrado").toString();
    f.Global = j.value("Global").toBool();
    f.Correo = j.value("Correo").toString();
    f.Correo2 = j.value("Correo2").toString();
    return f;
}

namespace {

// Refuses a note invoiced already or claimed by another run, then claims them all under `clave`.
void ReclamarNotas(const QSqlDatabase& cnn, const QList<int>& notas, int clave, const QString& equipo)
{
    // Every note is checked before the first one is claimed, so a refusal on the third note comes
    // before any INSERT for the first two.
    for (int nota : notas) {
        const QVariant factura = db::scalar(cnn, QStringLiteral("SELECT Factura FROM tbl_app_saldos WHERE Id = :id"),
                                            {{QStringLiteral("id"), nota}});
        const QString texto = factura.toString().trimmed();
        // Factura is compared as text: null, blank and "0" all mean not invoiced, while any other
        // value, such as "1042", refuses the note.
        if (!texto.isEmpty() && texto != QLatin1String("0"))
            throw text::Refusal(QStringLiteral("La nota %1 ya se encuentra facturada, por lo tanto no se puede facturar. Gracias!")
                                    .arg(nota));
        // The count does not look at Equipo, so a claim left behind by this same workstation
        // refuses the note too, until LiberarApartado or GuardarFacturaTimbrada deletes it.
        if (db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion WHERE Nota = :id"),
                       {{QStringLiteral("id"), nota}})
                .toInt()
            > 0)
            throw text::Refusal(
                QStringLiteral("La nota %1 se está facturando en otra caja en este momento, gracias!").arg(nota));
    }
    // The Folio column holds `clave`, which is a real invoice number from ApartarFolioYNotas or a
    // negative key from ApartarNotas.
    for (int nota : notas)
        db::exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_NotasEnFacturacion (Nota, Folio, Equipo, Fecha) VALUES (:nota, "
                                ":folio, :equipo, :fecha)"),
                 {{QStringLiteral("nota"), nota},
                  {QStringLiteral("folio"), clave},
                  {QStringLiteral("equipo"), equipo},
                  {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())}});
}

} // namespace

// Takes the next folio and claims the notes inside a single save, so both belong to the same unit
// of work. A note that cannot be claimed throws text::Refusal out of the body.
TApartado ApartarFolioYNotas(const QList<int>& notas, const QString& equipo)
{
    return core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("tomar el número de factura")),
                                  [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        TApartado apartado;
        // The number is taken first: the claim is kept under it.
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET FacturaConsecutivo = COALESCE(FacturaConsecutivo, 0) + 1"));
        // Read after the increment, so the value is this run's own: a stored 41 becomes 42 and 42
        // is returned. A NULL counter counts as 0, which makes the first number 1.
        auto q = db::exec(cnn, QStringLiteral("SELECT FacturaSerie, FacturaConsecutivo FROM tbl_app_consecutivos"));
        if (q.next()) {
            apartado.Serie = q.value(0).toString();
            apartado.Numero = q.value(1).toInt();
        }
        ReclamarNotas(cnn, notas, apartado.Numero, equipo);
        return apartado;
    });
}

// Claims notes when no folio is known yet, and returns the key that LiberarApartado needs to
// release them.
int ApartarNotas(const QList<int>& notas, const QString& equipo)
{
    // Notes 350 and 351 are claimed under -350, which cannot meet a real folio because those are
    // positive. ApartadosSinEnviar rebuilds the key from f.Notas.first(), so the invoice has to
    // keep its notes in the order given here.
    const int clave = notas.isEmpty() ? 0 : -notas.first();
    core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("apartar las notas de la factura")),
                           [&](core::TDocumentoAbierto& d) { ReclamarNotas(d.Conexion(), notas, clave, equipo); });
    return clave;
}

// `numero` is the key of the claim, either a folio or the negative key from ApartarNotas. Giving a
// number back only makes sense for a folio that was taken from the counter.
void LiberarApartado(int numero, bool devolverNumero)
{
    core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("liberar las notas de la factura")),
                           [&](core::TDocumentoAbierto& d) {
        // Drops all the claims under the key at once. With devolverNumero and folio 42, the
        // counter goes back to 41 only if it still reads 42; if it already reads 43, the WHERE
        // matches nothing.
        db::exec(d.Conexion(), QStringLiteral("DELETE FROM Tbl_App_NotasEnFacturacion WHERE Folio = :folio"),
                 {{QStringLiteral("folio"), numero}});
        // Another workstation's later number stays: then this one is skipped for good.
        if (devolverNumero)
            db::exec(d.Conexion(),
                     QStringLiteral("UPDATE tbl_app_consecutivos SET FacturaConsecutivo = :anterior WHERE "
                                    "FacturaConsecutivo = :folio"),
                     {{QStringLiteral("anterior"), numero - 1}, {QStringLiteral("folio"), numero}});
    });
}

// Prepares all that is known before stamping and writes nothing to the database, though it does
// read the note headers from it. Tipo, Clave, Equipo, FechaFactura, Enviado and Timbrado are left
// for the caller to set.
TFacturaAGuardar FilasDeLaFactura(const TEntradaCFDI40& entrada, const TFacturaCFDI40& factura,
                                  const TClienteFactura& cliente, const QString& comentario, double ivaGeneral)
{
    const TOpcionesFactura& o = entrada.Opciones;
    const TImportesFactura& imp = factura.Importes;
    TFacturaAGuardar g;
    g.Numero = entrada.Folio.toInt();
    g.Serie = entrada.Serie;
    // The printout's "Factura Global" legend, which the Carta Porte invoice does not set.
    g.Global = o.Global && !o.CartaPorte;
    g.Total = imp.Total;
    // A global invoice belongs to no single customer: it is kept under customer 0, and the header
    // rows below use the generic RFC that the SAT defines for sales to the general public.
    g.ClienteFactura = o.Global ? QStringLiteral("0") : QString::number(cliente.Id);
    g.Correo = cliente.Correo;
    g.Correo2 = cliente.Correo2;
    for (const TNotaAFacturar& n : entrada.Notas)
        g.Notas << n.Id;
    const QHash<int, TCabeceraNota> cabeceras = Cabeceras(g.Notas);

    const auto impuestoNombre = [&](int nota) {
        // A rate of 0 counts as not set. With a general rate of 16, a note with Iva 8 gives "IVA
        // (IVA 8%)" and one with Iva 0, or with no header found, gives "IVA (IVA 16%)".
        const double tasa = cabeceras.value(nota).Iva != 0 ? cabeceras.value(nota).Iva : ivaGeneral;
        return QStringLiteral("IVA (IVA ") + text::FloatToStr(tasa) + QStringLiteral("%)");
    };
    const QString conLetra = core::ImporteConLetra(dec2(imp.Total));
    // The amounts are those of the whole invoice, and only ImpuestoNombre and DescuentoAplicado
    // depend on the note. Two notes invoiced together for 232 give two rows with Total 232 each,
    // so adding up the rows of a Folio does not give the invoice's total.
    const auto cabecera = [&](int nota) {
        QVariantMap v{{"Folio", g.Numero},
                      {"Cliente", o.Global ? 0 : cliente.Id},
                      {"RFCCliente", o.Global ? QStringLiteral("XAXX010101000") : cliente.RFC},
                      {"Subtotal", imp.Subtotal},
                      {"IVA", dec2(imp.IVA)},
                      {"Total", imp.Total},
                      {"TotalConLetra", conLetra},
                      {"ImpuestoNombre", impuestoNombre(nota)}};
        if (o.Global) {
            // Withheld IVA as the ordinary invoice keeps it; the global one has no ISR, ISH or rates.
            v.insert("IVARetenido", o.RetencionIVA ? imp.IVARetenido : 0.0);
            v.insert("IEPS", imp.IEPSNotas);
        } else {
            v.insert("DescuentoAplicado", cabeceras.value(nota).InfoDescuento);
            v.insert("IVARetenido", o.RetencionIVA ? imp.IVARetenido : 0.0);
            // The percentage text is converted only when its withholding is switched on, so a box
            // left blank for an unused withholding never reaches StrToFloat. The ISR rate below
            // follows the same rule.
            v.insert("TasaIVARetenido", o.RetencionIVA ? text::StrToFloat(o.PorcentajeRetencionIVA) : 0.0);
            v.insert("ISRRetenido", o.RetencionISR ? imp.ISRRetenido : 0.0);
            v.insert("TasaISRRetenido", o.RetencionISR ? text::StrToFloat(o.PorcentajeRetencionISR) : 0.0);
            v.insert("IEPS", imp.IEPS);
            v.insert("ISH", imp.ISH);
            v.insert("TasaISH", imp.TasaISH);
        }
        return TFilaFactura{TablaSaldosCFDI, v};
    };

    // A global invoice gets one header, made from its first note, and one line per note: three
    // notes give four rows. An ordinary one gets a header for each note, followed by that note's
    // product lines.
    if (o.Global) {
        if (!entrada.Notas.isEmpty())
            g.Filas << cabecera(entrada.Notas.first().Id);
        for (const TNotaAFacturar& n : entrada.Notas) {
            const TCabeceraNota c = cabeceras.value(n.Id);
            // A note with SubTotal 100 and Total 116 is written at 116 when the IVA is not broken
            // out and at 100 when it is. The quantity is fixed at 1, so unit price and amount are
            // the same figure.
            const double precio = o.NoDesglosarIVA ? c.Total : c.SubTotal;
            QVariantMap v{{"Folio", g.Numero},     {"Cantidad", 1},      {"Descripcion", QStringLiteral("Venta")},
                          {"PUnitario", precio},   {"Importe", precio},  {"Unidad", QString()},
                          {"Codigo", n.Id},        {"ClaveUnidad", "ACT"}, {"ClaveSAT", "01010101"},
                          {"NoIdentificacion", QString::number(n.Id)}};
            if (c.TotalIEPS > 0)
                v.insert("IEPS", QStringLiteral("003 - IEPS ") + Dinero(c.TotalIEPS));
            // Without Carta Porte the line always gets an IVA text, the zero-rate one when the
            // note has no IVA. With Carta Porte it gets one only when there is IVA and it is
            // broken out; otherwise the column is left out of the row. An IVA of 16 reads "002 -
            // IVA$16.00", with no rate, unlike the product lines of RenglonKardexCFDI40.
            if (!o.CartaPorte)
                v.insert("IVA", c.TotalIVA <= 0 ? QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%")
                                                : QStringLiteral("002 - IVA") + Dinero(c.TotalIVA));
            else if (c.TotalIVA > 0 && !o.NoDesglosarIVA)
                v.insert("IVA", QStringLiteral("002 - IVA") + Dinero(c.TotalIVA));
            g.Filas << TFilaFactura{TablaKardexCFDI, v};
        }
    } else {
        for (const TNotaAFacturar& n : entrada.Notas) {
            g.Filas << cabecera(n.Id);
            for (const TRenglonNota& r : n.Renglones) {
                const QVariantMap v = RenglonKardexCFDI40(r, entrada.Unidades, g.Numero, o.NoDesglosarIVA);
                g.Filas << TFilaFactura{TablaKardexCFDI, v};
            }
        }
    }

    const TDatosINE& ine = entrada.INE;
    // Only the part of the Tbl_App_CFDIs row that does not depend on the stamp;
    // GuardarFacturaTimbrada merges in the rest from ColumnasDelTimbre. Folio goes in as text
    // here, while the other tables' rows carry it as an integer.
    g.CFDI = QVariantMap{
        {"UsoCFDI", o.Global ? QStringLiteral("S01 -\tSin efectos fiscales") : o.UsoCFDI},
        {"Folio", QString::number(g.Numero)},
        {"Serie", g.Serie},
        {"LugarExpedicion", text::Trim(entrada.Emisor.CodigoPostal)},
        {"LeyendaImpresa", factura.MetodoPago == QLatin1String("PPD") ? QStringLiteral("PPD - Pago en Parcialidades")
                                                                      : QStringLiteral("PUE - Pago en una sola exhibición")},
        {"Cuenta", factura.Cuenta},
        {"MetodoPago", factura.MetodoPagoNota},
        {"Comentario", comentario},
        {"CondicionesDePago", o.Credito ? QStringLiteral("CREDITO") : QStringLiteral("CONTADO")},
        {"TipoProceso", ine.TipoProceso},
        {"TipoComite", ine.TipoComite},
        {"ClaveEntidad", ine.ClaveEntidad},
        {"Ambito", ine.Ambito},
        {"IdContabilidadNacional", ine.IdContabilidad.trimmed()},
        {"IdContabilidadEstatal", ine.IdContabilidadEntidad.trimmed()},
        {"RegimenReceptor", o.Global ? QString() : cliente.RegimenFiscal}};
    // Carta Porte uses two columns differently: MetodoPago takes the PPD or PUE wording that
    // LeyendaImpresa has in other invoices, and LeyendaImpresa takes the payment form, "99" if
    // there is none. Removing RegimenReceptor leaves the column out of the INSERT instead of
    // storing it empty. This has to run after the map above is filled.
    if (o.CartaPorte) {
        g.CFDI.insert("MetodoPago", factura.MetodoPago == QLatin1String("PPD") ? QStringLiteral("PPD - Pago en Parcialidades")
                                                                               : QStringLiteral("PUE - Pago en una sola exhibición"));
        g.CFDI.insert("LeyendaImpresa", factura.FormaPago.isEmpty() ? QStringLiteral("99") : factura.FormaPago);
        g.CFDI.remove("RegimenReceptor");
    }
    if (o.Global) {
        // The key is spelled as in ColumnasPermitidas; written any other way, InsertarFila would
        // refuse it.
        g.CFDI.insert("GlobalPerodicidad", o.Periodicidad);
        g.CFDI.insert("GlobalMeses", o.Meses);
        g.CFDI.insert("GlobalAno", o.Anio);
    }
    return g;
}

QString VersionCFDI32(const QString& xml)
{
    // The document's own version, not the XML declaration's.
    const qsizetype comprobante = xml.indexOf(QStringLiteral("<cfdi:Comprobante"));
    // A declaration such as <?xml version="1.0"?> stands before the root element, so the text is
    // cut at <cfdi:Comprobante to keep that "1.0" out of the search. If the root is not found, the
    // whole text is searched.
    return ValorDelTimbre(comprobante < 0 ? xml : xml.mid(comprobante), QStringLiteral("version"));
}

QString CadenaOriginalDelTimbre10(const QString& xml)
{
    // Gives "||1.0|UUID|FechaTimbrado|selloCFD|noCertificadoSAT||". The order and the bars are set
    // by the SAT's definition of the TFD 1.0 string and must not change.
    return QStringLiteral("||1.0|") + ValorDelTimbre(xml, QStringLiteral("UUID")) + u'|'
        + ValorDelTimbre(xml, QStringLiteral("FechaTimbrado")) + u'|' + ValorDelTimbre(xml, QStringLiteral("selloCFD")) + u'|'
        + ValorDelTimbre(xml, QStringLiteral("noCertificadoSAT")) + QStringLiteral("||");
}

QVariantMap RenglonKardexCFDI40(const TRenglonNota& r, const TCatalogoUnidades& unidades, int folio, bool noDesglosarIVA)
{
    // Sets both unit price and amount. Three pieces with Precio 116 and PrecioSIVA 100 give an
    // Importe of 348 when the IVA is not broken out and 300 when it is; the product is not rounded
    // here.
    const double precio = noDesglosarIVA ? r.Precio : r.PrecioSIVA;
    // Blank catalogue keys get defaults: XUN for the unit, shown as "Unidad", and 01010101 for the
    // product. Codigo is stored as a number, so a code that is not a whole number becomes 0.
    QVariantMap v{{"Folio", folio},
                  {"Cantidad", r.Cantidad},
                  {"Descripcion", r.Nombre},
                  {"PUnitario", precio},
                  {"Importe", r.Cantidad * precio},
                  {"Unidad", UnidadDelRenglon(r, unidades)},
                  {"Codigo", r.Codigo.toInt()},
                  {"ClaveUnidad", r.UnidadSAT.trimmed().isEmpty() ? QStringLiteral("XUN") : r.UnidadSAT},
                  {"ClaveSAT", r.ClaveSAT.trimmed().isEmpty() ? QStringLiteral("01010101") : r.ClaveSAT},
                  {"NoIdentificacion", r.CodigoDeBarras}};
    // IEPS of 8.00 at a rate of 8 reads "003 - IEPS $8.00 Traslado, Tasa, 8%". Without IEPS the
    // key is not added and the INSERT does not name the column.
    if (r.TotalIEPS > 0)
        v.insert("IEPS", QStringLiteral("003 - IEPS ") + Dinero(r.TotalIEPS) + QStringLiteral(" Traslado, Tasa, ")
                             + text::FloatToStr(r.IEPS) + QStringLiteral("%"));
    // Three outcomes: IVA charged gives amount and rate, no IVA with TasaCero gives the explicit
    // 0% text, and neither leaves the column out, which keeps a line that is not taxed apart from
    // one taxed at zero.
    if (r.TotalIVA > 0)
        v.insert("IVA", QStringLiteral("002 - IVA") + Dinero(r.TotalIVA) + QStringLiteral(" Traslado, Tasa, ")
                            + text::FloatToStr(r.Iva) + QStringLiteral("%"));
    else if (r.TasaCero)
        v.insert("IVA", QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%"));
    return v;
}

QString TextoQR(const QString& direccion, const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor,
                double total, const QString& sello)
{
    // `direccion` must not carry a query of its own, because "?id=" is appended straight to it.
    // Only the last eight characters of the seal are used; a shorter seal goes in whole.
    return direccion + QStringLiteral("?id=") + uuid + QStringLiteral("&re=") + rfcEmisor + QStringLiteral("&rr=")
        + rfcReceptor + QStringLiteral("&tt=") + text::FloatToStr(total) + QStringLiteral("&fe=") + sello.right(8);
}

namespace {

// In CFDI 3.2 both Emisor and Receptor have an "rfc" attribute and Emisor comes first, so the
// search starts at the Receptor element. If that is missing the result is empty, not the issuer's
// RFC.
QString RfcReceptor32(const QString& x)
{
    const qsizetype receptor = x.indexOf(QStringLiteral("<cfdi:Receptor"));
    return receptor < 0 ? QString() : ValorDelTimbre(x.mid(receptor), QStringLiteral("rfc"));
}

} // namespace

// The plain "rfc" lookup is meant for the issuer, whose element precedes the customer's in the
// XML; the customer's comes from RfcReceptor32. The total is the stored f.Total and is not read
// from the XML.
QString TextoQR32(const QString& direccion, const TFacturaAGuardar& f)
{
    const QString& x = f.Timbrado;
    return direccion + QStringLiteral("?&id=") + f.UUID() + QStringLiteral("&re=") + ValorDelTimbre(x, QStringLiteral("rfc"))
        + QStringLiteral("&rr=") + RfcReceptor32(x) + QStringLiteral("&tt=") + text::FloatToStr(f.Total)
        + QStringLiteral("&fe=") + ValorDelTimbre(x, QStringLiteral("sello")).right(8);
}

// Starts at the question mark, with neither address nor seal, and puts the UUID last, so it is not
// interchangeable with TextoQR32.
QString TextoQRRemota(const TFacturaAGuardar& f)
{
    const QString& x = f.Timbrado;
    return QStringLiteral("?re=") + ValorDelTimbre(x, QStringLiteral("rfc")) + QStringLiteral("&rr=") + RfcReceptor32(x)
        + QStringLiteral("&tt=") + text::FloatToStr(f.Total) + QStringLiteral("&id=") + f.UUID();
}

// Both branches return the same ten columns and differ only in the attribute names they look up. A
// new column belongs in both, and in ColumnasPermitidas.
QVariantMap ColumnasDelTimbre(const QString& x, bool cfdi32)
{
    if (cfdi32) // CFDI 3.2 and its stamp (TFD 1.0) name their values in lower case.
        return QVariantMap{{"Fecha", ValorDelTimbre(x, QStringLiteral("fecha"))},
                           {"CFDI", x},
                           {"VersionTimbrado", VersionCFDI32(x)},
                           {"UUID", ValorDelTimbre(x, QStringLiteral("UUID"))},
                           {"FechaTimbrado", ValorDelTimbre(x, QStringLiteral("FechaTimbrado"))},
                           {"SelloCFD", ValorDelTimbre(x, QStringLiteral("selloCFD"))},
                           {"NumeroDeCertificadoSAT", ValorDelTimbre(x, QStringLiteral("noCertificadoSAT"))},
                           {"SelloSAT", ValorDelTimbre(x, QStringLiteral("selloSAT"))},
                           {"CadenaOriginalTimbre", CadenaOriginalDelTimbre10(x)},
                           {"CertificadoEmisor", ValorDelTimbre(x, QStringLiteral("noCertificado"))}};
    return QVariantMap{{"Fecha", ValorDelTimbre(x, QStringLiteral("Fecha"))},
                       {"CFDI", x},
                       {"VersionTimbrado", ValorDelTimbre(x, QStringLiteral("Version"))},
                       {"UUID", ValorDelTimbre(x, QStringLiteral("UUID"))},
                       {"FechaTimbrado", ValorDelTimbre(x, QStringLiteral("FechaTimbrado"))},
                       {"SelloCFD", ValorDelTimbre(x, QStringLiteral("SelloCFD"))},
                       {"NumeroDeCertificadoSAT", ValorDelTimbre(x, QStringLiteral("NoCertificadoSAT"))},
                       {"SelloSAT", ValorDelTimbre(x, QStringLiteral("SelloSAT"))},
                       {"CadenaOriginalTimbre", CadenaOriginalDelTimbre(x)},
                       {"CertificadoEmisor", ValorDelTimbre(x, QStringLiteral("NoCertificado"))}};
}

// Stores the invoice in a single save. The step order matters: the credit step finds its notes
// through the Factura that the notes step has just written. Calling it again with the same stamp
// does nothing, because a UUID already in Tbl_App_CFDIs ends it before the first insert.
void GuardarFacturaTimbrada(const TFacturaAGuardar& f)
{
    const QString uuid = f.UUID();
    core::GuardarDocumento(GuardadoDeFacturacion(QStringLiteral("guardar la factura ") + f.Folio()),
                           [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        // A store whose commit landed before a failure is not made twice.
        if (db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE UUID = :uuid"),
                       {{QStringLiteral("uuid"), uuid}})
                .toInt()
            > 0)
            return;
        // These rows may have come back from a pending file, so they go through InsertarFila,
        // where an unexpected table or column throws and ends the save.
        d.Paso(QStringLiteral("renglones"));
        for (const TFilaFactura& fila : f.Filas)
            InsertarFila(cnn, fila.Tabla, fila.Valores);
        d.Paso(QStringLiteral("notas"));
        // An invoice without its own date takes the current local time to the minute, for example
        // "2024-03-05 14:07".
        const QString fechaFactura = f.FechaFactura.isEmpty()
            ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : f.FechaFactura;
        // Writing Factura is what makes ReclamarNotas refuse these notes from then on. It is
        // stored as text, and the query in the credit step compares it with the same text.
        QVariantMap params{{QStringLiteral("fecha"), fechaFactura},
                           {QStringLiteral("factura"), QString::number(f.Numero)},
                           {QStringLiteral("cliente"), f.ClienteFactura}};
        // Called before the statement is run, so that params already holds n0, n1 and so on beside
        // fecha, factura and cliente.
        const QString lista = ListaDeNotas(f.Notas, params);
        db::exec(cnn,
                 QStringLiteral("UPDATE tbl_app_saldos SET FechaFactura = :fecha, Factura = :factura, ClienteFactura = "
                                ":cliente WHERE Id IN ")
                     + lista,
                 params);
        d.Paso(QStringLiteral("crédito"));
        // Looks the notes up by number instead of using f.Notas, so every note stored with this
        // Factura is counted. Two or more leave the credit entry untouched.
        auto notas = db::exec(cnn, QStringLiteral("SELECT Id FROM tbl_app_saldos WHERE Factura = :factura"),
                              {{QStringLiteral("factura"), QString::number(f.Numero)}});
        QList<int> facturadas;
        while (notas.next())
            facturadas << notas.value(0).toInt();
        // Only the CFDI 4.0 invoice of one unpaid credit note takes its amount into the credit entry.
        if (facturadas.size() == 1 && !f.EsCFDI32()) {
            auto credito = db::exec(cnn, QStringLiteral("SELECT Id, Cantidad, Saldo FROM tbl_app_Credito WHERE Documento = :nota"),
                                    {{QStringLiteral("nota"), facturadas.first()}});
            QList<QVariantList> entradas;
            while (credito.next())
                entradas << QVariantList{credito.value(0), credito.value(1), credito.value(2)};
            // Cantidad equal to Saldo means nothing has been paid. With f.Total 500.01, an entry
            // of 500 and 500 becomes 500.01 in both columns, while one of 500 and 300 keeps its
            // amounts, since overwriting Saldo would erase the payment.
            if (entradas.size() == 1 && entradas.first()[1].toDouble() == entradas.first()[2].toDouble())
                db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Credito SET Cantidad = :total, Saldo = :total WHERE Id = :id"),
                         {{QStringLiteral("total"), f.Total}, {QStringLiteral("id"), entradas.first()[0]}});
        }
        d.Paso(QStringLiteral("CFDI"));
        // Works on a copy because f is const. The stamp's columns are merged over the prepared
        // ones.
        QVariantMap cfdi = f.CFDI;
        cfdi.insert(ColumnasDelTimbre(f.Timbrado, f.EsCFDI32()));
        InsertarFila(cnn, QStringLiteral("Tbl_App_CFDIs"), cfdi);
        // Deletes by note and not by Folio, so it works whether the claim was made under a real
        // number or under a negative key.
        QVariantMap claim;
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_NotasEnFacturacion WHERE Nota IN ") + ListaDeNotas(f.Notas, claim),
                 claim);
    });
}

// The pieces are simply joined, so RutaServerArchivos has to end with a separator. All
// workstations use the same folder.
QString CarpetaPendientes()
{
    return core::Sesion().RutaServerArchivos + QStringLiteral("XML/Pendientes/");
}

namespace {

// Clave names the file when there is one, otherwise the folio does. Neither may change between
// EscribirPendiente and QuitarPendiente, or the removal would look for another name and leave the
// first file behind.
QString ArchivoPendiente(const TFacturaAGuardar& f)
{
    return CarpetaPendientes() + (f.Clave.isEmpty() ? f.Folio() : f.Clave) + QStringLiteral(".json");
}

} // namespace

// QSaveFile writes to a temporary file and puts it in place on commit, so other workstations
// reading the folder do not find a half-written document, and a failed write leaves an earlier
// version as it was. Any failure throws.
void EscribirArchivoPendiente(const QString& ruta, const QJsonObject& json)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(QJsonDocument(json).toJson(QJsonDocument::Compact)) < 0
        || !archivo.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir el documento pendiente %1: %2")
                                     .arg(archivo.fileName(), archivo.errorString())
                                     .toStdString());
}

// Files that cannot be opened or do not hold a JSON object are passed over without an error, and a
// missing folder gives an empty list. Each document comes with its file's modification time.
QList<std::pair<QJsonObject, QDateTime>> ArchivosPendientes(const QString& carpetaPendientes)
{
    QList<std::pair<QJsonObject, QDateTime>> pendientes;
    const QDir carpeta(carpetaPendientes);
    // Sorted by name as text, not by number: "10.json" comes before "9.json".
    for (const QString& nombre : carpeta.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile archivo(carpeta.filePath(nombre));
        if (!archivo.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument json = QJsonDocument::fromJson(archivo.readAll());
        if (json.isObject())
            pendientes.append({json.object(), QFileInfo(archivo).lastModified()});
    }
    return pendientes;
}

// Replaces the file of the same key, so it can be called again as the invoice gains data, such as
// its stamp.
void EscribirPendiente(const TFacturaAGuardar& f)
{
    EscribirArchivoPendiente(ArchivoPendiente(f), f.ComoJson());
}

// The result is not looked at: a file already gone is no error.
void QuitarPendiente(const TFacturaAGuardar& f)
{
    QFile::remove(ArchivoPendiente(f));
}

// Reads the files of all the workstations and keeps those whose Equipo is exactly the one given,
// so `equipo` must be built in the same way as when the file was written.
QList<TFacturaAGuardar> PendientesDelEquipo(const QString& equipo)
{
    QList<TFacturaAGuardar> pendientes;
    for (const auto& [json, escrito] : ArchivosPendientes(CarpetaPendientes())) {
        TFacturaAGuardar f = TFacturaAGuardar::DeJson(json);
        f.Escrito = escrito;
        if (f.Equipo == equipo)
            pendientes << f;
    }
    return pendientes;
}

// Lists the claim keys of this workstation that no pending file accounts for. They may be negative
// and can be passed to LiberarApartado as they are. A claim whose file is not written yet is
// listed too, so an invoice in progress on this workstation would show up here.
QList<int> ApartadosSinEnviar(const QString& equipo)
{
    QSet<int> conArchivo;
    for (const TFacturaAGuardar& f : PendientesDelEquipo(equipo)) {
        // Both keys are entered for a remote invoice: with notes 350 and 351 its claim sits under
        // -350, whatever Numero says by now.
        conArchivo.insert(f.Numero);
        // A remote invoice is claimed before the service gives its number.
        if (f.Tipo == TTipoCFDI::Remota && !f.Notas.isEmpty())
            conArchivo.insert(-f.Notas.first());
    }
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT DISTINCT Folio FROM Tbl_App_NotasEnFacturacion WHERE Equipo = :equipo"),
                      {{QStringLiteral("equipo"), equipo}});
    QList<int> sinEnviar;
    while (q.next()) {
        if (!conArchivo.contains(q.value(0).toInt()))
            sinEnviar << q.value(0).toInt();
    }
    return sinEnviar;
}

// Returns the bytes to put on disk, or throws when the XML is not well formed, so a damaged
// document is noticed before it is filed.
QByteArray XmlParaArchivo(const QString& cfdi)
{
    QString texto = cfdi;
    texto.remove(QLatin1Char('\n'));
    texto.remove(QLatin1Char('\r'));
    // The document as a file keeps it: the declaration says version 1.0 and utf-8.
    if (texto.startsWith(QLatin1String("<?xml"))) {
        // Only what follows "?>" is kept, and the fixed declaration is put back at the end. A
        // declaration that is never closed leaves the text empty, which is refused further down.
        const qsizetype fin = texto.indexOf(QLatin1String("?>"));
        texto = texto.mid(fin < 0 ? texto.size() : fin + 2);
    }
    // The tokens are thrown away; the document is read to its end only so that the reader reports
    // any error in it.
    QXmlStreamReader lector(texto);
    while (!lector.atEnd())
        lector.readNext();
    if (lector.hasError() || texto.trimmed().isEmpty())
        throw std::runtime_error(QStringLiteral("El XML guardado no es válido: %1").arg(lector.errorString()).toStdString());
    // The new declaration says utf-8 and toUtf8 encodes the text to match, whatever encoding the
    // removed declaration named.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + texto.toUtf8();
}

// XmlParaArchivo runs after the file is opened but before the commit, so when it throws the
// QSaveFile is discarded and a file already at that path stays unchanged.
void EscribirXml(const QString& ruta, const QString& cfdi)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(XmlParaArchivo(cfdi)) < 0 || !archivo.commit())
        throw std::runtime_error(
            QStringLiteral("No se pudo guardar el XML %1: %2").arg(archivo.fileName(), archivo.errorString()).toStdString());
}

// The name comes from folio and UUID, so filing the same invoice twice writes to the same path
// again instead of making a second file.
void ArchivarXml(const TFacturaAGuardar& f)
{
    EscribirXml(core::Sesion().RutaServerArchivos + QStringLiteral("XML/") + f.NombreArchivos() + QStringLiteral(".xml"),
                f.Timbrado);
}

// Host name and installation path together, so two installations on one machine count as separate
// workstations. If either changes, claims and pending files saved under the old text no longer
// match in PendientesDelEquipo and ApartadosSinEnviar.
QString EquipoActual()
{
    return QSysInfo::machineHostName() + QLatin1Char(':') + core::Sesion().RutaSistema;
}

} // namespace zant::invoicing
