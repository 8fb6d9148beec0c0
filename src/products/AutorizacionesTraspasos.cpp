/*
 * Announces transfers and purchases that await authorisation, and authorises them one at a time.
 * CrearAvisosTraspasos runs the same template over both tables, with a lambda that turns a
 * document's record into a notice. The Aviso column of the documents is what the workstations
 * share: 0 while pending, 1 once one of them has claimed it. Documents and their lines come from
 * the complementary connection, product names and transfer subscribers from the main one. The
 * authorising functions do not look at that mark: they leave the work to GuardadoAutorizacion and
 * show a message when it returns false.
 */
#include "products/AutorizacionesTraspasos.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "products/Avisos.h"
#include "products/EntornoProductos.h"
#include "products/GuardadoAutorizacion.h"

#include <QList>
#include <QSqlRecord>

namespace zant::products {

namespace {

// Makes one line of HTML per product, with one query each. A product that is not in the main
// database still gets its line, with an empty name.
QString renglonesDeProductos(const QList<TLineaEntrante>& lineas)
{
    const QSqlDatabase cnn = ConexionPrincipal();
    QString html;
    for (const auto& linea : lineas) {
        const QString nombre =
            db::scalar(cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = :id"),
                       {{QStringLiteral("id"), linea.Producto}})
                .toString();
        // The name is free text going into HTML, so it is escaped; the id and the quantity are
        // numbers.
        html += QStringLiteral("<strong>Nombre:&nbsp;</strong> %1 <strong>Código Interno:&nbsp;</strong> %2 "
                               "<strong>Cantidad:&nbsp;</strong> %3<br>")
                    .arg(nombre.toHtmlEscaped())
                    .arg(linea.Producto)
                    .arg(text::FloatToStr(linea.Cantidad));
    }
    return html;
}

// Read once per run of CrearAvisosTraspasos, so every transfer of that run goes to the same users.
QList<int> suscriptoresDeTraspasos()
{
    auto q = db::exec(ConexionPrincipal(),
                      QStringLiteral("SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = 3 ORDER BY Id"));
    QList<int> usuarios;
    while (q.next())
        usuarios << q.value(0).toInt();
    return usuarios;
}

// Each document not yet announced: marked announced and its notices written in one step; one that
// another workstation announced meanwhile is skipped.
template <typename ArmarAviso>
void anunciar(const QString& tabla, const QList<int>& usuarios, ArmarAviso armar)
{
    const QSqlDatabase com = ConexionComplementaria();
    auto q = db::exec(com, QStringLiteral("SELECT * FROM %1 WHERE Aviso = 0 ORDER BY Id").arg(tabla));
    // The records are copied out first, so the query is read to its end before the loop starts
    // updating the same table.
    QList<QSqlRecord> pendientes;
    while (q.next())
        pendientes << q.record();
    for (const QSqlRecord& documento : pendientes) {
        core::GuardarRegistro(com, [&](core::TDocumentoAbierto&) {
            // Repeating Aviso = 0 in the UPDATE makes it both test and claim: if two workstations
            // read the same pending document, the first changes one row and the second none.
            auto marcar = db::exec(
                com,
                QStringLiteral("UPDATE %1 SET Aviso = 1 WHERE Id = :id AND Aviso = 0").arg(tabla),
                {{QStringLiteral("id"), documento.value("Id")}});
            // Leaves only this document's step; the loop goes on with the next one.
            if (marcar.numRowsAffected() == 0)
                return;
            // Built only after the claim succeeded, so the product queries are not spent on a
            // document that another workstation has taken.
            const TAvisoNuevo aviso = armar(documento);
            // With no users the document is still marked and no notice is written. Someone who
            // subscribes later gets none for it, as the next run reads only rows with Aviso = 0.
            for (int usuario : usuarios)
                EscribirAviso(db::Schema(com), aviso, usuario);
        });
    }
}

} // namespace

void CrearAvisosTraspasos()
{
    const QSqlDatabase com = ConexionComplementaria();
    anunciar(QStringLiteral("Tbl_App_Traspasos"), suscriptoresDeTraspasos(), [&](const QSqlRecord& t) {
        const int id = t.value("Id").toInt();
        // The notice names the other branch: for type "S" the one in SucDestino, which is asking
        // for goods; for the other types the one in SucOrigen, which is sending them.
        const bool solicitado = t.value("Tipo").toString() == QLatin1String("S");
        const QString sucursal = t.value(solicitado ? "SucDestino" : "SucOrigen").toString();
        const QString accion = solicitado ? QStringLiteral("SOLICITANDO") : QStringLiteral("ENVIANDO");
        TAvisoNuevo aviso;
        aviso.Tipo = 3;
        aviso.DeDocumento = true;
        aviso.Titulo = QStringLiteral("Traspaso No. %1 por autorizar...").arg(id);
        aviso.Remitente = sucursal;
        aviso.Resumen = QStringLiteral("La sucursal: %1 esta %2 un traspaso de los productos...").arg(sucursal, accion);
        // The tags carry the document's id and type as text beside the wording, so they can be
        // read without parsing the message.
        aviso.Tag1 = QString::number(id);
        aviso.Tag2 = t.value("Tipo").toString();
        // Only the message is HTML, so the branch name is escaped here, while the title, sender
        // and summary take plain text.
        aviso.Mensaje = PaginaDeAviso(
            QString::fromLatin1(ImagenAvisosTraspasos),
            QStringLiteral("<p>La sucursal %1 esta %2 un traspaso con ID: %3 con los siguientes productos:</p> ")
                    .arg(sucursal.toHtmlEscaped(), accion)
                    .arg(id)
                + renglonesDeProductos(LineasEntrantes(db::Schema(com), QStringLiteral("Tbl_App_TraspasosDetalle"),
                                                       QStringLiteral("Traspaso"), id)));
        return aviso;
    });
    // Purchases follow the same steps with their own tables, users and notice type 4. They have no
    // branch or type to report, so the sender is fixed and Tag2 is left unset.
    anunciar(QStringLiteral("Tbl_App_Compras"), UsuariosAvisosCompras(), [&](const QSqlRecord& c) {
        const int id = c.value("Id").toInt();
        TAvisoNuevo aviso;
        aviso.Tipo = 4;
        aviso.DeDocumento = true;
        aviso.Titulo = QStringLiteral("Compra No. %1 por autorizar...").arg(id);
        aviso.Remitente = QStringLiteral("Nube ZANT");
        aviso.Resumen = QStringLiteral("Se esta ENVIANDO una compra con los productos...");
        aviso.Tag1 = QString::number(id);
        aviso.Mensaje = PaginaDeAviso(
            QString::fromLatin1(ImagenAvisosCompras),
            QStringLiteral("<p>Se esta ENVIANDO una compra con ID: %1 con los siguientes productos:</p> ").arg(id)
                + renglonesDeProductos(LineasEntrantes(db::Schema(com), QStringLiteral("Tbl_App_ComprasDetalle"),
                                                     QStringLiteral("Compra"), id)));
        return aviso;
    });
}

bool AutorizarTraspaso(int traspaso)
{
    // The message appears only on failure; on success the caller gets true and nothing is shown.
    if (GuardadoAutorizacion(UsuarioActual()).Traspaso(traspaso))
        return true;
    ui::ShowMessage(QString::fromUtf8(MensajeTraspasoProcesado));
    return false;
}

bool AutorizarCompra(int compra)
{
    // Same contract as for transfers: false comes back after the user has closed the message, so
    // the caller need not show another.
    if (GuardadoAutorizacion(UsuarioActual()).Compra(compra))
        return true;
    ui::ShowMessage(QString::fromUtf8(MensajeCompraProcesada));
    return false;
}

} // namespace zant::products
