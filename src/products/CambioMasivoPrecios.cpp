#include "products/CambioMasivoPrecios.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

namespace zant::products {

namespace {

QVariantList lista(const QList<int>& ids)
{
    QVariantList valores;
    for (const int id : ids)
        valores << id;
    return valores;
}

// One level's statement: `Precio<n> = ROUND(Precio<n> ± <delta>, 4)` over the chosen products;
// the delta is the level's own value times :valor / 100, or :valor.
QString sentencia(int nivel, bool porcentaje, bool aumentar, qsizetype familias, qsizetype excepciones)
{
    const QString columna = QStringLiteral("Precio%1").arg(nivel + 1);
    const QString delta = porcentaje ? columna + QStringLiteral(" * :valor / 100") : QStringLiteral(":valor");
    QString sql = QStringLiteral("UPDATE tbl_app_productos SET %1 = ROUND(%1 %2 %3, 4) WHERE Familia IN (%4)")
                      .arg(columna, aumentar ? QStringLiteral("+") : QStringLiteral("-"), delta,
                           db::inList(QStringLiteral("f"), familias));
    if (excepciones > 0)
        sql += QStringLiteral(" AND Id NOT IN (%1)").arg(db::inList(QStringLiteral("e"), excepciones));
    return sql;
}

} // namespace

std::optional<QString> CambioMasivoVacio(const TCambioMasivo& cambio)
{
    const bool algunNivel = std::find(cambio.Niveles.cbegin(), cambio.Niveles.cend(), true) != cambio.Niveles.cend();
    if (!algunNivel || (!cambio.Porcentaje && !cambio.Cantidad))
        return QString::fromUtf8(MensajeSinCambios);
    if (cambio.Familias.isEmpty())
        return QString::fromUtf8(MensajeSinFamilias);
    return std::nullopt;
}

void AplicarCambioMasivo(const QSqlDatabase& cnn, const TCambioMasivo& cambio)
{
    if (const auto vacio = CambioMasivoVacio(cambio))
        throw text::Refusal(*vacio);
    QVariantMap comunes;
    db::bindList(comunes, QStringLiteral("f"), lista(cambio.Familias));
    db::bindList(comunes, QStringLiteral("e"), lista(cambio.Excepciones));

    struct TPasada
    {
        std::optional<double> valor;
        bool aumentar;
        bool porcentaje;
    };
    const TPasada pasadas[] = {
        {cambio.Porcentaje, cambio.AumentarPorcentaje, true},
        {cambio.Cantidad, cambio.AumentarCantidad, false},
    };
    core::TGuardado guardado{cnn};
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return QStringLiteral("No se realizó ningún cambio en los precios (%1). Error: %2").arg(paso, detalle);
    };
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        for (const TPasada& pasada : pasadas) {
            if (!pasada.valor)
                continue;
            QVariantMap parametros = comunes;
            parametros.insert(QStringLiteral("valor"), *pasada.valor);
            for (int nivel = 0; nivel < 5; ++nivel) {
                if (!cambio.Niveles[nivel])
                    continue;
                documento.Paso(QStringLiteral("Precio %1").arg(nivel + 1));
                db::exec(documento.Conexion(),
                         sentencia(nivel, pasada.porcentaje, pasada.aumentar, cambio.Familias.size(),
                                   cambio.Excepciones.size()),
                         parametros);
            }
        }
    });
}

} // namespace zant::products
