/*
 * Opens the cut's data once, keeps its sums and totals in the result, and feeds the same data
 * object to the report that is printed. In shift mode a callback set before printing asks after
 * each copy whether to close, and closes against the Huella of that same data.
 */
#include "cashdesk/ImpresionCorte.h"

#include "cashdesk/GuardadoCorte.h"
#include "core/ImpresionDeDocumentos.h"
#include "core/Sesion.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace zant::cashdesk {

TResultadoCorte ImprimirCorte(const TParametrosCorte& parametros)
{
    TSesion& s = core::Sesion();
    TDatosDelCorte datos(parametros);
    datos.Abrir();
    TResultadoCorte resultado;
    resultado.Sumas = datos.Sumas();
    resultado.Totales = datos.Totales();

    const core::TImpresoraDeDocumento impresora = core::ImpresoraCorte(s);
    const QString plantilla = s.ConfImpCorte == 1 ? text::u8("CorteDeCajaMini.fr3") : text::u8("CorteDeCajaLaser.fr3");
    core::TImpresionDeDocumentos impresion(s.RutaSistema + text::u8("Reportes/"));
    datos.Entregar(impresion.Reporte());
    // The callback captures this function's locals by reference, so it must not run after the
    // return.
    if (parametros.PorTurno)
        impresion.setTrasCadaCopia([&] {
            ++resultado.Preguntas;
            if (ui::MessageDlg(text::u8(PreguntaCerrarCorte), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
                != ui::DialogResult::Yes)
                return;
            // After the first closing a further Yes has nothing left to close.
            if (resultado.Cerrado)
                return;
            // A refused closing leaves Cerrado false, so a Yes after a later copy tries again.
            if (!GuardadoCorte(parametros.Usuario, QDateTime()).Cerrar(datos.Huella())) {
                resultado.Cambiado = true;
                ui::ShowMessage(text::u8(MensajeCorteCambio));
                return;
            }
            resultado.Cerrado = true;
            s.cortecaja = false;
        });
    impresion.Imprimir(impresora, plantilla, plantilla);
    return resultado;
}

} // namespace zant::cashdesk
