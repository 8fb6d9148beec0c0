/*
 * Turns the two text files of a downloaded catalogue into typed records and writes them to the
 * database. LeerCatalogo runs first and needs no connection: it starts from default texts, passes
 * each record through a TLector and throws at the first value that does not convert, so a refused
 * file leaves the tables untouched. AplicarCatalogo then takes the finished catalogue and works
 * inside one document transaction, with a savepoint per product so that one failed product does
 * not cost the others. Families and suppliers are matched by name through two in-memory
 * catalogues, which must stay in step with what the transaction really holds.
 */
#include "products/intercambio/ActualizacionCatalogo.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "products/ConvencionesCatalogo.h"
#include "products/intercambio/ArchivoCatalogo.h"

#include <QDateTime>
#include <QHash>

namespace zant::products {

namespace {

// The defaults are texts, not numbers, because they go through the same TLector conversions as
// values from the file: "10" for PorFamilia becomes 10 in Entero, and "0" for Grabable becomes
// false in Logico. A default that its reader cannot convert would refuse the file.
TRegistroDeArchivo predeterminadosDeProducto()
{
    const QString cero = QStringLiteral("0");
    TRegistroDeArchivo r;
    for (const char* vacio : {"Id", "Nombre", "Descripcion", "CodigoDeBarras"})
        r.insert(QLatin1String(vacio), QString());
    for (const char* campo : {"Costo", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5", "Proveedor",
                              "Existencia", "Familia", "Minimo", "Maximo", "Categoria", "TiempoResurtido",
                              "Grabable", "Pesado", "PorMFamilia", "MosVenGraFamilia"})
        r.insert(QLatin1String(campo), cero);
    r.insert(QStringLiteral("Fraccional"), QStringLiteral("False"));
    r.insert(QStringLiteral("TipoProducto"), QStringLiteral("1"));
    r.insert(QStringLiteral("Unidad"), QStringLiteral("1"));
    r.insert(QStringLiteral("NomFamilia"), QStringLiteral("Familia1"));
    r.insert(QStringLiteral("NomProveedor"), QStringLiteral("Proveedor1"));
    r.insert(QStringLiteral("PorFamilia"), QStringLiteral("10"));
    return r;
}

// Zeros are enough here because components are read with Entero and Numero, which set no lower
// limit, unlike the Numeracion used for a product's Id.
TRegistroDeArchivo predeterminadosDeComponente()
{
    return {{QStringLiteral("Producto"), QStringLiteral("0")},
            {QStringLiteral("Componente"), QStringLiteral("0")},
            {QStringLiteral("Cantidad"), QStringLiteral("0")}};
}

// Converts one record's values, refusing the file at the first that does not convert.
class TLector
{
public:
    TLector(const QString& archivo, int numero, const TRegistroDeArchivo& registro)
        : archivo_(archivo), numero_(numero), registro_(registro)
    {
    }

    QString Texto(const char* campo) const { return registro_.value(QLatin1String(campo)); }

    // Returns only when the text converted: rechazar throws, so the initial 0 never reaches the
    // caller as if it had been read.
    int Entero(const char* campo) const
    {
        int valor = 0;
        if (!text::TryStrToInt(Texto(campo), valor))
            rechazar(campo);
        return valor;
    }

    // Checks only that the text is a number. Range rules are added by callers such as Importe, so
    // a negative value passes here.
    double Numero(const char* campo) const
    {
        double valor = 0;
        if (!text::TryStrToFloat(Texto(campo), valor))
            rechazar(campo);
        return valor;
    }

    // "True"/"False" in any case, or a number: any but zero is true.
    bool Logico(const char* campo) const
    {
        const QString texto = Texto(campo);
        if (texto.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (texto.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Reached for anything but the two words. "0" gives false, "1" and "2.5" give true, and a
        // text that is neither word nor number refuses the file.
        double valor = 0;
        if (!text::TryStrToFloat(texto, valor))
            rechazar(campo);
        return valor != 0;
    }

    // A product's number: a whole number above zero.
    int Numeracion(const char* campo) const
    {
        const int valor = Entero(campo);
        // Two different refusals are possible: "abc" already stopped in Entero as no valid number,
        // while "0" or "-3" converts and is refused here with the rule it breaks.
        if (valor <= 0)
            rechazar(campo, QStringLiteral("que debe ser un número mayor que cero"));
        return valor;
    }

    // A price or a cost: a number from zero up to the largest a shop could mean.
    double Importe(const char* campo) const
    {
        const double valor = Numero(campo);
        // The condition is written as a negated range so that a NaN is refused too, since its
        // comparisons are all false. Both ends are allowed: 0 and 1000000000 pass, -0.01 does not.
        if (!(valor >= 0 && valor <= ImporteMaximoDeArchivo))
            rechazar(campo, QStringLiteral("que debe ser un importe entre 0 y %1").arg(text::FloatToStr(ImporteMaximoDeArchivo)));
        return valor;
    }

private:
    static constexpr double ImporteMaximoDeArchivo = 1e9;

    [[noreturn]] void rechazar(const char* campo, const QString& regla) const
    {
        // The last three texts are filled in by one arg call, so a file value that itself contains
        // something like "%5" is shown as it is and not taken for a placeholder.
        throw text::Refusal(QStringLiteral("El archivo %1 no se puede cargar: el registro %2 tiene en %3 el valor "
                                           "\"%4\", %5.")
                                .arg(archivo_)
                                .arg(numero_)
                                .arg(QLatin1String(campo), Texto(campo), regla));
    }

    [[noreturn]] void rechazar(const char* campo) const
    {
        throw text::Refusal(QStringLiteral("El archivo %1 no se puede cargar: el registro %2 tiene en %3 el valor "
                                           "\"%4\", que no es un número válido.")
                                .arg(archivo_)
                                .arg(numero_)
                                .arg(QLatin1String(campo), Texto(campo)));
    }

    QString archivo_;
    // Counts records from 1, as the refusal message shows it.
    int numero_;
    // Held by reference, so the record must outlive the reader. LeerCatalogo keeps its list of
    // records alive while it reads them.
    const TRegistroDeArchivo& registro_;
};

// Fields are converted in the order written here, so when a record has several bad values the
// message names the first one in this order.
TProductoDeArchivo productoDe(const TLector& l)
{
    TProductoDeArchivo p;
    p.Id = l.Numeracion("Id");
    p.Nombre = l.Texto("Nombre");
    p.Descripcion = l.Texto("Descripcion");
    p.CodigoDeBarras = l.Texto("CodigoDeBarras");
    p.Costo = l.Importe("Costo");
    p.Precio1 = l.Importe("Precio1");
    p.Precio2 = l.Importe("Precio2");
    p.Precio3 = l.Importe("Precio3");
    p.Precio4 = l.Importe("Precio4");
    p.Precio5 = l.Importe("Precio5");
    // The file's supplier, family and stock are read and not used: the names decide.
    l.Numero("Proveedor");
    // The result is dropped but the conversion still counts: a text that is no number in this
    // field refuses the file.
    l.Numero("Familia");
    l.Numero("Existencia");
    p.Minimo = l.Numero("Minimo");
    p.Maximo = l.Numero("Maximo");
    p.Categoria = l.Entero("Categoria");
    p.TipoProducto = l.Entero("TipoProducto");
    p.Unidad = l.Entero("Unidad");
    p.TiempoResurtido = l.Entero("TiempoResurtido");
    p.Fraccional = l.Logico("Fraccional");
    p.Grabable = l.Logico("Grabable");
    p.Pesado = l.Logico("Pesado");
    p.NomFamilia = l.Texto("NomFamilia");
    p.NomProveedor = l.Texto("NomProveedor");
    p.PorFamilia = l.Entero("PorFamilia");
    p.PorMFamilia = l.Numero("PorMFamilia");
    p.MosVenGraFamilia = l.Entero("MosVenGraFamilia");
    return p;
}

// Families and suppliers by their whole name, case ignored; one created for a record is found by
// the next.
class TCatalogoPorNombre
{
public:
    TCatalogoPorNombre(const QSqlDatabase& cnn, const QString& tabla) : cnn_(cnn), tabla_(tabla)
    {
        // A table name cannot be a bound parameter, so it is put into the statement text; the
        // callers pass fixed names.
        QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Id, Nombre FROM %1 ORDER BY Id").arg(tabla));
        while (q.next()) {
            const QString clave = q.value(1).toString().toUpper();
            // With rows in Id order, the first one kept is the lowest Id. If "Bebidas" is 3 and
            // "BEBIDAS" is 8, both names lead to 3.
            if (!ids_.contains(clave))
                ids_.insert(clave, q.value(0).toInt());
        }
    }

    // Keys are upper-cased here exactly as when stored; the three places must agree or known names
    // would be created again. Spaces count as part of the name.
    std::optional<int> Buscar(const QString& nombre) const
    {
        const auto i = ids_.constFind(nombre.toUpper());
        return i == ids_.cend() ? std::nullopt : std::optional<int>(*i);
    }

    // Changes only the memory copy. When the row behind it is rolled back, the entry is wrong
    // until the catalogue is loaded again.
    void Agregado(const QString& nombre, int id) { ids_.insert(nombre.toUpper(), id); }

private:
    QSqlDatabase cnn_;
    QString tabla_;
    QHash<QString, int> ids_;
};

// A family that already exists is returned untouched, so the percentages in the file matter only
// when it is created. If two records bring a new family with PorFamilia 10 and 15, the first
// creates it with 10 and the second just reuses it.
int familiaDe(const QSqlDatabase& cnn, TCatalogoPorNombre& familias, const TProductoDeArchivo& p)
{
    if (const auto id = familias.Buscar(p.NomFamilia))
        return *id;
    const int id = NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoFamilias);
    db::InsertRow(cnn, QStringLiteral("tbl_app_familias"),
                  {{"Id", id},
                   {"Nombre", p.NomFamilia},
                   {"Porcentaje", p.PorFamilia},
                   {"PorcentajeMonedero", p.PorMFamilia},
                   {"MostrarVenGra", p.MosVenGraFamilia}});
    // Noted after the insert, so an insert that throws leaves no name pointing to a missing row.
    familias.Agregado(p.NomFamilia, id);
    return id;
}

// Same scheme as familiaDe, but a new supplier gets just its Id and name; its other columns are
// left to the table.
int proveedorDe(const QSqlDatabase& cnn, TCatalogoPorNombre& proveedores, const TProductoDeArchivo& p)
{
    if (const auto id = proveedores.Buscar(p.NomProveedor))
        return *id;
    const int id = NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoProveedores);
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (:id, :nombre)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), p.NomProveedor}});
    proveedores.Agregado(p.NomProveedor, id);
    return id;
}

// What the file says of a product; its minimum, maximum and stock are the branch's own once the
// product is there.
db::RowValues valoresDe(const TProductoDeArchivo& p, int familia, int proveedor)
{
    // Shared by the insert and the update, so a column added here is also overwritten on products
    // the branch already has. Familia and Proveedor are the Ids resolved from the names, whereas
    // Categoria and Unidad are stored as the file's own numbers.
    return {{"Nombre", p.Nombre},
            {"Descripcion", p.Descripcion},
            {"Costo", p.Costo},
            {"Precio1", p.Precio1},
            {"Precio2", p.Precio2},
            {"Precio3", p.Precio3},
            {"Precio4", p.Precio4},
            {"Precio5", p.Precio5},
            {"Proveedor", proveedor},
            {"CodigoDeBarras", p.CodigoDeBarras},
            {"Familia", familia},
            {"Categoria", p.Categoria},
            {"TipoProducto", p.TipoProducto},
            {"Unidad", p.Unidad},
            {"TiempoResurtido", p.TiempoResurtido},
            {"Fraccional", db::dbBool(p.Fraccional)},
            {"Grabable", db::dbBool(p.Grabable)},
            {"Pesado", db::dbBool(p.Pesado)}};
}

} // namespace

QString MensajeProductoNoCargado(const QString& id)
{
    return QStringLiteral("Error en la carga del producto: ") + id + QStringLiteral("!!");
}

// The catalogue is returned only once both files have converted in full; a refusal leaves by
// exception and the caller gets no partial result. The progress callback is handed to
// LeerRegistros and not called in the conversion loops.
TCatalogoDeArchivo LeerCatalogo(const QStringList& lineasProductos, const QStringList& lineasComponentes,
                                const std::function<void()>& avance)
{
    TCatalogoDeArchivo catalogo;
    const QList<TRegistroDeArchivo> productos = LeerRegistros(lineasProductos, predeterminadosDeProducto(), avance);
    const QString archivoProductos = QStringLiteral("de productos");
    for (int i = 0; i < productos.size(); ++i)
        catalogo.Productos << productoDe(TLector(archivoProductos, i + 1, productos[i]));
    // The test is on lines, not on records. Lines that yield no record still set Componentes, to
    // an empty list, and AplicarCatalogo then deletes the existing components.
    if (!lineasComponentes.isEmpty()) {
        const QString archivoComponentes = QStringLiteral("de componentes");
        QList<TComponenteDeArchivo> componentes;
        const QList<TRegistroDeArchivo> registros =
            LeerRegistros(lineasComponentes, predeterminadosDeComponente(), avance);
        for (int i = 0; i < registros.size(); ++i) {
            const TLector l(archivoComponentes, i + 1, registros[i]);
            componentes << TComponenteDeArchivo{l.Entero("Producto"), l.Entero("Componente"), l.Numero("Cantidad")};
        }
        catalogo.Componentes = componentes;
    }
    return catalogo;
}

QStringList AplicarCatalogo(const QSqlDatabase& cnn, const TCatalogoDeArchivo& catalogo, const QString& usuario)
{
    core::TGuardado guardado{cnn};
    guardado.Mensaje = [](const QString&, const QString& detalle) {
        return QStringLiteral("No se pudo actualizar el catálogo, no se cambió nada:\n") + detalle;
    };
    // The name catalogues and the list of failures live inside the lambda, so they belong to a
    // single run of the document and nothing is carried over from an earlier one.
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& c = documento.Conexion();
        QStringList fallidos;
        // Written before the first savepoint, so undoing a failed product does not remove the log
        // row; it goes only if the whole transaction does.
        db::exec(c,
                 QStringLiteral("INSERT INTO tbl_app_RastreoDeMovimientos (Usuario, Fecha, Movimiento) "
                                "VALUES (:usuario, :fecha, :movimiento)"),
                 {{QStringLiteral("usuario"), usuario},
                  {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
                  {QStringLiteral("movimiento"), QStringLiteral("Actualización de catálogo")}});
        TCatalogoPorNombre familias(c, QStringLiteral("tbl_app_familias"));
        TCatalogoPorNombre proveedores(c, QStringLiteral("tbl_app_proveedores"));
        // Prepared once and run again for each product with another Id.
        QSqlQuery existe =
            db::prepare(c, QStringLiteral("SELECT Id FROM tbl_app_productos WHERE Id = :id"));
        for (const TProductoDeArchivo& p : catalogo.Productos) {
            // A record whose save fails takes back only its own writes.
            db::exec(c, QStringLiteral("SAVEPOINT registro"));
            try {
                const int familia = familiaDe(c, familias, p);
                const int proveedor = proveedorDe(c, proveedores, p);
                db::run(existe, {{QStringLiteral("id"), p.Id}});
                // Asked anew for each record, so an Id that appears twice in the file is inserted
                // the first time and updated the second; its Minimo and Maximo then stay those of
                // the first record.
                const bool esNuevo = !existe.next();
                // Frees the result before the writes that follow and before the next run of the
                // same statement.
                existe.finish();
                const db::RowValues valores = valoresDe(p, familia, proveedor);
                const QString productos = QStringLiteral("tbl_app_productos");
                if (esNuevo)
                    db::InsertRow(c, productos,
                                  db::RowValues{{"Id", p.Id}} + valores +
                                      db::RowValues{{"Minimo", p.Minimo},
                                                    {"Maximo", p.Maximo},
                                                    {"Existencia", 0}});
                else
                    db::UpdateRow(c, productos, valores, QStringLiteral("Id = :id"),
                                  {{QStringLiteral("id"), p.Id}});
                // Keeps the record's writes as part of the transaction and drops the savepoint, so
                // the same name can be set again for the next product without piling up.
                db::exec(c, QStringLiteral("RELEASE SAVEPOINT registro"));
            } catch (const db::DbError&) {
                // Must come before any other statement, since some engines accept nothing more
                // after an error until the rollback. It also undoes a family or supplier created
                // for this record. Rolling back to a savepoint leaves it in place, hence the
                // release after it. Only DbError is handled here; other exceptions leave the loop
                // and end the document.
                db::exec(c, QStringLiteral("ROLLBACK TO SAVEPOINT registro"));
                db::exec(c, QStringLiteral("RELEASE SAVEPOINT registro"));
                // The names found before the failed record's own writes stay right: reload them.
                familias = TCatalogoPorNombre(c, QStringLiteral("tbl_app_familias"));
                // Without this, a supplier created for the failed record would still be found by
                // name, and later products would be stored with the Id of a row that no longer
                // exists.
                proveedores = TCatalogoPorNombre(c, QStringLiteral("tbl_app_proveedores"));
                fallidos << QString::number(p.Id);
            }
        }
        // Outside the savepoints: an error while replacing the components is not caught here, so
        // it fails the whole document, products included.
        if (catalogo.Componentes) {
            db::exec(c, QStringLiteral("DELETE FROM tbl_app_componentes"));
            for (const TComponenteDeArchivo& k : *catalogo.Componentes)
                db::InsertRow(c, QStringLiteral("tbl_app_componentes"),
                              {{"Id", NumeroDeRegistro(c, TConsecutivo::ConsecutivoComponentes)},
                               {"Producto", k.Producto},
                               {"Componente", k.Componente},
                               {"Cantidad", k.Cantidad}});
        }
        return fallidos;
    });
}

} // namespace zant::products
