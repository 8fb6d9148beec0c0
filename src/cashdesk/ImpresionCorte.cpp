#include "cashdesk/ImpresionCorte.h"

#include "cashdesk/GuardadoCorte.h"
#include "core/ImpresionDeDocumentos.h"
#include "core/Sesion.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

TResultadoCorte ImprimirCorte(const TParametrosCorte& parametros)
{
    TSesion& s = core::Sesion();
    TDatosDelCorte datos(parametros);
    datos.Abrir();
    TResultadoCorte resultado;
    resultado.Sumas = datos.Sumas();
    resultado.Totales = datos.Totales();

    const core::TImpresoraDeDocumento impresora = core::ImpresoraCorte(s);
    const QString plantilla = s.ConfImpCorte == 1 ? p("CorteDeCajaMini.fr3") : p("CorteDeCajaLaser.fr3");
    core::TImpresionDeDocumentos impresion(s.RutaSistema + p("Reportes/"));
    datos.Entregar(impresion.Reporte());
    if (parametros.PorTurno)
        impresion.setTrasCadaCopia([&] {
            ++resultado.Preguntas;
            if (ui::MessageDlg(p(PreguntaCerrarCorte), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
                != ui::DialogResult::Yes)
                return;
            // After the first closing a further Yes has nothing left to close.
            if (resultado.Cerrado)
                return;
            if (!GuardadoCorte(parametros.Usuario, QDateTime()).Cerrar(datos.Huella())) {
                resultado.Cambiado = true;
                ui::ShowMessage(p(MensajeCorteCambio));
                return;
            }
            resultado.Cerrado = true;
            s.cortecaja = false;
        });
    impresion.Imprimir(impresora, plantilla, plantilla);
    return resultado;
}

} // namespace zant::cashdesk
