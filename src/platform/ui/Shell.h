#pragma once

// Everything the programs hand to the desktop: web pages and mail messages for the default
// browser and mail program, and outside programs started with an argument list (never through a
// shell). One replaceable handler, so that tests record the requests instead of starting anything.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zant::ui {

class ShellHandler
{
public:
    virtual ~ShellHandler() = default;
    // True when the desktop took the address.
    virtual bool openUrl(const QUrl& url) = 0;
    // True when the program started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// Null puts the desktop handler back. The handler is not owned.
void setShellHandler(ShellHandler* handler);

// Only http, https and mailto addresses are handed on; anything else is refused (false).
bool openExternalUrl(const QUrl& url);
bool startProgram(const QString& program, const QStringList& arguments = {});

// A new mail message to the address with the subject and body filled in.
QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body);

} // namespace zant::ui
