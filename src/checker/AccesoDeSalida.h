#pragma once

// The exit login: only a user of the shop closes the kiosk. The users are the main program's; the
// kiosk reads them and writes nothing.

#include <QSqlDatabase>
#include <QString>

namespace zant::checker {

// Whether a user named `usuario` (letter case aside, as the database compares names) has a
// password and `password` is it. A user without a password never matches, not even an empty
// one. The query names the ten columns of the user's row; a table that lacks one of them throws
// db::DbError.
bool AccesoDeSalida(const QSqlDatabase& cnn, const QString& usuario, const QString& password);

} // namespace zant::checker
