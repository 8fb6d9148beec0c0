#pragma once

// What the sales screen and the sale in progress read of the main database besides the products:
// the lists of the screen's boxes, the plan chosen, the wallet cards, the cashier's running cash,
// the discounts, the kits' parts and the sub-product families. Services
// without widgets, every statement with bound values.

#include "sales/ReglasDeCobro.h"
#include "sales/ReglasVenta.h"
#include "sales/Venta.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::sales {

// An entry of a list box and the Id of its row.
struct TOpcionDeVenta
{
    int Id = 0;
    QString Nombre;
};

// The tax box: each tax's name and rate, in table order.
struct TImpuestoDeVenta
{
    QString Nombre;
    double Porcentaje = 0;
};
QList<TImpuestoDeVenta> ImpuestosDeVenta();
// The warehouses by name (their position in this list carries the level rights).
QList<TOpcionDeVenta> AlmacenesDeVenta();
// The instalment plans, the salespeople by name, the bank accounts ("Banco-Cuenta", by bank), the
// marketing media by name.
QList<TOpcionDeVenta> PlazosDeVenta();
QList<TOpcionDeVenta> VendedoresDeVenta();
QList<TOpcionDeVenta> CuentasDeBanco();
QStringList MediosDeMercadotecnia();
// The plan of that Id, none when it is gone.
std::optional<TPlanDeVenta> PlanDeVenta(int id);

// A wallet card read at the sale: its balance; a card never seen before is added with balance 0.
double AbrirMonedero(const QString& codigo);
// The card's balance now (0 for a card that is not there).
double SaldoDelMonedero(const QString& codigo);

// The cash the user holds since the last withdrawal, none when nothing is recorded.
std::optional<double> EfectivoAcumulado(int usuario);

// The percentage of a discount of tbl_app_descuentos, none when there is no such discount.
std::optional<double> PorcentajeDeDescuento(int id);

// A kit's parts in their order: the part, how many go into one kit, its name.
struct TParteDeKit
{
    int Componente = 0;
    double PorUnidad = 0;
    QString Nombre;
};
QList<TParteDeKit> PartesDelKit(int producto);

// The family whose products a product's first sub-product row offers, none without one.
std::optional<int> FamiliaDeSubproductos(int producto);

// A product line's product and quantity (special lines have product 0).
struct TCantidadDeProducto
{
    int Producto = 0;
    double Cantidad = 0;
};
// The families' tallies over the lines, for the sub-product bounds checked before charging.
QList<TFamiliaEnVenta> FamiliasDeLaVenta(const QList<TCantidadDeProducto>& lineas);

// What "Aceptar" checks a line of that unit price against: the active product's cost and
// Precio1, none when the product is not an active one.
std::optional<TPisoDeLinea> PisoDeLinea(int producto, double precioBruto);

// The lines whose product asks for the extra sale data (DatosExtras), in the sale's order.
QList<TLineaDatosExtras> LineasQuePidenDatosExtras(const QList<TLineaVenta>& lineas);

// The text a ticket shows for a SAT unit key: its symbol, else its name; empty when the key is not
// in the annex catalogue.
QString TextoDeUnidadSAT(const QString& claveSAT);

} // namespace zant::sales
