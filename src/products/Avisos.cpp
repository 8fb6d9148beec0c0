/*
 * Builds the HTML page that notices show and inserts a notice as a row; the two functions share no
 * state, and the row takes its message text as the caller gives it.
 */
#include "products/Avisos.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"

#include <QDateTime>

namespace zant::products {

QString PaginaDeAviso(const QString& imagenEncabezado, const QString& cuerpo)
{
    // Both values are filled in by one arg call, which replaces the markers in a single pass: a %1
    // inside cuerpo stays as text instead of receiving the picture's path. Widths such as 100% are
    // untouched because no digit follows the sign.
    return QStringLiteral(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
               "<title>Documento sin título</title></head><body>"
               "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
               "<tr><td width=\"94%\" height=\"127\">&nbsp;</td>"
               "<td width=\"6%\" rowspan=\"2\"><img src=\"%1\" width=\"141\" height=\"148\"></td></tr>"
               "<tr><td bgcolor=\"#000000\">&nbsp;</td></tr>"
               "<tr><td colspan=\"2\"><p>Hola buen día!</p>%2<p>Atte:<br>   ZANT Caja </p> </td></tr>"
               "<tr><td colspan=\"2\" align=\"right\" bgcolor=\"#000000\">"
               "<span style=\"color:#FFFFFF; font-size:9px\">ZANT Caja 8</span></td></tr>"
               "</table><p>&nbsp;</p></body></html>")
        .arg(imagenEncabezado, cuerpo);
}

// DeDocumento sets two columns together: true writes IdNube 0 and Sincronizado true, false writes
// NULL in both. An empty Tag2 becomes NULL too, while an empty Tag1 is passed on as it is.
void EscribirAviso(const db::Schema& com, const TAvisoNuevo& aviso, int usuario)
{
    // The columns these notices leave empty are written as NULL: the table's defaults are 0.
    db::InsertRow(com.connection(), com.table(QStringLiteral("tbl_app_avisos")),
                  {{"Tipo", aviso.Tipo},
                   {"Titulo", aviso.Titulo},
                   {"Remitente", aviso.Remitente},
                   {"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                   {"Resumen", aviso.Resumen},
                   {"Mensaje", aviso.Mensaje},
                   {"Status", QStringLiteral("Sin Leer")},
                   {"Tag1", aviso.Tag1},
                   {"Tag2", aviso.Tag2.isEmpty() ? QVariant() : QVariant(aviso.Tag2)},
                   {"Usuario", usuario},
                   {"IdNube", aviso.DeDocumento ? QVariant(0) : QVariant()},
                   {"Importante", QVariant()},
                   {"Sincronizado", aviso.DeDocumento ? db::dbBool(true) : QVariant()},
                   {"StatusSincronizado", 1}});
}

} // namespace zant::products
