#pragma once

// The run of a CFDI 3.2 invoice from the listed notes (TimbradoFel): the number and the notes
// claimed, the content, the SHA-1 sealed document, the provider's stamp (IWSTFD), the stored
// invoice, then its QR bitmap, PDF (CFDi.fr3), XML file, mail and printout, as the CFDI 4.0 run
// does them. The stamp is kept in the pending folder before it is stored.

#include "invoicing/cfdi/ContenidoCFDI32.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/screen/EmisionCFDI40.h"

namespace zant::invoicing {

struct TPeticionCFDI32
{
    QList<int> Notas;
    int Cliente = 0; // the loaded customer (also on a global invoice)
    TOpcionesFactura Opciones;
    TDatosINE INE;
    QString Comentario;
    QDateTime Ahora; // invalid: now
    bool DesdeFacAutomatica = false;
    bool DialogoDeImpresion = true;
};

// The screen's request as the CFDI 3.2 run takes it: the loaded customer also on a global invoice.
TPeticionCFDI32 PeticionCFDI32(const TPeticionCFDI40& peticion, int clienteCargado);

// The inputs of the notes, the company, the branch and the customer as the database holds them.
TEntradaCFDI32 EntradaCFDI32(const TPeticionCFDI32& peticion);

// A Tbl_App_SaldosCFDI row of the older modes: the invoice's totals and retentions, the rate and
// discount of its note; with `tasaISH` the lodging tax too.
TFilaFactura CabeceraDeFactura32(const TSumas32& sumas, const TOpcionesFactura& opciones, const TNotaAFacturar& nota,
                                 int folio, int cliente, const QString& conLetra, double ivaGeneral,
                                 std::optional<double> tasaISH);

// The rows the invoice leaves: header rows, lines and the Tbl_App_CFDIs columns known before
// stamping.
TFacturaAGuardar FilasDeLaFactura32(const TEntradaCFDI32& entrada, const TFacturaCFDI32& factura, int numero,
                                    const QString& serie, int cliente, const QString& comentario);

class TEmisionCFDI32
{
public:
    // The publishing steps (files, mail, printout) are the CFDI 4.0 run's.
    explicit TEmisionCFDI32(TEmisionCFDI40& publicacion) : publicacion_(publicacion) {}

    TResultadoEmision Emitir(const TPeticionCFDI32& peticion);

private:
    TEmisionCFDI40& publicacion_;
};

} // namespace zant::invoicing
