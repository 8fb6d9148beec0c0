#pragma once

// "Previsualizar": the invoice that the listed notes and the screen's options would give, shown
// before anything is issued. Its header, lines and invoice row are computed here, more simply
// than the writers do (the notes' stored taxes summed, discount lines kept in the subtotal), and
// written to the preview's scratch tables under this workstation; nothing else is written.

#include "invoicing/cfdi/ContenidoCFDI32.h"

#include <QList>
#include <QString>

namespace zant::invoicing {

enum class TModoFactura { CFDI40, Remota, CFDI32 };

struct TPeticionPrevia
{
    QList<int> Notas;
    int Cliente = 0; // the loaded customer; 0: none
    TOpcionesFactura Opciones;
    TDatosINE INE;
    QString Comentario;
    TModoFactura Modo = TModoFactura::CFDI40;
    QString Equipo; // the workstation whose scratch rows these are
};

// The mode of the settings: CFDI 4.0 when its switch is on, else remote for type 3, else 3.2.
TModoFactura ModoDeFacturacion();

// Empties the workstation's scratch rows and writes the preview's, in one transaction. Throws
// text::Refusal (MensajeSinRenglones) when the notes hold no line (the rows stay emptied),
// text::EConvertError for a withheld percentage that is not a number.
void EscribirPrevisualizacion(const TPeticionPrevia& peticion);

} // namespace zant::invoicing
