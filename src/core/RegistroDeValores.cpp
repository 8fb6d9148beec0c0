#include "core/RegistroDeValores.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <stdexcept>

namespace zant::core {

RegistroDeValores::RegistroDeValores(QString conexion, QString tabla, QString prefijoColumna,
                                     int columnas, QVariantMap llave)
    : conexion_(std::move(conexion))
    , tabla_(std::move(tabla))
    , prefijo_(std::move(prefijoColumna))
    , columnas_(columnas)
    , llave_(std::move(llave))
{
}

QString RegistroDeValores::columna(int n) const
{
    if (n < 1 || n > columnas_)
        throw std::out_of_range("número de valor fuera del registro");
    return prefijo_ + QString::number(n);
}

QString RegistroDeValores::condicion() const
{
    QStringList partes;
    for (auto it = llave_.cbegin(); it != llave_.cend(); ++it)
        partes << it.key() + QStringLiteral(" = :") + it.key();
    return partes.join(QStringLiteral(" AND "));
}

std::optional<QString> RegistroDeValores::Leer(int n) const
{
    auto q = db::exec(Conexion(conexion_),
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Id LIMIT 1")
                          .arg(columna(n), tabla_, condicion()),
                      llave_);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void RegistroDeValores::Escribir(int n, const QString& valor) const
{
    const QString col = columna(n);
    QVariantMap params = llave_;
    params.insert(QStringLiteral("valor"), valor);
    const auto cnn = Conexion(conexion_);
    auto q = db::exec(cnn, QStringLiteral("UPDATE %1 SET %2 = :valor WHERE %3").arg(tabla_, col, condicion()),
                      params);
    if (q.numRowsAffected() > 0)
        return;
    QStringList nombres = llave_.keys();
    QStringList marcas;
    for (const auto& k : nombres)
        marcas << u':' + k;
    nombres << col;
    marcas << QStringLiteral(":valor");
    db::exec(cnn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabla_, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             params);
}

} // namespace zant::core
