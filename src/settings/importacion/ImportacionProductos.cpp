/*
 * Turns the rows of a product sheet into column values and then writes them to the product table.
 * Leer must run first: it prepares for each named row one set of columns for a new product and
 * another for a stored one, since only Guardar can tell which applies. Guardar works inside one
 * document: it empties the tables if the mode asks for it, loads the catalogues, matches each row
 * by Id or barcode in the update mode, and inserts or updates. Families and suppliers missing from
 * the catalogues are created along the way, so they are kept or lost together with the products.
 */
#include "settings/importacion/ImportacionProductos.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "products/ConvencionesCatalogo.h"
#include "settings/importacion/LecturaDeHoja.h"

#include <QHash>
#include <QSqlQuery>

#include <optional>

namespace zant::settings {

using products::TConsecutivo;

// One sheet row, converted. Alta and Cambio are both filled in every mode, and Guardar uses one of
// them. Nameless rows are stored too, with just their line number, so the list's size does not
// tell how many products there are.
struct TImportacionProductos::TRenglon
{
    int Linea = 0;
    bool ConNombre = false;
    std::optional<qint64> Id;         // the "ID Interno" cell, when mapped and not blank
    QString Codigo;                   // the barcode cell
    db::RowValues Alta;               // a new product's columns, its Id, family and supplier apart
    db::RowValues Cambio;             // what an existing product takes (update mode)
    std::optional<QString> Familia;   // the trimmed cells, when their lists are mapped
    std::optional<QString> Proveedor;
};

namespace {

constexpr char Tabla[] = "tbl_app_productos";

// The common key for family names, supplier names and barcodes: "Abc" and "ABC" match, but spaces
// at the ends still make a difference.
QString ClaveDeNombre(const QString& nombre)
{
    return nombre.toCaseFolded();
}

// The SAT unit of a cell: the catalogue's spelling of a key it has, else "H87".
class TUnidadesSat
{
public:
    explicit TUnidadesSat(QSqlDatabase cnnAne) : cnnAne_(std::move(cnnAne)) {}

    // Returns the catalogue's own text for the key rather than the cell's. Each distinct cell text
    // is queried once per reading; unknown keys are remembered as "H87" as well, so a wrong unit
    // repeated over thousands of rows costs one query.
    QString Unidad(const QString& texto)
    {
        const QString clave = text::Trim(texto);
        if (clave.isEmpty()) return QStringLiteral("H87");
        const auto hallada = vistas_.constFind(clave);
        if (hallada != vistas_.constEnd()) return *hallada;
        QSqlQuery q = db::exec(cnnAne_, QStringLiteral("SELECT ClaveUnidad FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :unidad"),
                               {{QStringLiteral("unidad"), clave}});
        const QString unidad = q.next() ? q.value(0).toString() : QStringLiteral("H87");
        vistas_.insert(clave, unidad);
        return unidad;
    }

private:
    QSqlDatabase cnnAne_;
    QHash<QString, QString> vistas_;
};

int TipoDeProducto(const QString& texto)
{
    const QString tipo = text::Trim(texto);
    if (tipo == QLatin1String("F")) return 2;
    if (tipo == QLatin1String("C")) return 3;
    if (tipo == QLatin1String("I")) return 4;
    return 1;
}

// Names of a catalogue table (families, suppliers) to their Ids, compared without regard to case;
// the first row of a name is the one found, and rows made during the run are found too.
class TCatalogoPorNombre
{
public:
    TCatalogoPorNombre(const QSqlDatabase& cnn, const QString& tabla, TConsecutivo consecutivo, bool conPorcentaje)
        : cnn_(cnn), tabla_(tabla), consecutivo_(consecutivo), conPorcentaje_(conPorcentaje)
    {
        QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Id, Nombre FROM %1 ORDER BY Id").arg(tabla));
        while (q.next()) {
            // Rows come by ascending Id, so this keeps the lowest one, which Primero hands out as
            // the default.
            if (!primero_) primero_ = q.value(0).toInt();
            ids_.insert(ClaveDeNombre(q.value(1).toString()), q.value(0).toInt());
        }
    }

    // Gives no value instead of creating a row, so that the caller can decide what a blank name
    // means before it calls Crear.
    std::optional<int> Buscar(const QString& nombre) const
    {
        const auto hallado = ids_.constFind(ClaveDeNombre(nombre));
        if (hallado == ids_.constEnd()) return std::nullopt;
        return *hallado;
    }

    // Does not look for the name first: calling it for a known name would add a second row. The 50
    // in Porcentaje is written only for catalogues built with conPorcentaje, which here is the
    // families.
    int Crear(const QString& nombre)
    {
        const int id = products::NumeroDeRegistro(cnn_, consecutivo_);
        db::RowValues fila{{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), nombre}};
        if (conPorcentaje_) fila.append({QStringLiteral("Porcentaje"), 50});
        db::InsertRow(cnn_, tabla_, fila);
        ids_.insert(ClaveDeNombre(nombre), id);
        // When the table was empty, the first row created becomes the one Primero returns.
        if (!primero_) primero_ = id;
        return id;
    }

    int BuscarOCrear(const QString& nombre)
    {
        if (const auto id = Buscar(nombre)) return *id;
        return Crear(nombre);
    }

    // The first row of the table, 0 when it has none.
    int Primero() const { return primero_.value_or(0); }

private:
    QSqlDatabase cnn_;
    QString tabla_;
    TConsecutivo consecutivo_;
    bool conPorcentaje_;
    QHash<QString, int> ids_;
    std::optional<int> primero_;
};

} // namespace

bool ProductosObligatoriosMapeados(const TMapeo& mapeo)
{
    // Both the name and the first price must be mapped; the remaining fields are optional at this
    // point.
    return !mapeo.value(QStringLiteral("NombreProducto")).isEmpty() && !mapeo.value(QStringLiteral("Precio1")).isEmpty();
}

bool CodigoDeBarrasMapeado(const TMapeo& mapeo)
{
    return !mapeo.value(QStringLiteral("CodigoBarras")).isEmpty();
}

TImportacionProductos::TImportacionProductos(TModoImportacion modo, TMapeo mapeo) : modo_(modo), mapeo_(std::move(mapeo)) {}

// Defined here because the list of TRenglon can only be destroyed where that type is complete.
TImportacionProductos::~TImportacionProductos() = default;

void TImportacionProductos::Leer(const files::WorkbookSheet& hoja, const QSqlDatabase& cnnAne, const TAvanceDeLectura& avance)
{
    renglones_.clear();
    // Units are looked up while reading, on their own connection, so Guardar needs only the
    // connection it writes to.
    TUnidadesSat unidades(cnnAne);
    const bool actualizar = modo_ == TModoImportacion::Actualizar;
    LeerHoja(hoja, mapeo_, avance, [&](const TCeldasDeRenglon& celda, int linea) {
        TRenglon r;
        r.Linea = linea;
        const QString nombre = celda.Texto("NombreProducto");
        r.ConNombre = !nombre.isEmpty();
        // A nameless row is kept without converting its other cells. HayRegistros and the saving
        // loop pass over it, but its line can still be the last one, which Guardar reports for its
        // closing step.
        if (!r.ConNombre) {
            renglones_.append(std::move(r));
            return;
        }
        // Adds a column to both sets. The name is copied into a QString at once, so the temporary
        // byte arrays passed below need not outlive the call.
        const auto ambos = [&](const char* columna, const QVariant& valor) {
            r.Alta.append({QString::fromLatin1(columna), valor});
            r.Cambio.append({QString::fromLatin1(columna), valor});
        };
        // The name goes only into Alta, so updating a stored product never renames it.
        r.Alta.append({QStringLiteral("Nombre"), nombre.left(250)});
        // The Id cell: the delete-all mode's Id (a blank one has no number and stops the run),
        // the update mode's key; the add-all mode numbers every row itself.
        if (celda.Mapeado("IDInterno") && modo_ == TModoImportacion::BorrarTodo)
            r.Id = celda.Entero("IDInterno");
        else if (celda.Mapeado("IDInterno") && actualizar && celda.ConValor("IDInterno"))
            r.Id = celda.Entero("IDInterno");
        r.Codigo = celda.Texto("CodigoBarras");
        // Key of the field and column it fills. Being mapped is enough: on an update a blank cell
        // replaces the stored text with a blank one.
        for (const auto& [campo, columna] : {std::pair{"CodigoProveedor", "CodigoProveedor"}, std::pair{"Marca", "Marca"},
                                             std::pair{"TxtClaveSAT", "ClaveSAT"}, std::pair{"InformacionExtra", "Descripcion"},
                                             std::pair{"CodigoBarras", "CodigoDeBarras"}})
            if (celda.Mapeado(campo)) ambos(columna, celda.Texto(campo));
        if (celda.Mapeado("TxtDolares")) ambos("Dolares", db::dbBool(celda.Texto("TxtDolares") == QLatin1String("Si")));
        // For n = 3 the cells "TxtGananciaP3", "Precio3" and "TxtMayoreoP3" fill
        // PorcentajeGananciaP3, Precio3, MayoreoP3 and MayoreoP3Cantidad. Here a cell needs a
        // value, not just a mapping, so a blank one leaves the stored figure as it is.
        for (int n = 1; n <= 5; ++n) {
            const QByteArray ganancia = "TxtGananciaP" + QByteArray::number(n), precio = "Precio" + QByteArray::number(n);
            if (celda.ConValor(ganancia.constData()))
                ambos(QByteArray("PorcentajeGananciaP" + QByteArray::number(n)).constData(), celda.Numero(ganancia.constData()));
            if (celda.ConValor(precio.constData())) ambos(precio.constData(), db::dbMoney(celda.Numero(precio.constData())));
            // The first price has no wholesale quantity, neither in the field list nor here.
            if (n == 1) continue;
            const QByteArray mayoreo = "TxtMayoreoP" + QByteArray::number(n);
            if (!celda.ConValor(mayoreo.constData())) continue;
            const double cantidad = celda.Numero(mayoreo.constData());
            // The wholesale flag and its quantity are written together or not at all. A quantity
            // of 0 adds neither, so on an update it does not switch off a wholesale price already
            // stored.
            if (cantidad <= 0) continue;
            ambos(QByteArray("MayoreoP" + QByteArray::number(n)).constData(), 1);
            ambos(QByteArray("MayoreoP" + QByteArray::number(n) + "Cantidad").constData(), cantidad);
        }
        for (const char* numero : {"IEPS", "ISH"})
            if (celda.ConValor(numero)) ambos(numero, celda.Numero(numero));
        // Stock is set only for new products; an update does not touch the quantity on hand.
        r.Alta.append({QStringLiteral("Existencia"), celda.ConValor("Existencia") ? db::dbMoney(celda.Numero("Existencia")) : 0.0});

        // Taxed: a new product unmapped is taxed, but untaxed in the update mode; a stored one
        // keeps its flag unless the sheet says.
        const bool gravable = celda.Mapeado("Gravable") && text::Trim(celda.Texto("Gravable")) == QLatin1String("Si");
        // With the list mapped, anything other than "Si" means untaxed, a blank cell included.
        r.Alta.append({QStringLiteral("Grabable"), db::dbBool(celda.Mapeado("Gravable") ? gravable : !actualizar)});
        if (celda.Mapeado("Gravable")) r.Cambio.append({QStringLiteral("Grabable"), db::dbBool(gravable)});

        const QString unidad = celda.Mapeado("UnidadMedida") ? unidades.Unidad(celda.Texto("UnidadMedida")) : QStringLiteral("H87");
        r.Alta.append({QStringLiteral("UnidadSAT"), unidad});
        // Once the list is mapped, a blank or unknown unit also sets a stored product to "H87".
        if (celda.Mapeado("UnidadMedida")) r.Cambio.append({QStringLiteral("UnidadSAT"), unidad});

        const double costo = celda.ConValor("Costo") ? db::dbMoney(celda.Numero("Costo")) : 0.0;
        r.Alta.append({QStringLiteral("Costo"), costo});
        // The test is the mapping and not the value, unlike the prices: a blank mapped cost sets a
        // stored product's cost to 0.
        if (celda.Mapeado("Costo")) r.Cambio.append({QStringLiteral("Costo"), costo});

        // The type is fixed when the product is created; an update leaves it alone even if the
        // list is mapped.
        r.Alta.append({QStringLiteral("TipoProducto"), celda.Mapeado("TipoProducto") ? TipoDeProducto(celda.Texto("TipoProducto")) : 1});
        for (const auto& [campo, porOmision] : {std::pair{"Minimo", 5}, std::pair{"Maximo", 10}}) {
            // A blank cell takes the default, 5 for the minimum and 10 for the maximum. If the
            // list is mapped, that default also replaces the limit of a stored product.
            const qint64 valor = celda.ConValor(campo) ? celda.Entero(campo) : porOmision;
            r.Alta.append({QString::fromLatin1(campo), valor});
            if (celda.Mapeado(campo)) r.Cambio.append({QString::fromLatin1(campo), valor});
        }
        r.Alta.append({QStringLiteral("Fraccional"), 0});
        r.Alta.append({QStringLiteral("Unidad"), 1});
        // No value means the list is not mapped; an empty string means a blank cell. Guardar
        // depends on the difference.
        if (celda.Mapeado("Familia")) r.Familia = text::Trim(celda.Texto("Familia"));
        if (celda.Mapeado("Proveedor")) r.Proveedor = text::Trim(celda.Texto("Proveedor"));
        renglones_.append(std::move(r));
    });
}

bool TImportacionProductos::HayRegistros() const
{
    return std::any_of(renglones_.begin(), renglones_.end(), [](const TRenglon& r) { return r.ConNombre; });
}

// Returns how many products were inserted; updated and skipped rows are not counted.
int TImportacionProductos::Guardar(const QSqlDatabase& cnn) const
{
    core::TGuardado guardado{cnn};
    guardado.Mensaje = [](const QString& paso, const QString&) { return QString::fromUtf8(MensajeInterrumpido) + paso; };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& c = documento.Conexion();
        const QString tabla = QString::fromLatin1(Tabla);
        const bool actualizar = modo_ == TModoImportacion::Actualizar;
        documento.Paso(QStringLiteral("2"));
        // Values for new products when the supplier or family list is not mapped. The update mode
        // leaves both unset, so a product it adds then gets no such column.
        std::optional<int> proveedorFijo, familiaFijo;
        qint64 siguiente = 1;
        // The tables are emptied before the catalogues below are loaded, so these start without
        // the deleted names, and numbering begins at 1.
        if (modo_ == TModoImportacion::BorrarTodo) {
            for (const char* borrado : {"DELETE FROM tbl_app_productos", "DELETE FROM tbl_app_familias", "DELETE FROM tbl_app_proveedores"})
                db::exec(c, QString::fromLatin1(borrado));
        } else {
            // New products continue after the stored counter: with 120 there, the first one gets
            // 121.
            siguiente = db::scalar(c, QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toLongLong() + 1;
        }
        TCatalogoPorNombre familias(c, QStringLiteral("tbl_app_familias"), TConsecutivo::ConsecutivoFamilias, true);
        TCatalogoPorNombre proveedores(c, QStringLiteral("tbl_app_proveedores"), TConsecutivo::ConsecutivoProveedores, false);
        const bool conProveedor = !mapeo_.value(QStringLiteral("Proveedor")).isEmpty();
        const bool conFamilia = !mapeo_.value(QStringLiteral("Familia")).isEmpty();
        if (modo_ == TModoImportacion::BorrarTodo) {
            // The catalogue has just been emptied, so a first row is created for the products to
            // refer to.
            if (!conProveedor) proveedorFijo = proveedores.Crear(QStringLiteral("Proveedor 1"));
            if (!conFamilia) familiaFijo = familias.Crear(QStringLiteral("Familia 1"));
        } else if (modo_ == TModoImportacion::AgregarTodos) {
            // Adding to existing data reuses the row with the lowest Id, or 0 when the table is
            // empty; no default row is made.
            if (!conProveedor) proveedorFijo = proveedores.Primero();
            if (!conFamilia) familiaFijo = familias.Primero();
        }

        // The update mode's key: the products by Id, or by barcode (the first of a barcode).
        const bool porId = actualizar && !mapeo_.value(QStringLiteral("IDInterno")).isEmpty();
        QHash<qint64, bool> ids;
        QHash<QString, qint64> codigos;
        if (actualizar) {
            QSqlQuery q = db::exec(c, QStringLiteral("SELECT Id, CodigoDeBarras FROM tbl_app_productos ORDER BY Id"));
            while (q.next()) {
                ids.insert(q.value(0).toLongLong(), true);
                const QString clave = ClaveDeNombre(q.value(1).toString());
                // The lowest Id of a barcode is kept. Products without a barcode share the blank
                // key, but they are never matched by it because rows with a blank code are skipped
                // in the loop.
                if (!codigos.contains(clave)) codigos.insert(clave, q.value(0).toLongLong());
            }
        }

        int agregados = 0;
        for (const TRenglon& r : renglones_) {
            if (!r.ConNombre) continue;
            documento.Paso(QString::number(r.Linea));
            std::optional<qint64> existente;
            if (actualizar) {
                // In the update mode a row whose key cell is blank is skipped altogether, neither
                // updated nor added. This also guarantees that r.Id holds a value where it is read
                // just below.
                if (porId ? !r.Id : text::Trim(r.Codigo).isEmpty()) continue;
                if (porId) {
                    if (ids.contains(*r.Id)) existente = *r.Id;
                } else if (const auto hallado = codigos.constFind(ClaveDeNombre(r.Codigo)); hallado != codigos.constEnd()) {
                    existente = *hallado;
                }
            }
            db::RowValues fila = existente ? r.Cambio : r.Alta;
            if (r.Proveedor) {
                const std::optional<int> hallado = proveedores.Buscar(*r.Proveedor);
                // A known name gives its Id, a new one is created, and a blank one that matches
                // nothing stores 0, which clears the supplier of a stored product.
                fila.append({QStringLiteral("Proveedor"), hallado ? *hallado : r.Proveedor->isEmpty() ? 0 : proveedores.Crear(*r.Proveedor)});
            } else if (proveedorFijo && !existente) {
                fila.append({QStringLiteral("Proveedor"), *proveedorFijo});
            }
            if (r.Familia) {
                // A blank family is stored as 0 only in the update mode. In the other two the
                // column is left out, so a blank name does not create a family.
                if (actualizar) {
                    const std::optional<int> hallada = familias.Buscar(*r.Familia);
                    fila.append({QStringLiteral("Familia"), hallada ? *hallada : r.Familia->isEmpty() ? 0 : familias.Crear(*r.Familia)});
                } else if (!r.Familia->isEmpty()) {
                    fila.append({QStringLiteral("Familia"), familias.BuscarOCrear(*r.Familia)});
                }
            } else if (familiaFijo && !existente) {
                fila.append({QStringLiteral("Familia"), *familiaFijo});
            }
            if (existente) {
                // The set of changes may be empty, for instance when only the Id, the name and a
                // blank price are mapped; there is nothing to update then.
                if (!fila.isEmpty()) db::UpdateRow(c, tabla, fila, QStringLiteral("Id = :llave"), {{QStringLiteral("llave"), *existente}});
                continue;
            }
            // An unknown Id in the update mode is inserted under the sheet's own number, as is any
            // Id in the delete-all mode. The counter moves only when it is used: two new products
            // matched by barcode after 120 get 121 and 122.
            const qint64 id = r.Id && modo_ != TModoImportacion::AgregarTodos ? *r.Id : siguiente++;
            fila.prepend({QStringLiteral("Id"), id});
            db::InsertRow(c, tabla, fila);
            // Registers the new product so that, in the update mode, a later row with the same Id
            // or barcode updates it instead of adding it twice. An entry already there for the
            // barcode is kept.
            ids.insert(id, true);
            if (const QString clave = ClaveDeNombre(r.Codigo); !clave.isEmpty() && !codigos.contains(clave)) codigos.insert(clave, id);
            ++agregados;
        }
        documento.Paso(QString::number(renglones_.isEmpty() ? 2 : renglones_.back().Linea));
        const qint64 mayor = db::scalar(c, QStringLiteral("SELECT MAX(Id) FROM tbl_app_productos")).toLongLong();
        // The counter is taken from the table rather than from siguiente, because Ids from the
        // sheet may lie above it. With no products the maximum reads as 0 and 1 is stored.
        db::exec(c, QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = :siguiente"), {{QStringLiteral("siguiente"), mayor + 1}});
        return agregados;
    });
}

} // namespace zant::settings
