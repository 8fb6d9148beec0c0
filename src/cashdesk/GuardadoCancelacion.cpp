#include "cashdesk/GuardadoCancelacion.h"

#include "cards/CobroConTarjeta.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "products/ColaNube.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

QVariant ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

std::function<QString(const QString&, const QString&)> MensajeDe(const char* documento)
{
    return [documento](const QString& paso, const QString& detalle) {
        return p(documento) + p(" no se guardó y no cambió nada. Error: ") + paso + u'\n' + detalle;
    };
}

core::TGuardado GuardadoPrincipal(const char* documento)
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = MensajeDe(documento);
    return guardado;
}

TNotaDeVenta NotaQueExiste(const QSqlDatabase& cnn, int nota)
{
    std::optional<TNotaDeVenta> leida = LeerNota(cnn, nota);
    if (!leida)
        throw text::Refusal(p(MensajeNotaInexistente));
    return std::move(*leida);
}

void RechazarRecargaAplicada(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    if (TieneRecargaAplicada(cnn, nota))
        throw text::Refusal(p(MensajeRecargaGenerada));
}

} // namespace

void RechazarCancelacionDeNota(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    if (nota.Apartado)
        throw text::Refusal(p(MensajeNotaDeApartado));
    if (nota.Credito && TienePagosDeCredito(cnn, nota.Id))
        throw text::Refusal(p(MensajeCreditoConPagos));
}

bool TienePagosDeCredito(const QSqlDatabase& cnn, int nota)
{
    // Every credit row of the note: an instalment note paid on a later instalment has them too.
    return db::scalar(cnn,
                      p("SELECT COUNT(*) FROM tbl_app_kardexcredito WHERE Credito IN "
                        "(SELECT Id FROM Tbl_App_Credito WHERE Documento = :n)"),
                      {{p("n"), nota}})
               .toInt()
        > 0;
}

bool TieneRecargaAplicada(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    for (const TRenglonDeNota& r : nota.Renglones)
        if (RecargaAplicada(cnn, r.Movimiento))
            return true;
    return false;
}

QList<TReversoGuardado> ReversosDeLaNota(const QSqlDatabase& cnn, int nota)
{
    QList<TReversoGuardado> reversos;
    QSqlQuery q = db::exec(cnn, p("SELECT TrnId, Voucher, Importe FROM Tbl_App_CancelacionesEVO WHERE Saldo = :n ORDER BY Id"),
                           {{p("n"), nota}});
    while (q.next())
        reversos.append({q.value(0).toString(), q.value(1).toString(),
                         q.value(2).isNull() ? std::nullopt : std::optional<double>(q.value(2).toDouble())});
    return reversos;
}

GuardadoCancelacion::GuardadoCancelacion(int usuario)
    : usuario_(usuario)
{
}

TCancelacionGuardada GuardadoCancelacion::Cancelar(int nota, const QString& motivo) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeDe("La cancelación");
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Read again inside: another till may have cancelled, returned or paid meanwhile.
        const TNotaDeVenta n = NotaQueExiste(cnn, nota);
        RechazarCancelacionDeNota(cnn, n);
        RechazarRecargaAplicada(cnn, n);
        const QList<TReversoGuardado> reversos = ReversosDeLaNota(cnn, nota);
        for (const QString& trn : cards::TCobroConTarjeta::TransaccionesDeLaNota(cnn, nota, n.DatosEVO)) {
            const bool revertida = std::any_of(reversos.begin(), reversos.end(),
                                               [&](const TReversoGuardado& r) { return r.TrnId == trn; });
            if (!revertida)
                throw text::Refusal(p(MensajePagoSinReverso));
        }

        const QVariant fecha = ahora();
        for (const TRenglonDeNota& r : n.Renglones) {
            documento.Paso(p("Existencias"));
            const QVariant exAct = RegresarExistencia(r.Codigo, n.Almacen, r.Cantidad, nota);
            documento.Paso(p("KardexCanceladasInv"));
            db::InsertRow(cnn, p("Tbl_App_KardexCanceladasInv"),
                          RegistroDeExistencia(r.Codigo, r.Nombre, r.Cantidad, p("Cancelación"),
                                               usuario_, exAct, nota, fecha) +
                              db::RowValues{{"Corte", 0}});
            if (r.Monedero > 0) {
                documento.Paso(p("Monedero"));
                DevolverPuntos(cnn, nota, r, r.Monedero);
            }
            if (r.Movimiento > 0)
                DesligarRecarga(cnn, r.Movimiento);
        }
        documento.Paso(p("Monedero"));
        DevolverPagoConMonedero(cnn, nota);
        documento.Paso(p("KardexCanceladas"));
        CopiarRenglones(cnn, p("tbl_app_kardex"), p("Tbl_App_KardexCanceladas"), p("Saldo = :n"), {{p("n"), nota}});
        db::exec(cnn, p("UPDATE Tbl_App_KardexCanceladas SET ExAct = ExAct + Cantidad WHERE Saldo = :n"), {{p("n"), nota}});
        documento.Paso(p("SaldosCanceladas"));
        CopiarRenglones(cnn, p("tbl_app_saldos"), p("tbl_app_saldoscanceladas"), p("Id = :n"), {{p("n"), nota}});
        db::exec(cnn,
                 p("UPDATE tbl_app_saldoscanceladas SET FechaCancelacion = :fecha, UsuarioCancelacion = :usuario, "
                   "Motivo = :motivo WHERE Id = :n"),
                 {{p("fecha"), fecha}, {p("usuario"), usuario_}, {p("motivo"), motivo.isNull() ? QStringLiteral("") : motivo}, {p("n"), nota}});
        documento.Paso(p("Web"));
        products::EncolarNotaCancelada(cnn, nota);
        documento.Paso(p("Borrado"));
        db::exec(cnn, p("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), {{p("n"), nota}});
        db::exec(cnn, p("DELETE FROM tbl_app_saldos WHERE Id = :n"), {{p("n"), nota}});
        // Only a credit note owns credit rows by its number: an opening balance may carry any
        // document number the user typed.
        if (n.Credito)
            db::exec(cnn, p("DELETE FROM Tbl_App_Credito WHERE Documento = :n"), {{p("n"), nota}});

        TCancelacionGuardada cancelada;
        cancelada.Nota = nota;
        QStringList vouchers;
        double revertido = 0;
        bool importesConocidos = true;
        for (const TReversoGuardado& r : reversos) {
            vouchers << r.Voucher;
            importesConocidos = importesConocidos && r.Importe.has_value();
            revertido += r.Importe.value_or(0);
        }
        cancelada.VoucherEVO = vouchers.join(p("\r\n\r\n"));
        if (importesConocidos)
            cancelada.TarjetaSinReverso = std::max(0.0, text::roundHalfAway2(n.Tarjeta - revertido));
        return cancelada;
    });
}

void GuardadoCancelacion::Borrar(int nota) const
{
    core::GuardarDocumento(GuardadoPrincipal("El borrado de la nota"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        RechazarRecargaAplicada(cnn, NotaQueExiste(cnn, nota));
        db::exec(cnn, p("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), {{p("n"), nota}});
        db::exec(cnn, p("DELETE FROM tbl_app_saldos WHERE Id = :n"), {{p("n"), nota}});
        db::exec(cnn, p("DELETE FROM Tbl_App_Credito WHERE Documento = :n"), {{p("n"), nota}});
    });
}

void GuardadoCancelacion::CancelarRemision(int remision) const
{
    core::GuardarDocumento(GuardadoPrincipal("La cancelación de la remisión"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap r{{p("r"), remision}};
        if (!db::scalar(cnn, p("SELECT 1 FROM tbl_app_saldosremisiones WHERE Id = :r AND Activa = 1"), r).isValid())
            throw text::Refusal(p(MensajeRemisionInexistente));
        CopiarRenglones(cnn, p("tbl_app_kardexremisiones"), p("tbl_app_kardexRemisionesCanceladas"), p("Saldo = :r"), r);
        CopiarRenglones(cnn, p("tbl_app_saldosremisiones"), p("Tbl_App_SaldosRemisionesCanceladas"), p("Id = :r"), r);
        db::exec(cnn,
                 p("UPDATE Tbl_App_SaldosRemisionesCanceladas SET FechaCancelacion = :fecha, UsuarioCancelacion = :usuario "
                   "WHERE Id = :r"),
                 {{p("fecha"), ahora()}, {p("usuario"), usuario_}, {p("r"), remision}});
        db::exec(cnn, p("DELETE FROM tbl_app_kardexremisiones WHERE Saldo = :r"), r);
        db::exec(cnn, p("DELETE FROM tbl_app_saldosremisiones WHERE Id = :r"), r);
    });
}

void GuardadoCancelacion::CancelarRetiro(int retiro) const
{
    core::GuardarDocumento(GuardadoPrincipal("La cancelación del retiro"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        if (!db::scalar(cnn, p("SELECT 1 FROM tbl_app_KardexRetiros WHERE Id = :id"), {{p("id"), retiro}}).isValid())
            throw text::Refusal(p(MensajeRetiroInexistente));
        db::exec(cnn, p("DELETE FROM tbl_app_KardexRetiros WHERE Id = :id"), {{p("id"), retiro}});
    });
}

void GuardadoCancelacion::GuardarReverso(int nota, const QString& trnId, const QString& voucher,
                                         std::optional<double> importe) const
{
    core::TGuardado guardado = GuardadoPrincipal("El registro de la cancelación en la terminal");
    // The card went back already: this row must not be lost to a busy moment of the file.
    guardado.Intentos = 20;
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(),
                 p("INSERT INTO Tbl_App_CancelacionesEVO (Saldo, TrnId, Voucher, Importe, Usuario, Fecha) VALUES "
                   "(:n, :trn, :voucher, :importe, :usuario, :fecha) ON CONFLICT DO NOTHING"),
                 {{p("n"), nota},
                  {p("trn"), trnId},
                  {p("voucher"), voucher},
                  {p("importe"), importe ? QVariant(*importe) : QVariant(QMetaType::fromType<double>())},
                  {p("usuario"), usuario_},
                  {p("fecha"), ahora()}});
    });
}

} // namespace zant::cashdesk
