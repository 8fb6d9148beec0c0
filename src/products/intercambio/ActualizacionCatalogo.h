#pragma once

// The catalogue a branch downloads, read and checked before anything is written, then applied in
// one transaction: products added or updated by their Id, missing families and suppliers created
// by name, the kit components replaced as a whole, and the movement log row.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zant::products {

struct TProductoDeArchivo
{
    int Id = 0;
    QString Nombre, Descripcion, CodigoDeBarras;
    double Costo = 0, Precio1 = 0, Precio2 = 0, Precio3 = 0, Precio4 = 0, Precio5 = 0;
    double Minimo = 0, Maximo = 0;
    int Categoria = 0, TipoProducto = 1, Unidad = 1, TiempoResurtido = 0;
    bool Fraccional = false, Grabable = false, Pesado = false;
    QString NomFamilia, NomProveedor;
    int PorFamilia = 10;
    double PorMFamilia = 0;
    int MosVenGraFamilia = 0;
};

struct TComponenteDeArchivo
{
    int Producto = 0;
    int Componente = 0;
    double Cantidad = 0;
};

struct TCatalogoDeArchivo
{
    QList<TProductoDeArchivo> Productos;
    // None when the components file has no line at all: the kits then stay as they are.
    std::optional<QList<TComponenteDeArchivo>> Componentes;
};

// The records of the two files' lines, every value converted. A value that is not a number where
// one is expected refuses the whole file (text::Refusal naming the record and the field).
TCatalogoDeArchivo LeerCatalogo(const QStringList& lineasProductos, const QStringList& lineasComponentes,
                                const std::function<void()>& avance = {});

// Applies the catalogue on `cnn` in one transaction, the log row of `usuario` with it. A product
// whose save fails is left out and the rest go on; the result names them, for the messages shown
// after the commit. Throws core::EDocumentoNoGuardado when the transaction cannot be written.
QStringList AplicarCatalogo(const QSqlDatabase& cnn, const TCatalogoDeArchivo& catalogo, const QString& usuario);

// "Error en la carga del producto: " + Id + "!!"
QString MensajeProductoNoCargado(const QString& id);

} // namespace zant::products
