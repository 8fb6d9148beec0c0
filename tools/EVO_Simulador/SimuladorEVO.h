#pragma once

// A stand-in for the card-terminal connector, for trying the till without a pinpad and for the
// tests: it answers the six commands of the connector's frames. A sale is approved up to
// `LimiteAprobacion` pesos and refused with "05" above it; a reversal is approved for a
// transaction it approved.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <mutex>
#include <optional>

namespace zant::simulador {

struct TOpcionesSimulador
{
    double LimiteAprobacion = 10000.0;
    // Written before "|Respuesta=", as some connectors frame their answers.
    QString Prefijo = QStringLiteral("0000");
    QString CodigoConfirmacion = QStringLiteral("-1");
    bool ContestaConfirmacion = true;
    bool ContestaVenta = true;
    QString ModoLectura = QStringLiteral("1"); // trn_input_mode: 1, 2, 5 (contactless), 7
    QString Cuenta = QStringLiteral("4152313412345678");
    QString Titular = QStringLiteral("JUAN PEREZ LOPEZ");
    int RetrasoMs = 0; // before each answer
};

class TSimuladorEVO
{
public:
    explicit TSimuladorEVO(TOpcionesSimulador opciones = {}) : opciones_(std::move(opciones)) {}

    // The answer to one frame (length prefix included), or nothing when the connector keeps
    // silent. Thread-safe: each connection of a server may call it.
    std::optional<QByteArray> Responder(const QByteArray& trama);

    TOpcionesSimulador& Opciones() { return opciones_; }
    // The fields of the last UPDATECONF.
    QMap<QString, QString> Configuracion() const;

private:
    QString Respuesta(const QString& pares) const;
    TOpcionesSimulador opciones_;
    mutable std::mutex mutex_;
    QMap<QString, QString> configuracion_;
    QMap<QString, QString> aprobadas_; // trn_id -> amount charged
    int siguiente_ = 100200;
};

// The fields of a frame: the name=value pairs after the four-digit length.
QMap<QString, QString> CamposDeTrama(const QString& trama);

} // namespace zant::simulador
