#pragma once

// The stamping every CFDI 4.0 writer runs: the stamp of the working file, and when its answer
// is lost, the provider asked by reference whether it stamped what was sent. And when a pending
// request may be asked about: not while it could still be on its way.

#include "invoicing/stamping/Timbrado.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zant::invoicing {

// Timbrado, Rechazado (the failure's message shown when the provider confirms there is no stamp),
// SinTimbre, or Incierto when the query gets no answer either.
TResultadoTimbrado TimbrarConfirmando(const QString& folio, const QByteArray& enviado);

// Whether a request sent at `escrito` is older than the stamping time-out.
bool PuedePreguntarse(const QDateTime& escrito);

} // namespace zant::invoicing
