/*
 * Applies the rules for saving and deleting users, single rights and permission profiles directly
 * in the database. A right is simply a row in tbl_app_permisos, and a profile is a named copy of
 * such rows, so granting, applying and deleting come down to inserts and deletes on them. Changes
 * run inside core::GuardarRegistro, or for user rows through the save hook of NumerarUsuarios, so
 * statements that belong together land together. Refusals leave as text::Refusal exceptions for
 * the caller to show.
 */
#include "settings/PermisosDeUsuarios.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/crypto/Passwords.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/ConvencionesCatalogo.h"

#include <QDateTime>

namespace zant::settings {

namespace {

// For ASCII literals such as the SQL here. The refusal messages contain characters such as "¡" and
// go through fromUtf8 instead.
QString p(const char* s) { return QString::fromLatin1(s); }

// Runs on the connection it is given, so when it is called inside an open transaction the cloud
// row belongs to that transaction.
void AccionWeb(const QSqlDatabase& cnn, const QString& accion, const QString& status, int usuario)
{
    db::exec(cnn, p("INSERT INTO Tbl_Web_Acciones (Tabla, Accion, Status, Registro) VALUES ('Tbl_Usuarios', :accion, "
                    ":status, :registro)"),
             {{p("accion"), accion}, {p("status"), status}, {p("registro"), usuario}});
}

} // namespace

// The first callback completes the row's fields; the second writes the cloud row and reads Id, so
// it depends on the number being set by then. The lambda holds its own copy of tecleado, which
// therefore stays callable after this function returns.
void NumerarUsuarios(db::Dataset& usuarios, std::function<QString()> tecleado)
{
    products::NumerarAlGuardar(
        usuarios, products::TConsecutivo::ConsecutivoUsuarios,
        [tecleado](db::Dataset& d) {
            d.setFieldValue(p("Activo"), 1);
            // An empty answer leaves the Password field alone, so a row edited only in its name
            // keeps the stored hash.
            const QString password = tecleado ? tecleado() : QString();
            if (!password.isEmpty())
                d.setFieldValue(p("Password"), crypto::hashPassword(password));
        },
        [](db::Dataset& d) {
            AccionWeb(d.database(), p("N"), p("0"), static_cast<int>(d.fieldByName(p("Id")).asInteger()));
        });
}

void BorrarUsuario(db::Dataset& usuarios)
{
    // Id and login name are read before the deletion, while the row is still the current one; the
    // cloud row needs both.
    const int id = static_cast<int>(usuarios.fieldByName(p("Id")).asInteger());
    if (id == 1)
        throw text::Refusal(QString::fromUtf8(MensajeNoBorrarUsuario));
    const QString usuario = usuarios.fieldByName(p("Usuario")).asString();
    // The cloud row is written first, inside the same transaction that deleteAndCommit receives.
    core::GuardarRegistro(usuarios.database(), [&](core::TDocumentoAbierto& documento) {
        AccionWeb(usuarios.database(), p("B"), usuario, id);
        usuarios.deleteAndCommit(documento.Transaccion());
    });
}

bool TienePermiso(const QSqlDatabase& cnn, int usuario, int modulo)
{
    // The query yields a value only if a matching row exists; the 1 itself means nothing, its
    // validity is the answer.
    return db::scalar(cnn, p("SELECT 1 FROM tbl_app_permisos WHERE Usuario = :usuario AND Modulo = :modulo LIMIT 1"),
                      {{p("usuario"), usuario}, {p("modulo"), modulo}})
        .isValid();
}

void CambiarPermiso(const QSqlDatabase& cnn, int usuario, int modulo, bool concedido)
{
    const QVariantMap clave{{p("usuario"), usuario}, {p("modulo"), modulo}};
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        // Withdrawing a right the user does not hold deletes nothing and still writes the cloud
        // row.
        if (concedido)
            db::exec(cnn,
                     p("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (:usuario, :modulo)"),
                     clave);
        else
            db::exec(
                cnn,
                p("DELETE FROM tbl_app_permisos WHERE Usuario = :usuario AND Modulo = :modulo"),
                clave);
        AccionWeb(cnn, p("N"), p("0"), usuario);
    });
}

int GuardarPerfil(const QSqlDatabase& cnn, int usuario, const QString& nombre)
{
    // The number is taken first, on its own: a name refused leaves it used.
    const int perfil = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoPerfilesUsuarios);
    // If the name is refused, the throw leaves before either insert. With number 8 drawn and
    // "caja" typed while "Caja" exists, no profile is stored and 8 stays used.
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        if (db::scalar(cnn,
                       p("SELECT 1 FROM Tbl_App_PerfilesUsuarios WHERE UPPER(Nombre) = "
                         "UPPER(:nombre) LIMIT 1"),
                       {{p("nombre"), nombre}})
                .isValid())
            throw text::Refusal(QString::fromUtf8(MensajePerfilExiste));
        db::exec(cnn, p("INSERT INTO Tbl_App_PerfilesUsuarios (Id, Nombre) VALUES (:id, :nombre)"),
                 {{p("id"), perfil}, {p("nombre"), nombre}});
        // Copies the rights as they are now; later changes to the user do not reach the profile. A
        // user without rights gives a profile with no detail rows.
        db::exec(cnn,
                 p("INSERT INTO tbl_app_PerfilesUsuariosDetalle (Perfil, Permiso) SELECT :perfil, "
                   "Modulo FROM "
                   "tbl_app_permisos WHERE Usuario = :usuario ORDER BY Id"),
                 {{p("perfil"), perfil}, {p("usuario"), usuario}});
        return perfil;
    });
}

void AplicarPerfil(const QSqlDatabase& cnn, int perfil, int usuario)
{
    // Replaces, does not merge: a user with modules 3 and 5 who gets a profile of 5 and 9 ends
    // with 5 and 9. An empty profile leaves the user with no rights. One transaction keeps a
    // failed insert from leaving the user stripped.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, p("DELETE FROM tbl_app_permisos WHERE Usuario = :usuario"),
                 {{p("usuario"), usuario}});
        db::exec(cnn,
                 p("INSERT INTO tbl_app_permisos (Usuario, Modulo) SELECT :usuario, Permiso FROM "
                   "tbl_app_PerfilesUsuariosDetalle WHERE Perfil = :perfil ORDER BY Id"),
                 {{p("perfil"), perfil}, {p("usuario"), usuario}});
    });
}

void BorrarPerfil(const QSqlDatabase& cnn, int perfil)
{
    // Users the profile was applied to keep their rights, because AplicarPerfil copied them into
    // tbl_app_permisos and left no link to the profile.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, p("DELETE FROM tbl_app_PerfilesUsuariosDetalle WHERE Perfil = :perfil"),
                 {{p("perfil"), perfil}});
        db::exec(cnn, p("DELETE FROM Tbl_App_PerfilesUsuarios WHERE Id = :perfil"),
                 {{p("perfil"), perfil}});
    });
}

} // namespace zant::settings
