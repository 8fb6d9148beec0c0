/*
 * Checks the text frames exchanged with the EVO card connector: the commands sent, the answers
 * read back, the vouchers printed from them and the masking of sensitive fields. The command tests
 * compare whole frames, so field order, number format and length prefix are all fixed. Aprobada
 * builds one approved answer, and the voucher test varies only its input mode and trn_fe to see
 * which lines change. No test here keeps state or needs a connector.
 */
#include "cards/TramasEVO.h"

#include <gtest/gtest.h>

using namespace zant::cards;

TEST(TramasEVO, EveryCommandCarriesTheLengthOfTheWholeFrame)
{
    // The four leading digits count themselves too. For CONFIRM the body "|dcs_form=CONFIRM" has
    // 17 characters, and 17 + 4 gives 0021. Amounts carry two decimals with half a cent rounded
    // up, so 0.005 goes out as 0.01.
    const struct
    {
        QString trama;
        QString esperada;
    } casos[] = {
        {TramaVenta(100), "0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00"},
        {TramaVenta(1234.5), "0057|dcs_form=T060S000|trn_cur_id1=484|trn_amount=1234.50"},
        {TramaVenta(0.005), "0054|dcs_form=T060S000|trn_cur_id1=484|trn_amount=0.01"},
        {TramaConfirmacion(), "0021|dcs_form=CONFIRM"},
        {TramaMostrarConfiguracion(), "0022|dcs_form=SHOWCONF"},
        {TramaInicializarLlaves(), "0020|dcs_form=INIKEY"},
        {TramaCancelacion("123456"), "0057|dcs_form=T120S000|trn_cur_id1=484|trn_orig_id=123456"},
    };
    // The second check works out the length from the frame itself, so a miscounted expected text
    // cannot hide a wrong prefix.
    for (const auto& c : casos) {
        EXPECT_EQ(c.trama, c.esperada);
        EXPECT_EQ(c.trama.left(4).toInt(), c.trama.size()) << c.trama.toStdString();
    }
}

TEST(TramasEVO, ConfigurationFrameSendsTheBoxesInTheConnectorsOrder)
{
    // Each box has its own value, so two swapped fields would show in the comparison.
    TConfiguracionConector c;
    c.Host = "evo.host";
    c.Timeout = "60";
    c.NegocioPesos = "M1";
    c.TerminalPesos = "T1";
    c.NegocioDolares = "M2";
    c.TerminalDolares = "T2";
    c.PuertoCOM = "3";
    c.SocketIP = "127.0.0.1";
    c.SocketPort = "6000";
    c.HttpAddress = "http://x";
    c.HttpPort = "80";
    c.PwdCertificado = "s3cr3t";
    c.Compania = "Mi Tienda SA";
    c.TLV = true;
    // Two values change on the way: port "3" is sent as COM3 and the TLV flag as 1.
    const QString cuerpo = "|dcs_form=UPDATECONF|HOST=evo.host|TIMEOUT=60|mer_id=M1|ter_id=T1|merUSD_id=M2|terUSD_id=T2"
                           "|puertoCom=COM3|socketIp=127.0.0.1|socketPort=6000|http_address=http://x|http_port=80"
                           "|PwdCertificado=s3cr3t|Hab_TLV=1|Company=Mi Tienda SA";
    EXPECT_EQ(TramaActualizarConfiguracion(c), QStringLiteral("%1").arg(cuerpo.size() + 4, 4, 10, QChar('0')) + cuerpo);
    EXPECT_TRUE(ValoresNoValidos(c).isEmpty());

    // The bar separates fields, so this company name would add a second socketPort to the frame.
    // ValoresNoValidos must name the box as the user sees it.
    c.Compania = "Mi Tienda|socketPort=1";
    EXPECT_EQ(ValoresNoValidos(c),
              "El campo \"Compañía\" no puede llevar el carácter \"|\", corrígelo por favor, gracias!");
}

TEST(TramasEVO, AnswerFieldsAreFoundWhateverStandsBeforeTheMarker)
{
    // The pairs are chosen to trip a simple parser: a name in capitals, values with spaces, and a
    // cryptogram that holds '=' itself.
    const QString pares = "trn_internal_respcode=-1&trn_msg_host=APROBADA EN LINEA&TRN_ID=123456"
                          "&mer_legend1=ABARROTES LA ESQUINA&trn_emv_cryptogram=AB=CD==&trn_amount=100.00";
    const struct
    {
        const char* caso;
        QString respuesta;
    } casos[] = {{"nothing before", "|Respuesta=" + pares},
                 {"a length before", "0123|Respuesta=" + pares},
                 {"an echo before", "0056|dcs_form=T060S000|Respuesta=" + pares}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TResultadoEVO r = LeerRespuestaEVO(c.respuesta);
        EXPECT_TRUE(r.Aprobado());
        EXPECT_EQ(r.trn_msg_host, "APROBADA EN LINEA");
        EXPECT_EQ(r.trn_id, "123456") << "names ignore letter case";
        EXPECT_EQ(r.mer_legend1, "ABARROTES LA ESQUINA") << "a value with spaces stays whole";
        EXPECT_EQ(r.trn_emv_cryptogram, "AB=CD==") << "the value runs from the first '='";
        EXPECT_EQ(r.trn_amount, "100.00");
        EXPECT_TRUE(r.trn_auth_code.isEmpty()) << "a missing field reads empty";
    }
    // An empty answer counts as Vacio. A filled one is approved on code -1, and 05 is not.
    EXPECT_TRUE(LeerRespuestaEVO(QString()).Vacio());
    EXPECT_FALSE(LeerRespuestaEVO("|Respuesta=trn_internal_respcode=05&trn_msg_host=DECLINADA").Aprobado());
}

namespace {

// modo goes to trn_input_mode and fe to trn_fe, the two values the voucher tests vary. The date
// ends in a space, yet the voucher line must show just one space before the hour.
TResultadoEVO Aprobada(const QString& modo, const QString& fe = "0")
{
    TResultadoEVO r;
    r.trn_internal_respcode = "-1";
    r.mer_legend1 = "TIENDA";
    r.mer_legend2 = "CALLE 1";
    r.mer_legend3 = "CDMX";
    r.trn_external_mer_id = "7654321";
    r.trn_external_ter_id = "12345678";
    r.trn_host_date = "16/12/2026 ";
    r.trn_host_hour = "10:11:12";
    r.trn_label = "VISA CREDITO";
    r.trn_aprnam = "VISA";
    r.trn_emv_cryptogram = "A1B2";
    r.trn_AID = "A0000000031010";
    r.trn_pro_name = "VISA";
    r.trn_input_mode = modo;
    r.trn_fii = "FII01";
    r.trn_aco_id = "4152313412345678";
    r.trn_auth_code = "654321";
    r.trn_id = "100201";
    r.trn_amount = "100.00";
    r.trn_fe = fe;
    r.trn_internal_ter_id = "SIM00001";
    return r;
}

} // namespace

TEST(TramasEVO, SaleVoucherLinesByHowTheCardWasRead)
{
    // The size is asserted first because the checks below read lines by fixed index.
    const QStringList chip = VoucherVentaEVO(Aprobada("1")).split("\r\n");
    ASSERT_EQ(chip.size(), 30);
    EXPECT_EQ(chip.mid(0, 9), (QStringList{"SERVICIOS DE PAGO", "Operado por EVO Payments International", "TIENDA",
                                           "CALLE 1", "CDMX", "NEGOCIO 7654321", "TERMINAL 7V 12345678",
                                           "16/12/2026 10:11:12", "VENTA"}));
    EXPECT_EQ(chip[14], "************5678");
    EXPECT_EQ(chip[15], "AUT: 654321");
    EXPECT_EQ(chip[16], "N. Seguimiento: 100201");
    EXPECT_EQ(chip[17], "MONTO $ 100.00");
    EXPECT_EQ(chip[19], "FIRMA :__________________");
    EXPECT_EQ(chip.last(), "instituciones bancarias");
    EXPECT_FALSE(VoucherVentaEVO(Aprobada("1")).endsWith("\r\n"));

    // Contactless adds one line above the card number, which moves from index 14 to 15 and makes
    // 31 lines in all.
    const QStringList sinContacto = VoucherVentaEVO(Aprobada("5")).split("\r\n");
    ASSERT_EQ(sinContacto.size(), 31);
    EXPECT_EQ(sinContacto.filter("FII:"),
              (QStringList{"FII: FII01 @ctls", "FII: FII01 @ctls AUTORIZADO SIN FIRMA"}));
    EXPECT_EQ(sinContacto[15], "************5678");

    // With input mode 7, trn_fe decides between the electronic signature text and the line to sign
    // on. The line breaks on both sides make the match cover a whole line.
    EXPECT_TRUE(VoucherVentaEVO(Aprobada("7", "1")).contains("\r\nAUTORIZADO CON FIRMA ELECTRÓNICA\r\n"));
    EXPECT_TRUE(VoucherVentaEVO(Aprobada("7", "0")).contains("\r\nFIRMA :__________________\r\n"));

    // A cancellation has its own title at index 8 and leaves FII01 out of its FII lines, though
    // the answer carries it.
    const QStringList cancelacion = VoucherCancelacionEVO(Aprobada("5")).split("\r\n");
    EXPECT_EQ(cancelacion[8], "CANCELACIÓN");
    EXPECT_EQ(cancelacion.filter("FII:"), (QStringList{"FII: @ctls", "FII: @ctls AUTORIZADO SIN FIRMA"}));
}

TEST(TramasEVO, MaskingKeepsTheLastFourDigitsAndHidesTheHolderAndPassword)
{
    // A 16-digit card becomes 12 asterisks and its last four digits, while a value of just four
    // digits stays as it is. Holder and password become four asterisks whatever their length, so
    // the length is not revealed. Both separators, '&' in answers and '|' in commands, must end a
    // masked value.
    const struct
    {
        QString texto;
        QString enmascarado;
    } casos[] = {
        {"0000|Respuesta=trn_aco_id=4152313412345678&trn_cardholder_name=JUAN PEREZ&trn_id=1",
         "0000|Respuesta=trn_aco_id=************5678&trn_cardholder_name=****&trn_id=1"},
        {"|Respuesta=trn_id=1&TRN_ACO_ID=5678", "|Respuesta=trn_id=1&TRN_ACO_ID=5678"},
        {"|HOST=h|PwdCertificado=s3cr3t|Hab_TLV=1", "|HOST=h|PwdCertificado=****|Hab_TLV=1"},
        {"0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00",
         "0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EnmascararTrama(c.texto), c.enmascarado);
}
