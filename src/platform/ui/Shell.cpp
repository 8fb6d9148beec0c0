/*
 * Opens addresses and starts programs through one process-wide handler pointer, which is the Qt
 * desktop handler until setShellHandler puts another in its place. The scheme check and the
 * empty-program check run before the handler is reached, so a replacement sees only requests that
 * passed them. mailtoUrl just builds an address; opening it takes a separate call to
 * openExternalUrl.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrlQuery>

namespace zant::ui {

namespace {

class DesktopShell final : public ShellHandler
{
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        // True means the process was launched. Its exit code and output are not followed
        // afterwards.
        return QProcess::startDetached(program, arguments);
    }
};

ShellHandler* desktopShell()
{
    static DesktopShell desktop;
    return &desktop;
}

ShellHandler*& currentShellHandler()
{
    // Returned by reference, so that setShellHandler can assign through the call.
    static ShellHandler* handler = desktopShell();
    return handler;
}

} // namespace

void setShellHandler(ShellHandler* handler)
{
    currentShellHandler() = handler ? handler : desktopShell();
}

bool openExternalUrl(const QUrl& url)
{
    // A relative address has an empty scheme and is therefore refused as well.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("mailto")))
        return false;
    return currentShellHandler()->openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return currentShellHandler()->startProgram(program, arguments);
}

QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return url;
}

} // namespace zant::ui
