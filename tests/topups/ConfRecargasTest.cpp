// The top-up account settings screen as the owner uses it: credentials, the clerk code, the retry
// of a movement, balances and deposit notices.

#include "RecargasFixture.h"

#include "core/Conexiones.h"
#include "platform/crypto/Secrets.h"
#include "support/Control.h"
#include "topups/ConfRecargasyServicios.h"
#include "topups/TransmisionRecargas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// Only the beginning of the notice, matched as a part of the message.
const char NotaActivar[] = "NOTA IMPORTANTE: El servicio de pago de recargas electrónicas";

// Opens the real screen over a prepared database and drives it through its controls, found by
// object name. The tests then compare three places: what the screen shows, what the database holds
// and which calls reached the fake platform in `rpm`.
class ConfRecargasTest : public RecargasFixture
{
protected:
    void SetUp() override
    {
        RecargasFixture::SetUp();
        if (IsSkipped())
            return;
        // Both ends count, so user 1 gets fourteen permissions, all in place before the screen is
        // built.
        for (int modulo = 321; modulo <= 334; ++modulo)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"), {{"m", modulo}});
        // Both carriers belong to account 2. The tests below rely on Telcel being listed before
        // CFE.
        EnPrincipal(QStringLiteral("INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (7, 'Telcel', 1, 2)"));
        EnPrincipal(QStringLiteral("INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (8, 'CFE', 1, 2)"));
        // The notice comes up while the screen is created or shown, so the script has to exist
        // before that.
        DialogScript guion;
        guion.expectMessageContaining(QString::fromUtf8(NotaActivar));
        pantalla = std::make_unique<TFrmConfRecargasyServicios>();
        pantalla->show();
        EXPECT_EQ(guion.pending(), 0);
    }
    void TearDown() override
    {
        // The screen goes first, while what the fixture set up for it is still there.
        pantalla.reset();
        RecargasFixture::TearDown();
    }
    void Poner(const char* caja, const QString& texto) { Control<QLineEdit>(pantalla.get(), caja)->setText(texto); }
    void Pulsar(const char* boton) { Control<QPushButton>(pantalla.get(), boton)->click(); }
    // The value as stored, still protected where it is a secret. A setting without a row reads as
    // an empty string.
    QString Ajuste(int id)
    {
        return ValorPrincipal(QStringLiteral("SELECT Valor FROM tbl_app_configuracion WHERE Id = :id"), {{"id", id}}).toString();
    }

    std::unique_ptr<TFrmConfRecargasyServicios> pantalla;
};

TEST_F(ConfRecargasTest, GuardarYValidarEscribeSoloLoQueLaPlataformaAcepta)
{
    // `validaciones` is how many times the platform should be asked, and `escrito` whether the
    // settings should end up saved.
    struct Caso
    {
        const char* cliente;
        QString mensaje;
        int validaciones;
        bool escrito;
    };
    // The order matters: the two refused cases run while setting 184 is still empty, which is how
    // the test sees that nothing was written. "99" is refused by the platform after one call, "2x"
    // is stopped before a call because it is not a whole number, "21" is saved, and the empty id
    // then clears it without asking.
    const QList<Caso> casos{
        {"99", QString::fromUtf8("Credenciales NO Válidas! No se guardó la información."), 1, false},
        {"2x", QString::fromUtf8("El Id de Cliente de la cuenta de recargas no es un número entero, por favor revísalo en "
                                 "la configuración de recargas y servicios, gracias!"),
         0, false},
        {"21", QString::fromUtf8("Credenciales Válidas y Guardadas"), 1, true},
        {"", QString::fromUtf8("Las credenciales han sido eliminadas y ya no se usará el servicio, gracias!"), 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        // The fake's count keeps growing over the cases, so each one looks at the difference.
        const int antes = rpm->cuantas("ValidateCredentials");
        Poner("CVIdCliente", QString::fromLatin1(c.cliente));
        Poner("CVIdTienda", QStringLiteral("22"));
        Poner("CVIdPuntoDeVenta", QStringLiteral("23"));
        Poner("CVCodigoCajero", QStringLiteral("9999"));
        DialogScript guion;
        guion.expectMessage(c.mensaje);
        Pulsar("BtnGuardarValidar");
        EXPECT_EQ(guion.pending(), 0);
        EXPECT_EQ(rpm->cuantas("ValidateCredentials") - antes, c.validaciones);
        // For the empty client id both branches give an empty string; the message and the other
        // settings tell that case from a refusal.
        EXPECT_EQ(Ajuste(184), c.escrito ? QString::fromLatin1(c.cliente) : QString());
        if (c.escrito) {
            EXPECT_EQ(Ajuste(186), QStringLiteral("22"));
            EXPECT_EQ(Ajuste(188), QStringLiteral("23"));
            // The clerk code is never kept in clear.
            EXPECT_TRUE(Ajuste(190).startsWith(QStringLiteral("aesgcm$")));
            // Unprotecting with the installation key gives back the typed code, and the session
            // holds the same protected text as the database.
            EXPECT_EQ(crypto::unprotectSecret(Ajuste(190), crypto::installationKey()), QStringLiteral("9999"));
            EXPECT_EQ(sesion.Rec_CajeroCodigoServ2, Ajuste(190));
        }
    }
}

TEST_F(ConfRecargasTest, CambiarCodigoConNuevasDistintasNoLlegaALaPlataforma)
{
    DialogScript guion;
    // The prompts are answered in this order; the third answer differs from the second, which ends
    // the change before a call is made.
    guion.expectInput(QString::fromUtf8("Contraseña Anterior:")).answerText(QStringLiteral("2222"));
    guion.expectInput(QString::fromUtf8("Contraseña Nueva:")).answerText(QStringLiteral("3333"));
    guion.expectInput(QString::fromUtf8("Captura de nuevo la contraseña nueva:")).answerText(QStringLiteral("4444"));
    guion.expectMessage(QStringLiteral("Las contraseñas no coinciden, intenta de nuevo por favor"));
    Pulsar("BtnCambiarCodigo");
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(rpm->cuantas("ChangeClerkCode"), 0);
}

TEST_F(ConfRecargasTest, ReintentarPideNotaYNoCobraLoYaCobrado)
{
    // Two alike movements, of which only the second is sent to the platform and later given a
    // note.
    const int sinNota = Movimiento(501, 2, 100);
    const int conNota = Movimiento(501, 2, 100);
    {
        DialogScript guion;
        topups::TTransmisionRecargas(core::Conexion(core::CnnPrincipal), topups::TNodosRecargas::DeLosAjustes())
            .AplicaRecargasServicios(conNota);
    }
    // The note is set straight in the database after the charge, so the screen has to be refreshed
    // to show it.
    EnPrincipal(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = 41 WHERE Id = :m"), {{"m", conNota}});
    Pulsar("BtnActualizar");
    auto* historial = Control<QTableWidget>(pantalla.get(), "GridHistorial");
    ASSERT_EQ(historial->rowCount(), 2);
    // The ten-digit reference is masked down to its last four.
    EXPECT_EQ(historial->item(0, 2)->text(), QStringLiteral("******5678"));
    historial->selectRow(1); // newest first: the one without a note
    EXPECT_EQ(historial->item(1, 0)->text(), QString::number(sinNota));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("El movimiento no puede reintentarse por que no fue pagado, gracias!"));
        Pulsar("BtnReintentar");
        EXPECT_EQ(guion.pending(), 0);
    }
    historial->selectRow(0);
    // Taken before the retry, because charging the movement above already counted as a
    // transaction.
    const int transacciones = rpm->cuantas("DoTransaction");
    {
        DialogScript guion;
        Pulsar("BtnReintentar");
        // No message at all is expected when the movement was already charged.
        EXPECT_EQ(guion.shownTexts(), QStringList());
    }
    // The retry asks for the state of the earlier transaction once and sends no second charge; the
    // row stays selected.
    EXPECT_EQ(rpm->cuantas("DoTransaction"), transacciones);
    EXPECT_EQ(rpm->cuantas("CheckTransaction"), 1);
    EXPECT_EQ(historial->currentRow(), 0);
}

TEST_F(ConfRecargasTest, UnDepositoRechazadoNoSeGuarda)
{
    struct Caso
    {
        const char* codigo;
        QString mensaje;
        int filas;
    };
    // The refused deposit goes first: the row count covers the whole table, so it must be 0 before
    // the accepted one makes it 1.
    for (const Caso& c : {Caso{"999", QStringLiteral("Error! :Folio duplicado"), 0},
                          Caso{"000", QString::fromUtf8("El pago se reportó correctamente, recuerda que el proveedor tarda un par "
                                                         "de horas en confirmar el pago ok. Gracias!"),
                               1}}) {
        SCOPED_TRACE(c.codigo);
        rpm->codigoPago = QString::fromLatin1(c.codigo);
        {
            // Fetching the banks shows a message of its own, whose text is not checked. The block
            // ends this script before the one for the deposit starts.
            DialogScript guion;
            guion.expectMessage();
            Pulsar("BtnObtenerBancos");
        }
        Poner("TxtMonto", QStringLiteral("1500"));
        Poner("TxtReferencia", QStringLiteral("F-1"));
        Poner("TxtCuenta", QStringLiteral("1234"));
        // Bank 0, method 1 and provider 0 are the choices checked after the loop as BANAMEX,
        // Transferencia and Telcel.
        Control<QComboBox>(pantalla.get(), "CmbBancos")->setCurrentIndex(0);
        Control<QComboBox>(pantalla.get(), "CmbMetodos")->setCurrentIndex(1);
        Control<QComboBox>(pantalla.get(), "TxtProveedor")->setCurrentIndex(0);
        DialogScript guion;
        guion.expectMessage(c.mensaje);
        Pulsar("BtnEnviar");
        EXPECT_EQ(guion.pending(), 0);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_HistorialPagos"), c.filas);
        // The panel is emptied either way.
        EXPECT_EQ(Control<QLineEdit>(pantalla.get(), "TxtMonto")->text(), QString());
        // An index of -1 is no choice at all, which is why each case fills the panel again.
        EXPECT_EQ(Control<QComboBox>(pantalla.get(), "CmbBancos")->currentIndex(), -1);
    }
    // The loop ends with the accepted case, so the last call is that deposit.
    const FakeRecargas::Llamada envio = rpm->llamadas().last();
    EXPECT_EQ(envio.Cuenta, 2);
    EXPECT_EQ(envio.Parametros.value("bank"), QStringLiteral("BANAMEX"));
    EXPECT_EQ(envio.Parametros.value("paymentMethod"), QStringLiteral("Transferencia"));
    EXPECT_EQ(envio.Parametros.value("carriername"), QStringLiteral("Telcel"));
    // The stored status joins the report's id and its state in one text.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT \"Mensaje Status\" FROM Tbl_Rec_HistorialPagos")).toString(),
              QStringLiteral("Id Reporte Pago: PG-77 - En revision"));
    EXPECT_EQ(Control<QTableWidget>(pantalla.get(), "GridPagos")->rowCount(), 1);
}

TEST_F(ConfRecargasTest, ElSaldoGlobalListaLosProveedoresDeSuCuenta)
{
    // With account 1 left without a client, only account 2 is asked, hence the single
    // GetAllBalances at the end.
    sesion.Rec_ClienteIdServ1.clear();
    // One balance has carrier 0 and the name Global, the other belongs to carrier 7.
    rpm->saldos[2] = QStringLiteral("<ArrayOfAccountBalance><AccountBalance><ProviderName>Global</ProviderName>"
                                    "<Balance>1500.5</Balance><CarrierId>0</CarrierId></AccountBalance><AccountBalance>"
                                    "<ProviderName>Telcel</ProviderName><Balance>20</Balance><CarrierId>7</CarrierId>"
                                    "</AccountBalance></ArrayOfAccountBalance>");
    Pulsar("BtnObtenerSaldos");
    auto* saldos = Control<QTableWidget>(pantalla.get(), "GridSaldos");
    ASSERT_EQ(saldos->rowCount(), 3);
    EXPECT_EQ(saldos->item(0, 1)->text(), QStringLiteral("Global"));
    // The platform's 1500.5 is shown as currency, with a thousands separator and two decimals.
    EXPECT_EQ(saldos->item(0, 2)->text(), QStringLiteral("$1,500.50"));
    // The global balance names the carriers of account 2, each followed by a comma and a space,
    // the last one included. The balance of a single carrier leaves the column empty.
    EXPECT_EQ(saldos->item(0, 4)->text(), QStringLiteral("Telcel, CFE, "));
    EXPECT_EQ(saldos->item(1, 4)->text(), QString());
    EXPECT_EQ(rpm->cuantas("GetAllBalances"), 1);
}

TEST_F(ConfRecargasTest, LaConsultaDelPeriodoEsDeLaCuentaDelProveedor)
{
    // A movement is charged first, so that the platform has a transaction to return for the
    // period.
    const int m = Movimiento(501, 2, 100);
    {
        DialogScript guion;
        topups::TTransmisionRecargas(core::Conexion(core::CnnPrincipal), topups::TNodosRecargas::DeLosAjustes())
            .AplicaRecargasServicios(m);
    }
    Control<QComboBox>(pantalla.get(), "CmbProveedores")->setCurrentIndex(1);
    Pulsar("BtnObtener");
    auto* rejilla = Control<QTableWidget>(pantalla.get(), "GridConsultas");
    // Read after the button, so the last call is the query itself.
    const FakeRecargas::Llamada consulta = rpm->llamadas().last();
    EXPECT_EQ(consulta.Operacion, QStringLiteral("GetTransactionFromPeriod"));
    EXPECT_EQ(consulta.Cuenta, 2);
    // The period is left as the screen sets it, starting today; 5 March 2024 would travel as
    // 20240305.
    EXPECT_EQ(consulta.Parametros.value("dtStartyyyyMMdd"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(consulta.Parametros.value("clientId"), QStringLiteral("21"));
    EXPECT_EQ(consulta.Parametros.value("productcategory"), QString());
    // Row 0 holds the headings as ordinary cells, so the transaction is in row 1.
    ASSERT_EQ(rejilla->rowCount(), 3);
    EXPECT_EQ(rejilla->item(0, 1)->text(), QString::fromUtf8("Id Transacción"));
    EXPECT_EQ(rejilla->item(1, 1)->text(), QStringLiteral("987654"));
    EXPECT_EQ(rejilla->item(1, 7)->text(), QStringLiteral("100"));
    // The last value checked is the local movement's id, which ties the platform's transaction to
    // the row in the database.
    EXPECT_EQ(rejilla->item(1, 11)->text(), QString::number(m));
}

} // namespace
} // namespace zant::test
