#pragma once

// The writes of the quotation follow-up: a quotation's status and its comments, each one document
// of the save frame. None shows a dialog.

#include <QString>

namespace zant::customers {

// The status list of the follow-up, in its order; saving a quotation sets the first.
inline constexpr const char* StatusDeCotizacion[] = {"Activa", "Postergada", "Aceptada", "Cancelada"};

class GuardadoSeguimientoCot
{
public:
    static void CambiarStatus(int cotizacion, const QString& status);
    // Returns the new comment's Id; an empty text is a comment too.
    static int AgregarComentario(int cotizacion, const QString& comentario, int usuario);
    static void ModificarComentario(int id, const QString& comentario);
    static void BorrarComentario(int id);
};

} // namespace zant::customers
