#pragma once

// The kiosk's lookup: one active product found by its Id, barcode, supplier code or one of its
// extra barcodes, with what the screen shows of it. Reads the main database only; no widgets.

#include "checker/ConfiguracionChecador.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

namespace zant::checker {

// A product as the lookup found it: the first row the database returned.
class TProductoChecador
{
public:
    explicit TProductoChecador(QVariantList valores);

    // The column as a data label shows it: plain text, numbers in general format (FloatToStr),
    // empty when the row has none (a product without a supplier, family or unit row, say).
    QString Texto(const QString& columna) const;

    int Id() const;
    QString CodigoDeBarras() const;
    double PrecioSinImpuestos(int n) const; // price 1 to 5; an empty one is 0
    bool Grabable() const;                  // it bears IVA
    double Ieps() const;
    double Ish() const;

private:
    QVariant Valor(const QString& columna) const;

    QVariantList valores_; // in the statement's column order
};

class TConsultaChecador
{
public:
    explicit TConsultaChecador(QSqlDatabase cnn);

    // The product the code C (exactly as typed) names, or none: with "barcode first" on, the
    // products whose barcode is C; then, or with it off, those whose Id, barcode or supplier
    // code is C; then the product of C's first extra barcode, by its Id. A code that is not a
    // number stands for Id 0; a number that is no Id (a barcode too long for one, "-1-2") matches
    // no Id. Throws db::DbError.
    std::optional<TProductoChecador> Buscar(const QString& codigo,
                                            const TConfiguracionChecador& configuracion) const;

private:
    std::optional<TProductoChecador> Leer(const QString& sql, const QVariantMap& parametros) const;

    QSqlDatabase cnn_;
};

// Price n (1 to 5) as the kiosk shows it, in the workstation's money format. With taxes: the price
// plus its IVA (when the product bears it, at the file's rate), IEPS and ISH, each taken on the
// price itself. Throws text::EConvertError naming the rate when it must be read and is no number.
QString PrecioMostrado(const TProductoChecador& producto, int n,
                       const TConfiguracionChecador& configuracion);

// The picture's file as the settings name it: the folder followed directly by the barcode or the
// Id, and ".jpg".
QString ArchivoDeImagen(const TProductoChecador& producto,
                        const TConfiguracionChecador& configuracion);

// That picture, found without regard to case and read as JPEG; a null image for any failure (no
// such file, another format, damaged).
QImage ImagenDeProducto(const TProductoChecador& producto,
                        const TConfiguracionChecador& configuracion);

} // namespace zant::checker
