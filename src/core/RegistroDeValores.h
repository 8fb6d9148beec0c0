#pragma once

// One settings row of numbered text columns (Dato1..Dato20, Valor1..Valor10) found by its key
// columns: the storage under the setting records and the per-user option records.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zant::core {

class RegistroDeValores
{
public:
    // `llave`: key column name -> value; the row is created with these when first written.
    RegistroDeValores(QString conexion, QString tabla, QString prefijoColumna, int columnas,
                      QVariantMap llave);

    // The column's text (a NULL reads as empty), or nothing when the row does not exist.
    std::optional<QString> Leer(int n) const;
    // Updates the column of the existing row(s), or appends the row with its key. Throws
    // db::DbError; the caller changes its cache only after this returned.
    void Escribir(int n, const QString& valor) const;

    int Columnas() const { return columnas_; }

private:
    QString columna(int n) const;
    QString condicion() const;

    QString conexion_;
    QString tabla_;
    QString prefijo_;
    int columnas_;
    QVariantMap llave_;
};

} // namespace zant::core
