/*
 * Puts a report template back to its shipped copy. The question comes first, then the two paths
 * are worked out from the session's folders, or from the installation folder when no session is
 * installed, and the file is replaced in one rename. The outcome reaches the user as a message,
 * without telling which step failed.
 */
#include "core/RestauracionDeReportes.h"

#include "core/Sesion.h"
#include "platform/files/InstallRoot.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zant::core {

bool RestaurarArchivo(const QString& origen, const QString& destino)
{
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly)) return false;
    // The source is read whole before the destination is touched. readAll gives back whatever it
    // got, so only error() tells a broken read from a short file.
    const QByteArray contenido = fuente.readAll();
    if (fuente.error() != QFileDevice::NoError) return false;
    // The result is not checked here: if the folder can't be made, the open below fails.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // QSaveFile writes a temporary file in destino's folder and renames it over destino.
    QSaveFile archivo(destino);
    if (!archivo.open(QIODevice::WriteOnly)) return false;
    if (archivo.write(contenido) != contenido.size()) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

namespace {

// The caller picks the session field by member pointer. File names are appended directly to the
// result, so the folder must end with its separator.
QString carpeta(const QString TSesion::*campo)
{
    return HaySesion() ? Sesion().*campo : files::installRoot();
}

} // namespace

QString RutaDePlantilla(const QString& nombreArchivo)
{
    return carpeta(&TSesion::RutaSistema) + QStringLiteral("Reportes/") + nombreArchivo;
}

QString CarpetaDePlantillasOriginales()
{
    return carpeta(&TSesion::RutaServerArchivos) + QStringLiteral("RestoreReports/");
}

QString RutaDePlantillaOriginal(const QString& nombreArchivo)
{
    // The shared files folder's copy first; an installation that keeps none there has the
    // shipped copies in its own RestoreReports.
    const QString compartida = CarpetaDePlantillasOriginales() + nombreArchivo;
    if (QFileInfo::exists(compartida))
        return compartida;
    const QString instalada = files::installRoot() + QStringLiteral("RestoreReports/") + nombreArchivo;
    // When neither copy exists the shared path is returned, and the restore then fails on opening
    // it.
    return QFileInfo::exists(instalada) ? instalada : compartida;
}

void RestaurarReporte(const QString& nombreArchivo, QWidget* parent)
{
    using namespace zant::ui;
    // Closing the question or answering No leaves the template untouched.
    if (MessageDlg(QStringLiteral("¿Estas seguro de querer restaurar el reporte a su archivo original?"),
                   MessageKind::Confirmation, Buttons::YesNo, {}, parent) != DialogResult::Yes)
        return;
    if (RestaurarArchivo(RutaDePlantillaOriginal(nombreArchivo), RutaDePlantilla(nombreArchivo)))
        MessageDlg(QStringLiteral("El reporte ha sido restaurado a su archivo original."),
                   MessageKind::Information, Buttons::Ok, {}, parent);
    else
        MessageDlg(QStringLiteral("Ocurrió un error en la restauración del archivo original, favor de "
                                  "contactar a soporte."),
                   MessageKind::Error, Buttons::Ok, {}, parent);
}

} // namespace zant::core
