#pragma once

// The recomputation of a sale: every line of the grid priced again from its column 7 and the
// totals made from scratch. The tax data of each product is read once per sale and kept, so that
// recomputing after every scan costs arithmetic, not a lookup per line.

#include "products/Partida.h"
#include "sales/ReglasVenta.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace zant::sales {

class TRejillaVenta;

class TSumaVenta
{
public:
    // The tax data of the line kind in column 8: a product Id, the taxable generic kinds "00",
    // "00s" and "-1", or a kind without taxes ("0", "000", a product that is gone).
    struct TFiscales
    {
        TDatosFiscales Datos;
        std::optional<bool> Estimulo;
    };
    const TFiscales& Fiscales(const QString& columna8);

    // One line's amounts.
    TPartida Partida(const QString& columna8, double cantidad, double precio, double iva, double descuento);

    // Recomputes columns 3, 4 and 7 of every line and returns the totals. With `idProdCambia`
    // other than 0 every line of that product takes `nuevoPrecio` as its unit gross price.
    TTotalesVenta ActualizaSuma(TRejillaVenta& rejilla, double iva, int idProdCambia = 0, double nuevoPrecio = 0);

    // A new sale: the products are read again.
    void Olvidar()
    {
        fiscales_.clear();
        lineas_.clear();
    }

private:
    // A line as last priced: unchanged lines are not priced and formatted again.
    struct TLineaCalculada
    {
        quint64 Revision = 0;
        double IVA = 0;
        TPartida Partida;
    };
    QHash<QString, TFiscales> fiscales_;
    std::vector<TLineaCalculada> lineas_; // by grid row - 1
};

// Number text of a grid cell (quantities, column 7), 0 when empty or not a number.
double NumeroDeCelda(const QString& celda);

} // namespace zant::sales
