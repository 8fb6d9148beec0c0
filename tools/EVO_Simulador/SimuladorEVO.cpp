/*
 * Answers the card terminal's frames from memory. Responder checks a frame's length, reads its
 * fields with CamposDeTrama and picks the answer by dcs_form; Respuesta wraps the pairs in the
 * connector's framing. Sales, reversals and configuration share state under one mutex: a sale must
 * be approved before its number can be reversed, and the last UPDATECONF supplies the merchant and
 * terminal numbers of later approvals.
 */
#include "SimuladorEVO.h"

#include <QDateTime>
#include <QStringList>

namespace zant::simulador {

QMap<QString, QString> CamposDeTrama(const QString& trama)
{
    QMap<QString, QString> campos;
    // The first four characters are the length: "0020dcs_form=CONFIRM" gives dcs_form = CONFIRM.
    // Empty pieces between bars are skipped.
    const QStringList piezas = trama.mid(4).split(u'|', Qt::SkipEmptyParts);
    for (const QString& pieza : piezas) {
        const qsizetype igual = pieza.indexOf(u'=');
        // Only the first "=" divides, so a value may contain others. A piece without one becomes a
        // name with an empty value, and a repeated name keeps its last value.
        campos.insert(igual < 0 ? pieza : pieza.left(igual), igual < 0 ? QString() : pieza.mid(igual + 1));
    }
    return campos;
}

QString TSimuladorEVO::Respuesta(const QString& pares) const
{
    // With the default prefix an answer starts "0000|Respuesta=". Its pairs are joined with "&",
    // whereas the fields of a request are divided by "|".
    return opciones_.Prefijo + QStringLiteral("|Respuesta=") + pares;
}

QMap<QString, QString> TSimuladorEVO::Configuracion() const
{
    std::lock_guard bloqueo(mutex_);
    return configuracion_;
}

std::optional<QByteArray> TSimuladorEVO::Responder(const QByteArray& bytes)
{
    // Held for the whole answer, so that the number, the approved sales and the configuration
    // change together.
    std::lock_guard bloqueo(mutex_);
    const QString trama = QString::fromLatin1(bytes);
    const auto campos = CamposDeTrama(trama);
    const QString comando = campos.value(QStringLiteral("dcs_form"));
    bool esNumero = false;
    // The length counts its own four digits. Latin-1 gives one character per byte, so the size of
    // the text is the size of the frame.
    if (trama.left(4).toInt(&esNumero) != trama.size() || !esNumero)
        return Respuesta(QStringLiteral("trn_internal_respcode=99&trn_msg_host=TRAMA INVALIDA")).toLatin1();

    const QDateTime ahora = QDateTime::currentDateTime();
    // Shared by sales and reversals. The authorisation follows from the number: 100201 gives
    // 100000 + 100201 = 200201.
    auto aprobada = [&](const QString& trnId, const QString& importe) {
        QStringList p{QStringLiteral("trn_internal_respcode=-1"),
                      QStringLiteral("trn_msg_host=APROBADA"),
                      QStringLiteral("trn_id=") + trnId,
                      QStringLiteral("trn_internal_ter_id=SIM00001"),
                      QStringLiteral("trn_external_mer_id=") + configuracion_.value(QStringLiteral("mer_id"), QStringLiteral("7654321")),
                      QStringLiteral("trn_external_ter_id=") + configuracion_.value(QStringLiteral("ter_id"), QStringLiteral("12345678")),
                      QStringLiteral("trn_amount=") + importe,
                      QStringLiteral("trn_auth_code=") + QString::number(100000 + trnId.toInt() % 900000),
                      QStringLiteral("trn_aco_id=") + opciones_.Cuenta,
                      QStringLiteral("trn_pro_name=VISA"),
                      QStringLiteral("trn_cardholder_name=") + opciones_.Titular,
                      QStringLiteral("trn_host_date=") + ahora.toString(QStringLiteral("dd/MM/yyyy ")),
                      QStringLiteral("trn_host_hour=") + ahora.toString(QStringLiteral("HH:mm:ss")),
                      QStringLiteral("trn_input_mode=") + opciones_.ModoLectura,
                      QStringLiteral("mer_legend1=TIENDA DE PRUEBA"),
                      QStringLiteral("mer_legend2=AV. SIEMPRE VIVA 123"),
                      QStringLiteral("mer_legend3=CIUDAD DE MEXICO"),
                      QStringLiteral("trn_cur_id1=484"),
                      QStringLiteral("trn_label=VISA CREDITO"),
                      QStringLiteral("trn_emv_cryptogram=A1B2C3D4E5F60708"),
                      QStringLiteral("trn_aprnam=VISA"),
                      QStringLiteral("trn_fe=") + (opciones_.ModoLectura == QLatin1String("7") ? u'1' : u'0'),
                      QStringLiteral("trn_AID=A0000000031010"),
                      QStringLiteral("trn_fii=FII000123")};
        return Respuesta(p.join(u'&'));
    };

    if (comando == QLatin1String("T060S000")) {
        // A silent sale takes no number and is not remembered, so it cannot be reversed later.
        if (!opciones_.ContestaVenta)
            return std::nullopt;
        const QString importe = campos.value(QStringLiteral("trn_amount"));
        // The limit itself is approved: with 10000, a sale of 10000.00 passes and 10000.01 is
        // refused.
        if (importe.toDouble() > opciones_.LimiteAprobacion)
            return Respuesta(QStringLiteral("trn_internal_respcode=05&trn_msg_host=TRANSACCION DECLINADA&trn_amount=")
                             + importe)
                .toLatin1();
        const QString trnId = QString::number(++siguiente_);
        aprobadas_.insert(trnId, importe);
        return aprobada(trnId, importe).toLatin1();
    }
    if (comando == QLatin1String("CONFIRM")) {
        if (!opciones_.ContestaConfirmacion)
            return std::nullopt;
        return Respuesta(QStringLiteral("trn_internal_respcode=") + opciones_.CodigoConfirmacion).toLatin1();
    }
    if (comando == QLatin1String("T120S000")) {
        const QString original = campos.value(QStringLiteral("trn_orig_id"));
        // The reversal answers with the amount it gives back, as its voucher shows it.
        const QString importe = aprobadas_.take(original);
        if (importe.isNull())
            return Respuesta(QStringLiteral("trn_internal_respcode=12&trn_msg_host=TRANSACCION NO ENCONTRADA")).toLatin1();
        return aprobada(original, importe).toLatin1();
    }
    if (comando == QLatin1String("SHOWCONF")) {
        QStringList p{QStringLiteral("trn_internal_respcode=-1")};
        for (auto it = configuracion_.cbegin(); it != configuracion_.cend(); ++it)
            if (it.key() != QLatin1String("dcs_form") && it.key() != QLatin1String("PwdCertificado"))
                p << it.key() + u'=' + it.value();
        return Respuesta(p.join(u'&')).toLatin1();
    }
    if (comando == QLatin1String("INIKEY"))
        return Respuesta(QStringLiteral("trn_internal_respcode=-1&trn_msg_host=LLAVES INICIALIZADAS")).toLatin1();
    if (comando == QLatin1String("UPDATECONF")) {
        // The new fields replace the old ones instead of being merged, so a mer_id or ter_id left
        // out returns to its default in later approvals.
        configuracion_ = campos;
        return Respuesta(QStringLiteral("trn_internal_respcode=-1&trn_msg_host=CONFIGURACION ACTUALIZADA")).toLatin1();
    }
    return Respuesta(QStringLiteral("trn_internal_respcode=99&trn_msg_host=COMANDO DESCONOCIDO")).toLatin1();
}

} // namespace zant::simulador
