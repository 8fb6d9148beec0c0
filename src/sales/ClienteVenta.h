#pragma once

// The customer a sale is made for, as the sales screen reads it (the screen's QClientes:
// "select * from tbl_app_clientes where id = :cliente").

#include "sales/PanelDePagos.h"

#include <QString>

#include <optional>

namespace zant::sales {

struct TClienteVenta
{
    int Id = 0;
    QString Nombre;
    QString Direccion, Numeroext, Numeroint, Colonia, Telefono;
    QString TipoDePagoPlazos;
    int Descuento = 0;  // a discount Id of tbl_app_descuentos, 0 for none
    int Precio = 0;     // the customer's own price level 1 .. 5, 0 for none
    bool DescuentoCosto = false;
    double DescuentoCostoPorcentaje = 0;
    QString Monedero;   // wallet card code
    int Vendedor = 0;   // the customer's own salesperson, 0 for none

    QString Domicilio() const;     // LblDomicilioCliente
    QString ColoniaTelefono() const; // LblColoniaTel
};

// None when there is no customer with that Id (an Id that is not a number is none too).
std::optional<TClienteVenta> LeerClienteVenta(const QString& id);

// The customer's credit standing as the credit switch checks it: the credit flag and limit, the
// open balance (entries with a balance above 0) and the due date of the unpaid entry due first.
// `cliente` 0 reads nothing. `permiso`: the user's right to sell on credit.
TCreditoDelCliente LeerCreditoDelCliente(int cliente, bool permiso);

} // namespace zant::sales
