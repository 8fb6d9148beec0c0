#pragma once

// Goods of a stored purchase sent back to its supplier, as one document: each entry lowers its
// purchase line (quantity and subtotal) and takes its quantity out of the purchase's warehouse
// with a stock record; the purchase's total, on every line and on the header, becomes the sum of
// the lines' subtotals at landed cost, and the payable of a purchase on credit follows (its
// amount that total, its balance lowered by the value returned). All in one commit, or nothing.
// The header's subtotal and taxes, the products' cost and prices, the expense of a cash purchase
// and the lots stay as they are. It shows no dialog.

#include <QList>
#include <QString>

namespace zant::backoffice {

inline constexpr char MensajeDevolucionExcedeLaCompra[] =
    "La cantidad excede lo capturado en la compra, por favor verifícalo, Gracias!";
inline constexpr char MensajeCantidadMayorACero[] = "La cantidad debe de ser mayor a cero, gracias.";

// One quantity of one purchase line to send back.
struct TEntradaDevolucion
{
    int Renglon = 0; // the line's row of tbl_app_kardexCompras
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
};

struct TDevolucionCompra
{
    int Compra = 0;
    QList<TEntradaDevolucion> Entradas; // in the order they were listed
};

struct TDevolucionCompraGuardada
{
    double Devuelto = 0; // the value of the goods sent back, at landed cost
    double Total = 0;    // the purchase's new total
};

// The rule of every entry: more than 0, and with what is listed already of its line (`listado`)
// no more than the line holds now (`cantidadDelRenglon`). Throws text::Refusal.
void RevisarCantidadDevuelta(double cantidad, double listado, double cantidadDelRenglon);

class GuardadoDevolucionCompra
{
public:
    // `usuario`: who records the return.
    explicit GuardadoDevolucionCompra(int usuario);

    // Records the return; nothing is written without entries. The purchase and its lines are read
    // inside the transaction, and every entry checked again against what its line holds then:
    // a purchase no longer stored, or an entry above what is left, is refused (text::Refusal) and
    // nothing changes. Throws core::EDocumentoNoGuardado when the database refuses it.
    TDevolucionCompraGuardada Devolver(const TDevolucionCompra& devolucion) const;

private:
    int usuario_;
};

} // namespace zant::backoffice
