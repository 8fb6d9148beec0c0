#pragma once

// Filling a physical count besides typing: a product read as a count line with the chosen
// warehouse's stock, lines imported from a text file, and captures saved under a name to be
// reopened (Tbl_App_InvFisGuardado).

#include "backoffice/inventory/InventarioFisicoEnCurso.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace zant::backoffice {

// The product of a code: by Id, barcode or supplier code, then by an extra barcode. The code is
// compared, never used as a pattern.
std::optional<int> ProductoDelCodigo(const QSqlDatabase& cnn, const QString& codigo);

struct TProductoDeConteo
{
    TLineaInventario Linea; // quantity 0, the warehouse's stock now
    bool Compuesto = false;
};
// None when no product has that Id.
std::optional<TProductoDeConteo> ProductoDeConteo(const QSqlDatabase& cnn, int producto, int almacen);

// One line of an import file: the code before the first TAB, the quantity up to the next.
struct TLineaDeArchivo
{
    QString Codigo;
    QString Cantidad;
};
TLineaDeArchivo PartirLineaDeArchivo(const QString& linea);

inline constexpr char MensajeCodigoRepetidoAlImportar[] =
    "Se encontró un código repetido! Por favor checa tu lectura, el proceso se ha cancelado!";

// The lines into the count in order. A product not found or a kit is reported through `aviso`
// and skipped; a repeated product with repeats off stops the import (text::Refusal), and so
// does a quantity that is not a number; the lines added before stay.
void ImportarLineas(const QSqlDatabase& cnn, TInventarioFisicoEnCurso& conteo, const QStringList& lineas, int almacen,
                    bool permitirRepetidos, const std::function<void(const QString&)>& aviso);

// Every product of the families that is not counted yet and is not a kit, at quantity 0.
void AgregarFaltantes(const QSqlDatabase& cnn, TInventarioFisicoEnCurso& conteo, const QList<int>& familias,
                      int almacen);

// Saved captures, by their trimmed name.
bool ExisteCaptura(const QSqlDatabase& cnn, const QString& nombre);
// Adds the lines to the capture in one transaction: a product already in it adds up its
// quantity (keeping its stored reason), a new one gets a row.
void GuardarCaptura(const QSqlDatabase& cnn, const QString& nombre, int almacen, const QList<TLineaInventario>& lineas);
struct TCapturaGuardada
{
    int Almacen = 0;
    QList<TLineaInventario> Lineas; // the stock of now, without reasons
};
// None when no capture has that name.
std::optional<TCapturaGuardada> AbrirCaptura(const QSqlDatabase& cnn, const QString& nombre);

} // namespace zant::backoffice
