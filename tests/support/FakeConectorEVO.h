#pragma once

// The card-terminal connector on 127.0.0.1: the simulator's answers, with every frame received
// recorded in order.

#include "SimuladorEVO.h"
#include "support/LoopbackServer.h"

#include <QByteArray>
#include <QList>

#include <mutex>

namespace zant::test {

class FakeConectorEVO
{
public:
    explicit FakeConectorEVO(simulador::TOpcionesSimulador opciones = {});

    bool start() { return server_.start(); }
    quint16 port() const { return server_.port(); }
    // Set before the exchange starts.
    simulador::TOpcionesSimulador& opciones() { return simulador_.Opciones(); }
    simulador::TSimuladorEVO& simulador() { return simulador_; }

    QList<QByteArray> frames() const;
    int connections() const;

private:
    void serve(LoopbackStream& stream);

    simulador::TSimuladorEVO simulador_;
    LoopbackServer server_;
    mutable std::mutex mutex_;
    QList<QByteArray> frames_;
    int connections_ = 0;
};

} // namespace zant::test
