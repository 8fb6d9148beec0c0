/*
 * Builds the length-prefixed text frames for the card-terminal connector and turns its answer text
 * into a TResultadoEVO, from which the vouchers are composed. CamposEVO ties field names to
 * members, so reading an answer and testing a record for emptiness walk the same table. Settings
 * values have to pass ValoresNoValidos before the configuration frame is built, because the frame
 * builder joins them unchecked. EnmascararTrama works on the raw text of frames and answers alike,
 * without parsing them into a record.
 */
#include "cards/TramasEVO.h"

#include "platform/text/Delphi.h"

#include <QRegularExpression>

namespace zant::cards {

// #n turns the member's name into the text looked up in the answer, so renaming a member of
// TResultadoEVO also changes the field name that is recognised.
#define ZANT_CAMPO_EVO(n) TCampoEVO{#n, &TResultadoEVO::n}
// A new field needs its member, its entry here and a larger array size. Too many entries fail to
// compile, but too few leave trailing entries with null pointers, which Vacio and LeerRespuestaEVO
// would then use.
const std::array<TCampoEVO, 34> CamposEVO{
    ZANT_CAMPO_EVO(trn_internal_respcode), ZANT_CAMPO_EVO(trn_msg_host), ZANT_CAMPO_EVO(trn_reauths),
    ZANT_CAMPO_EVO(trn_id), ZANT_CAMPO_EVO(trn_internal_ter_id), ZANT_CAMPO_EVO(trn_key),
    ZANT_CAMPO_EVO(trn_external_mer_id), ZANT_CAMPO_EVO(trn_external_ter_id), ZANT_CAMPO_EVO(trn_pro_id),
    ZANT_CAMPO_EVO(trn_amount), ZANT_CAMPO_EVO(trn_tip_amount), ZANT_CAMPO_EVO(trn_cashback_amount),
    ZANT_CAMPO_EVO(trn_auth_code), ZANT_CAMPO_EVO(trn_aco_id), ZANT_CAMPO_EVO(trn_pro_name),
    ZANT_CAMPO_EVO(trn_qty_pay), ZANT_CAMPO_EVO(trn_bat_number_external), ZANT_CAMPO_EVO(trn_cardholder_name),
    ZANT_CAMPO_EVO(trn_host_date), ZANT_CAMPO_EVO(trn_host_hour), ZANT_CAMPO_EVO(trn_fechaTrans),
    ZANT_CAMPO_EVO(trn_input_mode), ZANT_CAMPO_EVO(mer_legend1), ZANT_CAMPO_EVO(mer_legend2),
    ZANT_CAMPO_EVO(mer_legend3), ZANT_CAMPO_EVO(trn_pre_type), ZANT_CAMPO_EVO(trn_cur_id1),
    ZANT_CAMPO_EVO(trn_label), ZANT_CAMPO_EVO(trn_emv_cryptogram), ZANT_CAMPO_EVO(trn_aprnam),
    ZANT_CAMPO_EVO(trn_fe), ZANT_CAMPO_EVO(trn_AID), ZANT_CAMPO_EVO(trn_assembly), ZANT_CAMPO_EVO(trn_fii)};
#undef ZANT_CAMPO_EVO

namespace {

const QString Marcador = QStringLiteral("|Respuesta=");

// A text of four characters or fewer comes back whole, as right() does not pad.
QString UltimosCuatro(const QString& cuenta)
{
    return cuenta.right(4);
}

// The voucher lines shared by a sale and its reversal; they differ in the operation's name and
// in the contactless lines.
QString Voucher(const TResultadoEVO& r, const QString& operacion, const QString& lineaSinContacto,
                const QString& firmaSinContacto)
{
    // Input mode "5" is the contactless case: it adds a line above the card number and replaces
    // the signature line further down.
    const bool sinContacto = r.trn_input_mode == QLatin1String("5");
    // A field the answer did not carry still takes its line, blank or as a bare label, so the
    // layout does not shift.
    QStringList l{QStringLiteral("SERVICIOS DE PAGO"),
                  QStringLiteral("Operado por EVO Payments International"),
                  r.mer_legend1,
                  r.mer_legend2,
                  r.mer_legend3,
                  QStringLiteral("NEGOCIO ") + r.trn_external_mer_id,
                  QStringLiteral("TERMINAL 7V ") + r.trn_external_ter_id,
                  r.trn_host_date + r.trn_host_hour,
                  operacion,
                  QStringLiteral("Alabel: ") + r.trn_label,
                  QStringLiteral("Aprnam: ") + r.trn_aprnam,
                  QStringLiteral("ARQC: ") + r.trn_emv_cryptogram,
                  QStringLiteral("AID: ") + r.trn_AID,
                  r.trn_pro_name};
    if (sinContacto)
        l << lineaSinContacto;
    l << QStringLiteral("************") + UltimosCuatro(r.trn_aco_id) << QStringLiteral("AUT: ") + r.trn_auth_code
      << QStringLiteral("N. Seguimiento: ") + r.trn_id << QStringLiteral("MONTO $ ") + r.trn_amount
      << QStringLiteral("COMPRA NORMAL");
    // One of three endings: the contactless text, the electronic signature for mode "7" with
    // trn_fe "1", or a line to sign on. Mode "7" with another trn_fe therefore still asks for a
    // signature on paper.
    if (sinContacto)
        l << firmaSinContacto;
    else if (r.trn_input_mode == QLatin1String("7") && r.trn_fe == QLatin1String("1"))
        l << QStringLiteral("AUTORIZADO CON FIRMA ELECTRÓNICA");
    else
        l << QStringLiteral("FIRMA :__________________");
    l << r.trn_internal_ter_id << QStringLiteral("________________________")
      << QStringLiteral("CUBRIRE INCONDICIONALMENTE") << QStringLiteral("EL TOTAL DE ESTE PAGARE A")
      << QStringLiteral("LA ORDEN DEL EMISOR SEGUN") << QStringLiteral("CONTRATO DE DONDE DERIVA")
      << QStringLiteral("ESTA TARJETA Y DICHO") << QStringLiteral("PAGARE.")
      << QStringLiteral("Negociable únicamente con") << QStringLiteral("instituciones bancarias");
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

bool TResultadoEVO::Vacio() const
{
    for (const auto& c : CamposEVO)
        if (!(this->*c.campo).isEmpty())
            return false;
    return true;
}

// The 4 added is the prefix's own width: "|dcs_form=CONFIRM" has 17 characters, so the frame is
// "0021|dcs_form=CONFIRM". The width pads but does not cut, so 9996 characters of fields would
// give a five-digit prefix. The fields are appended after arg() has run, which leaves a "%1"
// inside a value as it is.
QString TramaConLongitud(const QString& campos)
{
    return QStringLiteral("%1").arg(campos.size() + 4, 4, 10, QLatin1Char('0')) + campos;
}

// With the amount written as 150.00 the fields take 52 characters and the prefix reads 0056.
QString TramaVenta(double cantidad)
{
    return TramaConLongitud(QStringLiteral("|dcs_form=T060S000|trn_cur_id1=484|trn_amount=")
                            + text::FormatFloat(QStringLiteral("0.00"), cantidad));
}

QString TramaConfirmacion()
{
    return TramaConLongitud(QStringLiteral("|dcs_form=CONFIRM"));
}

// The id is joined as given, so it must not contain a "|".
QString TramaCancelacion(const QString& trnId)
{
    return TramaConLongitud(QStringLiteral("|dcs_form=T120S000|trn_cur_id1=484|trn_orig_id=") + trnId);
}

QString TramaMostrarConfiguracion()
{
    return TramaConLongitud(QStringLiteral("|dcs_form=SHOWCONF"));
}

QString TramaInicializarLlaves()
{
    return TramaConLongitud(QStringLiteral("|dcs_form=INIKEY"));
}

// Reports the first offending value, one per call; empty values pass. TLV is not in the list
// because it is a bool, sent as 1 or 0. A new text value of the configuration must be added both
// here and to the UPDATECONF frame.
QString ValoresNoValidos(const TConfiguracionConector& c)
{
    const std::pair<const char*, const QString*> valores[] = {
        {"Host", &c.Host},
        {"Timeout", &c.Timeout},
        {"Negocio Pesos(484)", &c.NegocioPesos},
        {"Terminal Pesos(484)", &c.TerminalPesos},
        {"Negocio Dólares(840)", &c.NegocioDolares},
        {"Terminal Dólares(840)", &c.TerminalDolares},
        {"Puerto COM", &c.PuertoCOM},
        {"Socket IP", &c.SocketIP},
        {"Socket Port", &c.SocketPort},
        {"HTTP Address", &c.HttpAddress},
        {"HTTP Port", &c.HttpPort},
        {"Contraseña", &c.PwdCertificado},
        {"Compañía", &c.Compania}};
    for (const auto& [nombre, valor] : valores)
        if (valor->contains(u'|'))
            return QStringLiteral("El campo \"%1\" no puede llevar el carácter \"|\", corrígelo por favor, gracias!")
                .arg(QString::fromUtf8(nombre));
    return {};
}

// PuertoCOM holds just what follows "COM": "3" is sent as "puertoCom=COM3". An empty value is sent
// as an empty field, not left out.
QString TramaActualizarConfiguracion(const TConfiguracionConector& c)
{
    return TramaConLongitud(QStringLiteral("|dcs_form=UPDATECONF|HOST=") + c.Host + QStringLiteral("|TIMEOUT=")
                            + c.Timeout + QStringLiteral("|mer_id=") + c.NegocioPesos + QStringLiteral("|ter_id=")
                            + c.TerminalPesos + QStringLiteral("|merUSD_id=") + c.NegocioDolares
                            + QStringLiteral("|terUSD_id=") + c.TerminalDolares + QStringLiteral("|puertoCom=COM")
                            + c.PuertoCOM + QStringLiteral("|socketIp=") + c.SocketIP + QStringLiteral("|socketPort=")
                            + c.SocketPort + QStringLiteral("|http_address=") + c.HttpAddress
                            + QStringLiteral("|http_port=") + c.HttpPort + QStringLiteral("|PwdCertificado=")
                            + c.PwdCertificado + QStringLiteral("|Hab_TLV=") + (c.TLV ? u'1' : u'0')
                            + QStringLiteral("|Company=") + c.Compania);
}

// Splits at "&" and then at the first "=" of a piece, so
// "0040|Respuesta=trn_id=55&trn_auth_code=A=1" gives "55" and "A=1". Without the marker the text
// is read from its start. Unknown names are skipped, and an empty text yields a record for which
// Vacio is true.
TResultadoEVO LeerRespuestaEVO(const QString& respuesta)
{
    const qsizetype marcador = respuesta.indexOf(Marcador);
    const QString pares = marcador < 0 ? respuesta : respuesta.mid(marcador + Marcador.size());
    TResultadoEVO r;
    for (const QString& pieza : pares.split(u'&')) {
        const qsizetype igual = pieza.indexOf(u'=');
        const QString nombre = igual < 0 ? pieza : pieza.left(igual);
        for (const auto& c : CamposEVO)
            // The first piece of a name wins, as a lookup by name finds the first.
            if (nombre.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0) {
                // The test is on the stored value, so after "trn_id=" with nothing behind it a
                // later "trn_id=55" still fills the field.
                if ((r.*c.campo).isEmpty())
                    r.*c.campo = igual < 0 ? QString() : pieza.mid(igual + 1);
                break;
            }
    }
    return r;
}

QString VoucherVentaEVO(const TResultadoEVO& r)
{
    const QString fii = QStringLiteral("FII: ") + r.trn_fii + QStringLiteral(" @ctls");
    return Voucher(r, QStringLiteral("VENTA"), fii, fii + QStringLiteral(" AUTORIZADO SIN FIRMA"));
}

// The contactless lines are fixed texts here; unlike the sale's, they do not carry trn_fii.
QString VoucherCancelacionEVO(const TResultadoEVO& r)
{
    return Voucher(r, QStringLiteral("CANCELACIÓN"), QStringLiteral("FII: @ctls"),
                   QStringLiteral("FII: @ctls AUTORIZADO SIN FIRMA"));
}

QString EnmascararTrama(const QString& texto)
{
    // A value ends at "&" in an answer, at "|" in a frame, or at a line break, so one pattern
    // serves both kinds of text.
    static const QRegularExpression cuenta(QStringLiteral("(trn_aco_id=)([^&|\\r\\n]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression oculto(
        QStringLiteral("((?:trn_cardholder_name|PwdCertificado)=)([^&|\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString salida;
    qsizetype desde = 0;
    for (auto it = cuenta.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const QString valor = m.captured(2);
        // Sixteen digits ending in 3456 become twelve stars and 3456. The lower bound of zero
        // keeps the star count from going negative for values shorter than four characters.
        const qsizetype ocultos = std::max<qsizetype>(0, valor.size() - 4);
        salida += texto.mid(desde, m.capturedStart(2) - desde) + QString(ocultos, u'*') + valor.right(4);
        desde = m.capturedEnd(2);
    }
    salida += texto.mid(desde);
    // Name and password become four stars whatever their length, so the length does not show
    // either.
    return salida.replace(oculto, QStringLiteral("\\1****"));
}

} // namespace zant::cards
