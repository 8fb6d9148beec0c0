/*
 * Issues a CFDI 3.2 invoice from a set of sale notes, from reserving its number to publishing it.
 * Emitir drives the sequence: it reserves folio and notes, gathers the input with EntradaCFDI32,
 * seals the XML, turns the result into table rows with FilasDeLaFactura32 and writes them as
 * pending before asking for the stamp. Saving and publishing follow only when there is a stamped
 * XML. Until the pending record is written, any exit releases the reservation; from then on the
 * number is no longer released by the guard here.
 */
#include "invoicing/screen/EmisionCFDI32.h"

#include "core/Conexiones.h"
#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "invoicing/cfdi/XmlCFDI32.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace zant::invoicing {

namespace {


// Columns are read by position, so a SELECT in this file and the indexes that read it must be
// changed together. A NULL becomes an empty string.
QString Texto(const QSqlQuery& q, int i)
{
    return text::Trim(q.value(i).toString());
}

TEmisorCFDI32 LeerEmisor32(const QSqlDatabase& cnn)
{
    TEmisorCFDI32 e;
    auto q = db::exec(cnn, QStringLiteral("SELECT RFC, RazonSocial, Direccion1, Direccion2, NumeroInt, Colonia, Localidad, "
                                          "Municipio, Estado, CodigoPostal, Regimen, Contacto5 FROM View_App_Datos"));
    // Without a row the issuer's fields keep their defaults, and no error is raised here.
    if (q.next()) {
        e.rfc = Texto(q, 0);
        e.nombre = Texto(q, 1);
        // The address is filled by position as well: columns 2 to 8 run from the street to the
        // state, the fixed country goes in next, and column 9, the postal code, closes it.
        e.DomicilioFiscal = {Texto(q, 2), Texto(q, 3), Texto(q, 4), Texto(q, 5), Texto(q, 6),
                             Texto(q, 7), Texto(q, 8), QStringLiteral("México"), Texto(q, 9)};
        e.Regimen = Texto(q, 10);
        e.LugarExpedicion = Texto(q, 11);
    }
    const TSesion& s = core::Sesion();
    // The branch address is used only when it has a street; the other branch fields alone do not
    // bring it in.
    if (!text::Trim(s.ConfSuc_Calle).isEmpty())
        e.ExpedidoEn = TDomicilio32{text::Trim(s.ConfSuc_Calle), text::Trim(s.ConfSuc_NoExt), text::Trim(s.ConfSuc_NoInt),
                                    text::Trim(s.ConfSuc_Colonia), text::Trim(s.ConfSuc_Localidad),
                                    text::Trim(s.ConfSuc_Municipio), text::Trim(s.ConfSuc_Estado),
                                    QStringLiteral("México"), text::Trim(s.ConfSuc_CP)};
    return e;
}

TReceptorCFDI32 LeerReceptor32(const QSqlDatabase& cnn, int cliente)
{
    TReceptorCFDI32 r;
    auto q = db::exec(cnn, QStringLiteral("SELECT RFC, RazonSocial, Direccion, Numeroext, Numeroint, Colonia, Localidad, "
                                          "Ciudad, Estado, CP, Correo, Correo2 FROM tbl_app_clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), cliente}});
    // An unknown customer Id is not an error here: the receiver comes back with its default
    // fields.
    if (q.next()) {
        r.rfc = Texto(q, 0);
        r.nombre = Texto(q, 1);
        r.Domicilio = {Texto(q, 2), Texto(q, 3), Texto(q, 4), Texto(q, 5), Texto(q, 6),
                       Texto(q, 7), Texto(q, 8), QStringLiteral("México"), Texto(q, 9)};
        r.Correo = Texto(q, 10);
        r.Correo2 = Texto(q, 11);
    }
    return r;
}

// A note's own rate wins, and 0 means the general one: Iva 8 gives "IVA (IVA 8%)", while Iva 0
// with a general rate of 16 gives "IVA (IVA 16%)".
QString ImpuestoNombre(const TNotaAFacturar& nota, double ivaGeneral)
{
    return QStringLiteral("IVA (IVA ") + text::FloatToStr(nota.Iva != 0 ? nota.Iva : ivaGeneral) + QStringLiteral("%)");
}

} // namespace

// The customer comes from the separate argument, not from the 4.0 request. Ahora is not carried
// over; when it is not valid, EntradaCFDI32 takes the current time.
TPeticionCFDI32 PeticionCFDI32(const TPeticionCFDI40& p, int clienteCargado)
{
    TPeticionCFDI32 r;
    r.Notas = p.Solicitud.Notas;
    r.Cliente = clienteCargado;
    r.Opciones = p.Solicitud.Opciones;
    r.INE = p.Solicitud.INE;
    r.Comentario = p.Comentario;
    r.DesdeFacAutomatica = p.DesdeFacAutomatica;
    r.DialogoDeImpresion = p.DialogoDeImpresion;
    return r;
}

// Serie and Folio are left for the caller to fill, since they are known only once a number has
// been reserved; Emitir does so before building the content.
TEntradaCFDI32 EntradaCFDI32(const TPeticionCFDI32& p)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    TEntradaCFDI32 e;
    e.Notas = LeerNotasAFacturar(cnn, p.Notas);
    e.Emisor = LeerEmisor32(cnn);
    e.Receptor = LeerReceptor32(cnn, p.Cliente);
    e.Opciones = p.Opciones;
    e.INE = p.INE;
    e.IVAGeneral = core::Sesion().ConfIVA;
    e.Ahora = p.Ahora.isValid() ? p.Ahora : QDateTime::currentDateTime();
    return e;
}

TFilaFactura CabeceraDeFactura32(const TSumas32& s, const TOpcionesFactura& o, const TNotaAFacturar& nota, int folio,
                                 int cliente, const QString& conLetra, double ivaGeneral, std::optional<double> tasaISH)
{
    // A retention whose option is off is stored as 0, whatever the sums hold, and its percentage
    // text is converted only when the option is on, so an unused box need not contain a number.
    QVariantMap v{{"Folio", folio},
                  {"Cliente", cliente},
                  {"Subtotal", s.Subtotal},
                  {"IVA", s.IVA},
                  {"Total", s.Total},
                  {"TotalConLetra", conLetra},
                  {"ImpuestoNombre", ImpuestoNombre(nota, ivaGeneral)},
                  {"DescuentoAplicado", nota.InfoDescuento},
                  {"IEPS", s.IEPS},
                  {"IVARetenido", o.RetencionIVA ? s.IVARetenido : 0.0},
                  {"TasaIVARetenido", o.RetencionIVA ? text::StrToFloat(o.PorcentajeRetencionIVA) : 0.0},
                  {"ISRRetenido", o.RetencionISR ? s.ISRRetenido : 0.0},
                  {"TasaISRRetenido", o.RetencionISR ? text::StrToFloat(o.PorcentajeRetencionISR) : 0.0}};
    // Without a rate the two ISH columns are absent from the row, rather than written as zero.
    if (tasaISH) {
        v.insert("ISH", s.ISH);
        v.insert("TasaISH", *tasaISH);
    }
    return TFilaFactura{TablaSaldosCFDI, v};
}

// Gives either one header with summary lines, for a global invoice, or one header per note
// followed by that note's lines. A global invoice needs at least one note, because its header is
// made from the first.
TFacturaAGuardar FilasDeLaFactura32(const TEntradaCFDI32& e, const TFacturaCFDI32& f, int numero, const QString& serie,
                                    int cliente, const QString& comentario)
{
    const TOpcionesFactura& o = e.Opciones;
    const TSumas32& s = f.Sumas;
    TFacturaAGuardar g;
    g.Tipo = TTipoCFDI::CFDI32;
    g.Numero = numero;
    g.Serie = serie;
    g.Global = o.Global;
    g.Total = s.Total;
    g.ClienteFactura = QString::number(cliente);
    g.Correo = e.Receptor.Correo;
    g.Correo2 = e.Receptor.Correo2;
    for (const TNotaAFacturar& n : e.Notas)
        g.Notas << n.Id;
    const QString conLetra = core::ImporteConLetra(dec2(s.Total));
    // Every header row, the global one too, keeps the invoice's totals and retentions.
    const auto cabecera = [&](const TNotaAFacturar& nota, bool conISH) {
        // Because the totals belong to the invoice and not to the note, an invoice of 232.00 over
        // two notes stores two headers of 232.00 each; adding up the headers of a folio would
        // count it twice.
        return CabeceraDeFactura32(s, o, nota, numero, cliente, conLetra, e.IVAGeneral,
                                   conISH ? std::optional<double>(s.TasaISHUltima) : std::nullopt);
    };
    const auto linea = [&](double cantidad, const QString& descripcion, double unitario, double importe,
                           const QString& unidad, int codigo) {
        return TFilaFactura{TablaKardexCFDI, QVariantMap{{"Folio", numero},
                                                     {"Cantidad", cantidad},
                                                     {"Descripcion", descripcion},
                                                     {"PUnitario", unitario},
                                                     {"Importe", importe},
                                                     {"Unidad", unidad},
                                                     {"Codigo", codigo}}};
    };
    if (o.Global) {
        g.Filas << cabecera(e.Notas.first(), false);
        // This line alone carries the whole subtotal. The summaries after it have quantity and
        // amount 0, so the lines still add up to the subtotal.
        g.Filas << linea(1, QStringLiteral("Factura contiene las notas:"), s.Subtotal, s.Subtotal, QStringLiteral("N/A"), 0);
        for (const QString& resumen : s.Resumenes)
            if (!resumen.trimmed().isEmpty())
                g.Filas << linea(0, resumen.trimmed(), 0, 0, QStringLiteral("N/A"), 0);
    } else {
        for (const TNotaAFacturar& n : e.Notas) {
            g.Filas << cabecera(n, true);
            for (const TRenglonNota& r : n.Renglones) {
                // With NoDesglosarIVA the line uses Precio, otherwise PrecioSIVA. For 3 units with
                // Precio 11.60 and PrecioSIVA 10.00 the amount is 34.80 in the first case and
                // 30.00 in the second.
                const double precio = o.NoDesglosarIVA ? r.Precio : r.PrecioSIVA;
                // A product code that is not a whole number is stored as 0, which is what toInt()
                // returns on failure.
                g.Filas << linea(r.Cantidad, r.Nombre, precio, r.Cantidad * precio, r.Unidad, r.Codigo.toInt());
            }
        }
    }
    const TDatosINE& ine = e.INE;
    // The folio is text in this record but a number in the header and line rows. The INE entries
    // are written even when nothing was chosen, as empty strings.
    g.CFDI = QVariantMap{{"Folio", QString::number(numero)},
                         {"Serie", serie},
                         {"LugarExpedicion", e.Emisor.DomicilioFiscal.noExterior}, // Direccion2
                         {"MetodoPago", f.MetodoPagoGuardado},
                         {"Cuenta", f.NumCtaPago},
                         {"LeyendaImpresa", f.formaDePago},
                         {"Comentario", comentario},
                         {"CondicionesDePago", f.condicionesDePago},
                         {"TipoProceso", ine.TipoProceso},
                         {"TipoComite", ine.TipoComite},
                         {"IdContabilidadNacional", ine.IdContabilidad.trimmed()},
                         {"ClaveEntidad", ine.ClaveEntidad},
                         {"Ambito", ine.Ambito},
                         {"IdContabilidadEstatal", ine.IdContabilidadEntidad.trimmed()}};
    return g;
}

// Returns Guardada once the invoice is saved and handed on for publishing, Pendiente when a stamp
// exists or may exist but the invoice is not saved, and Ninguna when it ends without an invoice.
// Other failures leave as exceptions.
TResultadoEmision TEmisionCFDI32::Emitir(const TPeticionCFDI32& peticion)
{
    const TEsperaDeTimbrado espera(QStringLiteral("Timbrando CFDi"), QStringLiteral("Creando Xml..."));
    const TConfiguracionFacturacion configuracion = LeerConfiguracionFacturacion();
    const QString equipo = publicacion_.Equipo.isEmpty() ? EquipoActual() : publicacion_.Equipo;
    // The number is reserved first because it becomes part of the content that is sealed; changing
    // it later would require sealing again.
    const TApartado apartado = ApartarFolioYNotas(peticion.Notas, equipo);
    // `liberar` says whether the guard acts at all, and `devolver` whether the number goes back
    // along with the notes. Both are captured by reference, so the guard uses their values at the
    // moment of leaving.
    bool liberar = true, devolver = true;
    const auto liberarAlSalir = qScopeGuard([&] {
        if (liberar)
            LiberarApartado(apartado.Numero, devolver);
    });

    TEntradaCFDI32 entrada = EntradaCFDI32(peticion);
    entrada.Serie = apartado.Serie;
    entrada.Folio = QString::number(apartado.Numero);
    const TFacturaCFDI32 factura = ContenidoCFDI32(entrada);
    TCFDISellado sellado;
    try {
        sellado = SellarCFDI32(factura, LlavesDelEmisor(configuracion), core::Sesion().RutaSistema);
    } catch (const ECertificadoDelEmisor&) {
        // Returning here leaves both flags true, so the number and the notes are released.
        ui::ShowMessage(QString::fromUtf8(MensajeCertificadoDelEmisor));
        return TResultadoEmision::Ninguna;
    } catch (const ETextoDelCertificado&) {
        devolver = false; // the number stays taken; the notes are free again
        throw;
    }
    TFacturaAGuardar guardar =
        FilasDeLaFactura32(entrada, factura, apartado.Numero, apartado.Serie, peticion.Cliente, peticion.Comentario);
    // The same machine name that made the reservation goes into the pending record.
    guardar.Equipo = equipo;
    guardar.Enviado = sellado.Xml;
    // What was sent is kept before it goes: a kill meanwhile leaves it to be asked about.
    EscribirPendiente(guardar);
    // This comes after the pending record is written: if writing fails, the guard still releases
    // everything. Once the XML may have been sent, giving the number back could let a second
    // invoice use a folio that is already stamped.
    liberar = false;
    QString timbrado = FrmTimbrado->Timbrar(guardar.Folio());
    // An empty answer does not prove that no stamp was made, so the state is resolved before
    // deciding.
    if (timbrado.isEmpty()) {
        // A stamp whose answer was lost on its way is asked for before the number goes back.
        switch (publicacion_.ResolverSinTimbre32(guardar)) {
        case TEstadoTimbre::Timbrado:
            // The recovered XML takes the place of the missing answer, and the flow goes on as if
            // the stamping had returned it.
            timbrado = guardar.Timbrado;
            break;
        case TEstadoTimbre::Incierto:
            // With the outcome unknown, the user is told and the invoice stays pending under its
            // number.
            ui::ShowMessage(MensajeTimbreIncierto(guardar.Folio()));
            return TResultadoEmision::Pendiente;
        default:
            ui::ShowMessage(QStringLiteral("Problema con XML Timbrado: "));
            return TResultadoEmision::Ninguna;
        }
    }
    // By now a stamp exists, so a failed save is reported as pending and not as no invoice, and
    // nothing is published.
    if (!publicacion_.Guardar(guardar, timbrado))
        return TResultadoEmision::Pendiente;
    publicacion_.Publicar(guardar, false, peticion.DesdeFacAutomatica, peticion.DialogoDeImpresion);
    return TResultadoEmision::Guardada;
}

} // namespace zant::invoicing
