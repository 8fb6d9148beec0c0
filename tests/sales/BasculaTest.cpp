/*
 * Checks how a scale's weight is read, from the serial port up to the text rules that turn an
 * answer into a number. The port tests run LeerPesoBascula against a FakeScale, which is given its
 * answer first and records what it was sent and at which speed. The rule tests call the parsing
 * functions directly with text or hex records, without a port. A reading ends in one of three
 * results: a weight, a failure with a message for the cashier, or no reading at all for a model
 * that has none.
 */
#include "sales/Bascula.h"

#include "platform/devices/SerialPort.h"
#include "platform/files/InstallSettings.h"
#include "support/FakeScale.h"
#include "support/TemporaryInstallRoot.h"



#include <gtest/gtest.h>

using namespace zant;
using namespace zant::sales;

namespace {

// A reading ends after its read time-out unless 80 bytes come; a short one keeps the tests quick.
const TTiemposBascula Rapido{1000, 300};

// Settings for the fake scale's port at 9600, N, 8, 1, with the request "P" unless a test gives
// another. The values are positional, so their order must follow the fields of TConfBascula.
TConfBascula Conf(const test::FakeScale& bascula, const QString& modelo, const QString& solicitud = QStringLiteral("P"))
{
    return {QStringLiteral("1"), bascula.portName(), QStringLiteral("9600"), QStringLiteral("N"), QStringLiteral("8"),
            QStringLiteral("1"), solicitud, modelo};
}

struct CasoDeBascula
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as GoogleTest requires.
    const char* nombre;
    const char* modelo;
    QByteArray respuesta;
    ResultadoBascula resultado;
    double peso;
    // Null means that no message is expected. Holding the address means the text is read when the
    // test runs, not when the table of cases is built.
    const QString* mensaje;
};

class Bascula : public ::testing::TestWithParam<CasoDeBascula>
{
};

} // namespace

TEST_P(Bascula, ReadsEachModelsAnswer)
{
    const CasoDeBascula& caso = GetParam();
    test::FakeScale bascula;
    ASSERT_TRUE(bascula.isReady());
    // Must be set before the read, since LeerPesoBascula sends the request and waits for the
    // answer within one call.
    bascula.answerNextRequest(caso.respuesta);
    const TLecturaBascula lectura = LeerPesoBascula(Conf(bascula, QString::fromLatin1(caso.modelo)), Rapido);
    EXPECT_EQ(lectura.Resultado, caso.resultado);
    EXPECT_DOUBLE_EQ(lectura.Peso, caso.peso);
    EXPECT_EQ(lectura.Mensaje, caso.mensaje ? *caso.mensaje : QString());
}

// The message as the cashier reads it, word for word.
const QString SinPeso = QStringLiteral("La báscula no arrojó peso, favor de teclearlo manualmente!");

// The model decides the rule. "0" needs a blank after the number, so "1.250" alone fails; "1"
// takes the whole trimmed answer; "3" reads the second line, here "WTST + 0.500 kg"; "4" reads
// binary records. A weight of zero or below is a failure, not a weight. SinPeso spells its text
// out to pin the wording, while the other cases compare with the shared constants.
INSTANTIATE_TEST_SUITE_P(
    Modelos, Bascula,
    ::testing::Values(
        CasoDeBascula{"PlusAndBlanks", "0", "+  1.250 kg", ResultadoBascula::Peso, 1.25, nullptr},
        CasoDeBascula{"NoBlankAfterTheNumber", "0", "1.250", ResultadoBascula::Falla, 0, &SinPeso},
        CasoDeBascula{"NothingAnswered", "2", "", ResultadoBascula::Falla, 0, &MensajeBasculaSinPeso},
        CasoDeBascula{"ZeroWeight", "2", "0.000 kg", ResultadoBascula::Falla, 0, &MensajeBasculaSinPeso},
        CasoDeBascula{"MagellanTrimmed", "1", " 0.875 ", ResultadoBascula::Peso, 0.875, nullptr},
        CasoDeBascula{"MagellanNotANumber", "1", "ERR", ResultadoBascula::Falla, 0, &MensajeBasculaMalConfigurada},
        CasoDeBascula{"PortionerSecondLine", "3", "S 001\r\nWTST + 0.500 kg\r\nFIN\r\n", ResultadoBascula::Peso, 0.5,
                      nullptr},
        CasoDeBascula{"PortionerOneLineOnly", "3", "+ 0.500 kg\r\n", ResultadoBascula::Falla, 0,
                      &MensajeBasculaSinPeso},
        CasoDeBascula{"Bpp150Record", "4", QByteArray::fromHex("4350120000FF"), ResultadoBascula::Peso, 12.5, nullptr},
        CasoDeBascula{"Bpp150Negative", "4", QByteArray::fromHex("6350120000FF"), ResultadoBascula::Falla, 0,
                      &MensajeBasculaSinPeso},
        CasoDeBascula{"OtherModelReadsNothing", "7", "+ 1.000 kg", ResultadoBascula::SinLectura, 0, nullptr},
        // Weights no sale line can hold with its three decimals are no reading.
        CasoDeBascula{"AbsurdlyHeavy", "1", " 1e23 ", ResultadoBascula::Falla, 0, &MensajeBasculaSinPeso},
        CasoDeBascula{"AtTheEndOfNumbers", "0", "+ 1e308 kg", ResultadoBascula::Falla, 0, &MensajeBasculaSinPeso},
        CasoDeBascula{"HeavyButHoldable", "1", " 999999.875 ", ResultadoBascula::Peso, 999999.875, nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(BasculaPuerto, SendsTheRequestByteByByteAtAnAllowedSpeed)
{
    test::FakeScale bascula;
    ASSERT_TRUE(bascula.isReady());
    bascula.answerNextRequest("+ 2.000 kg");
    TConfBascula conf = Conf(bascula, QStringLiteral("0"), QStringLiteral("PQR"));
    // 38400 is not an accepted speed, so the port is opened at 9600 instead, as checked below;
    // 2400 is accepted and used as it is.
    conf.Baudios = QStringLiteral("38400");
    EXPECT_EQ(LeerPesoBascula(conf, Rapido).Peso, 2.0);
    EXPECT_EQ(bascula.received(), QByteArray("PQR"));
    EXPECT_EQ(bascula.baudAtRequest(), 9600);

    // The BPP-150 is always asked with "P", whatever the request setting holds; a model of no
    // reading is asked nothing.
    bascula.answerNextRequest(QByteArray::fromHex("4350120000FF"));
    conf.Modelo = QStringLiteral("4");
    conf.Baudios = QStringLiteral("2400");
    EXPECT_EQ(LeerPesoBascula(conf, Rapido).Peso, 12.5);
    // received() accumulates over the readings: "PQR" from the first plus a single "P" from this
    // one. The same value at the end shows that model "9" sent nothing.
    EXPECT_EQ(bascula.received(), QByteArray("PQRP"));
    EXPECT_EQ(bascula.baudAtRequest(), 2400);
    conf.Modelo = QStringLiteral("9");
    EXPECT_EQ(LeerPesoBascula(conf, Rapido).Resultado, ResultadoBascula::SinLectura);
    EXPECT_EQ(bascula.received(), QByteArray("PQRP"));
}

TEST(BasculaPuerto, FailuresOfThePortAndTheSettings)
{
    test::FakeScale bascula;
    ASSERT_TRUE(bascula.isReady());
    {
        // Held by another program.
        devices::SerialPort otro;
        // otro keeps the port only within this block, so later readings can open it again.
        ASSERT_TRUE(otro.open(bascula.portName()));
        const auto lectura = LeerPesoBascula(Conf(bascula, QStringLiteral("0")), Rapido);
        EXPECT_EQ(lectura.Resultado, ResultadoBascula::Falla);
        EXPECT_EQ(lectura.Mensaje, MensajeBasculaInaccesible);
    }
    TConfBascula conf = Conf(bascula, QStringLiteral("0"));
    conf.Puerto = QStringLiteral("/dev/no-existe-esta-bascula");
    EXPECT_EQ(LeerPesoBascula(conf, Rapido).Mensaje, MensajeBasculaInaccesible);
    // An overlong name of 81 characters must end in the same message as a device that does not
    // exist.
    conf.Puerto = QString(81, u'x');
    EXPECT_EQ(LeerPesoBascula(conf, Rapido).Mensaje, MensajeBasculaInaccesible);

    // Data bits that are not a number; the port is closed after it, so the next reading opens it.
    conf = Conf(bascula, QStringLiteral("0"));
    // The port itself can be opened here, so the message is the one about the settings, not the
    // one about access.
    conf.BitsDatos = QStringLiteral("ocho");
    EXPECT_EQ(
        LeerPesoBascula(conf, Rapido).Mensaje,
        QStringLiteral("Existe un error en la configuración de la báscula!, favor de tecrelar el peso manualmente!"));
    bascula.answerNextRequest("+ 0.250 kg");
    EXPECT_EQ(LeerPesoBascula(Conf(bascula, QStringLiteral("0")), Rapido).Peso, 0.25);
}

TEST(BasculaReglas, RuleBTakesTheNumberBeforeTheFirstBlank)
{
    // The sign and the blanks after it are skipped, then the number runs up to the next blank.
    // Text before the sign is ignored, and without a closing blank the result is empty.
    EXPECT_EQ(PesoReglaB(QStringLiteral("+  1.250 kg")), QStringLiteral("1.250"));
    EXPECT_EQ(PesoReglaB(QStringLiteral("wtst + 0.500 kg")), QStringLiteral("0.500"));
    EXPECT_EQ(PesoReglaB(QStringLiteral("1.250")), QString());
    EXPECT_EQ(SegundaLinea(QStringLiteral("a\r\nb\r\nc")), QStringLiteral("b"));
    // The second line counts only when a line end follows it, so an answer cut short is not taken
    // for a weight.
    EXPECT_EQ(SegundaLinea(QStringLiteral("a\r\nb")), QString());
}

TEST(BasculaReglas, RuleHReadsTheRecords)
{
    QString erroneo;
    // Status 0x43: three decimals (two kept), stable; digits 001250 least significant byte first.
    TScaleRead lectura = InterpretarLecturaBascula(LineasDeRegistros(QStringLiteral("4350120000FF")), &erroneo);
    EXPECT_EQ(lectura.Weight, QStringLiteral("12.50"));
    EXPECT_EQ(lectura.UnitWt, QStringLiteral("kg"));
    EXPECT_EQ(lectura.NumOfDec, 3);
    EXPECT_EQ(lectura.Stable, 1);
    EXPECT_TRUE(erroneo.isEmpty());

    // Unstable records (0x03) go on; the first stable one ends the scan; pounds by byte 5.
    lectura = InterpretarLecturaBascula(
        LineasDeRegistros(QStringLiteral("0310000000FF") + QStringLiteral("4220000001FF") + QStringLiteral("4330000000FF")));
    // The third record would have given 0.30, so this value also shows that the scan stopped at
    // the second.
    EXPECT_EQ(lectura.Weight, QStringLiteral("2.0")); // 000020 with two decimals, one kept
    EXPECT_EQ(lectura.UnitWt, QStringLiteral("lb"));

    // Without a stable record the last valid one stands; a record with a digit that is not
    // decimal is skipped and kept for the code box; lines of another length are skipped.
    lectura = InterpretarLecturaBascula(
        LineasDeRegistros(QStringLiteral("0310000000FF") + QStringLiteral("0A1A000000FF") + QStringLiteral("1234FF")),
        &erroneo);
    // From the first record: 10 00 00 reversed is 000010, which with two decimals is 0.10. The
    // second is rejected for its byte 1A and the third for its length.
    EXPECT_EQ(lectura.Weight, QStringLiteral("0.10"));
    EXPECT_EQ(lectura.Stable, 0);
    EXPECT_EQ(erroneo, QStringLiteral("0A1A000000"));

    // Negative, overload and the mode bits.
    lectura = InterpretarLecturaBascula({QStringLiteral("E350120000")});
    EXPECT_EQ(lectura.Weight, QStringLiteral("-12.50"));
    EXPECT_EQ(lectura.OvrLoad, 1);
    // 0x1B is binary 00011011; bits 3 and 4 are both set, which gives mode 3.
    EXPECT_EQ(InterpretarLecturaBascula({QStringLiteral("1B50120000")}).OpMode, 3);

    // Only whole 0xFF bytes end a record: 0x0F followed by 0xF0 is no end.
    EXPECT_EQ(LineasDeRegistros(QStringLiteral("0FF0FF12")), (QStringList{QStringLiteral("0FF0"), QStringLiteral("12")}));
}

TEST(BasculaReglas, PortParameters)
{
    EXPECT_EQ(TextoDeParametrosBascula(BaudiosDeBascula(QStringLiteral("38400")), QStringLiteral("N"), 8, 1),
              QStringLiteral("Baud=9600 Parity=N Data=8 Stop=1"));
    EXPECT_EQ(BaudiosDeBascula(QStringLiteral("14400")), 14400);
    EXPECT_EQ(BaudiosDeBascula(QString()), 9600);

    const auto leidos = devices::parseSerialParameters(QStringLiteral("Baud=2400 Parity=e Data=7 Stop=2"));
    // Stops the test here if parsing failed, because the lines below dereference the optional.
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->baudRate, 2400);
    // The parity letter is accepted in lower case and stored in upper case.
    EXPECT_EQ(leidos->parity, u'E');
    EXPECT_EQ(leidos->dataBits, 7);
    EXPECT_EQ(leidos->stopBits, 2);
    // One bad value, here an empty parity and then 9 data bits, rejects the whole text instead of
    // falling back to a default.
    EXPECT_FALSE(devices::parseSerialParameters(QStringLiteral("Baud=9600 Parity= Data=8 Stop=1")));
    EXPECT_FALSE(devices::parseSerialParameters(QStringLiteral("Baud=9600 Parity=N Data=9 Stop=1")));
}

TEST(BasculaReglas, ComNamesBecomeDevices)
{
    zant::testing::TemporaryInstallRoot raiz;
    // COM ports count from 1 and ttyS devices from 0, so COM4 is /dev/ttyS3 and Com0 has no
    // device. A device path passes through unchanged, and other names give an empty string.
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("Com1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("COM4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("LPT1")), QString());
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("Com0")), QString());
    // A PuertoCOMn setting takes precedence over the computed ttyS name, and it is found even when
    // the port is written in lower case.
    files::InstallSettings::instance().setValue(QStringLiteral("PuertoCOM2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(devices::serialDeviceFor(QStringLiteral("com2")), QStringLiteral("/dev/ttyUSB0"));
}
