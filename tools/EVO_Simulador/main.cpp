// EVO_Simulador: answers the card-terminal connector's frames on a local TCP port, so that the
// till can be tried without a pinpad. Point the workstation's "Socket IP" and "Socket Port" at it.
//
//   EVO_Simulador [--puerto 6000] [--limite 10000] [--modo 1|2|5|7] [--sin-confirmacion]
//                 [--codigo-confirmacion 05] [--retraso-ms 0]

#include "SimuladorEVO.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

using zant::simulador::TSimuladorEVO;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opciones;
    opciones.addHelpOption();
    opciones.addOptions({{"puerto", "Puerto TCP.", "puerto", "6000"},
                         {"limite", "Importe máximo que se aprueba.", "importe", "10000"},
                         {"modo", "Modo de lectura de la tarjeta (1, 2, 5, 7).", "modo", "1"},
                         {"sin-confirmacion", "No contesta la confirmación."},
                         {"codigo-confirmacion", "Código de la confirmación.", "codigo", "-1"},
                         {"retraso-ms", "Espera antes de cada respuesta.", "ms", "0"}});
    opciones.process(app);

    TSimuladorEVO simulador;
    // A reference to the simulator's own options, filled in before the server listens, so no frame
    // is answered with the defaults.
    auto& o = simulador.Opciones();
    o.LimiteAprobacion = opciones.value("limite").toDouble();
    o.ModoLectura = opciones.value("modo");
    o.ContestaConfirmacion = !opciones.isSet("sin-confirmacion");
    o.CodigoConfirmacion = opciones.value("codigo-confirmacion");
    o.RetrasoMs = opciones.value("retraso-ms").toInt();

    QTcpServer servidor;
    // Listens on loopback, so other computers cannot reach it. With port 0 the system picks one,
    // which is why the line below prints the server's port and not the option.
    if (!servidor.listen(QHostAddress::LocalHost, quint16(opciones.value("puerto").toUInt()))) {
        std::fprintf(stderr, "No se pudo escuchar: %s\n", qPrintable(servidor.errorString()));
        return 1;
    }
    std::printf("EVO_Simulador escuchando en 127.0.0.1:%u\n", unsigned(servidor.serverPort()));
    // Standard output is buffered when it goes to a pipe; without the flush a script waiting for
    // the port would not see it.
    std::fflush(stdout);

    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        // One signal may stand for several connections, so the queue is emptied.
        while (QTcpSocket* socket = servidor.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &simulador] {
                // TCP keeps no frame limits: a read may bring half a frame or several. What is
                // left over is kept in a property of the socket until the next read.
                QByteArray pendiente = socket->property("pendiente").toByteArray() + socket->readAll();
                while (pendiente.size() >= 4) {
                    const int largo = pendiente.left(4).toInt();
                    // A length below 4, or text that is not a number and reads as 0, gives no
                    // place for the next frame to start, so the buffer is dropped. Going on would
                    // not advance.
                    if (largo < 4) {
                        pendiente.clear();
                        break;
                    }
                    if (pendiente.size() < largo)
                        break;
                    const QByteArray trama = pendiente.left(largo);
                    pendiente.remove(0, largo);
                    // The socket is the timer's context: if the connection goes during the delay,
                    // the answer goes with it. A silent connector sends nothing.
                    if (const auto respuesta = simulador.Responder(trama))
                        QTimer::singleShot(simulador.Opciones().RetrasoMs, socket,
                                           [socket, r = *respuesta] { socket->write(r); });
                }
                socket->setProperty("pendiente", pendiente);
            });
        }
    });
    return app.exec();
}
