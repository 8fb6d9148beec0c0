#pragma once

// The sender accounts and test addresses of the mass e-mail (Tbl_App_CorreosCorreoMasivo). The
// password is kept protected under the installation key, which every workstation of the shop
// shares; a plain value of older data is read as it stands and protected when its row is saved
// again. Readers get it in clear; nothing here shows or logs it.

#include "customers/EnvioMasivo.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zant::customers {

struct TCuentaCorreoMasivo
{
    int Id = 0; // 0: not stored yet
    QString Correo;
    int Relays = 0;
    bool Prueba = false; // a test address, never a sender
    QString Host;
    QString Usuario;
    QString Password; // in clear
    QString Puerto;

    TCuentaDeEnvio DeEnvio() const { return {Correo, Relays, Host, Usuario, Password, Puerto}; }
};

// In the order the table gives them (by Id). A password that cannot be read (protected under
// another key) comes back empty.
QList<TCuentaCorreoMasivo> LeerCuentasCorreoMasivo(const QSqlDatabase& cnn);

class GuardadoCuentasCorreoMasivo
{
public:
    // Inserts (Id 0) or updates the row, the password protected; returns its Id.
    int Guardar(const TCuentaCorreoMasivo& cuenta) const;
    void Borrar(int id) const;
};

} // namespace zant::customers
