#pragma once

#include <QString>

namespace zant::cards {

// The card-payment log `EVO_Log.txt` in the workstation's log folder (the setting
// `CarpetaLogEVO`, else the installation folder): one line per entry, "yyyy-mm-dd hh:nn:ss - "
// and the message, cp1252 with CR LF. The file is opened and closed for every line. A frame in
// the message keeps only the last four digits of a card account. A line that cannot be written
// shows "Error al escribir en el log: " with the reason, and the caller goes on.
void GuardarLog(const QString& mensaje);

// The log's path, for the tests and the support staff.
QString RutaLogEVO();

} // namespace zant::cards
