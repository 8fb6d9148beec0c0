#pragma once

// The listings of the work-order finder: every one reads the same columns (the order, its total
// and its customer) and differs only in its condition and order. The list and its printout use
// the same statement. Typed texts reach it as parameters.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zant::customers {

struct TConsultaDeOrdenes
{
    QString Sql;
    QVariantMap Parametros;
};

// Orders created within `dias` before `ahora` (all of them without a limit), newest first.
TConsultaDeOrdenes OrdenesDelPeriodo(std::optional<int> dias, const QDateTime& ahora);
// The order of that number (none for text that is no number).
TConsultaDeOrdenes OrdenesPorNumero(const QString& numero);
// Orders whose customer's name contains the text.
TConsultaDeOrdenes OrdenesPorCliente(const QString& texto);
TConsultaDeOrdenes OrdenesPorStatus(const QString& status);
// Created (or due, `vencimiento`) between the first day at 00:00:00 and the last at 23:59:59.
TConsultaDeOrdenes OrdenesPorFechas(bool vencimiento, const QDate& desde, const QDate& hasta);
// Orders whose Dato k contains filter k, for every filter with text (joined with "and"); none
// when every filter is empty.
std::optional<TConsultaDeOrdenes> OrdenesPorCampos(const QStringList& filtros);

} // namespace zant::customers
