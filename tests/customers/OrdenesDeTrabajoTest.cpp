// Work orders as the shop drives them: the order window with its tabs, fields, comments and
// concepts, the captions dialog, and the finder with its listings, keys, refusals and layout.

#include "ClientesFixture.h"
#include "VentanaDePrueba.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "customers/BuscarOrdenDeTrabajo.h"
#include "customers/CamposOrdenDeTrabajo.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "customers/EntregaDeClientes.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/OrdenesDeTrabajo.h"
#include "customers/RegistroClientes.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"
#include "support/PlantillasDeLaTienda.h"
#include "core/RegistroDeVentanas.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zant;
using namespace zant::customers;
using test::Control;
using test::DialogScript;
using ui::DialogResult;

namespace {

const char PreguntaBorrar[] = "Estas seguro de querer eliminar el concepto?";

// Common ground for the order window, its printouts and the finder. Its helpers write orders and
// concepts straight into the tables, so a test can start from any state without clicking its way
// there, and `guion` answers the dialogs that come up on the way.
class OrdenesDeTrabajo : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the user lookup and the customer row below need what
        // it prepares.
        ClientesFixture::SetUp();
        RegistrarClientes();
        sesion.UsuarioActual = std::make_unique<TUsuario>();
        sesion.UsuarioActual->SelUsuarioPorId(1);
        // Off by default; the tests about returning stock set it to "1" before they open their
        // window.
        sesion.ConfDescontarOrden = QStringLiteral("0");
        sesion.Configuracion = std::make_unique<TSistema>(); // the stock moves read it
        Cliente(8, QStringLiteral("Taller Ruiz"));
    }
    void TearDown() override
    {
        // The finder is a global that stays alive between searches. It is destroyed before the
        // base fixture cleans up, and the pointer is cleared so that the next test builds a new
        // one; deleting it when no search was made is harmless.
        delete FrmBuscarOrdenDeTrabajo;
        FrmBuscarOrdenDeTrabajo = nullptr;
        sesion.Configuracion.reset();
        ClientesFixture::TearDown();
    }

    // The caller owns the window, so a test can hold two at once and let one work on data the
    // other has already changed. The fixed size keeps the layout the same from run to run.
    std::unique_ptr<TFrmOrdenesDeTrabajo> Ventana()
    {
        auto v = std::make_unique<TFrmOrdenesDeTrabajo>();
        v->resize(1366, 768);
        v->show();
        return v;
    }
    // An order row as another window left it.
    void Orden(int id, const QString& status, const QVariantMap& columnas = {})
    {
        QVariantMap valores{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}};
        QString extra;
        QString marcas;
        // Each extra column adds its name to one list and a placeholder to the other in the same
        // pass, so the two stay in step: {"Nota", 512} adds ",Nota" to the columns and ", :Nota"
        // to the values.
        for (auto it = columnas.cbegin(); it != columnas.cend(); ++it) {
            extra += u',' + it.key();
            marcas += QStringLiteral(", :") + it.key();
            valores.insert(it.key(), it.value());
        }
        // Column names are pasted into the statement and their values are bound, so the keys must
        // be real column names. Both dates are the present moment; a test that needs an old order
        // changes the date afterwards.
        En(QStringLiteral("INSERT INTO tbl_app_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Status%1) "
                          "VALUES (:id, now(), now(), :status%2)")
               .arg(extra, marcas),
           valores);
    }
    void Concepto(int orden, const QString& codigo, double cantidad, int almacen, double subtotal = 10)
    {
        // The Saldo column holds the order's id. Price and subtotal are bound to the same number
        // whatever the quantity, so a total worked out as quantity times price would differ from
        // the sum of the subtotals.
        En(QStringLiteral("INSERT INTO tbl_app_OrdenesDeTrabajo_Conceptos (Saldo, Codigo, Nombre, Cantidad, Precio, "
                          "Subtotal, Almacen) VALUES (:o, :c, 'Refacción', :q, :s, :s, :a)"),
           {{"o", orden}, {"c", codigo}, {"q", cantidad}, {"s", subtotal}, {"a", almacen}});
    }
    static QStringList Pestanas(const TFrmOrdenesDeTrabajo& v)
    {
        const QTabBar* tabs = Control<QTabBar>(v, "tabs");
        QStringList textos;
        for (int i = 0; i < tabs->count(); ++i)
            textos << tabs->tabText(i);
        return textos;
    }
    // trigger() does nothing on a disabled action, so a test has to check the effect and can't
    // take the call itself as proof.
    static void Accion(const TFrmOrdenesDeTrabajo& v, const char* nombre) { Control<QAction>(v, nombre)->trigger(); }

    // Dialogs are expected in the order they were queued, and each must be queued before the
    // action that raises it.
    DialogScript guion;
};

TEST_F(OrdenesDeTrabajo, CadaOrdenNuevaTomaElConsecutivoYSuPestanaReabrirSoloCambia)
{
    // The counter row holds the next number to hand out: from 40, two new orders take 40 and 41
    // and leave it at 42.
    En(QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 14"));
    auto v = Ventana();
    EXPECT_TRUE(Control<QWidget>(*v, "PanelOrden")->isHidden()) << "no order shown yet";
    EXPECT_FALSE(Control<QAction>(*v, "AcGuardar")->isEnabled());
    Accion(*v, "AcNueva");
    Accion(*v, "AcNueva");
    EXPECT_EQ(Pestanas(*v), (QStringList{"#40", "#41"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 14")).toInt(), 42);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Status FROM tbl_app_OrdenesDeTrabajo WHERE Id = 41")).toString(),
              QStringLiteral("Abierta"))
        << "a new order takes the first status";
    // Order 40 already has a tab, so selecting it must bring that tab forward, at index 0, and not
    // add a third.
    v->SeleccionarOrden(40);
    EXPECT_EQ(Pestanas(*v), (QStringList{"#40", "#41"}));
    EXPECT_EQ(Control<QTabBar>(*v, "tabs")->currentIndex(), 0);

    // Closing every tab hides the order again and turns its actions off.
    Accion(*v, "AcCerrar");
    // The tab closed is the current one, #40, and not the last one added.
    EXPECT_EQ(Pestanas(*v), QStringList{"#41"});
    Accion(*v, "AcCerrar");
    EXPECT_TRUE(Control<QWidget>(*v, "PanelOrden")->isHidden());
    for (const char* accion : {"AcGuardar", "AcCerrar", "AcImprimir", "AcAgregarComentario", "AcBorrarConcepto"})
        EXPECT_FALSE(Control<QAction>(*v, accion)->isEnabled()) << accion;
    EXPECT_TRUE(Control<QAction>(*v, "AcNueva")->isEnabled());
}

TEST_F(OrdenesDeTrabajo, LaPestanaCientoUnoSeRechazaConUnMensaje)
{
    auto v = Ventana();
    // One row more than the limit, so that the order refused below does exist and the limit is the
    // one reason to refuse it.
    for (int id = 1; id <= TFrmOrdenesDeTrabajo::MaximoDeTabs + 1; ++id)
        Orden(id, QStringLiteral("Abierta"));
    for (int id = 1; id <= TFrmOrdenesDeTrabajo::MaximoDeTabs; ++id)
        v->SeleccionarOrden(id);
    // Called directly, the refusal reaches the caller as an exception; through the action below,
    // the same limit must reach the user as a message.
    EXPECT_THROW(v->SeleccionarOrden(TFrmOrdenesDeTrabajo::MaximoDeTabs + 1), text::Refusal);
    EXPECT_EQ(Control<QTabBar>(*v, "tabs")->count(), TFrmOrdenesDeTrabajo::MaximoDeTabs);
    guion.expectMessageContaining(QStringLiteral("100 órdenes"));
    Accion(*v, "AcNueva");
    // Nothing left in the script proves that the message was really shown.
    EXPECT_EQ(guion.pending(), 0);
    // The 101 rows are the ones seeded above, so the refused new order wrote nothing. This figure
    // and the "100" in the message are written out, and have to follow if MaximoDeTabs changes.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo")).toInt(), 101);
}

TEST_F(OrdenesDeTrabajo, LosCamposOcultosTambienSeGuardan)
{
    // Three of the thirteen fields are on show; the other ten are there to be filled while hidden.
    En(QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET CamposAMostrar = 3, Campo2 = 'Placas'"));
    auto v = Ventana();
    Accion(*v, "AcNueva");
    EXPECT_EQ(Control<QLabel>(*v, "LblCampo2")->text(), QStringLiteral("Placas"));
    for (int n = 1; n <= 13; ++n) {
        auto* caja = Control<QLineEdit>(*v, QStringLiteral("EditCampo%1").arg(n).toLatin1().constData());
        EXPECT_EQ(caja->isVisibleTo(v.get()), n <= 3) << n;
        // setText also works on a hidden box, where simulated typing would not.
        caja->setText(QStringLiteral("valor %1").arg(n));
    }
    Control<QDateEdit>(*v, "Fecha")->setDate(QDate(2027, 3, 9));
    Control<QTimeEdit>(*v, "Hora")->setTime(QTime(17, 45, 30));
    // The space inside "p. m." is a no-break one, so a plain space in the expected text would not
    // match.
    EXPECT_EQ(Control<QTimeEdit>(*v, "Hora")->text(), QStringLiteral("05:45:30 p.\u00a0m.")) << "as Mexico writes it";
    // The customer picker hands its choice over by the window's kind.
    EntregaDeClienteRegistrada(VentanaOrdenesDeTrabajo)(v.get(), 0, *TClienteElegido::Leer(core::Conexion(core::CnnPrincipal), 8));
    Accion(*v, "AcGuardar");
    // The table was empty before AcNueva, so the highest id is the order just saved.
    const int id = Valor(QStringLiteral("SELECT MAX(Id) FROM tbl_app_OrdenesDeTrabajo")).toInt();
    const auto columna = [&](const char* nombre) {
        // The column name goes in through arg() because a placeholder can stand for a value but
        // not for a name.
        return Valor(QStringLiteral("SELECT %1 FROM tbl_app_OrdenesDeTrabajo WHERE Id = :id").arg(QLatin1String(nombre)),
                     {{"id", id}});
    };
    // Fields 13 and 4 both lie beyond the three shown, at the far end and right after the last
    // visible one.
    EXPECT_EQ(columna("Dato13").toString(), QStringLiteral("valor 13"));
    EXPECT_EQ(columna("Dato4").toString(), QStringLiteral("valor 4"));
    EXPECT_EQ(columna("Cliente").toInt(), 8);
    // The date box and the time box are saved together in one column, on a 24-hour clock: 05:45:30
    // in the afternoon becomes 17:45:30.
    EXPECT_EQ(columna("FechaVencimiento").toString(), QStringLiteral("2027-03-09 17:45:30"));
    EXPECT_EQ(Control<QLabel>(*v, "LblCliente")->text(), QStringLiteral("Taller Ruiz"));
}

TEST_F(OrdenesDeTrabajo, AlActivarseLaVentanaLeeOtraVezLaOrdenSalvoCambiosSinGuardar)
{
    Orden(5, QStringLiteral("Abierta"), {{"Dato1", "Podadora"}});
    auto v = Ventana();
    v->SeleccionarOrden(5);
    // Another window changed it meanwhile.
    En(QStringLiteral("UPDATE tbl_app_OrdenesDeTrabajo SET Dato1 = 'Desbrozadora', Nota = 33 WHERE Id = 5"));
    // Stands for the user coming back to the window, which is when it reads its order again.
    ASSERT_TRUE(core::ActivarPantalla(v.get()));
    EXPECT_EQ(Control<QLineEdit>(*v, "EditCampo1")->text(), QStringLiteral("Desbrozadora"));
    EXPECT_EQ(Control<QLabel>(*v, "LblCobrada")->text(), QStringLiteral("PAGADA... Nota: 33"));
    // What the user typed and has not saved stays on the screen.
    QTest::keyClicks(Control<QLineEdit>(*v, "EditCampo2"), QStringLiteral("Truper"));
    // The row changes once more while "Truper" is still unsaved. A reread here would replace it
    // with the stored Dato2, which was never filled in.
    En(QStringLiteral("UPDATE tbl_app_OrdenesDeTrabajo SET Dato1 = 'Otra' WHERE Id = 5"));
    core::ActivarPantalla(v.get());
    EXPECT_EQ(Control<QLineEdit>(*v, "EditCampo2")->text(), QStringLiteral("Truper"));
}

TEST_F(OrdenesDeTrabajo, UnaOrdenTerminadaYaNoSeEditaTampocoAlReabrirla)
{
    Orden(5, QStringLiteral("En Proceso"));
    auto v = Ventana();
    v->SeleccionarOrden(5);
    EXPECT_TRUE(Control<QAction>(*v, "AcGuardar")->isEnabled());
    auto* status = Control<QComboBox>(*v, "CmbStatus");
    status->setCurrentIndex(status->findText(QStringLiteral("Terminada")));
    Accion(*v, "AcGuardar");
    // Run twice, because the lock has to come on by two paths: right after the save that finishes
    // the order, and when a finished order is loaded.
    const auto revisar = [&](const char* cuando) {
        for (const char* accion : {"AcGuardar", "AcBuscarCliente", "AcAgregarComentario", "AcBorrarConcepto"})
            EXPECT_FALSE(Control<QAction>(*v, accion)->isEnabled()) << cuando << ' ' << accion;
        for (const char* control : {"CmbStatus", "Fecha", "Hora", "EditCampo1", "EditCampo13", "MemoAgregarComentario"})
            EXPECT_FALSE(Control<QWidget>(*v, control)->isEnabled()) << cuando << ' ' << control;
        // Locking stops changes, not printing.
        EXPECT_TRUE(Control<QAction>(*v, "AcImprimir")->isEnabled()) << cuando;
    };
    revisar("saved");
    // The tab is closed first because selecting an order that is still open just switches to its
    // tab and would not load it again.
    Accion(*v, "AcCerrar");
    v->SeleccionarOrden(5);
    revisar("reopened");
}

TEST_F(OrdenesDeTrabajo, UnaOrdenCobradaMuestraSuNotaYElTotalDeSusConceptos)
{
    // A note number other than 0 marks the order as charged; 512 and 0 give one order of each
    // kind, both with the same status.
    Orden(6, QStringLiteral("Terminada"), {{"Nota", 512}});
    Orden(7, QStringLiteral("Terminada"), {{"Nota", 0}});
    Concepto(6, QStringLiteral("3"), 1, 0, 104.4);
    Concepto(6, QStringLiteral("00"), 2, 0, 1200);
    auto v = Ventana();
    v->SeleccionarOrden(6);
    EXPECT_TRUE(Control<QLabel>(*v, "LblCobrada")->isVisibleTo(v.get()));
    EXPECT_EQ(Control<QLabel>(*v, "LblCobrada")->text(), QStringLiteral("PAGADA... Nota: 512"));
    // The total adds the subtotals, 104.40 + 1200 = 1,304.40. Multiplying price by quantity would
    // count the second concept twice and give 2,504.40.
    EXPECT_EQ(Control<QLabel>(*v, "LblTotal")->text(), QStringLiteral("Total: $1,304.40"));
    EXPECT_EQ(Control<QTableView>(*v, "GridConceptos")->model()->rowCount(), 2);
    // Shown in the same window after order 6, so the paid label and the total must be reset and
    // not left over from it.
    v->SeleccionarOrden(7);
    EXPECT_FALSE(Control<QLabel>(*v, "LblCobrada")->isVisibleTo(v.get()));
    EXPECT_EQ(Control<QLabel>(*v, "LblTotal")->text(), QStringLiteral("Total: $0.00"));
}

TEST_F(OrdenesDeTrabajo, BorrarUnConceptoRegresaSuExistenciaSoloSiSeDescontoAlAsignarlo)
{
    En(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (7, 'Balata', 10)"));
    En(QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (3, 'Bodega')"));
    En(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (7, 3, 5)"));
    // Both cases share one stock row that starts at 5. With "1" the deleted concept gives its 2
    // pieces back and the row reaches 7; with "0" nothing is returned and it stays at 7, where a
    // wrong return would make it 9. The order of the cases therefore matters.
    const struct
    {
        const char* descontar;
        double existencia;
    } casos[] = {{"1", 7}, {"0", 7}};
    int orden = 20;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descontar);
        sesion.ConfDescontarOrden = QString::fromLatin1(caso.descontar);
        // Each case gets an order of its own, 21 and then 22, so the counts by order are not
        // mixed.
        Orden(++orden, QStringLiteral("Abierta"));
        Concepto(orden, QStringLiteral("7"), 2, 3);
        auto v = Ventana();
        v->SeleccionarOrden(orden);
        // A "No" has to leave the concept in place; the "Yes" further down then finds the same row
        // to delete.
        guion.expectMessage(QString::fromUtf8(PreguntaBorrar)).answer(DialogResult::No);
        Accion(*v, "AcBorrarConcepto");
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o"),
                        {{"o", orden}})
                      .toInt(),
                  1);
        guion.expectMessage(QString::fromUtf8(PreguntaBorrar)).answer(DialogResult::Yes);
        Accion(*v, "AcBorrarConcepto");
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o"),
                        {{"o", orden}})
                      .toInt(),
                  0);
        EXPECT_DOUBLE_EQ(
            Valor(QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 7 AND Almacen = 3")).toDouble(),
            caso.existencia);
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = 7")).toDouble(), 10)
            << "the principal warehouse is not the concept's";
    }
}

// An order another window finished or charged after these two showed it stays as it is: saving
// and "Borrar Concepto" are refused, the concept and its stock stay, and the window locks it.
TEST_F(OrdenesDeTrabajo, UnaOrdenTerminadaOCobradaEnOtraVentanaNoSeReabreNiPierdeConceptos)
{
    sesion.ConfDescontarOrden = QStringLiteral("1");
    En(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (7, 'Balata', 10)"));
    // Three ways of being closed: finished, finished and charged, and charged while still in
    // process. The first and the last show that the status alone or the note alone is enough.
    const struct
    {
        const char* status;
        int nota;
    } cierres[] = {{"Terminada", 0}, {"Terminada", 900}, {"En Proceso", 901}};
    int orden = 40;
    for (const auto& cierre : cierres) {
        SCOPED_TRACE(std::string(cierre.status) + ' ' + std::to_string(cierre.nota));
        Orden(++orden, QStringLiteral("En Proceso"));
        Concepto(orden, QStringLiteral("7"), 2, 0);
        // Both windows load the order while it is still in process, so the update below leaves
        // them with an outdated screen. The refusals must therefore come from the stored row and
        // not from what the windows show.
        auto una = Ventana();
        una->SeleccionarOrden(orden);
        auto otra = Ventana();
        otra->SeleccionarOrden(orden);
        En(QStringLiteral("UPDATE tbl_app_OrdenesDeTrabajo SET Status = :s, Nota = :n WHERE Id = :o"),
           {{"s", QString::fromUtf8(cierre.status)}, {"n", cierre.nota}, {"o", orden}});

        // The question still appears, since this window believes the order is open; the refusal
        // comes after the "Yes". Two dialogs are queued for one click, in that order.
        guion.expectMessage(QString::fromUtf8(PreguntaBorrar)).answer(DialogResult::Yes);
        guion.expectMessage(QString::fromUtf8(MsgOrdenCerrada));
        Accion(*una, "AcBorrarConcepto");
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o"),
                        {{"o", orden}})
                      .toInt(),
                  1);
        // Discounting is on in this test, so a delete that went through would have had 2 pieces to
        // return.
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = 7")).toDouble(), 10);

        // The other window tries to set the order back to its first status, which would reopen it
        // if the save went by its own outdated copy.
        auto* status = Control<QComboBox>(*otra, "CmbStatus");
        status->setCurrentIndex(status->findText(QStringLiteral("Abierta")));
        guion.expectMessage(QString::fromUtf8(MsgOrdenCerrada));
        Accion(*otra, "AcGuardar");
        EXPECT_EQ(Valor(QStringLiteral("SELECT Status FROM tbl_app_OrdenesDeTrabajo WHERE Id = :o"), {{"o", orden}}).toString(),
                  QString::fromUtf8(cierre.status));
        // The note is compared too, so a refused save can't have wiped the charge.
        EXPECT_EQ(Valor(QStringLiteral("SELECT Nota FROM tbl_app_OrdenesDeTrabajo WHERE Id = :o"), {{"o", orden}}).toInt(),
                  cierre.nota);
        if (cierre.nota == 0) {
            EXPECT_FALSE(Control<QAction>(*otra, "AcGuardar")->isEnabled()) << "shown again, locked";
        }
    }
}

TEST_F(OrdenesDeTrabajo, LosComentariosEnBlancoSeIgnoranYLosDemasQuedanEnElHistorial)
{
    Orden(9, QStringLiteral("Abierta"));
    auto v = Ventana();
    v->SeleccionarOrden(9);
    auto* nuevo = Control<QPlainTextEdit>(*v, "MemoAgregarComentario");
    // Spaces, a tab and line breaks but nothing to read: the box is not empty, yet it must count
    // as blank and add no row.
    nuevo->setPlainText(QStringLiteral("  \n\t \n"));
    Accion(*v, "AcAgregarComentario");
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Comentarios")).toInt(), 0);
    nuevo->setPlainText(QStringLiteral("Se cambió la banda"));
    Accion(*v, "AcAgregarComentario");
    // The box is emptied once the comment is stored, so a second click would not add it twice.
    EXPECT_TRUE(nuevo->toPlainText().isEmpty());
    const QString historial = Control<QPlainTextEdit>(*v, "MemoComentarios")->toPlainText();
    // Each entry opens with a line of 69 equal signs and the user's name, and a line of 69 dashes
    // comes right before the text. "Administrador" is the name of user 1, whom SetUp made the
    // current user.
    EXPECT_TRUE(historial.startsWith(QString(69, u'=') + QStringLiteral("\nAdministrador\n"))) << historial.toStdString();
    EXPECT_TRUE(historial.contains(QString(69, u'-') + QStringLiteral("\nSe cambió la banda\n"))) << historial.toStdString();
}

TEST_F(OrdenesDeTrabajo, ElDialogoDeCamposGuardaLosTitulosYCuantosSeMuestran)
{
    TFrmCamposOrdenDeTrabajo campos;
    campos.show();
    EXPECT_EQ(Control<QLineEdit>(campos, "Campo1")->text(), QStringLiteral("Equipo"));
    Control<QSpinBox>(campos, "NoCampos")->setValue(2);
    Control<QLineEdit>(campos, "Campo2")->setText(QStringLiteral("Kilometraje"));
    // Queued before the click, because the message appears while the click is still being handled.
    guion.expectMessage(QStringLiteral("Campos guardados!"));
    QTest::mouseClick(Control<QPushButton>(campos, "BtnGuardar"), Qt::LeftButton);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CamposAMostrar FROM Tbl_App_OrdenesDeTrabajo_Campos")).toInt(), 2);
    // The window is built after the dialog has saved, so it takes the new caption from the
    // database.
    auto v = Ventana();
    EXPECT_EQ(Control<QLabel>(*v, "LblCampo2")->text(), QStringLiteral("Kilometraje"));
    // The order panel stays hidden until an order is open, and isVisibleTo is false for whatever
    // sits inside a hidden parent. Opening an order makes the check below depend on the field
    // count of 2.
    Accion(*v, "AcNueva");
    EXPECT_FALSE(Control<QLineEdit>(*v, "EditCampo3")->isVisibleTo(v.get()));
}

// What the preview receives, as its PDF reads.
class ImpresionDeOrdenes : public OrdenesDeTrabajo
{
protected:
    void SetUp() override
    {
        OrdenesDeTrabajo::SetUp();
        // Printing and the designer work from the template files, so they are copied to the
        // session's system folder before a window asks for them.
        test::CopiarPlantillas(sesion.RutaSistema);
        ASSERT_TRUE(salida.isValid());
        // Takes the place of the preview window: the report is prepared, exported to PDF and
        // turned into text with pdftotext, and the text ends up in Texto. Each print overwrites
        // the file and the text of the one before.
        core::RegistrarPrevisualizacion([this](report::Report& reporte, const QString&) {
            reporte.prepare();
            const QString pdf = salida.filePath(QStringLiteral("orden.pdf"));
            report::exportReport(reporte.prepared(), report::ExportFormat::Pdf, pdf);
            QProcess pdftotext;
            // "-layout" keeps the cells of a row on one line, and the final "-" sends the text to
            // standard output, where it is read below.
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            Texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        });
    }
    void TearDown() override
    {
        // The registered function holds a pointer to this fixture, so it is replaced by an empty
        // one before the fixture goes away.
        core::RegistrarPrevisualizacion({});
        OrdenesDeTrabajo::TearDown();
    }

    QTemporaryDir salida;
    QString Texto;
};

TEST_F(ImpresionDeOrdenes, LaOrdenImpresaLlevaSusCamposConceptosYComentarios)
{
    Orden(6, QStringLiteral("En Proceso"), {{"Cliente", 8}, {"Dato1", "Podadora"}, {"Dato2", "Truper"}});
    Concepto(6, QStringLiteral("3"), 1, 0, 104.4);
    Concepto(6, QStringLiteral("00"), 2, 0, 1200);
    En(QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo, Comentario, Fecha, Usuario) "
                      "VALUES (6, 'Se pidió el carburador', now(), 1)"));
    auto v = Ventana();
    v->SeleccionarOrden(6);
    Accion(*v, "AcImprimir");
    // The list mixes texts stored as such with texts put together on the way: the customer's name
    // comes from id 8, each caption is joined to its field, and $1,304.40 is the sum of the two
    // concepts.
    for (const char* esperado : {"ORDEN DE TRABAJO", "#6", "Cliente: Taller Ruiz", "Equipo: Podadora", "Marca: Truper",
                                 "En Proceso", "Refacción", "$104.40", "$1,304.40", "Administrador",
                                 "Se pidió el carburador"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << Texto.toStdString();

    // The finder prints the list it shows, with its total.
    Orden(7, QStringLiteral("Abierta"), {{"Cliente", 8}});
    // Order 7 is there so that the finder has something to leave out; typing 6 narrows the list to
    // one order before it is printed.
    guion.expectModal(QStringLiteral("FrmBuscarOrdenDeTrabajo")).rejectModal([](QDialog* d) {
        QTest::keyClicks(Control<QLineEdit>(*d, "TxtNumero"), QStringLiteral("6"));
        QTest::mouseClick(Control<QPushButton>(*d, "AcImprimir"), Qt::LeftButton);
    });
    // Blocks while the finder is up, so the steps that drive it have to be queued beforehand.
    BuscarOrdenDeTrabajo(VentanaOrdenesTrabajo, nullptr);
    // Texto now holds the list and no longer the order printed above, so the total is found a
    // second time on its own merit.
    EXPECT_TRUE(Texto.contains(QStringLiteral("Ordenes de Trabajo"))) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("$1,304.40")));
    EXPECT_FALSE(Texto.contains(QStringLiteral("\n7 "))) << "only the listed order";
}

TEST_F(ImpresionDeOrdenes, ModificarComprobanteDiseniaLaPlantillaConSusCuatroConjuntosSoloConElPermiso90)
{
    Orden(6, QStringLiteral("Abierta"));
    auto v = Ventana();
    v->SeleccionarOrden(6);
    ASSERT_TRUE(Control<QAction>(*v, "AcModificarComprobante")->isEnabled());
    // Runs the action and reports what the designer showed: whether it opened, its title and the
    // data sets it offers.
    const test::TDisenadorVisto visto = test::AbrirDisenador([&] { Accion(*v, "AcModificarComprobante"); });
    EXPECT_TRUE(visto.abierto);
    EXPECT_TRUE(visto.titulo.contains(QStringLiteral("OrdenDeTrabajo.fr3"))) << visto.titulo.toStdString();
    for (const char* conjunto : {"FDOrdenes", "FDConceptos", "FDComentarios", "FDCampos"})
        EXPECT_TRUE(visto.conjuntos.contains(QLatin1String(conjunto))) << conjunto;

    En(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 90"));
    // A new window is opened after the permission is deleted, so the check is on how the action
    // starts out without it.
    auto sinPermiso = Ventana();
    EXPECT_FALSE(Control<QAction>(*sinPermiso, "AcModificarComprobante")->isEnabled());
}

// ---- The finder ----

class BuscadorDeOrdenes : public OrdenesDeTrabajo
{
protected:
    void SetUp() override
    {
        OrdenesDeTrabajo::SetUp();
        Cliente(9, QStringLiteral("Lupita Gómez"));
        // Order 3 is old: only "Todo" lists it.
        Orden(3, QStringLiteral("Abierta"), {{"Dato1", "Bicicleta"}, {"Dato2", "Roja"}});
        // Orden writes the present moment as the date, so the old date has to be set in a second
        // step.
        En(QStringLiteral("UPDATE tbl_app_OrdenesDeTrabajo SET Fecha = '2020-01-01 10:00:00' WHERE Id = 3"));
        // The four orders differ in what the searches look at: 12 is finished and not charged, 13
        // is finished and charged with note 77, 14 is in process. "Bicicleta" and "bicicleta"
        // differ in case, and "Azul marino" contains "Azul", to try both loose matches.
        Orden(12, QStringLiteral("Terminada"), {{"Cliente", 9}, {"Dato1", "Bicicleta"}, {"Dato2", "Azul"}, {"Nota", 0}});
        Orden(13, QStringLiteral("Terminada"), {{"Cliente", 8}, {"Dato1", "Motor"}, {"Nota", 77}});
        Orden(14, QStringLiteral("En Proceso"), {{"Cliente", 8}, {"Dato1", "bicicleta"}, {"Dato2", "Azul marino"}});
        Concepto(12, QStringLiteral("1"), 1, 0, 250);
    }

    // Shows the finder for the kind; `pasos` drive it while it is up.
    void Buscar(int ventana, QWidget* abridor, std::function<void(TFrmBuscarOrdenDeTrabajo&)> pasos)
    {
        // The steps are captured by reference, which holds because the search below does not
        // return until the finder has closed.
        guion.expectModal(QStringLiteral("FrmBuscarOrdenDeTrabajo")).rejectModal([&](QDialog* d) {
            // The cast relies on the script having matched the dialog by its object name.
            pasos(*static_cast<TFrmBuscarOrdenDeTrabajo*>(d));
        });
        BuscarOrdenDeTrabajo(ventana, abridor);
    }
    // Reads the order numbers from column 0 in the order the grid shows them, so the tests check
    // the sorting along with the selection.
    static QList<int> Listadas(const TFrmBuscarOrdenDeTrabajo& f)
    {
        const QAbstractItemModel* m = Control<QTableView>(f, "Grid")->model();
        QList<int> ids;
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->index(r, 0).data().toInt();
        return ids;
    }
};

TEST_F(BuscadorDeOrdenes, ElNumeroYElClienteListanAlMomentoYVaciarlosVuelveAlPeriodo)
{
    Buscar(VentanaOrdenesTrabajo, nullptr, [&](TFrmBuscarOrdenDeTrabajo& f) {
        EXPECT_EQ(Listadas(f), (QList<int>{14, 13, 12})) << "the last day, newest first";
        auto* numero = Control<QLineEdit>(f, "TxtNumero");
        QTest::keyClicks(numero, QStringLiteral("12"));
        EXPECT_EQ(Listadas(f), QList<int>{12}) << "at once, without the timer";
        EXPECT_EQ(Control<QTableView>(f, "Grid")->model()->index(0, 5).data().toString(), QStringLiteral("$250.00"));
        // With the box empty the list must go back to the chosen period and not stay on the last
        // result.
        numero->clear();
        EXPECT_EQ(Listadas(f), (QList<int>{14, 13, 12}));
        QTest::keyClicks(Control<QLineEdit>(f, "TxtCliente"), QStringLiteral("ruiz"));
        // "ruiz" finds "Taller Ruiz" by a part of the name and without regard to case, which gives
        // orders 13 and 14.
        EXPECT_EQ(Listadas(f).size(), 2);
        auto* periodo = Control<QComboBox>(f, "CmbMostrarOrdenes");
        periodo->setCurrentIndex(8);
        // Qt emits activated when the user picks an entry, not when the index is set by code, so
        // the test emits it itself.
        emit periodo->activated(8);
        EXPECT_EQ(Listadas(f), (QList<int>{14, 13, 12, 3})) << "\"Todo\"";
    });
}

TEST_F(BuscadorDeOrdenes, LosCamposEsperanTrescientosMilisegundosYSeCombinanConY)
{
    Buscar(VentanaOrdenesTrabajo, nullptr, [&](TFrmBuscarOrdenDeTrabajo& f) {
        // A number is filled in first to show that typing in a field empties it, since the two
        // kinds of search are not combined.
        Control<QLineEdit>(f, "TxtNumero")->setText(QStringLiteral("13"));
        auto* campo1 = Control<QLineEdit>(f, "TxtCampo1");
        EXPECT_TRUE(campo1->isVisibleTo(&f));
        EXPECT_FALSE(Control<QLineEdit>(f, "TxtCampo6")->isVisibleTo(&f)) << "five fields shown";
        QTest::keyClicks(campo1, QStringLiteral("bici"));
        EXPECT_TRUE(Control<QLineEdit>(f, "TxtNumero")->text().isEmpty());
        auto* espera = Control<QTimer>(f, "Timer1");
        EXPECT_TRUE(espera->isActive());
        EXPECT_EQ(espera->interval(), 300);
        // Checked while the wait is still running: order 13 is back in the list, and the field's
        // own search has not been applied yet.
        EXPECT_EQ(Listadas(f), (QList<int>{14, 13, 12})) << "the number's box emptied: the period again";
        ASSERT_TRUE(Esperar([&] { return !espera->isActive(); }));
        // Order 3 from 2020 appears, so the field search ignores the period; 13, a "Motor", drops
        // out. This list runs from the lowest number up, unlike the period's.
        EXPECT_EQ(Listadas(f), (QList<int>{3, 12, 14})) << "any period";
        QTest::keyClicks(Control<QLineEdit>(f, "TxtCampo2"), QStringLiteral("azul"));
        ASSERT_TRUE(Esperar([&] { return !espera->isActive(); }));
        // Both fields must match: order 3 is a "Bicicleta" too, but "Roja", so it goes.
        EXPECT_EQ(Listadas(f), (QList<int>{12, 14}));
    });
}

TEST_F(BuscadorDeOrdenes, LaVentaSoloTomaLasOrdenesQueLeCorresponden)
{
    QList<std::pair<int, int>> entregadas;
    // A recorder for each kind of window takes the place of the sale. The kind is captured by
    // value because the loop variable is gone by the time an order is handed over.
    for (int ventana : {VentanaAsignarOrden, VentanaCobrarOrden})
        RegistrarEntregaDeOrden(ventana, [&, ventana](QWidget*, int orden) { entregadas.append({ventana, orden}); });
    // An order can be charged when it is finished and has no note, and can be assigned while it is
    // not finished. Order 12 shows both sides: accepted for charging and refused for assigning.
    const struct
    {
        int ventana;
        const char* numero;
        const char* mensaje; // none: handed over
    } casos[] = {
        {VentanaCobrarOrden, "14", MsgOrdenNoTerminada},
        {VentanaCobrarOrden, "13", MsgOrdenCobrada},
        {VentanaCobrarOrden, "12", nullptr},
        {VentanaAsignarOrden, "12", MsgOrdenYaTerminada},
        {VentanaAsignarOrden, "14", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        // Emptied for each case, so an order handed over earlier can't pass for this one.
        entregadas.clear();
        Buscar(caso.ventana, nullptr, [&](TFrmBuscarOrdenDeTrabajo& f) {
            QTest::keyClicks(Control<QLineEdit>(f, "TxtNumero"), QString::fromLatin1(caso.numero));
            if (caso.mensaje)
                guion.expectMessage(QString::fromUtf8(caso.mensaje));
            // The number leaves one order in the list, so Return chooses it; the message, if one
            // is due, has been queued just before.
            QTest::keyClick(Control<QLineEdit>(f, "TxtNumero"), Qt::Key_Return);
            EXPECT_EQ(f.isVisible(), caso.mensaje != nullptr) << "a refusal keeps the finder open";
        });
        EXPECT_EQ(entregadas.isEmpty(), caso.mensaje != nullptr);
    }
    // The recorders refer to a local list of this test, so they are unregistered before it ends.
    RegistrarEntregaDeOrden(VentanaAsignarOrden, {});
    RegistrarEntregaDeOrden(VentanaCobrarOrden, {});
}

TEST_F(BuscadorDeOrdenes, EnterEligeSoloCuandoHayUnaOrdenYLaVentanaDeOrdenesLaMuestra)
{
    auto v = Ventana();
    // The order window is passed as the opener, so the chosen order must come back to it as a tab.
    Buscar(VentanaOrdenesTrabajo, v.get(), [&](TFrmBuscarOrdenDeTrabajo& f) {
        QTest::keyClicks(Control<QLineEdit>(f, "TxtCliente"), QStringLiteral("ruiz"));
        QTest::keyClick(Control<QLineEdit>(f, "TxtCliente"), Qt::Key_Return);
        // With orders 13 and 14 both listed, Return has no single order to choose and the finder
        // stays open.
        EXPECT_TRUE(f.isVisible()) << "two orders listed";
        QTest::keyClick(Control<QLineEdit>(f, "TxtCliente"), Qt::Key_Left);
        QTest::keyClicks(Control<QLineEdit>(f, "TxtNumero"), QStringLiteral("14"));
        QTest::keyClick(Control<QLineEdit>(f, "TxtNumero"), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(Pestanas(*v), QStringList{"#14"});
    EXPECT_EQ(Control<QLabel>(*v, "LblCliente")->text(), QStringLiteral("Taller Ruiz"));
}

TEST_F(BuscadorDeOrdenes, ElTamanoYLasColumnasVuelvenEnElSiguienteArranque)
{
    Buscar(VentanaOrdenesTrabajo, nullptr, [&](TFrmBuscarOrdenDeTrabajo& f) {
        // Unusual sizes, so that finding them again can't be a matter of defaults.
        f.resize(1234, 654);
        Control<QTableView>(f, "Grid")->setColumnWidth(1, 333);
        Control<QTableView>(f, "Grid")->setColumnWidth(10, 99);
    });
    // The finder is normally kept between searches and would simply remember its layout. Deleting
    // it forces the next one to get the sizes from where they were saved.
    delete FrmBuscarOrdenDeTrabajo; // the next start
    FrmBuscarOrdenDeTrabajo = nullptr;
    Buscar(VentanaOrdenesTrabajo, nullptr, [&](TFrmBuscarOrdenDeTrabajo& f) {
        EXPECT_EQ(f.size(), QSize(1234, 654));
        EXPECT_EQ(Control<QTableView>(f, "Grid")->columnWidth(1), 333);
        EXPECT_EQ(Control<QTableView>(f, "Grid")->columnWidth(10), 99);
        // Column 2 was not touched in the first round, so it keeps the 130 it starts with;
        // restoring the layout must not disturb it.
        EXPECT_EQ(Control<QTableView>(f, "Grid")->columnWidth(2), 130);
    });
}

} // namespace
