#pragma once

// What the cash desk's document windows (cancellations, reprints) share: their grids filled from
// a query, the number boxes, the period list and the period's condition.

#include <QColor>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace zant::cashdesk {

// The grids show a memo's first 255 characters.
inline constexpr int LargoDeMemo = 255;

// A date and time as the lists show it.
QString fecha(const QVariant& valor);
// A box for a document number, highlighted while it has the focus.
QLineEdit* cajaDeNumero(QWidget* padre, const char* nombre);
// Fills a grid from a query, one text per column by `textos`; the first cell keeps the row's Id
// (Qt::UserRole) and whether the row is marked with a colour (Qt::UserRole + 1).
void llenar(QTableWidget* g, QSqlQuery& q, const std::function<QStringList(const QSqlQuery&)>& textos,
            const std::function<QColor(const QSqlQuery&)>& fondo = {});
int idDeFila(const QTableWidget* g, int columna = 0);
// The period's condition on Fecha, or the number asked for (`id` > 0).
QString condicion(const QString& alias, int id, int dias, QVariantMap& params);

} // namespace zant::cashdesk
