#pragma once

#include <QApplication>
#include <QTranslator>

namespace zant::ui {

// The programs' application object. An exception that escapes an event handler (one that runs
// outside guard(), or one the guard's own box raises) must not unwind through Qt and the window
// system: it is shown in an error box and the program ends with exit code 1, every event loop
// returning. SilentAbort only stops the handler, as inside the guard.
// From its start, Qt's own texts (file and print dialogs, context menus) are Spanish and the
// default locale is Mexico's (month and day names, "p. m."), whatever the desktop's language.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTexts_;
};

} // namespace zant::ui
