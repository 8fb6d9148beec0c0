/*
 * Computes an invoice's totals from its notes and writes the invoice as rows in three preview
 * tables, without a folio of its own (Folio 0). The rows are first composed in memory, in a layout
 * that depends on the invoicing mode and on whether the invoice is global, and are then saved
 * together in place of the previous ones of the same Equipo. Header, line and CFDI rows share that
 * Equipo value. An invoice without lines still clears the old rows and is then refused.
 */
#include "invoicing/screen/PrevisualizacionFactura.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"

namespace zant::invoicing {

namespace {

// One row per invoice in the first, headers in the second and lines in the third; the Equipo
// column separates the previews of one station from those of another.
const QString PreCFDIs = QStringLiteral("Tbl_App_PRE_CFDIs");
const QString PreSaldos = QStringLiteral("tbl_app_PRE_saldosCFDI");
const QString PreKardex = QStringLiteral("tbl_app_PRE_kardexCFDI");

QString Dinero(double valor)
{
    return text::FormatFloat(QStringLiteral("$0.00"), valor);
}

// Totals of the whole invoice over all its notes. Encabezado points into the list given to Sumar,
// so that list must outlive this value; it stays null when no note has a line.
struct TTotalesPrevios
{
    double Subtotal = 0, IVA = 0, IEPS = 0, ISH = 0, IVARetenido = 0, ISRRetenido = 0, Total = 0;
    int Renglones = 0;
    const TNotaAFacturar* Encabezado = nullptr; // the note of the last line read
    QString TotalConLetra;
};

// Adds up the lines, rounds the sums as the mode requires, then derives the retentions and the
// total from the rounded sums. Changing that order would change the cents.
TTotalesPrevios Sumar(const QList<TNotaAFacturar>& notas, const TOpcionesFactura& o, TModoFactura modo, double ivaGeneral)
{
    TTotalesPrevios t;
    const int decimales = modo == TModoFactura::CFDI40 ? 2 : 4;
    for (const TNotaAFacturar& n : notas) {
        for (const TRenglonNota& r : n.Renglones) {
            // The unit price is rounded before multiplying. A price of 12.3456 with quantity 3
            // counts as 12.35 x 3 = 37.05 in CFDI 4.0, while the other modes multiply 12.3456
            // itself.
            const double unitario = text::roundHalfAway(o.NoDesglosarIVA ? r.Precio : r.PrecioSIVA, decimales);
            t.Subtotal += dec2(unitario * text::roundHalfAway(r.Cantidad, 3));
            // Without a tax breakdown the lines use Precio instead of PrecioSIVA and IVA stays 0,
            // so the total below gets no separate IVA amount.
            t.IVA = o.NoDesglosarIVA ? 0.0 : t.IVA + r.TotalIVA;
            t.IEPS += r.TotalIEPS;
            t.ISH += r.TotalISH;
            ++t.Renglones;
            t.Encabezado = &n;
        }
    }
    const auto redondear = [&](double& v, int d) { v = text::roundHalfAway(v, d); };
    // CFDI 4.0 rounds all four sums to 2 decimals and CFDI 3.2 to 4; the remote mode rounds the
    // taxes to 2 but keeps 4 in the subtotal.
    switch (modo) {
    case TModoFactura::CFDI40:
        for (double* v : {&t.Subtotal, &t.IVA, &t.IEPS, &t.ISH})
            redondear(*v, 2);
        break;
    case TModoFactura::Remota:
        for (double* v : {&t.IVA, &t.IEPS, &t.ISH})
            redondear(*v, 2);
        redondear(t.Subtotal, 4);
        break;
    case TModoFactura::CFDI32:
        for (double* v : {&t.Subtotal, &t.IVA, &t.IEPS, &t.ISH})
            redondear(*v, 4);
        break;
    }
    // The retention is the share of the IVA that its rate bears to the general rate: 8 against 16
    // gives 0.5, so of an IVA of 160 it withholds 80. ivaGeneral must not be 0 when this option is
    // on.
    if (o.RetencionIVA)
        t.IVARetenido = text::StrToFloat(o.PorcentajeRetencionIVA) * 100 / ivaGeneral / 100 * t.IVA;
    // Taken from the subtotal and not from the IVA: 10 percent of 1000 is 100.
    if (o.RetencionISR)
        t.ISRRetenido = text::StrToFloat(o.PorcentajeRetencionISR) / 100 * t.Subtotal;
    // With a subtotal of 1000, IVA of 160 and retentions of 80 and 100, the total is 980. The
    // retentions enter unrounded; the sum goes through dec2, except in remote mode.
    t.Total = t.Subtotal + t.IVA + t.IEPS + t.ISH - t.IVARetenido - t.ISRRetenido;
    if (modo != TModoFactura::Remota)
        t.Total = dec2(t.Total);
    t.TotalConLetra = core::ImporteConLetra(t.Total);
    return t;
}

QString ImpuestoNombre(const TNotaAFacturar* nota, double ivaGeneral)
{
    // The note's own rate comes first; the general one serves when there is no note or its rate is
    // 0. A rate of 16 gives "IVA (IVA 16%)".
    const double tasa = nota && nota->Iva != 0 ? nota->Iva : ivaGeneral;
    return QStringLiteral("IVA (IVA ") + text::FloatToStr(tasa) + QStringLiteral("%)");
}

QString NotasConTotales(const QList<TNotaAFacturar>& notas)
{
    QStringList partes;
    for (const TNotaAFacturar& n : notas)
        partes << QString::number(n.Id) + QStringLiteral(" por un total de ") + text::FormatMoney(n.Total);
    return partes.join(QStringLiteral(", "));
}

} // namespace

// The first value of ConfFacturacion33 outranks the invoice type: when it is "1" the mode is CFDI
// 4.0 even with type 3. Otherwise type 3 is remote and all others are CFDI 3.2.
TModoFactura ModoDeFacturacion()
{
    const TSesion& s = core::Sesion();
    if (s.Configuracion->ConfFacturacion33->Dat(1) == QLatin1String("1"))
        return TModoFactura::CFDI40;
    return s.ConfTipoFactura == 3 ? TModoFactura::Remota : TModoFactura::CFDI32;
}

// Works in three phases: load the notes and the customer, compose the rows in memory, and save
// them. Nothing is written before the last phase, so an error while composing leaves the previous
// preview as it was.
void EscribirPrevisualizacion(const TPeticionPrevia& p)
{
    const TOpcionesFactura& o = p.Opciones;
    const double ivaGeneral = core::Sesion().ConfIVA;
    TSolicitudCFDI40 solicitud;
    solicitud.Notas = p.Notas;
    solicitud.Cliente = p.Cliente;
    const TEntradaCFDI40 entrada = EntradaCFDI40(solicitud);
    // A reference into `entrada`, which must stay alive until the end, because the header note in
    // the totals points into the same list.
    const QList<TNotaAFacturar>& notas = entrada.Notas;
    QString rfcCliente, regimenCliente;
    {
        auto q = db::exec(core::Conexion(core::CnnPrincipal),
                          QStringLiteral("SELECT RFC, RegimenFiscal FROM tbl_app_clientes WHERE Id = :id"),
                          {{QStringLiteral("id"), p.Cliente}});
        // A customer who is not found leaves both texts empty, and the preview goes on.
        if (q.next()) {
            rfcCliente = q.value(0).toString();
            regimenCliente = q.value(1).toString();
        }
    }
    const TTotalesPrevios t = Sumar(notas, o, p.Modo, ivaGeneral);

    QList<TFilaFactura> filas;
    // The rates are written as 0 when a retention is not applied, even if the options still hold a
    // percentage.
    const auto retenciones = [&](QVariantMap& v) {
        v.insert("IVARetenido", t.IVARetenido);
        v.insert("TasaIVARetenido", o.RetencionIVA ? text::StrToFloat(o.PorcentajeRetencionIVA) : 0.0);
        v.insert("ISRRetenido", t.ISRRetenido);
        v.insert("TasaISRRetenido", o.RetencionISR ? text::StrToFloat(o.PorcentajeRetencionISR) : 0.0);
    };
    // The amounts are those of the whole invoice, not of the note passed in, which only decides
    // the name of the tax. Where one header per note is written, each therefore repeats the same
    // totals.
    const auto cabecera = [&](const TNotaAFacturar* nota, int cliente) {
        QVariantMap v{{"Folio", 0},       {"Cliente", cliente}, {"Subtotal", t.Subtotal}, {"IVA", t.IVA},
                      {"Total", t.Total}, {"TotalConLetra", t.TotalConLetra}, {"ImpuestoNombre", ImpuestoNombre(nota, ivaGeneral)},
                      {"IEPS", t.IEPS}};
        retenciones(v);
        return v;
    };
    const auto linea = [](double cantidad, const QString& descripcion, double unitario, double importe, const QString& unidad,
                          int codigo) {
        return QVariantMap{{"Folio", 0},          {"Cantidad", cantidad}, {"Descripcion", descripcion},
                           {"PUnitario", unitario}, {"Importe", importe},  {"Unidad", unidad},
                           {"Codigo", codigo}};
    };
    // The same choice of price as in Sumar; the two must change together, or the lines would no
    // longer match the subtotal.
    const auto precio = [&](const TRenglonNota& r) { return o.NoDesglosarIVA ? r.Precio : r.PrecioSIVA; };
    QVariantMap cfdi;
    const TNotaAFacturar* encabezado = t.Encabezado;
    const QString condiciones = encabezado && encabezado->Credito ? QStringLiteral("Credito") : QStringLiteral("Contado");
    // Payment data comes from the note of the last line read. Without lines the map stays empty,
    // and it is not saved either.
    if (encabezado)
        cfdi = QVariantMap{{"MetodoPago", encabezado->MetodoPago},
                           {"Cuenta", encabezado->Cuenta},
                           {"Comentario", p.Comentario},
                           {"CondicionesDePago", condiciones}};
    const auto conINE = [&] {
        cfdi.insert("TipoProceso", p.INE.TipoProceso);
        cfdi.insert("TipoComite", p.INE.TipoComite);
        cfdi.insert("IdContabilidadNacional", p.INE.IdContabilidad.trimmed());
        cfdi.insert("ClaveEntidad", p.INE.ClaveEntidad);
        cfdi.insert("Ambito", p.INE.Ambito);
        cfdi.insert("IdContabilidadEstatal", p.INE.IdContabilidadEntidad.trimmed());
    };

    // From here on there is at least one note, and the header note is not null, so the branches
    // below use notas.first() and `encabezado` without checking.
    if (t.Renglones > 0) {
        switch (p.Modo) {
        case TModoFactura::CFDI40:
            if (o.Global) {
                // A global invoice has a single header with customer 0 and the generic RFC in
                // place of the customer's own.
                QVariantMap v = cabecera(&notas.first(), 0);
                v.insert("RFCCliente", QStringLiteral("XAXX010101000"));
                v.insert("ISH", t.ISH);
                filas << TFilaFactura{PreSaldos, v};
                for (const TNotaAFacturar& n : notas) {
                    // Each note becomes one line of quantity 1, so unit price and amount are
                    // equal, and the note's number serves as code and identification. The amount
                    // follows the breakdown option, as the line prices do.
                    const double importe = o.NoDesglosarIVA ? n.Total : n.SubTotal;
                    QVariantMap l = linea(1, QStringLiteral("Venta"), importe, importe, QString(), n.Id);
                    l.insert("ClaveUnidad", QStringLiteral("ACT"));
                    l.insert("ClaveSAT", QStringLiteral("01010101"));
                    l.insert("NoIdentificacion", QString::number(n.Id));
                    if (n.TotalIEPS > 0)
                        l.insert("IEPS", QStringLiteral("003 - IEPS ") + Dinero(n.TotalIEPS));
                    if (n.TotalIVA > 0 && !o.NoDesglosarIVA)
                        l.insert("IVA", QStringLiteral("002 - IVA") + Dinero(n.TotalIVA));
                    filas << TFilaFactura{PreKardex, l};
                }
                cfdi.insert("UsoCFDI", QStringLiteral("S01 -\tSin efectos fiscales"));
                cfdi.insert("GlobalPerodicidad", o.Periodicidad);
                cfdi.insert("GlobalMeses", o.Meses);
                cfdi.insert("GlobalAno", o.Anio);
            } else {
                for (const TNotaAFacturar& n : notas) {
                    QVariantMap v = cabecera(&n, p.Cliente);
                    v.insert("RFCCliente", rfcCliente);
                    v.insert("DescuentoAplicado", n.InfoDescuento);
                    v.insert("ISH", t.ISH);
                    filas << TFilaFactura{PreSaldos, v};
                    for (const TRenglonNota& r : n.Renglones) {
                        QVariantMap l = RenglonKardexCFDI40(r, entrada.Unidades, 0, o.NoDesglosarIVA);
                        // Replaces whatever values the row already has under these two keys with
                        // the price chosen by the breakdown option, passed through dec2.
                        l.insert("PUnitario", dec2(precio(r)));
                        l.insert("Importe", dec2(r.Cantidad * precio(r)));
                        filas << TFilaFactura{PreKardex, l};
                    }
                }
                cfdi.insert("UsoCFDI", o.UsoCFDI);
            }
            // A global invoice is marked as paid in one payment even when the instalments option
            // is set.
            cfdi.insert("LeyendaImpresa", o.Parcialidades && !o.Global ? QStringLiteral("PPD - Pago en Parcialidades")
                                                                       : QStringLiteral("PUE - Pago en una sola exhibición"));
            conINE();
            cfdi.insert("RegimenReceptor", regimenCliente);
            break;
        case TModoFactura::Remota: {
            // One header for the whole invoice however many notes it has, taken from the note of
            // the last line read, whose discount text it also carries.
            QVariantMap v = cabecera(encabezado, p.Cliente);
            v.insert("DescuentoAplicado", encabezado->InfoDescuento);
            filas << TFilaFactura{PreSaldos, v};
            if (o.Global) {
                // A single line carries the whole subtotal, and its description lists each note's
                // number and total, separated by commas.
                filas << TFilaFactura{PreKardex, linea(1, (QStringLiteral("Factura contiene las notas: ") + NotasConTotales(notas)).trimmed(),
                                                       text::roundHalfAway(t.Subtotal, 4), dec2(t.Subtotal), QStringLiteral("N/A"), 0)};
            } else {
                for (const TNotaAFacturar& n : notas)
                    for (const TRenglonNota& r : n.Renglones) {
                        // Rounded to 4 and 3 decimals as Sumar does in this mode, so that the line
                        // amounts add up to the subtotal.
                        const double unitario = text::roundHalfAway(precio(r), 4);
                        const double cantidad = text::roundHalfAway(r.Cantidad, 3);
                        filas << TFilaFactura{PreKardex, linea(cantidad, r.Nombre, unitario, dec2(unitario * cantidad), r.Unidad,
                                                               r.Codigo.toInt())};
                    }
            }
            break;
        }
        case TModoFactura::CFDI32:
            if (o.Global) {
                QVariantMap v = cabecera(encabezado, p.Cliente);
                v.insert("ISH", t.ISH);
                filas << TFilaFactura{PreSaldos, v};
                // The first line carries the whole amount. The pieces of text that follow are
                // lines with price and amount 0, so that the lines together still add up to the
                // subtotal.
                filas << TFilaFactura{PreKardex, linea(1, QStringLiteral("Factura contiene las notas: "), t.Subtotal, t.Subtotal,
                                                       QStringLiteral("N/A"), 0)};
                for (const QString& pieza : SumarNotas32(notas, o, ivaGeneral).Resumenes)
                    filas << TFilaFactura{PreKardex, linea(1, pieza.trimmed(), 0, 0, QStringLiteral("N/A"), 0)};
            } else {
                for (const TNotaAFacturar& n : notas) {
                    QVariantMap v = cabecera(&n, p.Cliente);
                    v.insert("DescuentoAplicado", n.InfoDescuento);
                    v.insert("ISH", t.ISH);
                    filas << TFilaFactura{PreSaldos, v};
                    for (const TRenglonNota& r : n.Renglones)
                        filas << TFilaFactura{PreKardex, linea(r.Cantidad, r.Nombre, precio(r), r.Cantidad * precio(r), r.Unidad,
                                                               r.Codigo.toInt())};
                }
            }
            conINE();
            break;
        }
    }

    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    guardado.Mensaje = [](const QString&, const QString& detalle) {
        return QStringLiteral("No se pudo preparar la vista previa de la factura, por favor intenta de nuevo.\n%1").arg(detalle);
    };
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        // Rows of the same Equipo are removed first, since a preview replaces the earlier one;
        // those of other stations are not touched.
        for (const QString& tabla : {PreCFDIs, PreKardex, PreSaldos})
            db::exec(cnn, QStringLiteral("DELETE FROM %1 WHERE Equipo = :equipo").arg(tabla), {{QStringLiteral("equipo"), p.Equipo}});
        // Iterates over copies, so adding Equipo leaves the composed rows unchanged.
        for (TFilaFactura fila : filas) {
            fila.Valores.insert("Equipo", p.Equipo);
            InsertarFila(cnn, fila.Tabla, fila.Valores);
        }
        // The CFDI row is written only along with headers and lines; without lines the three
        // tables are left with no rows for this Equipo.
        if (!filas.isEmpty()) {
            cfdi.insert("Equipo", p.Equipo);
            InsertarFila(cnn, PreCFDIs, cfdi);
        }
    });
    // Thrown after the save and not inside it, so the old preview has already been cleared when
    // the caller gets the refusal.
    if (t.Renglones == 0)
        throw text::Refusal(QString::fromUtf8(MensajeSinRenglones));
}

} // namespace zant::invoicing
