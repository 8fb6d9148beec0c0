/*
 * Loads a work order with its concepts, comments, captions and status names, and decides whether
 * the sales screen may take it. The functions are free and keep no state: each read runs on the
 * connection it is given and returns plain values, and the texts and checks work only on their
 * arguments. Both refusal functions and TOrdenDeTrabajo::Terminada rely on EsTerminada, so what
 * counts as finished is settled in one place.
 */
#include "customers/DatosOrdenDeTrabajo.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zant::customers {

namespace {

// Gathers numbered columns by name, so column n lands at index n - 1: with the prefix "Dato" and
// 20, Dato1 is at 0 and Dato20 at 19. The query must have selected them under those names.
QStringList columnasDeLaOrden(const QSqlQuery& q, const QString& prefijo, int cuantas)
{
    QStringList valores;
    for (int n = 1; n <= cuantas; ++n)
        valores << q.value(prefijo + QString::number(n)).toString();
    return valores;
}

} // namespace

bool EsTerminada(const QString& status)
{
    // Case is ignored but nothing else is: "TERMINADA" matches, "Terminada " with a trailing blank
    // does not.
    return status.compare(text::u8(StatusTerminada), Qt::CaseInsensitive) == 0;
}

std::optional<TOrdenDeTrabajo> LeerOrden(const QSqlDatabase& cnn, int id)
{
    // The LEFT JOIN keeps an order whose customer is 0 or no longer exists; its NombreCliente is
    // then empty. O.* is what brings the numbered Dato columns.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT O.*, C.Nombre AS NombreCliente FROM tbl_app_OrdenesDeTrabajo AS O "
                             "LEFT JOIN tbl_app_clientes AS C ON C.Id = O.Cliente WHERE O.Id = :id"),
                           {{text::u8("id"), id}});
    if (!q.next())
        return std::nullopt;
    TOrdenDeTrabajo o;
    o.Id = q.value(text::u8("Id")).toInt();
    o.Fecha = db::readDateTime(q.value(text::u8("Fecha")));
    o.FechaVencimiento = db::readDateTime(q.value(text::u8("FechaVencimiento")));
    o.Cliente = q.value(text::u8("Cliente")).toInt();
    o.NombreCliente = q.value(text::u8("NombreCliente")).toString();
    o.Status = q.value(text::u8("Status")).toString();
    o.Datos = columnasDeLaOrden(q, text::u8("Dato"), DatosDeOrden);
    o.Nota = q.value(text::u8("Nota")).toInt();
    o.Usuario = q.value(text::u8("Usuario")).toInt();
    return o;
}

QList<TConceptoDeOrden> LeerConceptos(const QSqlDatabase& cnn, int orden)
{
    // The column Saldo holds the number of the order. The values are read by position into
    // TConceptoDeOrden, so the column list and the field order must stay in step.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT Id, Codigo, Nombre, Cantidad, Precio, Subtotal, PrecioSIVA, Descuento, Total, "
                             "Almacen FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :orden ORDER BY Id"),
                           {{text::u8("orden"), orden}});
    QList<TConceptoDeOrden> conceptos;
    while (q.next())
        conceptos.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                          q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                          q.value(8).toDouble(), q.value(9).toInt()});
    return conceptos;
}

QList<TComentarioDeOrden> LeerComentarios(const QSqlDatabase& cnn, int orden)
{
    // The Id breaks the tie between comments with the same date and time, and the LEFT JOIN keeps
    // comments whose user is gone, with an empty author.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT U.Nombre, C.Fecha, C.Comentario FROM Tbl_App_OrdenesDeTrabajo_Comentarios AS C "
                             "LEFT JOIN tbl_app_usuarios AS U ON U.Id = C.Usuario WHERE C.Saldo = :orden "
                             "ORDER BY C.Fecha DESC, C.Id DESC"),
                           {{text::u8("orden"), orden}});
    QList<TComentarioDeOrden> comentarios;
    while (q.next())
        comentarios.append({q.value(0).toString(), db::readDateTime(q.value(1)), q.value(2).toString()});
    return comentarios;
}

TCamposDeOrden LeerCampos(const QSqlDatabase& cnn)
{
    TCamposDeOrden campos;
    QSqlQuery q = db::exec(cnn, text::u8("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1"));
    if (q.next()) {
        campos.Campos = columnasDeLaOrden(q, text::u8("Campo"), DatosDeOrden);
        // Kept between 1 and 13 whatever the table says: 0 or NULL gives 1, and 20 gives 13.
        campos.CamposAMostrar = std::clamp(q.value(text::u8("CamposAMostrar")).toInt(), 1, DatosEditables);
    } else {
        // All twenty captions are filled in, so the list is as long as when it comes from the
        // table; CamposAMostrar keeps its default.
        for (int n = 1; n <= DatosDeOrden; ++n)
            campos.Campos << text::u8("Campo ") + QString::number(n);
    }
    return campos;
}

QStringList LeerStatus(const QSqlDatabase& cnn)
{
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Nombre FROM tbl_app_OrdenesDeTrabajo_Status ORDER BY Id"));
    QStringList nombres;
    while (q.next())
        nombres << q.value(0).toString();
    return nombres;
}

double TotalDeConceptos(const QList<TConceptoDeOrden>& conceptos)
{
    double total = 0;
    // Adds the line amounts with taxes (Subtotal), not the field Total: 100.00 and 50.50 give
    // 150.50, and an empty list gives 0.
    for (const TConceptoDeOrden& c : conceptos)
        total += c.Subtotal;
    return total;
}

QString HistorialDeComentarios(const QList<TComentarioDeOrden>& comentarios)
{
    const QString dobles(69, u'=');
    const QString sencillas(69, u'-');
    QString texto;
    for (const TComentarioDeOrden& c : comentarios) {
        // In this format mmmm is the month's name and nn the minutes. Each comment is framed by
        // two double rules, with a single rule between its heading and its text.
        texto += dobles + u'\n' + c.Autor + u'\n' + text::FormatDateTime(text::u8("dd/mmmm/yyyy hh:nn:ss AM/PM"), c.Fecha)
            + u'\n' + sencillas + u'\n' + c.Texto + u'\n' + dobles + text::u8("\n\n\n");
    }
    return texto;
}

QString TextoCobrada(int nota)
{
    return nota >= 1 ? text::u8("PAGADA... Nota: ") + QString::number(nota) : QString();
}

bool ComentarioVacio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

QString RechazoParaCobrar(const QString& status, int nota)
{
    // An unpaid finished order passes. Otherwise the note decides the message: note 0 with an open
    // status says it is not finished, while note 57 says it is already charged, whatever the
    // status.
    if (EsTerminada(status) && nota < 1)
        return {};
    return nota < 1 ? text::u8(MsgOrdenNoTerminada) : text::u8(MsgOrdenCobrada);
}

QString RechazoParaAsignar(const QString& status)
{
    // Only the status counts here; the note is not looked at.
    return EsTerminada(status) ? text::u8(MsgOrdenYaTerminada) : QString();
}

} // namespace zant::customers
