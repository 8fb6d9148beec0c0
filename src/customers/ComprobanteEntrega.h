#pragma once

// The voucher of a delivery of goods (ComprobanteEntrega.fr3 in Reportes): the delivery's lines
// with the customer (dataset "DSComprobanteentrega") and the company data ("FDDatosPrincipal"),
// prepared into the shared preview, whose print asks for the printer. A missing or broken
// template throws.

#include <QString>

class QWidget;

namespace zant::customers {

class TComprobanteEntrega
{
public:
    static QString Plantilla();
    // The voucher of delivery `entrega` in the preview window.
    static void Mostrar(int entrega);
    // "Modificar Comprobante": the designer on the template, over the last delivery's data.
    static void Disenar(QWidget* padre);
};

} // namespace zant::customers
