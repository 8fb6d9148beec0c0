/*
 * Reads, stores and deletes the mass e-mail accounts, turning the password from its protected form
 * in the table into the clear one of TCuentaCorreoMasivo and back. Reading runs on the connection
 * the caller passes, while both writes go through core::GuardarDocumento on the main connection.
 * Protecting and unprotecting use the same installation key, so a row stored by Guardar can be
 * read again by LeerCuentasCorreoMasivo.
 */
#include "customers/CuentasCorreoMasivo.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/crypto/Secrets.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>

namespace zant::customers {

namespace {

// A failed unprotect is caught for each value, so one unreadable password does not stop the rest
// of the list from loading.
QString PasswordEnClaro(const QString& guardado)
{
    if (guardado.isEmpty())
        return {};
    try {
        return crypto::unprotectSecret(guardado, crypto::installationKey());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QList<TCuentaCorreoMasivo> LeerCuentasCorreoMasivo(const QSqlDatabase& cnn)
{
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, Correo, Relays, Prueba, Host, Usuario, Pass, Puerto "
                                  "FROM Tbl_App_CorreosCorreoMasivo ORDER BY Id"));
    QList<TCuentaCorreoMasivo> cuentas;
    // Values are taken by position and fill the struct in its declaration order: the SELECT list,
    // these indexes and the fields of TCuentaCorreoMasivo must change together.
    while (q.next())
        cuentas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), db::readBool(q.value(3)),
                        q.value(4).toString(), q.value(5).toString(), PasswordEnClaro(q.value(6).toString()),
                        q.value(7).toString()});
    return cuentas;
}

int GuardadoCuentasCorreoMasivo::Guardar(const TCuentaCorreoMasivo& c) const
{
    // An empty password skips the protection, matching PasswordEnClaro, which returns early on an
    // empty value.
    const QString pass = c.Password.isEmpty() ? QString() : crypto::protectSecret(c.Password, crypto::installationKey());
    return core::GuardarDocumento(
        core::TGuardado{core::Conexion(core::CnnPrincipal)}, [&](core::TDocumentoAbierto& d) {
            const db::RowValues valores{
                {"Correo", c.Correo}, {"Relays", c.Relays},   {"Prueba", db::dbBool(c.Prueba)},
                {"Host", c.Host},     {"Usuario", c.Usuario}, {"Pass", pass},
                {"Puerto", c.Puerto}};
            const QString tabla = text::u8("Tbl_App_CorreosCorreoMasivo");
            if (c.Id > 0) {
                db::UpdateRow(d.Conexion(), tabla, valores, text::u8("Id = :id"), {{text::u8("id"), c.Id}});
                return c.Id;
            }
            db::InsertRow(d.Conexion(), tabla, valores);
            // Asked on the same connection right after the insert, before another insert can take
            // its place.
            return static_cast<int>(db::lastInsertId(d.Conexion()));
        });
}

void GuardadoCuentasCorreoMasivo::Borrar(int id) const
{
    core::GuardarDocumento(core::TGuardado{core::Conexion(core::CnnPrincipal)}, [&](core::TDocumentoAbierto& d) {
        db::exec(d.Conexion(), text::u8("DELETE FROM Tbl_App_CorreosCorreoMasivo WHERE Id = :id"), {{text::u8("id"), id}});
    });
}

} // namespace zant::customers
