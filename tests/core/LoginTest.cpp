/*
 * Drives the login window through its widgets and checks the outcome in the dialog's result, the
 * session's values, the open connections and the stored rows. Tests on the fixture prepare the
 * databases, call Arrancar, queue the boxes they expect in a DialogScript and only then log in,
 * mostly through Entrar. That order matters: the script must exist before a click can raise a box.
 * Tests with a second company also read and change its file over a connection of their own, apart
 * from those the login opens. The last test needs no installation and only measures the windows'
 * pictures.
 */
#include "CoreFixture.h"

#include "core/Conexiones.h"
#include "core/Login.h"
#include "core/SplashScreen.h"
#include "platform/crypto/Passwords.h"
#include "platform/db/Connection.h"
#include "platform/ui/Styles.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace zant;
using namespace zant::test;

namespace {

// User 1 of the main database starts each test with the password Secreta1, already hashed. Tests
// that need another state overwrite that same row before they log in.
class Acceso : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because EnPrincipal needs the installation's main database to be
        // there.
        CoreFixture::SetUp();
        EnPrincipal(QStringLiteral("UPDATE tbl_app_usuarios SET Password = :p WHERE Id = 1"),
                    {{QStringLiteral("p"), crypto::hashPassword(QStringLiteral("Secreta1"))}});
    }

    // Every call builds a new window and replaces the one before, so a second try in the same
    // window has to set the fields itself. The window is never shown, so FormActivate is called by
    // hand. The click is synchronous: when Entrar returns, the boxes have been answered and
    // result() can be read.
    void Entrar(const QString& usuario, const QString& password, const QString& empresa = {})
    {
        login = std::make_unique<TFrmLogin>();
        login->FormActivate();
        // The company's row must be in the table before this. findText gives -1 for a name that is
        // not listed, and -1 is also how a test chooses the main company.
        if (!empresa.isEmpty())
            Control<QComboBox>(login, "CmbEmpresas")->setCurrentIndex(Control<QComboBox>(login, "CmbEmpresas")->findText(empresa));
        Control<QLineEdit>(login, "Edit1")->setText(usuario);
        Control<QLineEdit>(login, "Edit2")->setText(password);
        Control<QPushButton>(login, "BitBtn1")->click();
    }

    // A secondary company with its three files, copies of the main company's.
    void CrearSucursal(const QString& nombre, bool sincronizar)
    {
        // For Sur the copies are ZANT_Caja_Sur.mdb, ZANT_Com_Caja_Sur.mdb and
        // ZANT_Ane_Caja_Sur.mdb. They hold the main company's rows as they are at this moment, so
        // whatever a test adds to the main database later is missing from them until a
        // synchronization brings it.
        const QString carpeta = installation().sharedDir();
        QFile::copy(installation().mainDatabase(), carpeta + "ZANT_Caja_" + nombre + ".mdb");
        QFile::copy(installation().companionDatabase(), carpeta + "ZANT_Com_Caja_" + nombre + ".mdb");
        QFile::copy(installation().annexDatabase(), carpeta + "ZANT_Ane_Caja_" + nombre + ".mdb");
        // Only the name of the first file goes into the row, though the login is expected to open
        // all three. ConfiguracionSeparada is fixed at 1, so the company answers with its own
        // configuration.
        EnPrincipal(QStringLiteral("INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos, Sincronizar, "
                                   "ConfiguracionSeparada) VALUES (:e, :b, :s, 1)"),
                    {{QStringLiteral("e"), nombre},
                     {QStringLiteral("b"), "ZANT_Caja_" + nombre + ".mdb"},
                     {QStringLiteral("s"), sincronizar ? 1 : 0}});
        // This connection stays open under its own name, so tests can prepare and inspect the
        // company's file whatever the login has connected.
        installation().open(QStringLiteral("sucursal"), carpeta + "ZANT_Caja_" + nombre + ".mdb");
    }

    // Needs CrearSucursal to have run first, since that opens the connection.
    QVariant EnSucursal(const QString& sql) { return installation().scalar(QStringLiteral("sucursal"), sql); }

    void TearDown() override
    {
        // The window goes before the base takes down the installation it was working on.
        login.reset();
        CoreFixture::TearDown();
    }

    // Kept after Entrar returns so that tests can still read its result and widgets. Null until a
    // test or Entrar builds a window.
    std::unique_ptr<TFrmLogin> login;
};

TEST_F(Acceso, UsuarioYPasswordCorrectosDejanAlUsuarioActual)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema) VALUES (1, 'Windows10 Dark')"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    // The name goes in capitals here and in small letters in other tests, and both reach user 1:
    // case does not count in the user name, while the rejected cases show that it does in the
    // password.
    Entrar(QStringLiteral("ADMIN"), QStringLiteral("Secreta1"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(core::Sesion().ConfUsuario, 1);
    EXPECT_EQ(core::Sesion().NombreUsuario, QStringLiteral("Administrador"));
    ASSERT_NE(core::Sesion().UsuarioActual, nullptr);
    EXPECT_EQ(core::Sesion().UsuarioActual->TU_UsuarioId, 1);
    // Id 0 stands for the main company. With it the multi-company path is the same as the plain
    // server path.
    EXPECT_EQ(core::Sesion().IdEmpresa, 0);
    EXPECT_FALSE(core::Sesion().Multiempresa);
    EXPECT_EQ(core::Sesion().RutaServerMultiEmpresa, core::Sesion().RutaServer);
    EXPECT_EQ(core::Sesion().RutaSistema, installation().root());
    // isHidden tells that the list itself was hidden. isVisible would be false anyway, because the
    // window around it was never shown.
    EXPECT_TRUE(Control<QComboBox>(login, "CmbEmpresas")->isHidden());
    // No company is registered here, so the title carries no suffix. Once there are companies it
    // ends in the company's name, or in Principal for the main one.
    EXPECT_EQ(principal->windowTitle(), QString(13, u' ') + QStringLiteral("ZANT Caja 8"));
    EXPECT_EQ(ui::currentStyle(), QStringLiteral("Windows10 Dark"));
}

// One refused login and the message it must show. The message is held by address, so the string
// has to outlive the test; a local one would not do.
struct AccesoFallido
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* caso;
    const char* usuario;
    const char* password;
    const QString* mensaje;
};

class AccesoRechazado : public Acceso, public ::testing::WithParamInterface<AccesoFallido>
{
};

TEST_P(AccesoRechazado, MuestraSuMensajeYNoCambiaNada)
{
    // The inactive user has a valid password, so in that case only Activo = 0 can cause the
    // refusal.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_usuarios (Nombre, Usuario, Password, Activo) "
                               "VALUES ('Baja', 'baja', :p, 0)"),
                {{QStringLiteral("p"), crypto::hashPassword(QStringLiteral("Baja123"))}});
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessage(*GetParam().mensaje);
    Entrar(QString::fromUtf8(GetParam().usuario), QString::fromUtf8(GetParam().password));
    // A dialog that was never closed also has result 0, the same value as Rejected. This check
    // therefore says only that nobody got in, not whether the window closed.
    EXPECT_NE(login->result(), QDialog::Accepted);
    EXPECT_EQ(core::Sesion().ConfUsuario, 0);
    EXPECT_EQ(core::Sesion().UsuarioActual, nullptr);
}

// The refusal as the user reads it, word for word.
const QString UsuarioIncorrecto = QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo");

// Each case breaks one thing: an unknown name, a password that differs only in its capital S, an
// empty password for a user who has one, and an inactive user with the right password.
INSTANTIATE_TEST_SUITE_P(Casos, AccesoRechazado,
                         ::testing::Values(AccesoFallido{"UsuarioDesconocido", "nadie", "x", &UsuarioIncorrecto},
                                           AccesoFallido{"PasswordEnOtraMayuscula", "admin", "secreta1",
                                                         &MensajePasswordIncorrecto},
                                           AccesoFallido{"PasswordVacio", "admin", "", &MensajePasswordIncorrecto},
                                           AccesoFallido{"UsuarioInactivo", "baja", "Baja123", &MensajeUsuarioInactivo}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(Acceso, PasswordPlanoSeAceptaUnaVezYSeGuardaComoHash)
{
    // Replaces the hash from SetUp with plain text, as a row not yet converted would have it.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_usuarios SET Password = 'Viejo99' WHERE Id = 1"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    Entrar(QStringLiteral("admin"), QStringLiteral("Viejo99"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    const QString guardado = ValorEnPrincipal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 1")).toString();
    // The prefix shows that the plain text is gone from the row, and verifyPassword that the hash
    // belongs to the password typed and not to some other text.
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("Viejo99"), guardado));
}

TEST_F(Acceso, UsuarioSinPasswordNoEntra)
{
    // A NULL read as text is an empty string and would equal the empty password typed below, so a
    // simple comparison would let this user in.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_usuarios SET Password = NULL WHERE Id = 1"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessage(MensajePasswordIncorrecto);
    Entrar(QStringLiteral("admin"), QString());
}

TEST_F(Acceso, EmpresaSecundariaSeSincronizaYSeAbre)
{
    CrearSucursal(QStringLiteral("Sur"), true);
    // Added after the files were copied, so products 5 and client 3 can reach Sur only through the
    // synchronization.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Precio6) VALUES (5, 'Frijol', 20, 99)"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, RFC) VALUES (3, 'Doña Rosa', 'XAXX010101000')"));
    // Product 77 exists only in Sur and must survive: the synchronization may add rows but not
    // clear out the company's own.
    installation().exec(QStringLiteral("sucursal"), QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (77, 'Propio')"));
    installation().exec(QStringLiteral("sucursal"), QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Sucursal Sur' WHERE Id = 2"));
    installation().exec(QStringLiteral("sucursal"), QStringLiteral("UPDATE tbl_app_usuarios SET Password = 'sur' WHERE Id = 1"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessageContaining(QStringLiteral("Se sincronizarán")).answer(ui::DialogResult::Yes);
    guion.expectMessage(QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!"));
    Entrar(QStringLiteral("admin"), QStringLiteral("sur"), QStringLiteral("Sur"));
    ASSERT_EQ(login->result(), QDialog::Accepted);

    const QString carpeta = installation().sharedDir();
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), carpeta + "ZANT_Caja_Sur.mdb");
    EXPECT_EQ(db::dataSource(core::CnnComplementaria), carpeta + "ZANT_Com_Caja_Sur.mdb");
    EXPECT_EQ(db::dataSource(core::CnnAnexa), carpeta + "ZANT_Ane_Caja_Sur.mdb");
    // The workstation's connection stays on the main file while the other three move to Sur's.
    EXPECT_EQ(db::dataSource(core::CnnEstacion), carpeta + "ZANT_Caja.mdb");
    EXPECT_TRUE(core::Sesion().Multiempresa);
    EXPECT_EQ(core::Sesion().IdEmpresa, ValorEnPrincipal(QStringLiteral("SELECT Id FROM Tbl_app_empresas WHERE Empresa = 'Sur'")).toInt());
    EXPECT_EQ(core::Sesion().RutaSistema, installation().root() + "Sur/");
    EXPECT_EQ(core::Sesion().RutaServerMultiEmpresa, carpeta + "Sur/");
    EXPECT_FALSE(principal->AcMultiempresa->isEnabled());
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral(" - Sur")));
    EXPECT_EQ(core::Sesion().ConfNombreEmpresa, QStringLiteral("Sucursal Sur"));

    EXPECT_EQ(EnSucursal(QStringLiteral("SELECT Nombre FROM tbl_app_productos WHERE Id = 5")).toString(), QStringLiteral("Frijol"));
    // Precio6 is 99 in the main database and must not travel with the product. COALESCE lets
    // either NULL or 0 count as not copied.
    EXPECT_EQ(EnSucursal(QStringLiteral("SELECT COALESCE(Precio6, 0) FROM tbl_app_productos WHERE Id = 5")).toDouble(), 0.0);
    EXPECT_EQ(EnSucursal(QStringLiteral("SELECT Nombre FROM tbl_app_productos WHERE Id = 77")).toString(), QStringLiteral("Propio"));
    EXPECT_EQ(EnSucursal(QStringLiteral("SELECT RFC FROM tbl_app_clientes WHERE Id = 3")).toString(), QStringLiteral("XAXX010101000"));
    // The user check ran in the company's own table and upgraded its plain password there.
    EXPECT_TRUE(EnSucursal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 1")).toString().startsWith("pbkdf2"));
}

// A row the company's file refuses is told once the copy has committed: the box must not hold the
// company's file locked while it waits for the user.
TEST_F(Acceso, UnRenglonQueNoSeCopiaSeAvisaDespuesDeGuardarLosDemas)
{
    CrearSucursal(QStringLiteral("Sur"), true);
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (5, 'Frijol'), (6, 'Maíz')"));
    installation().exec(QStringLiteral("sucursal"), QStringLiteral("UPDATE tbl_app_usuarios SET Password = 'sur' WHERE Id = 1"));
    // The trigger makes Sur's file refuse product 6 alone, so product 5 has to be stored in spite
    // of it.
    installation().exec(QStringLiteral("sucursal"),
                        QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON tbl_app_productos WHEN NEW.Id = 6 "
                                       "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessageContaining(QStringLiteral("Se sincronizarán")).answer(ui::DialogResult::Yes);
    // Counted over the test's own connection while the box is up, which sees only committed rows.
    // A box raised inside the transaction would leave this at 0. Product 5 was added after the
    // file copy, so a 1 cannot come from there.
    int copiados = 0;
    guion.expectMessage(QStringLiteral("Existe un error de datos en el producto: 6 - Maíz , el registro se ha ignorado, gracias."))
        .whileShown([&] { copiados = EnSucursal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos WHERE Id = 5")).toInt(); });
    guion.expectMessage(QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!"));
    Entrar(QStringLiteral("admin"), QStringLiteral("sur"), QStringLiteral("Sur"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(copiados, 1);
}

TEST_F(Acceso, FalloEnEmpresaSecundariaNoCambiaNadaYPrincipalSigue)
{
    CrearSucursal(QStringLiteral("Norte"), false);
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessage(MensajePasswordIncorrecto);
    // Norte's admin has no password: the check runs on Norte's table.
    installation().exec(QStringLiteral("sucursal"), QStringLiteral("UPDATE tbl_app_usuarios SET Password = NULL"));
    // Secreta1 is right for the main company, so a check against the wrong table would let the
    // user in.
    Entrar(QStringLiteral("admin"), QStringLiteral("Secreta1"), QStringLiteral("Norte"));
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), installation().mainDatabase());
    EXPECT_FALSE(core::Sesion().Multiempresa);

    // The retry uses the same window on purpose, not Entrar: after the refusal it must still be
    // able to log in to the main company, chosen here by leaving the list without a selection.
    Control<QComboBox>(login, "CmbEmpresas")->setCurrentIndex(-1);
    Control<QLineEdit>(login, "Edit1")->setText(QStringLiteral("admin"));
    Control<QLineEdit>(login, "Edit2")->setText(QStringLiteral("Secreta1"));
    Control<QPushButton>(login, "BitBtn1")->click();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), installation().mainDatabase());
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("ZANT Caja 8 - Principal")));
    EXPECT_EQ(core::Sesion().RutaSistema, installation().root());
}

TEST_F(Acceso, ArchivoDeEmpresaFueraDeLaCarpetaSeRechaza)
{
    // The path climbs out of the shared folder. User and password are right, so the refusal can
    // only come from the file's name.
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos) VALUES ('Mala', '../../etc/x.mdb')"));
    ASSERT_TRUE(Arrancar());
    DialogScript guion;
    guion.expectMessageContaining(QStringLiteral("no es válido"));
    Entrar(QStringLiteral("admin"), QStringLiteral("Secreta1"), QStringLiteral("Mala"));
    EXPECT_NE(login->result(), QDialog::Accepted);
    EXPECT_EQ(db::dataSource(core::CnnPrincipal), installation().mainDatabase());
}

TEST_F(Acceso, LaVentanaSinMarcoSeMueveArrastrandoElFondo)
{
    ASSERT_TRUE(Arrancar());
    login = std::make_unique<TFrmLogin>();
    login->show();
    login->move(200, 150);
    const QPoint inicio = login->pos();
    // The shape follows the background: the corners are cut away, the middle is not.
    EXPECT_FALSE(login->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(login->mask().contains(QPoint(login->width() / 2, 20)));

    auto enviar = [&](QEvent::Type tipo, QPoint local, Qt::MouseButton boton, Qt::MouseButtons botones) {
        // The global position is worked out at each call from where the window is then, so it
        // follows the window once a drag has moved it.
        QMouseEvent evento(tipo, QPointF(local), QPointF(login->mapToGlobal(local)), boton, botones,
                           Qt::NoModifier);
        QApplication::sendEvent(Control<QLabel>(login, "Image1"), &evento);
    };
    const QPoint agarre(30, 20);
    // Pressed at (30, 20) and moved to (80, 50): the window must shift by the difference, (50,
    // 30). A move names no button of its own; the held one appears only in the set of buttons.
    enviar(QEvent::MouseButtonPress, agarre, Qt::LeftButton, Qt::LeftButton);
    enviar(QEvent::MouseMove, agarre + QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(login->pos(), inicio + QPoint(50, 30));
    enviar(QEvent::MouseButtonRelease, agarre + QPoint(50, 30), Qt::LeftButton, Qt::NoButton);

    // Moving the pointer without a button held leaves the window where it is.
    const QPoint soltada = login->pos();
    enviar(QEvent::MouseMove, agarre + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(login->pos(), soltada);
}

// A press and release in the middle of the widget, as the pointer gives them.
void Clic(QWidget* objetivo)
{
    const QPointF centro = QRectF(objetivo->rect()).center();
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On release the left button is the one that changed but is no longer held, so the set of
        // buttons is empty. sendEvent returns once the handlers have run, so the caller can check
        // the effect at once.
        QMouseEvent evento(tipo, centro, objetivo->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(objetivo, &evento);
    }
}

TEST_F(Acceso, LasImagenesEntrarYCancelarHacenLoQueSusBotones)
{
    ASSERT_TRUE(Arrancar());
    login = std::make_unique<TFrmLogin>();
    login->show();
    login->FormActivate();
    EXPECT_FALSE(Control<QToolButton>(login, "Image2")->icon().isNull());
    EXPECT_FALSE(Control<QToolButton>(login, "Image3")->icon().isNull());

    DialogScript guion;
    guion.expectMessage(MensajePasswordIncorrecto);
    Control<QLineEdit>(login, "Edit1")->setText(QStringLiteral("admin"));
    Control<QLineEdit>(login, "Edit2")->setText(QStringLiteral("otra"));
    Clic(Control<QToolButton>(login, "Image2"));
    // The refusal leaves the window open with the user name in place, so the second try changes
    // only the password.
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(core::Sesion().ConfUsuario, 0);

    Control<QLineEdit>(login, "Edit2")->setText(QStringLiteral("Secreta1"));
    Clic(Control<QToolButton>(login, "Image2"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(core::Sesion().ConfUsuario, 1);

    login = std::make_unique<TFrmLogin>();
    login->show();
    Clic(Control<QToolButton>(login, "Image3"));
    // Visibility is what proves the cancel, since a window that was never answered already has the
    // result Rejected.
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Rejected);
}

TEST(ImagenesDeInicio, TienenElTamanoDeSusVentanas)
{
    TFrmSplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(600, 344));
    EXPECT_EQ(Control<QLabel>(splash, "ImgMX")->pixmap().size(), QSize(600, 344));
    TFrmLogin login;
    // Compared with the window's own size and not with fixed numbers, so the two may change
    // together but not apart.
    EXPECT_EQ(Control<QLabel>(login, "Image1")->pixmap().size(), login.size());
}

} // namespace
