#pragma once

// What the cash desk's document windows (cancellations, reprints) share: their grids filled from
// a query, the number boxes, the period list and the period's condition.

#include <QColor>
#include <QHash>
#include <QSqlDatabase>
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
// The columns the reprint window lists of each note of view_app_notastodassinnombres, in the
// order its grid reads them: only these cross from the server, not the whole row.
inline constexpr const char* ColumnasDeNotasReimpresas =
    "Id, Fecha, Total, Efectivo, Tarjeta, Cheque, Monedero, Cambio, Cliente, Usuario, Credito, Factura, "
    "InfoExtra, MetodoPago, Cuenta, UsuarioCancelacion, Motivo, fechacancelacion";
// The reprint window's statement of the sales of `origen` (view_app_notastodassinnombres) that
// meet `condicion` (" AND ..."), newest first.
QString ConsultaDeNotasReimpresas(const QString& origen, const QString& condicion);
// The period's condition on Fecha, or the number asked for (`id` > 0).
QString condicion(const QString& alias, int id, int dias, QVariantMap& params);

// The names of one table's rows by Id (users, customers), each read once while a list window is
// shown: the lists read Ids, so no join widens their rows. An Id without a row names as "".
class TNombresPorId
{
public:
    explicit TNombresPorId(const char* tabla);
    QString Nombre(const QSqlDatabase& cnn, int id);
    // On every showing: a name changed meanwhile is read again.
    void Olvidar() { nombres_.clear(); }

private:
    QString tabla_;
    QHash<int, QString> nombres_;
};

} // namespace zant::cashdesk
