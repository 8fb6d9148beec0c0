// The installer's work on a full SetupFiles (the build's databases, the 98 templates, the
// system's pictures and the prepared files) into a fresh root, against QFile::copy of the same
// files into a tree made by mkpath. One run each: an installation happens once.

#include "deploy/Instalacion.h"
#include "platform/files/WindowsPath.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using zant::deploy::TInstalacion;

// One pending copy. The full paths are worked out before the clock starts, so the timed loop of
// CopiaConQFile does nothing but copy.
struct Copia
{
    QString fuente, destino;
};

// The directory is created on the first call and deleted with its contents when the program ends.
// SetupFiles and the trees of both benchmarks live in it, so both sides read and write under the
// same temporary directory.
QTemporaryDir& Carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// The slash at the end is part of the contract: callers append file and folder names straight to
// this path.
QString Origen()
{
    return Carpeta().filePath(QStringLiteral("SetupFiles/"));
}

void Copiar(const QString& de, const QString& a)
{
    // QFile::copy neither creates folders nor overwrites an existing file, hence the mkpath and
    // the remove before it.
    QDir().mkpath(QFileInfo(a).absolutePath());
    QFile::remove(a);
    QFile::copy(de, a);
}

// SetupFiles as a distribution carries it: every template of the list (the ones not shipped yet
// as copies of a shipped one), a picture for every name, the three databases.
void PrepararOrigen()
{
    const QString origen = Origen();
    const QString construida = QStringLiteral(ZANT_BUILD_SETUPFILES_DIR "/");
    for (const char* preparado : {"BaseDeDatos.ini", "ZANT_Instalacion.conf", "ZANT Caja 8.desktop"})
        Copiar(construida + QLatin1String(preparado), origen + QLatin1String(preparado));
    const QString plantillas = QStringLiteral(ZANT_SOURCE_DIR "/templates/");
    for (const QString& plantilla : zant::deploy::PlantillasDeReportes()) {
        // An empty result means no template of that name in any letter case. The fallback is still
        // stored under the listed name, so the number of files does not depend on which templates
        // exist.
        QString fuente = zant::files::findFileCaseInsensitive(plantillas + plantilla);
        if (fuente.isEmpty())
            fuente = plantillas + QStringLiteral("VentasXProducto.fr3");
        Copiar(fuente, origen + QStringLiteral("Reportes/") + plantilla);
    }
    QImage imagen(320, 200, QImage::Format_RGB32);
    for (const QString& nombre : zant::deploy::ImagenesDelSistema()) {
        // The hash of the name changes the fill colour, so the pictures are not all the same; the
        // same image buffer is refilled for each one.
        imagen.fill(QColor(53, 159, 13).rgb() ^ uint(qHash(nombre)));
        QDir().mkpath(origen + QStringLiteral("ImgSistema"));
        // QImage::save takes the picture format from the extension of the name.
        imagen.save(origen + QStringLiteral("ImgSistema/") + nombre);
    }
    for (const QString& base : zant::deploy::BasesDeDatosDeLaInstalacion())
        Copiar(QStringLiteral(ZANT_SHIPPED_DATABASES_DIR "/") + base, origen + QStringLiteral("Compartido/") + base);
}

// Only the parent folder is created here. Raiz, Escritorio and Programas are left as bare paths,
// so creating them falls inside the timed part. For "setup1", Raiz is setup1/ZANT_Caja_8 inside
// the temporary directory.
TInstalacion Instalacion(const QString& nombre)
{
    TInstalacion instalacion;
    instalacion.Origen = Origen();
    instalacion.Raiz = Carpeta().filePath(nombre + QStringLiteral("/ZANT_Caja_8"));
    instalacion.Escritorio = Carpeta().filePath(nombre + QStringLiteral("/Escritorio"));
    instalacion.Programas = Carpeta().filePath(nombre + QStringLiteral("/applications"));
    QDir().mkpath(Carpeta().filePath(nombre));
    return instalacion;
}

// What the installer copies, by hand.
std::vector<Copia> LasMismasCopias(const TInstalacion& destino)
{
    std::vector<Copia> copias;
    // A name with no file in the source is skipped, so the list holds only copies that have
    // something to read. The source folder already ends in a slash; the destination does not, so
    // one is added.
    const auto agregar = [&](const QString& carpetaOrigen, const QStringList& nombres, const QString& carpetaDestino) {
        for (const QString& nombre : nombres)
            if (QFileInfo::exists(carpetaOrigen + nombre))
                copias.push_back({carpetaOrigen + nombre, carpetaDestino + u'/' + nombre});
    };
    agregar(Origen(), zant::deploy::ArchivosDeLaRaiz(), destino.Raiz);
    agregar(Origen() + QStringLiteral("ImgSistema/"), zant::deploy::ImagenesDelSistema(), destino.Raiz + QStringLiteral("/ImgSistema"));
    agregar(Origen(), {QString::fromLatin1(zant::deploy::AccesoDelEscritorio)}, destino.Escritorio);
    agregar(Origen() + QStringLiteral("Reportes/"), zant::deploy::PlantillasDeReportes(), destino.Raiz + QStringLiteral("/Reportes"));
    // The templates go to two folders, so each one present in the source counts as two copies.
    agregar(Origen() + QStringLiteral("Reportes/"), zant::deploy::PlantillasDeReportes(),
            destino.Raiz + QStringLiteral("/RestoreReports"));
    agregar(Origen() + QStringLiteral("Compartido/"), zant::deploy::BasesDeDatosDeLaInstalacion(),
            destino.Raiz + QStringLiteral("/Compartido"));
    return copias;
}

// Milliseconds of each benchmark's run. They stay at 0 when a benchmark does not run, which main
// checks before dividing.
double Setup = 0;
double CopiaSimple = 0;
// Shared by both benchmarks and raised before each use, so no two runs get the same folder:
// setup1, then copia2.
int Corrida = 0;

void InstalacionDeSetup(benchmark::State& state)
{
    for (auto _ : state) {
        const TInstalacion instalacion = Instalacion(QStringLiteral("setup%1").arg(++Corrida));
        QElapsedTimer reloj;
        // The clock starts after the paths and the parent folder are ready, and covers the nine
        // steps as one figure.
        reloj.start();
        instalacion.CrearCarpetas();
        instalacion.CopiarArchivosDeLaRaiz();
        instalacion.PonerPasswordInicial();
        instalacion.CopiarVerificador();
        instalacion.CopiarImagenes();
        instalacion.CopiarAccesoDelEscritorio();
        instalacion.CrearAccesoDelMenu();
        instalacion.CopiarReportes();
        instalacion.CopiarBasesDeDatos();
        // Nanoseconds become milliseconds here, and SetIterationTime takes seconds: 250,000,000 ns
        // is kept as 250 and reported as 0.25.
        Setup = reloj.nsecsElapsed() / 1e6;
        state.SetIterationTime(Setup / 1e3);
    }
}

void CopiaConQFile(benchmark::State& state)
{
    for (auto _ : state) {
        const TInstalacion instalacion = Instalacion(QStringLiteral("copia%1").arg(++Corrida));
        // The list, with its existence checks, is built before the clock starts, so the baseline
        // is only folder creation and copying.
        const std::vector<Copia> copias = LasMismasCopias(instalacion);
        QElapsedTimer reloj;
        reloj.start();
        for (const QString& carpeta : zant::deploy::CarpetasDeInstalacion())
            QDir().mkpath(instalacion.Raiz + u'/' + carpeta);
        // Escritorio lies beside Raiz, not under it, so the loop over the installation folders
        // does not create it.
        QDir().mkpath(instalacion.Escritorio);
        for (const Copia& copia : copias)
            QFile::copy(copia.fuente, copia.destino);
        CopiaSimple = reloj.nsecsElapsed() / 1e6;
        state.SetIterationTime(CopiaSimple / 1e3);
    }
}

// Manual time makes the report use the value given to SetIterationTime; otherwise the untimed
// preparation in the loop body would count too.
BENCHMARK(InstalacionDeSetup)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(CopiaConQFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this has to come
    // first; the run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    PrepararOrigen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter can leave one of the two out, and then there is no ratio to print. With
    // 130 ms against 100 ms the line shows 1.30.
    if (Setup > 0 && CopiaSimple > 0)
        std::printf("  proporción instalación de Setup / QFile::copy: %.2f (objetivo <= 1.3)\n", Setup / CopiaSimple);
    return 0;
}
