#pragma once

// The named connections of the main program and the rule that points them at the system's files.

#include "platform/db/Server.h"

#include <QSqlDatabase>
#include <QString>

namespace zant::core {

inline constexpr char CnnPrincipal[] = "cnn";        // main database of the open company
inline constexpr char CnnEstacion[] = "cnn2";        // the workstation's settings database
inline constexpr char CnnComplementaria[] = "CnnCom"; // companion database: notices
inline constexpr char CnnAnexa[] = "CnnAne";         // annex database: SAT catalogues
inline constexpr char CnnEmpresa[] = "cnn3";         // a secondary company's main database at login
inline constexpr char CnnTemporal[] = "CnnTemporal";
inline constexpr char CnnComTemporal[] = "CnnComTemporal";

// The three kinds of database file, each with its own database password.
enum class TipoBase { Principal, Complementaria, Anexa };

// Installation settings that hold the database passwords; the files of an installation are
// opened with them so that the connection rule stays complete.
inline constexpr char ClavePasswordPrincipal[] = "PasswordBaseDatosPrincipal";
inline constexpr char ClavePasswordComplementaria[] = "PasswordBaseDatosComplementaria";
inline constexpr char ClavePasswordAnexa[] = "PasswordBaseDatosAnexa";

QString PasswordDeBase(TipoBase tipo);

// The database engine of the installation. "SQLite" (the default): one file per database in the
// folder of BaseDeDatos.ini. "PostgreSQL": the tills share a database server; each company is one
// database (the main company's is NombreBaseDatos, another's that name + "_" + the company), and
// its main, companion and annex databases are the schemas public, com and ane. The workstation's
// own settings database (cnn2) stays a file. The server's password is kept protected under the
// installation key; a plain value found there is protected at once.
inline constexpr char ClaveMotorBaseDatos[] = "MotorBaseDatos";
inline constexpr char ClaveServidorBaseDatos[] = "ServidorBaseDatos";
inline constexpr char ClavePuertoBaseDatos[] = "PuertoBaseDatos";
inline constexpr char ClaveNombreBaseDatos[] = "NombreBaseDatos";
inline constexpr char ClaveUsuarioBaseDatos[] = "UsuarioBaseDatos";
inline constexpr char ClavePasswordServidorBaseDatos[] = "PasswordServidorBaseDatos";
inline constexpr char MotorPostgreSQL[] = "PostgreSQL";

// Points the platform's connections at the engine the installation settings name (db::useServer
// or db::useFiles). Throws files::FileError or crypto::CryptoError for unusable settings.
void UsarMotorDeLaInstalacion();

// Where a database file of the system lives on the server whose main database is `baseDatos`:
// ZANT_Caja.mdb, ZANT_Com_Caja.mdb, ZANT_Ane_Caja.mdb in `baseDatos` (schemas public, com, ane);
// ZANT_Caja_<Empresa>.mdb and its companion and annex files in `baseDatos`_<empresa>; any other
// main file name in `baseDatos`_<that name>.
db::ServerLocation UbicacionEnServidor(const QString& baseDatos, const QString& archivo);

// Close, set, open: the connection keeps its name. Throws db::DbError naming the file.
void ApuntarConexion(const QString& nombre, const QString& archivo, TipoBase tipo);

// The named connection as it is pointed now.
QSqlDatabase Conexion(const QString& nombre);

// `carpeta` + `nombreArchivo`, refused (files::FileError) when the name taken from a table could
// leave the folder: separators, a drive, "." or "..". Company file names come from
// Tbl_app_empresas, which any user of the settings screen can edit.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombreArchivo);

// The file names of a company's three databases. "Principal" (exact) is the main company.
QString ArchivoPrincipalDeEmpresa(const QString& empresa);
QString ArchivoComplementarioDeEmpresa(const QString& empresa);
QString ArchivoAnexoDeEmpresa(const QString& empresa);
inline constexpr char EmpresaPrincipal[] = "Principal";

} // namespace zant::core
