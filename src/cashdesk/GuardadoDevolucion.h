#pragma once

// A partial return of one line of a sale note: the goods back into stock, the note's totals (and
// its cash, or the customer's credit) lowered, the proportional wallet points taken back, and the
// returned quantity recorded in the returns tables. One transaction; refusals (text::Refusal)
// before the first write. It shows no dialog.

#include <QString>

namespace zant::cashdesk {

inline constexpr char MensajeDevolucionFacturada[] =
    "La nota a la cual estas haciendo la devolución se encuentra facturada, no olvides hacer la factura de egreso "
    "correspondiente!";
inline constexpr char MensajeRecargaDelRenglon[] =
    "No puedes cancelar el producto ya que la recarga o pago de servicio fue aplicada!";
inline constexpr char MensajeDevolucionExcedida[] =
    "No puedes devolver mas productos de los capturados en la compra!, por favor revisa la cantidad e inténtalo de "
    "nuevo. Gracias!";
inline constexpr char MensajeCancelaTodaLaVenta[] = "Por favor cancela toda la venta!";
inline constexpr char MensajeVentaAPlazos[] =
    "No se puede realizar una devolución en una venta a plazos, por favor cancela toda la venta y vuelve a realizar "
    "la venta para el correcto cálculo de intereses y abonos. Gracias!";
inline constexpr char MensajeExcedeCredito[] =
    "El total de la devolución, excede el saldo del crédito, y no es posible hacer la devolución";
inline constexpr char MensajeDevolucionSinCantidad[] = "La cantidad a devolver debe ser mayor a 0, gracias!";
inline constexpr char MensajeRenglonInexistente[] =
    "El producto ya no está en la nota, posiblemente se devolvió o se canceló desde otra caja. Gracias!";

struct TDevolucion
{
    int Nota = 0;
    int Renglon = 0; // the line's Id in tbl_app_kardex
    double Cantidad = 0;
};

// The row of the list of returns.
struct TDevolucionGuardada
{
    int Registro = 0; // its row of Tbl_App_KardexDevolucionesInv
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
    int Nota = 0;
};

class GuardadoDevolucion
{
public:
    explicit GuardadoDevolucion(int usuario);

    // Throws text::Refusal or core::EDocumentoNoGuardado.
    TDevolucionGuardada Devolver(const TDevolucion& devolucion) const;

private:
    int usuario_;
};

} // namespace zant::cashdesk
