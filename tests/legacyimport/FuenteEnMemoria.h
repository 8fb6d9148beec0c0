#pragma once

// A source database held in memory, read as the Access reader reads a file: tables by name
// without regard to case, rows ordered by a column (numbers by value, stable) and filtered in C++.

#include "legacyimport/FuenteDeImportacion.h"
#include "platform/db/DbError.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <memory>

namespace zant::test::importacion {

class TFuenteEnMemoria final : public legacyimport::TFuenteDeImportacion
{
public:
    // Replaces the table.
    void Tabla(const QString& nombre, const QStringList& columnas, const QList<QVariantList>& filas)
    {
        auto definicion = std::make_shared<QVector<db::AccessColumn>>();
        for (const QString& c : columnas)
            definicion->append({c, db::AccessType::Text, 0, false});
        QVector<db::AccessRow> renglones;
        for (const QVariantList& f : filas)
            renglones.append(db::AccessRow(definicion, f));
        tablas_.insert(nombre.toLower(), renglones);
        columnas_.insert(nombre.toLower(), definicion);
    }
    void Quitar(const QString& nombre) { tablas_.remove(nombre.toLower()); }
    bool Tiene(const QString& nombre) const { return tablas_.contains(nombre.toLower()); }
    // The file the source stands for (the numbering of its products is kept by it).
    void Ruta(const QString& ruta) { ruta_ = ruta; }
    QString Ruta() const override { return ruta_; }

    QVector<db::AccessRow> Leer(const QString& tabla, const QString& orden,
                                const db::AccessRowFilter& conservar) const override
    {
        if (!tablas_.contains(tabla.toLower()))
            throw db::DbError(QStringLiteral("La tabla %1 no existe en la base de datos").arg(tabla));
        QVector<db::AccessRow> filas;
        for (const db::AccessRow& f : tablas_.value(tabla.toLower())) {
            if (!conservar || conservar(f))
                filas.append(f);
        }
        if (!orden.isEmpty()) {
            std::stable_sort(filas.begin(), filas.end(), [&](const db::AccessRow& a, const db::AccessRow& b) {
                return a.value(orden).toLongLong() < b.value(orden).toLongLong();
            });
        }
        return filas;
    }

private:
    QString ruta_;
    QHash<QString, QVector<db::AccessRow>> tablas_;
    QHash<QString, std::shared_ptr<QVector<db::AccessColumn>>> columnas_;
};

} // namespace zant::test::importacion
