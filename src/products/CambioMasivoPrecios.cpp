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

// The change works on a copy of the chosen products' five prices (a temporary table of this
// connection): each of its statements rewrites only those narrow rows, and the catalogue is
// written once at the end, each product's row once, instead of once per statement. On 100,000
// products that is the difference between holding the tills' write lock a second or ten.
const QString CopiaDePrecios = QStringLiteral("tmp_cambio_masivo_precios");

QString columna(int nivel)
{
    return QStringLiteral("Precio%1").arg(nivel + 1);
}

// The copy of the chosen products: their families, less the exceptions. `+Familia` reads the
// catalogue in key order rather than family by family through its index: nearly every row is
// taken, and the write back then walks the catalogue in the same order.
void copiarPrecios(const QSqlDatabase& cnn, const TCambioMasivo& cambio)
{
    QVariantMap parametros;
    db::bindList(parametros, QStringLiteral("f"), lista(cambio.Familias));
    db::bindList(parametros, QStringLiteral("e"), lista(cambio.Excepciones));
    QString seleccion = QStringLiteral("INSERT INTO %1 (Id, Precio1, Precio2, Precio3, Precio4, Precio5) SELECT Id, "
                                       "Precio1, Precio2, Precio3, Precio4, Precio5 FROM tbl_app_productos WHERE "
                                       "+Familia IN (%2)")
                            .arg(CopiaDePrecios, db::inList(QStringLiteral("f"), cambio.Familias.size()));
    if (!cambio.Excepciones.isEmpty())
        seleccion += QStringLiteral(" AND Id NOT IN (%1)")
                         .arg(db::inList(QStringLiteral("e"), cambio.Excepciones.size()));
    db::exec(cnn, QStringLiteral("DROP TABLE IF EXISTS %1").arg(CopiaDePrecios));
    db::exec(cnn, QStringLiteral("CREATE TEMP TABLE %1 (Id INTEGER, Precio1 REAL, Precio2 REAL, Precio3 REAL, "
                                 "Precio4 REAL, Precio5 REAL)")
                      .arg(CopiaDePrecios));
    db::exec(cnn, seleccion, parametros);
}

// One level's statement: `Precio<n> = ROUND(Precio<n> ± <delta>, 4)` over the chosen products;
// the delta is the level's own value times :valor / 100, or :valor.
QString sentencia(int nivel, bool porcentaje, bool aumentar)
{
    const QString precio = columna(nivel);
    const QString delta = porcentaje ? precio + QStringLiteral(" * :valor / 100") : QStringLiteral(":valor");
    return QStringLiteral("UPDATE %1 SET %2 = ROUND(%2 %3 %4, 4)")
        .arg(CopiaDePrecios, precio, aumentar ? QStringLiteral("+") : QStringLiteral("-"), delta);
}

// The ticked levels written back to the catalogue, the others left untouched.
QString escribirPrecios(const std::array<bool, 5>& niveles)
{
    QStringList asignaciones;
    for (int nivel = 0; nivel < 5; ++nivel) {
        if (niveles[nivel])
            asignaciones << QStringLiteral("%1 = c.%1").arg(columna(nivel));
    }
    return QStringLiteral("UPDATE tbl_app_productos SET %1 FROM %2 AS c WHERE tbl_app_productos.Id = c.Id")
        .arg(asignaciones.join(QStringLiteral(", ")), CopiaDePrecios);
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
        documento.Paso(QStringLiteral("Copia de precios"));
        copiarPrecios(documento.Conexion(), cambio);
        for (const TPasada& pasada : pasadas) {
            if (!pasada.valor)
                continue;
            for (int nivel = 0; nivel < 5; ++nivel) {
                if (!cambio.Niveles[nivel])
                    continue;
                documento.Paso(QStringLiteral("Precio %1").arg(nivel + 1));
                db::exec(documento.Conexion(), sentencia(nivel, pasada.porcentaje, pasada.aumentar),
                         {{QStringLiteral("valor"), *pasada.valor}});
            }
        }
        documento.Paso(QStringLiteral("Escritura de precios"));
        db::exec(documento.Conexion(), escribirPrecios(cambio.Niveles));
        db::exec(documento.Conexion(), QStringLiteral("DROP TABLE %1").arg(CopiaDePrecios));
    });
}

} // namespace zant::products
