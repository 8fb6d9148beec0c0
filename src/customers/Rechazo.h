#pragma once

#include <QString>

#include <stdexcept>

namespace zant::customers {

// A rule of the customer screens refused the step before anything was written (or while its
// transaction was open, which then rolls back). The screen shows the message as an information
// box once the transaction is gone.
class ERechazo : public std::runtime_error
{
public:
    explicit ERechazo(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
        , mensaje_(mensaje)
    {
    }

    QString Mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

} // namespace zant::customers
