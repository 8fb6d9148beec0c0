/*
 * Cancels a stored purchase inside one GuardarDocumento call: takes its goods out of stock, logs
 * each line, copies the lines to the cancelled table and deletes the purchase with its payable.
 * Everything uses the document's connection, so the steps belong to the same save. A purchase that
 * no longer exists is refused before anything is written.
 */
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"

#include <QDateTime>

namespace zant::backoffice {

GuardadoCancelacionCompra::GuardadoCancelacionCompra(int usuario)
    : usuario_(usuario)
{
}

void GuardadoCancelacionCompra::Cancelar(int compra) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La compra no se canceló y no cambió nada. Error: ") + paso + u'\n' + detalle;
    };
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Read again inside: another workstation may have cancelled it meanwhile.
        const std::optional<TCompraDevolvible> leida = LeerCompraDevolvible(cnn, compra);
        if (!leida)
            throw text::Refusal(text::u8(MensajeCompraInexistente));
        // Taken once, so all log rows of a cancellation carry the same time.
        const QVariant fecha = db::dbDateTime(QDateTime::currentDateTime());
        for (const TRenglonDevolvible& r : leida->Renglones) {
            documento.Paso(text::u8("Existencias ") + QString::number(r.Codigo));
            // RegresarExistencia puts goods back, so the negative quantity takes them out: a line
            // of 5 passes -5. The stock it returns goes into the log row below, which records the
            // quantity as a positive 5.
            const QVariant exAct = cashdesk::RegresarExistencia(r.Codigo, leida->Almacen, -r.Cantidad, compra);
            db::InsertRow(cnn, QStringLiteral("Tbl_App_KardexComprasCanceladasInv"),
                          cashdesk::RegistroDeExistencia(r.Codigo, r.Nombre, r.Cantidad, text::u8(TipoCancelacionDeCompra),
                                                         usuario_, exAct, compra, fecha)
                              + db::RowValues{{"Corte", 0}});
        }
        const QVariantMap saldo{{QStringLiteral("s"), compra}};
        documento.Paso(QStringLiteral("KardexComprasCanceladas"));
        // Must come before the DELETE, because it copies the very rows that step removes.
        cashdesk::CopiarRenglones(cnn, QStringLiteral("tbl_app_kardexCompras"), QStringLiteral("Tbl_App_KardexComprasCanceladas"),
                                  QStringLiteral("Saldo = :s"), saldo);
        documento.Paso(QStringLiteral("KardexCompras"));
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_kardexCompras WHERE Saldo = :s"), saldo);
        documento.Paso(QStringLiteral("SaldosCompras"));
        // The header goes after its lines, so no line is left pointing to a missing purchase
        // between the two steps.
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_saldosCompras WHERE Id = :s"), saldo);
        documento.Paso(QStringLiteral("CuentasxPagar"));
        // Runs whatever the payment type; where no payable exists the DELETE simply matches no
        // row.
        db::exec(cnn, QStringLiteral("DELETE FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), saldo);
    });
}

} // namespace zant::backoffice
