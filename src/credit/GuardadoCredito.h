#pragma once

// The writes of credit: a payment by amount or of whole notes, its deletion, the prompt-payment
// discount, an opening balance and the payments file. Each lands in one transaction with its
// counters, bank movements and receipt rows, or nothing of it does; a refusal (text::Refusal)
// comes before the first write. It shows no dialog.

#include "credit/ReglasCredito.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace zant::credit {

inline constexpr char MensajeAdeudoMenor[] =
    "La cantidad de pago es mayor al adeudo del cliente, por favor corrige la cantidad, gracias";
inline constexpr char MensajeFechaFutura[] = "La fecha de pago no puede ser una fecha futura, gracias!";
inline constexpr char MensajeCantidadCero[] = "La cantidad a pagar debe ser mayor a 0, gracias!";
inline constexpr char MensajeSinCuenta[] = "Por favor selecciona la cuenta de banco";
inline constexpr char MensajeErrorDeArchivo[] =
    "Hubo en error al momento de la carga, por favor verifica la estructura de tu archivo de texto, gracias!";

// What the payment boxes of the window say besides the amount.
struct TDatosDePago
{
    TTipoPagoCredito Tipo = TTipoPagoCredito::Efectivo;
    QDateTime Fecha; // the payment's date and time
    QString InfoExtra;
    QString CuentaOrdenante;
    QString RFCEmisorCuentaOrdenante;
    QString NombreBancoOrdenante;
    QString NoOperacion;
    QString Referencia;
    std::optional<int> CuentaBanco; // deposited in this account (tbl_app_cuentasbancos.Id)
};

// A payment by amount: over the customer's open entries by due date, or over the chosen ones.
struct TAbono
{
    int Cliente = 0;
    double Cantidad = 0;
    QList<int> Entradas; // empty: every open entry of the customer, earliest due first
    TDatosDePago Datos;
};

struct TPagoGuardado
{
    int Folio = 0;
    int Cliente = 0;
    double Cantidad = 0;
    QList<TAplicacion> Lineas;
};

// Entry balances of a customer as of a moment (overdue: due before it).
struct TAdeudos
{
    double Total = 0;
    double Vencido = 0;
    double Corriente = 0;
};

class GuardadoCredito
{
public:
    // `usuario`: who takes the payment; `estacion`: the workstation whose receipt rows are
    // written; `ahora`: the clock (the current time by default).
    GuardadoCredito(int usuario, QString estacion, std::function<QDateTime()> ahora = {});

    // Throws text::Refusal (nothing written) or core::EDocumentoNoGuardado (rolled back).
    TPagoGuardado Abonar(const TAbono& abono) const;
    // The entry paid in full; its sale takes the payment kind and the payer's account.
    TPagoGuardado PagarNota(int entrada, const TDatosDePago& datos) const;
    // Gives the amounts back to the entries and takes back the bank deposit the payment made.
    // Refused while a stamped payment receipt exists for it.
    void BorrarPago(int folio) const;
    // The named discount (99999 or an unknown Id: 0 %) on the whole note of the entry.
    void DescuentoProntoPago(int entrada, int descuento) const;
    // An opening balance of the customer: one new entry; its Id.
    int AgregarSaldo(int cliente, int documento, double cantidad, const QDateTime& fecha,
                     const QDateTime& vencimiento) const;
    // Every line is checked before any is applied; a bad one refuses the whole file, naming it.
    // The payments are applied in one transaction. `datos` gives kind, boxes and bank.
    QList<TPagoGuardado> AplicarArchivo(const QString& texto, const TDatosDePago& datos) const;

    // The receipt rows of the payment for this workstation (its reprint), replacing the last ones.
    void LlenarRecibo(int folio) const;

    // The customer's open balance as of `momento`; every customer's without one.
    static TAdeudos Adeudos(const QSqlDatabase& cnn, std::optional<int> cliente, const QDateTime& momento);

    QString Estacion() const { return estacion_; }

private:
    QDateTime ahora() const;

    int usuario_;
    QString estacion_;
    std::function<QDateTime()> ahora_;
};

} // namespace zant::credit
