#pragma once

#include <QString>

#include <stdexcept>

namespace zant::text {

// A rule of the shop said no to what the user asked (a missing customer, a limit passed, a code
// already taken). Nothing of the step was written, or its transaction rolls back as this passes.
// The message is the text for the user: the guard of the handler (platform/ui/Guard.h) shows it
// in an information box, so screens need no catch block for it.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }

    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace zant::text
