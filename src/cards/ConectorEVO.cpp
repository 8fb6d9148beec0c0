/*
 * Talks to the card terminal's connector over TCP, with a new connection for each sale or command.
 * Venta() sends the sale, waits for its answer, sends the confirmation and waits again, moving
 * Estado forward at each step so that the caller knows how far a broken exchange went. Comando()
 * sends a single frame and returns its answer. Waits run a local event loop without user input, so
 * the sockets and timers keep working while the screen takes no keys or clicks.
 */
#include "cards/ConectorEVO.h"

#include "cards/LogEVO.h"
#include "core/Sesion.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace zant::cards {

namespace {

// An answer may come in pieces: once something has arrived, what follows within this time
// belongs to it.
constexpr int RestoDeRespuestaMs = 150;

// Runs the event loop without user input until `ms` pass or `hasta` is emitted by `emisor`.
template <typename Senal>
void EsperarHasta(int ms, QObject* emisor, Senal hasta)
{
    QEventLoop bucle;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, &bucle, &QEventLoop::quit);
    // Without an emitter only the timer ends the wait. The cast means that an emitter passed here
    // must be a QTcpSocket.
    if (emisor)
        QObject::connect(static_cast<QTcpSocket*>(emisor), hasta, &bucle, &QEventLoop::quit);
    reloj.start(std::max(0, ms));
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

class Conexion
{
public:
    bool Conectar(const QString& host, quint16 puerto, int limiteMs)
    {
        socket_.connectToHost(host, puerto);
        QEventLoop bucle;
        QTimer reloj;
        reloj.setSingleShot(true);
        QObject::connect(&reloj, &QTimer::timeout, &bucle, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::connected, &bucle, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, &bucle, &QEventLoop::quit);
        reloj.start(limiteMs);
        // The loop is skipped when the socket is already connected, as its signal would not come
        // again and the wait would last until the timer.
        if (socket_.state() != QAbstractSocket::ConnectedState)
            bucle.exec(QEventLoop::ExcludeUserInputEvents);
        if (socket_.state() == QAbstractSocket::ConnectedState)
            return true;
        // A socket back in the unconnected state failed and has its own reason; in any other state
        // the timer ran out first.
        error_ = socket_.state() == QAbstractSocket::UnconnectedState ? socket_.errorString()
                                                                       : QStringLiteral("Tiempo de espera agotado");
        socket_.abort();
        return false;
    }

    // Throws with the socket's reason when the frame cannot be sent.
    void Enviar(const QString& trama)
    {
        const QByteArray bytes = text::encodeCp1252(trama);
        if (socket_.write(bytes) != bytes.size())
            throw std::runtime_error(socket_.errorString().toStdString());
        // write() only queues the bytes, so this waits until they have left, looking again at
        // least every 100 ms. The state check ends the loop when the connection drops with bytes
        // still queued.
        while (socket_.bytesToWrite() > 0) {
            if (socket_.state() != QAbstractSocket::ConnectedState)
                throw std::runtime_error(socket_.errorString().toStdString());
            EsperarHasta(100, &socket_, &QTcpSocket::bytesWritten);
        }
    }

    // What has arrived within `ms` (at once when it is already there), with the rest of it up to
    // `fin`: a connector that never stops sending is cut there. Empty when nothing came. Throws
    // when the connector closed the connection with nothing to read.
    QString Leer(int ms, const QDeadlineTimer& fin)
    {
        if (socket_.bytesAvailable() == 0 && socket_.state() == QAbstractSocket::ConnectedState)
            EsperarHasta(int(std::min<qint64>(ms, fin.remainingTime())), &socket_, &QTcpSocket::readyRead);
        QByteArray leido = socket_.readAll();
        if (!leido.isEmpty()) {
            // Pieces are joined while each comes within 150 ms of the last read: a gap of 100 ms
            // continues the answer and one of 200 ms ends it.
            while (socket_.state() == QAbstractSocket::ConnectedState && !fin.hasExpired()) {
                EsperarHasta(int(std::min<qint64>(RestoDeRespuestaMs, fin.remainingTime())), &socket_,
                             &QTcpSocket::readyRead);
                const QByteArray resto = socket_.readAll();
                if (resto.isEmpty())
                    break;
                leido += resto;
            }
        } else if (socket_.state() != QAbstractSocket::ConnectedState) {
            // Reached only with nothing read. An answer that arrived just before the connector
            // closed is still returned.
            throw std::runtime_error(socket_.errorString().toStdString());
        }
        return text::decodeCp1252(leido);
    }

    // The first non-empty text within `limiteMs`, reading every `pasoMs`.
    QString Respuesta(int limiteMs, int pasoMs, QString* ultimo, const QString& trama)
    {
        // One deadline covers all the reads. With a limit of 30000 ms and a step of 1000, a silent
        // connector is read about 30 times before the empty answer is returned.
        const QDeadlineTimer fin(std::max(0, limiteMs));
        for (;;) {
            const QString leido = Leer(int(std::min<qint64>(pasoMs, fin.remainingTime())), fin);
            *ultimo = trama + QStringLiteral(" --- ") + leido;
            if (!leido.isEmpty() || fin.hasExpired())
                return leido;
        }
    }

    const QString& Error() const { return error_; }
    ~Conexion() { socket_.abort(); }

private:
    QTcpSocket socket_;
    QString error_;
};

} // namespace

void EsperarSinEntradas(int ms)
{
    // No emitter is passed; the signal is there only to give the template its type.
    EsperarHasta(ms, nullptr, &QTcpSocket::readyRead);
}

quint16 PuertoDeTexto(const QString& texto)
{
    const int puerto = text::StrToInt(texto);
    // Checked before the narrowing below, which would turn 70000 into port 4464. Text that is not
    // a number already fails in StrToInt().
    if (puerto < 0 || puerto > 65535)
        throw text::EConvertError(QStringLiteral("'%1' no es un puerto válido").arg(texto).toStdString());
    return quint16(puerto);
}

TAjustesConector TAjustesConector::DeLaEstacion()
{
    const TSistema& conf = *core::Sesion().Configuracion;
    TAjustesConector a;
    a.Host = conf.LeerConf(QStringLiteral("EVOSocketIP"), TTipoConfiguracion::ZTLocal);
    a.Puerto = PuertoDeTexto(conf.LeerConf(QStringLiteral("EVOSocketPort"), TTipoConfiguracion::ZTLocal));
    // The setting is in seconds: "30" gives 30000 ms.
    a.TiempoLimiteMs =
        text::StrToInt(conf.LeerConf(QStringLiteral("EVOPOSTimeOut"), TTipoConfiguracion::ZTLocal)) * 1000;
    return a;
}

TVentaEVO TConectorEVO::Venta(double cantidad)
{
    TVentaEVO venta;
    const QString trama = TramaVenta(cantidad);
    Conexion conexion;
    // Nothing has been sent yet, so the sale goes back with its initial state and no frames.
    if (!conexion.Conectar(ajustes_.Host, ajustes_.Puerto, ajustes_.TiempoLimiteMs))
        return venta;
    // Set before sending: from here on, an error or silence means that the sale got no answer.
    venta.Estado = TEstadoVentaEVO::SinRespuesta;
    try {
        conexion.Enviar(trama);
        const QString respuesta = conexion.Respuesta(ajustes_.TiempoLimiteMs, ajustes_.PasoMs, &venta.Tramas, trama);
        if (respuesta.isEmpty())
            return venta;
        GuardarLog(trama);
        GuardarLog(respuesta);
        venta.RespuestaVenta = LeerRespuestaEVO(respuesta);
        // From here an approved sale may have charged the card: a confirmation that never comes
        // back leaves the charge pending, not forgotten.
        if (venta.RespuestaVenta.Aprobado())
            venta.Estado = TEstadoVentaEVO::ConfirmacionPendiente;
        // Sent for a declined sale too. If this second exchange breaks, an approved sale stays as
        // ConfirmacionPendiente and a declined one as SinRespuesta.
        const QString confirmacion = TramaConfirmacion();
        conexion.Enviar(confirmacion);
        const QString respuestaConfirmacion =
            conexion.Respuesta(ajustes_.TiempoLimiteMs, ajustes_.PasoMs, &venta.Tramas, confirmacion);
        if (respuestaConfirmacion.isEmpty())
            return venta;
        if (!LeerRespuestaEVO(respuestaConfirmacion).Aprobado()) {
            venta.Estado = TEstadoVentaEVO::ConfirmacionRechazada;
            return venta;
        }
        venta.Estado = TEstadoVentaEVO::Contestada;
        // Resultado is filled only once the confirmation is approved; until then the sale's answer
        // is found in RespuestaVenta alone.
        venta.Resultado = venta.RespuestaVenta;
    } catch (const std::exception&) {
        // A send or read error leaves the result empty; the state says how far it went.
    }
    return venta;
}

QString TConectorEVO::Comando(const QString& trama, const std::function<void(const QString&)>& traza)
{
    Conexion conexion;
    // With a pause of 2000 ms the connection has 8000 ms; very short pauses still leave it a full
    // second.
    if (!conexion.Conectar(ajustes_.Host, ajustes_.Puerto, std::max(ajustes_.PasoComandoMs * 4, 1000))) {
        traza(QStringLiteral("Error al conectar: ") + conexion.Error());
        traza(QStringLiteral("No conectado al servidor."));
        return {};
    }
    traza(QStringLiteral("Conectado al servidor."));
    QString respuesta;
    try {
        conexion.Enviar(trama);
        traza(QStringLiteral("Enviado: ") + EnmascararTrama(trama));
        constexpr int Lecturas = 4;
        // The four reads share one deadline, 8 seconds for a pause of 2000 ms, which also cuts a
        // connector that keeps sending. The loop stops at the first answer with text.
        const QDeadlineTimer fin(qint64(Lecturas) * std::max(0, ajustes_.PasoComandoMs));
        for (int lectura = 0; lectura < Lecturas && respuesta.isEmpty(); ++lectura) {
            respuesta = conexion.Leer(ajustes_.PasoComandoMs, fin);
            traza(QStringLiteral("Recibido: ") + EnmascararTrama(respuesta));
        }
    } catch (const std::exception& e) {
        // The error goes only to the trace; when nothing was read, the caller sees an empty
        // answer, the same as for silence or a failed connection.
        traza(QStringLiteral("Error al enviar: ") + QString::fromStdString(e.what()));
    }
    return respuesta;
}

} // namespace zant::cards
