/*
 * Points named Qt connections at their databases and works out which file, or which database and
 * schema on a server, holds each one. UsarMotorDeLaInstalacion chooses files or a server from the
 * installation settings, and for a server passes on UbicacionEnServidor as the rule that turns a
 * file name into a location. ApuntarConexion opens a name on a file with the password of its kind,
 * and Conexion fetches it by that name. The file-name builders at the end use the same three
 * prefixes that UbicacionEnServidor takes apart, so both must change together.
 */
#include "core/Conexiones.h"

#include "platform/crypto/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schemas.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallSettings.h"

#include <QFileInfo>

namespace zant::core {

QString PasswordDeBase(TipoBase tipo)
{
    // Whatever is neither Principal nor Complementaria gets the annex password, so a new kind
    // needs its own branch here.
    const char* clave = tipo == TipoBase::Principal        ? ClavePasswordPrincipal
                        : tipo == TipoBase::Complementaria ? ClavePasswordComplementaria
                                                           : ClavePasswordAnexa;
    return files::InstallSettings::instance().value(QString::fromLatin1(clave));
}

namespace {

// Tables a later version added to the workstation's own file (db/main.sql holds them too): a file
// made before lacks them and gets them when it is opened.
const char* const TablasAgregadasALaEstacion[] = {
    "CREATE TABLE IF NOT EXISTS Tbl_App_DiarioCobrosTarjeta (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fecha TEXT, "
    "Usuario INTEGER DEFAULT 0, Medio TEXT COLLATE NOCASE, Referencia TEXT COLLATE NOCASE, Importe REAL DEFAULT 0, "
    "ClaveDeGuardado TEXT COLLATE NOCASE)",
};

} // namespace

void ApuntarConexion(const QString& nombre, const QString& archivo, TipoBase tipo)
{
    // The workstation's settings stay on the workstation whatever engine the shop uses.
    const bool estacion = nombre == QLatin1String(CnnEstacion);
    const db::Placement donde = estacion ? db::Placement::Workstation : db::Placement::Installation;
    db::openConnection(nombre, db::buildConnectionRule(archivo, PasswordDeBase(tipo)), donde);
    if (!estacion)
        return;
    const QSqlDatabase cnn = Conexion(nombre);
    // IF NOT EXISTS lets the statements run at each opening: a file that already has the table
    // keeps its rows.
    for (const char* tabla : TablasAgregadasALaEstacion)
        db::exec(cnn, QString::fromLatin1(tabla));
}

db::ServerLocation UbicacionEnServidor(const QString& baseDatos, const QString& archivo)
{
    // Backslashes are turned round first because QFileInfo does not split on them on every
    // platform.
    QString nombre = QFileInfo(QString(archivo).replace(u'\\', u'/')).fileName();
    if (nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        nombre.chop(4);
    const struct
    {
        const char* prefijo;
        const char* esquema;
    } tipos[] = {{"ZANT_Com_Caja", db::companionSchema}, {"ZANT_Ane_Caja", db::annexSchema}, {"ZANT_Caja", "public"}};
    for (const auto& tipo : tipos) {
        const QLatin1String prefijo(tipo.prefijo);
        if (!nombre.startsWith(prefijo, Qt::CaseInsensitive))
            continue;
        const QString empresa = nombre.mid(prefijo.size());
        // What follows the prefix must be nothing or begin with "_". With `baseDatos` "zant_caja",
        // ZANT_Caja_Norte.mdb leaves "_Norte" and gives "zant_caja_Norte" to serverIdentifier,
        // while ZANT_CajaVieja.mdb is refused here and ends below as "zant_caja_ZANT_CajaVieja" in
        // public.
        if (!empresa.isEmpty() && !empresa.startsWith(u'_'))
            continue;
        return {db::serverIdentifier(baseDatos + empresa), QLatin1String(tipo.esquema)};
    }
    return {db::serverIdentifier(baseDatos + u'_' + nombre), QStringLiteral("public")};
}

void UsarMotorDeLaInstalacion()
{
    files::InstallSettings& ajustes = files::InstallSettings::instance();
    const QString motor = ajustes.value(QLatin1String(ClaveMotorBaseDatos)).trimmed();
    // An installation that names no engine works with files.
    if (motor.isEmpty() || motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        db::useFiles();
        return;
    }
    if (motor.compare(QLatin1String(MotorPostgreSQL), Qt::CaseInsensitive) != 0)
        throw files::FileError(QStringLiteral("El motor de base de datos \"%1\" no es válido, gracias").arg(motor));
    db::ServerSettings servidor;
    servidor.host = ajustes.value(QLatin1String(ClaveServidorBaseDatos));
    bool puertoValido = false;
    servidor.port = ajustes.value(QLatin1String(ClavePuertoBaseDatos)).toInt(&puertoValido);
    // A missing port or one that is not a number falls back to PostgreSQL's usual one.
    if (!puertoValido)
        servidor.port = 5432;
    servidor.database = ajustes.value(QLatin1String(ClaveNombreBaseDatos));
    if (servidor.database.isEmpty())
        servidor.database = QStringLiteral("zant_caja");
    servidor.user = ajustes.value(QLatin1String(ClaveUsuarioBaseDatos));
    const QString guardado = ajustes.value(QLatin1String(ClavePasswordServidorBaseDatos));
    bool enClaro = false;
    // An empty setting means no password and is not passed to unprotectSecret.
    servidor.password = guardado.isEmpty()
                            ? QString()
                            : crypto::unprotectSecret(guardado, crypto::installationKey(), &enClaro);
    // The value was stored in plain text: it is written back protected, so the next start reads
    // the protected form.
    if (enClaro) {
        ajustes.setValue(QLatin1String(ClavePasswordServidorBaseDatos),
                         crypto::protectSecret(servidor.password, crypto::installationKey()));
        ajustes.save();
    }
    const QString base = servidor.database;
    // The lambda holds its own copy of the name, since the rule is used after this function's
    // locals are gone.
    servidor.locate = [base](const QString& archivo) { return UbicacionEnServidor(base, archivo); };
    db::useServer(servidor);
}

QSqlDatabase Conexion(const QString& nombre)
{
    // The false keeps Qt from opening a closed connection here; opening is left to
    // ApuntarConexion.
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
    // Nothing is put between the two parts, so `carpeta` must end with a separator.
    return carpeta + nombreArchivo;
}

namespace {
QString archivoDeEmpresa(const QString& base, const QString& empresa)
{
    // "Principal" gives ZANT_Caja.mdb and "Norte" gives ZANT_Caja_Norte.mdb. The comparison is
    // case-sensitive, so "principal" is taken as another company.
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
