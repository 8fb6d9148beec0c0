/*
 * Builds the texts of the location file from one folder name. A workstation's line puts the
 * server's address where the local folder has the drive.
 */
#include "deploy/UbicacionDeBase.h"

#include "platform/files/InstallRoot.h"

#include <algorithm>

namespace zant::deploy {

namespace {

QString Carpeta()
{
    return QString::fromLatin1(CarpetaInstalacion);
}

} // namespace

QString CarpetaDeDatosLocal()
{
    return QStringLiteral("C:\\") + Carpeta() + QStringLiteral("\\Compartido\\");
}

QString BaseDeLaInstalacion()
{
    return CarpetaDeDatosLocal() + QStringLiteral("ZANT_Caja.mdb");
}

QString ArchivoDeUbicacion()
{
    return files::installRoot() + QStringLiteral("BaseDeDatos.ini");
}

QStringList LineasDeUbicacion(const QString& tipoEquipo, const QString& servidor)
{
    // Any role other than the workstation's gets the local folder, and its text is passed on as
    // given.
    if (tipoEquipo != QLatin1String(EquipoEsclavo))
        return {CarpetaDeDatosLocal(), tipoEquipo};
    if (servidor.isEmpty() || servidor == QLatin1String(SinServidorSeleccionado))
        return {};
    return {servidor + u'\\' + Carpeta() + QStringLiteral("\\Compartido\\"), tipoEquipo};
}

// An empty address passes, since it holds no character to object to.
bool DireccionAceptable(const QString& direccion)
{
    return std::none_of(direccion.cbegin(), direccion.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace zant::deploy
