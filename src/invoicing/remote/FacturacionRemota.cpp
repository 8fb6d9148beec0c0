/*
 * Turns a list of notes into a CFDI 3.2 request for the provider's remote service, then stores,
 * mails and publishes the stamped reply. SolicitudRemota reads the customer, the lines and the
 * issuer's data from the database into one TSolicitudRemota, and FilasDeLaFacturaRemota later
 * builds the rows to store from that same object, so both work from one set of sums.
 * FacElectronica drives the run in a fixed order: build the request, claim the notes, call the
 * service, keep the reply in the pending folder, store, mail, publish. The claim is released on
 * every way out until the reply has been kept, and not after that.
 */
#include "invoicing/remote/FacturacionRemota.h"

#include "core/Conexiones.h"
#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "invoicing/screen/EmisionCFDI32.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "platform/db/Query.h"
#include "platform/net/Soap.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace zant::invoicing {

namespace {


// Four decimals, for quantities and unit prices. A comma from the formatter becomes the point the
// service reads, so 12.5 goes out as "12.5000".
QString Cuatro(double valor)
{
    return text::FormatFloat(QStringLiteral("0.0000"), valor).replace(u',', u'.');
}

QString Dos(double valor)
{
    return TextoDosDecimales(valor);
}

// The rate is repeated inside the name: 16 gives "IVA (IVA 16%)". The withholding names in
// SolicitudRemota follow the same pattern.
QString ImpuestoNombre(double tasa)
{
    return QStringLiteral("IVA (IVA ") + text::FloatToStr(tasa) + QStringLiteral("%)");
}

} // namespace

// The customer comes from clienteCargado, the one loaded on the screen, and not from the screen's
// request. FechaFac is passed on unchecked; FilasDeLaFacturaRemota replaces an invalid date with
// today's.
TPeticionRemota PeticionRemota(const TPeticionCFDI40& p, int clienteCargado, const QDate& fechaFac)
{
    TPeticionRemota r;
    r.Notas = p.Solicitud.Notas;
    r.Cliente = clienteCargado;
    r.Opciones = p.Solicitud.Opciones;
    r.Comentario = p.Comentario;
    r.FechaFac = fechaFac;
    return r;
}

// Only reads from the database, so it can run before the notes are claimed. The notes and their
// sums travel back with the message because FilasDeLaFacturaRemota needs them once the service has
// answered.
TSolicitudRemota SolicitudRemota(const TPeticionRemota& p)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const TOpcionesFactura& o = p.Opciones;
    TSolicitudRemota s;
    TComprobanteRemota& c = s.Comprobante;

    TReceptorR r;
    auto q = db::exec(cnn, QStringLiteral("SELECT Nombre, Telefono, Correo, RFC, RazonSocial, Direccion, Numeroext, Numeroint, "
                                          "Colonia, Localidad, Ciudad, Estado, CP, Correo2 FROM tbl_app_clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), p.Cliente}});
    // Without a customer row the receiver's fields stay unset and are left out of the message, and
    // the mail addresses stay empty.
    if (q.next()) {
        const auto t = [&](int i) { return text::Trim(q.value(i).toString()); };
        r.NombreCliente = t(0);
        r.Contacto = t(0);
        r.TelefonoContacto = t(1);
        r.emailContacto = t(2);
        r.RFC = t(3);
        r.Nombre = t(4);
        r.calle = t(5);
        r.noExterior = t(6);
        r.noInterior = t(7);
        r.colonia = t(8);
        r.localidad = t(9);
        // Set to an empty text rather than left unset, so the field is still sent.
        r.referencia = QString();
        r.municipio = t(10);
        r.estado = q.value(11).toString();
        r.pais = QStringLiteral("México");
        r.codigoPostal = t(12);
        s.RfcCliente = t(3);
        s.Correo = t(2);
        s.Correo2 = t(13);
    }
    c.Receptor = r;

    s.Notas = LeerNotasAFacturar(cnn, p.Notas);
    s.Sumas = SumarNotas32(s.Notas, o, core::Sesion().ConfIVA);
    const TSumas32& m = s.Sumas;
    // Refused here, before FacElectronica claims a note or calls the service. It also guarantees
    // that s.Notas has an element for the last() below, since the lines come from the notes.
    if (m.Renglones.isEmpty())
        throw text::Refusal(QString::fromUtf8(MensajeSinRenglones));

    QList<TConceptoR> conceptos;
    // A global invoice sends a single concept in place of the notes' lines. Its quantity is 1, so
    // the unit price and the amount are both the subtotal: 1234.5 goes out as "1234.5000" and
    // "1234.50".
    if (o.Global) {
        TConceptoR k;
        k.noIdentificacion = QStringLiteral("N/A");
        k.unidad = QStringLiteral("N/A");
        k.cantidad = QStringLiteral("1");
        k.descripcion = QStringLiteral("Factura contiene las notas: ") + m.ListaDeNotas;
        k.valorUnitario = Cuatro(m.Subtotal);
        k.importe = Dos(m.Subtotal);
        k.DetalleConcepto = TDetallesConcepto{TTipoCalculoPartida::PARTIDA, QStringLiteral("0.00")};
        conceptos << k;
    } else {
        for (const TRenglon32& l : m.Renglones) {
            TConceptoR k;
            k.noIdentificacion = l.Renglon->Codigo;
            k.cantidad = Cuatro(l.Cantidad);
            k.unidad = l.Renglon->Unidad.isEmpty() ? QStringLiteral("Pza.") : l.Renglon->Unidad;
            k.descripcion = l.Renglon->Nombre;
            k.valorUnitario = Cuatro(l.Unitario);
            // The amount is the one already in the sums; it is not multiplied again from the two
            // rounded texts above, so the concepts stay in step with the totals sent further down.
            k.importe = Dos(l.Importe);
            k.DetalleConcepto = TDetallesConcepto{TTipoCalculoPartida::PARTIDA, QStringLiteral("0.00")};
            conceptos << k;
        }
    }
    c.Conceptos = conceptos;

    // The header is the last listed note's.
    const TNotaAFacturar& encabezado = s.Notas.last();
    // A rate of 0 in the note counts as not set and gives way to the configured one. This rate
    // only labels the IVA transfer; the amount beside it comes from the sums.
    s.TasaIVA = encabezado.Iva != 0 ? encabezado.Iva : core::Sesion().ConfIVA;
    TImpuestosR impuestos;
    // With neither withholding chosen the total is a plain "0.00". With both, 10 of IVA and 5 of
    // ISR make 15.
    impuestos.totalImpuestosRetenidos = (o.RetencionIVA || o.RetencionISR) ? DecimalR(m.IVARetenido + m.ISRRetenido)
                                                                           : QStringLiteral("0.00");
    impuestos.totalImpuestosTrasladados = DecimalR(m.IVA + m.IEPS);
    // The IVA transfer is sent even when its amount is 0, while IEPS is added only above 0.
    // Together they must add up to the total just set: 160 of IVA and 80 of IEPS give 240.
    QList<TTrasladoR> traslados{{QStringLiteral("IVA"), DecimalR(s.TasaIVA), DecimalR(m.IVA), ImpuestoNombre(s.TasaIVA)}};
    if (m.IEPS > 0)
        traslados << TTrasladoR{QStringLiteral("IEPS"), DecimalR(m.TasaIEPSPositiva), DecimalR(m.IEPS), QStringLiteral("IEPS")};
    impuestos.Traslados = traslados;
    // When neither option is on, Retenciones stays unset, so no list is sent at all instead of an
    // empty one.
    if (o.RetencionIVA || o.RetencionISR) {
        QList<TRetencionR> retenciones;
        if (o.RetencionIVA)
            retenciones << TRetencionR{QStringLiteral("IVA"), DecimalR(m.IVARetenido),
                                       QStringLiteral("IVA (IVA ") + o.PorcentajeRetencionIVA + QStringLiteral("%)")};
        if (o.RetencionISR)
            retenciones << TRetencionR{QStringLiteral("ISR"), DecimalR(m.ISRRetenido),
                                       QStringLiteral("ISR (ISR ") + o.PorcentajeRetencionISR + QStringLiteral("%)")};
        impuestos.Retenciones = retenciones;
    }
    c.Impuestos = impuestos;
    // ISH is a local tax and goes in the local taxes complement, which is why
    // totalImpuestosTrasladados above does not include it. Without ISH the complement is left out.
    if (m.ISH > 0) {
        TImpuestosLocalesR locales;
        locales.TotaldeRetenciones = QStringLiteral("0.00");
        locales.TotaldeTraslados = DecimalR(m.ISH);
        locales.TrasladosLocales = QList<TTrasladoLocalR>{
            {QStringLiteral("ISH"), DecimalR(m.TasaISHPositiva), DecimalR(m.ISH), QStringLiteral("ISH")}};
        c.ComplementoImpuestosLocales = locales;
    }
    c.subTotal = DecimalR(m.Subtotal);
    c.total = DecimalR(m.Total);
    // Worked out once here; the stored header rows reuse this same text.
    c.ImporteConLetra = core::ImporteConLetra(m.Total);

    // The request takes its place of issue from Contacto5. The stored CFDI row reads another
    // column of the same view, Direccion2, so a change to one does not reach the other.
    auto datos = db::exec(cnn, QStringLiteral("SELECT Contacto5, Regimen FROM View_App_Datos"));
    QString regimen;
    if (datos.next()) {
        c.LugarExpedicion = datos.value(0).toString();
        regimen = datos.value(1).toString();
    }
    c.NumCtaPago = encabezado.Cuenta;
    c.ClaveCFDI = QStringLiteral("FAC");
    c.formaDePago = o.Parcialidades ? QStringLiteral("Pago en parcialidades") : QStringLiteral("Pago en una sola exhibición");
    c.metodoDePago = encabezado.MetodoPago;
    c.condicionesDePago = o.Credito ? QStringLiteral("Crédito") : QStringLiteral("Contado");
    c.FechaTipoCambio = QStringLiteral("2014-12-04");
    c.descuento = QStringLiteral("0.00");
    c.PorcentajeDescuento = QStringLiteral("0.00");
    c.Moneda = QStringLiteral("MXN");
    c.RegimenesFiscales = QList<TRegimenFiscalR>{{regimen}};
    return s;
}

// Builds in memory what TEmisionCFDI40::Guardar stores later and writes nothing itself. It runs
// before the folio is known to be good, so `folio` may be 0; FacElectronica then keeps the result
// as pending and does not store it. `timbrado` is the XML of the service's reply.
TFacturaAGuardar FilasDeLaFacturaRemota(const TPeticionRemota& p, const TSolicitudRemota& s, int folio,
                                        const QString& timbrado)
{
    const TOpcionesFactura& o = p.Opciones;
    const TSumas32& m = s.Sumas;
    TFacturaAGuardar g;
    g.Tipo = TTipoCFDI::Remota;
    g.Numero = folio;
    g.Global = o.Global;
    g.Total = m.Total;
    g.ClienteFactura = QString::number(p.Cliente);
    g.Correo = s.Correo;
    g.Correo2 = s.Correo2;
    g.Timbrado = timbrado;
    // The chosen day is joined to the present time, so March 5 picked at 14:30:15 is stored as
    // that day at 14:30:15. An invalid date becomes today.
    g.FechaFactura = QDateTime(p.FechaFac.isValid() ? p.FechaFac : QDate::currentDate(), QTime::currentTime())
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const TNotaAFacturar& n : s.Notas)
        g.Notas << n.Id;
    const QString conLetra = s.Comprobante.ImporteConLetra.value_or(QString());
    // The ISH rate is handed over only for the headers of separate notes; the global header gets
    // none.
    const auto cabecera = [&](const TNotaAFacturar& nota, bool conISH) {
        return CabeceraDeFactura32(m, o, nota, folio, p.Cliente, conLetra, core::Sesion().ConfIVA,
                                   conISH ? std::optional<double>(m.TasaISHPositiva) : std::nullopt);
    };
    // The stored rows mirror the single concept that was sent: one header, taken from the first
    // note, and one line with quantity 1 and the subtotal as price and amount. Codigo is 0 because
    // the line stands for no single product.
    if (o.Global) {
        g.Filas << cabecera(s.Notas.first(), false);
        g.Filas << TFilaFactura{TablaKardexCFDI, QVariantMap{{"Folio", folio},
                                                         {"Cantidad", 1},
                                                         {"Descripcion", QStringLiteral("Factura contiene las notas: ") + m.ListaDeNotas},
                                                         {"PUnitario", m.Subtotal},
                                                         {"Importe", m.Subtotal},
                                                         {"Unidad", QStringLiteral("N/A")},
                                                         {"Codigo", 0}}};
    } else {
        // Each note gets its own header row followed by its own lines, all under the same folio.
        for (const TNotaAFacturar& n : s.Notas) {
            g.Filas << cabecera(n, true);
            for (const TRenglonNota& r : n.Renglones) {
                // The option picks which of the line's two prices is stored, and Importe is worked
                // out from that same price, so the row agrees with itself: 2 at 12.50 gives 25.
                const double precio = o.NoDesglosarIVA ? r.Precio : r.PrecioSIVA;
                g.Filas << TFilaFactura{TablaKardexCFDI, QVariantMap{{"Folio", folio},
                                                                 {"Cantidad", r.Cantidad},
                                                                 {"Descripcion", r.Nombre},
                                                                 {"PUnitario", precio},
                                                                 {"Importe", dec2(r.Cantidad * precio)},
                                                                 {"Unidad", r.Unidad},
                                                                 {"Codigo", r.Codigo.toInt()}}};
            }
        }
    }
    const TComprobanteRemota& c = s.Comprobante;
    // Payment method, account, payment form and conditions are copied from the request, so what is
    // stored is what was sent. A field that was never set is stored as an empty text.
    g.CFDI = QVariantMap{{"Folio", QString::number(folio)},
                         {"LugarExpedicion", [] {
                              auto q = db::exec(core::Conexion(core::CnnPrincipal),
                                                QStringLiteral("SELECT Direccion2 FROM View_App_Datos"));
                              return q.next() ? q.value(0).toString() : QString();
                          }()},
                         {"MetodoPago", c.metodoDePago.value_or(QString())},
                         {"Cuenta", c.NumCtaPago.value_or(QString())},
                         {"LeyendaImpresa", c.formaDePago.value_or(QString())},
                         {"Comentario", p.Comentario},
                         {"CondicionesDePago", c.condicionesDePago.value_or(QString())}};
    return g;
}

// Makes one call per address and catches a SoapError inside the loop, so a failure on the first
// address neither stops the second nor keeps FacElectronica from publishing the invoice. The
// second address is optional and is dropped when blank.
void TFacturacionRemota::EnviarCorreos(const TCredenciales& credenciales, const QString& uuid, const TSolicitudRemota& s)
{
    QStringList direcciones{s.Correo};
    if (!s.Correo2.trimmed().isEmpty())
        direcciones << s.Correo2.trimmed();
    for (const QString& direccion : direcciones) {
        try {
            const TRespuestaOperacion r = Proxy()->EnviarCFDI(credenciales, uuid, direccion);
            if (r.OperacionExitosa)
                ui::ShowMessage(QStringLiteral("Factura enviada correctamente al correo: ") + direccion);
            else
                ui::ShowMessage(QStringLiteral("El envío de la factura al correo: ") + direccion
                                + QStringLiteral(" ha fallado, por las siguientes razones: ") + r.ErrorGeneral
                                + QStringLiteral(", ") + r.ErrorDetallado
                                + QStringLiteral(", Por favor corrige los datos y presiona el botón \"Enviar de Nuevo\", "
                                                 "Gracias!"));
        } catch (const net::SoapError& e) {
            // The invoice is stored: a mail that could not go is sent again from the invoice list.
            ui::ShowMessage(QStringLiteral("El envío de la factura al correo: ") + direccion
                            + QStringLiteral(" ha fallado, por las siguientes razones: ") + e.message()
                            + QStringLiteral(", Por favor presiona el botón \"Enviar de Nuevo\", Gracias!"));
        }
    }
}

// Returns Fallida or Rechazada when no invoice was made known by the service, Pendiente when the
// reply is kept but not stored, and Guardada once it is stored, even if a mail failed. The
// credentials and the request come before the claim, so a refusal thrown there leaves no note
// claimed.
TResultadoRemoto TFacturacionRemota::FacElectronica(const TPeticionRemota& peticion)
{
    const TCredenciales credenciales = CredencialesRemotas();
    const TSolicitudRemota solicitud = SolicitudRemota(peticion);
    // The same machine name goes into the claim and into the pending record.
    const QString equipo = publicacion_.Equipo.isEmpty() ? EquipoActual() : publicacion_.Equipo;
    const int clave = ApartarNotas(peticion.Notas, equipo);
    bool liberar = true;
    // Covers the early returns as well as an exception. It reads `liberar` by reference at the
    // moment of leaving, so clearing the flag further down is enough to keep the claim.
    const auto liberarAlSalir = qScopeGuard([&] {
        if (liberar)
            LiberarApartado(clave, false);
    });

    TRespuestaOperacion respuesta;
    try {
        respuesta = Proxy()->GenerarCFDIv32(credenciales, solicitud.Comprobante);
    } catch (const net::SoapError& e) {
        ui::ShowMessage(e.kindName() + QStringLiteral(" Error generado en el proceso de enviado de factura a FEL. Mensaje: ")
                        + e.message());
        return TResultadoRemoto::Fallida;
    }
    // A refusal arrives as a normal reply, not as an exception. The guard frees the notes, so they
    // can be invoiced again once the data is corrected.
    if (!respuesta.OperacionExitosa) {
        ui::ShowMessage(QStringLiteral("Creación de la factura fallida Error: ") + respuesta.ErrorGeneral
                        + QStringLiteral(", por favor intente de nuevo, gracias. Mas Detalles: ") + respuesta.ErrorDetallado);
        return TResultadoRemoto::Rechazada;
    }

    const QString& xml = respuesta.XML;
    bool folioValido = false;
    // The service assigns the number, so it is read back from the stamped XML. An empty or
    // non-numeric text such as "A12" leaves folioValido false, and the rows are then built with 0.
    const int folio = ValorDelTimbre(xml, QStringLiteral("folio")).trimmed().toInt(&folioValido);
    TFacturaAGuardar guardar = FilasDeLaFacturaRemota(peticion, solicitud, folioValido ? folio : 0, xml);
    guardar.Equipo = equipo;
    // Must be set before the pending record is written. This text key, built on the invoice's
    // UUID, is separate from `clave`, the number that identifies the claim.
    guardar.Clave = QStringLiteral("Remota_") + guardar.UUID();
    // The stamped reply is kept first: nothing can ask the service for it again.
    EscribirPendiente(guardar);
    // The notes now belong to a stamped invoice. Releasing the claim from here on would let them
    // be invoiced a second time.
    liberar = false;
    // The callback is optional, and calling an empty std::function would throw.
    if (AlConservarRespuesta)
        AlConservarRespuesta();
    // Tested only after the reply was kept, so an invoice with an unreadable number still leaves
    // its pending record, and no rows are stored under folio 0.
    if (!folioValido) {
        ui::ShowMessage(QStringLiteral("La factura %1 se generó, pero el servicio respondió con un folio no válido (\"%2\"). "
                                       "Queda pendiente en %3, por favor comunícate con soporte, gracias!")
                            .arg(guardar.UUID(), ValorDelTimbre(xml, QStringLiteral("folio")), CarpetaPendientes()));
        return TResultadoRemoto::Pendiente;
    }
    // Mailing and publishing wait for the invoice to be stored; if that fails, the pending record
    // remains and neither is done.
    if (!publicacion_.Guardar(guardar, xml))
        return TResultadoRemoto::Pendiente;
    EnviarCorreos(credenciales, guardar.UUID(), solicitud);
    publicacion_.Publicar(guardar, false, false, false);
    return TResultadoRemoto::Guardada;
}

} // namespace zant::invoicing
