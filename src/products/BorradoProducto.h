#pragma once

// Deleting a product of the catalogue: the product, its stock in the other warehouses, its own
// kit components, extra barcodes, sub-product rules and fittings go in one transaction, with the
// cloud's queue rows. A product that another kit holds as a component stays.

#include <QSqlDatabase>

namespace zant::products {

inline constexpr char MensajeComponenteDeOtroKit[] =
    "No se puede borrar el producto porque es componente de otro producto compuesto, por favor quítalo "
    "primero de sus componentes, gracias!";

// Whether a kit other than the product itself holds it as a component.
bool EsComponenteDeOtroKit(const QSqlDatabase& cnn, int producto);
// Refused (text::Refusal, checked inside the transaction) while another kit holds it; a failure
// throws core::EDocumentoNoGuardado. Then nothing changes.
void BorrarProducto(const QSqlDatabase& cnn, int producto);

} // namespace zant::products
