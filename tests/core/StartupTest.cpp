/*
 * Starts the program against a test installation and checks the session, the main window and the
 * messages shown. A test first changes the configuration table, the installation settings or
 * BaseDeDatos.ini, then calls Arrancar, which reports whether the start succeeded. Message boxes
 * are announced to a DialogScript beforehand, because they appear while the start is still
 * running. The last two tests go through EjecutarZantCaja instead and so cover the whole run up to
 * its exit code.
 */
#include "CoreFixture.h"

#include "core/Conexiones.h"
#include "core/Inicio.h"
#include "core/PerfilRegional.h"
#include "platform/db/Connection.h"
#include "core/SplashScreen.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/NumberedLines.h"
#include "platform/ui/Dialogs.h"
#include "platform/text/Locale.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace zant;
using namespace zant::test;

namespace {

// EscribirIni is public because the case lambdas further down call it from outside the class. Its
// callers pass the database folder first and the connection type second.
class Arranque : public CoreFixture
{
public:
    void EscribirIni(const QStringList& lineas)
    {
        // The file name is joined directly to root(), which therefore has to end in a separator.
        files::writeNumberedLines(installation().root() + QStringLiteral("BaseDeDatos.ini"), lineas);
    }
};

TEST_F(Arranque, CargaAmbasConfiguracionesYLosFormatos)
{
    PonerConfiguracion(2, QStringLiteral("Abarrotes Lupita"));
    PonerConfiguracion(70, QStringLiteral("16"));
    PonerConfiguracion(41, QStringLiteral("2"));
    // An empty value is acceptable for this text setting and gives an empty ConfNImpVenta, not an
    // error.
    PonerConfiguracion(42, QString());
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(core::Sesion().ConfNombreEmpresa, QStringLiteral("Abarrotes Lupita"));
    EXPECT_DOUBLE_EQ(core::Sesion().ConfIVA, 16.0);
    EXPECT_EQ(core::Sesion().ConfImpVenta, 2);
    EXPECT_TRUE(core::Sesion().ConfNImpVenta.isEmpty());
    EXPECT_EQ(core::Sesion().ConfImpresora, 1);
    EXPECT_EQ(core::Sesion().FormatoMoneda, QStringLiteral("0.00"));
    EXPECT_EQ(core::Sesion().FormatoMonedaSQL, QStringLiteral("\"#,##0.00\""));
    EXPECT_EQ(core::Sesion().VersionSoft, QStringLiteral("8.0"));
    EXPECT_EQ(core::Sesion().RutaServer, installation().sharedDir());
    EXPECT_EQ(core::Sesion().TipoConn, QStringLiteral("Local"));
    // The caption begins with thirteen spaces, and the comparison counts them.
    EXPECT_EQ(principal->windowTitle(), QString(13, u' ') + QStringLiteral("ZANT Caja 8"));
    EXPECT_TRUE(principal->isMaximized() || principal->windowState().testFlag(Qt::WindowMaximized));
    // A stand-alone computer: the shop's main file and the workstation's are one file.
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), db::dataSource(core::CnnEstacion));
    EXPECT_EQ(DataModule1->RutaBaseDeDatos, installation().sharedDir());
}

// Describes one way to break a working installation. The preparar function does the damage before
// the start, and deConfiguracion selects which of the two database messages must follow.
struct FallaDeArranque
{
    const char* caso;
    std::function<void(Arranque&, TestInstallation&)> preparar;
    bool deConfiguracion;
};

class ArranqueFallido : public Arranque, public ::testing::WithParamInterface<FallaDeArranque>
{
};

TEST_P(ArranqueFallido, MuestraSuMensajeYTermina)
{
    GetParam().preparar(*this, installation());
    // The script is set up after the damage and before the start, since the box opens inside
    // Arrancar.
    DialogScript guion;
    guion.expectMessage(
        GetParam().deConfiguracion
            ? QStringLiteral("No ha sido posible accesar la base de datos de configuración, por favor checa la "
                             "configuración de red, gracias")
            : QStringLiteral(
                  "No ha sido posible accesar la base de datos, por favor checa la configuración de red, gracias"));
    EXPECT_FALSE(Arrancar());
    // A start that fails must leave the session unfilled: no money format and no Configuracion
    // object.
    EXPECT_TRUE(core::Sesion().FormatoMoneda.isEmpty());
    EXPECT_EQ(core::Sesion().Configuracion, nullptr);
}

// Gives the server a folder of its own holding copies of the three databases, so a case can damage
// one place and leave the other whole. The returned path ends in a separator, as the ini file
// needs.
QString copiarBasesA(TestInstallation& inst, const QString& carpeta)
{
    const QString destino = inst.root() + carpeta + u'/';
    // QFile::copy does not create the target folder, so it must exist first.
    QDir().mkpath(destino);
    for (const char* f : {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb", "ZANT_Ane_Caja.mdb"})
        QFile::copy(inst.sharedDir() + QLatin1String(f), destino + QLatin1String(f));
    return destino;
}

// In all cases but the last the shop's databases cannot be reached, which gives the general
// message. In the last one they open and only the workstation's file is missing, which gives the
// configuration message.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArranqueFallido,
    ::testing::Values(
        FallaDeArranque{"SinArchivoIni",
                        [](Arranque&, TestInstallation& i) { QFile::remove(i.root() + "BaseDeDatos.ini"); }, false},
        FallaDeArranque{"IniDeUnaLinea", [](Arranque& a, TestInstallation& i) { a.EscribirIni({i.sharedDir()}); },
                        false},
        FallaDeArranque{"CarpetaSinSeparadorFinal",
                        [](Arranque& a, TestInstallation& i) {
                            // Removing the last character takes away the separator. The folder
                            // exists and holds the databases, yet the start must fail.
                            a.EscribirIni({i.sharedDir().chopped(1), QStringLiteral("Local")});
                        },
                        false},
        FallaDeArranque{"CarpetaSinBases",
                        [](Arranque& a, TestInstallation& i) {
                            // The folder is real but empty, so it is the missing databases that
                            // stop the start.
                            QDir().mkpath(i.root() + "Vacia");
                            a.EscribirIni({i.root() + "Vacia/", QStringLiteral("Local")});
                        },
                        false},
        FallaDeArranque{"SinBaseComplementaria",
                        [](Arranque& a, TestInstallation& i) {
                            const QString otra = copiarBasesA(i, QStringLiteral("Servidor"));
                            // The shared folder keeps its own companion file, so the failure shows
                            // that the start looks in the folder named by the ini file.
                            QFile::remove(otra + "ZANT_Com_Caja.mdb");
                            a.EscribirIni({otra, QStringLiteral("Local")});
                        },
                        false},
        FallaDeArranque{"SinBaseDeLaEstacion",
                        [](Arranque& a, TestInstallation& i) {
                            const QString otra = copiarBasesA(i, QStringLiteral("Servidor"));
                            a.EscribirIni({otra, QStringLiteral("SQLServer")});
                            // This has to come after the copy, which takes its main file from the
                            // same shared folder.
                            QFile::remove(i.sharedDir() + "ZANT_Caja.mdb");
                        },
                        true}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(Arranque, TipoDeConexionDistintoNoCambiaNada)
{
    // The folder is still the shared one; a type other than Local is recorded in the session and
    // does not stop the start.
    EscribirIni({installation().sharedDir(), QStringLiteral("SQLServer")});
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(core::Sesion().TipoConn, QStringLiteral("SQLServer"));
}

TEST_F(Arranque, UnValorQueNoConvierteTerminaConMensajeClaro)
{
    // A valid value is changed along with the bad one, so the final check can tell whether part of
    // the configuration was applied before the failure.
    PonerConfiguracion(2, QStringLiteral("Nombre nuevo"));
    PonerConfiguracion(18, QStringLiteral("abc"));
    DialogScript guion;
    // The box must quote the offending text and, as checked below, also name the setting by its
    // number.
    guion.expectMessageContaining(QStringLiteral("\"abc\""));
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(guion.shownTexts().size(), 1);
    EXPECT_TRUE(guion.shownTexts().first().contains(QStringLiteral("número 18")));
    // Nothing of the pass was applied.
    EXPECT_TRUE(core::Sesion().ConfNombreEmpresa.isEmpty());
}

TEST_F(Arranque, ElPasswordInicialDelAdministradorSeGuardaComoHash)
{
    AjusteDeInstalacion(QLatin1String(ClavePasswordInicialAdministrador), QStringLiteral("Inicio#2026"));
    ASSERT_TRUE(Arrancar());
    // The column must hold a hash with its method as prefix, and the plain password must not
    // appear anywhere in it.
    const QString guardado = ValorEnPrincipal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 1")).toString();
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(guardado.contains(QStringLiteral("Inicio#2026")));
    Cerrar();
    // A later start keeps the password the administrator may have changed since.
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(ValorEnPrincipal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 1")).toString(), guardado);
}

// Compares the raw bytes of the main and companion files around a failed start, so a write to
// either shows up, whatever table it touches.
TEST_F(Arranque, UnArranqueFallidoNoEscribeEnLasBases)
{
    const struct
    {
        const char* caso;
        std::function<void()> preparar;
    } casos[] = {
        {"SeparadorDecimalInvalido",
         [this] { AjusteDeInstalacion(QLatin1String(core::ClaveSeparadorDecimal), QStringLiteral("5")); }},
        {"ValorQueNoConvierte", [this] { PonerConfiguracion(18, QStringLiteral("abc")); }},
    };
    // Kept so that the loop can put the original value back after each case.
    const QString valor18 =
        ValorEnPrincipal(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 18")).toString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // With an initial password pending, a start that went too far would have something to
        // write; without it the comparison would prove less.
        AjusteDeInstalacion(QLatin1String(ClavePasswordInicialAdministrador), QStringLiteral("Inicio#2026"));
        c.preparar();
        const auto contenido = [this] {
            QList<QByteArray> bases;
            for (const QString& archivo : {installation().mainDatabase(), installation().companionDatabase()}) {
                QFile f(archivo);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                bases << f.readAll();
            }
            return bases;
        };
        // Taken after preparar, because a case may itself write to the main database.
        const auto antes = contenido();
        DialogScript guion;
        guion.expectMessage();
        EXPECT_FALSE(Arrancar());
        // The run is closed before the files are read again, so changes made while closing are
        // compared too.
        Cerrar();
        // A plain truth check keeps the contents of whole database files out of the failure
        // output.
        EXPECT_TRUE(contenido() == antes) << "a failed start changed a database";
        // COALESCE makes a NULL password and an empty one count alike as not set.
        EXPECT_EQ(ValorEnPrincipal(QStringLiteral("SELECT COALESCE(Password, '') FROM tbl_app_usuarios WHERE Id = 1")),
                  QString());
        // The next case starts from a sound installation.
        AjusteDeInstalacion(QLatin1String(core::ClaveSeparadorDecimal), QStringLiteral("."));
        PonerConfiguracion(18, valor18);
    }
}

// The special load rules and the rules that keep an earlier value.
struct ValorEspecial
{
    int id;
    const char* valor;
    std::function<void(const TSesion&, const TFrmPrincipal&)> verificar;
};

class ValoresEspeciales : public Arranque, public ::testing::WithParamInterface<ValorEspecial>
{
};

TEST_P(ValoresEspeciales, SeCarganSegunSuRegla)
{
    PonerConfiguracion(GetParam().id, QString::fromUtf8(GetParam().valor));
    ASSERT_TRUE(Arrancar());
    GetParam().verificar(core::Sesion(), *principal);
    // The locale belongs to the process and not to the fixture, and some cases change its
    // decimals, so the default is restored for later tests.
    text::setWorkstationLocale(text::LocaleProfile{});
}

// Several settings fall back instead of failing. Number 111 gives 1.0 for zero, empty or
// non-numeric text but keeps 17.25; 165 gives 9999 unless it holds a number such as 45; an empty
// 157 gives 3535. For 14 and 11 the result shows on the Image10 label: "No" turns its background
// fill on, and a picture path that does not exist leaves it without a pixmap.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresEspeciales,
    ::testing::Values(
        ValorEspecial{111, "0", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_DOUBLE_EQ(p.ConfTipoCambio, 1.0); }},
        ValorEspecial{111, "", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_DOUBLE_EQ(p.ConfTipoCambio, 1.0); }},
        ValorEspecial{111, "dolar", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_DOUBLE_EQ(p.ConfTipoCambio, 1.0); }},
        ValorEspecial{111, "17.25", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_DOUBLE_EQ(p.ConfTipoCambio, 17.25); }},
        ValorEspecial{165, "abc", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_EQ(p.ConfDiasCreditoV, 9999); }},
        ValorEspecial{165, "", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_EQ(p.ConfDiasCreditoV, 9999); }},
        ValorEspecial{165, "45", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_EQ(p.ConfDiasCreditoV, 45); }},
        ValorEspecial{157, "", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_EQ(p.ConfSMTPPuerto, QStringLiteral("3535")); }},
        ValorEspecial{157, "587", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_EQ(p.ConfSMTPPuerto, QStringLiteral("587")); }},
        ValorEspecial{126, "2",
                      [](const TSesion& p, const TFrmPrincipal&) {
                          // The value 2 leaves ConfDecimales at 0 and shows only in the locale,
                          // while 4 in the next case reaches both.
                          EXPECT_EQ(p.ConfDecimales, 0);
                          EXPECT_EQ(text::workstationLocale().currencyDecimals, 2);
                      }},
        ValorEspecial{126, "4",
                      [](const TSesion& p, const TFrmPrincipal&) {
                          EXPECT_EQ(p.ConfDecimales, 4);
                          EXPECT_EQ(text::workstationLocale().currencyDecimals, 4);
                      }},
        ValorEspecial{15, "", [](const TSesion& p, const TFrmPrincipal&) { EXPECT_TRUE(p.ConfRazonSocial.isEmpty()); }},
        ValorEspecial{14, "No", [](const TSesion&, const TFrmPrincipal& ventana) { EXPECT_TRUE(Control<QLabel>(ventana, "Image10")->autoFillBackground()); }},
        ValorEspecial{11, "/no/existe.jpg", [](const TSesion&, const TFrmPrincipal& ventana) { EXPECT_TRUE(Control<QLabel>(ventana, "Image10")->pixmap().isNull()); }}));

// Settings react differently when their value goes away. An emptied 15 keeps the earlier company
// name, whereas an emptied 3 clears the address, so the two must not be given one common rule.
TEST_F(Arranque, UnaSegundaPasadaConservaLoQueLaEmpresaNoTrae)
{
    PonerConfiguracion(15, QStringLiteral("Abarrotes Lupita SA de CV"));
    PonerConfiguracion(3, QStringLiteral("Calle 1"));
    ASSERT_TRUE(Arrancar());
    PonerConfiguracion(15, QString());
    PonerConfiguracion(3, QString());
    // Here the row itself is gone, which is not the same as a row with an empty value.
    EnPrincipal(QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 2"));
    // Changed in memory only, so the expected 1 shows that the second pass writes over it.
    core::Sesion().ConfImpresora = 5;
    // Calling CargarConf directly repeats just the loading and keeps the session, which a new
    // start might not.
    principal->CargarConf();
    EXPECT_EQ(core::Sesion().ConfRazonSocial, QStringLiteral("Abarrotes Lupita SA de CV"));
    EXPECT_TRUE(core::Sesion().ConfDireccion1.isEmpty());
    EXPECT_EQ(core::Sesion().ConfNombreEmpresa, QStringLiteral("Mi Empresa"));
    EXPECT_EQ(core::Sesion().ConfImpresora, 1);
}

} // namespace

namespace {

TEST_F(Arranque, ElProgramaLlegaALaVentanaPrincipalTrasElAcceso)
{
    // This password is what the login below types in, so it also shows that the stored hash
    // accepts the original text.
    AjusteDeInstalacion(QLatin1String(ClavePasswordInicialAdministrador), QStringLiteral("Inicio1"));
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmLogin")).acceptModal([](QDialog* dialogo) {
        dialogo->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("admin"));
        dialogo->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("Inicio1"));
        dialogo->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        // Once the login is through, the main window is up and the test closes it.
        QTimer::singleShot(0, [] {
            ASSERT_NE(FrmPrincipal, nullptr);
            EXPECT_TRUE(FrmPrincipal->isVisible());
            EXPECT_EQ(core::Sesion().NombreUsuario, QStringLiteral("Administrador"));
            // EjecutarZantCaja does not return while the main window is open, so without this the
            // test would hang.
            FrmPrincipal->close();
        });
    });
    EXPECT_EQ(EjecutarZantCaja(*qApp), 0);
    // The run must clear its global window pointer before it returns.
    EXPECT_EQ(FrmPrincipal, nullptr);
    EXPECT_EQ(ui::applicationTitle(), QStringLiteral("ZANT Caja 7"));
    // The title must not reach Qt's display name: the window system would append it to captions.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QStringLiteral("ZANT Caja 7"));
}

TEST_F(Arranque, UnaConfiguracionDeInstalacionIlegibleSeMuestraYTermina)
{
    const QString ajustes = installation().root() + QLatin1String(files::InstallSettings::fileName);
    QFile::remove(ajustes);
    // A directory in place of the settings file cannot be read as a file, whatever rights the test
    // runs with. The file has to be removed first, because mkdir fails on a name that is taken.
    ASSERT_TRUE(QDir().mkdir(ajustes));
    files::setInstallRoot(installation().root());
    DialogScript guion;
    // The message must contain the full path, so the user can tell which file is at fault.
    guion.expectMessageContaining(ajustes);
    EXPECT_EQ(EjecutarZantCaja(*qApp), 1);
    EXPECT_EQ(guion.shown().size(), 1u) << "one box, and no window after it";
    // The run has to end before the main window, data module or splash screen is left behind.
    EXPECT_EQ(FrmPrincipal, nullptr);
    EXPECT_EQ(DataModule1, nullptr);
    EXPECT_EQ(FrmSplashScreen, nullptr);
}

} // namespace
