/*
 * Supplies sort expressions that place nulls alike on different engines, and the filling and
 * reading of the lists used as report filters. The filling functions return Ids by row, and
 * MarcadosComoParametros looks them up by row again, so a list must not be reordered or changed
 * apart from its Ids.
 */
#include "reports/ventas/ConsultasDeVentas.h"

QString OrdenDescendenteVaciosAlFinal(const QString& columna)
{
    // The CASE sorts first and the value second: 5, null, 9 come out as 9, 5, null.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1 DESC").arg(columna);
}

QString OrdenAscendenteVaciosPrimero(const QString& columna)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(columna);
}

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSqlQuery>

QList<int> LlenarUsuarios(QComboBox* lista)
{
    lista->clear();
    lista->addItem(QStringLiteral("Todos"));
    QList<int> ids{0};
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                                     QStringLiteral("SELECT Id, Nombre FROM tbl_app_usuarios ORDER BY Nombre"));
    while (filas.next()) {
        lista->addItem(filas.value(1).toString());
        ids.append(filas.value(0).toInt());
    }
    lista->setCurrentIndex(0);
    return ids;
}

void ElegirUsuarioActual(QComboBox* lista, const QList<int>& ids)
{
    const int actual = ids.indexOf(zant::core::Sesion().ConfUsuario);
    if (actual > 0) lista->setCurrentIndex(actual);
}

QList<int> LlenarListaMarcada(QListWidget* lista, const QString& sql)
{
    lista->clear();
    QList<int> ids;
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal), sql);
    while (filas.next()) {
        auto* item = new QListWidgetItem(filas.value(1).toString(), lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        ids.append(filas.value(0).toInt());
    }
    return ids;
}

void EnlazarSeleccionarTodos(QCheckBox* todos, QListWidget* lista)
{
    // With the list as context object, Qt drops the connection when the list is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(todos, &QCheckBox::toggled, lista, [lista](bool marcar) {
        for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    });
}

QString MarcadosComoParametros(const QListWidget* lista, const QList<int>& ids, const QString& prefijo, QVariantMap& parametros)
{
    QStringList marcados;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() != Qt::Checked) continue;
        // The name carries the row, so gaps are normal: Ids 7, 9, 4 with the second row cleared
        // bind v0 = 7 and v2 = 4.
        const QString nombre = prefijo + QString::number(i);
        marcados << QLatin1Char(':') + nombre;
        parametros.insert(nombre, ids.value(i));
    }
    return marcados.join(QStringLiteral(", "));
}
