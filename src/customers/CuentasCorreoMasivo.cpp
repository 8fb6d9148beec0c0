#include "customers/CuentasCorreoMasivo.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/crypto/Secrets.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"

#include <QSqlQuery>

namespace zant::customers {

namespace {

QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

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
    QSqlQuery q = db::exec(cnn, u("SELECT Id, Correo, Relays, Prueba, Host, Usuario, Pass, Puerto "
                                  "FROM Tbl_App_CorreosCorreoMasivo ORDER BY Id"));
    QList<TCuentaCorreoMasivo> cuentas;
    while (q.next())
        cuentas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), db::readBool(q.value(3)),
                        q.value(4).toString(), q.value(5).toString(), PasswordEnClaro(q.value(6).toString()),
                        q.value(7).toString()});
    return cuentas;
}

int GuardadoCuentasCorreoMasivo::Guardar(const TCuentaCorreoMasivo& c) const
{
    const QString pass = c.Password.isEmpty() ? QString() : crypto::protectSecret(c.Password, crypto::installationKey());
    return core::GuardarDocumento(core::TGuardado{core::Conexion(core::CnnPrincipal)}, [&](core::TDocumentoAbierto& d) {
        QVariantMap valores{{u("correo"), c.Correo},   {u("relays"), c.Relays},   {u("prueba"), db::dbBool(c.Prueba)},
                            {u("host"), c.Host},       {u("usuario"), c.Usuario}, {u("pass"), pass},
                            {u("puerto"), c.Puerto}};
        if (c.Id > 0) {
            valores.insert(u("id"), c.Id);
            db::exec(d.Conexion(),
                     u("UPDATE Tbl_App_CorreosCorreoMasivo SET Correo = :correo, Relays = :relays, Prueba = :prueba, "
                       "Host = :host, Usuario = :usuario, Pass = :pass, Puerto = :puerto WHERE Id = :id"),
                     valores);
            return c.Id;
        }
        db::exec(d.Conexion(),
                 u("INSERT INTO Tbl_App_CorreosCorreoMasivo (Correo, Relays, Prueba, Host, Usuario, Pass, Puerto) "
                   "VALUES (:correo, :relays, :prueba, :host, :usuario, :pass, :puerto)"),
                 valores);
        return static_cast<int>(db::lastInsertId(d.Conexion()));
    });
}

void GuardadoCuentasCorreoMasivo::Borrar(int id) const
{
    core::GuardarDocumento(core::TGuardado{core::Conexion(core::CnnPrincipal)}, [&](core::TDocumentoAbierto& d) {
        db::exec(d.Conexion(), u("DELETE FROM Tbl_App_CorreosCorreoMasivo WHERE Id = :id"), {{u("id"), id}});
    });
}

} // namespace zant::customers
