/*
 * Drives the network configurator, the window that gives a computer its role and writes it as two
 * lines in BaseDeDatos.ini, and then checks that the program starts from what was written. The
 * fixture opens the window on a fresh installation without that file; a test picks a role, fills
 * in the server if there is one, saves, and reads back the file, the boxes shown or the window's
 * log. The expected boxes have to be queued before saving, since they open during the click. Cases
 * that need other user rights or a process exit code run in a child process, which tells its boxes
 * as lines starting with "DIALOGO: ".
 */
#include "CoreFixture.h"
#include "Hijos.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "deploy/ConfigRed.h"
#include "deploy/UbicacionDeBase.h"
#include "platform/db/Connection.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/NumberedLines.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeDescubrimiento.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>
#include <pwd.h>
#include <grp.h>

using namespace zant;
using namespace zant::test;
using ui::DialogResult;

namespace {

// These texts are compared whole with what the window shows, so a change of wording there has to
// be made here too.
const QString Confirmacion = QStringLiteral("Confirmas el querer modificar la configuración de red del equipo?");
const QString Guardado = QStringLiteral("Se ha guardado la configuración correctamente. GRACIAS!");
const QString NoInstalado = QStringLiteral(
    "El sistema ZANT Caja 8 no se encuentra instalado correctamente, favor de contactar a soporte. GRACIAS!");
// The first line for both the stand-alone and the server role. It is a Windows path whatever the
// platform; at start the program turns it into the shared folder of the installation.
const QString LineaLocal = QStringLiteral("C:\\ZANT_Caja_8\\Compartido\\");

class ConfiguradorDeRed : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The location file is the configurator's to write.
        QFile::remove(Ubicacion());
        // Each window gets a free port of its own on the loopback.
        ventana = std::make_unique<deploy::TFrmPrincipal>(LoopbackTethering(FreeUdpPorts(1), 0));
        ASSERT_TRUE(ventana->FormCreate());
    }

    void TearDown() override
    {
        // The window goes first, while the installation it works on still exists.
        ventana.reset();
        CoreFixture::TearDown();
    }

    // The name is simply appended, so the root has to end in a slash.
    QString Ubicacion() { return installation().root() + QStringLiteral("BaseDeDatos.ini"); }
    // An absent file and an empty one both give an empty list. Tests that care about absence ask
    // QFile::exists instead.
    QStringList Lineas() { return QFile::exists(Ubicacion()) ? files::readNumberedLines(Ubicacion()) : QStringList(); }
    // click() runs the handlers of the button as a user's click would; setChecked would not emit
    // clicked.
    void Elegir(const char* boton) { Control<QRadioButton>(*ventana, boton)->click(); }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(*ventana, nombre); }
    void Guardar() { Control<QToolButton>(*ventana, "Button2")->click(); }
    // Splitting yields at least one entry even for an empty log, so first() and last() can be used
    // on the result.
    QStringList Registro() { return Control<QPlainTextEdit>(*ventana, "Memo1")->toPlainText().split(u'\n'); }
    bool EnRojo() { return Caja("Edit2")->palette().color(QPalette::Base) == QColor(Qt::red); }

    // Held by pointer so that a test can close the window before its end.
    std::unique_ptr<deploy::TFrmPrincipal> ventana;
};

TEST_F(ConfiguradorDeRed, ConfirmarAlInicioGuardaElEquipoIndependienteYElProgramaArrancaAhi)
{
    DialogScript guion;
    guion.expectMessage(Confirmacion).answer(DialogResult::Yes);
    guion.expectMessage(Guardado);
    // No role is picked first: the window must open as stand-alone by itself.
    Guardar();
    EXPECT_EQ(Lineas(), (QStringList{LineaLocal, QStringLiteral("Local")}));

    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(core::Sesion().RutaServer, installation().sharedDir());
    EXPECT_EQ(core::Sesion().TipoConn, QStringLiteral("Local"));
    // Compared as files and not as text, since one database can be reached by paths written
    // differently.
    EXPECT_TRUE(db::sameDatabaseFile(db::dataSource(QString::fromLatin1(core::CnnPrincipal)), installation().mainDatabase()));
}

TEST_F(ConfiguradorDeRed, CadaPapelEscribeSusDosLineasYGuardarDosVecesNoLasDuplica)
{
    const struct
    {
        const char* boton;
        const char* servidor;
        QStringList lineas;
    } casos[] = {
        {"RadioButton3", "", {LineaLocal, QStringLiteral("Local")}},
        {"RadioButton2", "", {LineaLocal, QStringLiteral("Servidor")}},
        {"RadioButton1", "\\\\CAJA1", {QStringLiteral("\\\\CAJA1\\ZANT_Caja_8\\Compartido\\"), QStringLiteral("Esclavo")}},
    };
    for (const auto& caso : casos) {
        Elegir(caso.boton);
        Caja("Edit2")->setText(QString::fromUtf8(caso.servidor));
        // The second save runs over an existing file. If it appended, Lineas would return four
        // lines. Each save shows its own two boxes, so each has a new script.
        for (int vez = 0; vez < 2; ++vez) {
            DialogScript guion;
            guion.expectMessage(Confirmacion).answer(DialogResult::Yes);
            guion.expectMessage(Guardado);
            Guardar();
            EXPECT_EQ(Lineas(), caso.lineas) << caso.boton << " vez " << vez;
        }
    }
}

TEST_F(ConfiguradorDeRed, UnaEstacionArrancaSobreLaCarpetaCompartidaDelServidor)
{
    Elegir("RadioButton1");
    Caja("Edit2")->setText(QStringLiteral("\\\\CAJA1"));
    {
        // The inner block ends the script before the program is started.
        DialogScript guion;
        guion.expectMessage(Confirmacion).answer(DialogResult::Yes);
        guion.expectMessage(Guardado);
        Guardar();
    }
    // The server's share as this workstation mounts it.
    QTemporaryDir montada;
    ASSERT_TRUE(QDir(montada.path()).mkpath(QStringLiteral("Compartido")));
    // The share gets its own copies of the three databases, so a connection to the server's file
    // can be told from one to the local file.
    for (const QString& base : {installation().mainDatabase(), installation().companionDatabase(), installation().annexDatabase()})
        ASSERT_TRUE(QFile::copy(base, montada.filePath(QStringLiteral("Compartido/")) + QFileInfo(base).fileName()));
    AjusteDeInstalacion(QStringLiteral("UNC.CAJA1.ZANT_Caja_8"), montada.path());

    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(core::Sesion().RutaServer, montada.path() + QStringLiteral("/Compartido/"));
    EXPECT_EQ(core::Sesion().TipoConn, QStringLiteral("Esclavo"));
    EXPECT_EQ(db::dataSource(QString::fromLatin1(core::CnnPrincipal)), montada.filePath(QStringLiteral("Compartido/ZANT_Caja.mdb")));
    // The workstation's own settings stay in its own folder.
    EXPECT_TRUE(db::sameDatabaseFile(db::dataSource(QString::fromLatin1(core::CnnEstacion)), installation().mainDatabase()));
}

TEST_F(ConfiguradorDeRed, UnaEstacionSinServidorNoEscribeNadaNiAvisa)
{
    Elegir("RadioButton1");
    // Two ways of having no server: an empty box, and the box holding the notice that none is
    // selected.
    for (const QString& servidor : {QString(), QString::fromLatin1(deploy::SinServidorSeleccionado)}) {
        Caja("Edit2")->setText(servidor);
        DialogScript guion;
        guion.expectMessage(Confirmacion).answer(DialogResult::Yes);
        Guardar();
        // The list holds every box shown, so this also proves that neither the success message nor
        // a warning came up.
        EXPECT_EQ(guion.shownTexts(), QStringList{Confirmacion}) << servidor.toStdString();
        EXPECT_FALSE(QFile::exists(Ubicacion())) << servidor.toStdString();
    }
}

TEST_F(ConfiguradorDeRed, NoOCancelarDejanElArchivoComoEstaba)
{
    // A folder that no role writes, so any save that went through would change the file visibly.
    files::writeNumberedLines(Ubicacion(), {QStringLiteral("D:\\Otra\\"), QStringLiteral("Servidor")});
    for (const DialogResult respuesta : {DialogResult::No, DialogResult::Cancel}) {
        DialogScript guion;
        guion.expectMessage(Confirmacion).answer(respuesta);
        Guardar();
        EXPECT_EQ(guion.shownTexts(), QStringList{Confirmacion});
        EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("D:\\Otra\\"), QStringLiteral("Servidor")}));
    }
}

TEST_F(ConfiguradorDeRed, CadaPapelMuestraSusCajasRegistraYEnciendeSusRelojes)
{
    // isVisible is false for every child of a hidden window, so the window has to be shown for the
    // checks below to mean anything.
    ventana->show();
    Caja("Edit2")->setText(QStringLiteral("\\\\VIEJO"));
    // The rows run in order on the same window and depend on each other. The workstation keeps
    // \\VIEJO, the server empties the box, and going back to the workstation finds it still empty.
    // That is why RadioButton1 appears twice with different texts.
    const struct
    {
        const char* boton;
        const char* registro;
        bool local, servidor, transmite, vigila;
        const char* edit2;
    } casos[] = {
        {"RadioButton1", "Equipo seleccionado como Esclavo", false, true, false, true, "\\\\VIEJO"},
        {"RadioButton2", "Equipo seleccionado como Servidor", true, false, true, false, ""},
        {"RadioButton1", "Equipo seleccionado como Esclavo", false, true, false, true, ""},
        {"RadioButton3", "Equipo seleccionado como independiente", false, false, false, false, ""},
    };
    for (const auto& caso : casos) {
        Elegir(caso.boton);
        // Only the end is compared, because the line starts with the time of day.
        EXPECT_TRUE(Registro().last().endsWith(QStringLiteral(" -- ") + QString::fromUtf8(caso.registro))) << caso.boton;
        EXPECT_EQ(Control<QLabel>(*ventana, "Label1")->isVisible(), caso.local) << caso.boton;
        EXPECT_EQ(Caja("Edit1")->isVisible(), caso.local) << caso.boton;
        EXPECT_EQ(Control<QLabel>(*ventana, "Label2")->isVisible(), caso.servidor) << caso.boton;
        EXPECT_EQ(Caja("Edit2")->isVisible(), caso.servidor) << caso.boton;
        EXPECT_EQ(Caja("Edit2")->text(), QString::fromUtf8(caso.edit2)) << caso.boton;
        // The server runs Timer1 alone, the workstation Timer2 alone, and the stand-alone computer
        // neither, so a change of role must also stop the clock of the role it leaves.
        EXPECT_EQ(Control<QTimer>(*ventana, "Timer1")->isActive(), caso.transmite) << caso.boton;
        EXPECT_EQ(Control<QTimer>(*ventana, "Timer2")->isActive(), caso.vigila) << caso.boton;
    }
}

TEST_F(ConfiguradorDeRed, SinServidorLaCajaSePoneRojaYVaciarlaNoLeQuitaElColor)
{
    ventana->show();
    Elegir("RadioButton1");
    // The colour does not come with the click but some time later, hence the wait of up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return EnRojo(); }, 5000));
    EXPECT_EQ(Caja("Edit2")->text(), QStringLiteral("NO HAY SERVIDOR SELECCIONADO"));
    EXPECT_TRUE(Registro().last().endsWith(QStringLiteral(" -- NO HAY INFORMACION DE SERVIDOR!")));
    // Leaving the role and coming back clears the notice from the box, while the red stays. Text
    // and colour are separate states, and this holds them to that.
    Elegir("RadioButton3");
    Elegir("RadioButton1");
    EXPECT_TRUE(Caja("Edit2")->text().isEmpty());
    EXPECT_TRUE(EnRojo());
}

TEST_F(ConfiguradorDeRed, LaVentanaMuestraSuIdentificadorYElRegistroAlPedirlo)
{
    EXPECT_EQ(ventana->size(), QSize(516, 265));
    EXPECT_EQ(Caja("Edit1")->text(), QStringLiteral("\\\\") + deploy::TFrmPrincipal::GetPCName());
    ventana->show();
    // The identifier differs between windows, so it is read from the manager and then looked for
    // in the title and in the first line of the log.
    const QString id = Control<net::TetheringManager>(*ventana, "ttmanager")->identifier();
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("ZANT Configurador de RED Id:") + id);
    static const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d -- "));
    EXPECT_TRUE(hora.match(Registro().first()).hasMatch()) << Registro().first().toStdString();
    EXPECT_TRUE(Registro().first().endsWith(QStringLiteral("Identificador Local:") + id));

    QPlainTextEdit* memo = Control<QPlainTextEdit>(*ventana, "Memo1");
    // The log starts below the 265 pixels of the closed window, out of sight. isVisible is also
    // true for a widget cut off by its parent's edge, so the positions are checked as well as the
    // flag.
    EXPECT_GE(memo->y(), 265);
    Control<QPushButton>(*ventana, "Button3")->click();
    EXPECT_EQ(ventana->height(), 570);
    EXPECT_LE(memo->geometry().bottom(), 570);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(Control<QPlainTextEdit>(*ventana, "Memo2")->isVisible());
}

TEST(ConfigRed, LaLineaDelRegistroLlevaLaHoraConMilisegundos)
{
    // The second case needs the padding: 7 milliseconds after midnight must give 00:00:00:007.
    const struct
    {
        QDateTime momento;
        const char* linea;
    } casos[] = {
        {QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9, 123)), "14:05:09:123 -- Equipo seleccionado como Esclavo"},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0, 7)), "00:00:00:007 -- Equipo seleccionado como Esclavo"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(deploy::LineaDeRegistro(caso.momento, QStringLiteral("Equipo seleccionado como Esclavo")),
                  QString::fromUtf8(caso.linea));
}

TEST(ConfigRed, ElNombreDeRedEsElDelEquipoSinDominioEnMayusculasYHasta15Letras)
{
    // The first name is cut at its first dot. The third has 31 letters and keeps 15, ending in the
    // hyphen after LA. An empty host gives an empty name.
    const struct
    {
        const char* host;
        const char* nombre;
    } casos[] = {
        {"caja1.tienda.local", "CAJA1"},
        {"Caja_2", "CAJA_2"},
        {"servidor-de-la-tienda-principal", "SERVIDOR-DE-LA-"},
        {"", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(deploy::NombreDeRed(QString::fromUtf8(caso.host)), QString::fromUtf8(caso.nombre)) << caso.host;
}

// The configurator of the installation in arguments[0], saving the stand-alone role with every
// box confirmed; it tells what it showed.
ZANT_CHILD_MODE(GuardarComoIndependiente)
{
    if (::geteuid() == 0) {
        // Root writes anywhere: the check of a folder without the right to write runs as nobody.
        const passwd* nadie = ::getpwnam("nobody");
        // The groups go before the user: once setuid has given up root, the process may no longer
        // change its groups. Exit code 3 tells a failure here from the 4 of a window that would
        // not open.
        if (!nadie || ::setgroups(0, nullptr) != 0 || ::setgid(nadie->pw_gid) != 0 || ::setuid(nadie->pw_uid) != 0)
            return 3;
    }
    files::setInstallRoot(arguments.value(0));
    TRespuestasDelHijo respuestas;
    deploy::TFrmPrincipal ventana(LoopbackTethering(FreeUdpPorts(1), 0));
    if (!ventana.FormCreate())
        return 4;
    // Saves whatever role the window opens with, which is the stand-alone one.
    Control<QToolButton>(ventana, "Button2")->click();
    return 0;
}

TEST_F(ConfiguradorDeRed, UnaRaizSinPermisoDeEscrituraDaElErrorDelSistemaYNoElExito)
{
    // The child opens its own window on this installation, so the fixture's is closed first.
    ventana.reset();
    const QString raiz = installation().root();
    const QString compartido = installation().sharedDir();
    // What the child must still be able to use once it runs as nobody. The root folder is left
    // out, so only writing there is denied.
    QList<QString> archivos{compartido, installation().mainDatabase(),
                            raiz + QLatin1String(files::InstallSettings::fileName)};
    if (::geteuid() == 0) {
        const passwd* nadie = ::getpwnam("nobody");
        ASSERT_NE(nadie, nullptr);
        for (const QString& archivo : archivos)
            ASSERT_EQ(::chown(QFile::encodeName(archivo).constData(), nadie->pw_uid, nadie->pw_gid), 0);
    }
    const auto permisos = QFile(raiz).permissions();
    // Reading and entering stay allowed for everybody, writing for nobody. Creating a file needs
    // write permission on its folder, so BaseDeDatos.ini cannot be made even when the tests run as
    // an ordinary user who owns the folder.
    QFile(raiz).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                               QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QProcess hijo;
    startChild(hijo, "GuardarComoIndependiente", {raiz});
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // Put back before the output is checked, since the fixture still has to remove this folder.
    QFile(raiz).setPermissions(permisos);
    if (::geteuid() == 0)
        for (const QString& archivo : archivos)
            ::chown(QFile::encodeName(archivo).constData(), 0, 0);

    // A save that fails is told in a box and does not show in the exit code; 3 or 4 would mean the
    // child never reached the save.
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
    const QStringList lineas = LineasDelHijo(hijo);
    // Exactly the question and the error: a third line would be a success message.
    ASSERT_EQ(lineas.size(), 2) << lineas.join(u'\n').toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("DIALOGO: ") + Confirmacion);
    // Only the beginning is compared, as the reason after the colon is the system's own text.
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("DIALOGO: No ha sido posible guardar el archivo ") + raiz +
                                     QStringLiteral("BaseDeDatos.ini: ")))
        << lineas[1].toStdString();
    EXPECT_FALSE(QFile::exists(Ubicacion()));
}

// The program ZANT_ConfigRed on the installation in arguments[0].
ZANT_CHILD_MODE(ConfigRedSobre)
{
    files::setInstallRoot(arguments.value(0));
    TRespuestasDelHijo respuestas;
    // The result becomes the exit code of the child, which is how the test gets to see it.
    return deploy::EjecutarConfigRed(LoopbackTethering(FreeUdpPorts(1), 0));
}

TEST(ConfigRed, SinLaBaseDeLaInstalacionAvisaYTerminaConError)
{
    QTemporaryDir raiz;
    // The shared folder exists but holds no database, so it is the missing file that is tested and
    // not a missing folder.
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("Compartido")));
    QProcess hijo;
    startChild(hijo, "ConfigRedSobre", {raiz.path()});
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is ruled out
    // first.
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 1);
    EXPECT_EQ(LineasDelHijo(hijo), QStringList{QStringLiteral("DIALOGO: ") + NoInstalado});
}

} // namespace
