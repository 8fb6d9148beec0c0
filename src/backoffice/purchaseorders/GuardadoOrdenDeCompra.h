#pragma once

// Storing a purchase order as one document: its number (counter kind 16), its header, this
// workstation's capture copied into its lines, and that capture emptied. A failed write leaves
// none of it and gives the number back. Deleting a stored order takes its lines and header in one
// transaction.

#include <QDate>
#include <QString>

#include <optional>

namespace zant::backoffice {

inline constexpr char MensajeSinProveedorParaOrden[] = "Por favor selecciona un proveedor!";

// What the order screen's header holds.
struct TEncabezadoOrden
{
    int Proveedor = 0;
    QString NombreProveedor; // as the supplier box shows it
    QDate FechaPedido;
    QDate FechaEntrega;
    QString TerminosEntrega;
    QString TerminosPago;
    QString LugarEntrega;
    double CostosExtras = 0;
};

// The extra costs typed: an empty box is 0; a text that is no number raises the conversion error.
double CostosExtrasDeOrden(const QString& texto);

class GuardadoOrdenDeCompra
{
public:
    // The order's number. Refuses an order without a supplier; throws core::EDocumentoNoGuardado.
    static int Guardar(const TEncabezadoOrden& encabezado, const QString& estacion);
    static void Borrar(int orden);
};

// The header of stored order `orden`; none when it is not there (any more).
std::optional<TEncabezadoOrden> EncabezadoDeOrden(int orden);

} // namespace zant::backoffice
