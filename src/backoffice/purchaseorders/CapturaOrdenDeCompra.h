#pragma once

// The purchase order being captured. Its lines live in tbl_tmp_ordenesdecompra, not in the screen:
// they survive closing it, and each workstation keeps its own (Estacion), so that two capturing at
// once never add to, store or empty each other's order.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::backoffice {

inline constexpr char MensajeCantidadDeOrden[] = "La cantidad debe de ser mayor a cero, gracias.";
inline constexpr char MensajeProductoCompuesto[] = "El producto es compuesto, por favor da de alta los insumos";
inline constexpr char MensajeSinProveedorParaImportar[] = "Por favor selecciona un proveedor. Gracias!";

// What an order line takes of its product.
struct TProductoDeOrden
{
    int Id = 0;
    QString Nombre;
    QString CodigoDeBarras;
    QString CodigoProveedor;
    double Costo = 0;      // with taxes, as stored
    double Existencia = 0; // of the principal warehouse
    double Maximo = 0;
    double UnidadesPaquete = 0;
    int TipoProducto = 0;
};

// The product `id`, active or not; none when it does not exist.
std::optional<TProductoDeOrden> ProductoDeOrden(int id);
// The product a code typed in "Clave" names, active or not (the Id, barcode or supplier code
// compared, never a pattern; an extra barcode last). A kit is refused with its message.
std::optional<TProductoDeOrden> ProductoDeOrdenPorCodigo(const QString& codigo);
// The typed quantity: a number above 0, else refused with the order's message.
double CantidadDeOrden(const QString& texto);

// A capture row as the grid shows it.
struct TRenglonOrden
{
    int Id = 0; // the capture row
    double Cantidad = 0;
    int CodigoInterno = 0;
    QString CodigoDeBarras;
    QString CodigoDeProveedor;
    QString Nombre;
    QString Familia; // the product's family name
    double Costo = 0;
    std::optional<double> Existencia; // empty in a row loaded back from a stored order
    std::optional<double> Maximo;

    double Importe() const { return Cantidad * Costo; }
};

struct TTotalesOrden
{
    double Productos = 0; // the quantities ordered, not the rows
    double Total = 0;     // Costo × Cantidad of every row
};

enum class TImportacionOrden {
    Sugerido, // products at or below their minimum that have a maximum
    Todos     // every product of the supplier, also those above their maximum
};

// Empties `estacion`'s capture inside the transaction open on `cnn` (storing an order does).
void VaciarCapturaDeOrden(const QSqlDatabase& cnn, const QString& estacion);

class TCapturaOrdenDeCompra
{
public:
    // `estacion`: the workstation whose capture this is (core::EstacionDeTrabajo()).
    explicit TCapturaOrdenDeCompra(QString estacion);

    const QString& Estacion() const { return estacion_; }
    // This workstation's rows in the order they were added.
    QList<TRenglonOrden> Renglones() const;
    bool Vacia() const;
    TTotalesOrden Totales() const;

    // "Agregar": `cantidad` units, or packages of the product's size when `paquetes` is chosen;
    // `costo` is the typed cost, of a package whenever the product has a package size.
    void Agregar(const TProductoDeOrden& producto, double cantidad, double costo, bool paquetes);
    // Adds a row per product of the supplier (neither kits nor services) ordering Maximo − stock;
    // the rows it added.
    int Importar(int proveedor, TImportacionOrden importacion);
    // The row as edited in the grid: its quantity, supplier code, name and cost.
    void CambiarRenglon(const TRenglonOrden& renglon);
    void Quitar(int renglon);
    void Vaciar();
    // Replaces the capture with the lines of stored order `orden` (without stock or maximum).
    void CargarOrden(int orden);

private:
    QString estacion_;
};

} // namespace zant::backoffice
