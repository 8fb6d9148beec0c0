/*
 * Stamps a document and settles a lost answer by asking the provider again, showing the first
 * failure only if no stamp exists.
 */
#include "invoicing/stamping/TimbradoConfirmado.h"

#include "platform/ui/Dialogs.h"

namespace zant::invoicing {

TResultadoTimbrado TimbrarConfirmando(const QString& folio, const QByteArray& enviado)
{
    TResultadoTimbrado timbre = FrmTimbrado->TimbrarCFDI40(folio);
    if (timbre.Estado == TEstadoTimbre::Incierto) {
        const QString mensaje = timbre.Mensaje;
        timbre = FrmTimbrado->ConsultarTimbre(folio, enviado);
        if (timbre.Estado == TEstadoTimbre::Rechazado)
            ui::ShowMessage(mensaje);
    }
    return timbre;
}

bool PuedePreguntarse(const QDateTime& escrito)
{
    // Zero or less stands for the default time-out; an invalid date counts as old enough.
    const int espera = FrmTimbrado->Conexion.totalTimeoutMs > 0 ? FrmTimbrado->Conexion.totalTimeoutMs : net::DefaultTimeoutMs;
    return !escrito.isValid() || escrito.msecsTo(QDateTime::currentDateTime()) >= espera;
}

} // namespace zant::invoicing
