#pragma once

// The voucher of a stored transfer between warehouses (TraspasoAlmacenes.fr3 in Reportes): one row
// per product moved with the transfer's header and the product's codes (dataset "Fdatatrasalm")
// and the company's data ("FDDatosPrincipal"), prepared into the shared preview. A missing or
// broken template throws.

#include <QString>

class QWidget;

namespace zant::backoffice {

class TComprobanteTraspasoAlmacenes
{
public:
    static QString Plantilla();
    // The voucher of transfer `traspaso` in the preview window.
    static void Mostrar(int traspaso);
    // "Modificar Comprobante": the designer on the template, over the last transfer's data.
    static void Disenar(QWidget* padre);
};

} // namespace zant::backoffice
