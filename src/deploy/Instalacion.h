#pragma once

// The installation of ZANT Caja 8 on this computer, as the installer Setup runs it: the folder
// tree under the root, then the copies from the distribution's SetupFiles in their fixed order,
// the desktop and menu entries that start the main program, and the databases. Failures are not
// looked at: a missing source leaves its target missing and the installation goes on; an
// existing target is replaced. The window (Setup.h) shows the steps.

#include <QString>
#include <QStringList>

namespace zant::deploy {

// The folders of the tree, in the order they are made, relative to the root ("" is the root).
QStringList CarpetasDeInstalacion();
// What each group copies, by name: beside the main program; into VerificadorDePrecios; the
// system's pictures; the report templates (into Reportes, then RestoreReports); the databases.
QStringList ArchivosDeLaRaiz();
QStringList ArchivosDelVerificador();
QStringList ImagenesDelSistema();
QStringList PlantillasDeReportes();
QStringList BasesDeDatosDeLaInstalacion();

// The prepared desktop entry of the distribution, and the menu entry's file name.
inline constexpr char AccesoDelEscritorio[] = "ZANT Caja 8.desktop";
inline constexpr char ProgramaPrincipal[] = "ZANT_Caja_8";

// Where a shortcut goes: the folder its caller gives.
enum class ShortcutType { _OTHERFOLDER };

// Writes a menu entry that starts SourceFileName in WorkingDir (empty: the program's own folder),
// named after the program (ZANT_Caja_8.desktop) in SubFolder. The path of the file written, or
// empty when SubFolder is empty or it could not be written.
QString CreateShortcut(const QString& SourceFileName, ShortcutType Location, const QString& SubFolder,
                       const QString& WorkingDir, const QString& Parameters, const QString& Description);

// The current user's applications menu folder; empty when the system names none.
QString GetProgramDir();

struct TInstalacion
{
    QString Origen;     // the distribution's SetupFiles/, with its closing '/'
    QString Raiz;       // the installation root (no closing '/')
    QString Escritorio; // the user's desktop folder
    QString Programas;  // the applications menu folder; empty: no menu entry

    // For the user running Setup: ./SetupFiles/, ~/ZANT_Caja_8, the desktop and the menu.
    static TInstalacion DelUsuario();

    // Any folder at the root, even an empty one, may hold a shop's data.
    bool RaizExistente() const;

    void CrearCarpetas() const;
    void CopiarArchivosDeLaRaiz() const;
    // Gives the installed settings a random administrator's first password when the prepared one
    // is empty; the password made, or empty when none was (no settings installed, or one given).
    QString PonerPasswordInicial() const;
    void CopiarVerificador() const;
    void CopiarImagenes() const;
    // The prepared entry onto the desktop, pointed at the installed program and its folder.
    void CopiarAccesoDelEscritorio() const;
    void CrearAccesoDelMenu() const;
    void CopiarReportes() const;
    void CopiarBasesDeDatos() const;
};

} // namespace zant::deploy
