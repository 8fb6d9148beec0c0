/*
 * Connects the import window to the start-up table and to a named action.
 */
#include "legacyimport/RegistroImportacion.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "legacyimport/ImportarBaseZANT.h"

namespace zant::legacyimport {

void RegistrarImportacion()
{
    core::RegistrarVentanaPrecreada(core::LugarImportarBaseZANT, FrmImportarBaseZANT);
    core::RegistrarAccionEspecial(QStringLiteral("ImpDB"), [] {
        // The pointer is tested when the action runs, so without a window it does nothing.
        if (FrmImportarBaseZANT)
            FrmImportarBaseZANT->ImpDBExecute();
    });
}

} // namespace zant::legacyimport
