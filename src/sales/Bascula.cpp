/*
 * Asks a serial scale for a weight and turns its answer into a positive number or a failure with a
 * message. LeerPesoBascula drives the exchange: it opens the port, applies the settings, writes
 * the request, reads once and picks the parser for the model. The functions before it are mostly
 * the steps of that path and can be called on their own with sample text. A parser that finds no
 * weight gives an empty text, which LeerPesoBascula reports as a scale without weight.
 */
#include "sales/Bascula.h"

#include "core/Sesion.h"
#include "platform/devices/SerialPort.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"

#include <QCoreApplication>

#include <cmath>

namespace zant::sales {

const QString MensajeBasculaInaccesible = QStringLiteral("No se puede accesar a la báscula");
const QString MensajeBasculaSinPeso = QStringLiteral("La báscula no arrojó peso, favor de teclearlo manualmente!");
const QString MensajeBasculaMalConfigurada =
    QStringLiteral("Existe un error en la configuración de la báscula!, favor de tecrelar el peso manualmente!");

namespace {

constexpr int BufferDeBascula = 256;
constexpr int BytesPorLectura = 80;

// Accepts ASCII 0 to 9 alone. An empty text passes too, but the caller's text has six characters
// by then.
bool EsDecimal(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool CantidadDeRenglonAdmisible(double cantidad)
{
    constexpr double LimiteDeCantidad = 1e12;
    // The limit is exclusive and applies to both signs: 999999999999.999 passes and 1e12 does not.
    // Negative numbers pass, so a caller that needs a positive one tests that itself.
    return std::isfinite(cantidad) && std::abs(cantidad) < LimiteDeCantidad;
}

TConfBascula TConfBascula::DeLaSesion()
{
    const TSesion& s = core::Sesion();
    // The values follow the order in which TConfBascula declares its fields. All of those are
    // QString, so a swapped pair would still compile.
    return {s.ConfBasAct, s.ConfBasPue, s.ConfBasBPS, s.ConfBasPar, s.ConfBasByt, s.ConfBasSto, s.ConfBasDS,
            s.ConfBasModelo};
}

const QList<TPropuestaBascula>& ModelosDeBascula()
{
    // The position in this list is the ModeloBascula value of the model, for instance 3 for
    // Porcionadora; both must keep the same order.
    static const QList<TPropuestaBascula> modelos = {
        {QStringLiteral("Metrology BPP-40"), 8, 9600, QStringLiteral("P")},
        {QStringLiteral("PSC Magellan 8100"), 7, 9600, QStringLiteral("W")},
        {QStringLiteral("Genérica"), 8, 9600, QStringLiteral("P")},
        {QStringLiteral("Metrology Porcionadora"), 8, 2400, QStringLiteral("P")},
        {QStringLiteral("Metrology BPP-150"), 8, 9600, QStringLiteral("P")},
    };
    return modelos;
}

int BaudiosDeBascula(const QString& confBaudios)
{
    static const QStringList admitidos = {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                          QStringLiteral("14400"), QStringLiteral("19200")};
    // The text must match exactly. Anything else, such as "115200" or an empty setting, falls back
    // to 9600 instead of failing.
    return admitidos.contains(confBaudios) ? confBaudios.toInt() : 9600;
}

QString TextoDeParametrosBascula(int baudios, const QString& paridad, int bitsDatos, int bitsParada)
{
    return QStringLiteral("Baud=%1 Parity=%2 Data=%3 Stop=%4").arg(baudios).arg(paridad).arg(bitsDatos).arg(bitsParada);
}

QString TextoDeLectura(const QByteArray& bytes)
{
    return text::Trim(QString::fromLatin1(bytes));
}

QString HexDeLectura(const QByteArray& bytes)
{
    return text::Trim(QString::fromLatin1(bytes.toHex().toUpper()));
}

QString PesoReglaB(const QString& respuesta)
{
    // "+WTST 1.250 kg" loses the plus sign and WTST, and the second Trim removes the blank left in
    // front. Without that Trim the first blank would be at position 0 and the result empty. What
    // remains is "1.250 kg", cut to "1.250".
    QString texto = respuesta;
    texto.remove(u'+');
    texto = text::Trim(texto);
    texto.remove(QStringLiteral("WTST"), Qt::CaseInsensitive);
    texto = text::Trim(texto);
    const qsizetype blanco = texto.indexOf(u' ');
    return blanco < 0 ? QString() : text::Trim(texto.left(blanco));
}

QString SegundaLinea(const QString& respuesta)
{
    const QString salto = QStringLiteral("\r\n");
    const qsizetype primero = respuesta.indexOf(salto);
    if (primero < 0)
        return {};
    // The search resumes after the two characters of the first break. With breaks at 1 and 9,
    // mid(3, 6) returns the six characters between them.
    const qsizetype segundo = respuesta.indexOf(salto, primero + 2);
    if (segundo < 0)
        return {};
    return respuesta.mid(primero + 2, segundo - primero - 2);
}

QStringList LineasDeRegistros(const QString& hexadecimal)
{
    // Cut at whole bytes only: an "FF" made of the halves of two bytes ends nothing.
    QStringList lineas;
    QString linea;
    // Steps by two digits, so "1FF0" is read as 1F and F0 and holds no end mark. An odd digit at
    // the end is dropped.
    for (qsizetype i = 0; i + 1 < hexadecimal.size(); i += 2) {
        const QStringView par = QStringView(hexadecimal).mid(i, 2);
        if (par == u"FF") {
            lineas << linea;
            linea.clear();
        } else {
            linea += par;
        }
    }
    // A last record without its end mark is kept. Two marks in a row give an empty line, which
    // InterpretarLecturaBascula discards by its length.
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

TScaleRead InterpretarLecturaBascula(const QStringList& lineas, QString* erroneo)
{
    // Stays with an empty Weight when no record is valid, which the caller takes as no weight.
    TScaleRead lectura;
    for (const QString& linea : lineas) {
        const QString registro = text::Trim(linea);
        // Ten digits are five bytes: the status, three pairs of weight digits and the unit.
        if (registro.size() != 10)
            continue;
        bool ok = false;
        const int estado = registro.mid(0, 2).toInt(&ok, 16);
        const int unidad = registro.mid(8, 2).toInt(nullptr, 16);
        // The pairs arrive lowest first and are reversed here. In "4350120000" they are 50, 12 and
        // 00, which become "001250".
        const QString digitos = registro.mid(6, 2) + registro.mid(4, 2) + registro.mid(2, 2);
        TScaleRead leido;
        // Status 43 hexadecimal gives NumOfDec 3, OpMode 0, not negative, stable and no overload.
        leido.NumOfDec = estado & 0x07;
        leido.OpMode = (estado >> 3) & 0x03;
        leido.Negative = (estado >> 5) & 0x01;
        leido.Stable = (estado >> 6) & 0x01;
        leido.OvrLoad = (estado >> 7) & 0x01;
        leido.UnitWt = unidad == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
        // The fraction keeps NumOfDec - 1 digits, as the scale's records are read.
        const QString entero = digitos.left(qMax(0, 7 - leido.NumOfDec));
        // With NumOfDec 3, "001250" splits into "0012" and "50", giving 12.50. Values 0 and 1 both
        // leave the six digits whole, and 7 leaves no whole part, so that record is rejected
        // below.
        const QString fraccion = leido.NumOfDec > 1 ? digitos.right(leido.NumOfDec - 1) : QString();
        if (!ok || entero.isEmpty() || !EsDecimal(digitos)) {
            if (erroneo)
                *erroneo = registro;
            continue;
        }
        leido.Weight = (leido.Negative ? QStringLiteral("-") : QString()) + QString::number(entero.toLongLong())
                       + u'.' + fraccion;
        lectura = leido;
        if (lectura.Stable == 1)
            break;
    }
    return lectura;
}

TLecturaBascula LeerPesoBascula(const TConfBascula& conf, const TTiemposBascula& tiempos)
{
    // Starts as SinLectura, which is what the unknown model returns further down. The port is
    // tried first, so an inaccessible one is reported whatever the model.
    TLecturaBascula lectura;
    devices::SerialPort puerto;
    if (!puerto.open(conf.Puerto)) {
        lectura.Resultado = ResultadoBascula::Falla;
        lectura.Mensaje = MensajeBasculaInaccesible;
        return lectura;
    }
    // Compared as exact text, so "03" is no model. The position found is cast to ModeloBascula
    // below.
    static const QStringList modelos = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4")};
    const qsizetype modelo = modelos.indexOf(conf.Modelo);
    if (modelo < 0)
        return lectura; // the port closes with `puerto`
    try {
        const int baudios = BaudiosDeBascula(conf.Baudios);
        const int bitsDatos = text::StrToInt(conf.BitsDatos);
        const int bitsParada = text::StrToInt(conf.BitsParada);
        // Each step's result is not looked at: a port that refuses a setting still gets asked.
        puerto.setBufferSizes(BufferDeBascula, BufferDeBascula);
        puerto.setParameters(TextoDeParametrosBascula(baudios, conf.Paridad, bitsDatos, bitsParada));
        puerto.setTimeouts({0, 0, tiempos.LecturaMs, 0, tiempos.EscrituraMs});
        QCoreApplication::processEvents();
        // Emptied before the request is written; doing it afterwards could discard the answer.
        puerto.purge();

        const auto cual = static_cast<ModeloBascula>(modelo);
        // This model is asked with "P" whatever request the settings hold.
        const QString solicitud = cual == ModeloBascula::BPP150 ? QStringLiteral("P") : conf.Solicitud;
        puerto.write(text::encodeCp1252(solicitud));
        const auto bytes = puerto.read(BytesPorLectura);

        QString peso;
        if (bytes) {
            lectura.Respondio = true;
            lectura.Respuesta = cual == ModeloBascula::BPP150 ? HexDeLectura(*bytes) : TextoDeLectura(*bytes);
            switch (cual) {
            case ModeloBascula::BPP40:
            case ModeloBascula::Generica: peso = PesoReglaB(lectura.Respuesta); break;
            case ModeloBascula::Magellan8100: peso = lectura.Respuesta; break;
            case ModeloBascula::Porcionadora: peso = PesoReglaB(SegundaLinea(TextoDeLectura(*bytes))); break;
            case ModeloBascula::BPP150:
                peso = InterpretarLecturaBascula(LineasDeRegistros(lectura.Respuesta), &lectura.RegistroErroneo).Weight;
                break;
            }
            lectura.TextoPeso = peso;
        }
        // The order matters: the text is converted only when there is one, and the range is
        // checked on the converted value. The assignment has already filled Peso when a value is
        // refused, hence the reset to 0 below.
        if (!bytes || peso.isEmpty() || (lectura.Peso = text::StrToFloat(peso)) <= 0
            || !CantidadDeRenglonAdmisible(lectura.Peso)) {
            lectura.Resultado = ResultadoBascula::Falla;
            lectura.Mensaje = MensajeBasculaSinPeso;
            lectura.Peso = 0;
            return lectura;
        }
        lectura.Resultado = ResultadoBascula::Peso;
    } catch (const std::exception&) {
        // Reached by data or stop bits that are not numbers, and also by a weight text that does
        // not convert. In the latter case Respuesta and TextoPeso keep what the scale sent.
        lectura.Resultado = ResultadoBascula::Falla;
        lectura.Mensaje = MensajeBasculaMalConfigurada;
        lectura.Peso = 0;
    }
    return lectura;
}

} // namespace zant::sales
