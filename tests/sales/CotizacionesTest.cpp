// Quotations driven from the sales screen as a cashier drives them: "Cotización" (F5) saves the
// sale under a name, replaces one of the same name, reopens it into an empty sale and prints the
// sale as a quotation; and the save itself, its refusals and a failed replacement.

#include "ProductosFixture.h"

#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/EstacionDeTrabajo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/devices/Printing.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "customers/BuscaClientes.h"
#include "customers/SeguimientoCot.h"
#include "sales/Cotizaciones.h"
#include "sales/DocumentosCotizacion.h"
#include "sales/GuardadoCotizacion.h"
#include "sales/RegistroVentas.h"
#include "sales/Ventas.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/PlantillasDeLaTienda.h"
#include "support/ServerProxy.h"
#include "support/TestEngine.h"

#include <QAction>
#include <QCoreApplication>
#include <QTableView>
#include <QKeyEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>
#include <set>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace cotizaciones_test {

// Kept as UTF-8 bytes because of the accents, so the tests decode them with fromUtf8 before
// comparing them with a message; fromLatin1 would turn "cotización" into other characters and no
// message would match.
const char Guardada[] = "La cotización ha sido guardada, gracias";
const char Existe[] = "Ya existe la cotización, deseas reemplazarla?";
// A cashier who may quote (9) and follow quotations up (93).
const QList<int> Cajero{9, 91, 93, 103, 104, 187, 196, 197};

// Each test gets a till with two products, two customers, two sellers and user 1 signed in. The
// tests drive a real sales screen, answer its windows through guion and then read the tables back
// through the main connection. Whatever SetUp registers or opens process-wide, TearDown takes
// back, so one test does not leave its screens or connections to the next.
class CotizacionesTest : public zant::test::ProductosFixture
{
protected:
    void SetUp() override
    {
        // The base prepares the databases and the session that the lines below write to, so it
        // goes first. A skip inside it returns from the base's SetUp alone; without the IsSkipped
        // check this one would go on and use what was not prepared.
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        // With IVA at 16 the prices below become round figures to check: 100 gives 116.00, 10
        // gives 11.60, and one of each gives 127.60.
        sesion.ConfIVA = 16;
        sesion.ConfUsuario = 1;
        sesion.NombreUsuario = QStringLiteral("Administrador");
        sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
        // 0 stores a quotation without printing it, so the tests that are not about paper need no
        // printer or templates. The printing test sets 1 and 2 itself.
        sesion.ConfHImpCotizacion = 0;
        // Cleared before the inserts so that user 1 holds exactly the modules of Cajero, whatever
        // the base fixture granted.
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        for (int m : Cajero)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        // 116.00 and 11.60 with IVA.
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 100}, {"Existencia", 50}, {"CodigoDeBarras", "7501"},
                     {"Costo", 60}, {"Proveedor", 4}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"CodigoDeBarras", "7503"}});
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (8, 'Juan Pérez'), (9, 'Abarrotes Lupita')");
        // Beto goes in first on purpose: a combo filled in insertion order would show him at the
        // top, while the save test expects Ana there.
        EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (2, 'Beto'), (1, 'Ana')");
        RegistrarVentas();
        guion = std::make_unique<DialogScript>();
    }

    // Runs after a skipped SetUp too, when guion is still null; resetting an empty unique_ptr does
    // nothing, so no check is needed.
    void TearDown() override
    {
        guion.reset();
        // The quotation window is a global that can outlive the screen that opened it. It is
        // nulled after the delete so that nothing later reaches the freed window.
        delete FrmCotizaciones;
        FrmCotizaciones = nullptr;
        // Empty functions take the place of the ones RegistrarVentas put in, which would otherwise
        // stay registered for the rest of the process.
        core::RegistrarAccionDePantalla(QString::fromLatin1(PantallaVentas), QString::fromLatin1(AccionCotizacion), {});
        core::RegistrarPantalla(QStringLiteral("TFrmVentas"), {});
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    std::unique_ptr<TFrmVentas> Pantalla()
    {
        auto v = std::make_unique<TFrmVentas>();
        v->resize(1366, 768);
        v->show();
        return v;
    }
    // Goes through the code box and Return, the way a scanner does, so the line passes the
    // screen's own reading of the code and not just the sale object.
    static void Escanear(TFrmVentas& v, const QString& codigo)
    {
        auto* caja = Control<QLineEdit>(v, "TxtCodigo");
        caja->setText(codigo);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // One Refresco and one Cable, 100 and 10 before IVA, so the sale totals 116.00 + 11.60 =
    // 127.60. Tests that check totals or line counts start from these two lines.
    std::unique_ptr<TFrmVentas> VentaDeDos()
    {
        auto v = Pantalla();
        Escanear(*v, QStringLiteral("7501"));
        Escanear(*v, QStringLiteral("7503"));
        return v;
    }
    // F5 with the window's steps run while it is up.
    void Cotizar(TFrmVentas& v, const std::function<void(QDialog*)>& pasos)
    {
        // The window is modal: TeclaDeVentana does not return until it closes. The expectation,
        // with the steps to run inside, therefore has to be queued before the key is pressed.
        guion->expectModal(QStringLiteral("FrmCotizaciones")).acceptModal(pasos);
        // A failed ASSERT leaves this helper, not the test that called it, so the caller's later
        // checks still run and may fail as a consequence.
        ASSERT_TRUE(Control<QAction>(v, "AcVentas_Cotizacion")->isEnabled());
        v.TeclaDeVentana(Qt::Key_F5);
        // Catches a window that did not open and also a message that a step announced with
        // expectMessage but that was not shown.
        EXPECT_EQ(guion->pending(), 0);
    }
    static void Clic(QDialog* d, const char* boton) { QTest::mouseClick(Control<QPushButton>(d, boton), Qt::LeftButton); }
    // "Guardar Cotización", the name typed, "Guardar".
    void Guardar(QDialog* d, const QString& nombre)
    {
        // The message that answers "Guardar" comes up during the last click, so callers queue it
        // with expectMessage before calling this.
        Clic(d, "BtnGuardarCotizacion");
        Control<QLineEdit>(d, "txtnombre")->setText(nombre);
        Clic(d, "BtnGuardar");
    }
    static void Elegir(QDialog* d, int fila) { Control<QListWidget>(d, "Lstcot")->setCurrentRow(fila); }

    int Cotizaciones() { return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldoscotizaciones").toInt(); }
    // Holds the number the next quotation will take, not the last one given: 1 with nothing saved,
    // 2 after the first save. A refused or failed save must leave it where it was.
    int Contador() { return ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 20").toInt(); }

    std::unique_ptr<DialogScript> guion;
};

TEST_F(CotizacionesTest, ElNombrePropuestoLlevaFechaYHora)
{
    // The seconds are dropped: 18:05:42 ends the name as 18_05, so two proposals for one customer
    // within the same minute are equal.
    EXPECT_EQ(NombrePropuesto(QStringLiteral("Juan Pérez"), QDateTime(QDate(2026, 12, 16), QTime(18, 5, 42))),
              QStringLiteral("Juan Pérez_16_12_2026_18_05"));
}

TEST_F(CotizacionesTest, LaVentaSeGuardaConSuClienteYVendedorYLaPantallaQuedaLimpia)
{
    auto v = VentaDeDos();
    v->ClienteElegido(8, {});
    Cotizar(*v, [&](QDialog* d) {
        Clic(d, "BtnGuardarCotizacion");
        // Compared by its beginning because the rest of the proposed name is the clock's time when
        // the panel opened.
        EXPECT_TRUE(Control<QLineEdit>(d, "txtnombre")->text().startsWith(QStringLiteral("Juan Pérez_")));
        auto* vendedores = Control<QComboBox>(d, "CmbVendedores");
        ASSERT_EQ(vendedores->count(), 2);
        EXPECT_EQ(vendedores->itemText(0), QStringLiteral("Ana"));
        // Row 1 is Beto, whose Id is 2. The stored Vendedor is checked against that Id below,
        // which tells it apart from the row number.
        vendedores->setCurrentIndex(1);
        Control<QLineEdit>(d, "txtnombre")->setText(QStringLiteral("Obra Juárez"));
        guion->expectMessage(QString::fromUtf8(Guardada));
        Clic(d, "BtnGuardar");
    });
    ASSERT_EQ(Cotizaciones(), 1);
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      "SELECT Id, Nombre, Cliente, Vendedor, Tipo, Total, Credito FROM tbl_app_saldoscotizaciones");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Obra Juárez"));
    EXPECT_EQ(q.value(2).toInt(), 8);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Activa"));
    // The header keeps the total with IVA, 127.6, while the lines read below keep prices without
    // it, 100 for the Refresco.
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 127.6);
    EXPECT_EQ(q.value(6).toInt(), 0);
    EXPECT_EQ(Contador(), 2);
    auto l = db::exec(core::Conexion(core::CnnPrincipal),
                      "SELECT Codigo, Cantidad, Precio, Subtotal, Costo, Proveedor FROM tbl_app_kardexcotizaciones "
                      "WHERE Saldo = 1 ORDER BY Id");
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(l.value(3).toDouble(), 100);
    // Cost and supplier were not typed anywhere on the screen: 60 and 4 are those of the product
    // inserted in SetUp.
    EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 60);
    EXPECT_EQ(l.value(5).toInt(), 4);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 3);
    EXPECT_FALSE(l.next());
    EXPECT_EQ(v->Venta().Lineas(), 0) << "saving ends with the sale reset";
    EXPECT_EQ(v->Venta().IdCliente(), 0);
}

// "Buscar" of the save panel: the customer chosen for the quotation becomes the sales screen's too.
TEST_F(CotizacionesTest, ElClienteBuscadoParaLaCotizacionEsElDeLaVenta)
{
    auto v = VentaDeDos();
    Cotizar(*v, [&](QDialog* d) {
        Clic(d, "BtnGuardarCotizacion");
        EXPECT_EQ(Control<QLabel>(d, "lblcliente")->text(), QStringLiteral("Sin Cliente"));
        // A window within a window: this expectation is queued while the quotation window is up
        // and is met during the click on BtnBuscar further down. The steps search by part of the
        // name in lower case and choose the row found with Enter.
        guion->expectModal(QStringLiteral("FrmBuscaClientes")).acceptModal([](QDialog* b) {
            auto* buscador = static_cast<TFrmBuscaClientes*>(b);
            Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("lupita"));
            buscador->Buscar();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent hands the key to the grid at once and directly, so choosing the row does
            // not depend on which widget has the focus.
            QCoreApplication::sendEvent(Control<QTableView>(buscador, "grid"), &enter);
        });
        Clic(d, "BtnBuscar");
        EXPECT_EQ(Control<QLabel>(d, "lblcliente")->text(), QStringLiteral("Abarrotes Lupita"));
    });
    // The quotation was not saved here, so the customer reaches the sale from the search alone.
    EXPECT_EQ(v->Venta().IdCliente(), 9);
    EXPECT_EQ(Control<QLabel>(*v, "LblClienteNombre")->text(), QStringLiteral("Abarrotes Lupita"));
    EXPECT_EQ(v->Venta().Lineas(), 2) << "the sale itself stays";
}

TEST_F(CotizacionesTest, UnNombreQueYaExisteSeReemplazaSoloConSi)
{
    auto v = VentaDeDos();
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QString::fromUtf8(Guardada));
        Guardar(d, QStringLiteral("Obra"));
    });
    // The first save emptied the sale, so this one has a single line against the two stored. The
    // line counts below thus tell which of the two quotations is in the table.
    Escanear(*v, QStringLiteral("7503"));
    // No: both stay as they are, the sale too.
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QString::fromUtf8(Existe)).answer(DialogResult::No);
        Guardar(d, QStringLiteral("Obra"));
    });
    EXPECT_EQ(Cotizaciones(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones WHERE Saldo = 1").toInt(), 2);
    EXPECT_EQ(v->Venta().Lineas(), 1);
    // Yes: the old one goes, the new one takes the next number.
    Cotizar(*v, [&](QDialog* d) {
        // The two messages are queued in the order they appear: the question first, then the
        // confirmation once the replacement is stored.
        guion->expectMessage(QString::fromUtf8(Existe)).answer(DialogResult::Yes);
        guion->expectMessage(QString::fromUtf8(Guardada));
        // The spaces around the name are deliberate: " Obra " has to match the stored "Obra" and
        // be saved without them, as the query by Nombre below shows.
        Guardar(d, QStringLiteral(" Obra "));
    });
    EXPECT_EQ(Cotizaciones(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM tbl_app_saldoscotizaciones WHERE Nombre = 'Obra'").toInt(), 2);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones").toInt(), 1);
    // Two numbers were used, 1 for the first save and 2 for the replacement. The attempt answered
    // with No took none, or this would be 4.
    EXPECT_EQ(Contador(), 3);
}

TEST_F(CotizacionesTest, LasEntradasMalasSeRechazanSinEscribir)
{
    auto v = Pantalla();
    // Nothing on the screen.
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QStringLiteral("No hay productos seleccionados en la pantalla de ventas, gracias"));
        Clic(d, "BtnGuardarCotizacion");
        // The refusal comes when the panel is asked for, not on saving: with an empty sale the
        // cashier does not get to type a name.
        EXPECT_TRUE(Control<QWidget>(d, "PnGuardar")->isHidden());
        guion->expectMessage(QStringLiteral("No hay productos seleccionados en la pantalla de ventas, gracias"));
        Clic(d, "BtnImprimir");
        guion->expectMessage(QStringLiteral("Por favor selecciona una cotización de la lista, gracias"));
        Clic(d, "BtnAbrir");
    });
    // An empty name.
    Escanear(*v, QStringLiteral("7501"));
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QStringLiteral("Por favor introduce un nombre, gracias"));
        // A name of blanks counts as empty.
        Guardar(d, QStringLiteral("   "));
    });
    EXPECT_EQ(Cotizaciones(), 0);

    // A phone top-up would come back as goods: the save refuses the whole quotation.
    TCotizacion conRecarga;
    conRecarga.Nombre = QStringLiteral("Recarga");
    conRecarga.Total = 150;
    conRecarga.Lineas = {{QStringLiteral("1"), QStringLiteral("Refresco"), 1, 100, 0, 0},
                         {QStringLiteral("-1"), QStringLiteral("Recarga Telcel $50"), 1, 50, 0, 17}};
    // The Refresco line is valid by itself; the one with code -1 sinks the whole quotation. The
    // checks below see to it that neither a header nor a number is left behind.
    EXPECT_THROW(GuardadoCotizacion().Guardar(conRecarga, false), text::Refusal);
    EXPECT_EQ(Cotizaciones(), 0);
    EXPECT_EQ(Contador(), 1);

    // A name another till saved after the window looked: not replaced unasked.
    conRecarga.Lineas.removeLast();
    // The same quotation is saved twice with false, which gives no leave to replace. The first
    // goes in as number 1; the second finds the name taken and is refused before using a number,
    // so the counter stays at 2.
    GuardadoCotizacion().Guardar(conRecarga, false);
    EXPECT_THROW(GuardadoCotizacion().Guardar(conRecarga, false), text::Refusal);
    EXPECT_EQ(Cotizaciones(), 1);
    EXPECT_EQ(Contador(), 2);
}

TEST_F(CotizacionesTest, UnaCotizacionReabiertaVuelveConSusRenglonesYGenericos)
{
    TCotizacion c;
    c.Nombre = QStringLiteral("Mostrador");
    c.Total = 127.6;
    // The second line is a generic one with a quantity, a price and a discount that are all
    // different, 3, 2.5 and 10, so that two fields swapped on reopening would show.
    c.Lineas = {{QStringLiteral("1"), QStringLiteral("Refresco"), 1, 100, 0, 0},
                {QStringLiteral("00"), QStringLiteral("Tornillos"), 3, 2.5, 10, 0}};
    const int id = GuardadoCotizacion().Guardar(c, false);
    // The generic code "00" is stored as the number -1. Reopening has to turn it back into "00",
    // which is checked on the sale's second line.
    EXPECT_EQ(ValorPrincipal("SELECT Codigo FROM tbl_app_kardexcotizaciones WHERE Nombre = 'Tornillos'").toInt(), -1);

    auto v = Pantalla();
    v->ClienteElegido(9, {});
    Cotizar(*v, [&](QDialog* d) {
        ASSERT_EQ(Control<QListWidget>(d, "Lstcot")->count(), 1);
        EXPECT_TRUE(Control<QListWidget>(d, "Lstcot")->item(0)->text().startsWith(QString::number(id) + " - Mostrador - "));
        Elegir(d, 0);
        // Enter on the list opens the chosen quotation, as BtnAbrir does in the other tests.
        QTest::keyClick(Control<QListWidget>(d, "Lstcot"), Qt::Key_Return);
    });
    const TVentaEnCurso& venta = v->Venta();
    ASSERT_EQ(venta.Lineas(), 2);
    EXPECT_EQ(venta.Renglon(0).Codigo, QStringLiteral("1"));
    // The stored line carries just the product's Id; the barcode after the slash is looked up
    // again on reopening. A generic line has none, so its text ends at the slash.
    EXPECT_EQ(venta.Renglon(0).CodigoExterno, QStringLiteral("1/7501"));
    EXPECT_EQ(venta.Renglon(1).Codigo, QStringLiteral("00"));
    EXPECT_EQ(venta.Renglon(1).CodigoExterno, QStringLiteral("00/"));
    EXPECT_DOUBLE_EQ(venta.Renglon(1).Cantidad, 3);
    EXPECT_DOUBLE_EQ(venta.Renglon(1).Descuento, 10);
    // The sale remembers which quotation it came from, and a document printed from it later
    // carries that number.
    EXPECT_EQ(venta.Cotizacion(), id);
    EXPECT_EQ(venta.IdCliente(), 9) << "a quotation without customer keeps the screen's";
    EXPECT_EQ(Cotizaciones(), 1) << "reopening changes nothing stored";

    // Over a sale that shows a total it is refused.
    Cotizar(*v, [&](QDialog* d) {
        Elegir(d, 0);
        guion->expectMessage(QStringLiteral("Hay productos pendientes en la pantalla de ventas, por favor retiralos antes "
                                            "de abrir una cotización, gracias"));
        Clic(d, "BtnAbrir");
    });
    // The refusal leaves the two lines already reopened; opening anyway would have replaced or
    // doubled them.
    EXPECT_EQ(venta.Lineas(), 2);
}

TEST_F(CotizacionesTest, SobreUnaVentaQueSumaCeroSeAbreConElClienteDeLaCotizacion)
{
    TCotizacion c;
    c.Nombre = QStringLiteral("Juan");
    c.Cliente = 8;
    c.Total = 11.6;
    c.Lineas = {{QStringLiteral("3"), QStringLiteral("Cable"), 1, 10, 0, 0}};
    GuardadoCotizacion().Guardar(c, false);
    auto v = Pantalla();
    ASSERT_TRUE(v->Venta().AgregarProducto(1, 1, 0)); // a line at price 0: the total is exactly 0
    Cotizar(*v, [&](QDialog* d) {
        Elegir(d, 0);
        Clic(d, "BtnAbrir");
    });
    // What blocks reopening is the total, not the number of lines. The sale held a line worth 0
    // and was still taken as free, and that line is gone: the one left is the Cable from the
    // quotation.
    ASSERT_EQ(v->Venta().Lineas(), 1);
    EXPECT_EQ(v->Venta().Renglon(0).Producto, 3);
    EXPECT_EQ(v->Venta().IdCliente(), 8);
    EXPECT_EQ(Control<QLabel>(*v, "LblClienteNombre")->text(), QStringLiteral("Juan Pérez"));
}

TEST_F(CotizacionesTest, LaListaCubre30DiasAlAbrirY31ConUltimoMes)
{
    // 30 * 86400 + 43200 seconds are 30 and a half days, outside the 30 of the opening list and
    // inside the 31 of "Último Mes". The second quotation is one day old and appears in both.
    for (const auto& [id, segundos] : {std::pair{1, 30 * 86400 + 43200}, std::pair{2, 86400}})
        EnPrincipal("INSERT INTO tbl_app_saldoscotizaciones (Id, Nombre, Fecha, Cliente) VALUES (:id, :n, :f, 8)",
                    {{"id", id},
                     {"n", QStringLiteral("C%1").arg(id)},
                     {"f", db::dbDateTime(QDateTime::currentDateTime().addSecs(-segundos))}});
    auto v = Pantalla();
    Cotizar(*v, [&](QDialog* d) {
        auto* lista = Control<QListWidget>(d, "Lstcot");
        ASSERT_EQ(lista->count(), 1);
        EXPECT_TRUE(lista->item(0)->text().startsWith(QStringLiteral("2 - C2 - ")));
        EXPECT_TRUE(lista->item(0)->text().endsWith(QStringLiteral(" Juan Pérez")));
        auto* dias = Control<QComboBox>(d, "CmbDias");
        EXPECT_EQ(dias->currentText(), QStringLiteral("Último Mes"));
        // The combo already shows "Último Mes", so choosing it again changes no index. Emitting
        // activated by hand reproduces a cashier picking the same entry, which widens the range.
        emit dias->activated(0);
        ASSERT_EQ(lista->count(), 2);
        EXPECT_TRUE(lista->item(1)->text().startsWith(QStringLiteral("1 - C1 - ")));
        // Delete in the list asks first.
        Elegir(d, 1);
        // The expected question is put together before the key is pressed, because deleting
        // removes the item its text comes from.
        guion->expectMessage(QStringLiteral("Estas seguro(a) de querer borrar la cotización: ") + lista->item(1)->text()
                             + QStringLiteral("?"))
            .answer(DialogResult::Yes);
        QTest::keyClick(lista, Qt::Key_Delete);
        EXPECT_EQ(lista->count(), 1);
    });
    EXPECT_EQ(Cotizaciones(), 1);
}

TEST_F(CotizacionesTest, ElDocumentoLlevaElNumeroYLaFechaDeLaCotizacionReabierta)
{
    // tbl_tmp_Ticket is shared by the tills and each one's rows carry its name, so the document is
    // read back by this station.
    const QString estacion = core::EstacionDeTrabajo();
    auto renglones = [&](const char* columna) {
        QStringList valores;
        auto q = db::exec(core::Conexion(core::CnnPrincipal),
                          QStringLiteral("SELECT %1 FROM tbl_tmp_Ticket WHERE Estacion = :e ORDER BY Id").arg(columna),
                          {{"e", estacion}});
        while (q.next())
            valores << q.value(0).toString();
        return valores;
    };
    // Each line's unit is its SAT unit's symbol, or its name without one.
    db::exec(core::Conexion(core::CnnAnexa),
             QStringLiteral("INSERT INTO Tbl_SAT_Unidades (ClaveUnidad, Nombre, Simbolo) VALUES ('ZZA', 'Pieza', 'pz'), "
                            "('ZZB', 'Caja', '')"));
    // Product 1 gets the unit with a symbol and product 3 the one whose symbol is empty, which
    // gives "pz" and "Caja" below.
    EnPrincipal("UPDATE tbl_app_productos SET UnidadSAT = CASE WHEN Id = 1 THEN 'ZZA' ELSE 'ZZB' END");
    // A sale neither saved nor reopened: number 0 and now.
    auto v = VentaDeDos();
    // One second of slack: a date stored without its fraction can read earlier than the clock did.
    // Printed at 10:00:00.7 it comes back as 10:00:00, below a limit taken at 10:00:00.6.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    Cotizar(*v, [&](QDialog* d) { Clic(d, "BtnImprimir"); });
    EXPECT_EQ(renglones("Saldo"), (QStringList{"0", "0"}));
    EXPECT_GE(db::readDateTime(renglones("Fecha").value(0)), antes);
    EXPECT_EQ(renglones("Codigo"), (QStringList{"1", "3"}));
    // The total of the whole document is repeated on each row: 127.6 twice, not 116 and 11.6.
    EXPECT_EQ(renglones("Total"), (QStringList{"127.6", "127.6"}));
    EXPECT_EQ(renglones("Unidad"), (QStringList{"pz", "Caja"}));
    EXPECT_EQ(renglones("PrecioEspecialSIVA"), (QStringList{"100", "10"}));
    EXPECT_EQ(v->Venta().Lineas(), 0) << "printing resets the sale whatever the print mode";

    // Written straight into the tables, without the save, to give it a fixed number and date that
    // the printed document can be compared with.
    EnPrincipal("INSERT INTO tbl_app_saldoscotizaciones (Id, Nombre, Fecha, Cliente) VALUES (7, 'Vieja', "
                "'2026-11-20 09:15:00', 0)");
    EnPrincipal("INSERT INTO tbl_app_kardexcotizaciones (Saldo, Codigo, Nombre, Cantidad, Precio) VALUES "
                "(7, 1, 'Refresco', 2, 100), (7, 3, 'Cable', 1, 10)");
    Cotizar(*v, [&](QDialog* d) {
        auto* dias = Control<QComboBox>(d, "CmbDias");
        // The date is fixed, so the test does not lean on the 30 days shown at opening and takes
        // the combo's last choice. setCurrentIndex does not emit activated, hence the emit that
        // follows.
        dias->setCurrentIndex(dias->count() - 1);
        emit dias->activated(dias->count() - 1);
        Elegir(d, 0);
        Clic(d, "BtnAbrir");
    });
    Cotizar(*v, [&](QDialog* d) { Clic(d, "BtnImprimir"); });
    // Two rows again, not four: the rows of the earlier print were cleared before these went in.
    EXPECT_EQ(renglones("Saldo"), (QStringList{"7", "7"}));
    EXPECT_EQ(renglones("Fecha"), (QStringList{"2026-11-20 09:15:00", "2026-11-20 09:15:00"}));
    EXPECT_EQ(v->Venta().Cotizacion(), 0);
}

TEST_F(CotizacionesTest, LasCopiasSeImprimenSinMensajeYSinImpresionNoSeImprimeNada)
{
    QTemporaryDir captura;
    ASSERT_TRUE(captura.isValid());
    test::CopiarPlantillas(sesion.RutaSistema);
    devices::setPrintCaptureFolder(captura.path());
    devices::clearCapturedJobs();
    // Runs on every way out, a failed ASSERT included. The capture is process-wide, and left on it
    // would keep swallowing the jobs of later tests.
    const auto limpiar = qScopeGuard([] {
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
    });
    // 0: stored, reset and closed, nothing printed.
    auto v = VentaDeDos();
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QString::fromUtf8(Guardada));
        Guardar(d, QStringLiteral("Sin papel"));
        // Checked inside the steps, while the window object still exists: the save has closed it
        // by the time the click returns.
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(Cotizaciones(), 1);
    EXPECT_EQ(v->Venta().Lineas(), 0);
    EXPECT_TRUE(devices::capturedJobs().empty());

    // 1 with two copies on the ticket printer: both print, no message between them.
    sesion.ConfHImpCotizacion = 1;
    sesion.ConfCImpCotizacion = 2;
    sesion.ConfImpCotizacion = 1;
    sesion.ConfNImpCotizacion = QStringLiteral("Tickets");
    Escanear(*v, QStringLiteral("7501"));
    Cotizar(*v, [&](QDialog* d) {
        guion->expectMessage(QString::fromUtf8(Guardada));
        Guardar(d, QStringLiteral("Dos copias"));
    });
    const auto trabajos = devices::capturedJobs();
    // One quotation by two copies makes two jobs. It is an ASSERT because the lines below read the
    // first of them.
    ASSERT_EQ(trabajos.size(), 2u);
    EXPECT_EQ(trabajos.at(0).job.printerName, QStringLiteral("Tickets"));
    EXPECT_EQ(trabajos.at(0).job.documentName, QStringLiteral("CotizacionMini"));
    EXPECT_EQ(guion->shownTexts().count(QString::fromUtf8(core::SiguienteCopia)), 0);

    // 2: the page template once in the shared preview, whatever the copies.
    devices::clearCapturedJobs();
    sesion.ConfHImpCotizacion = 2;
    sesion.ConfImpCotizacion = 2;
    QStringList previstas;
    // The function keeps a reference to the local previstas, so it is unregistered right after the
    // print, before the list goes out of scope.
    core::RegistrarPrevisualizacion(
        [&](report::Report& reporte, const QString&) { previstas << QFileInfo(reporte.fileName()).fileName(); });
    Escanear(*v, QStringLiteral("7503"));
    Cotizar(*v, [&](QDialog* d) { Clic(d, "BtnImprimir"); });
    core::RegistrarPrevisualizacion({});
    // A single entry although the copies are still set to 2 from the step before.
    EXPECT_EQ(previstas, QStringList{QStringLiteral("CotizacionLaser.fr3")});
    EXPECT_TRUE(devices::capturedJobs().empty());
}

TEST_F(CotizacionesTest, ElSeguimientoSeAbreDesdeLaVentanaYDesdeElMenuConSuPermiso)
{
    core::RegistrarPantalla(QString::fromLatin1(customers::PantallaSeguimientoCot), [] { return new TFrmSeguimientoCot; });
    // Counts visible windows of this class among all top-level ones, because the screens are
    // created by the registered factory and the test holds no pointer to them.
    const auto abiertos = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TFrmSeguimientoCot*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    auto v = Pantalla();
    Cotizar(*v, [&](QDialog* d) {
        ASSERT_TRUE(Control<QPushButton>(d, "BtnSeguimiento")->isEnabled());
        Clic(d, "BtnSeguimiento");
        EXPECT_FALSE(d->isVisible()) << "the quotation window closes first";
    });
    EXPECT_EQ(abiertos(), 1);
    Control<QAction>(*v, "AcVentas_SeguimientoCotizaciones")->trigger();
    EXPECT_EQ(abiertos(), 2) << "a new one each time";
    // Nobody here owns the windows the factory made, so they are deleted by hand. topLevelWidgets
    // returns a list of its own, which deleting a window does not alter during the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmSeguimientoCot*>(w))
            delete w;

    // The permission goes while the sales screen is already up: the button's state has to be
    // worked out when the quotation window opens, not once when the screen is built.
    EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 93");
    Cotizar(*v, [&](QDialog* d) { EXPECT_FALSE(Control<QPushButton>(d, "BtnSeguimiento")->isEnabled()); });
    core::RegistrarPantalla(QString::fromLatin1(customers::PantallaSeguimientoCot), {});
}

TEST_F(CotizacionesTest, UnReemplazoQueFallaDejaLaCotizacionAnteriorYElContador)
{
    if (test::testsOnServer())
        GTEST_SKIP() << "the failing write is a SQLite trigger";
    TCotizacion c;
    c.Nombre = QStringLiteral("Obra");
    c.Total = 116;
    c.Lineas = {{QStringLiteral("1"), QStringLiteral("Refresco"), 1, 100, 0, 0}};
    ASSERT_EQ(GuardadoCotizacion().Guardar(c, false), 1);
    // The trigger lets "Refresco" through and aborts on "Falla", so the replacement breaks halfway
    // through its lines. Leaving the old quotation intact then takes undoing writes already made.
    EnPrincipal("CREATE TRIGGER FallaRenglon BEFORE INSERT ON tbl_app_kardexcotizaciones WHEN NEW.Nombre = 'Falla' "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    c.Lineas.append({QStringLiteral("3"), QStringLiteral("Falla"), 1, 10, 0, 0});
    EXPECT_THROW(GuardadoCotizacion().Guardar(c, true), core::EDocumentoNoGuardado);
    EXPECT_EQ(ValorPrincipal("SELECT Id FROM tbl_app_saldoscotizaciones WHERE Nombre = 'Obra'").toInt(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones WHERE Saldo = 1").toInt(), 1);
    // Still 2, as after the first save: the number taken for the failed replacement is given back
    // along with the rest.
    EXPECT_EQ(Contador(), 2);
}

// On the server, a link reset or gone silent while each quotation is written (through the
// proxy): the save frame opens the connection again, and each lands once under its own number.
TEST_F(CotizacionesTest, CadaCotizacionSeGuardaUnaVezAunqueSeCorteElEnlace)
{
    test::ServerProxy proxy;
    if (!proxy.active())
        GTEST_SKIP() << "the proxy stands before the database server";
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        TCotizacion c;
        c.Nombre = QStringLiteral("Obra %1").arg(i);
        c.Total = 116;
        c.Lineas = {{QStringLiteral("1"), QStringLiteral("Refresco"), 1, 100, 0, 0}};
        // Odd rounds reset the link and even ones silence it, three of each. The fault waits for
        // the next transaction, so it falls during the save and not on the counting queries.
        proxy.strike(i % 2 ? test::ServerProxy::Fault::Reset : test::ServerProxy::Fault::Silence,
                     test::ServerProxy::When::InsideNextTransaction);
        // An exception is noted as a failure and the loop goes on, so the remaining faults are
        // still tried.
        try {
            EXPECT_EQ(GuardadoCotizacion().Guardar(c, false), i);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // Shows that the fault did strike in this round; without it, a save over a healthy link
        // would pass and prove nothing.
        EXPECT_EQ(proxy.struck(), 1);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldoscotizaciones").toInt(), i) << "stored once";
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones").toInt(), i);
    }
}

// A till saving quotations one after the other, each under its own name.
ZANT_CHILD_MODE(CajaDeCotizaciones)
{
    // The parent passes the data folder, the server and a letter. The letter begins each name, A0
    // to A199 and B0 to B199, so the tills do not meet on a name and contend for the numbers
    // alone.
    zant::test::EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    try {
        for (int i = 0; i < 200; ++i) {
            TCotizacion c;
            c.Nombre = arguments.value(2) + QString::number(i);
            c.Total = 116;
            c.Lineas = {{QStringLiteral("1"), QStringLiteral("Refresco"), 1, 100, 0, 0}};
            GuardadoCotizacion().Guardar(c, false);
        }
    } catch (const std::exception& e) {
        // The text goes to stderr because the parent adds the child's stderr to its failure
        // message when the exit code is not 0.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

TEST_F(CotizacionesTest, DosCajasGuardandoALaVezNoRepitenNumeros)
{
    std::vector<std::unique_ptr<QProcess>> cajas;
    for (const char* caja : {"A", "B"}) {
        cajas.push_back(std::make_unique<QProcess>());
        // Both tills are started before either is waited for; waiting inside this loop would run
        // them one after the other and they would not compete.
        test::startChild(*cajas.back(), "CajaDeCotizaciones", {carpeta.path(), servidorDePrueba(), QLatin1String(caja)});
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
    }
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldoscotizaciones").toInt(), 400);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones").toInt(), 400);
    // 400 saves from a counter at 1 end at 401. With 400 distinct numbers stored, none was
    // repeated and none was skipped.
    EXPECT_EQ(Contador(), 401);
}

} // namespace cotizaciones_test
