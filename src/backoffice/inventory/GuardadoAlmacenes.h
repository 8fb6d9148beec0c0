#pragma once

// Deleting a warehouse: only while it holds no positive stock, its deletion queued for the cloud
// in the same commit. Its rows of tbl_app_existencias (zero or negative by then) stay.

#include <QSqlDatabase>
#include <QString>

namespace zant::backoffice {

inline constexpr char MensajeAlmacenConProductos[] =
    "No puedes eliminar este almacen, ya que tiene productos asignados. Gracias!";

QString PreguntaBorrarAlmacen(const QString& nombre);

// The sum of the warehouse's positive stock; 0 when it holds none.
double ExistenciaPositivaDelAlmacen(const QSqlDatabase& cnn, int almacen);

// Refused (text::Refusal, checked again inside the transaction) while it holds positive stock;
// throws core::EDocumentoNoGuardado; then nothing changes.
void BorrarAlmacen(const QSqlDatabase& cnn, int almacen);

} // namespace zant::backoffice
