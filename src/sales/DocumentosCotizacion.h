#pragma once

// The quotation document of the sale on the screen, saved or not: its work rows in
// tbl_tmp_Ticket (keyed by this workstation, so two tills printing at once never read each
// other's), the amount in words and the template CotizacionMini.fr3 or CotizacionLaser.fr3 by
// the workstation's quotation settings. Its copies print one after the other without a message.

#include "core/ImpresionDeDocumentos.h"
#include "sales/VentaEnCurso.h"

#include <QDateTime>
#include <QString>

class TSesion;

namespace zant::sales {

// What the document prints besides the sale's lines.
struct TDatosDeCotizacion
{
    int Numero = 0;    // the quotation's number, 0 for a sale never saved nor reopened
    QDateTime Fecha;   // the reopened quotation's date, else the moment of printing
    int Cliente = 0;   // the customer the document names (FDCliente), 0 for none
    QString Vendedor;  // the salesperson as the save panel shows it
    double Efectivo = 0; // the discount shown, as a negative amount; 0 when hidden
    QString Usuario;   // the report variable "Usuario": the user's name
};

class TDocumentosCotizacion
{
public:
    explicit TDocumentosCotizacion(const TSesion& sesion);

    // The sale's work rows, replacing this workstation's earlier ones, in one commit.
    static void EscribirRenglones(const TVentaEnCurso& venta, const TDatosDeCotizacion& datos, const QString& estacion);
    // The work rows, then the document by ConfHImpCotizacion: 1 prints ConfCImpCotizacion copies,
    // 2 previews once, anything else prints nothing. A template or printer failure throws.
    void Imprimir(const TVentaEnCurso& venta, const TDatosDeCotizacion& datos);

    core::TImpresionDeDocumentos& Impresion() { return impresion_; }

private:
    const TSesion& sesion_;
    core::TImpresionDeDocumentos impresion_;
};

} // namespace zant::sales
