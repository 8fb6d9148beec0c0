#pragma once

// The rules of the top-up screen's "Guardar": the references' lengths, the amount, the movement
// appended to Tbl_Rec_Movimientos and the sale line made of it.

#include "sales/VentaEnCurso.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace zant::topups {

// A row of Tbl_Rec_Productos, as the screen shows it.
struct TProductoDeRecarga
{
    int IdUnico = 0;
    int Id = 0;
    int Service = 0;
    QString Nombre;
    std::array<QString, 3> Referencia; // the captions; empty = not asked
    std::array<int, 3> TamRef{};
    double Monto = 0;                  // 0 = the cashier types it
    double CargosExtrasClientes = 0;
    QString Info1;
};

std::optional<TProductoDeRecarga> ProductoDeRecarga(const QSqlDatabase& cnn, int idUnico, int carrier, int service);

// The first reference (0 to 2) whose length is not the product's, with its message.
struct TReferenciaErronea
{
    int Indice = 0;
    QString Mensaje;
};
std::optional<TReferenciaErronea> RevisarReferencias(const TProductoDeRecarga& producto,
                                                     const std::array<QString, 3>& referencias);
inline constexpr char MensajeMontoEnBlanco[] = "El monto no puede estar en blanco, gracias!";
QString MensajeNoCoincide(const QString& caption);

// Appends the captured movement ("Capturada", no note yet) and returns its Id.
int GuardarMovimiento(const QSqlDatabase& cnn, const TProductoDeRecarga& producto, double monto,
                      const std::array<QString, 3>& referencias, int usuario);

// The sale line: quantity 1, "<name>  ******<last 3 of reference 1>", price amount + extra
// charge with taxes, code "-1", the movement.
sales::TLineaNueva LineaDeRecarga(const TProductoDeRecarga& producto, const QString& referencia1, double total,
                                  double iva, int movimiento);

} // namespace zant::topups
