#pragma once

// The acceptance of an incoming transfer or purchase, as one document: the accepted flag of the
// companion database, the header and lines of the main database, and the stock movements with
// their notices land in one commit, or nothing does. It shows no dialog: the screen that starts
// it tells the user (AutorizacionesTraspasos.h).

#include "platform/db/Schemas.h"

#include <QList>
#include <QString>

namespace zant::products {

// ---- Rules of the incoming documents ----

struct TLineaEntrante
{
    int Producto = 0;
    double Cantidad = 0;
};

// The lines of an incoming document (detail table and its column that holds the document's Id),
// in their stored order, read whole so that the connection is free for the next statement.
QList<TLineaEntrante> LineasEntrantes(const db::Schema& com, const QString& tablaDetalle,
                                      const QString& columnaDocumento, int documento);

// A warehouse number of an incoming document: below 1 is the principal warehouse 0.
int AlmacenEntrante(int almacen);

// Where an incoming transfer's stock moves: kind "S" is the other branch asking for the goods,
// which leave this shop's warehouse AlmOrigen; any other kind brings them into AlmDestino.
struct TMovimientoDeTraspaso
{
    int Almacen = 0;
    bool Salen = false;
    // The stock change of a line of `cantidad` units, and the line's Cantidad in the transfer
    // lines (positive for goods leaving, as in a sale).
    double Existencia(double cantidad) const { return Salen ? -cantidad : cantidad; }
    double CantidadDeLinea(double cantidad) const { return Salen ? cantidad : -cantidad; }
};
TMovimientoDeTraspaso MovimientoDeTraspaso(const QString& tipo, int almOrigen, int almDestino);

// ---- The save ----

class GuardadoAutorizacion
{
public:
    // `usuario`: who accepts; written into the document.
    explicit GuardadoAutorizacion(int usuario);

    // True once the document is written and its stock moved; false when nobody may accept it any
    // more (accepted already, here or at another workstation, or unknown) and nothing was written.
    // Any failure rolls both files back and reaches the caller as core::EDocumentoNoGuardado.
    bool Traspaso(int id) const;
    bool Compra(int id) const;

private:
    int usuario_;
};

} // namespace zant::products
