#pragma once

// The local copy of what the platform sells to the shop's two accounts: carriers and billers in
// Tbl_Rec_Carriers, their products in Tbl_Rec_Productos. A refresh marks every row stale, writes
// back what the platform lists and deletes the rest.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace zant::topups {

inline constexpr char MensajeProblemasAlCargar[] =
    "Problemas al cargar los proveedores y productos de recargas y servicios!, por favor checa la conexión de red.";

// Where the refresh shows its progress: the stage texts and the dots' label.
struct TAvanceCatalogo
{
    bool AlArrancar = false; // Ventana = 1: the start-up splash window
    std::function<void(const QString& texto)> Etapa;
    std::function<QString()> LeerPuntos;
    std::function<void(const QString& texto)> PonerPuntos;
    std::function<void()> Terminar; // after a refresh from the settings screen
};

// One product of a product-list document, as the refresh writes it.
struct TProductoRecarga
{
    int Id = 0;
    QString Nombre;
    QString Referencia1, Referencia2, Referencia3;
    int TamRef1 = 0, TamRef2 = 0, TamRef3 = 0;
    int OrderDePrioridad = 0;
    double CargosExtrasClientes = 0;
    double Monto = 0;
    double Comision = 0;
    int Categoria = 0;
    QString Legal;
    int CarrierId = 0;
    QString CarrierNombre;
    QString Info1, Info2, Info3;
};

// The products of an ArrayOfProduct document. A value that cannot be read keeps its empty or zero
// start, except ProductId and ProductName: std::runtime_error, as for a document that is no
// product list.
QList<TProductoRecarga> ProductosDelDocumento(const QString& documento);

// Refreshes both tables (nothing at all while top-ups are off). Throws on any failure of a call,
// of the document or of the database: the caller decides about a retry.
void CargarProductosyProveedores(const QSqlDatabase& cnn, const TAvanceCatalogo& avance);

// The callers' refresh: once more after a failure, and after a second one the "Problemas al
// cargar" message; the tables then hold only what was rewritten. True when it refreshed.
bool CargarProductosyProveedoresConReintento(const QSqlDatabase& cnn, const TAvanceCatalogo& avance);

} // namespace zant::topups
