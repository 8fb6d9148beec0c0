/*
 * Keeps the cash cut's rows of one user: the amounts of the day, the closing mark on the shift's
 * rows and the clearing of the running cash. Each public method hands its statements to one
 * GuardarDocumento call set up by GuardadoDelCorte. The fund and the count share EscribirRenglon,
 * which finds the day's row and edits or appends it. The fingerprint taken when the shift was
 * counted comes back to Cerrar, which compares it before it marks anything.
 */
#include "cashdesk/GuardadoCorte.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

namespace zant::cashdesk {

namespace {

core::TGuardado GuardadoDelCorte()
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("El corte de caja no se guardó. Error: ") + paso + u'\n' + detalle;
    };
    return guardado;
}

} // namespace

GuardadoCorte::GuardadoCorte(int usuario, QDateTime fecha)
    : usuario_(usuario)
    , fecha_(std::move(fecha))
{
}

namespace {

// The day's row is written with these amounts: appended when there is none, else edited.
int EscribirRenglon(core::TDocumentoAbierto& documento, int usuario, const QDateTime& fecha,
                    db::RowValues cantidades)
{
    const QSqlDatabase& cnn = documento.Conexion();
    documento.Paso(text::u8("Corte de caja"));
    // Looked up inside the save, so editing or appending depends on what the table holds now.
    const std::optional<TRenglonCorte> existente = LeerRenglonCorte(cnn, usuario, fecha.date());
    cantidades.append(db::ColumnValue{text::u8("Corte"), 0});
    if (existente) {
        // An edit leaves Fecha as it was: a row appended with the fund at 09:00 and counted at
        // 15:00 still says 09:00.
        db::UpdateRow(cnn, text::u8("tbl_app_cortedecaja"), cantidades, text::u8("Id = :id"),
                      {{text::u8("id"), existente->Id}});
        return existente->Id;
    }
    db::InsertRow(cnn, text::u8("tbl_app_cortedecaja"),
                  db::RowValues{{"Fecha", db::dbDateTime(fecha)}, {"Usuario", usuario}} +
                      cantidades);
    return int(db::lastInsertId(cnn));
}

void NoNegativa(double cantidad)
{
    if (cantidad < 0)
        throw text::Refusal(text::u8(MensajeCantidadNegativa));
}

} // namespace

void GuardadoCorte::GuardarFondo(double saldoInicial) const
{
    NoNegativa(saldoInicial);
    core::GuardarDocumento(GuardadoDelCorte(), [&](core::TDocumentoAbierto& documento) {
        // The mark can't be mistaken for a count, because GuardarConteo refuses amounts below 0.
        EscribirRenglon(documento, usuario_, fecha_,
                        {{"SaldoInicial", text::roundHalfEven4(saldoInicial)},
                         {"Efectivo", MarcaSoloFondo},
                         {"Tarjeta", MarcaSoloFondo},
                         {"Cheques", MarcaSoloFondo},
                         {"Dolares", MarcaSoloFondo},
                         {"TipoDeCambio", MarcaSoloFondo}});
    });
}

int GuardadoCorte::GuardarConteo(const TCantidadesCorte& c, double tipoDeCambio) const
{
    // Checked before the save begins, so one negative amount stops the whole count. Zero is
    // accepted.
    for (double cantidad : {c.SaldoInicial, c.Efectivo, c.Tarjeta, c.Cheques, c.Dolares})
        NoNegativa(cantidad);
    return core::GuardarDocumento(GuardadoDelCorte(), [&](core::TDocumentoAbierto& documento) {
        return EscribirRenglon(documento, usuario_, fecha_,
                               {{"SaldoInicial", text::roundHalfEven4(c.SaldoInicial)},
                                {"Efectivo", text::roundHalfEven4(c.Efectivo)},
                                {"Tarjeta", text::roundHalfEven4(c.Tarjeta)},
                                {"Cheques", text::roundHalfEven4(c.Cheques)},
                                {"Dolares", c.Dolares},
                                {"TipoDeCambio", tipoDeCambio}});
    });
}

bool GuardadoCorte::Cerrar(const THuellaDelTurno& contados) const
{
    return core::GuardarDocumento(GuardadoDelCorte(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("Revisión del turno"));
        // The comparison shares the save with the updates below, and returning here leaves before
        // the first of them.
        if (HuellaDelTurno(cnn, usuario_) != contados)
            return false;
        for (const QString& tabla : TablasQueCierra()) {
            documento.Paso(tabla);
            // A table name can't be a bound parameter, so it is put into the text from
            // TablasQueCierra, while the user stays bound. Rows cut earlier fail Corte = 0 and are
            // not touched again.
            db::exec(cnn, text::u8("UPDATE %1 SET Corte = 1 WHERE Usuario = :usuario AND Corte = 0").arg(tabla),
                     {{text::u8("usuario"), usuario_}});
        }
        return true;
    });
}

void GuardadoCorte::LimpiarEfectivoAcumulado() const
{
    core::GuardarDocumento(GuardadoDelCorte(), [&](core::TDocumentoAbierto& documento) {
        documento.Paso(text::u8("EfectivoAcumulado"));
        if (usuario_ == 0)
            db::exec(documento.Conexion(), text::u8("DELETE FROM tbl_tmp_efectivoacumulado"));
        else
            db::exec(documento.Conexion(), text::u8("DELETE FROM tbl_tmp_efectivoacumulado WHERE Usuario = :usuario"),
                     {{text::u8("usuario"), usuario_}});
    });
}

} // namespace zant::cashdesk
