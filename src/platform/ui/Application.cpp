#include "platform/ui/Application.h"

#include "platform/ui/Guard.h"

namespace zant::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        return true;
    } catch (...) {
        showCurrentException(nullptr);
        // What the handler left half done is unknown: going on could write on it.
        QCoreApplication::exit(1);
        return true;
    }
}

} // namespace zant::ui
