#pragma once

// The user's row of Tbl_App_ConfApariencia (open company's main database, through `cnn`): the
// style chosen in the style chooser and the 24 shortcut slots. A missing row is created by the
// first write; the login and the bar read the user's first row.

#include <QStringList>

namespace zant::core {

inline constexpr int NumeroDeAtajos = 24;

// S1..S24 of the user's row, empty texts for NULL and for a user without a row. Throws
// db::DbError.
QStringList AtajosDeUsuario(int usuario);

// Slot 1 to 24 takes the action's name; an empty name empties the slot (empty text, not NULL).
// Throws db::DbError, std::out_of_range for another slot number.
void GuardarAtajo(int usuario, int ranura, const QString& accion);

// The user's stored style name; empty for NULL and for a user without a row. Throws db::DbError.
QString TemaDeUsuario(int usuario);

// Throws db::DbError.
void GuardarTema(int usuario, const QString& tema);

} // namespace zant::core
