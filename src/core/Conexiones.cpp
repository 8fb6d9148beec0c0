#include "core/Conexiones.h"

#include "platform/db/Connection.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallSettings.h"

namespace zant::core {

QString PasswordDeBase(TipoBase tipo)
{
    const char* clave = tipo == TipoBase::Principal        ? ClavePasswordPrincipal
                        : tipo == TipoBase::Complementaria ? ClavePasswordComplementaria
                                                           : ClavePasswordAnexa;
    return files::InstallSettings::instance().value(QString::fromLatin1(clave));
}

void ApuntarConexion(const QString& nombre, const QString& archivo, TipoBase tipo)
{
    db::openConnection(nombre, db::buildConnectionRule(archivo, PasswordDeBase(tipo)));
}

QSqlDatabase Conexion(const QString& nombre)
{
    return QSqlDatabase::database(nombre, false);
}

QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombreArchivo)
{
    const bool sale = nombreArchivo.isEmpty() || nombreArchivo == QLatin1String(".")
                      || nombreArchivo == QLatin1String("..") || nombreArchivo.contains(u'/')
                      || nombreArchivo.contains(u'\\') || nombreArchivo.contains(u':')
                      || nombreArchivo.contains(QChar(0));
    if (sale)
        throw files::FileError(
            QStringLiteral("El nombre de archivo \"%1\" no es válido para la carpeta de la base de datos, gracias")
                .arg(nombreArchivo));
    return carpeta + nombreArchivo;
}

namespace {
QString archivoDeEmpresa(const QString& base, const QString& empresa)
{
    if (empresa == QLatin1String(EmpresaPrincipal))
        return base + QStringLiteral(".mdb");
    return base + u'_' + empresa + QStringLiteral(".mdb");
}
} // namespace

QString ArchivoPrincipalDeEmpresa(const QString& empresa)
{
    return archivoDeEmpresa(QStringLiteral("ZANT_Caja"), empresa);
}

QString ArchivoComplementarioDeEmpresa(const QString& empresa)
{
    return archivoDeEmpresa(QStringLiteral("ZANT_Com_Caja"), empresa);
}

QString ArchivoAnexoDeEmpresa(const QString& empresa)
{
    return archivoDeEmpresa(QStringLiteral("ZANT_Ane_Caja"), empresa);
}

} // namespace zant::core
