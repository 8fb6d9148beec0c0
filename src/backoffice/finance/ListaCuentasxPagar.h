#pragma once

// What the accounts-payable screen lists: the open documents of one supplier or of all, their
// debt, the overdue colour, and the printed receipt and statement.

#include "backoffice/finance/FiltrosFinanzas.h"

#include <QColor>
#include <QDateTime>
#include <QSqlDatabase>

#include <optional>

class QWidget;

namespace zant::backoffice {

// The open documents (all suppliers when `proveedor` is empty), the soonest due first.
TConsulta ConsultaCuentasxPagar(std::optional<int> proveedor);

// The sum of the balances of the supplier's documents, or of every document; paid ones count at
// their balance (0 once paid, as the stored history keeps them).
double AdeudoCuentasxPagar(const QSqlDatabase& cnn, std::optional<int> proveedor);

// The colour of a document's row: orange once due.
std::optional<QColor> ColorDeCuentaxPagar(const QDateTime& vencimiento, const QDateTime& ahora);

// What the printed receipt of one payment shows.
struct TComprobantePagoCxP
{
    qint64 Documento = 0;      // the supplier's document paid
    qint64 Pago = 0;           // the payment's number
    double TotalPago = 0;
    QString Proveedor;         // the supplier's name in the catalogue
    double SaldoNota = 0;      // the document's balance after the payment
    double SaldoProveedor = 0; // every payable of that supplier, paid ones included
};

// The receipt of a stored payment; empty when the payment is not stored.
std::optional<TComprobantePagoCxP> ComprobantePagoCxP(const QSqlDatabase& cnn, qint64 pago);

// The printed receipt of a stored payment and the statement of every open document, shown in the
// preview and dated the day they are printed (`impreso`); the designer on each template.
struct TImpresionCuentasxPagar
{
    static QString PlantillaComprobante();
    static QString PlantillaEstadoDeCuenta();
    static void MostrarComprobante(qint64 pago, const QDate& impreso = QDate::currentDate());
    static void MostrarEstadoDeCuenta(const QDate& impreso = QDate::currentDate());
    static void DisenarComprobante(QWidget* padre);
    static void DisenarEstadoDeCuenta(QWidget* padre);
};

} // namespace zant::backoffice
