#pragma once

// The salespeople's list the quotation windows share.

#include <QList>

class QComboBox;

namespace zant::customers {

// Every salesperson of tbl_app_vendedores by name, its Id at the entry's position of `indice`.
void LlenarVendedores(QComboBox* lista, QList<int>& indice);

} // namespace zant::customers
