#include "platform/ui/Guard.h"

#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"

namespace zant::ui {

namespace {

void show(QWidget* owner, const QString& text, MessageKind kind)
{
    const QString shown = text.isEmpty() ? unexpectedErrorText() : text;
    const QString caption = kind == MessageKind::Error ? applicationTitle() : kindCaption(kind);
    try {
        messageBox(shown, caption, Buttons::Ok, kind, std::nullopt, owner);
    } catch (const DialogDuringTransaction& refused) {
        // A handler run from inside a write transaction (events handled during a long step):
        // the box cannot be shown, and the error must not leave the handler.
        qCritical("%s\n%s", qUtf8Printable(shown), refused.what());
    }
}

} // namespace

const char* SilentAbort::what() const noexcept
{
    return "Operación cancelada";
}

void Abort()
{
    throw SilentAbort();
}

QString unexpectedErrorText()
{
    return QStringLiteral("Ha ocurrido un error inesperado, por favor intenta de nuevo, gracias");
}

void guard(QWidget* owner, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        showCurrentException(owner);
    }
}

void showCurrentException(QWidget* owner)
{
    try {
        throw;
    } catch (const SilentAbort&) {
    } catch (const text::Refusal& refusal) {
        show(owner, refusal.message(), MessageKind::Information);
    } catch (const std::exception& error) {
        show(owner, QString::fromUtf8(error.what()).trimmed(), MessageKind::Error);
    } catch (...) {
        show(owner, unexpectedErrorText(), MessageKind::Error);
    }
}

} // namespace zant::ui
