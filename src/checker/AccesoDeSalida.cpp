/*
 * Looks the user up by name in the database and then verifies the password in the program, row by
 * row.
 */
#include "checker/AccesoDeSalida.h"

#include "platform/crypto/Passwords.h"
#include "platform/db/Query.h"

namespace zant::checker {

bool AccesoDeSalida(const QSqlDatabase& cnn, const QString& usuario, const QString& password)
{
    QSqlQuery q =
        db::exec(cnn,
                 QStringLiteral(
                     "SELECT Id, Nombre, Usuario, Password, Activo, Fecha, Estilo, FondoPantalla, "
                     "AnchoPAvisos, AutoEAvisos FROM tbl_app_usuarios WHERE Usuario = :usuario"),
                 {{QStringLiteral("usuario"), usuario}});
    // A row that does not match passes the turn to the next one with the same name; no row at all
    // gives false.
    while (q.next()) {
        // verifyPassword would match an empty text against an empty stored password.
        const QString guardado = q.value(3).toString();
        if (!guardado.isEmpty() && crypto::verifyPassword(password, guardado))
            return true;
    }
    return false;
}

} // namespace zant::checker
