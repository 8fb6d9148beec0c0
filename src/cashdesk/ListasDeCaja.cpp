#include "cashdesk/ListasDeCaja.h"

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Color.h"
#include "platform/text/Delphi.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace zant::cashdesk {

QString fecha(const QVariant& valor)
{
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), db::readDateTime(valor));
}

QLineEdit* cajaDeNumero(QWidget* padre, const char* nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), c));
    ResaltarAlEnfocar(c);
    return c;
}

// Fills a grid from a query, one text per column by `textos`; the first cell keeps the row's Id.
void llenar(QTableWidget* g, QSqlQuery& q, const std::function<QStringList(const QSqlQuery&)>& textos,
            const std::function<QColor(const QSqlQuery&)>& fondo)
{
    g->setRowCount(0);
    while (q.next()) {
        const int fila = g->rowCount();
        g->insertRow(fila);
        const QStringList celdas = textos(q);
        const QColor color = fondo ? fondo(q) : QColor();
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas.at(c));
            if (color.isValid()) {
                item->setBackground(color);
                // The style's text colour may not read on the mark (a dark style's white on a light tint).
                item->setForeground(text::textColorOn(color));
            }
            g->setItem(fila, c, item);
        }
        g->item(fila, 0)->setData(Qt::UserRole, q.value(0));
        g->item(fila, 0)->setData(Qt::UserRole + 1, color.isValid()); // a marked row
    }
}

int idDeFila(const QTableWidget* g, int columna)
{
    const int fila = g->currentRow();
    const QTableWidgetItem* item = fila >= 0 ? g->item(fila, columna) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The period's condition on Fecha, or the number asked for.
QString ConsultaDeNotasReimpresas(const QString& origen, const QString& condicion)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE Tipo = 'venta'%3 ORDER BY Fecha DESC, Id DESC")
        .arg(QLatin1String(ColumnasDeNotasReimpresas), origen, condicion);
}

QString condicion(const QString& alias, int id, int dias, QVariantMap& params)
{
    if (id > 0) {
        params.insert(QStringLiteral("id"), id);
        return QStringLiteral(" AND %1.Id = :id").arg(alias);
    }
    if (dias == 0)
        return {};
    // The period ends at the last date there is, so no note dated ahead by a till's clock is left
    // out; the bound is there for a plan made once for every period (the reprint window's): to
    // the server a range between two values is a few rows and is read through the date's index,
    // a range open at one end a third of the table, read whole.
    params.insert(QStringLiteral("desde"), db::dbDateTime(QDateTime::currentDateTime().addDays(-dias)));
    params.insert(QStringLiteral("hasta"), db::dbDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))));
    return QStringLiteral(" AND %1.Fecha >= :desde AND %1.Fecha <= :hasta").arg(alias);
}

TNombresPorId::TNombresPorId(const char* tabla)
    : tabla_(QString::fromLatin1(tabla))
{
}

QString TNombresPorId::Nombre(const QSqlDatabase& cnn, int id)
{
    const auto conocido = nombres_.constFind(id);
    if (conocido != nombres_.constEnd())
        return *conocido;
    const QString nombre =
        db::scalarCached(cnn, QStringLiteral("SELECT Nombre FROM %1 WHERE Id = :id").arg(tabla_), {{QStringLiteral("id"), id}})
            .toString();
    nombres_.insert(id, nombre);
    return nombre;
}

} // namespace zant::cashdesk
