/*
 * Lays out a distribution folder and a user's home inside a temporary directory, and reads back
 * what an installation leaves there. The constructor fills the source folder from generated files,
 * the build's prepared files, the templates and the shipped databases, while Instalacion() hands
 * the paths to the installer. The desktop entry readers work in two layers: ValorDeEntrada undoes
 * the string escapes of a value, and ArgumentosDeExec then splits an Exec value into its
 * arguments.
 */
#include "Distribucion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace zant::test {

namespace {

constexpr QFileDevice::Permissions Ejecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
constexpr QFileDevice::Permissions SoloLectura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Creates the folders on the way and throws if the file cannot be opened or fully written, so a
// broken fixture stops the test early. Empty `permisos` leave the permissions the file was created
// with.
void Escribir(const QString& ruta, const QByteArray& contenido, QFileDevice::Permissions permisos = {})
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size())
        throw std::runtime_error("no se pudo escribir " + ruta.toStdString());
    archivo.close();
    if (permisos)
        archivo.setPermissions(permisos);
}

// QFile::copy does not overwrite, so an existing target throws as well. The source's permissions
// come along unless `permisos` replaces them.
void Copiar(const QString& de, const QString& a, QFileDevice::Permissions permisos = {})
{
    QDir().mkpath(QFileInfo(a).absolutePath());
    if (!QFile::copy(de, a))
        throw std::runtime_error("no se pudo copiar " + de.toStdString());
    if (permisos)
        QFile::setPermissions(a, permisos);
}

} // namespace

TDistribucion::TDistribucion(bool conOrigen)
{
    casa_ = dir_.filePath(QStringLiteral("Tienda \"López\" $1 100%"));
    QDir().mkpath(casa_);
    // The closing slash matters: file names are appended to this path directly.
    origen_ = dir_.filePath(QStringLiteral("ZANT_Caja_8-8.0/SetupFiles/"));
    // The path stays set although nothing is created there, so the installer is pointed at a
    // folder that does not exist.
    if (!conOrigen)
        return;
    for (const char* programa : {"ZANT_Caja_8", "ZANT_ConfigRed", "ZANT_Checador"})
        Escribir(origen_ + QLatin1String(programa), Programa(), Ejecutable);
    const QString construida = QStringLiteral(ZANT_BUILD_SETUPFILES_DIR "/");
    for (const char* preparado : {"BaseDeDatos.ini", "ZANT_Instalacion.conf", "ZANT Caja 8.desktop"})
        Copiar(construida + QLatin1String(preparado), origen_ + QLatin1String(preparado));
    Escribir(origen_ + QStringLiteral("configuracion.ini"), "Base de datos:\r\nC:\\ZANT_Caja_8\\Compartido\\ZANT_Caja.mdb\r\n");
    // Numbered contents ("imagen 1", "imagen 2") make each picture different, so one copied under
    // another's name is noticed.
    int numero = 0;
    for (const QString& imagen : deploy::ImagenesDelSistema())
        Escribir(origen_ + QStringLiteral("ImgSistema/") + imagen, "imagen " + QByteArray::number(++numero));
    // The list comes from the templates folder and not from the installer's own list, so the two
    // can be compared.
    const QDir plantillas(QStringLiteral(ZANT_SOURCE_DIR "/templates"));
    for (const QString& plantilla : plantillas.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        Copiar(plantillas.filePath(plantilla), origen_ + QStringLiteral("Reportes/") + plantilla);
    // A distribution medium may carry the databases read-only.
    for (const QString& base : deploy::BasesDeDatosDeLaInstalacion())
        Copiar(QStringLiteral(ZANT_SHIPPED_DATABASES_DIR "/") + base, origen_ + QStringLiteral("Compartido/") + base,
               SoloLectura);
}

// These are just paths: neither the root nor the desktop is created here, and an existing root
// would make the installer refuse.
deploy::TInstalacion TDistribucion::Instalacion() const
{
    deploy::TInstalacion instalacion;
    instalacion.Origen = origen_;
    instalacion.Raiz = Raiz();
    instalacion.Escritorio = casa_ + QStringLiteral("/Escritorio");
    instalacion.Programas = casa_ + QStringLiteral("/.local/share/applications");
    return instalacion;
}

QByteArray TDistribucion::Programa()
{
    return "#!/bin/sh\npwd > corrio.txt\n";
}

QStringList ArchivosBajo(const QString& carpeta)
{
    QStringList archivos;
    // Hidden entries count too, so files under .local are found. Folders are not listed: a tree of
    // empty folders gives an empty list.
    QDirIterator recorrido(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (recorrido.hasNext())
        archivos << QDir(carpeta).relativeFilePath(recorrido.next());
    // The iterator promises no order; sorting makes two trees comparable.
    archivos.sort();
    return archivos;
}

QString ValorDeEntrada(const QByteArray& entrada, const QString& clave)
{
    bool enGrupo = false;
    for (const QByteArray& crudo : entrada.split('\n')) {
        const QString linea = QString::fromUtf8(crudo);
        // Another group's header ends the search range, so the same key in a later group is not
        // taken for this one.
        if (linea.startsWith(u'['))
            enGrupo = linea == QLatin1String("[Desktop Entry]");
        else if (enGrupo && linea.startsWith(clave + u'=')) {
            const QString valor = linea.mid(clave.size() + 1);
            QString texto;
            for (qsizetype i = 0; i < valor.size(); ++i) {
                // A backslash that ends the value has nothing to escape and is kept as it is.
                if (valor[i] != u'\\' || i + 1 == valor.size()) {
                    texto += valor[i];
                    continue;
                }
                // A letter outside the four known escapes, or a second backslash, stands for
                // itself: the characters \\$ become \$, which ArgumentosDeExec then reduces to $
                // inside quotes.
                const QChar siguiente = valor[++i];
                texto += siguiente == u's' ? QChar(u' ')
                         : siguiente == u'n' ? QChar(u'\n')
                         : siguiente == u't' ? QChar(u'\t')
                         : siguiente == u'r' ? QChar(u'\r')
                                             : siguiente;
            }
            return texto;
        }
    }
    return {};
}

QStringList ArgumentosDeExec(const QString& exec)
{
    QStringList argumentos;
    QString actual;
    // Tells an empty quoted argument from no argument: a "" b gives three arguments, while two
    // blanks in a row add none.
    bool hay = false;
    bool entreComillas = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (entreComillas) {
            if (c == u'\\' && i + 1 < exec.size())
                actual += exec[++i];
            else if (c == u'"')
                entreComillas = false;
            else
                actual += c;
        } else if (c == u'"') {
            entreComillas = hay = true;
        } else if (c == u' ') {
            if (hay)
                argumentos << actual;
            actual.clear();
            hay = false;
        } else {
            actual += c;
            hay = true;
        }
    }
    if (hay)
        argumentos << actual;
    // Done after the splitting, on each finished argument: "100%%" becomes "100%". A single % is
    // left alone.
    for (QString& argumento : argumentos)
        argumento.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return argumentos;
}

} // namespace zant::test
