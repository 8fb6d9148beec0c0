// Mass e-mail: the rotation over the sender accounts on a recording sender, then the window
// driven as the shop drives it, through two loopback SMTP servers with the test CA, and the
// accounts dialog, which never shows a password.

#include "ClientesFixture.h"

#include "core/Conexiones.h"
#include "customers/CorreoMasivo.h"
#include "customers/CorreosCorreoMasivo.h"
#include "customers/CuentasCorreoMasivo.h"
#include "customers/EnvioMasivo.h"
#include "platform/crypto/Secrets.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeSmtpServer.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zant;
using namespace zant::customers;
using test::Control;
using test::DialogScript;
using test::FakeSmtpServer;
using ui::DialogResult;

namespace {

// Records what each account sent; an account named in `fallan` refuses every message, one in
// `sinConexion` cannot be reached.
class EnviadorDePrueba : public IEnviadorDeCorreo
{
public:
    QStringList fallan;
    QStringList sinConexion;
    QStringList enviados; // "cuenta:destinatario"
    int conexiones = 0;

    void Conectar(const TCuentaDeEnvio& cuenta) override
    {
        // Connecting never fails here; an account in `sinConexion` shows it only when Enviar is
        // called, through the result.
        cuenta_ = cuenta.Correo;
        ++conexiones;
    }
    TResultadoDeEnvio Enviar(const TMensajeMasivo&, const QString& para) override
    {
        // Tested before the refusals, so an account in both lists counts as unreachable.
        if (sinConexion.contains(cuenta_))
            return TResultadoDeEnvio::SinConexion;
        // An empty address is refused whatever the account, which lets a test have one failure in
        // a run that otherwise works.
        if (fallan.contains(cuenta_) || para.isEmpty())
            return TResultadoDeEnvio::Rechazado;
        // Only accepted messages are recorded, so the lists the tests compare hold successes in
        // the order they went out.
        enviados << cuenta_ + u':' + para;
        return TResultadoDeEnvio::Enviado;
    }
    void Desconectar() override {}

private:
    QString cuenta_;
};

// Only the address and the quota matter to the rotation; the other fields stay empty because the
// recording sender reads nothing but Correo.
TCuentaDeEnvio Cuenta(const char* correo, int relays)
{
    return {QString::fromLatin1(correo), relays, {}, {}, {}, {}};
}

QList<TDestinatario> Destinatarios(int cuantos)
{
    QList<TDestinatario> lista;
    // The addresses are plain numbers from 1, so "B:3" in an expected list means that account B
    // sent to the third recipient.
    for (int n = 1; n <= cuantos; ++n)
        lista.append({QStringLiteral("Cliente %1").arg(n), QString::number(n)});
    return lista;
}

// Each row runs the rotation from a fresh sender and checks who sent what, the closing notice and
// the log. In "quota", A takes 1 and 2, B takes 3 and 4, and the fifth recipient is left over, so
// the accounts are reported as used up. In "three failures go back three", A is refused for 1, 2
// and 3, and B starts again at 1, so nobody is skipped.
TEST(EnvioMasivo, CadaCuentaEnviaSuCuotaYTresFallasSeguidasPasanALaSiguiente)
{
    const struct
    {
        const char* caso;
        QList<TCuentaDeEnvio> cuentas;
        int destinatarios;
        QStringList fallan;
        QStringList sinConexion;
        QStringList enviados;
        // Null stands for the no-connection message, which names an account and so has to be built
        // at run time; the one row that uses it stops at B.
        const char* aviso;
    } casos[] = {
        {"quota", {Cuenta("A", 2), Cuenta("B", 2)}, 5, {}, {}, {"A:1", "A:2", "B:3", "B:4"}, MsgCuentasAgotadas},
        {"all sent", {Cuenta("A", 2), Cuenta("B", 5)}, 3, {}, {}, {"A:1", "A:2", "B:3"}, MsgTodosEnviados},
        {"three failures go back three", {Cuenta("A", 5), Cuenta("B", 5)}, 4, {"A"}, {}, {"B:1", "B:2", "B:3", "B:4"},
         MsgTodosEnviados},
        {"the last account failing", {Cuenta("A", 5)}, 4, {"A"}, {}, {}, MsgCuentasAgotadas},
        {"no connection stops", {Cuenta("A", 2), Cuenta("B", 2)}, 3, {}, {"B"}, {"A:1", "A:2"}, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EnviadorDePrueba enviador;
        enviador.fallan = caso.fallan;
        enviador.sinConexion = caso.sinConexion;
        TEnvioMasivo envio(enviador);
        QString aviso;
        QStringList bitacora;
        int avance = 0;
        // The callbacks write to locals of this loop turn, which works because Enviar finishes
        // before it returns and the checks below read them at once.
        envio.Aviso = [&](const QString& texto) { aviso = texto; };
        envio.Bitacora = [&](const QString& linea) { bitacora << linea; };
        envio.Avance = [&] { ++avance; };
        envio.Enviar({}, caso.cuentas, Destinatarios(caso.destinatarios));
        EXPECT_EQ(enviador.enviados, caso.enviados);
        EXPECT_EQ(aviso, caso.aviso ? QString::fromUtf8(caso.aviso) : MensajeSinConexion(QStringLiteral("B")));
        // Avance must be called once for each log line, refused attempts included, or the window's
        // progress bar would drift from its log.
        EXPECT_EQ(bitacora.size(), avance) << "one line per attempt";
    }
}

// A test run also follows the quotas, but does not stop when the last one is used up: A sends its
// one message, B its two, and the fourth address is still tried on B.
TEST(EnvioMasivo, LaPruebaMandaCadaDireccionDePruebaYSeQuedaConLaUltimaCuenta)
{
    EnviadorDePrueba enviador;
    TEnvioMasivo envio(enviador);
    QStringList bitacora;
    QString aviso;
    envio.Bitacora = [&](const QString& linea) { bitacora << linea; };
    envio.Aviso = [&](const QString& texto) { aviso = texto; };
    envio.EnviarPrueba({}, {Cuenta("A", 1), Cuenta("B", 2)}, {"t1", "t2", "t3", ""});
    EXPECT_EQ(enviador.enviados, (QStringList{"A:t1", "B:t2", "B:t3"}));
    // The fourth address is empty and is refused, so its log line ends right after the colon.
    EXPECT_EQ(bitacora.last(), QStringLiteral("Error de envío para: ")) << "the test address is named";
    // The closing notice is the same as for a full success, although one address was refused.
    EXPECT_EQ(aviso, QStringLiteral("Ya se han enviado todos los correos"));

    // No sending account: the connection message, with no address.
    envio.Enviar({}, {}, Destinatarios(2));
    EXPECT_EQ(aviso, MensajeSinConexion({}));
}

// ---- The window over two SMTP servers ----

const char Clave[] = "Cl4ve-Secreta!";

// Drives the real window against two local SMTP servers. Accounts are stored through the program's
// own saving code, the script answers the dialogs, and the tests then look at what the servers
// received. A test sets a server's options, starts it and only then stores its account, since the
// account needs the port.
class CorreoMasivo : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        En(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'Taller'), (2, 'Mostrador')"));
        for (int n = 1; n <= 5; ++n)
            Cliente(n, QStringLiteral("Cliente %1").arg(n),
                    {{"Categoria", 1}, {"Correo", QStringLiteral("c%1@correo.mx").arg(n)}});
        Cliente(6, QStringLiteral("Sin Correo"), {{"Categoria", 1}});
        Cliente(7, QStringLiteral("Otra Categoría"), {{"Categoria", 2}, {"Correo", "otra@correo.mx"}});
    }

    // Inside the fixture this name hides the free function Cuenta used by the rotation tests. An
    // account with `prueba` set is an address that receives test messages.
    void Cuenta(const char* correo, const FakeSmtpServer& servidor, int relays, bool prueba = false)
    {
        TCuentaCorreoMasivo c;
        c.Correo = QString::fromLatin1(correo);
        c.Relays = relays;
        c.Prueba = prueba;
        c.Host = QStringLiteral("127.0.0.1");
        c.Usuario = c.Correo;
        // Every account stored here shares one password, so a single search for it covers them all
        // in SinClaveALaVista.
        c.Password = QString::fromLatin1(Clave);
        c.Puerto = QString::number(servidor.port());
        GuardadoCuentasCorreoMasivo().Guardar(c);
    }

    // Returns the window already filled in, with "Taller" chosen. With `conCA` false the test CA
    // is not handed over, so the servers' certificates cannot be verified.
    std::unique_ptr<TFrmCorreoMasivo> Ventana(bool conCA = true)
    {
        auto v = std::make_unique<TFrmCorreoMasivo>();
        if (conCA)
            v->ConexionSmtp.caBundlePath = test::TestCertificates::instance().caPath();
        // Ten seconds bound a connection that gets no answer, so a failure ends the test instead
        // of hanging it.
        v->ConexionSmtp.totalTimeoutMs = 10000;
        v->resize(1366, 768);
        v->show();
        Control<QLineEdit>(*v, "TxtTitulo")->setText(QStringLiteral("Promoción"));
        Control<QPlainTextEdit>(*v, "Memo1")->setPlainText(QStringLiteral("Afinación a mitad de precio."));
        Control<QComboBox>(*v, "CmbCategoria")->setCurrentIndex(1); // by name: "Taller"
        return v;
    }
    // Queues a Yes to both questions, in the order they appear. It has to be called before Enviar,
    // because the dialogs open while the action is still running. The count is part of the exact
    // text, so it also checks how many customers were selected.
    void Confirmar(int cuantos)
    {
        const QString n = QString::number(cuantos);
        guion.expectMessage(QStringLiteral("Estas apunto de mandar un correo a todos los clientes de la categoría "
                                           "seleccionada(%1 en total), estas seguro?")
                                .arg(n))
            .answer(DialogResult::Yes);
        guion.expectMessage(
                 QStringLiteral("Esta es una segunda confirmación, estas seguro de mandar un correo a %1 clientes?").arg(n))
            .answer(DialogResult::Yes);
    }
    // Sending is over when the trigger returns, so the tests read servers and log on the next line
    // without waiting.
    static void Enviar(TFrmCorreoMasivo& v) { Control<QAction>(v, "AcEnviarCorreos")->trigger(); }
    static QStringList Para(const FakeSmtpServer& servidor)
    {
        // Takes the first recipient of each message, in order of arrival; a message without one
        // gives an empty string, which fails the comparison instead of crashing the test.
        QStringList para;
        for (const test::ReceivedMail& m : servidor.messages())
            para << QString::fromLatin1(m.recipients.value(0));
        return para;
    }
    // Looks in the two places where text reaches the user during a sending: the dialogs shown so
    // far and the log box. Call it after the sending, or there is nothing to search.
    void SinClaveALaVista(const TFrmCorreoMasivo& v)
    {
        for (const QString& texto : guion.shownTexts())
            EXPECT_FALSE(texto.contains(QString::fromLatin1(Clave)));
        EXPECT_FALSE(Control<QPlainTextEdit>(v, "Memo2")->toPlainText().contains(QString::fromLatin1(Clave)));
    }

    DialogScript guion;
    FakeSmtpServer a;
    FakeSmtpServer b;
};

// Five customers against quotas of 2 and 2: c1 and c2 go through the first account, c3 and c4
// through the second, and c5 is left, which brings up the notice that the accounts are used up.
TEST_F(CorreoMasivo, DosCuentasSeRepartenLosCorreosSobreTLSHastaAgotarse)
{
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    Cuenta("a@tienda.mx", a, 2);
    Cuenta("b@tienda.mx", b, 2);
    // Reads the column directly, since reading through the program's code could undo the
    // protection and hide a password stored in clear.
    EXPECT_NE(Valor(QStringLiteral("SELECT Pass FROM Tbl_App_CorreosCorreoMasivo WHERE Id = 1")).toString(),
              QString::fromLatin1(Clave))
        << "kept protected";
    auto v = Ventana();
    Confirmar(5);
    guion.expectMessage(
        QStringLiteral("Ya se han agotado todos los correos del listado, por favor agrega mas, gracias!"));
    Enviar(*v);
    // Zero pending means that both questions and the final notice really appeared; a dialog that
    // never opened would otherwise go unnoticed.
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Para(a), (QStringList{"c1@correo.mx", "c2@correo.mx"}));
    EXPECT_EQ(Para(b), (QStringList{"c3@correo.mx", "c4@correo.mx"}));
    EXPECT_EQ(a.connections(), 1) << "one connection for the account's messages";
    const test::ReceivedMail primero = a.messages().front();
    EXPECT_TRUE(primero.startTls);
    EXPECT_EQ(primero.authUser, QByteArray("a@tienda.mx")) << "logged in after the upgrade";
    EXPECT_EQ(primero.authPassword, QByteArray(Clave));
    EXPECT_EQ(primero.mailFrom, QByteArray("a@tienda.mx"));
    // The bar counts attempts, so it stops at 4 although 5 customers were selected.
    EXPECT_EQ(Control<QProgressBar>(*v, "Pb")->value(), 4);
    EXPECT_TRUE(Control<QPlainTextEdit>(*v, "Memo2")->toPlainText().contains(
        QStringLiteral("Correo enviado correctamente A: c4@correo.mx")));
    // The action must be usable again once the sending has ended.
    EXPECT_TRUE(Control<QAction>(*v, "AcEnviarCorreos")->isEnabled());
    SinClaveALaVista(*v);
}

TEST_F(CorreoMasivo, UnaCuentaQueSeCaeEnDataPasaSusTresDestinatariosALaSiguiente)
{
    // The server accepts the connection and drops it at DATA. That must count as a failed message,
    // because an unreachable account would stop the whole sending.
    a.setDropAt("DATA");
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    Cuenta("a@tienda.mx", a, 5);
    Cuenta("b@tienda.mx", b, 5);
    // Leaves three customers in the category, exactly the number of failures in a row that changes
    // the account. The list is therefore at its end when the first account gives up, and must
    // still go back to c1.
    En(QStringLiteral("UPDATE tbl_app_clientes SET Categoria = 2 WHERE Id IN (4, 5)"));
    auto v = Ventana();
    Confirmar(3);
    guion.expectMessage(QString::fromUtf8(MsgTodosEnviados));
    Enviar(*v);
    EXPECT_TRUE(a.messages().empty());
    EXPECT_EQ(Para(b), (QStringList{"c1@correo.mx", "c2@correo.mx", "c3@correo.mx"}));
    // The third failure is logged under the customer's name before the next account takes over.
    EXPECT_TRUE(Control<QPlainTextEdit>(*v, "Memo2")->toPlainText().contains(QStringLiteral("Error de envío para: Cliente 3")));
}

TEST_F(CorreoMasivo, LasConfirmacionesYLaCategoriaDecidenQuienRecibe)
{
    ASSERT_TRUE(a.start());
    Cuenta("a@tienda.mx", a, 50);
    auto v = Ventana();
    // No to the second question sends nothing.
    guion.expectMessageContaining(QStringLiteral("(5 en total)")).answer(DialogResult::Yes);
    guion.expectMessageContaining(QStringLiteral("segunda confirmación")).answer(DialogResult::No);
    Enviar(*v);
    // Checks connections rather than messages: the server must not even be contacted before both
    // answers are Yes.
    EXPECT_EQ(a.connections(), 0);

    // No category and "Todos" clear: told, nothing sent.
    Control<QComboBox>(*v, "CmbCategoria")->setCurrentIndex(-1);
    // Only the quoted word is matched; it is the name of the box the user is told about.
    guion.expectMessageContaining(QStringLiteral("\"Todos\""));
    Enviar(*v);
    EXPECT_EQ(a.connections(), 0);

    // "Todos" takes every customer with an address, whatever the category says; an empty
    // address is tried and fails.
    En(QStringLiteral("UPDATE tbl_app_clientes SET Correo = '' WHERE Id = 6"));
    Control<QComboBox>(*v, "CmbCategoria")->setCurrentIndex(0);
    Control<QCheckBox>(*v, "ChkTodos")->setChecked(true);
    EXPECT_FALSE(Control<QComboBox>(*v, "CmbCategoria")->isEnabled());
    // Seven and not six: customer 6 now has an empty address instead of none, and is therefore
    // selected.
    Confirmar(7);
    guion.expectMessage(QString::fromUtf8(MsgTodosEnviados));
    Enviar(*v);
    // Customer 6 is missing here because its empty address fails, and that single failure does not
    // keep customer 7 from being reached.
    EXPECT_EQ(Para(a), (QStringList{"c1@correo.mx", "c2@correo.mx", "c3@correo.mx", "c4@correo.mx", "c5@correo.mx",
                                    "otra@correo.mx"}));
    EXPECT_TRUE(Control<QPlainTextEdit>(*v, "Memo2")->toPlainText().contains(QStringLiteral("Error de envío para: Sin Correo")));
}

TEST_F(CorreoMasivo, LaPruebaVaALasDireccionesDePruebaSinPreguntar)
{
    ASSERT_TRUE(a.start());
    Cuenta("a@tienda.mx", a, 50);
    // A quota of 0 and the test mark make these two accounts receivers only; the first account
    // does the sending.
    Cuenta("yo@tienda.mx", a, 0, true);
    Cuenta("gerente@tienda.mx", a, 0, true);
    auto v = Ventana();
    Control<QCheckBox>(*v, "ChkPrueba")->setChecked(true);
    Control<QRadioButton>(*v, "RbHtml")->setChecked(true);
    // No confirmations are queued, only the closing notice, since a test run asks nothing.
    guion.expectMessage(QString::fromUtf8(MsgTodosEnviados));
    Enviar(*v);
    EXPECT_EQ(Para(a), (QStringList{"yo@tienda.mx", "gerente@tienda.mx"}));
    EXPECT_EQ(a.messages().front().mailFrom, QByteArray("a@tienda.mx")) << "a test address never sends";
    EXPECT_TRUE(a.messages().front().raw.contains("text/html"));
}

TEST_F(CorreoMasivo, SinTLSSeEnviaEnClaroConUnaNotaYUnCertificadoMaloNoEnviaNada)
{
    // Without STARTTLS on offer the message goes out in clear, and the log has to say so.
    a.setOfferStartTls(false);
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    Cuenta("a@tienda.mx", a, 1);
    auto v = Ventana();
    Control<QCheckBox>(*v, "ChkTodos")->setChecked(true);
    Confirmar(6);
    // The quota is 1, so one message leaves and the other five customers remain.
    guion.expectMessage(QString::fromUtf8(MsgCuentasAgotadas));
    Enviar(*v);
    ASSERT_EQ(a.messages().size(), 1u);
    EXPECT_FALSE(a.messages().front().startTls);
    EXPECT_TRUE(Control<QPlainTextEdit>(*v, "Memo2")->toPlainText().contains(QStringLiteral("sin cifrar")));
    SinClaveALaVista(*v);

    // B's certificate is not one the workstation trusts: the connection fails, nothing goes.
    En(QStringLiteral("DELETE FROM Tbl_App_CorreosCorreoMasivo"));
    // The table was emptied first, so this is the only account and the first connection tried is
    // the one that must fail.
    Cuenta("b@tienda.mx", b, 5);
    auto sinCA = Ventana(false);
    Control<QCheckBox>(*sinCA, "ChkTodos")->setChecked(true);
    Confirmar(6);
    // The message names the account, so the user knows which settings to look at.
    guion.expectMessage(QStringLiteral("No se logro la conexión con el servidor del correo b@tienda.mx, checa la "
                                       "configuración e intentalo de nuevo!"));
    Enviar(*sinCA);
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_TRUE(b.messages().empty());
}

TEST_F(CorreoMasivo, LasCuentasMuestranUnaMascaraYGuardanLaClaveProtegida)
{
    // An account of older data whose password is stored in clear.
    En(QStringLiteral("INSERT INTO Tbl_App_CorreosCorreoMasivo (Correo, Relays, Prueba, Host, Usuario, Pass, Puerto) "
                      "VALUES ('viejo@tienda.mx', 3, 0, 'smtp.tienda.mx', 'viejo', 'enclaro', '587')"));
    // A password stored in clear is read back as it is, so older accounts keep working until they
    // are saved again.
    ASSERT_EQ(LeerCuentasCorreoMasivo(core::Conexion(core::CnnPrincipal)).front().Password, QStringLiteral("enclaro"));
    TFrmCorreosCorreoMasivo cuentas;
    cuentas.show();
    auto* grid = Control<QTableView>(cuentas, "Grid");
    const QAbstractItemModel* modelo = grid->model();
    ASSERT_EQ(modelo->rowCount(), 1);
    // Goes through every column, so the password cannot turn up under another heading either.
    for (int c = 0; c < modelo->columnCount(); ++c)
        EXPECT_NE(modelo->index(0, c).data().toString(), QStringLiteral("enclaro"));

    // A new password typed in the masked box; Enter stores the row.
    const QModelIndex password = modelo->index(0, 5);
    grid->setCurrentIndex(password);
    grid->edit(password);
    // The box exists only while the cell is being edited, so it is looked up after edit() and as a
    // child of the grid.
    auto* caja = Control<QLineEdit>(*grid, "EditPassword");
    EXPECT_EQ(caja->echoMode(), QLineEdit::Password);
    // It opens empty: the stored password is not loaded into it, not even masked.
    EXPECT_TRUE(caja->text().isEmpty());
    QTest::keyClicks(caja, QString::fromLatin1(Clave));
    QTest::keyClick(caja, Qt::Key_Return);
    // The box hands its text in once the events run, as after a real key.
    ASSERT_TRUE(Esperar([&] {
        // Waits for the stored value to change, whatever it becomes; what it must be is checked
        // afterwards.
        return Valor(QStringLiteral("SELECT Pass FROM Tbl_App_CorreosCorreoMasivo")).toString() != QStringLiteral("enclaro");
    }));
    const QString guardada = Valor(QStringLiteral("SELECT Pass FROM Tbl_App_CorreosCorreoMasivo")).toString();
    EXPECT_NE(guardada, QString::fromLatin1(Clave));
    // Undoing the protection with the installation's key must give back exactly what was typed;
    // together with the check above, this shows the value is protected and not lost.
    EXPECT_EQ(crypto::unprotectSecret(guardada, crypto::installationKey()), QString::fromLatin1(Clave));
    EXPECT_NE(modelo->index(0, 5).data().toString(), QString::fromLatin1(Clave));

    // "Agregar Correo" and "Borrar Correo".
    QTest::mouseClick(Control<QPushButton>(cuentas, "BtnAgregar"), Qt::LeftButton);
    EXPECT_EQ(modelo->rowCount(), 2);
    // The older account is still the first row after adding one, so this selects the row to
    // delete.
    grid->setCurrentIndex(modelo->index(0, 0));
    guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar la cuenta de correo?")).answer(DialogResult::Yes);
    QTest::mouseClick(Control<QPushButton>(cuentas, "BtnBorrar"), Qt::LeftButton);
    // Counts by address, because the row just added may also be in the table.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorreosCorreoMasivo WHERE Correo = 'viejo@tienda.mx'")).toInt(),
              0);
}

} // namespace
