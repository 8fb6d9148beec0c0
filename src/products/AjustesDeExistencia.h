#pragma once

// The adjustment line (tbl_app_kardexajustes) of a stock changed by hand outside documents: the
// product catalogue and the quick editor (with the cost), the per-warehouse window (without).
// Written inside the transaction of the change it logs.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::products {

struct TAjusteDeExistencia
{
    int Codigo = 0; // the product's Id
    QString Nombre;
    double Cantidad = 0; // new stock - old stock
    std::optional<double> Costo; // none: neither Costo nor Subtotal are written
    int Almacen = 0;
    // What made the change, as the journal names it.
    QString Tipo = QStringLiteral("Módulo de Ajustes");
    // The document whose line made it (a physical count); none for a change by hand.
    std::optional<int> Saldo = std::nullopt;
};

// The product's stock over every warehouse: `existencia` (its principal warehouse's, as it is
// now) plus its tbl_app_existencias rows.
double ExistenciaTotal(const QSqlDatabase& cnn, int producto, double existencia);

// Writes the line of the current user, now; ExAct is the product's total
// stock after the change, read in the same transaction.
void EscribirAjusteDeExistencia(const QSqlDatabase& cnn, const TAjusteDeExistencia& ajuste, double exAct);

} // namespace zant::products
