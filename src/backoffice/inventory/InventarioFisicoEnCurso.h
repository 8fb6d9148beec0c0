#pragma once

// The physical count being captured: its lines held as numbers, each with the warehouse's stock
// of when it was added (the difference stored and applied is taken from that), the totals and
// the reasons still missing. The screen is a view of it.

#include <QHash>
#include <QList>
#include <QString>

namespace zant::backoffice {

struct TLineaInventario
{
    int Producto = 0;
    QString CBarras;
    QString CProveedor;
    QString Nombre;
    double Cantidad = 0;
    double Existencia = 0;
    double Costo = 0;
    QString Motivo;

    double Diferencia() const { return Cantidad - Existencia; }
    double Total() const { return Costo * Diferencia(); }
};

enum class TResultadoAlAgregar { Agregada, Sumada, Repetida };

inline constexpr char MensajeCodigoRepetido[] = "Ya existe el código en el listado!";
inline constexpr char MensajeFaltanMotivos[] =
    "Te falta capturar algunos motivos, por favor checa de nuevo!, Gracias!";

class TInventarioFisicoEnCurso
{
public:
    // A product already counted adds up in its row when repeats are allowed, and is refused
    // (Repetida, nothing changes) otherwise.
    TResultadoAlAgregar Agregar(const TLineaInventario& linea, bool permitirRepetidos);
    void Quitar(int fila);
    void Limpiar();
    void PonerMotivo(int fila, const QString& motivo);

    const QList<TLineaInventario>& Lineas() const { return lineas_; }
    bool Vacio() const { return lineas_.isEmpty(); }
    double Total() const;
    // Some line with a difference has no reason.
    bool FaltanMotivos() const;

    // Whether the product is counted already.
    bool Contado(int producto) const { return filas_.contains(producto); }

private:
    QList<TLineaInventario> lineas_;
    // The row of each counted product, so that a long count finds its repeats at once.
    QHash<int, int> filas_;
};

} // namespace zant::backoffice
