#include "products/AjustesDeExistencia.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Rounding.h"
#include "products/EntornoProductos.h"

#include <QDateTime>

namespace zant::products {

double ExistenciaTotal(const QSqlDatabase& cnn, int producto, double existencia)
{
    const QVariant otros = db::scalar(
        cnn, QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :p"),
        {{QStringLiteral("p"), producto}});
    return existencia + otros.toDouble();
}

void EscribirAjusteDeExistencia(const QSqlDatabase& cnn, const TAjusteDeExistencia& ajuste, double exAct)
{
    const QVariant nulo(QMetaType::fromType<double>());
    db::exec(cnn,
             QStringLiteral("INSERT INTO tbl_app_kardexajustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, "
                            "Costo, Subtotal, ExAct, Almacen, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, "
                            ":tipo, :usuario, :costo, :subtotal, :exact, :almacen, 0)"),
             {{QStringLiteral("codigo"), ajuste.Codigo},
              {QStringLiteral("nombre"), ajuste.Nombre},
              {QStringLiteral("cantidad"), text::roundHalfEven4(ajuste.Cantidad)},
              {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
              {QStringLiteral("tipo"), QStringLiteral("Módulo de Ajustes")},
              {QStringLiteral("usuario"), UsuarioActual()},
              {QStringLiteral("costo"), ajuste.Costo ? QVariant(db::dbMoney(*ajuste.Costo)) : nulo},
              {QStringLiteral("subtotal"),
               ajuste.Costo ? QVariant(db::dbMoney(ajuste.Cantidad * *ajuste.Costo)) : nulo},
              {QStringLiteral("exact"), text::roundHalfEven4(exAct)},
              {QStringLiteral("almacen"), ajuste.Almacen}});
}

} // namespace zant::products
