#pragma once

// Undoing a stored transfer as one document: its stock goes back through the stock service, as it
// left (a kit gives back its parts, a warehouse without a row of the product gets one), and the
// transfer is deleted; its number is not used again. The transfer is read inside the document, so
// two workstations cancelling it at once bring its stock back once. A failed write leaves it as
// it was.

#include <QSqlDatabase>
#include <QString>

namespace zant::backoffice {

inline constexpr char MensajeSinPermisoDeCancelar[] = "No tienes permitido hacer cancelaciones de estos almacenes";
inline constexpr char PreguntaCancelarTraspasoAlmacenes[] = "Estas seguro de querer cancelar el traspaso??";
inline constexpr char MensajeTraspasoDeLaNube[] =
    "No se puede hacer una cancelación de un traspaso hecho por la nube, gracias!";
inline constexpr char MensajeTraspasoCancelado[] = "Traspaso Cancelado!";
QString PreguntaCancelarTraspasoSucursal(int numero);

// Whether the user may cancel a transfer between these warehouses (0 the principal one).
bool PuedeCancelarTraspaso(const QSqlDatabase& cnn, int origen, int destino);

// A transfer between warehouses: each line back into its origin and out of its destination. False
// when it was no longer there. Throws core::EDocumentoNoGuardado.
bool CancelarTraspasoAlmacenes(int numero);

// A transfer to another branch: each line back into the principal warehouse. False when it was no
// longer there. A transfer that came from the cloud (Total 0) is refused (text::Refusal). Throws
// core::EDocumentoNoGuardado.
bool CancelarTraspasoSucursal(int numero);

} // namespace zant::backoffice
