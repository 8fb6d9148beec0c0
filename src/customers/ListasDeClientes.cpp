/*
 * Fills a combo box with the salespeople and a parallel list with their ids, so that the index of
 * the chosen entry leads to its id.
 */
#include "customers/ListasDeClientes.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace zant::customers {

void LlenarVendedores(QComboBox* lista, QList<int>& indice)
{
    const QSignalBlocker quieto(lista);
    lista->clear();
    indice.clear();
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre, Id"));
    while (q.next()) {
        lista->addItem(q.value(1).toString());
        indice.append(q.value(0).toInt());
    }
    // Qt makes the first entry added to an empty combo box current; this leaves no salesperson
    // chosen.
    lista->setCurrentIndex(-1);
}

} // namespace zant::customers
