#pragma once

// The text frames of the card-terminal connector and the reading of its answers. No socket here:
// the exchange is ConectorEVO's.

#include <QString>
#include <QStringList>

#include <array>

namespace zant::cards {

// The connector's answer, one text per field, in the connector's order. A field the answer did
// not carry is empty; a record of empty fields stands for "no answer".
struct TResultadoEVO
{
    QString trn_internal_respcode, trn_msg_host, trn_reauths, trn_id, trn_internal_ter_id, trn_key,
        trn_external_mer_id, trn_external_ter_id, trn_pro_id, trn_amount, trn_tip_amount,
        trn_cashback_amount, trn_auth_code, trn_aco_id, trn_pro_name, trn_qty_pay,
        trn_bat_number_external, trn_cardholder_name, trn_host_date, trn_host_hour, trn_fechaTrans,
        trn_input_mode, mer_legend1, mer_legend2, mer_legend3, trn_pre_type, trn_cur_id1, trn_label,
        trn_emv_cryptogram, trn_aprnam, trn_fe, trn_AID, trn_assembly, trn_fii;

    // "-1" is the connector's approval.
    bool Aprobado() const { return trn_internal_respcode == QLatin1String("-1"); }
    bool Vacio() const;
};

// The field names in the record's order, with the member each fills.
struct TCampoEVO
{
    const char* nombre;
    QString TResultadoEVO::*campo;
};
extern const std::array<TCampoEVO, 34> CamposEVO;

// A frame: its fields after the four-digit length, which counts the whole frame, prefix included.
QString TramaConLongitud(const QString& campos);

QString TramaVenta(double cantidad);
QString TramaConfirmacion();
QString TramaCancelacion(const QString& trnId);
QString TramaMostrarConfiguracion();
QString TramaInicializarLlaves();

// The values of the connector's configuration, as the settings screen's boxes hold them.
struct TConfiguracionConector
{
    QString Host, Timeout, NegocioPesos, TerminalPesos, NegocioDolares, TerminalDolares, PuertoCOM,
        SocketIP, SocketPort, HttpAddress, HttpPort, PwdCertificado, Compania;
    bool TLV = false;
};

// Empty when every value can go into a frame, else the message for the user: a "|" in a value
// would start a field of its own in the connector's reading.
QString ValoresNoValidos(const TConfiguracionConector& conf);
// The UPDATECONF frame. The values must have passed ValoresNoValidos.
QString TramaActualizarConfiguracion(const TConfiguracionConector& conf);

// The answer's fields by name. Whatever stands before the marker "|Respuesta=" (a length, a
// command echo) is the connector's framing, not part of the first field's name.
TResultadoEVO LeerRespuestaEVO(const QString& respuesta);

// The voucher of an approved sale and of a reversal, lines joined by CR LF, no break at the end.
QString VoucherVentaEVO(const TResultadoEVO& r);
QString VoucherCancelacionEVO(const TResultadoEVO& r);

// A frame or answer as it may be written to the log or shown: the card account keeps only its
// last four digits, the cardholder's name and the certificate password are hidden.
QString EnmascararTrama(const QString& texto);

} // namespace zant::cards
