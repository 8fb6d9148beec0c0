#pragma once

// The writes of the finance screens: liabilities and their movements, bank movements, income and
// expense movements (with their booking to a bank), cheques, assets and the exchange rate. Each
// operation is one document: its rows, the balance it moves and the snapshot land whole or not at
// all. Amounts arrive converted: a text the screen could not convert never reaches a write.
// Refusals (text::Refusal) come before the first write; no dialog is shown here.

#include "products/MovimientoBancario.h"
#include "products/MovimientoPasivo.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zant::backoffice {

inline constexpr char MensajeFaltanDatos[] = "Faltan datos importantes, gracias";
inline constexpr char MensajeFaltanDatosCheque[] = "Faltan datos importantes! Gracias!";
inline constexpr char MensajeCuentaQueYaNoExiste[] =
    "No se puede modificar un movimiento de una cuenta que ya no existe gracias";
inline constexpr char MensajeSinCategoria[] = "Por favor selecciona una categoría, gracias!";
inline constexpr char MensajeSinCuenta[] = "Por favor selecciona una cuenta, gracias!";
inline constexpr char MensajeTipoDeCambioInvalido[] = "Por favor captura un tipo de cambio válido, gracias!";
inline constexpr char MensajeTipoDeCambioActualizado[] = "Tipo de Cambio Actualizado";

enum TTipoMovimientoFinanzas
{
    ZTEgreso = 1, // "Retiro"
    ZTIngreso = 2, // "Depósito"
};

struct TPasivo
{
    int Id = 0; // 0: a new liability, numbered by counter kind 15
    QString Nombre;
    double Cantidad = 0;
    QDateTime Fecha;
};

// A new liability starts with its balance at its amount; a change rewrites name, amount and date
// and leaves the balance alone. Every liability is snapshotted. The liability's Id.
int GuardarPasivo(const TPasivo& pasivo);
// Its movements and snapshots stay.
void BorrarPasivo(int id);
// `id` 0: a new movement. The movement's Id.
qint64 GuardarMovimientoDePasivo(qint64 id, const products::TMovimientoPasivo& movimiento);
void BorrarMovimientoDePasivo(qint64 id);

// `id` 0: a new bank movement; otherwise the stored one changes (refused when its account is gone).
// No account chosen (0) is refused. The movement's Id.
qint64 GuardarMovimientoDeBanco(qint64 id, const products::TMovimientoBancario& movimiento);
void BorrarMovimientoDeBanco(qint64 id);

struct TMovimientoFinanzas
{
    qint64 Id = 0; // 0: a new movement
    QString Titulo;
    int Categoria = 0;
    TTipoMovimientoFinanzas Tipo = ZTEgreso;
    double SubTotal = 0; // as typed, positive: the kind gives the sign
    double IVA = 0;
    double Total = 0;
    QString Descripcion;
    QDateTime Fecha;
    int CuentaBancaria = 0; // a new movement booked to this account too ("Afectar Bancos"); 0 none
};

// The movement's Id. A change never books to a bank.
qint64 GuardarMovimientoFinanzas(const TMovimientoFinanzas& movimiento);
// A bank movement booked with it stays.
void BorrarMovimientoFinanzas(qint64 id);

struct TCheque
{
    qint64 Id = 0;
    QString NoCheque;
    int Cuenta = 0;
    double Cantidad = 0;
    QString Proveedor;
    QDateTime FechaEmision;
    QDateTime FechaVencimiento;
};

qint64 GuardarCheque(const TCheque& cheque);
void BorrarCheque(qint64 id);

struct TActivo
{
    qint64 Id = 0;
    QString Nombre;
    double Precio = 0;
    double PrecioReVenta = 0;
    int TiempoVida = 0; // months; 0 is refused, the valuation divides by it
    QDateTime Fecha;
};

qint64 GuardarActivo(const TActivo& activo);
void BorrarActivo(qint64 id);
// The asset's value at `al` by straight-line depreciation over its life.
double ValorDeActivoAl(const TActivo& activo, const QDate& al);

// Stores the rate as typed in setting 111 and returns it as a number; a text that is no number is
// refused before anything is stored.
double GuardarTipoDeCambio(const QString& texto);

// Deletes the account; its movements and snapshots stay.
void BorrarCuentaBancaria(int id);

} // namespace zant::backoffice
