#include "products/Avisos.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zant::products {

QString PaginaDeAviso(const QString& imagenEncabezado, const QString& cuerpo)
{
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

void EscribirAviso(const db::Schema& com, const TAvisoNuevo& aviso, int usuario)
{
    QVariantMap params{{QStringLiteral("tipo"), aviso.Tipo},
                       {QStringLiteral("titulo"), aviso.Titulo},
                       {QStringLiteral("remitente"), aviso.Remitente},
                       {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
                       {QStringLiteral("resumen"), aviso.Resumen},
                       {QStringLiteral("mensaje"), aviso.Mensaje},
                       {QStringLiteral("tag1"), aviso.Tag1},
                       {QStringLiteral("tag2"), aviso.Tag2.isEmpty() ? QVariant() : QVariant(aviso.Tag2)},
                       {QStringLiteral("usuario"), usuario},
                       {QStringLiteral("idnube"), aviso.DeDocumento ? QVariant(0) : QVariant()},
                       {QStringLiteral("sincronizado"), aviso.DeDocumento ? db::dbBool(true) : QVariant()}};
    // The columns these notices leave empty are written as NULL: the table's defaults are 0.
    db::exec(com.connection(),
             QStringLiteral("INSERT INTO %1 (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, "
                            "Status, Tag1, Tag2, Usuario, IdNube, Importante, Sincronizado, StatusSincronizado) "
                            "VALUES (:tipo, :titulo, :remitente, :fecha, :resumen, :mensaje, 'Sin Leer', :tag1, "
                            ":tag2, :usuario, :idnube, NULL, :sincronizado, 1)")
                 .arg(com.table(QStringLiteral("tbl_app_avisos"))),
             params);
}

} // namespace zant::products
