#include "cashdesk/GuardadoRetiro.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "products/EntornoProductos.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

GuardadoRetiro::GuardadoRetiro(int usuario, double tipoDeCambio, QString aEgresos)
    : usuario_(usuario)
    , tipoDeCambio_(tipoDeCambio)
    , aEgresos_(std::move(aEgresos))
{
}

double GuardadoRetiro::EnPesos(const TRetiro& retiro) const
{
    return text::roundHalfEven4(retiro.Dolares ? retiro.Cantidad * tipoDeCambio_ : retiro.Cantidad);
}

int GuardadoRetiro::Guardar(const TRetiro& retiro) const
{
    if (retiro.Responsable.trimmed().isEmpty() || retiro.Motivo == 0)
        throw text::Refusal(p(MensajeRetiroIncompleto));
    const double pesos = EnPesos(retiro);
    if (pesos <= 0)
        throw text::Refusal(p(MensajeRetiroSinCantidad));
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return p("El retiro de efectivo no se guardó. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        documento.Paso(p("Retiro"));
        db::InsertRow(cnn, p("tbl_app_KardexRetiros"),
                      {{"Fecha", ahora},
                       {"Cantidad", pesos},
                       {"Responsable", retiro.Responsable},
                       {"Motivo", retiro.Motivo},
                       {"Usuario", usuario_},
                       {"Corte", 0}});
        const int id = int(db::lastInsertId(cnn));
        // A cashier without a running-cash row (no sale since the last cut) gets none.
        documento.Paso(p("Efectivo acumulado"));
        db::exec(cnn,
                 p("UPDATE tbl_tmp_efectivoacumulado SET CantidadAcumulada = CantidadAcumulada - :a WHERE Usuario = :u"),
                 {{p("a"), pesos}, {p("u"), usuario_}});
        if (aEgresos_ == QLatin1String("1")) {
            documento.Paso(p("Egreso"));
            db::InsertRow(cnn, p("tbl_app_movimientosfinanzas"),
                          {{"Titulo", p("Retiro de Efectivo en Caja")},
                           {"Categoria", retiro.Motivo},
                           {"Tipo", 1},
                           {"SubTotal", 0},
                           {"IVA", 0},
                           {"Cantidad", -pesos},
                           {"Descripcion",
                            p("Retiro de Efectivo en Caja - Responsable: ") + retiro.Responsable},
                           {"Fecha", ahora}});
        }
        return id;
    });
}

} // namespace zant::cashdesk
