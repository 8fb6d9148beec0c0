// The "Usuarios" section driven as a user: new users numbered by their counter with a hashed
// password the login accepts, the cloud rows, deletions, single rights and profiles.
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/Server.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using zant::test::Control;
using zant::test::DialogScript;
using namespace zant;

namespace {

// Drives the users grid and its side lists and reads the results back from the tables. Writing to
// a cell also moves the current row, which matters because leaving a row with a typed password
// saves it. New users go through NuevoUsuario, which returns the number the other helpers take.
class UsuariosTest : public test::AjustesFixture
{
protected:
    void SetUp() override
    {
        AjustesFixture::SetUp();
        // A skip in the base setup does not end this function, and without a database there is no
        // screen to open.
        if (IsSkipped())
            return;
        Control<QAction>(Pantalla(), "AcUsuarios")->trigger();
    }
    QTableView* Rejilla() { return Control<QTableView>(Pantalla(), "GridUsuarios"); }
    // Matches the name in column 0 exactly and returns the first row that has it, or -1. A -1
    // passed on gives an invalid index, so callers need a name that is in the grid.
    int Fila(const QString& nombre)
    {
        auto* m = Rejilla()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == nombre)
                return r;
        return -1;
    }
    void Escribir(int fila, int columna, const QString& texto)
    {
        const QModelIndex i = Rejilla()->model()->index(fila, columna);
        // Moves to the cell first, as a user would, so that leaving the previous row takes effect
        // before the new value is set. setData then writes without opening an editor.
        Rejilla()->setCurrentIndex(i);
        Rejilla()->model()->setData(i, texto);
    }
    // The password typed in its cell as a user types it, Enter posting the row unless told.
    void TeclearPassword(int fila, const QString& texto, bool enter = true)
    {
        // The editor of an earlier row goes first, so that the one found is this row's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex i = Rejilla()->model()->index(fila, 2);
        Rejilla()->setCurrentIndex(i);
        Rejilla()->edit(i);
        // Item views create their editors as children of the viewport, so the open one is searched
        // for there.
        auto* editor = Rejilla()->viewport()->findChild<QLineEdit*>();
        // In a helper this assertion returns only from the helper. The calling test goes on,
        // marked as failed.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(editor->text().isEmpty()); // never the stored form
        QTest::keyClicks(editor, texto);
        // Without Enter the text stays in the open editor, which lets a test check what happens
        // when the row is left by other means.
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    }
    QString Password(int usuario)
    {
        // Gives the stored form, not what was typed. Two equal results therefore mean that the
        // password was not written again.
        return Valor("SELECT Password FROM tbl_app_usuarios WHERE Id = :id", {{"id", usuario}}).toString();
    }
    bool EntraCon(int usuario, const QString& texto)
    {
        // Checks the text against what the table holds at this moment, so it must be called after
        // the row has been posted.
        return ::VerificarPasswordUsuario(core::Conexion(core::CnnPrincipal), usuario, texto, Password(usuario));
    }
    void Enter() { QTest::keyClick(Rejilla(), Qt::Key_Return); }
    // Reads the next number to be given out: row 7 for users and 34 for profiles. A missing row
    // reads as 0.
    int Contador(int tipo)
    {
        return Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :t"), {{QStringLiteral("t"), tipo}}).toInt();
    }
    // Counts the rows queued for the cloud for one user. "N" is written when a row is posted and
    // "B" when it is deleted.
    int AccionesWeb(const QString& accion, int registro)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_Usuarios' AND Accion = :a AND Registro = :r"),
                     {{QStringLiteral("a"), accion}, {QStringLiteral("r"), registro}})
            .toInt();
    }
    void SeleccionarUsuario(const QString& nombre) { Rejilla()->setCurrentIndex(Rejilla()->model()->index(Fila(nombre), 0)); }
    QListWidgetItem* Linea(const char* lista, const QString& texto)
    {
        auto* l = Control<QListWidget>(Pantalla(), lista);
        const auto encontradas = l->findItems(texto, Qt::MatchExactly);
        // Null when no line has exactly this text, so callers assert before using the result.
        return encontradas.isEmpty() ? nullptr : encontradas.first();
    }
    bool Tiene(int usuario, int modulo)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_permisos WHERE Usuario = :u AND Modulo = :m"),
                     {{QStringLiteral("u"), usuario}, {QStringLiteral("m"), modulo}})
                   .toInt()
               > 0;
    }
    int NuevoUsuario(const QString& nombre, const QString& login, const QString& password)
    {
        // Read before the row is added, because posting it moves the counter on. This is the
        // number the new user will have.
        const int numero = Contador(7);
        Control<QPushButton>(Pantalla(), "BtnAgregarUsuario")->click();
        const int fila = Rejilla()->model()->rowCount() - 1;
        Escribir(fila, 0, nombre);
        Escribir(fila, 1, login);
        // The password goes last: its Enter posts the row, so the name and login must already be
        // in place.
        TeclearPassword(fila, password);
        return numero;
    }
};

} // namespace

TEST_F(UsuariosTest, UnUsuarioNuevoTomaSuNumeroYEntraConSuPassword)
{
    const int numero = NuevoUsuario("Juana Pérez", "juana", "Secreto#2026");
    // One user takes exactly one number.
    EXPECT_EQ(Contador(7), numero + 1);
    EXPECT_EQ(Valor("SELECT Nombre FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toString(), "Juana Pérez");
    EXPECT_EQ(Valor("SELECT Activo FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toInt(), 1);
    EXPECT_FALSE(Valor("SELECT Fecha FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toString().isEmpty());
    const QString guardado = Valor("SELECT Password FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toString();
    EXPECT_TRUE(guardado.startsWith("pbkdf2-sha256$")) << guardado.toStdString();
    EXPECT_TRUE(::VerificarPasswordUsuario(core::Conexion(core::CnnPrincipal), numero, "Secreto#2026", guardado));
    // Only the case of the first letter differs, which shows that the check is case sensitive.
    EXPECT_FALSE(::VerificarPasswordUsuario(core::Conexion(core::CnnPrincipal), numero, "secreto#2026", guardado));
    EXPECT_EQ(AccionesWeb("N", numero), 1);
    EXPECT_TRUE(Control<QWidget>(Pantalla(), "PnDerechos")->isVisible());
    if (!db::isServer(core::Conexion(core::CnnPrincipal))) {
        // Searches the raw bytes of the database file, so the plain password would be found in
        // whatever table it had been written. This needs a local file, so it does not run on a
        // server.
        QFile archivo(installation().mainDatabase());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        EXPECT_FALSE(archivo.readAll().contains("Secreto#2026"));
    }

    // An edit keeps the number and the password; every post sets Activo and queues an "N".
    Ejecutar("UPDATE tbl_app_usuarios SET Activo = 0 WHERE Id = :id", {{"id", numero}});
    // Activo was changed behind the grid, so the screen is closed and opened again to load the row
    // as it is now.
    CerrarPantalla();
    Control<QAction>(Pantalla(), "AcUsuarios")->trigger();
    Escribir(Fila("Juana Pérez"), 1, "juanap");
    Enter();
    EXPECT_EQ(Contador(7), numero + 1);
    EXPECT_EQ(Valor("SELECT Usuario FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toString(), "juanap");
    EXPECT_EQ(Valor("SELECT Activo FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toInt(), 1);
    // The stored text is identical, so posting a row whose password was not typed leaves that
    // password alone.
    EXPECT_EQ(Valor("SELECT Password FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toString(), guardado);
    // One row from creating the user and one from this edit.
    EXPECT_EQ(AccionesWeb("N", numero), 2);
}

TEST_F(UsuariosTest, UnPasswordTecleadoSeGuardaEnSuRenglonAlDejarloYNoPasaAOtro)
{
    const int ana = NuevoUsuario("Ana Ruiz", "ana", "ClaveDeAna1");
    const int beto = NuevoUsuario("Beto Díaz", "beto", "ClaveDeBeto1");
    // Kept to compare later. Beto's password is never typed again, so this text must not change in
    // either case.
    const QString deBeto = Password(beto);
    const struct
    {
        const char* salida;
        QString password;
        // Each case leaves Ana's row in its own way and ends with another row in edit, ready for
        // the Enter in the loop.
        std::function<void()> dejarRenglon;
    } casos[] = {
        {"clic en otro renglón", "NuevaDeAna2",
         [this] {
             const QRect celda = Rejilla()->visualRect(Rejilla()->model()->index(Fila("Beto Díaz"), 0));
             // A real click on the viewport, in the middle of Beto's name cell, so the open editor
             // loses focus just as it would for a user.
             QTest::mouseClick(Rejilla()->viewport(), Qt::LeftButton, {}, celda.center());
             Escribir(Fila("Beto Díaz"), 1, "betod");
         }},
        {"botón de agregar", "NuevaDeAna3",
         [this] {
             Control<QPushButton>(Pantalla(), "BtnAgregarUsuario")->click();
             const int fila = Rejilla()->model()->rowCount() - 1;
             Escribir(fila, 0, "Carla Nieto");
             Escribir(fila, 1, "carla");
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.salida);
        // No Enter is sent, so the new password exists only in the open editor until the row is
        // left.
        TeclearPassword(Fila("Ana Ruiz"), caso.password, false);
        caso.dejarRenglon();
        // Checked before any Enter, so leaving the row must have been enough to save it.
        EXPECT_TRUE(EntraCon(ana, caso.password));
        // The next post of another row keeps that row's own password.
        Enter();
        // Had Ana's typed text been carried over to the next row posted, Beto's stored password
        // would differ here.
        EXPECT_EQ(Password(beto), deBeto);
        EXPECT_TRUE(EntraCon(beto, "ClaveDeBeto1"));
    }
    // Carla was added by the button alone, so her number is found through her login. A missing row
    // reads as 0, which the assertion catches.
    const int carla = Valor("SELECT Id FROM tbl_app_usuarios WHERE Usuario = 'carla'").toInt();
    ASSERT_NE(carla, 0);
    // Her row was posted right after Ana's password was typed, so she is the one who would have
    // received it by mistake.
    EXPECT_FALSE(EntraCon(carla, "NuevaDeAna3"));
}

TEST_F(UsuariosTest, BorrarDejaSuRenglonDeNubeYElAdministradorNoSeBorra)
{
    const int numero = NuevoUsuario("Pedro", "pedro", "clave1");
    {
        // This script ends with its block, before the one for the deletion below is created.
        DialogScript script;
        SeleccionarUsuario("Administrador");
        script.expectMessage(QString::fromUtf8("¡No puedes borrar este usuario!"));
        Control<QPushButton>(Pantalla(), "BtnBorrarUsuario")->click();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_usuarios WHERE Id = 1").toInt(), 1);
    // Put in directly so that there is a right to look for once the user is gone.
    Ejecutar("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (:u, 1)", {{"u", numero}});
    DialogScript script;
    SeleccionarUsuario("Pedro");
    script.expectMessage(QString::fromUtf8("¿Estas seguro de querer borrar este usuario?")).answer(ui::DialogResult::Yes);
    Control<QPushButton>(Pantalla(), "BtnBorrarUsuario")->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_usuarios WHERE Id = :id", {{"id", numero}}).toInt(), 0);
    // The user's own row no longer exists, so the queued deletion carries the login in Status.
    EXPECT_EQ(Valor("SELECT Status FROM Tbl_Web_Acciones WHERE Accion = 'B' AND Registro = :id", {{"id", numero}}).toString(), "pedro");
    EXPECT_TRUE(Tiene(numero, 1)); // the rights stay, as the system always left them
}

TEST_F(UsuariosTest, UnModuloPrincipalConcedeSoloSuNumeroYLosPerfilesCopianDerechos)
{
    const int numero = NuevoUsuario("Rosa", "rosa", "clave2");
    SeleccionarUsuario("Rosa");
    auto* ventas = Linea("ChkModulos", QStringLiteral("Pantalla de Ventas"));
    ASSERT_NE(ventas, nullptr);
    // Changing the check writes the right at once; no row has to be posted.
    ventas->setCheckState(Qt::Checked);
    EXPECT_TRUE(Tiene(numero, 1));
    // Granting the module writes only its own number, so none of its options come with it.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_permisos WHERE Usuario = :u", {{"u", numero}}).toInt(), 1);
    // One row from creating Rosa and a second from the change of rights.
    EXPECT_EQ(AccionesWeb("N", numero), 2);
    // The options list follows the current module, so the module is made current before an option
    // is looked up.
    Control<QListWidget>(Pantalla(), "ChkModulos")->setCurrentItem(ventas);
    auto* reimpresion = Linea("ChkOpciones", QStringLiteral("Reimpresión"));
    ASSERT_NE(reimpresion, nullptr);
    reimpresion->setCheckState(Qt::Checked);
    EXPECT_TRUE(Tiene(numero, 2));
    ventas->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Tiene(numero, 1));
    EXPECT_TRUE(Tiene(numero, 2)); // an option keeps its own row

    // Rosa's rights as a profile; a name that exists in another case is refused and its number lost.
    const int perfil = Contador(34);
    {
        DialogScript script;
        script.expectInput().answerText("Cajeras");
        Control<QPushButton>(Pantalla(), "BtnGuardarPerfil")->click();
        script.expectInput().answerText("CAJERAS");
        script.expectMessage(QString::fromUtf8("El nombre de perfil ya existe, por favor selecciona uno nuevo, gracias!"));
        Control<QPushButton>(Pantalla(), "BtnGuardarPerfil")->click();
    }
    EXPECT_EQ(Contador(34), perfil + 2);
    // Right 1 was withdrawn before the profile was saved, so the only right copied is 2.
    EXPECT_EQ(Valor("SELECT Permiso FROM tbl_app_PerfilesUsuariosDetalle WHERE Perfil = :p", {{"p", perfil}}).toInt(), 2);

    // An empty profile applied withdraws every right.
    Ejecutar("INSERT INTO Tbl_App_PerfilesUsuarios (Id, Nombre) VALUES (900, 'Sin derechos')");
    // The empty profile was inserted directly, so the screen is reopened for its list to include
    // it.
    CerrarPantalla();
    Control<QAction>(Pantalla(), "AcUsuarios")->trigger();
    SeleccionarUsuario("Rosa");
    auto* perfiles = Control<QListWidget>(Pantalla(), "LstPerfiles");
    perfiles->setCurrentItem(perfiles->findItems("Sin derechos", Qt::MatchExactly).value(0));
    DialogScript script;
    script.expectMessage("Estas seguro de aplicar el perfil de usuario: Sin derechos al usuario: Rosa?").answer(ui::DialogResult::Yes);
    Control<QPushButton>(Pantalla(), "BtnAplicarPerfil")->click();
    // Rosa still had right 2. None is left, so applying a profile replaces the user's rights
    // instead of adding to them.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_permisos WHERE Usuario = :u", {{"u", numero}}).toInt(), 0);
    // The same script takes a further expectation, added just before the button that triggers it.
    script.expectMessage("Estas seguro de querer borrar el perfil llamado: Sin derechos?").answer(ui::DialogResult::Yes);
    Control<QPushButton>(Pantalla(), "BtnBorrarPerfil")->click();
    EXPECT_EQ(perfiles->findItems("Sin derechos", Qt::MatchExactly).size(), 0);
}
