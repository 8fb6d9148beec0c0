/*
 * Copies a distribution into a folder tree under one root and writes the desktop and menu entries
 * that start the program. The free functions hold the fixed lists of folders and file names; the
 * TInstalacion methods walk those lists, join the names to Origen and Raiz, and hand each file to
 * Copiar. TInstalacion holds four paths and no record of progress, so the caller must keep the
 * order: CrearCarpetas first, because copying makes no folders, and PonerPasswordInicial after
 * CopiarArchivosDeLaRaiz, because it edits the settings file installed there.
 */
#include "deploy/Instalacion.h"

#include "core/Principal.h"
#include "platform/files/DesktopEntry.h"
#include "platform/files/FileContent.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/WindowsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>

#include <optional>

namespace zant::deploy {

namespace {

// In Unix terms the four sets are 0600, 0700, 0755 and 0644. A folder cannot be entered without
// its Exe bit, which is why CarpetaDelDueno adds that bit to SoloDelDueno.
constexpr QFileDevice::Permissions SoloDelDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions CarpetaDelDueno = SoloDelDueno | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions Ejecutable = CarpetaDelDueno | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions Legible = SoloDelDueno | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Twelve characters from an alphabet of 56 (24 capitals, 24 small letters, 8 digits) make 56^12
// possible passwords, close to 70 bits.
constexpr int LargoDelPassword = 12;
// Letters and digits that cannot be taken for one another when the password is copied by hand.
const QString LetrasDelPassword = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");

// One copy of the distribution: the source is found without regard to case, as the original's
// file system did; the target takes the listed name. A missing source is passed over, an existing
// target replaced; nothing is reported.
void Copiar(const QString& carpetaOrigen, const QString& nombre, const QString& carpetaDestino,
            std::optional<QFileDevice::Permissions> permisos = std::nullopt)
{
    // The folder and the name are joined with nothing between them, so carpetaOrigen must end in
    // '/'; carpetaDestino gets its '/' below.
    const QString origen = files::findFileCaseInsensitive(carpetaOrigen + nombre);
    if (origen.isEmpty() || !QFileInfo(origen).isFile())
        return;
    // The target is named from the list and not from the file found: a source called
    // "NOTAMINI.FR3" is installed as "NotaMini.fr3".
    const QString destino = carpetaDestino + u'/' + nombre;
    // QFile::copy refuses to write over an existing file, so the old target has to go first; if
    // the copy then fails, no target is left.
    QFile::remove(destino);
    // QFile::copy carries the source's permissions over, so without `permisos` a program stays
    // executable when the distribution has it so.
    if (QFile::copy(origen, destino) && permisos)
        QFile::setPermissions(destino, *permisos);
}

// Draws from the operating system's generator instead of a seeded sequence. With 56 letters the
// index runs from 0 to 55, and a character may occur more than once.
QString PasswordAlAzar()
{
    QString password;
    for (int i = 0; i < LargoDelPassword; ++i)
        password += LetrasDelPassword[QRandomGenerator::system()->bounded(int(LetrasDelPassword.size()))];
    return password;
}

} // namespace

// CrearCarpetas makes one level at a time, so a parent must stand before its children: the root
// first, and "Compartido" before "Compartido/CBBs". A nested folder listed ahead of its parent
// would not be made.
QStringList CarpetasDeInstalacion()
{
    return {QString(),
            QStringLiteral("Reportes"),
            QStringLiteral("RestoreReports"),
            QStringLiteral("Compartido"),
            QStringLiteral("Compartido/CBBs"),
            QStringLiteral("Compartido/Certificados"),
            QStringLiteral("Compartido/CFDi"),
            QStringLiteral("Imagenes"),
            QStringLiteral("Compartido/Tmp"),
            QStringLiteral("Compartido/XML"),
            QStringLiteral("VerificadorDePrecios"),
            QStringLiteral("ImgSistema")};
}

// The settings file's name is taken from InstallSettings because CopiarArchivosDeLaRaiz compares
// against the same constant to find the file that gets owner-only permissions.
QStringList ArchivosDeLaRaiz()
{
    // The programs' libraries come from the system's packages; ZANT_Soporte is a tool outside the
    // system that a distribution may carry.
    return {QString::fromLatin1(ProgramaPrincipal), QStringLiteral("ZANT_ConfigRed"), QStringLiteral("BaseDeDatos.ini"),
            QString::fromLatin1(files::InstallSettings::fileName), QStringLiteral("ZANT_Soporte")};
}

// In the distribution these lie directly in Origen, unlike the pictures and reports, which have a
// source folder of their own.
QStringList ArchivosDelVerificador()
{
    return {QStringLiteral("configuracion.ini"), QStringLiteral("ZANT_Checador")};
}

// CopiarImagenes goes by these names and does not scan the source folder, so a new picture must be
// listed here to be installed.
QStringList ImagenesDelSistema()
{
    return {QStringLiteral("avisos.png"), QStringLiteral("busqueda.png"), QStringLiteral("HeaderAvisosInventarios.png"),
            QStringLiteral("HeaderTraspasos.png"), QStringLiteral("HeaderCompras.png"),
            QStringLiteral("headerbienvenida.png"), QStringLiteral("menus.png"), QStringLiteral("menusdesplegables.png"),
            QStringLiteral("tabs.png"), QStringLiteral("agentes.png"), QStringLiteral("bienvenido.png"),
            QStringLiteral("dudas.png"), QStringLiteral("gracias.png"), QStringLiteral("portalsoporte.png"),
            QStringLiteral("youtube.png"), QStringLiteral("apariencia1.png"), QStringLiteral("apariencia2.png")};
}

// Names that differ by one letter are separate templates, such as TraspasoAlmacenes.fr3 and
// TraspasosAlmacenes.fr3; neither is a duplicate to be dropped.
QStringList PlantillasDeReportes()
{
    return {
        QStringLiteral("ApartadoLaser.fr3"), QStringLiteral("ApartadoMini.fr3"),
        QStringLiteral("BalanceGeneral.fr3"), QStringLiteral("CatalogoDeProductos.fr3"),
        QStringLiteral("Compras.fr3"), QStringLiteral("ComprobanteCompra.fr3"),
        QStringLiteral("CorteDeCajaLaser.fr3"), QStringLiteral("CorteDeCajaMini.fr3"),
        QStringLiteral("CorteDeCajaSimplificado.fr3"), QStringLiteral("CotizacionLaser.fr3"),
        QStringLiteral("CotizacionMini.fr3"), QStringLiteral("EstadoDeCuenta.fr3"),
        QStringLiteral("EtiquetasCabezeras.fr3"), QStringLiteral("EtiquetasCB.fr3"),
        QStringLiteral("EtiquetasCB80.fr3"), QStringLiteral("FlujoDeEfectivo.fr3"),
        QStringLiteral("HistorialDePagos.fr3"), QStringLiteral("Inventarios.fr3"),
        QStringLiteral("NotaCreditoLaser.fr3"), QStringLiteral("NotaCreditoMini.fr3"),
        QStringLiteral("NotaLaser.fr3"), QStringLiteral("NotaMini.fr3"),
        QStringLiteral("NotaPagoCredito.fr3"), QStringLiteral("NotaPagoCreditoLaser.fr3"),
        QStringLiteral("Resurtido.fr3"), QStringLiteral("RetiroEfectivoLaser.fr3"),
        QStringLiteral("RetiroEfectivoMini.fr3"), QStringLiteral("SaldosClientes.fr3"),
        QStringLiteral("Ventas.fr3"), QStringLiteral("VentasXCliente.fr3"),
        QStringLiteral("VentasXFamilia.fr3"), QStringLiteral("VentasXProducto.fr3"),
        QStringLiteral("VentasXProveedor.fr3"), QStringLiteral("VentasXVendedor.fr3"),
        QStringLiteral("FacturaCB.fr3"), QStringLiteral("CFDi.fr3"), QStringLiteral("CFDI33.fr3"),
        QStringLiteral("CFDI33Pagos.fr3"), QStringLiteral("TraspasoMini.fr3"),
        QStringLiteral("MovimientoFinanzas.fr3"), QStringLiteral("FacturaPI.fr3"),
        QStringLiteral("CatClientes.fr3"), QStringLiteral("PagosCreditos.fr3"),
        QStringLiteral("Traspasos.fr3"), QStringLiteral("OrdenDeCompraMexico.fr3"),
        QStringLiteral("DetallesNotas.fr3"), QStringLiteral("CatCompletoProds.fr3"),
        QStringLiteral("KardexMovimientos.fr3"), QStringLiteral("SeguimientoCot.fr3"),
        QStringLiteral("OrdenDeProduccion.fr3"), QStringLiteral("TraspasosAlmacenes.fr3"),
        QStringLiteral("ComVendedores.fr3"), QStringLiteral("DetallesNotasConProductos.fr3"),
        QStringLiteral("Egresos.fr3"), QStringLiteral("MovCuentas.fr3"),
        QStringLiteral("ExistenciasXProveedor.fr3"), QStringLiteral("RemisionLaser.fr3"),
        QStringLiteral("RemisionMini.fr3"), QStringLiteral("CambiosMercancia.fr3"),
        QStringLiteral("EstadoDeCuentaCuentasXPagar.fr3"),
        QStringLiteral("ComprobantePagoCuentasxPagar.fr3"), QStringLiteral("DesgloseIVA.fr3"),
        QStringLiteral("TraspasoLaser.fr3"), QStringLiteral("CancelacionMini.fr3"),
        QStringLiteral("CancelacionLaser.fr3"), QStringLiteral("VentasProdxVendedor.fr3"),
        QStringLiteral("ComInvFisico.fr3"), QStringLiteral("Mermas.fr3"),
        QStringLiteral("Caducidades.fr3"), QStringLiteral("GananciasXProveedor.fr3"),
        QStringLiteral("VentasxClientexMes.fr3"), QStringLiteral("Diario.fr3"),
        QStringLiteral("VentasxClientexFamilia.fr3"), QStringLiteral("Remisiones.fr3"),
        QStringLiteral("TraspasoAlmacenes.fr3"), QStringLiteral("CambioLaser.fr3"),
        QStringLiteral("CambioMini.fr3"), QStringLiteral("Apartados.fr3"),
        QStringLiteral("ComprasDetallado.fr3"), QStringLiteral("VentasxclienteDetallado.fr3"),
        QStringLiteral("EstadoDeCuentaSinDetalle.fr3"), QStringLiteral("DesgloseIVAPorProducto.fr3"),
        QStringLiteral("CambiosPreciosyCostos.fr3"), QStringLiteral("EgrIngIVA.fr3"),
        QStringLiteral("GananciasXVendedor.fr3"), QStringLiteral("TopVentas.fr3"),
        QStringLiteral("VentasCobranza.fr3"), QStringLiteral("Dummy.fr3"),
        QStringLiteral("DatosExtras.fr3"), QStringLiteral("ValeCambio.fr3"),
        QStringLiteral("SeguimientoCredito.fr3"), QStringLiteral("SeguimientoNota.fr3"),
        QStringLiteral("VentasXVendedorOrden2.fr3"), QStringLiteral("AjustesPorFecha.fr3"),
        QStringLiteral("ComprobanteEntrega.fr3"), QStringLiteral("HistorialClientes.fr3"),
        QStringLiteral("OrdenDeTrabajo.fr3"), QStringLiteral("BusquedaOrdenesTrabajo.fr3"),
    };
}

// Both the source and the target of these files are folders named Compartido.
QStringList BasesDeDatosDeLaInstalacion()
{
    return {QStringLiteral("ZANT_Com_Caja.mdb"), QStringLiteral("ZANT_Ane_Caja.mdb"), QStringLiteral("ZANT_Caja.mdb")};
}

QString CreateShortcut(const QString& SourceFileName, ShortcutType Location, const QString& SubFolder,
                       const QString& WorkingDir, const QString& Parameters, const QString& Description)
{
    // The installer asks for the folder it names, and starts the program without arguments.
    Q_UNUSED(Location);
    Q_UNUSED(Parameters);
    // QDir takes an empty path as the current folder, so without this return the entry would be
    // written wherever the program happens to run.
    if (SubFolder.isEmpty())
        return {};
    const QFileInfo programa(SourceFileName);
    // completeBaseName drops only the last suffix: "ZANT_Caja_8" has none and gives
    // "ZANT_Caja_8.desktop", while "a.b.exe" would give "a.b.desktop".
    const QString acceso = QDir(SubFolder).filePath(programa.completeBaseName() + QStringLiteral(".desktop"));
    files::DesktopEntry entrada;
    entrada.name = programa.completeBaseName();
    entrada.comment = Description;
    entrada.program = programa.absoluteFilePath();
    // The main program reads ./BaseDeDatos.ini: it starts in its own folder.
    entrada.workingFolder = WorkingDir.isEmpty() ? programa.absolutePath() : WorkingDir;
    try {
        files::writeDesktopEntry(acceso, files::desktopEntryText(entrada), Legible);
    } catch (const files::FileError&) {
        // The empty path is the caller's only sign of a failed write. CrearAccesoDelMenu does not
        // look at it, so the installation goes on without a menu entry.
        return {};
    }
    return acceso;
}

QString GetProgramDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

// The source is sought under the current folder and not beside the Setup program, so Setup must be
// started with the distribution as its working folder. The path is made absolute here, so a later
// change of folder does not move it.
TInstalacion TInstalacion::DelUsuario()
{
    TInstalacion instalacion;
    instalacion.Origen = QDir::current().absoluteFilePath(QStringLiteral("SetupFiles")) + u'/';
    instalacion.Raiz = QDir::homePath() + u'/' + QString::fromLatin1(ProgramaPrincipal);
    instalacion.Escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    instalacion.Programas = GetProgramDir();
    return instalacion;
}

// A plain file with the root's name counts as well as a folder. Once CrearCarpetas has made the
// root the answer is true, so ask before the first step.
bool TInstalacion::RaizExistente() const
{
    return QFileInfo::exists(Raiz);
}

void TInstalacion::CrearCarpetas() const
{
    // mkdir's result is not used: it also fails for a folder that is already there, which simply
    // stays with its contents.
    for (const QString& carpeta : CarpetasDeInstalacion())
        QDir().mkdir(carpeta.isEmpty() ? Raiz : Raiz + u'/' + carpeta);
}

void TInstalacion::CopiarArchivosDeLaRaiz() const
{
    // Only the settings file gets a mode of its own, because PonerPasswordInicial may write the
    // administrator's password into it; the others keep the mode they have in the distribution.
    for (const QString& nombre : ArchivosDeLaRaiz())
        Copiar(Origen, nombre, Raiz,
               nombre == QLatin1String(files::InstallSettings::fileName) ? std::optional(SoloDelDueno) : std::nullopt);
}

QString TInstalacion::PonerPasswordInicial() const
{
    if (!QFileInfo::exists(Raiz + u'/' + QLatin1String(files::InstallSettings::fileName)))
        return {};
    // The settings are reached through the process-wide installation root, so that root points at
    // Raiz during this call only. The guard puts the former one back on every way out below, early
    // returns and caught errors included.
    const QString raizAnterior = files::installRoot();
    files::setInstallRoot(Raiz);
    const auto restaurar = qScopeGuard([&raizAnterior] { files::setInstallRoot(raizAnterior); });
    try {
        files::InstallSettings& ajustes = files::InstallSettings::instance();
        const QString clave = QString::fromLatin1(ClavePasswordInicialAdministrador);
        // A password that came with the distribution is kept. The caller gets the same empty
        // result as for a failed save and cannot tell the two apart.
        if (!ajustes.value(clave).isEmpty())
            return {};
        const QString password = PasswordAlAzar();
        ajustes.setValue(clave, password);
        // The password is returned only after save() has gone through, so the user is not shown
        // one that failed to reach the file.
        ajustes.save();
        return password;
    } catch (const files::FileError&) {
        return {};
    }
}

void TInstalacion::CopiarVerificador() const
{
    for (const QString& nombre : ArchivosDelVerificador())
        Copiar(Origen, nombre, Raiz + QStringLiteral("/VerificadorDePrecios"));
}

void TInstalacion::CopiarImagenes() const
{
    for (const QString& nombre : ImagenesDelSistema())
        Copiar(Origen + QStringLiteral("ImgSistema/"), nombre, Raiz + QStringLiteral("/ImgSistema"));
}

void TInstalacion::CopiarAccesoDelEscritorio() const
{
    // The prepared entry serves as a pattern, because the root depends on the user. withLaunch is
    // given the installed program, ~/ZANT_Caja_8/ZANT_Caja_8, and its folder, ~/ZANT_Caja_8.
    const QString preparado = files::findFileCaseInsensitive(Origen + QLatin1String(AccesoDelEscritorio));
    if (preparado.isEmpty() || Escritorio.isEmpty())
        return;
    try {
        const QByteArray entrada = files::withLaunch(files::readFileContent(preparado),
                                                     Raiz + u'/' + QLatin1String(ProgramaPrincipal), Raiz);
        // Many desktops start an entry lying on the desktop only if it is executable, hence 0755
        // here against 0644 for the menu entry.
        files::writeDesktopEntry(QDir(Escritorio).filePath(QLatin1String(AccesoDelEscritorio)), entrada, Ejecutable);
    } catch (const files::FileError&) {
    }
}

void TInstalacion::CrearAccesoDelMenu() const
{
    // The empty working folder makes CreateShortcut fall back to the program's own folder, which
    // is Raiz; an empty Programas makes it write nothing.
    CreateShortcut(Raiz + u'/' + QLatin1String(ProgramaPrincipal), ShortcutType::_OTHERFOLDER, Programas, QString(),
                   QString(), QStringLiteral("ZANT Caja 8"));
}

void TInstalacion::CopiarReportes() const
{
    // Both folders are filled from the distribution's single Reportes folder, so they start out
    // with the same templates.
    for (const char* carpeta : {"/Reportes", "/RestoreReports"})
        for (const QString& nombre : PlantillasDeReportes())
            Copiar(Origen + QStringLiteral("Reportes/"), nombre, Raiz + QLatin1String(carpeta));
}

// The files become 0600 and their folder 0700. Closing Compartido also keeps other users out of
// its subfolders, such as Certificados and XML, since the way to them leads through it.
void TInstalacion::CopiarBasesDeDatos() const
{
    for (const QString& nombre : BasesDeDatosDeLaInstalacion())
        Copiar(Origen + QStringLiteral("Compartido/"), nombre, Raiz + QStringLiteral("/Compartido"), SoloDelDueno);
    // The shop's data is the user's alone (the databases carry no password of their own).
    QFile::setPermissions(Raiz + QStringLiteral("/Compartido"), CarpetaDelDueno);
}

} // namespace zant::deploy
