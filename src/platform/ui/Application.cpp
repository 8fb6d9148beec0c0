#include "platform/ui/Application.h"

#include "platform/ui/Guard.h"

#include <QLibraryInfo>
#include <QLocale>

namespace zant::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    // Without Qt's translations installed the dialogs keep Qt's English; the package depends on them.
    if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        return true;
    } catch (...) {
        // The box of an earlier escape runs events of its own; one that fails again while it is
        // open only ends the program, instead of stacking boxes (a handler that fails on every
        // event, at shutdown say, would stack them without end).
        static bool showing = false;
        if (!showing) {
            showing = true;
            showCurrentException(nullptr);
            showing = false;
        }
        // What the handler left half done is unknown: going on could write on it.
        QCoreApplication::exit(1);
        return true;
    }
}

} // namespace zant::ui
