#include "cashdesk/GuardadoCorreccion.h"

#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"

#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

TCorreccionDeCFDI& CorreccionDeCFDI()
{
    static TCorreccionDeCFDI correccion;
    return correccion;
}

core::TGuardado Guardado()
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return p("La nota no se corrigió. Error: ") + paso + u'\n' + detalle;
    };
    return guardado;
}

} // namespace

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

QString TextoDelMetodo(const TCambioDeMetodo& cambio)
{
    if (cambio.PorDefinir)
        return p("99-Por definir");
    if (cambio.NoAplica)
        return {};
    QStringList textos;
    for (TFormaDePago forma : cambio.Formas)
        for (const auto& descrita : FormasDePago())
            if (descrita.Forma == forma)
                textos << p(descrita.Guardado);
    return textos.join(u',');
}

void ComprobarMetodo(const TCambioDeMetodo& cambio)
{
    if (cambio.Formas.isEmpty() && !cambio.PorDefinir && !cambio.NoAplica)
        throw text::Refusal(p(MensajeSinMetodoDePago));
}

void RegistrarCorreccionDeCFDI(TCorreccionDeCFDI correccion)
{
    CorreccionDeCFDI() = std::move(correccion);
}

void GuardadoCorreccion::Reasignar(int nota, int cliente, int vendedor) const
{
    core::GuardarDocumento(Guardado(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap nv{{p("n"), nota}, {p("v"), vendedor}};
        documento.Paso(p("Nota"));
        if (cliente != 0) {
            db::exec(cnn, p("UPDATE tbl_app_saldos SET Cliente = :c, Vendedor = :v WHERE Id = :n"),
                     {{p("c"), cliente}, {p("v"), vendedor}, {p("n"), nota}});
            documento.Paso(p("Crédito"));
            db::exec(cnn, p("UPDATE tbl_app_credito SET Cliente = :c WHERE Documento = :n"),
                     {{p("c"), cliente}, {p("n"), nota}});
        } else {
            db::exec(cnn, p("UPDATE tbl_app_saldos SET Vendedor = :v WHERE Id = :n"), nv);
        }
        documento.Paso(p("Renglones"));
        db::exec(cnn, p("UPDATE tbl_app_kardex SET Vendedor = :v WHERE Saldo = :n"), nv);
    });
}

void GuardadoCorreccion::CambiarMetodo(int nota, const TCambioDeMetodo& cambio) const
{
    ComprobarMetodo(cambio);
    const QString metodo = TextoDelMetodo(cambio);
    core::GuardarDocumento(Guardado(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("Nota"));
        QSqlQuery q = db::exec(cnn, p("SELECT Total, Credito, Factura FROM tbl_app_saldos WHERE Id = :n"), {{p("n"), nota}});
        if (!q.next())
            throw text::Refusal(p("La nota %1 no existe, gracias!").arg(nota));
        const double total = q.value(0).toDouble();
        const bool credito = q.value(1).toInt() != 0;
        const QString factura = q.value(2).toString().trimmed();
        q.finish();
        if (cambio.NoAplica || credito) {
            db::exec(cnn, p("UPDATE tbl_app_saldos SET MetodoPago = :m, Cuenta = :c WHERE Id = :n"),
                     {{p("m"), metodo}, {p("c"), cambio.Cuenta}, {p("n"), nota}});
        } else {
            // The whole total goes to the first kind's column; the change given is no longer known.
            double efectivo = 0, tarjeta = 0, cheque = 0;
            if (!cambio.PorDefinir && !cambio.Formas.isEmpty()) {
                switch (cambio.Formas.first()) {
                case TFormaDePago::Efectivo: efectivo = total; break;
                case TFormaDePago::Cheque:
                case TFormaDePago::Transferencia: cheque = total; break;
                default: tarjeta = total; break;
                }
            }
            db::UpdateRow(cnn, p("tbl_app_saldos"),
                          {{"Efectivo", efectivo},
                           {"EfectivoPagado", efectivo},
                           {"Cambio", 0},
                           {"Tarjeta", tarjeta},
                           {"Cheque", cheque},
                           {"MetodoPago", metodo},
                           {"Cuenta", cambio.Cuenta}},
                          p("Id = :n"), {{p("n"), nota}});
        }
        // Factura holds '0' on a note without an invoice.
        if (!factura.isEmpty() && factura != QLatin1String("0") && CorreccionDeCFDI()) {
            documento.Paso(p("CFDI"));
            CorreccionDeCFDI()(documento, factura, metodo, cambio.Cuenta);
        }
    });
}

} // namespace zant::cashdesk
