#pragma once

#include <QString>

namespace zant::core {

// The name of this workstation, which keys the rows it leaves in the shared scratch tables
// (tbl_tmp_Ticket), so that two tills printing at once never read each other's rows.
QString EstacionDeTrabajo();

} // namespace zant::core
