#pragma once

// The save of a delivery note ("remisión"): goods handed to a customer to be charged later. Its
// number, header and lines land in one commit; a note being replaced loses its old rows in that
// same commit, so it always exists with either its old lines or its new ones. No stock moves and
// no money is recorded. It shows no dialog.

#include "core/GuardadoDeDocumento.h"
#include "sales/Venta.h"

#include <QList>
#include <QString>

namespace zant::sales {

struct TRemision
{
    QList<TLineaVenta> Lineas;
    double Total = 0; // with taxes
    double Iva = 0;   // the sale's IVA rate in percent
    int Cliente = 0;  // 0 = "Público en General"
    int Vendedor = 0; // 0 = none
    int DescuentoId = 0;             // the general discount chosen, 0 = none
    double DescuentoMostrado = 0;    // the discount amount shown on the screen, 0 when hidden
    QString Monedero;                // the wallet card read, empty = none
    QString InfoExtra;
    int Reemplaza = 0; // the loaded note that this one replaces, under its number
    int Numero = 0;    // a number typed by the user (manual numbers); 0: the counter gives one
};

// The refusal of a loaded note that another till charged or cancelled meanwhile.
QString MensajeRemisionNoActiva(int numero);

// The delivery note of the sale on the screen.
TRemision RemisionDeVenta(const TVenta& venta);

class GuardadoRemision
{
public:
    explicit GuardadoRemision(int usuario);

    // Stores the note and returns its number. Refuses (text::Refusal) a note without lines, a
    // typed number already in use (also by a cancelled note) and the replacement of a note no
    // longer active, before anything is written. Throws core::EDocumentoNoGuardado.
    int Guardar(const TRemision& remision) const;

private:
    int usuario_;
};

} // namespace zant::sales
