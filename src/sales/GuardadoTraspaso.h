#pragma once

// The save of a transfer of the sale's goods to another branch: its number (the branch-transfer
// counter shared with the transfers accepted from the companion database), header, lines and the
// stock that leaves land in one commit, or nothing does. It shows no dialog.

#include "core/GuardadoDeDocumento.h"

#include <QList>
#include <QString>

namespace zant::sales {

class TVentaEnCurso;

struct TLineaTraspaso
{
    QString Codigo;      // the product Id (a generic code moves no stock)
    QString Nombre;      // as the grid shows it, for the messages
    double Cantidad = 0;
    double Precio = 0;   // unit price before taxes, with the general discount shown
    double Subtotal = 0; // the grid's line total with taxes
};

struct TTraspaso
{
    QList<TLineaTraspaso> Lineas;
    double Total = 0;     // the screen's total with taxes
    double Descuento = 0; // percent of the general discount when it is shown, else 0
    int Sucursal = 0;     // the destination branch (tbl_App_Sucursales)
    int Almacen = 0;      // the warehouse the goods leave; 0 = "Principal"
};

// The transfer of the sale on the screen to that branch.
TTraspaso TraspasoDeVenta(const TVentaEnCurso& venta, int sucursal);

class GuardadoTraspaso
{
public:
    explicit GuardadoTraspaso(int usuario);

    // Stores the transfer and returns its number. Refuses (text::Refusal) a transfer without
    // lines or with a line of quantity 0 or less, naming it. Throws core::EDocumentoNoGuardado.
    int Guardar(const TTraspaso& traspaso) const;

private:
    int usuario_;
};

} // namespace zant::sales
