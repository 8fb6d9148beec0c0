#pragma once

// The printout of a stored purchase order (OrdenDeCompraMexico.fr3 in Reportes): its header with
// the supplier's data ("DSSaldos"), its lines with their family and product description
// ("DSKardex") and the company's data ("Fdatos"), prepared into the shared preview. A missing or
// broken template throws.

#include <QString>

class QWidget;

namespace zant::backoffice {

class TComprobanteOrdenDeCompra
{
public:
    static QString Plantilla();
    static void Mostrar(int orden);
    // "Modificar Comprobante": the designer on the template, over the last order's data.
    static void Disenar(QWidget* padre);
};

} // namespace zant::backoffice
