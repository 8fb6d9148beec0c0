#pragma once

// What the purchase reprint lists: the stored purchases with their supplier under the filter last
// applied (a document, a supplier, a period), newest number first, and the lines of one of them.
// Typed texts reach the statements as parameters. No widgets.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::backoffice {

// The days the reprint shows when it is created ("Último Mes").
inline constexpr int DiasDeReimpresionAlCrear = 31;

// The condition of the list. Each filter of the window sets it whole: a period alone, or a
// document and/or a supplier without a period.
struct TFiltroDeCompras
{
    QString Documento; // empty: any
    int Proveedor = 0; // 0: any ("Todos")
    std::optional<int> Dias = DiasDeReimpresionAlCrear; // none: no period

    // "Mostrar:" chosen: only the period (none for "Todo").
    static TFiltroDeCompras DelPeriodo(std::optional<int> dias);
    // A document typed, "Documento:" emptied, or a supplier chosen: the document typed (may be
    // empty) and the supplier chosen (0 for "Todos"), without a period.
    static TFiltroDeCompras DelDocumento(const QString& documento, int proveedor);
};

struct TCompraListada
{
    int Id = 0;
    double Total = 0;
    QDateTime Fecha;
    QString Proveedor; // the supplier's name; empty when it is not in the catalogue
    QString Serie;
    QString Documento;
    QString UUID;
};

// The purchases of the filter: a period of N days keeps those whose date is at most N days before
// `ahora`.
QList<TCompraListada> ComprasParaReimprimir(const QSqlDatabase& cnn, const TFiltroDeCompras& filtro, const QDateTime& ahora);

struct TLineaDeCompraListada
{
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
    double Costo = 0; // the landed unit cost stored (Precio)
    double Subtotal = 0;
};

// The lines of purchase `compra`, in the order they were stored.
QList<TLineaDeCompraListada> LineasDeCompraListada(const QSqlDatabase& cnn, int compra);

} // namespace zant::backoffice
