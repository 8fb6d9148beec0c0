#pragma once

// A stored sale note as the cash desk works on it: its header and lines read from tbl_app_saldos
// and tbl_app_kardex, and the copy of rows into the tables that keep what was cancelled or
// returned.

#include "platform/db/Rows.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zant::cashdesk {

struct TRenglonDeNota
{
    int Id = 0;
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
    double Precio = 0;     // unit price with taxes
    double Subtotal = 0;
    double PrecioSIVA = 0; // unit price without taxes
    double Iva = 0;        // percent
    double IEPS = 0;       // percent
    double Monedero = 0;   // wallet points the line earned
    int MonederoId = 0;
    int Movimiento = 0;    // its top-up movement, 0 for none
};

struct TNotaDeVenta
{
    int Id = 0;
    QString Factura;
    bool Credito = false;
    bool Apartado = false;
    int Almacen = 0;
    double Total = 0;
    double Efectivo = 0;
    double EfectivoPagado = 0;
    double Tarjeta = 0;
    QString DatosEVO;
    bool Corte = false; // its cut was closed
    QList<TRenglonDeNota> Renglones;

    bool Facturada() const { return !Factura.isEmpty() && Factura != QLatin1String("0"); }
    const TRenglonDeNota* Renglon(int id) const;
};

// The note of `Tipo` 'venta' with its lines in list order; none when it is not stored (another
// till may have cancelled it).
std::optional<TNotaDeVenta> LeerNota(const QSqlDatabase& cnn, int nota);

// Copies the rows of `origen` that `condicion` selects into `destino`, every column of the
// source by its name; the copy's own columns stay to be set after. The copy table must have every
// column of its source: a missing one fails the statement rather than losing a value.
void CopiarRenglones(const QSqlDatabase& cnn, const QString& origen, const QString& destino,
                     const QString& condicion, const QVariantMap& parametros);

// Inside the document that gives a line back: its quantity into the note's warehouse, returning
// the product's total stock after it; none for a line without a product (a generic article).
QVariant RegresarExistencia(int codigo, int almacen, double cantidad, int nota);
// The columns every record of stock a cash-desk operation moved writes (a cancellation's, a
// return's, a layaway's: `Tbl_App_Kardex…Inv`) at `fecha`; a line without a product moved none
// (`exAct` invalid) and records it empty. Each record adds its own columns to these.
db::RowValues RegistroDeExistencia(int codigo, const QString& nombre, double cantidad,
                                   const QString& tipo, int usuario, const QVariant& exAct,
                                   int nota, const QVariant& fecha);

// Lowers the line's wallet by `puntos` and records the movement ("Cancelación").
void DevolverPuntos(const QSqlDatabase& cnn, int nota, const TRenglonDeNota& renglon, double puntos);

// Gives the wallet payment of the note back to its card, with its movement ("Cancelación").
void DevolverPagoConMonedero(const QSqlDatabase& cnn, int nota);

// The columns of a table, as the engine names them.
QStringList ColumnasDe(const QSqlDatabase& cnn, const QString& tabla);

} // namespace zant::cashdesk
