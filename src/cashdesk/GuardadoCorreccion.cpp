/*
 * Corrects a stored sale note in place: its customer and seller, or its payment method. The
 * payment kinds chosen become the text saved in MetodoPago, and their order decides which amount
 * column receives the total. An invoiced note also passes through a callback that must be
 * registered beforehand with RegistrarCorreccionDeCFDI; until then only the note changes. Each
 * correction is a single transaction.
 */
#include "cashdesk/GuardadoCorreccion.h"

#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

// A static inside the function is built on first use, so registering doesn't depend on the order
// in which other globals start. It is empty until something is registered, and callers must test
// it before calling it.
TCorreccionDeCFDI& CorreccionDeCFDI()
{
    static TCorreccionDeCFDI correccion;
    return correccion;
}

core::TGuardado GuardadoDeLaCorreccion()
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La nota no se corrigió. Error: ") + paso + u'\n' + detalle;
    };
    return guardado;
}

} // namespace

// The numbered text is what goes into the note. A kind added to the enum but not to this table
// would drop out of TextoDelMetodo silently.
const QList<TFormaDePagoDescrita>& FormasDePago()
{
    static const QList<TFormaDePagoDescrita> formas = {
        {TFormaDePago::Efectivo, "Efectivo", "01-Efectivo"},
        {TFormaDePago::Cheque, "Cheque", "02-Cheque Nominativo"},
        {TFormaDePago::Transferencia, "Transferencia", "03-Transferencia electrónica de fondos"},
        {TFormaDePago::TarjetaCredito, "Tarjeta Crédito", "04-Tarjeta de Crédito"},
        {TFormaDePago::TarjetaDebito, "Tarjeta Débito", "28-Tarjeta de Débito"},
        {TFormaDePago::TarjetaServicios, "Tarjeta Servicios", "29-Tarjeta Servicios"},
    };
    return formas;
}

// PorDefinir wins over NoAplica, and both win over the list of kinds. Kinds keep the order in
// which they were chosen: Efectivo and then TarjetaDebito give "01-Efectivo,28-Tarjeta de Débito".
QString TextoDelMetodo(const TCambioDeMetodo& cambio)
{
    if (cambio.PorDefinir)
        return text::u8("99-Por definir");
    if (cambio.NoAplica)
        return {};
    QStringList textos;
    for (TFormaDePago forma : cambio.Formas)
        for (const auto& descrita : FormasDePago())
            if (descrita.Forma == forma)
                textos << text::u8(descrita.Guardado);
    return textos.join(u',');
}

// At least one kind or one of the two flags is needed, so an empty text can come only from
// NoAplica or from kinds missing in the table.
void ComprobarMetodo(const TCambioDeMetodo& cambio)
{
    if (cambio.Formas.isEmpty() && !cambio.PorDefinir && !cambio.NoAplica)
        throw text::Refusal(text::u8(MensajeSinMetodoDePago));
}

// Replaces whatever was registered before; an empty function turns the invoice step off.
void RegistrarCorreccionDeCFDI(TCorreccionDeCFDI correccion)
{
    CorreccionDeCFDI() = std::move(correccion);
}

// A `cliente` of 0 means "keep the customer": only the seller changes. Otherwise the credit rows
// of the note move to the new customer too, so the debt follows the note. The seller is also kept
// on each line and must be changed there in both cases.
void GuardadoCorreccion::Reasignar(int nota, int cliente, int vendedor) const
{
    core::GuardarDocumento(GuardadoDeLaCorreccion(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap nv{{text::u8("n"), nota}, {text::u8("v"), vendedor}};
        documento.Paso(text::u8("Nota"));
        if (cliente != 0) {
            db::exec(cnn, text::u8("UPDATE tbl_app_saldos SET Cliente = :c, Vendedor = :v WHERE Id = :n"),
                     {{text::u8("c"), cliente}, {text::u8("v"), vendedor}, {text::u8("n"), nota}});
            documento.Paso(text::u8("Crédito"));
            db::exec(cnn, text::u8("UPDATE tbl_app_credito SET Cliente = :c WHERE Documento = :n"),
                     {{text::u8("c"), cliente}, {text::u8("n"), nota}});
        } else {
            db::exec(cnn, text::u8("UPDATE tbl_app_saldos SET Vendedor = :v WHERE Id = :n"), nv);
        }
        documento.Paso(text::u8("Renglones"));
        db::exec(cnn, text::u8("UPDATE tbl_app_kardex SET Vendedor = :v WHERE Saldo = :n"), nv);
    });
}

void GuardadoCorreccion::CambiarMetodo(int nota, const TCambioDeMetodo& cambio) const
{
    // Checked before the transaction opens, so an empty choice never touches the database.
    ComprobarMetodo(cambio);
    const QString metodo = TextoDelMetodo(cambio);
    core::GuardarDocumento(GuardadoDeLaCorreccion(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("Nota"));
        QSqlQuery q = db::exec(cnn, text::u8("SELECT Total, Credito, Factura FROM tbl_app_saldos WHERE Id = :n"), {{text::u8("n"), nota}});
        if (!q.next())
            throw text::Refusal(text::u8("La nota %1 no existe, gracias!").arg(nota));
        const double total = q.value(0).toDouble();
        const bool credito = q.value(1).toInt() != 0;
        const QString factura = q.value(2).toString().trimmed();
        q.finish();
        // On a credit note, or when no method applies, only the text and the account change; the
        // amounts stay as they were.
        if (cambio.NoAplica || credito) {
            db::exec(cnn, text::u8("UPDATE tbl_app_saldos SET MetodoPago = :m, Cuenta = :c WHERE Id = :n"),
                     {{text::u8("m"), metodo}, {text::u8("c"), cambio.Cuenta}, {text::u8("n"), nota}});
        } else {
            // The whole total goes to the first kind's column; the change given is no longer known.
            double efectivo = 0, tarjeta = 0, cheque = 0;
            // With a total of 250 and the kinds TarjetaDebito and Efectivo, Tarjeta gets 250 and
            // the others 0. With PorDefinir all three are 0, since no kind is known yet.
            if (!cambio.PorDefinir && !cambio.Formas.isEmpty()) {
                switch (cambio.Formas.first()) {
                case TFormaDePago::Efectivo: efectivo = total; break;
                case TFormaDePago::Cheque:
                // Transfers share the Cheque column; only MetodoPago tells them apart.
                case TFormaDePago::Transferencia: cheque = total; break;
                default: tarjeta = total; break;
                }
            }
            // All the amount columns are written, zeros included, so nothing of the former method
            // remains. EfectivoPagado equals Efectivo to agree with a Cambio of 0.
            db::UpdateRow(cnn, text::u8("tbl_app_saldos"),
                          {{"Efectivo", efectivo},
                           {"EfectivoPagado", efectivo},
                           {"Cambio", 0},
                           {"Tarjeta", tarjeta},
                           {"Cheque", cheque},
                           {"MetodoPago", metodo},
                           {"Cuenta", cambio.Cuenta}},
                          text::u8("Id = :n"), {{text::u8("n"), nota}});
        }
        // Factura holds '0' on a note without an invoice.
        if (!factura.isEmpty() && factura != QLatin1String("0") && CorreccionDeCFDI()) {
            // Runs in the note's transaction and receives the open document, so an exception
            // thrown here undoes the change to the note as well.
            documento.Paso(text::u8("CFDI"));
            CorreccionDeCFDI()(documento, factura, metodo, cambio.Cuenta);
        }
    });
}

} // namespace zant::cashdesk
