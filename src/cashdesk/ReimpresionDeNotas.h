#pragma once

// Printing a stored sale note again, with the templates and printer settings of its kind: a
// layaway (ApartadoMini/Laser.fr3), a credit note (NotaCreditoMini/Laser.fr3, the customer's open
// balance as it stands now) or a cash note (NotaMini/Laser.fr3 with the wallet balance and the
// card voucher marked as a reprint). It touches nothing of the sale in progress.

#include "core/ImpresionDeDocumentos.h"

#include <QString>

class TSesion;

namespace zant::cashdesk {

// The card voucher of a reprint: "REIMPRESION " before the first "VENTA", or at the beginning.
QString VoucherDeReimpresion(const QString& voucher);

enum class TClaseDeNota { Contado, Credito, Apartado };

class TReimpresionDeNotas
{
public:
    explicit TReimpresionDeNotas(const TSesion& sesion, QString conexion = QStringLiteral("cnn"));

    // Throws db::DbError for a note that is not there, report::ReportError or
    // devices::DeviceError for a template or printer.
    TClaseDeNota Reimprimir(int nota);

    core::TImpresionDeDocumentos& Impresion() { return impresion_; }

private:
    const TSesion& sesion_;
    QString conexion_;
    core::TImpresionDeDocumentos impresion_;
};

} // namespace zant::cashdesk
