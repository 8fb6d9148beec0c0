/*
 * Appends time-stamped lines to the card log, passing each message through EnmascararTrama before
 * it is written. GuardarLog works out the path anew for every line.
 */
#include "cards/LogEVO.h"

#include "cards/TramasEVO.h"
#include "core/Sesion.h"
#include "platform/files/InstallRoot.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace zant::cards {

QString RutaLogEVO()
{
    QString carpeta;
    // Without a session the folder stays empty and the installation folder is used, so logging
    // also works before the login.
    if (core::HaySesion() && core::Sesion().Configuracion)
        carpeta = core::Sesion().Configuracion->LeerConf(QStringLiteral("CarpetaLogEVO"), TTipoConfiguracion::ZTLocal);
    if (text::Trim(carpeta).isEmpty())
        carpeta = files::installRoot();
    return QDir(carpeta).filePath(QStringLiteral("EVO_Log.txt"));
}

void GuardarLog(const QString& mensaje)
{
    try {
        QFile log(RutaLogEVO());
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            throw std::runtime_error(log.errorString().toStdString());
        const QString linea = text::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), QDateTime::currentDateTime())
                              + QStringLiteral(" - ") + EnmascararTrama(mensaje) + QStringLiteral("\r\n");
        const QByteArray bytes = text::encodeCp1252(linea);
        // A short write counts as a failure. The comparison uses the encoded bytes, and the
        // exception leads to the same message as a failed open.
        if (log.write(bytes) != bytes.size())
            throw std::runtime_error(log.errorString().toStdString());
    } catch (const std::exception& e) {
        ui::ShowMessage(QStringLiteral("Error al escribir en el log: ") + QString::fromStdString(e.what()));
    }
}

} // namespace zant::cards
