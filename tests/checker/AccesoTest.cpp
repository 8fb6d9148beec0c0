// The exit login: the kiosk refuses every close until a user of the shop logs in behind "Salir";
// the panel closes itself every ten seconds; the kiosk reads the users and writes nothing.

#include "ChecadorFixture.h"

#include "platform/crypto/Passwords.h"
#include "platform/db/Query.h"
#include "support/DialogScript.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace zant::test {
namespace {

// Works the exit panel through the window's real widgets: Salir opens it, Entrar fills both boxes
// and submits, Tic fires the timer without waiting for its period, and EsperarEscaneo checks that
// the kiosk is back at the code box.
class AccesoTest : public ChecadorFixture
{
protected:
    // Takes the password as a QVariant so a test can store a hash, plain text, an empty string or
    // NULL exactly as given; nothing is hashed here.
    void Usuario(int id, const QString& usuario, const QVariant& password, int activo = 1)
    {
        EnDatos("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario, Password, Activo) VALUES (:id, "
                ":nombre, :usuario, "
                ":password, :activo)",
                {{"id", id},
                 {"nombre", "Usuario " + usuario},
                 {"usuario", usuario},
                 {"password", password},
                 {"activo", activo}});
    }
    QFrame* Panel() { return En<QFrame>("PnPass"); }
    QLineEdit* Caja(const char* nombre) { return En<QLineEdit>(nombre); }
    QTimer* Reloj() { return Control<QTimer>(ventana.get(), "Timer1"); }
    void Salir() { QTest::mouseClick(En<QPushButton>("BitBtn1"), Qt::LeftButton); }
    // Goes through the panel as a user would: Return in the user box has to move the focus to the
    // password box, and Return there submits. The focus check is not fatal, so the typing goes on
    // after a failure. On a successful login the window is hidden when this returns.
    void Entrar(const QString& usuario, const QString& password)
    {
        Salir();
        QTest::keyClicks(Caja("TxtUsuario"), usuario);
        QTest::keyClick(Caja("TxtUsuario"), Qt::Key_Return);
        EXPECT_TRUE(Caja("TxtPass")->hasFocus());
        QTest::keyClicks(Caja("TxtPass"), password);
        QTest::keyClick(Caja("TxtPass"), Qt::Key_Return);
    }
    // A tick of the panel's timer, as its period would bring it.
    void Tic() { QMetaObject::invokeMethod(Reloj(), "timeout"); }
    // Back to scanning: the panel hidden, its boxes and the code box empty, the focus in the code
    // box.
    void EsperarEscaneo()
    {
        // Checks the state at once, without waiting, so a caller that depends on the real timer
        // has to wait for the panel to hide first.
        EXPECT_FALSE(Panel()->isVisible());
        EXPECT_TRUE(Caja("TxtUsuario")->text().isEmpty());
        EXPECT_TRUE(Caja("TxtPass")->text().isEmpty());
        EXPECT_TRUE(Caja("TxtCodigo")->text().isEmpty());
        EXPECT_TRUE(Caja("TxtCodigo")->hasFocus());
    }
};

TEST_F(AccesoTest, NadaCierraElChecadorAntesDelAcceso)
{
    DialogScript guion;
    Arrancar();
    QTest::keyClick(ventana.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(ventana->isVisible());
    // What the window manager sends for Alt+F4 or its close button, and a plain close().
    ventana->windowHandle()->close();
    EXPECT_TRUE(ventana->isVisible());
    // QWidget::close() returns false when the close event was ignored, so the refusal shows both
    // in the result and in the window staying visible.
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    // A QCloseEvent starts out accepted, so finding it not accepted afterwards shows that the
    // window refused it explicitly.
    QCloseEvent cierre;
    QApplication::sendEvent(ventana.get(), &cierre);
    EXPECT_FALSE(cierre.isAccepted());
}

// The only test here that sits through the real period; the others call Tic. It follows one timer
// from the first Salir, through the panel closing and a later tick, to the refused login that
// stops it.
TEST_F(AccesoTest, ElPanelSeCierraSoloYLuegoVaciaElCodigoCadaDiezSegundos)
{
    DialogScript guion;
    Arrancar();
    Salir();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Caja("TxtUsuario")->hasFocus());
    EXPECT_TRUE(Reloj()->isActive());
    EXPECT_EQ(Reloj()->interval(), 10000);
    EXPECT_FALSE(Reloj()->isSingleShot());
    // Half a login left in the box, so the tick has something to clear as well as a panel to hide.
    QTest::keyClicks(Caja("TxtUsuario"), "ana");
    // Nothing else: the panel goes by itself (a bounded wait for the real period).
    QTRY_VERIFY_WITH_TIMEOUT(!Panel()->isVisible(), 15000);
    EsperarEscaneo();
    // The timer goes on: a code left in the box is emptied at each tick.
    EXPECT_TRUE(Reloj()->isActive());
    // Typed without Enter, so no lookup runs and it can only be the tick that empties the box.
    QTest::keyClicks(Caja("TxtCodigo"), "750");
    Tic();
    EsperarEscaneo();
    // Until a refused login switches it off.
    Entrar("nadie", "x");
    EsperarEscaneo();
    // The boxes and the focus look the same as after a tick; the stopped timer is what tells a
    // refused login from an expired panel.
    EXPECT_FALSE(Reloj()->isActive());
}

TEST_F(AccesoTest, SalirOtraVezNoReiniciaElPeriodo)
{
    DialogScript guion;
    Arrancar();
    Salir();
    QTest::qWait(50);
    // A restarted timer would show about 10000 ms left again, more than the roughly 9950 left
    // after the 50 ms wait, so a value no greater than this one means that the period kept
    // running.
    const int restante = Reloj()->remainingTime();
    // Moves the focus to the password box, so that finding it in the user box later shows that the
    // second Salir brought it back.
    QTest::keyClick(Caja("TxtUsuario"), Qt::Key_Return);
    Salir();
    EXPECT_TRUE(Caja("TxtUsuario")->hasFocus());
    EXPECT_LE(Reloj()->remainingTime(), restante);
}

TEST_F(AccesoTest, UnTicMientrasSeEscribeVaciaAmbasCajas)
{
    Usuario(2, "ana", crypto::hashPassword("Secreto1"));
    DialogScript guion;
    Arrancar();
    Salir();
    QTest::keyClicks(Caja("TxtUsuario"), "ana");
    QTest::keyClick(Caja("TxtUsuario"), Qt::Key_Return);
    // Only part of the right password, never submitted: the tick has to discard it and must not
    // take it as a login attempt, which is why the window is expected to stay.
    QTest::keyClicks(Caja("TxtPass"), "Secre");
    Tic();
    EsperarEscaneo();
    EXPECT_TRUE(ventana->isVisible());
}

enum class Guardado { Cifrado, Plano, Nulo, Vacio };

// One login attempt against one stored user. The case name becomes the test's suffix, so it has to
// be unique and made of letters, digits or underscores only.
struct TAcceso
{
    const char* caso;
    Guardado guardado; // the stored Password: the hash of "Secreto1", "abc" plain, NULL, empty
    int activo;
    const char* usuario;
    const char* password;
    // True when the login has to close the kiosk; false when it has to return it to scanning with
    // the timer stopped.
    bool cierra;
};

class Accesos : public AccesoTest, public ::testing::WithParamInterface<TAcceso>
{
};

TEST_P(Accesos, SoloUnUsuarioConSuPasswordCierraElChecador)
{
    const TAcceso& a = GetParam();
    // The null QVariant of string type is bound as NULL, while QString("") is empty but not null
    // and is stored as an empty string. The two cases stay distinct in the table.
    const QVariant guardado =
        a.guardado == Guardado::Cifrado ? QVariant(crypto::hashPassword("Secreto1"))
        : a.guardado == Guardado::Plano ? QVariant(QString("abc"))
        : a.guardado == Guardado::Vacio ? QVariant(QString(""))
                                        : QVariant(QMetaType(QMetaType::QString));
    Usuario(2, "admin2", guardado, a.activo);
    DialogScript guion; // no message either way
    Arrancar();
    Entrar(QString::fromUtf8(a.usuario), QString::fromUtf8(a.password));
    EXPECT_EQ(ventana->isVisible(), !a.cierra);
    // After a successful login the window is hidden and can hold no focus, so the scanning state
    // is checked only for refusals.
    if (!a.cierra) {
        EsperarEscaneo();
        EXPECT_FALSE(Reloj()->isActive());
    }
}

// The rows come in near pairs that differ in one thing. "ADMIN2" enters as admin2 but "SECRETO1"
// does not pass for "Secreto1", so case counts in the password alone. A stored plain "abc" admits
// "abc" and refuses "ABC". An empty typed password matches neither a NULL nor an empty stored one,
// and an inactive user (activo 0) can still close the kiosk.
INSTANTIATE_TEST_SUITE_P(
    Checador, Accesos,
    ::testing::Values(
        TAcceso{"ConSuPassword", Guardado::Cifrado, 1, "admin2", "Secreto1", true},
        TAcceso{"InactivoTambienCierra", Guardado::Cifrado, 0, "admin2", "Secreto1", true},
        TAcceso{"ElNombreSinImportarMayusculas", Guardado::Cifrado, 1, "ADMIN2", "Secreto1", true},
        TAcceso{"ElPasswordConOtrasMayusculas", Guardado::Cifrado, 1, "admin2", "SECRETO1", false},
        TAcceso{"OtroPassword", Guardado::Cifrado, 1, "admin2", "Secreto", false},
        TAcceso{"OtroUsuario", Guardado::Cifrado, 1, "admin3", "Secreto1", false},
        TAcceso{"UnPasswordSinCifrar", Guardado::Plano, 1, "admin2", "abc", true},
        TAcceso{"UnPasswordSinCifrarEnMayusculas", Guardado::Plano, 1, "admin2", "ABC", false},
        TAcceso{"SinPasswordNoEntraNiVacio", Guardado::Nulo, 1, "admin2", "", false},
        TAcceso{"PasswordVacioNoEntraNiVacio", Guardado::Vacio, 1, "admin2", "", false},
        TAcceso{"CajasVacias", Guardado::Cifrado, 1, "", "", false}),
    [](const auto& info) { return std::string(info.param.caso); });

// An error while reading the user is not a refused login: the message is shown and the panel, both
// boxes and the running timer stay as they were, whereas a refusal clears the boxes and stops the
// timer.
TEST_F(AccesoTest, UnaTablaDeUsuariosSinSusColumnasAvisaYDejaElPanel)
{
    Usuario(2, "ana", crypto::hashPassword("Secreto1"));
    // Dropped before the kiosk starts, yet the start goes ahead; the message is expected from the
    // login, and it has to name the missing column.
    EnDatos("ALTER TABLE tbl_app_usuarios DROP COLUMN Estilo");
    DialogScript guion;
    guion.expectMessageContaining("Estilo");
    Arrancar();
    Entrar("ana", "Secreto1");
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Caja("TxtUsuario")->text(), "ana");
    EXPECT_EQ(Caja("TxtPass")->text(), "Secreto1");
    EXPECT_TRUE(Reloj()->isActive());
}

TEST_F(AccesoTest, TrasUnAccesoRechazadoElSiguienteEscaneoSeBusca)
{
    Producto(12, {{"Nombre", "Jabón"}});
    DialogScript guion;
    Arrancar();
    Entrar("nadie", "x");
    // Types straight into the code box, with no click or clearing first, so the lookup works only
    // if the refused login left the kiosk ready to scan.
    Escanear("12");
    EXPECT_EQ(Texto("LblNombre"), "Jabón");
}

// Every row the kiosk reads, in a fixed order: what the server must still hold afterwards.
QStringList Renglones(const QSqlDatabase& cnn)
{
    // Each row becomes its values joined with "|", so two snapshots compare as plain lists.
    // Without ORDER BY the engine could return the same rows in another order and the comparison
    // would fail for no reason.
    QStringList renglones;
    for (const char* sql :
         {"SELECT Id, Nombre, Precio1, CodigoDeBarras, Existencia FROM tbl_app_productos ORDER BY "
          "Id",
          "SELECT Id, Usuario, Password, Activo, Fecha FROM tbl_app_usuarios ORDER BY Id",
          "SELECT Id, Producto, Codigo FROM tbl_app_CodigosDeBarras ORDER BY Id"}) {
        QSqlQuery q = db::exec(cnn, sql);
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores << q.value(i).toString();
            renglones << valores.join('|');
        }
    }
    return renglones;
}

// Hashes the file's raw bytes, so it also notices a write that leaves every row equal. A file that
// cannot be opened gives an empty array.
QByteArray Huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST_F(AccesoTest, ConsultasYAccesoNoEscribenNada)
{
    // Barcodes run from 751 to 7510 and prices from 3 to 30, so each product has its own values in
    // the snapshot.
    for (int id = 1; id <= 10; ++id)
        Producto(id, {{"Nombre", QString("Producto %1").arg(id)},
                      {"CodigoDeBarras", QString("75%1").arg(id)},
                      {"Precio1", id * 3}});
    EnDatos("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 4, 'EXTRA4')");
    // A password kept plain by an earlier version: the main program's login would store its hash.
    Usuario(2, "ana", QString("abc"));
    // Both snapshots are taken after the last insert and before the kiosk starts; a row added
    // later by the test would count as a write by the kiosk.
    const QStringList antes = Renglones(QSqlDatabase::database("datos"));
    const QByteArray huella = Huella(installation().mainDatabase());
    DialogScript guion;
    Arrancar();
    // Fifty scans: ten of the extra barcode, ten of a code that does not exist and thirty of
    // product barcodes. For example, i = 7 gives 7 % 5 = 2, so it scans "75" followed by 1 + 7 %
    // 10 = 8, which is "758", product 8.
    for (int i = 0; i < 50; ++i)
        Escanear(i % 5 == 0   ? QString("EXTRA4")
                 : i % 5 == 1 ? QString("NADA")
                              : QString("75%1").arg(1 + i % 10));
    Entrar("ana", "abc");
    // Fatal, because only a login that succeeded with the plain password shows that its hash was
    // not stored.
    ASSERT_FALSE(ventana->isVisible());
    // Destroys the kiosk before the second reading, so anything written while it shuts down would
    // be caught too.
    ventana.reset();
    EXPECT_EQ(Renglones(QSqlDatabase::database("datos")), antes);
    // The file and its journal exist only with SQLite. A "-journal" file left beside the database
    // would be the trace of a write transaction.
    if (!testsOnServer()) {
        EXPECT_EQ(Huella(installation().mainDatabase()), huella);
        EXPECT_FALSE(QFile::exists(installation().mainDatabase() + "-journal"));
    }
}

} // namespace
} // namespace zant::test
