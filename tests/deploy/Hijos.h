#pragma once

// What the children of the deployment tests share: every box they raise is told to the parent as
// one line ("DIALOGO: <text>") and answered Yes (else OK), as a user who confirms everything.

#include "platform/ui/Dialogs.h"
#include "support/ChildProcess.h"

#include <QProcess>
#include <QStringList>

namespace zant::test {

class TRespuestasDelHijo : public ui::DialogHandler
{
public:
    TRespuestasDelHijo() { ui::setDialogHandler(this); }
    ~TRespuestasDelHijo() override { ui::setDialogHandler(nullptr); }
    TRespuestasDelHijo(const TRespuestasDelHijo&) = delete;
    TRespuestasDelHijo& operator=(const TRespuestasDelHijo&) = delete;

    ui::DialogAnswer handle(const ui::DialogRequest& pedido) override
    {
        tellParent((QStringLiteral("DIALOGO: ") + QString(pedido.text).replace(u'\n', u' ')).toUtf8().constData());
        ui::DialogAnswer respuesta;
        respuesta.result = ui::buttonList(pedido.buttons).contains(ui::DialogResult::Yes) ? ui::DialogResult::Yes
                                                                                          : ui::DialogResult::Ok;
        return respuesta;
    }
};

// The lines a finished child wrote.
inline QStringList LineasDelHijo(QProcess& hijo)
{
    return QString::fromUtf8(hijo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace zant::test
