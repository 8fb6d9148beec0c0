#pragma once

// What the product services read of the session (core/Sesion.h): the connections and the few
// settings they depend on, read as the services use them.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zant::products {

QSqlDatabase ConexionPrincipal();     // cnn
QSqlDatabase ConexionComplementaria(); // CnnCom: notices, incoming documents
QSqlDatabase ConexionAnexa();          // CnnAne: SAT catalogues

// ConfTipoCambio: pesos per dollar.
double TipoCambio();
// ConfUsuario: the logged-in user's Id.
int UsuarioActual();
// ConfNubeVentas is "1": new sale notes are queued for the cloud.
bool NubeVentas();

// The inventory notice settings (record ConfAvisosInventarios).
struct TAjustesAvisosInventarios
{
    bool Activos = false;   // Dat1 "1"
    bool Minimo = false;    // Dat2 "1"
    bool Agotado = false;   // Dat3 "1"
    QString Frecuencia;     // Dat4
    QList<int> Usuarios;    // recipients, in their stored order
};
TAjustesAvisosInventarios AjustesAvisosInventarios();

// Recipients of the purchase notices (record ConfAvisosCompras).
QList<int> UsuariosAvisosCompras();

} // namespace zant::products
