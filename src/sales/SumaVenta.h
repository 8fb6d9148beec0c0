#pragma once

// The recomputation of a sale: every line that changed priced again from its unit gross price and
// the totals made again. The tax data of each product is read once per sale and kept, and while
// lines are only appended the totals run on from the last ones, so that recomputing after every
// scan costs the new line's arithmetic, not a pass over the sale.

#include "products/Partida.h"
#include "sales/ReglasVenta.h"
#include "sales/RenglonVenta.h"

#include <QHash>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace zant::sales {

class TSumaVenta
{
public:
    // The tax data of a line's code: a product Id, the taxable generic kinds "00", "00s" and
    // "-1", or a kind without taxes ("0", "000", a product that is gone).
    struct TFiscales
    {
        TDatosFiscales Datos;
        std::optional<bool> Estimulo;
    };
    const TFiscales& Fiscales(const QString& codigo);

    // One line's amounts.
    TPartida Partida(const QString& codigo, double cantidad, double precio, double iva, double descuento);

    // Prices again (their Partida) the lines whose Revision or rate changed since they were priced
    // here, and returns the totals: the same sums as adding every line from the first. While
    // `cambios` (the count of changes to lines already there) stays as it was and lines are only
    // appended, the totals run on from the last ones.
    TTotalesVenta Sumar(std::vector<TRenglonVenta>& lineas, quint64 cambios, double iva);

    // A new sale: the products are read again.
    void Olvidar()
    {
        fiscales_.clear();
        tasadas_.clear();
        sumada_ = nullptr;
    }

private:
    // What a line was priced at: unchanged lines are not priced again.
    struct TTasada
    {
        quint64 Revision = 0;
        double IVA = 0;
    };
    QHash<QString, TFiscales> fiscales_;
    std::vector<TTasada> tasadas_; // by line
    // The running totals: of the first `sumadas_` lines of `sumada_`, taken at its change
    // `cambioVisto_` with `ivaSumado_`.
    const std::vector<TRenglonVenta>* sumada_ = nullptr;
    int sumadas_ = 0;
    quint64 cambioVisto_ = 0;
    double ivaSumado_ = std::numeric_limits<double>::quiet_NaN();
    TTotalesVenta totales_;
};

} // namespace zant::sales
