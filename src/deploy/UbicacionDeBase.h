#pragma once

// The database location file that the network configurator writes for this computer's role:
// BaseDeDatos.ini in the installation root, the main program's folder, two lines: the shared data
// folder (with its closing backslash) and the connection type, which the main program reads as
// TipoConn. The texts stay in the Windows form the main program maps (files::mapWindowsPath): a
// workstation's folder names the server's share, which its installation settings map to the
// mounted folder (UNC.<SERVER>.ZANT_Caja_8).

#include <QString>
#include <QStringList>

namespace zant::deploy {

// The installation folder every path of the configurator derives from, and the share name a
// server gives it.
inline constexpr char CarpetaInstalacion[] = "ZANT_Caja_8";

// The roles, as TipoEquipo holds them and the location file's second line carries them.
inline constexpr char EquipoLocal[] = "Local";
inline constexpr char EquipoServidor[] = "Servidor";
inline constexpr char EquipoEsclavo[] = "Esclavo";

// What the server box shows while no server announces itself.
inline constexpr char SinServidorSeleccionado[] = "NO HAY SERVIDOR SELECCIONADO";

// "C:\ZANT_Caja_8\Compartido\": the data folder of a stand-alone computer or the server.
QString CarpetaDeDatosLocal();
// "C:\ZANT_Caja_8\Compartido\ZANT_Caja.mdb": the database the installation check opens.
QString BaseDeLaInstalacion();
// installRoot() + "BaseDeDatos.ini".
QString ArchivoDeUbicacion();

// The file's lines for a role; for a workstation `servidor` is the address its box shows
// ("\\CAJA1"). Empty when a workstation has no server address (an empty box, or the no-server
// text): nothing is to be written then.
QStringList LineasDeUbicacion(const QString& tipoEquipo, const QString& servidor);

// Whether a received address may go into the location file: one with a line break (or any other
// control character) would add lines to it, the connection type's among them.
bool DireccionAceptable(const QString& direccion);

} // namespace zant::deploy
