#pragma once

// The voucher of a stored physical count (ComInvFisico.fr3 in Reportes): one row per counted line
// with the count's header (dataset "DSTicketInvFis"), prepared into the shared preview. A missing
// or broken template throws.

#include <QString>

class QWidget;

namespace zant::backoffice {

class TComprobanteInvFisico
{
public:
    static QString Plantilla();
    // The voucher of count `conteo` in the preview window.
    static void Mostrar(int conteo);
    // "Modificar Comprobante": the designer on the template, over the last count's data.
    static void Disenar(QWidget* padre);
};

} // namespace zant::backoffice
