#pragma once

// Storing a transfer between the shop's warehouses as one document: its number (counter kind 27),
// its header and, for each line whose quantity the origin still holds when it is stored, the
// stock out of the origin, into the destination and the line. Lines the origin cannot cover are
// left out and named in the result; when none is left the transfer is not stored and its number
// is not used. A failed write leaves none of it.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::backoffice {

inline constexpr char NombreAlmacenPrincipal[] = "Principal";
inline constexpr char MensajeMismoAlmacen[] = "No se pueden hacer transferencias entre el mismo almacen, gracias!";
inline constexpr char MensajeSinAlmacenOrigen[] = "Por favor selecciona un almacén de origen gracias!";
inline constexpr char MensajeSinAlmacenDestino[] = "Por favor selecciona un almacén de destino gracias!";
inline constexpr char MensajeSinPermisoDeSalida[] = "No tienes permitido hacer traspasos de este almacen";
inline constexpr char MensajeSinPermisoDeEntrada[] = "No tienes permitido hacer traspasos a este almacen";
inline constexpr char MensajeTraspasoRealizado[] = "Traspaso realizado correctamente";

// One side of a transfer: 0 and "Principal", or a warehouse's Id and name.
struct TLadoDeTraspaso
{
    int Almacen = 0;
    QString Nombre = QString::fromUtf8(NombreAlmacenPrincipal);
};

struct TLineaDeTraspaso
{
    int Codigo = 0;   // the product's Id
    QString Producto; // its name as the capture shows it
    double Cantidad = 0;
};

struct TTraspasoAlmacenes
{
    TLadoDeTraspaso Origen;
    TLadoDeTraspaso Destino;
    QList<TLineaDeTraspaso> Lineas;
};

struct TTraspasoGuardado
{
    int Numero = 0;        // 0: nothing was moved and nothing stored
    QStringList Rechazos;  // the message of each line left out, in the capture's order
};

// The message that refuses the two sides chosen (none chosen is nullopt), or none.
std::optional<QString> RevisarLados(const std::optional<TLadoDeTraspaso>& origen,
                                    const std::optional<TLadoDeTraspaso>& destino);

// The right a side needs: out of the warehouse (`salida`) or into it; none for a warehouse at a
// position past the ones that have rights.
std::optional<int> ModuloDelLado(const QSqlDatabase& cnn, int almacen, bool salida);
// Whether the user may move stock out of (or into) the warehouse.
bool PuedeTraspasar(const QSqlDatabase& cnn, int almacen, bool salida);

// Throws core::EDocumentoNoGuardado with the message for the user.
TTraspasoGuardado GuardarTraspasoAlmacenes(const TTraspasoAlmacenes& traspaso, int usuario);

} // namespace zant::backoffice
