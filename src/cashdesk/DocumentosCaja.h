#pragma once

// The printed documents of the cash desk: the cancellation ticket, the return ticket (the same
// templates CancelacionMini/Laser.fr3 with the cash sale's print settings) and the withdrawal
// voucher (RetiroEfectivoMini/Laser.fr3 with its own settings). Templates are read from Reportes
// at every print. A missing template or printer throws (report::ReportError,
// devices::DeviceError); the document itself is stored before.

#include <QList>
#include <QString>

class QWidget;

namespace zant::cashdesk {

// The cancellation ticket of note N from its copied rows; `voucherEVO` is the report variable
// "EVO" (empty without terminal payments).
void ImprimirCancelacion(int nota, const QString& voucherEVO);
// "Modificar Reporte": the designer on the cancellation template of the cash sale's printer kind.
void DisenarCancelacion(QWidget* parent);
// One ticket for the returns of the list: their rows of Tbl_App_KardexDevolucionesInv.
void ImprimirDevoluciones(const QList<int>& registros);
// The voucher of withdrawal `id` by ConfHImpRetiro: 0 none, 1 the copies, 2 the shared preview.
void ImprimirRetiro(int id);
// The ticket of exchange `id` (CambioMini/Laser.fr3) by the cash sale's print settings.
void ImprimirCambio(int id);
// "Modificar Comprobante": the designer on the exchange ticket ConfImpVenta prints.
void DisenarCambio(QWidget* parent);
// The voucher of exchange `id` with its number (ValeCambio.fr3), always previewed.
void ImprimirValeCambio(int id, int vale);

} // namespace zant::cashdesk
