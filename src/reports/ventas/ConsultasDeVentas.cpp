#include "reports/ventas/ConsultasDeVentas.h"

QString OrdenDescendenteVaciosAlFinal(const QString& columna)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1 DESC").arg(columna);
}

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QComboBox>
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
