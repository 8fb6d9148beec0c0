/*
 * Registers under "TFrmDiagnostico" a factory that returns a newly created diagnosis window on
 * each call.
 */
#include "core/diagnostico/RegistroDiagnostico.h"

#include "core/RegistroDeVentanas.h"
#include "core/diagnostico/Diagnostico.h"

namespace zant::core {

void RegistrarDiagnostico()
{
    RegistrarPantalla(QStringLiteral("TFrmDiagnostico"), [] { return new TFrmDiagnostico; });
}

} // namespace zant::core
