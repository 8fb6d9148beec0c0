#pragma once

// The voucher of a purchase (ComprobanteCompra.fr3 in Reportes): one row per line with the
// purchase's header, supplier, warehouse, user and the product's current prices (dataset
// "FDCompra"), prepared into the shared preview. A missing or broken template throws.

#include <QString>

class QWidget;

namespace zant::backoffice {

class TComprobanteCompra
{
public:
    static QString Plantilla();
    // The voucher of purchase `compra` in the preview window.
    static void Mostrar(int compra);
    // "Modificar Comprobante": the designer on the template, over the last purchase's data.
    static void Disenar(QWidget* padre);
};

} // namespace zant::backoffice
