#pragma once

// A sale as the sales screen hands it to its save: the lines of the grid, the payment list, the
// customer, the salesperson, the plan, the switches of the payment panel and the answers of the
// extra sale data. Plain values only: the save reads nothing from the screen.

#include "sales/DatosExtrasVenta.h"
#include "sales/ReglasDeCobro.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::sales {

// One line of the sale grid.
struct TLineaVenta
{
    QString Codigo;          // the product Id, or a generic code: "0", "00", "00s", "000" (a wallet load), "000s", "-1" (top-up)
    QString Nombre;          // as shown in the grid
    double Cantidad = 0;
    double PrecioBruto = 0;  // unit price before taxes
    double Descuento = 0;    // the line's discount percent
    int Movimiento = 0;      // the top-up movement of a top-up line
};

// The instalment plan chosen for a credit sale (a row of Tbl_App_Plazos).
struct TPlanDeVenta
{
    int Id = 0;
    int Meses = 0;
    double Intereses = 0; // percent
    double Enganche = 0;  // percent
};

struct TVenta
{
    QList<TLineaVenta> Lineas;
    QList<TPago> Pagos;
    double Total = 0;   // with taxes, before any plan interest
    double Balance = 0; // payments minus the amount due, to two decimals: negative = owed (credit only)
    double Iva = 0;     // the sale's IVA rate in percent

    bool Credito = false;
    std::optional<TPlanDeVenta> Plan; // only on credit
    QString TipoPagoCliente;          // the customer's TipoDePagoPlazos

    int Cliente = 0;  // 0 = "Público en General"
    int Vendedor = 0; // 0 = none
    int Almacen = 0;  // the warehouse sold from; 0 = "Principal"
    bool PendienteDeEntrega = false; // "Entrega en parcialidades ó pendiente"

    double DescuentoGeneral = 0;      // percent of the general discount chosen, else 0
    double DescuentoGeneralCantidad = 0; // the discount amount shown on the screen, 0 when hidden
    int DescuentoId = 0;              // the general discount's Id in tbl_app_descuentos while it is shown, else 0
    double DescuentoPorProducto = 0;  // sum of the lines' discounts
    QString InfoExtra;
    QString Cuenta;        // last digits of the card or account
    QString Mercadotecnia; // the medium's text

    int Remision = 0; // a delivery note turned into this sale
    int OrdenId = 0;  // a work order billed by this sale

    QString Monedero; // the wallet card read for the sale; empty = none
    std::optional<int> CuentaBanco; // "Afectar Bancos": the account's Id

    QString DatosEVO;   // the card terminal's transaction, empty without one
    QString BoucherEVO; // its voucher
    QStringList TransaccionesEVO; // every terminal payment's transaction, in the order charged

    // The extra sale data captured before the save; written only when it was asked.
    bool ConDatosExtras = false;
    QStringList ValoresDatosExtras;               // Campo1 … Campo25
    QList<TLineaDatosExtras> LineasDatosExtras;   // the lines whose product asks; empty: the whole sale

    // The approved top-up's text for the ticket; empty without a top-up.
    QString MensajeRPM;
};

// What the screen shows and prints after the save.
struct TVentaGuardada
{
    int Nota = 0;
    double Total = 0; // the header's total
    double Cambio = 0;
    std::optional<double> SaldoMonedero; // the wallet balance after the sale, with a card
};

} // namespace zant::sales
