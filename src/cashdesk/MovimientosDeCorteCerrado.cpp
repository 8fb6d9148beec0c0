/*
 * Inserts one cash movement, dated now, for a document whose cut is already closed.
 */
#include "cashdesk/MovimientosDeCorteCerrado.h"

#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

#include <QDateTime>

namespace zant::cashdesk {

void RegistrarMovimientoDeCorteCerrado(const QSqlDatabase& cnn, bool cerrado, int usuario, const char* tipo,
                                       int documento, double efectivo)
{
    // Rounded before the zero test, so 0.00003 becomes 0 and writes no row; the sign is kept.
    const double cantidad = text::roundHalfEven4(efectivo);
    if (!cerrado || cantidad == 0)
        return;
    // Corte 0 leaves the movement open for the user's next cut.
    db::InsertRow(cnn, text::u8("tbl_app_movimientoscortecerrado"),
                  {{"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                   {"Tipo", text::u8(tipo)},
                   {"Documento", documento},
                   {"Efectivo", cantidad},
                   {"Usuario", usuario},
                   {"Corte", 0}});
}

} // namespace zant::cashdesk
