/*
 * Drives the customer catalogue form through its named controls and actions, then reads the stored
 * rows and counters back with SQL, so both the screen and the database are checked. Most tests
 * follow one path: set the session options, open the form, start an edit with AcAgregar or
 * AcModificar, fill it in, and finish with AcAceptar or AcCancelar. Expected messages have to be
 * queued in a DialogScript before the action that raises them. The form for customer categories
 * and the wording of the refusal to delete are covered as well.
 */
#include "ClientesFixture.h"

#include "core/Conexiones.h"
#include "customers/BuscaClientes.h"
#include "customers/CategoriasClientes.h"
#include "customers/Clientes.h"
#include "customers/GuardadoCliente.h"
#include "customers/RegistroClientes.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/TecladoDePrueba.h"

#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace zant;
using namespace zant::customers;
using test::DialogScript;
using test::EnterAlFoco;
using test::TeclearAlFoco;
using ui::DialogResult;
using zant::test::Control;

namespace {

// Keys as the user types them, so that the bound box reports a change by the user.
void Escribir(QWidget* caja, const QString& texto)
{
    // Each character goes as its own event with key code 0 and only its text, so accented letters
    // need no key mapping. The event is sent straight to the box, which therefore does not need
    // the focus.
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(caja, &tecla);
    }
}

void Entrar(QWidget* control)
{
    // Delivers the focus event without moving the real focus, which is enough to make the address
    // lists fill themselves. The reason is Tab because a return from a drop-down, with the popup
    // reason, must not refill them.
    QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &entrada);
}

// Returns the texts in list order, so comparing with an expected list also catches extra or
// repeated items.
QStringList Elementos(const QComboBox* lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->itemText(i);
    return textos;
}

void Elegir(QComboBox* lista, const QString& texto)
{
    const int indice = lista->findText(texto);
    // A missing text would otherwise set index -1 and silently clear the choice. The assertion
    // leaves only this helper, not the test that called it, so the test goes on with the list
    // unchanged.
    ASSERT_GE(indice, 0) << texto.toStdString();
    lista->setCurrentIndex(indice);
}

// Records, for each message box, its text and a value read from the database at that moment.
class TestigoDeMensajes : public ui::DialogHandler
{
public:
    // Takes over the message boxes for as long as the object lives. The earlier handler is read in
    // the initializer list, before the body replaces it, so that the destructor can put it back.
    explicit TestigoDeMensajes(std::function<QVariant()> lectura)
        : lectura_(std::move(lectura))
        , anterior_(&ui::dialogHandler())
    {
        ui::setDialogHandler(this);
    }
    ~TestigoDeMensajes() override { ui::setDialogHandler(anterior_); }

    ui::DialogAnswer handle(const ui::DialogRequest& request) override
    {
        // The reading runs while the form is still waiting for its answer, so it shows what was
        // already stored when the message appeared.
        vistos.push_back({request.text, lectura_()});
        // Every box is answered Yes, so a question would be confirmed without stopping the test.
        return {DialogResult::Yes, {}, 0, {}, {}};
    }

    // One pair per box in order of appearance: the text first, then the value read at that moment.
    std::vector<std::pair<QString, QVariant>> vistos;

private:
    std::function<QVariant()> lectura_;
    // Borrowed, not owned; it must outlive this object.
    ui::DialogHandler* anterior_;
};

// Each test starts with two categories, one discount, one seller and known counters, and with no
// customers. Tests add the customers they need, usually before opening the form so that its
// listing includes them.
class Catalogo : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        RegistrarClientes();
        En(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'Mostrador'), (2, 'Mayoreo')"));
        // The counters hold the next number to give out: the first customer saved gets 10 and
        // leaves 11 behind.
        En(QStringLiteral("UPDATE tbl_app_consecutivos SET Clientes = 10, Monederos = 42"));
        En(QStringLiteral("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (3, 'Empleados', 10)"));
        En(QStringLiteral("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (4, 'Rosa')"));
    }

    // FormActivate is called by hand after show, so the work done on activation does not depend on
    // the platform making the window active. The caller owns the form.
    std::unique_ptr<TFrmClientes> Abrir()
    {
        auto catalogo = std::make_unique<TFrmClientes>();
        catalogo->show();
        catalogo->FormActivate();
        return catalogo;
    }

    // A new customer with the two lists the save asks for.
    void Llenar(TFrmClientes& catalogo, const QString& nombre)
    {
        // The name is typed with key events because text set from code would not count as a change
        // by the user. The Id is left alone, since only manual numbering lets it be entered.
        Escribir(test::Control<QLineEdit>(catalogo, "TxtNombre"), nombre);
        Elegir(test::Control<QComboBox>(catalogo, "CmbCategoria"), QStringLiteral("Mostrador"));
        Elegir(test::Control<QComboBox>(catalogo, "CmbEstado"), QStringLiteral("Jalisco"));
    }

    // The column name is pasted into the statement because an identifier cannot be bound; the Id
    // is bound. A customer that does not exist gives a null value, and so does a column holding
    // NULL, so null alone does not tell the two apart.
    QVariant DelCliente(int id, const char* columna)
    {
        return Valor(QStringLiteral("SELECT %1 FROM tbl_app_clientes WHERE Id = :id").arg(QLatin1String(columna)),
                     {{QStringLiteral("id"), id}});
    }
    // Reads without a condition, since the counters are columns of a table used as a single row.
    int Consecutivo(const char* columna)
    {
        return Valor(QStringLiteral("SELECT %1 FROM tbl_app_consecutivos").arg(QLatin1String(columna))).toInt();
    }
    int Clientes() { return Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_clientes")).toInt(); }
};

// The number is taken when the customer is saved, not when the edit starts. Two saves move the
// counter from 10 to 12, and the cancelled third customer leaves it there without a gap.
TEST_F(Catalogo, DosAltasSeguidasTomanNumerosSeguidosYUnaCanceladaNinguno)
{
    auto catalogo = Abrir();
    for (const char* nombre : {"Ana López", "Beto Ruiz"}) {
        test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
        // The literals are UTF-8, so the accent in López needs fromUtf8 to survive.
        Llenar(*catalogo, QString::fromUtf8(nombre));
        test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
        EXPECT_FALSE(catalogo->Editando());
    }
    EXPECT_EQ(DelCliente(10, "Nombre").toString(), QStringLiteral("Ana López"));
    EXPECT_EQ(DelCliente(11, "Nombre").toString(), QStringLiteral("Beto Ruiz"));
    EXPECT_EQ(DelCliente(11, "Estado").toString(), QStringLiteral("Jalisco"));
    EXPECT_EQ(DelCliente(11, "Sincronizado").toInt(), 0);
    EXPECT_EQ(Consecutivo("Clientes"), 12);

    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Llenar(*catalogo, QStringLiteral("Carla"));
    test::Control<QAction>(*catalogo, "AcCancelar")->trigger();
    EXPECT_EQ(Consecutivo("Clientes"), 12);
    EXPECT_EQ(Clientes(), 2);
    // Cancelling also brings the tabs back to the first page.
    EXPECT_EQ(test::Control<QTabWidget>(*catalogo, "PCDatos")->currentIndex(), 0);
}

TEST_F(Catalogo, ElListadoConservaLosAnchosDelIdYDelNombreAlAbrirseYTrasGuardar)
{
    // A name this long would widen the column if the listing were fitted to its contents, so the
    // fixed 220 can be told from an automatic width.
    Cliente(1, QStringLiteral("María Guadalupe Hernández López"));
    auto catalogo = Abrir();
    auto* listado = test::Control<QTableView>(*catalogo, "GridClientes");
    // Measures again at each call, because the save in between reloads the listing and could reset
    // the widths.
    const auto anchos = [listado] { return std::pair{listado->columnWidth(0), listado->columnWidth(1)}; };
    EXPECT_EQ(anchos(), (std::pair{60, 220})) << "on opening";
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Llenar(*catalogo, QStringLiteral("Beto Ruiz"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    ASSERT_FALSE(catalogo->Editando());
    EXPECT_EQ(anchos(), (std::pair{60, 220})) << "after a save";
}

TEST_F(Catalogo, SoloElValorUnoPideElNumeroACapturar)
{
    // Any other value numbers from the counter, instead of refusing every new customer.
    const struct
    {
        const char* valor;
        bool manual;
    } casos[] = {{"1", true}, {"0", false}, {"2", false}, {"", false}, {"si", false}};
    for (const auto& caso : casos) {
        // Set before the form is opened, and a new form is opened for each value, so that no case
        // depends on the one before.
        sesion.ConfIdClientesManual = QString::fromLatin1(caso.valor);
        auto catalogo = Abrir();
        test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
        // Enabled and read-only are checked separately because the box must switch both together:
        // with manual numbering it is enabled and writable, otherwise disabled and read-only.
        EXPECT_EQ(test::Control<QLineEdit>(*catalogo, "TxtId")->isEnabled(), caso.manual) << caso.valor;
        EXPECT_EQ(test::Control<QLineEdit>(*catalogo, "TxtId")->isReadOnly(), !caso.manual) << caso.valor;
        test::Control<QAction>(*catalogo, "AcCancelar")->trigger();
    }

    // Goes as far as the save with a value other than 1. The cancelled edits in the loop used no
    // number, so Dora gets 10.
    sesion.ConfIdClientesManual = QStringLiteral("2");
    auto catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Llenar(*catalogo, QStringLiteral("Dora"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_EQ(DelCliente(10, "Nombre").toString(), QStringLiteral("Dora"));
}

// With manual numbering an empty Id stops the save and keeps the edit open, so the user can add
// the number and accept again without retyping. The counter stays at 10 because 77 did not come
// from it.
TEST_F(Catalogo, ConIdManualUnIdVacioSeRechazaYUnoCapturadoSeGuardaSinTocarElConsecutivo)
{
    sesion.ConfIdClientesManual = QStringLiteral("1");
    auto catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Llenar(*catalogo, QStringLiteral("Elsa"));
    DialogScript guion;
    guion.expectMessage(QStringLiteral("Hubo un problema con el Id del cliente, por favor intenta de nuevo, gracias!"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo->Editando());
    EXPECT_EQ(test::Control<QLineEdit>(*catalogo, "TxtNombre")->text(), QStringLiteral("Elsa"));

    Escribir(test::Control<QLineEdit>(*catalogo, "TxtId"), QStringLiteral("77"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_FALSE(catalogo->Editando());
    EXPECT_EQ(DelCliente(77, "Nombre").toString(), QStringLiteral("Elsa"));
    EXPECT_EQ(Consecutivo("Clientes"), 10);
}

// The typed Id 77 already belongs to a customer, so the insert fails in the database and not in a
// check of the form. The edit must stay open with the typed name, and the existing row must keep
// its own.
TEST_F(Catalogo, UnGuardadoQueLaBaseRechazaDejaLaEdicionConLoCapturado)
{
    Cliente(77, QStringLiteral("Ya existe"));
    sesion.ConfIdClientesManual = QStringLiteral("1");
    auto catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Escribir(test::Control<QLineEdit>(*catalogo, "TxtId"), QStringLiteral("77"));
    Llenar(*catalogo, QStringLiteral("Fito"));
    DialogScript guion;
    guion.expectMessage(QStringLiteral("Error al guardar al cliente, si el problema persiste, envía a soporte técnico "
                                       "ZANT una impresión de pantalla sobre este error, Gracias!"));
    // The second message carries the database's own error text, which varies, so only its fixed
    // beginning is compared.
    guion.expectMessageContaining(QStringLiteral("EDatabaseError Error generado en el proceso de guardado. Mensaje: "));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo->Editando());
    EXPECT_EQ(test::Control<QLineEdit>(*catalogo, "TxtNombre")->text(), QStringLiteral("Fito"));
    EXPECT_EQ(DelCliente(77, "Nombre").toString(), QStringLiteral("Ya existe"));
}

// Both lists are empty at the first attempt, yet one message is expected, so the checks stop at
// the first failure. Neither attempt may store a customer or use up a number.
TEST_F(Catalogo, LaCategoriaSeExigeAntesQueElEstado)
{
    auto catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Escribir(test::Control<QLineEdit>(*catalogo, "TxtNombre"), QStringLiteral("Gil"));
    DialogScript guion;
    guion.expectMessage(QStringLiteral("Por favor selecciona una categoría de cliente, gracias!"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    Elegir(test::Control<QComboBox>(*catalogo, "CmbCategoria"), QStringLiteral("Mayoreo"));
    guion.expectMessage(QStringLiteral("Por favor selecciona un estado del listado, gracias!"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo->Editando());
    EXPECT_EQ(Clientes(), 0);
    EXPECT_EQ(Consecutivo("Clientes"), 10);
}

TEST_F(Catalogo, RemoverDescuentoYEliminarVendedorGuardanCero)
{
    // Category and state are filled in because the save refuses a customer without them, and this
    // test is about the other two lists.
    Cliente(5, QStringLiteral("Hugo"),
            {{QStringLiteral("Categoria"), 1}, {QStringLiteral("c_Estado"), QStringLiteral("JAL")},
             {QStringLiteral("Descuento"), 3}, {QStringLiteral("Vendedor"), 4}});
    auto catalogo = Abrir();
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbDescuento")->currentText(), QStringLiteral("Empleados"));
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbVendedor")->currentText(), QStringLiteral("Rosa"));
    test::Control<QAction>(*catalogo, "AcModificar")->trigger();
    test::Control<QToolButton>(*catalogo, "BtnRemover")->click();
    test::Control<QToolButton>(*catalogo, "BtnEliminarVendedor")->click();
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_EQ(DelCliente(5, "Descuento").toInt(), 0);
    // NULL also converts to 0, so this check is what tells a stored zero from an empty column.
    EXPECT_FALSE(DelCliente(5, "Descuento").isNull());
    EXPECT_EQ(DelCliente(5, "Vendedor").toInt(), 0);
}

// The stored text must equal a list item in full and in case. The key G03 without its description
// and quincenal in lower case both leave the list at -1, with nothing chosen.
TEST_F(Catalogo, LasListasDeTextoSeEligenPorElTextoExactoGuardado)
{
    const struct
    {
        const char* columna;
        const char* guardado;
        const char* lista;
        int indice;
    } casos[] = {
        {"UsoCFDi", "G03 Gastos en general.", "CmbUsoCFDI", 2},
        {"UsoCFDi", "G03", "CmbUsoCFDI", -1},
        {"RegimenFiscal", "626 Régimen Simplificado de Confianza", "CmbRegimen", 18},
        {"TipoDePagoPlazos", "Quincenal", "CmbTipoPago", 1},
        {"TipoDePagoPlazos", "quincenal", "CmbTipoPago", -1},
    };
    int id = 1;
    for (const auto& caso : casos) {
        Cliente(id, QStringLiteral("Cliente %1").arg(id),
                {{QLatin1String(caso.columna), QString::fromUtf8(caso.guardado)}, {QStringLiteral("Categoria"), 1},
                 {QStringLiteral("c_Estado"), QStringLiteral("JAL")}});
        auto catalogo = Abrir();
        // The Ids grow with each pass, so the last row of the listing is the customer just added.
        test::Control<QAction>(*catalogo, "AcFinal")->trigger();
        EXPECT_EQ(test::Control<QComboBox>(*catalogo, caso.lista)->currentIndex(), caso.indice) << caso.guardado;
        ++id;
    }
    // Saved without a choice, a text the list lacks is stored empty.
    auto catalogo = Abrir();
    // From the first row, one step forward reaches customer 2, the one stored with the bare G03
    // that matches no item.
    test::Control<QAction>(*catalogo, "AcInicio")->trigger();
    test::Control<QAction>(*catalogo, "AcSiguiente")->trigger();
    test::Control<QAction>(*catalogo, "AcModificar")->trigger();
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    // A null QString compares equal to an empty one, so this accepts either an empty text or NULL
    // in the column.
    EXPECT_EQ(DelCliente(2, "UsoCFDi").toString(), QString());
}

TEST_F(Catalogo, LaRefrescaDelListadoPoneElPrecioYElBotonDelMonedero)
{
    Cliente(1, QStringLiteral("Iris"), {{QStringLiteral("Precio"), 3}, {QStringLiteral("Monedero"), QStringLiteral("17000001")}});
    // Price 9 has no item in the list and there is no wallet code, so moving to this row must
    // clear what customer 1 left on the screen.
    Cliente(2, QStringLiteral("Juan"), {{QStringLiteral("Precio"), 9}});
    auto catalogo = Abrir();
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbPrecio")->currentText(), QStringLiteral("Precio 3"));
    EXPECT_EQ(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->text(), QStringLiteral("Remover Monedero"));
    test::Control<QAction>(*catalogo, "AcSiguiente")->trigger();
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbPrecio")->currentIndex(), -1);
    EXPECT_EQ(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->text(), QStringLiteral("Asignar Monedero"));
    // The wallet action only while the wallet is on, at the next activation.
    EXPECT_TRUE(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->isVisible());
    sesion.MonAct = 0;
    catalogo->FormActivate();
    EXPECT_FALSE(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->isVisible());
}

TEST_F(Catalogo, ElMonederoSeAnunciaCuandoElCodigoYElConsecutivoYaSeGuardaron)
{
    // With these settings counter 42 becomes 17000042: eight characters, the 7 in second place,
    // and 42 padded with zeros to fill the last six.
    sesion.MonLonCod = 8;
    sesion.MonLonIde = 1;
    sesion.MonPosIde = 2;
    sesion.MonIde = QStringLiteral("7");
    Cliente(5, QStringLiteral("Karla"));
    auto catalogo = Abrir();
    {
        // The witness reads the wallet column when the box appears. If the message came before the
        // save, the value read would not yet be the new code. The block ends its life, putting the
        // earlier handler back before the script below expects a message.
        TestigoDeMensajes testigo([this] { return DelCliente(5, "Monedero"); });
        test::Control<QAction>(*catalogo, "AcAsignarMonedero")->trigger();
        ASSERT_EQ(testigo.vistos.size(), 1u);
        EXPECT_EQ(testigo.vistos[0].first, QStringLiteral("El monedero fue asignado exitósamente, gracias!"));
        EXPECT_EQ(testigo.vistos[0].second.toString(), QStringLiteral("17000042"));
    }
    EXPECT_EQ(Consecutivo("Monederos"), 43);
    EXPECT_EQ(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->text(), QStringLiteral("Remover Monedero"));

    En(QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cliente, Cantidad) VALUES ('17000042', 5, 80)"));
    DialogScript guion;
    guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar el monedero? El monto acumulado se perdera!"))
        .answer(DialogResult::Yes);
    test::Control<QAction>(*catalogo, "AcAsignarMonedero")->trigger();
    // Removing the wallet empties the code on the customer. The counter does not go back from 43,
    // so the number is not given out again, and the row in Tbl_App_Monedero keeps its 80.
    EXPECT_EQ(DelCliente(5, "Monedero").toString(), QString());
    EXPECT_EQ(Consecutivo("Monederos"), 43);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")).toDouble(), 80.0);
    EXPECT_EQ(test::Control<QAction>(*catalogo, "AcAsignarMonedero")->text(), QStringLiteral("Asignar Monedero"));
}

TEST_F(Catalogo, UnConsecutivoDeMonederoQueYaNoCabeNoAsignaNada)
{
    sesion.MonLonCod = 8;
    sesion.MonLonIde = 1;
    sesion.MonPosIde = 2;
    sesion.MonIde = QStringLiteral("7");
    // The code leaves six digits for the counter and 1234567 has seven. It must be refused rather
    // than cut short, with the customer, the counter and the form left as they were.
    En(QStringLiteral("UPDATE tbl_app_consecutivos SET Monederos = 1234567"));
    Cliente(5, QStringLiteral("Luis"));
    auto catalogo = Abrir();
    DialogScript guion;
    guion.expectMessageContaining(QStringLiteral("ya no cabe"));
    test::Control<QAction>(*catalogo, "AcAsignarMonedero")->trigger();
    EXPECT_TRUE(DelCliente(5, "Monedero").isNull());
    EXPECT_EQ(Consecutivo("Monederos"), 1234567);
    EXPECT_FALSE(catalogo->Editando());
}

// Only money still open keeps a customer: a balance owed, a payment not applied or a layaway not
// paid off. Sales, paid entries, a paid-off layaway and a wallet stay behind when the customer goes.
TEST_F(Catalogo, SoloUnSaldoUnPagoSinAplicarOUnApartadoAbiertoImpidenBorrarAlCliente)
{
    const struct
    {
        const char* pendiente;
        // The statement that creates the open item, with :c as the customer. The layaway also uses
        // it as its own Id, and its Cambio of -200 is the 100 paid less the total of 300.
        const char* alta;
    } casos[] = {
        {"créditos con saldo", "INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo) VALUES (:c, 10, 500, 300)"},
        {"pagos sin aplicar", "INSERT INTO Tbl_App_SaldosCredito (Cliente, Cantidad) VALUES (:c, 200)"},
        {"apartados abiertos",
         "INSERT INTO tbl_app_saldosapartados (Id, Cliente, Total, Abonado, Cambio) VALUES (:c, :c, 300, 100, -200)"},
    };
    int id = 1;
    for (const auto& caso : casos) {
        Cliente(id, QStringLiteral("Con pendiente %1").arg(id));
        // Each customer has just one kind of open item, so the message must name that one alone.
        En(QString::fromUtf8(caso.alta), {{QStringLiteral("c"), id}});
        ++id;
    }
    auto catalogo = Abrir();
    for (const auto& caso : casos) {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("¿Estas seguro de querer borrar el cliente?")).answer(DialogResult::Yes);
        guion.expectMessage(MensajeClienteConPendientes({QString::fromUtf8(caso.pendiente)}));
        test::Control<QAction>(*catalogo, "AcBorrar")->trigger();
        // The refused customer stays in the listing, so one step forward reaches the next case.
        // This relies on the form opening on the first customer and listing them in the order of
        // the cases.
        test::Control<QAction>(*catalogo, "AcSiguiente")->trigger();
    }
    EXPECT_EQ(Clientes(), 3);

    // Customer 20 has one of everything that must not hold back a deletion: extra data, a credit
    // with balance 0, a sale, a layaway paid in full and a wallet.
    Cliente(20, QStringLiteral("Sin pendientes"), {{QStringLiteral("Monedero"), QStringLiteral("17000009")}});
    En(QStringLiteral("INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES (20, 'Placa', 'ABC')"));
    En(QStringLiteral("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo) VALUES (20, 11, 500, 0)"));
    En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Cliente, Total) VALUES (920, 20, 50)"));
    En(QStringLiteral("INSERT INTO tbl_app_saldosapartados (Id, Cliente, Total, Abonado, Cambio, Factura) "
                      "VALUES (20, 20, 300, 300, 0, 921)"));
    En(QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cliente, Cantidad) VALUES ('17000009', 20, 0)"));
    // The listing of the earlier form was read before customer 20 existed, so a new form is
    // opened; 20 is the highest Id and therefore the last row.
    catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcFinal")->trigger();
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(PreguntaBorrarCliente)).answer(DialogResult::Yes);
    test::Control<QAction>(*catalogo, "AcBorrar")->trigger();
    EXPECT_EQ(Clientes(), 3);
    EXPECT_TRUE(DelCliente(20, "Nombre").isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldos WHERE Cliente = 20")).toInt(), 1) << "its sale stays";
}

// A category typed into the new row of the grid is stored with its name.
TEST_F(Catalogo, UnaCategoriaNuevaGuardaElNombreTecleado)
{
    // Past the categories the fixture wrote.
    En(QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 10 WHERE Id = 6"));
    TFrmCategoriasClientes categorias;
    categorias.show();
    categorias.activateWindow();
    // The helpers below type into whatever has the focus, which requires the window to be active
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&categorias));
    auto* rejilla = categorias.findChild<QTableView*>(QStringLiteral("GridCategorias"));
    ASSERT_NE(rejilla, nullptr);
    Control<QPushButton>(categorias, "BtnAgregar")->click();
    // The button opens the new row for typing, and the keys go to the focused cell editor rather
    // than to the grid itself.
    TeclearAlFoco(rejilla, QStringLiteral("Empresas"));
    EnterAlFoco(rejilla);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Nombre FROM Tbl_App_CategoriasClientes WHERE Id = 10")).toString(),
              QStringLiteral("Empresas"));
    // Enter must both store the row and end the edit; a dataset still editing would mean the row
    // was left unfinished.
    EXPECT_FALSE(categorias.QCategorias.isEditing());
}

// A category goes whether customers have it or not; they keep its Id and show no category.
TEST_F(Catalogo, UnaCategoriaEnUsoSeBorraYElClienteConservaSuId)
{
    Cliente(1, QStringLiteral("Lupita"), {{QStringLiteral("Categoria"), 2}});
    TFrmCategoriasClientes categorias;
    categorias.show();
    // Reads the table directly instead of the form's dataset, so it shows what is really stored.
    const auto categoriasGuardadas = [this] {
        QSqlQuery filas = installation().exec(QString::fromLatin1(core::CnnPrincipal),
                                              QStringLiteral("SELECT Nombre FROM Tbl_App_CategoriasClientes ORDER BY Id"));
        QStringList nombres;
        while (filas.next())
            nombres << filas.value(0).toString();
        return nombres.join(u',');
    };
    {
        DialogScript guion;
        // The delete button works on the current row, so the dataset is first placed on category
        // 2, the one the customer uses.
        ASSERT_TRUE(categorias.QCategorias.locate(QStringLiteral("Id"), 2));
        guion.expectMessage(QStringLiteral("¿Estas seguro de querer borrar la categoría?")).answer(DialogResult::Yes);
        Control<QPushButton>(categorias, "BtnBorrar")->click();
        // Nothing left pending proves that the question was really asked before the category went.
        EXPECT_EQ(guion.pending(), 0);
    }
    EXPECT_EQ(categoriasGuardadas(), QStringLiteral("Mostrador"));
    EXPECT_EQ(DelCliente(1, "Categoria").toInt(), 2);
    auto catalogo = Abrir();
    // The customer still holds 2, but the list no longer has an item with that Id, so nothing is
    // shown.
    EXPECT_EQ(catalogo->findChild<QComboBox*>(QStringLiteral("CmbCategoria"))->currentText(), QString());
}

// Uses no fixture because the message is built from its arguments alone. Two reasons are joined
// with y.
TEST(PendientesDeCliente, ElMensajeNombraTodoLoQueQuedaria)
{
    EXPECT_EQ(MensajeClienteConPendientes({QStringLiteral("créditos con saldo"), QStringLiteral("pagos sin aplicar")}),
              QStringLiteral("No es posible borrar el cliente porque tiene créditos con saldo y pagos sin aplicar a su "
                             "nombre; quedarían sin cliente. Por favor liquida o reasigna primero, gracias!"));
}

TEST_F(Catalogo, LasListasDeDomicilioSeReducenAlEntrarEnEllas)
{
    auto catalogo = Abrir();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Elegir(test::Control<QComboBox>(*catalogo, "CmbPais"), QStringLiteral("México"));
    // A list is narrowed when it is entered, not when the one above it changes, so each choice is
    // followed by entering the next list. The order is country, state, municipality, locality.
    Entrar(test::Control<QComboBox>(*catalogo, "CmbEstado"));
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbEstado")->count(), 32);
    Elegir(test::Control<QComboBox>(*catalogo, "CmbEstado"), QStringLiteral("Ciudad de México"));
    Entrar(test::Control<QComboBox>(*catalogo, "CmbMunicipio"));
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbMunicipio")->count(), 16);
    EXPECT_TRUE(Elementos(test::Control<QComboBox>(*catalogo, "CmbMunicipio")).contains(QStringLiteral("Álvaro Obregón")));
    Entrar(test::Control<QComboBox>(*catalogo, "CmbLocalidad"));
    EXPECT_GT(test::Control<QComboBox>(*catalogo, "CmbLocalidad")->count(), 0);

    Escribir(test::Control<QLineEdit>(*catalogo, "TxtCP"), QStringLiteral("01000"));
    Entrar(test::Control<QComboBox>(*catalogo, "CmbColonia"));
    // Entered twice because filling the list again must replace its items; adding to them would
    // show San Ángel two times.
    Entrar(test::Control<QComboBox>(*catalogo, "CmbColonia"));
    EXPECT_EQ(Elementos(test::Control<QComboBox>(*catalogo, "CmbColonia")), QStringList{QStringLiteral("San Ángel")});
    Elegir(test::Control<QComboBox>(*catalogo, "CmbColonia"), QStringLiteral("San Ángel"));
    Elegir(test::Control<QComboBox>(*catalogo, "CmbMunicipio"), QStringLiteral("Álvaro Obregón"));
    Escribir(test::Control<QLineEdit>(*catalogo, "TxtNombre"), QStringLiteral("Mara"));
    Elegir(test::Control<QComboBox>(*catalogo, "CmbCategoria"), QStringLiteral("Mostrador"));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    // For country, state and municipality both the key and the visible text are stored, so each
    // pair is checked together.
    const struct
    {
        const char* columna;
        const char* valor;
    } guardados[] = {{"c_Pais", "MEX"},          {"Pais", "México"},
                     {"c_Estado", "CMX"},        {"Estado", "Ciudad de México"},
                     {"c_Municipio", "CMX010"},  {"Municipio", "Álvaro Obregón"},
                     {"CP", "01000"},            {"Colonia", "San Ángel"}};
    for (const auto& guardado : guardados)
        EXPECT_EQ(DelCliente(10, guardado.columna).toString(), QString::fromUtf8(guardado.valor)) << guardado.columna;
    // After the save the lists hold every state and municipality again.
    EXPECT_GT(test::Control<QComboBox>(*catalogo, "CmbMunicipio")->count(), 2000);
    // The choice must survive the refill, since its position in the full list differs from its
    // position among the 16.
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbMunicipio")->currentText(), QStringLiteral("Álvaro Obregón"));
}

// A state chosen with the mouse stays chosen: the focus coming back from the list's own drop-down
// does not fill the list again under the click.
TEST_F(Catalogo, ElEstadoSeEligeConElRaton)
{
    auto catalogo = Abrir();
    catalogo->show();
    test::Control<QAction>(*catalogo, "AcAgregar")->trigger();
    Elegir(test::Control<QComboBox>(*catalogo, "CmbPais"), QStringLiteral("México"));
    QComboBox* estado = test::Control<QComboBox>(*catalogo, "CmbEstado");
    // setFocus alone may deliver no event if the window is not active, so the entry is also sent
    // by hand to fill the list.
    estado->setFocus(Qt::MouseFocusReason);
    Entrar(estado);
    ASSERT_EQ(estado->count(), 32);
    const int jalisco = estado->findText(QStringLiteral("Jalisco"));
    ASSERT_GE(jalisco, 0);
    // The drop-down as the user meets it: the row is clicked, the list closes and gives the
    // focus back to the box, then the box takes the row.
    estado->showPopup();
    QAbstractItemView* vista = estado->view();
    const QModelIndex fila = vista->model()->index(jalisco, 0);
    vista->setCurrentIndex(fila);
    // This is the critical step: a refill here would replace the items and lose the clicked row,
    // which is read from the view only afterwards.
    QFocusEvent vuelve(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(estado, &vuelve);
    estado->hidePopup();
    estado->setCurrentIndex(vista->currentIndex().row());
    EXPECT_EQ(estado->currentText(), QStringLiteral("Jalisco"));
    EXPECT_EQ(estado->currentData().toString(), QStringLiteral("JAL"));
}

TEST_F(Catalogo, BuscarPosicionaElListadoEnElClienteElegido)
{
    // The payment terms differ between the two customers, so the check after the search proves
    // that the fields moved along with the listing.
    Cliente(1, QStringLiteral("Nora"), {{QStringLiteral("TipoDePagoPlazos"), QStringLiteral("Mensual")}});
    Cliente(2, QStringLiteral("Olga"), {{QStringLiteral("TipoDePagoPlazos"), QStringLiteral("Semanal")}});
    auto catalogo = Abrir();
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).acceptModal([](QDialog*) {
        Control<QLineEdit>(FrmBuscaClientes, "TxtNombre")->setText(QStringLiteral("olg"));
        FrmBuscaClientes->Buscar();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(Control<QTableView>(FrmBuscaClientes, "grid"), &enter);
        // Enter must already have closed the picker, before the script accepts it.
        EXPECT_FALSE(FrmBuscaClientes->isVisible());
    });
    test::Control<QAction>(*catalogo, "AcBuscar")->trigger();
    EXPECT_EQ(catalogo->IdDelClienteAbierto(), 2);
    EXPECT_EQ(test::Control<QComboBox>(*catalogo, "CmbTipoPago")->currentText(), QStringLiteral("Semanal"));

    // A customer added after the list was read: the picker stays open for another choice.
    Cliente(3, QStringLiteral("Pepe"));
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal([](QDialog*) {
        Control<QLineEdit>(FrmBuscaClientes, "TxtNombre")->setText(QStringLiteral("pepe"));
        FrmBuscaClientes->Buscar();
        // Called directly to take the found row as the choice. The catalogue's listing does not
        // contain Pepe, so it cannot move there and the picker must not close.
        FrmBuscaClientes->GuardarCredito();
        EXPECT_TRUE(FrmBuscaClientes->isVisible());
    });
    test::Control<QAction>(*catalogo, "AcBuscar")->trigger();
    // The failed choice must not move the catalogue away from Olga.
    EXPECT_EQ(catalogo->IdDelClienteAbierto(), 2);
}

} // namespace
