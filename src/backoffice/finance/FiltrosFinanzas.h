#pragma once

// The statements of the finance lists: the income and expense list and the bank movement list,
// their filter conditions appended in order with every value bound, and the column sort that
// flips one direction flag for all columns. The colour of a post-dated cheque by its account.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zant::backoffice {

// A statement and its values.
struct TConsulta
{
    QString Sql;
    QVariantMap Parametros;
};

enum class TTipoFiltrado { Todos, Egreso, Ingreso };

// What the filter panel asks for; empty texts and ticked "Todas" boxes add no condition.
struct TFiltroFinanzas
{
    QString Id;
    QString Titulo; // income and expense list only
    std::optional<QDate> Del; // none: "Todas" ticked
    QDate Al;
    std::optional<QList<int>> Categorias; // income and expense list; none: "Todas" ticked
    std::optional<int> Cuenta; // bank movement list; none: "Todas" ticked
    QString CantidadDe;
    QString CantidadA;
    QString Descripcion; // the concept on the bank movement list
    TTipoFiltrado Tipo = TTipoFiltrado::Todos;
};

// Matches nothing, so that a category filter with none checked lists nothing.
inline constexpr qint64 CategoriaQueNoExiste = 7878787878589;

// The filtered statement without its ordering (the screens keep it as CurrentQuery).
TConsulta ConsultaEgresos(const TFiltroFinanzas& filtro);
TConsulta ConsultaMovimientosCuentas(const TFiltroFinanzas& filtro);

inline constexpr char OrdenPorFecha[] = " order by fecha desc";

// The column sort of both lists: `orden` is the screen's direction flag (1: ascending, and it
// becomes 0; otherwise descending, and it becomes 1). `columna` is the grid column's field;
// empty when the column does not sort.
QString OrdenDeEgresos(const QString& columna, int& orden);
QString OrdenDeMovimientosCuentas(const QString& columna, int& orden);

inline const QColor ColorEgreso{0xFF, 0x77, 0x7A};
inline const QColor ColorIngreso{0x9B, 0xC6, 0x1A};

// A cheque due from 120 hours ago on is coloured by whether its account covers it; older ones
// keep the grid's colours (none).
std::optional<QColor> ColorDeCheque(const QDateTime& vencimiento, double saldoCuenta, double cantidad,
                                    const QDateTime& ahora);

} // namespace zant::backoffice
