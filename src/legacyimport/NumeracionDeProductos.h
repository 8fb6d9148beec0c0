#pragma once

// The numbers of an auto-parts source's products. There a product is keyed by a text code (its
// `Id`); here the catalogue numbers it. The previous version added an AutoNumber column `IdUnico`
// to the source's TblCat_Productos and read the numbers from there. The Access reader writes
// nothing, and a source may sit on read-only media, so: a source whose TblCat_Productos has
// `IdUnico` is read by it; any other source is numbered in a file of the installation's folder,
// one per source (named by a digest of the source file's path), made at its first import with
// 1..n in the source's scan order, a code not numbered yet taking the next number after the
// highest. The file is written whole through a temporary file and a rename. Codes compare
// without regard to case.
//
// The run reads the source through `TFuenteNumerada`, which hands every step the products with
// their `IdUnico` as if the column were the source's own: the products step numbers the products
// first; the purchases and sales history steps only read the numbers.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/FuenteDeImportacion.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace zant::legacyimport {

inline constexpr char TablaDeProductosMotora[] = "TblCat_Productos";
inline constexpr char ColumnaIdUnico[] = "IdUnico";

// The numbering file of the source at `ruta` in the installation's folder.
QString ArchivoDeNumeracion(const QString& ruta);

class TFuenteNumerada final : public TFuenteDeImportacion
{
public:
    explicit TFuenteNumerada(const TFuenteDeImportacion& fuente);

    // What stands in for "Alter Table TblCat_Productos ADD COLUMN IdUnico COUNTER": numbers the
    // products not numbered yet (all of them the first time) and keeps the numbering in its file.
    // Nothing to do when the source's table has the column. Throws db::DbError when the file can
    // be neither read nor written (the products step ignores it, as the previous version ignored
    // the statement's failure; reading by `IdUnico` then fails).
    void Numerar() const;

    // TblCat_Productos with its `IdUnico` (the source's own, or from the numbering); a source
    // never numbered lacks the column, so ordering or reading by it fails as it did there. Every
    // other table as the source has it.
    QVector<db::AccessRow> Leer(const QString& tabla, const QString& orden,
                                const db::AccessRowFilter& conservar) const override;
    QString Ruta() const override { return fuente_.Ruta(); }

private:
    // The numbers by case-folded code; empty when there is no numbering.
    std::optional<QHash<QString, qint64>> LeerNumeracion() const;

    const TFuenteDeImportacion& fuente_;
};

// A product of the source as the look-ups of purchase and sale lines name it.
struct TProductoNumerado
{
    QVariant IdUnico; // null for a code added since the products step last ran
    QString Parte;
};

// The source's products by code, read once per table: a line's code finds its product without a
// scan. When the source cannot be read by `IdUnico` (never numbered) every look-up fails with
// that error, so each line fails and is counted, as there.
class TBuscadorDeProductos
{
public:
    explicit TBuscadorDeProductos(const TFuenteDeImportacion& fuente);

    // The product of that code (without regard to case), or none. Throws the source's error.
    std::optional<TProductoNumerado> Buscar(const QString& codigo) const;

private:
    QHash<QString, TProductoNumerado> productos_;
    QString error_;
};

// The products a line table names by code, read from the source once for the table, before its
// rows (`Leer`, from the table's `AntesDeLeer`).
class TProductosDeRenglones
{
public:
    void Leer(const TFuenteDeImportacion& fuente) { buscador_.emplace(fuente); }
    // The product of the line's code in `columnaDelCodigo`; none for an unknown code. Throws
    // when the source was never numbered (every line fails) or nothing was read.
    std::optional<TProductoNumerado> Buscar(const db::AccessRow& renglon, const QString& columnaDelCodigo) const;

private:
    std::optional<TBuscadorDeProductos> buscador_;
};

// The target's `Codigo` (the product's IdUnico) and `Nombre` (its Parte) of a line whose source
// column `columnaDelCodigo` holds the product's code; both null when no product has that code,
// the line copied all the same.
QList<TCampoCopiado> CamposDelProducto(const std::shared_ptr<const TProductosDeRenglones>& productos,
                                       const QString& columnaDelCodigo);

// A line table of `tabla` that names its products by the code in `columnaDelCodigo`: its
// `Codigo` and `Nombre` fields first, then `campos`, the products read before its rows.
void BuscarProductosDeRenglones(TDescripcionDeTabla& tabla, const QString& columnaDelCodigo,
                                const QList<TCampoCopiado>& campos);

} // namespace zant::legacyimport
