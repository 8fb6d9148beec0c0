#pragma once

// The tools of the invoicing screen's lists on a stored invoice or payment receipt: "Reimprimir
// Factura" (the printout again, marked "Cancelada" for an entry of a cancelled invoice),
// "Reenviar Correo Electrónico" / "Reenviar Correo" (the PDF made again, the XML saved again and
// both mailed to the customer; a remote invoice is mailed by the remote service), and "Guardar
// XML" (the stored XML where the user chooses).

#include "invoicing/screen/CorreoFactura.h"
#include "platform/net/ConnectionSettings.h"

#include <QString>

#include <functional>

namespace zant::report {
class Report;
}

namespace zant::invoicing {

using TMostrarReporte = std::function<void(report::Report&)>;

// The folio of a row of the receipts list: its caption without the cancellation mark.
QString FolioDelRecibo(const QString& textoDeLaFila);

// Modes 3 and 5 only; `textoDeLaEntrada` is the list's entry.
void ReimprimirFactura(const QString& folio, const QString& textoDeLaEntrada, const TMostrarReporte& mostrar);
void ReimprimirReciboDePago(const QString& folio, const TMostrarReporte& mostrar);

// Returns whether the screen empties its customer boxes after it (a remote resend does).
bool ReenviarFactura(const QString& folio, const TCuentaFacturacion& cuenta, const net::ConnectionSettings& conexion = {});
void ReenviarReciboDePago(const QString& folio, const TCuentaFacturacion& cuenta,
                          const net::ConnectionSettings& conexion = {});

// Offers the save dialog with UUID + ".xml"; cancelling it does nothing.
void GuardarXmlDelCFDI(const QString& folio);

} // namespace zant::invoicing
