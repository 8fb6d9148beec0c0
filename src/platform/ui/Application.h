#pragma once

#include <QApplication>

namespace zant::ui {

// The programs' application object. An exception that escapes an event handler (one that runs
// outside guard(), or one the guard's own box raises) must not unwind through Qt and the window
// system: it is shown in an error box and the program ends with exit code 1, every event loop
// returning. SilentAbort only stops the handler, as inside the guard.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zant::ui
