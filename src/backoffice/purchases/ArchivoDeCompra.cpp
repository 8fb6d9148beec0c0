/*
 * Splits one TAB-separated line into code, quantity and optional cost, and refuses it when a
 * number cannot be read.
 */
#include "backoffice/purchases/ArchivoDeCompra.h"

#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"

#include <QStringList>

namespace zant::backoffice {

TRenglonDeArchivo LeerRenglonDeArchivo(const QString& linea)
{
    const QStringList partes = linea.split(u'\t');
    TRenglonDeArchivo r;
    double numero = 0;
    if (partes.size() < 2 || !text::TryStrToFloat(partes[1].trimmed(), numero))
        throw text::Refusal(text::u8(MensajeArchivoConError));
    r.Codigo = partes[0].trimmed();
    r.Cantidad = numero;
    if (partes.size() > 2) {
        // Whatever follows the second TAB is joined again, so an extra column makes the cost
        // unreadable and is refused, while trailing TABs are trimmed away and mean no cost.
        const QString costo = partes.mid(2).join(u'\t').trimmed();
        if (!costo.isEmpty()) {
            if (!text::TryStrToFloat(costo, numero))
                throw text::Refusal(text::u8(MensajeArchivoConError));
            r.Costo = numero;
        }
    }
    return r;
}

} // namespace zant::backoffice
