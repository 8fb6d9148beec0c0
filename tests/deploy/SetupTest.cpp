/*
 * Drives the installer's window over a temporary distribution, with its message boxes answered by
 * a script, and then compares the resulting tree with its source. Instalador shows the window and
 * records the status texts while a click runs the whole installation, so the checks after
 * Instalar() see the finished result. The cases cover a full installation, an existing root,
 * missing sources, a missing menu folder and closing without installing. The last one starts the
 * main program's core on the installed tree and logs in with the password the installer showed.
 */
#include "CoreFixture.h"
#include "Distribucion.h"

#include "core/Login.h"
#include "core/Sesion.h"
#include "deploy/Setup.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zant;
using namespace zant::test;
using ui::DialogResult;

namespace {

const QString YaInstalado = QStringLiteral(
    "Se ha encontrado en el sistema la carpeta del ZANT Caja 8, por seguridad no se realizará la instalación del "
    "sistema por que puede haber pérdida de datos, si desea llevar a cabo la instalación, respalde y borre por "
    "completo las carpetas del punto de venta.");
const QString Instalado = QStringLiteral(
    "El sistema se ha instalado correctamente, podrá encontrar el acceso directo al sistema en su escritorio, gracias!");
const QString PrimerAcceso = QStringLiteral("Primer acceso al sistema: usuario admin, password ");

// Qt reports the owner's rights and the current user's rights as separate flags; here they are the
// same person, so both sets are expected.
constexpr QFileDevice::Permissions SoloDelDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser;

QByteArray Contenido(const QString& ruta)
{
    QFile archivo(ruta);
    // The marker tells a file that cannot be read from one that is there but empty.
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<falta>");
}

QStringList CarpetasEsperadas(const QString& raiz)
{
    QStringList carpetas;
    // An empty name in the installer's list stands for the root itself.
    for (const QString& carpeta : deploy::CarpetasDeInstalacion())
        carpetas << (carpeta.isEmpty() ? raiz : raiz + u'/' + carpeta);
    return carpetas;
}

// The installer's window over a distribution, and what it shows while it runs.
class Instalador
{
public:
    explicit Instalador(const deploy::TInstalacion& instalacion)
        : ventana(instalacion)
    {
        ventana.show();
        // Each status as the window paints it (it processes events after every change).
        vigia.setInterval(0);
        // A zero interval fires on each pass of the event loop. Blank texts and repeats of the
        // last one are skipped, so `estados` holds the sequence of changes.
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [this] {
            const QString estado = Control<QLabel>(ventana, "LblStatus")->text();
            if (!estado.isEmpty() && (estados.isEmpty() || estados.last() != estado))
                estados << estado;
        });
        vigia.start();
    }

    // The click runs the installation to its end, boxes included, before it returns; the script
    // has to be ready beforehand.
    void Instalar() { Control<QPushButton>(ventana, "BtnInstalar")->click(); }
    bool Visible(const char* imagen) { return Control<QLabel>(ventana, imagen)->isVisible(); }

    // Declared before the timer and so destroyed after it, because the timer's callback reads this
    // window's label.
    deploy::TForm1 ventana;
    QTimer vigia;
    QStringList estados;
};

// The installation's password from its box, once shown.
QString PasswordMostrado(const DialogScript& guion)
{
    // The password is what lies between the known opening and the next comma: "...password abc,
    // ..." gives "abc". Without such a box the result is empty.
    for (const QString& texto : guion.shownTexts())
        if (texto.startsWith(PrimerAcceso))
            return texto.mid(PrimerAcceso.size()).section(u',', 0, 0);
    return {};
}

TEST(Setup, InstalaElArbolConCadaCopiaIgualASuOrigenYLosPasosEnOrden)
{
    TDistribucion distribucion;
    const deploy::TInstalacion instalacion = distribucion.Instalacion();
    Instalador instalador(instalacion);
    bool terminadoAlFinal = false;
    DialogScript guion;
    guion.expectMessageContaining(PrimerAcceso);
    // The finished look is sampled while the last box is up, since the window is closed by the
    // time Instalar() returns.
    guion.expectMessage(Instalado).whileShown([&] {
        terminadoAlFinal = instalador.Visible("ImgTerminado") && instalador.Visible("ImgBase") &&
                           !Control<QPushButton>(instalador.ventana, "BtnInstalar")->isEnabled();
    });
    instalador.Instalar();

    // The whole list is compared, so a step that is missing, repeated or out of order fails.
    EXPECT_EQ(instalador.estados, (QStringList{QStringLiteral("Iniciando Instalación..."), QStringLiteral("Copiando archivos..."),
                                               QStringLiteral("Copiando base de datos..."),
                                               QStringLiteral("Sistema Instalado Correctamente.")}));
    EXPECT_TRUE(terminadoAlFinal);
    EXPECT_FALSE(instalador.ventana.isVisible());
    for (const QString& carpeta : CarpetasEsperadas(distribucion.Raiz()))
        EXPECT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();

    const QString raiz = distribucion.Raiz() + u'/';
    const QString origen = distribucion.Origen();
    // Pairs of installed file and source. Each template has two destinations, Reportes and
    // RestoreReports, and some files go to the VerificadorDePrecios folder.
    const struct
    {
        QString copia, fuente;
    } copias[] = {
        {raiz + "ZANT_Caja_8", origen + "ZANT_Caja_8"},
        {raiz + "ZANT_ConfigRed", origen + "ZANT_ConfigRed"},
        {raiz + "BaseDeDatos.ini", origen + "BaseDeDatos.ini"},
        {raiz + "VerificadorDePrecios/configuracion.ini", origen + "configuracion.ini"},
        {raiz + "VerificadorDePrecios/ZANT_Checador", origen + "ZANT_Checador"},
        {raiz + "ImgSistema/HeaderCompras.png", origen + "ImgSistema/HeaderCompras.png"},
        {raiz + "Reportes/NotaMini.fr3", origen + "Reportes/NotaMini.fr3"},
        {raiz + "RestoreReports/NotaMini.fr3", origen + "Reportes/NotaMini.fr3"},
        {raiz + "Compartido/ZANT_Caja.mdb", origen + "Compartido/ZANT_Caja.mdb"},
        {raiz + "Compartido/ZANT_Com_Caja.mdb", origen + "Compartido/ZANT_Com_Caja.mdb"},
        {raiz + "Compartido/ZANT_Ane_Caja.mdb", origen + "Compartido/ZANT_Ane_Caja.mdb"},
    };
    for (const auto& c : copias) {
        EXPECT_EQ(Contenido(c.copia), Contenido(c.fuente)) << c.copia.toStdString();
        // The databases are left out of this comparison because their permissions are meant to
        // differ from the source's; they are checked on their own below.
        if (!c.copia.contains(QLatin1String("Compartido/"))) {
            EXPECT_EQ(QFileInfo(c.copia).permissions(), QFileInfo(c.fuente).permissions()) << c.copia.toStdString();
        }
    }
    // The table above names one picture; this goes through the complete list, whose contents all
    // differ.
    for (const QString& imagen : deploy::ImagenesDelSistema())
        EXPECT_EQ(Contenido(raiz + "ImgSistema/" + imagen), Contenido(origen + "ImgSistema/" + imagen));
    // The databases are the user's alone, read-only as they came or not.
    for (const QString& base : deploy::BasesDeDatosDeLaInstalacion())
        EXPECT_EQ(QFileInfo(raiz + "Compartido/" + base).permissions(), SoloDelDueno) << base.toStdString();
    // The folder needs the execute right as well, or its owner could not enter it.
    EXPECT_EQ(QFileInfo(raiz + "Compartido").permissions(), SoloDelDueno | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    // The settings as shipped, with the password the box showed, private.
    const QString password = PasswordMostrado(guion);
    EXPECT_EQ(password.size(), 12);
    const QString ajustes = raiz + QLatin1String(files::InstallSettings::fileName);
    EXPECT_EQ(QFileInfo(ajustes).permissions(), SoloDelDueno);
    // Puts the shown password into the shipped text and expects the result byte for byte, so any
    // other change to the settings would fail.
    EXPECT_EQ(Contenido(ajustes), Contenido(origen + QLatin1String(files::InstallSettings::fileName))
                                      .replace("PasswordInicialAdministrador=\n",
                                               "PasswordInicialAdministrador=" + password.toUtf8() + '\n'));
}

TEST(Setup, LosDosAccesosArrancanElProgramaEnSuCarpeta)
{
    TDistribucion distribucion;
    const deploy::TInstalacion instalacion = distribucion.Instalacion();
    {
        Instalador instalador(instalacion);
        DialogScript guion;
        guion.expectMessageContaining(PrimerAcceso);
        guion.expectMessage(Instalado);
        instalador.Instalar();
    }
    // The desktop's entry and the menu's differ in file name, texts and executable bit, but both
    // have to start the same program.
    const struct
    {
        QString archivo;
        QString nombre, comentario;
        bool ejecutable;
    } accesos[] = {
        {instalacion.Escritorio + QStringLiteral("/ZANT Caja 8.desktop"), QStringLiteral("ZANT Caja 8"),
         QStringLiteral("Punto de venta y administración ZANT Caja 8"), true},
        {instalacion.Programas + QStringLiteral("/ZANT_Caja_8.desktop"), QStringLiteral("ZANT_Caja_8"),
         QStringLiteral("ZANT Caja 8"), false},
    };
    for (const auto& acceso : accesos) {
        const QByteArray entrada = Contenido(acceso.archivo);
        EXPECT_EQ(ValorDeEntrada(entrada, QStringLiteral("Type")), QStringLiteral("Application")) << acceso.archivo.toStdString();
        EXPECT_EQ(ValorDeEntrada(entrada, QStringLiteral("Name")), acceso.nombre);
        EXPECT_EQ(ValorDeEntrada(entrada, QStringLiteral("Comment")), acceso.comentario);
        EXPECT_EQ(QFileInfo(acceso.archivo).isExecutable(), acceso.ejecutable);
        // Escapes are undone first and quoting second. The home's name has blanks, quotes, $ and
        // %, and the path must still come out as one single argument.
        const QStringList exec = ArgumentosDeExec(ValorDeEntrada(entrada, QStringLiteral("Exec")));
        ASSERT_EQ(exec, QStringList{distribucion.Raiz() + QStringLiteral("/ZANT_Caja_8")}) << entrada.toStdString();
        const QString carpeta = ValorDeEntrada(entrada, QStringLiteral("Path"));
        EXPECT_EQ(carpeta, distribucion.Raiz());

        // Removes what the previous entry's run wrote, so the second entry cannot pass on the
        // first one's output.
        QFile::remove(distribucion.Raiz() + QStringLiteral("/corrio.txt"));
        QProcess programa;
        // The script writes to its working directory, which is taken from the entry's Path.
        programa.setWorkingDirectory(carpeta);
        programa.start(exec.first(), exec.mid(1));
        ASSERT_TRUE(programa.waitForFinished(10000)) << acceso.archivo.toStdString();
        // pwd ends its output with a line break, hence the trimming.
        EXPECT_EQ(Contenido(distribucion.Raiz() + QStringLiteral("/corrio.txt")).trimmed(), distribucion.Raiz().toUtf8());
    }
}

TEST(Setup, UnaRaizExistenteAunqueVaciaSeRehusaSinTocarNadaCadaVez)
{
    TDistribucion distribucion;
    const deploy::TInstalacion instalacion = distribucion.Instalacion();
    // The root exists but is empty: its mere presence must be enough for a refusal.
    ASSERT_TRUE(QDir().mkpath(distribucion.Raiz()));
    Instalador instalador(instalacion);
    for (int vez = 0; vez < 2; ++vez) {
        // A fresh script for each pass, so the first shown box below is this pass's own. The
        // second answer is Cancel, which must change nothing.
        DialogScript guion;
        guion.expectMessage(YaInstalado).answer(vez == 0 ? DialogResult::Ok : DialogResult::Cancel);
        instalador.Instalar();
        EXPECT_EQ(guion.shown().front().messageKind, ui::MessageKind::Warning);
        EXPECT_TRUE(Control<QPushButton>(instalador.ventana, "BtnInstalar")->isEnabled());
        EXPECT_TRUE(instalador.ventana.isVisible());
    }
    // No status was seen, so the refusal comes before the installation's first step.
    EXPECT_TRUE(instalador.estados.isEmpty());
    EXPECT_TRUE(QDir(distribucion.Raiz()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(ArchivosBajo(distribucion.Casa()), QStringList{});
}

TEST(Setup, SinSetupFilesCreaLasCarpetasSinArchivosYTerminaIgual)
{
    TDistribucion distribucion(false);
    Instalador instalador(distribucion.Instalacion());
    DialogScript guion;
    // Just the closing box is expected: without the shipped settings no first password is
    // announced.
    guion.expectMessage(Instalado);
    instalador.Instalar();
    for (const QString& carpeta : CarpetasEsperadas(distribucion.Raiz()))
        EXPECT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();
    // The menu's entry is the one file made without sources; the other folders exist but stay
    // empty.
    EXPECT_EQ(ArchivosBajo(distribucion.Casa()), QStringList{QStringLiteral(".local/share/applications/ZANT_Caja_8.desktop")});
}

TEST(Setup, ElAccesoDelEscritorioAnteriorSeReemplazaYSinMenuLoDemasSeHace)
{
    TDistribucion distribucion;
    deploy::TInstalacion instalacion = distribucion.Instalacion();
    // An empty path means that there is no applications menu to write to.
    instalacion.Programas.clear();
    const QString escritorio = instalacion.Escritorio + QStringLiteral("/ZANT Caja 8.desktop");
    // The desktop has to be made here, since the old entry must be in place before the installer
    // runs.
    QDir().mkpath(instalacion.Escritorio);
    {
        QFile viejo(escritorio);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("[Desktop Entry]\nType=Application\nName=Viejo\nExec=/opt/viejo\n");
    }
    Instalador instalador(instalacion);
    DialogScript guion;
    guion.expectMessageContaining(PrimerAcceso);
    guion.expectMessage(Instalado);
    instalador.Instalar();
    EXPECT_EQ(ValorDeEntrada(Contenido(escritorio), QStringLiteral("Name")), QStringLiteral("ZANT Caja 8"));
    EXPECT_EQ(ArgumentosDeExec(ValorDeEntrada(Contenido(escritorio), QStringLiteral("Exec"))),
              QStringList{distribucion.Raiz() + QStringLiteral("/ZANT_Caja_8")});
    // With no menu folder given, none may be created in the home by default.
    EXPECT_FALSE(QFileInfo::exists(distribucion.Casa() + QStringLiteral("/.local")));
    EXPECT_TRUE(QFileInfo::exists(distribucion.Raiz() + QStringLiteral("/Compartido/ZANT_Caja.mdb")));
}

TEST(Setup, ReportesYRestoreReportsLlevanLasMismasPlantillasConSusNombres)
{
    TDistribucion distribucion;
    Instalador instalador(distribucion.Instalacion());
    DialogScript guion;
    guion.expectMessageContaining(PrimerAcceso);
    guion.expectMessage(Instalado);
    instalador.Instalar();

    const QStringList reportes = ArchivosBajo(distribucion.Raiz() + QStringLiteral("/Reportes"));
    // Compares the names first; the loop below then compares the contents of each pair.
    EXPECT_EQ(reportes, ArchivosBajo(distribucion.Raiz() + QStringLiteral("/RestoreReports")));
    // Every shipped template, under the name the list gives it whatever case the source has.
    EXPECT_EQ(reportes.size(), ArchivosBajo(distribucion.Origen() + QStringLiteral("Reportes")).size());
    // Checks the exact spelling of one name, including its case.
    EXPECT_TRUE(reportes.contains(QStringLiteral("VentasxclienteDetallado.fr3")));
    for (const QString& plantilla : reportes) {
        // Together with the equal count above, this shows that no file was installed under a name
        // outside the installer's list.
        EXPECT_TRUE(deploy::PlantillasDeReportes().contains(plantilla)) << plantilla.toStdString();
        EXPECT_EQ(Contenido(distribucion.Raiz() + QStringLiteral("/Reportes/") + plantilla),
                  Contenido(distribucion.Raiz() + QStringLiteral("/RestoreReports/") + plantilla));
    }
}

TEST(Setup, ElIconoDeCerrarTerminaSinInstalar)
{
    TDistribucion distribucion;
    Instalador instalador(distribucion.Instalacion());
    // A label has no click() of its own, so a real mouse press and release is sent to it.
    QTest::mouseClick(Control<QLabel>(instalador.ventana, "Image1"), Qt::LeftButton);
    EXPECT_FALSE(instalador.ventana.isVisible());
    // The root must not even be created, since its existence alone would block a later
    // installation.
    EXPECT_FALSE(QFileInfo::exists(distribucion.Raiz()));
}

// The main program on the installed tree, as its desktop entry starts it.
class ArbolInstalado : public CoreFixture
{
};

TEST_F(ArbolInstalado, ElProgramaArrancaYElAdministradorEntraConElPasswordMostrado)
{
    TDistribucion distribucion;
    // Declared outside the block so that the texts it collected can still be read once the window
    // is gone.
    DialogScript guion;
    {
        Instalador instalador(distribucion.Instalacion());
        guion.expectMessageContaining(PrimerAcceso);
        guion.expectMessage(Instalado);
        instalador.Instalar();
    }
    const QString password = PasswordMostrado(guion);
    // Stops here if no password was shown, as the login below would fail for the wrong reason.
    ASSERT_FALSE(password.isEmpty());

    // Both the install root and the current folder point to the new tree, as when the entry's Path
    // starts the program there.
    files::setInstallRoot(distribucion.Raiz());
    QDir::setCurrent(distribucion.Raiz());
    ASSERT_TRUE(Arrancar());
    // The installed BaseDeDatos.ini has to lead to the Compartido folder of this same tree, not to
    // a path fixed at build time.
    EXPECT_EQ(core::Sesion().RutaServer, distribucion.Raiz() + QStringLiteral("/Compartido/"));
    TFrmLogin login;
    // Called directly because the dialog is never shown here.
    login.FormActivate();
    Control<QLineEdit>(login, "Edit1")->setText(QStringLiteral("admin"));
    Control<QLineEdit>(login, "Edit2")->setText(password);
    Control<QPushButton>(login, "BitBtn1")->click();
    // Acceptance proves that the password in the box and the one the installed system uses for
    // admin are the same.
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(core::Sesion().ConfUsuario, 1);
}

} // namespace
