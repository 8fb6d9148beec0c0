#pragma once

// Installs itself as the desktop handler for its lifetime and records what the programs asked
// the desktop to open or start.

#include "platform/ui/Shell.h"

#include <QList>
#include <QPair>

namespace zant::test {

class ShellRecorder final : public ui::ShellHandler
{
public:
    ShellRecorder() { ui::setShellHandler(this); }
    ~ShellRecorder() override { ui::setShellHandler(nullptr); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs.append({program, arguments});
        return true;
    }

    QList<QUrl> urls;
    QList<QPair<QString, QStringList>> programs;
};

} // namespace zant::test
