/*
 * Charges a card by the way the workstation's settings choose and turns the outcome into a payment
 * entry, a pending charge or a message. Cobrar() checks the amount and hands it to
 * CobrarEnTerminal() or CobrarEnPasarela(); both hold enCurso_ raised while they run and return an
 * entry only for an approved charge. Approved terminal payments also leave their voucher and
 * trn_id in the object, where they stay until Reiniciar().
 */
#include "cards/CobroConTarjeta.h"

#include "cards/AjustesTarjetas.h"
#include "cards/LogEVO.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace zant::cards {

namespace {

const QString TituloEspera = QStringLiteral("Pago con Tarjeta de Crédito/Débito");
const QString SinConexion = QStringLiteral("No hay conexión con el servidor!");

// The wait window for the length of a charge, hidden on every way out.
class EsperaVisible
{
public:
    EsperaVisible(TEsperaDeCobro* espera, const QString& titulo, const QString& estado) : espera_(espera)
    {
        if (espera_)
            espera_->Mostrar(titulo, estado);
    }
    ~EsperaVisible() { Ocultar(); }
    void Estado(const QString& estado)
    {
        if (espera_)
            espera_->Estado(estado);
    }
    void Ocultar()
    {
        if (espera_)
            espera_->Ocultar();
        // Forgetting the window makes a second call, or the destructor after an early Ocultar(),
        // do nothing.
        espera_ = nullptr;
    }

private:
    TEsperaDeCobro* espera_;
};

// Raises the flag for the length of a scope and lowers it on every return or exception. It holds a
// reference, so the flag must outlive it.
class CobroEnCurso
{
public:
    explicit CobroEnCurso(bool& bandera) : bandera_(bandera) { bandera_ = true; }
    ~CobroEnCurso() { bandera_ = false; }

private:
    bool& bandera_;
};

// Goes through the two-decimal text so that amounts are compared by what they show: 100.004 and
// 100 both become 100.00, and the first does not count as larger.
double DosDecimales(double v)
{
    return text::StrToFloat(text::FormatFloat(QStringLiteral("0.00"), v));
}

} // namespace

TViaDeCobro ViaDeCobro()
{
    // The gateway is asked first, so it wins when both settings are "1".
    if (LeerAjuste(QLatin1String(AjustePagoTarjetasActivo)) == QLatin1String("1"))
        return TViaDeCobro::Pasarela;
    if (LeerAjuste(QLatin1String(AjusteEVO)) == QLatin1String("1"))
        return TViaDeCobro::Terminal;
    return TViaDeCobro::EntradaSimple;
}

QString TPagoConTarjeta::Titulo() const
{
    return Debito ? QStringLiteral("Tarjeta Débito") : QStringLiteral("Tarjeta Crédito");
}

void RegistrarCobroPendiente(const TCobroPendiente& cobro)
{
    // The row takes the present time and the session's user; the charge brings only its own data.
    const TSesion& s = core::Sesion();
    db::InsertRow(core::Conexion(core::CnnPrincipal),
                  QStringLiteral("Tbl_App_CobrosTarjetaPendientes"),
                  {{"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                   {"Usuario", s.IdUsuario()},
                   {"Medio", cobro.Medio},
                   {"Referencia", cobro.Referencia},
                   {"Solicitud", cobro.Solicitud},
                   {"Importe", db::dbMoney(cobro.Importe)}});
}

QString AvisoDeCobroPendiente(const TCobroPendiente& cobro)
{
    return QStringLiteral("El cobro con tarjeta de %1 (referencia %2) no tuvo respuesta final y pudo haberse aplicado a la "
                          "tarjeta. Quedó registrado como cobro pendiente; verifícalo con el banco antes de volver a "
                          "cobrarlo, gracias!")
        .arg(text::FormatMoney(cobro.Importe), cobro.Referencia);
}

std::optional<TPagoConTarjeta> TCobroConTarjeta::Cobrar(TBotonTarjeta boton, const QString& cantidadTecleada,
                                                        double adeudo)
{
    const TViaDeCobro via = ViaDeCobro();
    // Leaves before the text is converted, so a plain entry or a press during a charge does not
    // throw for a bad amount.
    if (via == TViaDeCobro::EntradaSimple || enCurso_)
        return std::nullopt;
    // An empty box counts as 0 for the limit below and is replaced by the whole debt further down.
    // With adeudo -250 and nothing typed, 0 passes the check against 250 and 250 is charged.
    const QString tecleado = cantidadTecleada.isEmpty() ? QStringLiteral("0") : cantidadTecleada;
    const double cantidad = text::StrToFloat(tecleado);
    const double owed = std::abs(adeudo);
    // With -250 owed, 250.00 passes and 250.01 is refused, unless the setting is "1", which lets a
    // larger amount through.
    if (LeerAjuste(QLatin1String(AjustePagoNoExacto)) != QLatin1String("1") && DosDecimales(cantidad) > DosDecimales(owed)) {
        ui::ShowMessage(QStringLiteral("No puedes cobrar una cantidad mayor al total con tarjeta!"));
        return std::nullopt;
    }
    const bool nadaTecleado = cantidadTecleada.isEmpty();
    if (via == TViaDeCobro::Terminal)
        return CobrarEnTerminal(boton, nadaTecleado ? owed : cantidad);
    if (text::Trim(LeerAjuste(QLatin1String(AjusteTerminalPasarela))).isEmpty()
        && text::Trim(LeerContrasena(QLatin1String(AjusteContrasenaPasarela))).isEmpty()) {
        ui::ShowMessage(QStringLiteral("No se tienen capturados los datos de acceso de su terminal de cobro bancaria, "
                                       "favor de configurar correctamente, gracias!"));
        return std::nullopt;
    }
    // The gateway receives the amount as text, just as it was typed; only the whole debt is
    // formatted here.
    return CobrarEnPasarela(nadaTecleado ? text::FloatToStr(owed) : cantidadTecleada);
}

TAjustesConector TCobroConTarjeta::AjustesConector() const
{
    // The station's settings are read again for each operation, so a change applies to the next
    // one; the two pauses come from this object instead.
    TAjustesConector a = TAjustesConector::DeLaEstacion();
    a.PasoMs = pasoConector_;
    a.PasoComandoMs = pasoComando_;
    return a;
}

std::optional<TPagoConTarjeta> TCobroConTarjeta::CobrarEnTerminal(TBotonTarjeta boton, double cantidad)
{
    CobroEnCurso guarda(enCurso_);
    TVentaEVO venta;
    {
        // The inner block ends the wait window before any of the messages below opens.
        EsperaVisible espera(espera_, TituloEspera, QStringLiteral("Enviando Pago..."));
        try {
            // Send and read errors do not reach this catch: Venta() keeps them and tells how far
            // the sale went through Estado.
            venta = TConectorEVO(AjustesConector()).Venta(cantidad);
        } catch (const std::exception&) {
            espera.Ocultar();
            ui::ShowMessage(SinConexion);
            return std::nullopt;
        }
    }
    // A sale that never connected has no frames, and the last exchange shown stays in place.
    if (!venta.Tramas.isEmpty())
        tmpTramasEVO_ = venta.Tramas;
    const TResultadoEVO& r = venta.Resultado;
    // Both conditions are needed. Venta() confirms a declined sale too, so Contestada alone can
    // come with a declined result, which must not become a payment.
    if (venta.Estado == TEstadoVentaEVO::Contestada && r.Aprobado()) {
        TPagoConTarjeta pago;
        pago.Debito = boton == TBotonTarjeta::Debito;
        pago.ImporteTexto = r.trn_amount;
        text::TryStrToFloat(r.trn_amount, pago.Importe);
        pago.Referencia = r.trn_id;
        pago.Cuenta = r.trn_aco_id.right(4);
        // Each approved payment replaces the voucher and the last trn_id, while the list keeps all
        // of them in the order charged, for the later reversals.
        mensajeEVO_ = VoucherVentaEVO(r);
        datosEVO_ = r.trn_id;
        transacciones_ << r.trn_id;
        return pago;
    }
    if (venta.Estado == TEstadoVentaEVO::ConfirmacionRechazada)
        ui::ShowMessage(QStringLiteral("Error al tratar de confirmar la transacción, no se aplico el cobro"));
    if (venta.Estado == TEstadoVentaEVO::ConfirmacionPendiente) {
        // The requested amount goes in first, then the terminal's own trn_amount is read over it,
        // as that is what the card may have been charged.
        TCobroPendiente pendiente{QStringLiteral("Terminal"), venta.RespuestaVenta.trn_id,
                                  venta.RespuestaVenta.trn_auth_code, cantidad};
        text::TryStrToFloat(venta.RespuestaVenta.trn_amount, pendiente.Importe);
        // Recorded before the cashier is told, since the notice says the charge is already
        // registered.
        RegistrarCobroPendiente(pendiente);
        GuardarLog(QStringLiteral("Cobro pendiente sin confirmación, N. Seguimiento ") + pendiente.Referencia);
        ui::ShowMessage(AvisoDeCobroPendiente(pendiente));
    } else {
        ui::ShowMessage(r.trn_msg_host);
    }
    // The frames are offered after any sale that gave no payment, and they go through
    // EnmascararTrama() before being shown.
    if (ui::MessageDlg(QStringLiteral("Deseas ver las tramas de envío y recepción?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        ui::ShowMessage(EnmascararTrama(tmpTramasEVO_));
    return std::nullopt;
}

std::optional<TPagoConTarjeta> TCobroConTarjeta::CobrarEnPasarela(const QString& importeTexto)
{
    CobroEnCurso guarda(enCurso_);
    EsperaVisible espera(espera_, TituloEspera, QStringLiteral("Enviando Pago..."));
    TAjustesPasarela ajustes = TAjustesPasarela::DeLaEstacion();
    ajustes.Conexion = conexion_;
    TPasarelaTarjetas pasarela(ajustes, tiempos_);
    TResultadoPagoTarjeta resultado;
    // ResultadoPago() writes the real outcome here; the branches below depend on it, and only what
    // is neither pending nor rejected goes on to become a payment.
    TFinConsulta fin = TFinConsulta::Rechazado;
    QMap<QString, QString> documento;
    QString referencia;
    QString solicitud;
    try {
        auto tomada = TReferenciaPasarela::Tomar(ajustes.Terminal, core::Sesion().IdEmpresa);
        referencia = tomada.Texto();
        try {
            solicitud = pasarela.EnviarPago(QStringLiteral("00"), ajustes.Terminal, importeTexto, referencia);
        } catch (...) {
            // The request could not be sent, so the reference is given back before the outer catch
            // shows the message. Once EnviarPago() has returned, the reference belongs to that
            // request and is kept.
            tomada.Devolver();
            throw;
        }
        espera.Estado(QStringLiteral("Esperando respuesta de servidor..."));
        // A pause before the first query for the result; the event loop keeps running but takes no
        // user input.
        EsperarSinEntradas(tiempos_.AntesDelResultadoMs);
        resultado = pasarela.ResultadoPago(solicitud, &fin, &documento);
    } catch (const std::exception&) {
        espera.Ocultar();
        ui::ShowMessage(SinConexion);
        return std::nullopt;
    }
    espera.Ocultar();
    if (fin == TFinConsulta::Pendiente) {
        ui::ShowMessage(QStringLiteral("Problema de Comunicación!"));
        TCobroPendiente pendiente{QStringLiteral("Pasarela"), referencia, solicitud, 0};
        // The amount requested is recorded, as a charge without a final answer has no amount from
        // the gateway to rely on.
        text::TryStrToFloat(importeTexto, pendiente.Importe);
        RegistrarCobroPendiente(pendiente);
        ui::ShowMessage(AvisoDeCobroPendiente(pendiente));
        return std::nullopt;
    }
    if (fin == TFinConsulta::Rechazado) {
        ui::ShowMessage(QStringLiteral("Pago no procesado: ") + documento.value(QStringLiteral("causaDenegada"))
                        + u' ' + documento.value(QStringLiteral("statusComentario")));
        return std::nullopt;
    }
    if (!resultado.ImporteLeido) {
        // The card was charged, for an amount the till cannot take as a payment: kept pending,
        // so that nobody charges it again before the bank says what it took.
        TCobroPendiente pendiente{QStringLiteral("Pasarela"), referencia, solicitud, 0};
        text::TryStrToFloat(importeTexto, pendiente.Importe);
        RegistrarCobroPendiente(pendiente);
        ui::ShowMessage(QStringLiteral("El servidor de pagos aprobó el cobro con tarjeta (referencia %1), pero su importe "
                                       "\"%2\" no se pudo leer. Quedó registrado como cobro pendiente; verifícalo con el "
                                       "banco antes de volver a cobrarlo, gracias!")
                            .arg(referencia, resultado.ImporteTexto));
        return std::nullopt;
    }
    TPagoConTarjeta pago;
    // The gateway's answer decides between debit and credit, not the button pressed: "2" is debit
    // and anything else is credit.
    pago.Debito = resultado.Descripcion == QLatin1String("2");
    pago.Importe = resultado.Importe;
    pago.ImporteTexto = text::FloatToStr(resultado.Importe);
    pago.Referencia = resultado.Referencia;
    pago.Cuenta = resultado.Tarjeta.right(5);
    return pago;
}

QStringList TCobroConTarjeta::LineasVoucher() const
{
    // Splitting an empty text would give a list with one empty line, so no voucher is answered
    // with an empty list.
    return mensajeEVO_.isEmpty() ? QStringList() : mensajeEVO_.split(QStringLiteral("\r\n"));
}

void TCobroConTarjeta::Reiniciar()
{
    // Without this, the next sale would still find the voucher and the Ids of the previous one.
    mensajeEVO_.clear();
    datosEVO_.clear();
    transacciones_.clear();
}

void TCobroConTarjeta::GuardarTransacciones(const QSqlDatabase& cnn, int saldo, const QString& datosEVO,
                                            const QStringList& transacciones)
{
    // The header keeps the last one; every other goes beside it.
    for (qsizetype i = 0; i < transacciones.size(); ++i) {
        // Only the last position is compared with the header. For A, B, C with datosEVO C, the
        // rows written are A and B; if datosEVO were something else, all three would be written.
        if (i == transacciones.size() - 1 && transacciones.at(i) == datosEVO)
            break;
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosTransaccionesEVO (Saldo, TrnId) VALUES (:saldo, :trn)"),
                 {{QStringLiteral("saldo"), saldo}, {QStringLiteral("trn"), transacciones.at(i)}});
    }
}

QStringList TCobroConTarjeta::TransaccionesDeLaNota(const QSqlDatabase& cnn, int saldo, const QString& datosEVO)
{
    // The header's Id comes first and the rest follow in the order they were inserted: C, A, B for
    // a note charged as A, B, C.
    QStringList trns;
    if (!datosEVO.isEmpty())
        trns << datosEVO;
    auto q = db::exec(cnn, QStringLiteral("SELECT TrnId FROM Tbl_App_SaldosTransaccionesEVO WHERE Saldo = :saldo ORDER BY Id"),
                      {{QStringLiteral("saldo"), saldo}});
    while (q.next())
        trns << q.value(0).toString();
    return trns;
}

TResultadoEVO TCobroConTarjeta::CancelarEnTerminal(const QString& trnId, const std::function<void(const QString&)>& traza)
{
    // The flag is shared with the charges, so Cobrar() does nothing while a reversal runs.
    CobroEnCurso guarda(enCurso_);
    EsperaVisible espera(espera_, QStringLiteral("Cancelación Pago Tarjeta de Crédito/Débito"),
                         QStringLiteral("Enviando Cancelación..."));
    // Comando() calls the trace without checking it, and calling an empty std::function throws, so
    // a missing one is replaced by one that does nothing.
    const QString respuesta =
        TConectorEVO(AjustesConector()).Comando(TramaCancelacion(trnId), traza ? traza : [](const QString&) {});
    return LeerRespuestaEVO(respuesta);
}

} // namespace zant::cards
