/*
 * Answers card-terminal frames on loopback by cutting the stream into frames and handing each to
 * the simulator. The records are shared with the test under mutex_, which is not held while
 * reading, pausing or writing.
 */
#include "support/FakeConectorEVO.h"

namespace zant::test {

FakeConectorEVO::FakeConectorEVO(simulador::TOpcionesSimulador opciones)
    : simulador_(std::move(opciones))
    , server_([this](LoopbackStream& stream) { serve(stream); })
{
}

QList<QByteArray> FakeConectorEVO::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

int FakeConectorEVO::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

void FakeConectorEVO::serve(LoopbackStream& stream)
{
    {
        std::lock_guard lock(mutex_);
        ++connections_;
    }
    for (;;) {
        const auto prefix = stream.read(4);
        if (!prefix)
            return;
        // The length counts its own four digits: "0010" leaves 6 bytes to read. Text that is no
        // number gives 0, so those four bytes alone make the frame.
        const int length = prefix->toInt();
        QByteArray frame = *prefix;
        if (length > 4) {
            const auto rest = stream.read(length - 4);
            if (!rest)
                return;
            frame += *rest;
        }
        {
            // Recorded before the simulator is asked, so a frame left unanswered is kept too.
            std::lock_guard lock(mutex_);
            frames_ << frame;
        }
        const auto answer = simulador_.Responder(frame);
        if (!answer)
            continue;
        if (simulador_.Opciones().RetrasoMs > 0 && !server_.pause(simulador_.Opciones().RetrasoMs))
            return;
        if (!stream.write(*answer))
            return;
    }
}

} // namespace zant::test
