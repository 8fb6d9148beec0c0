/*
 * Records cash taken out of the till. Guardar checks the request and converts it to pesos through
 * EnPesos, then one save inserts the withdrawal, lowers the user's running cash and, if the
 * setting asks for it, adds the expense. All of these use the same peso amount.
 */
#include "cashdesk/GuardadoRetiro.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QDateTime>

namespace zant::cashdesk {

GuardadoRetiro::GuardadoRetiro(int usuario, double tipoDeCambio, QString aEgresos)
    : usuario_(usuario)
    , tipoDeCambio_(tipoDeCambio)
    , aEgresos_(std::move(aEgresos))
{
}

double GuardadoRetiro::EnPesos(const TRetiro& retiro) const
{
    // At a rate of 17.5, 20 dollars give 350 pesos; an amount already in pesos is only rounded.
    return text::roundHalfEven4(retiro.Dolares ? retiro.Cantidad * tipoDeCambio_ : retiro.Cantidad);
}

int GuardadoRetiro::Guardar(const TRetiro& retiro) const
{
    // The trim is only for the test, so a name made of spaces is refused but an accepted one is
    // stored as typed.
    if (retiro.Responsable.trimmed().isEmpty() || retiro.Motivo == 0)
        throw text::Refusal(text::u8(MensajeRetiroIncompleto));
    const double pesos = EnPesos(retiro);
    // Tested after the conversion, so it also refuses an amount that rounds to 0, such as 0.00001,
    // and dollars at a rate of 0.
    if (pesos <= 0)
        throw text::Refusal(text::u8(MensajeRetiroSinCantidad));
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("El retiro de efectivo no se guardó. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        documento.Paso(text::u8("Retiro"));
        db::InsertRow(cnn, text::u8("tbl_app_KardexRetiros"),
                      {{"Fecha", ahora},
                       {"Cantidad", pesos},
                       {"Responsable", retiro.Responsable},
                       {"Motivo", retiro.Motivo},
                       {"Usuario", usuario_},
                       {"Corte", 0}});
        // Read before the expense is inserted, which would otherwise supply the last Id.
        const int id = int(db::lastInsertId(cnn));
        // A cashier without a running-cash row (no sale since the last cut) gets none.
        documento.Paso(text::u8("Efectivo acumulado"));
        db::exec(cnn,
                 text::u8("UPDATE tbl_tmp_efectivoacumulado SET CantidadAcumulada = CantidadAcumulada - :a WHERE Usuario = :u"),
                 {{text::u8("a"), pesos}, {text::u8("u"), usuario_}});
        // Only the exact text "1" books the expense. It is written as a negative amount, with the
        // withdrawal's time and with its reason as the category.
        if (aEgresos_ == QLatin1String("1")) {
            documento.Paso(text::u8("Egreso"));
            db::InsertRow(cnn, text::u8("tbl_app_movimientosfinanzas"),
                          {{"Titulo", text::u8("Retiro de Efectivo en Caja")},
                           {"Categoria", retiro.Motivo},
                           {"Tipo", 1},
                           {"SubTotal", 0},
                           {"IVA", 0},
                           {"Cantidad", -pesos},
                           {"Descripcion",
                            text::u8("Retiro de Efectivo en Caja - Responsable: ") + retiro.Responsable},
                           {"Fecha", ahora}});
        }
        return id;
    });
}

} // namespace zant::cashdesk
