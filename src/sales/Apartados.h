#pragma once

// What every layaway operation shares, wherever it runs (the payment panel, the layaway window,
// the payment history): the header as read inside the operation's own transaction, the rules
// that refuse an operation, the header's totals after its lines change, the wallet charge of a
// payment and the counters. Each function runs on the document's open connection.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::sales {

// The counters of Tbl_app_Consecutivos2 that number layaways and their payments.
inline constexpr int ConsecutivoApartados = 17;
inline constexpr int ConsecutivoPagosApartados = 25;

// A layaway's header as it stands in the database.
struct TApartado
{
    int Id = 0;
    int Cliente = 0;
    int Vendedor = 0;
    int Almacen = 0;
    int Factura = 0; // the pay-off's sale note; 0 while open
    double Total = 0;
    double Abonado = 0;
    double Cambio = 0; // Abonado - Total: negative while owed
    QDateTime FechaVencimiento;
    QString InfoExtra;

    // What is still owed; an overpaid layaway owes nothing.
    double Restante() const { return Cambio < 0 ? -Cambio : 0; }
    // Paid off: a sale note made and nothing owed.
    bool Liquidado() const { return Factura != 0 && Restante() <= 0.005; }
};

// The header of that number, or none.
std::optional<TApartado> LeerApartado(const QSqlDatabase& cnn, int id);

// The header of that number; refuses (text::Refusal) when it does not exist.
TApartado ApartadoExistente(const QSqlDatabase& cnn, int id);

// The next number of a counter of Tbl_app_Consecutivos2, the counter moving on. Inside the
// document's transaction. Throws db::DbError when the row is missing.
int TomarNumero(const QSqlDatabase& cnn, int consecutivo);

// After lines were added or removed: Total = the sum of the lines' Subtotal, Cambio = Abonado -
// Total, Efectivo = Abonado, and every line carries the new Total. Returns the new Total.
double TotalizarApartado(const QSqlDatabase& cnn, int id);

// Charges `cantidad` to the wallet of that card for the layaway payment `pago` ("Retiro", with
// "Abono Apartado <pago>"), or gives it back (`cantidad` negative, "Cancelación"). Refuses a card
// that names no wallet and a charge above its balance. Returns the new balance.
double MoverMonederoDeApartado(const QSqlDatabase& cnn, const QString& codigo, double cantidad, int pago);

// The messages of the rules every layaway operation shares.
namespace mensajes_apartado {
inline constexpr const char* NoExiste = "El apartado no existe, por favor verifícalo. Gracias!";
inline constexpr const char* YaCobradoAgregar =
    "El apartado ya esta cobrado, por lo tanto ya no se le pueden agregar mas artículos. Gracias!";
inline constexpr const char* YaCobradoEliminar = "No puedes cancelar productos de apartados cobrados. Gracias!";
inline constexpr const char* YaLiquidado = "El apartado ya está liquidado, no se puede volver a pagar ni cancelar. Gracias!";
inline constexpr const char* AbonoMayor = "Un Abono no puede ser mayor o igual a lo restante, gracias!";
inline constexpr const char* AbonoCero = "Por favor captura una cantidad mayor a cero para abonar, gracias!";
inline constexpr const char* MonederoMenor = "La cantidad abonada es mayor a la existente en el monedero, gracias!";
inline constexpr const char* MonederoNoExiste = "El monedero no existe!, Gracias!";
inline constexpr const char* SinMonedero =
    "Por favor lee el monedero del cliente antes de pagar con monedero, gracias!";
inline constexpr const char* PagoYaCancelado = "El pago ya fue cancelado anteriormente, gracias!";
} // namespace mensajes_apartado

} // namespace zant::sales
