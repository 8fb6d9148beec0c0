#pragma once

// An exchange of goods being captured: the products the customer brings back and those taken in
// their place, with the difference in money (above 0 the shop owes the customer). No widgets, no
// database; the screen shows it and GuardadoCambio stores it.

#include <QList>
#include <QString>

#include <optional>

namespace zant::cashdesk {

inline constexpr char MensajeProductoInexistente[] = "No existe el producto";
inline constexpr char MensajeCambioSinProducto[] = "Por favor busca primero el producto, gracias!";
inline constexpr char MensajeCambioSinCantidad[] = "La cantidad debe ser mayor a 0, gracias!";
inline constexpr char MensajeCambioVacio[] = "No hay productos en el cambio, gracias!";

enum class TLadoDelCambio { Devuelto, Llevado };

struct TRenglonCambio
{
    int Producto = 0;
    QString Nombre;
    QString CodigoDeBarras;
    double Existencia = 0; // when it was added
    double Precio = 0;     // unit price with taxes
    double Cantidad = 0;

    double Total() const;
};

class TCambioDeMercancia
{
public:
    // Throws text::Refusal without a product or with a quantity of 0 or less.
    void Agregar(TLadoDelCambio lado, const TRenglonCambio& renglon);
    void Vaciar();

    const QList<TRenglonCambio>& Renglones(TLadoDelCambio lado) const;
    double Total(TLadoDelCambio lado) const;
    // totaldev − totalcom.
    double Dif() const;
    bool Vacio() const { return devueltos_.isEmpty() && llevados_.isEmpty(); }

private:
    QList<TRenglonCambio> devueltos_;
    QList<TRenglonCambio> llevados_;
};

// The product of a typed code (its number, else its barcode compared exactly) with its first
// price level at the workstation's IVA; none when no product matches.
std::optional<TRenglonCambio> BuscarProductoDeCambio(const QString& codigo, double iva);

} // namespace zant::cashdesk
