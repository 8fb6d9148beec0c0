/*
 * Reads and writes single numbered columns of a settings row found by its key, with an optional
 * cache on top. RegistroDeValores builds the SQL from table, prefix and key and goes to the
 * database on each call. ValoresMarcadosNil starts every value as "nil" and asks the database only
 * for those still marked so.
 */
#include "core/RegistroDeValores.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"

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

// Numbers start at 1: prefix "Dato" and 3 give "Dato3". The name goes into the SQL as text, so the
// range is checked first.
QString RegistroDeValores::columna(int n) const
{
    if (n < 1 || n > columnas_)
        throw std::out_of_range("número de valor fuera del registro");
    return prefijo_ + QString::number(n);
}

// Each placeholder has its column's name, so llave_ itself serves as the bindings: keys A and B
// give "A = :A AND B = :B".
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
    const auto cnn = Conexion(conexion_);
    const db::RowValues escrito{{columna(n), valor}};
    // No row updated means that the row has to be created, with its key columns and this one
    // value.
    if (db::UpdateRow(cnn, tabla_, escrito, condicion(), llave_) > 0)
        return;
    db::RowValues fila;
    for (auto it = llave_.cbegin(); it != llave_.cend(); ++it)
        fila.append(db::ColumnValue{it.key(), it.value()});
    db::InsertRow(cnn, tabla_, fila + escrito);
}

ValoresMarcadosNil::ValoresMarcadosNil(RegistroDeValores registro)
    : registro_(std::move(registro))
    , valores_(registro_.Columnas(), QStringLiteral("nil"))
{
}

QString& ValoresMarcadosNil::cache(int n)
{
    if (n < 1 || n > valores_.size())
        throw std::out_of_range("número de valor fuera del registro");
    return valores_[n - 1];
}

QString ValoresMarcadosNil::Leer(int n)
{
    auto& valor = cache(n);
    // A missing row is cached as empty text and not asked for again.
    if (valor == QLatin1String("nil"))
        valor = registro_.Leer(n).value_or(QString());
    return valor;
}

void ValoresMarcadosNil::Escribir(int n, const QString& valor)
{
    auto& destino = cache(n);
    // The database comes first: if it throws, the cache keeps the old value.
    registro_.Escribir(n, valor);
    destino = valor;
}

} // namespace zant::core
