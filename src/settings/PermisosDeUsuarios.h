#pragma once

// The rules of the "Usuarios" section, without widgets: a user row's save (its number from
// counter kind 7, Activo set, a typed password stored in the login's hash form, and its cloud row,
// all in one transaction), its deletion, single rights, and the permission profiles. Each change
// is one transaction; values reach the statements as parameters.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace zant::db {
class Dataset;
}

namespace zant::settings {

inline constexpr char MensajeNoBorrarUsuario[] = "¡No puedes borrar este usuario!";
inline constexpr char PreguntaBorrarUsuario[] = "¿Estas seguro de querer borrar este usuario?";
inline constexpr char MensajePerfilExiste[] = "El nombre de perfil ya existe, por favor selecciona uno nuevo, gracias!";

// The before-save rule of the user grid's dataset: a new row takes counter kind 7's number,
// Activo is set, the password typed since the last post (`tecleado` answers it, empty when none)
// goes in as its hash, and the cloud row "N" lands with the row.
void NumerarUsuarios(db::Dataset& usuarios, std::function<QString()> tecleado);

// The current user row's deletion with its cloud row "B" (Status the login name). User 1 is
// refused (text::Refusal). The user's rights stay.
void BorrarUsuario(db::Dataset& usuarios);

// Whether the user holds the module.
bool TienePermiso(const QSqlDatabase& cnn, int usuario, int modulo);

// Grants or withdraws one module with the user's cloud row "N".
void CambiarPermiso(const QSqlDatabase& cnn, int usuario, int modulo, bool concedido);

// The user's rights saved as a new profile. The profile's number is taken first, in a
// transaction of its own, and is not given back when the name exists (compared without regard
// to case): text::Refusal then.
int GuardarPerfil(const QSqlDatabase& cnn, int usuario, const QString& nombre);

// The user's rights replaced by the profile's.
void AplicarPerfil(const QSqlDatabase& cnn, int perfil, int usuario);

// The profile and its rights.
void BorrarPerfil(const QSqlDatabase& cnn, int perfil);

} // namespace zant::settings
