#include "customers/GuardadoOrdenDeTrabajo.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QSqlQuery>

namespace zant::customers {

namespace {

core::TGuardado GuardadoPrincipal()
{
    return core::TGuardado{core::Conexion(core::CnnPrincipal)};
}

// Read inside the document: another window or workstation may have finished or charged the
// order meanwhile, and a finished order keeps what was sold from it.
void RechazarOrdenCerrada(const QSqlDatabase& cnn, int orden)
{
    QSqlQuery q =
        db::exec(cnn, text::u8("SELECT Status, Nota FROM tbl_app_OrdenesDeTrabajo WHERE Id = :id"), {{text::u8("id"), orden}});
    if (q.next() && (EsTerminada(q.value(0).toString()) || q.value(1).toInt() >= 1))
        throw text::Refusal(text::u8(MsgOrdenCerrada));
}

} // namespace

void MoverExistenciaDeConcepto(const QString& codigo, int almacen, double cantidad, int documento)
{
    int id = 0;
    if (!text::TryStrToInt(codigo.trimmed(), id) || id <= 0)
        return;
    TProducto producto;
    if (producto.SelProductoParaGuardarVenta(QString::number(id)))
        producto.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, documento);
}

GuardadoOrdenDeTrabajo::GuardadoOrdenDeTrabajo(int usuario)
    : usuario_(usuario)
{
}

int GuardadoOrdenDeTrabajo::Nueva() const
{
    return core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QStringList status = LeerStatus(cnn);
        const int id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoOrdenesDeTrabajo);
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        db::InsertRow(cnn, text::u8("tbl_app_OrdenesDeTrabajo"),
                      {{"Id", id},
                       {"Fecha", ahora},
                       {"FechaVencimiento", ahora},
                       {"Status", status.value(0)},
                       {"Usuario", usuario_}});
        return id;
    });
}

void GuardadoOrdenDeTrabajo::Guardar(const TOrdenEditada& orden) const
{
    core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        RechazarOrdenCerrada(documento.Conexion(), orden.Id);
        db::RowValues valores{{"Status", orden.Status},
                              {"FechaVencimiento", db::dbDateTime(orden.FechaVencimiento)},
                              {"Cliente", orden.Cliente}};
        for (int n = 1; n <= DatosEditables; ++n)
            valores.append(
                db::ColumnValue{text::u8("Dato") + QString::number(n), orden.Datos.value(n - 1)});
        db::UpdateRow(documento.Conexion(), text::u8("tbl_app_OrdenesDeTrabajo"), valores, text::u8("Id = :id"),
                      {{text::u8("id"), orden.Id}});
    });
}

bool GuardadoOrdenDeTrabajo::AgregarComentario(int orden, const QString& texto) const
{
    if (ComentarioVacio(texto))
        return false;
    core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(),
                 text::u8("INSERT INTO Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo, Comentario, Fecha, Usuario) "
                   "VALUES (:orden, :texto, :fecha, :usuario)"),
                 {{text::u8("orden"), orden},
                  {text::u8("texto"), texto},
                  {text::u8("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
                  {text::u8("usuario"), usuario_}});
    });
    return true;
}

void GuardadoOrdenDeTrabajo::BorrarConcepto(int concepto, bool devolverExistencia) const
{
    core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        QSqlQuery q = db::exec(cnn,
                               text::u8("SELECT Saldo, Codigo, Cantidad, Almacen FROM tbl_app_OrdenesDeTrabajo_Conceptos "
                                 "WHERE Id = :id"),
                               {{text::u8("id"), concepto}});
        // Another window removed it meanwhile: its stock went back then.
        if (!q.next())
            return;
        const int orden = q.value(0).toInt();
        const QString codigo = q.value(1).toString();
        const double cantidad = q.value(2).toDouble();
        const int almacen = q.value(3).toInt();
        q.finish();
        RechazarOrdenCerrada(cnn, orden);
        if (devolverExistencia)
            MoverExistenciaDeConcepto(codigo, almacen, cantidad, orden);
        db::exec(cnn, text::u8("DELETE FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Id = :id"), {{text::u8("id"), concepto}});
    });
}

void GuardadoOrdenDeTrabajo::GuardarCampos(const TCamposDeOrden& campos) const
{
    core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant fila = db::scalar(cnn, text::u8("SELECT Id FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1"));
        if (!fila.isValid())
            db::exec(cnn, text::u8("INSERT INTO Tbl_App_OrdenesDeTrabajo_Campos (CamposAMostrar) VALUES (:n)"),
                     {{text::u8("n"), campos.CamposAMostrar}});
        QString asignaciones = text::u8("CamposAMostrar = :n");
        QVariantMap valores{{text::u8("n"), campos.CamposAMostrar}};
        for (int n = 1; n <= DatosEditables; ++n) {
            const QString nombre = text::u8("c") + QString::number(n);
            asignaciones += text::u8(", Campo") + QString::number(n) + text::u8(" = :") + nombre;
            valores.insert(nombre, campos.Campos.value(n - 1));
        }
        // The first row is the one every window reads.
        valores.insert(text::u8("id"), fila.isValid()
                                    ? fila
                                    : db::scalar(cnn, text::u8("SELECT Id FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1")));
        db::exec(cnn, text::u8("UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET ") + asignaciones + text::u8(" WHERE Id = :id"), valores);
    });
}

} // namespace zant::customers
