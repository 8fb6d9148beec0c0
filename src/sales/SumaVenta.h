#pragma once

// The recomputation of a sale: every changed line of the grid priced again from its column 7 and
// the totals made again. The tax data of each product is read once per sale and kept, and while
// lines are only added the totals run on from the last ones, so that recomputing after every scan
// costs the new line's arithmetic, not a pass over the sale.

#include "products/Partida.h"
#include "sales/RejillaVenta.h"
#include "sales/ReglasVenta.h"

#include <QHash>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace zant::sales {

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

    // Recomputes columns 3, 4 and 7 of every changed line and returns the totals, the same sums as
    // adding every line from the first. With `idProdCambia` other than 0 every line of that
    // product takes `nuevoPrecio` as its unit gross price.
    TTotalesVenta ActualizaSuma(TRejillaVenta& rejilla, double iva, int idProdCambia = 0, double nuevoPrecio = 0);

    // A new sale: the products are read again.
    void Olvidar()
    {
        fiscales_.clear();
        lineas_.clear();
        sumada_ = nullptr;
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
    // The running totals: of the first `sumadas_` lines of `sumada_`, taken at its change
    // `cambioVisto_` with `ivaSumado_`.
    const TRejillaVenta* sumada_ = nullptr;
    int sumadas_ = 0;
    quint64 cambioVisto_ = 0;
    double ivaSumado_ = std::numeric_limits<double>::quiet_NaN();
    TTotalesVenta totales_;
};

} // namespace zant::sales
