// Work orders at the counter: "Asignar Orden de Trabajo" stores the sale's lines as concepts of
// an open order (with their stock when the shop takes it then), and "Abrir Orden de Trabajo"
// loads a finished order to charge it once.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "customers/BuscarOrdenDeTrabajo.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "platform/db/Connection.h"
#include "platform/text/Refusal.h"
#include "sales/GuardadoAsignacionOrden.h"
#include "sales/RegistroVentas.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// A cashier who may charge in cash and use both work-order actions.
const QList<int> CajeroDeOrdenes{84, 91, 98, 99, 100, 101, 102, 103, 104, 141, 187, 196, 197, 222, 244, 265, 286, 307, 349, 350};

// The sales screen with one cashier, four products that differ in tax and stock, and a script that
// answers the dialogs. The helpers drive the screen as a cashier would and read the result from
// the database.
class OrdenesEnVentasTest : public zant::test::ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        // The station's own database, opened on a file in the temporary folder; TearDown closes it
        // by the same name.
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        sesion.Configuracion->GuardarConf(QStringLiteral("CarpetaLogEVO"), carpeta.path(), TTipoConfiguracion::ZTLocal);
        sesion.ConfIVA = 16;
        sesion.ConfUsuario = 1;
        sesion.ConfHImpVenta = 0; // nothing prints here
        // Assigning takes no stock by default; the test that needs it sets "1" before it opens the
        // screen.
        sesion.ConfDescontarOrden = QStringLiteral("0");
        // The old permissions are removed first, so user 1 ends up with exactly the listed ones.
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        for (int m : CajeroDeOrdenes)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        // Product 4 carries IEPS and product 5 has Grabable 0, so it pays no IVA; the other two
        // pay the plain 16 %.
        Producto(1, {{"Nombre", "Mano de obra"}, {"Precio1", 100}, {"Existencia", 0}, {"CodigoDeBarras", "7501"}});
        Producto(2, {{"Nombre", "Balata"}, {"Precio1", 50}, {"Existencia", 20}, {"CodigoDeBarras", "7502"}});
        Producto(4, {{"Nombre", "Aditivo"}, {"Precio1", 100}, {"IEPS", 8}, {"Existencia", 20}, {"CodigoDeBarras", "7504"}});
        Producto(5, {{"Nombre", "Lija"}, {"Precio1", 100}, {"Grabable", 0}, {"Existencia", 20}});
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Direccion, Colonia) VALUES (8, 'Taller Ruiz', 'Hidalgo', "
                    "'Centro')");
        RegistrarVentas();
        guion = std::make_unique<DialogScript>();
    }

    void TearDown() override
    {
        // This runs after a skipped set-up too, when `guion` is still null.
        guion.reset();
        delete FrmBuscarOrdenDeTrabajo;
        // The finder is a global pointer that outlives the screen. Left unset, it would dangle
        // into the next test.
        FrmBuscarOrdenDeTrabajo = nullptr;
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    // The order starts with Nota 0, that is, not charged, and without a client unless one is
    // given.
    void Orden(int id, const char* status, int cliente = 0)
    {
        EnPrincipal("INSERT INTO tbl_app_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Status, Cliente, Nota) "
                    "VALUES (:id, now(), now(), :s, :c, 0)",
                    {{"id", id}, {"s", status}, {"c", cliente}});
    }
    std::unique_ptr<TFrmVentas> Pantalla()
    {
        auto v = std::make_unique<TFrmVentas>();
        v->resize(1366, 768);
        v->show();
        return v;
    }
    // Return submits the code. With an empty code it leads to payment instead, which is what
    // Cobrar relies on.
    static void Escanear(TFrmVentas& v, const QString& codigo)
    {
        auto* caja = Control<QLineEdit>(v, "TxtCodigo");
        caja->setText(codigo);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // The finder shown by the key, order `numero` typed and Enter pressed.
    void ElegirConTecla(TFrmVentas& v, int tecla, int numero)
    {
        // The answer is prepared first because the finder is modal: the function below runs inside
        // TeclaDeVentana, before that call returns. `numero` is captured by value for it.
        guion->expectModal(QStringLiteral("FrmBuscarOrdenDeTrabajo")).rejectModal([numero](QDialog* d) {
            auto* caja = Control<QLineEdit>(*d, "TxtNumero");
            QTest::keyClicks(caja, QString::number(numero));
            QTest::keyClick(caja, Qt::Key_Return);
        });
        EXPECT_TRUE(v.TeclaDeVentana(tecla));
    }
    // Pays with 2000, more than any sale charged in these tests comes to. The sale is completed by
    // the button, not by the typing.
    void Cobrar(TFrmVentas& v)
    {
        Escanear(v, QString());
        QTest::keyClicks(Control<QLineEdit>(v, "TxtCantidadCobro"), QStringLiteral("2000e"));
        QTest::mouseClick(Control<QPushButton>(v, "Button25"), Qt::LeftButton);
    }
    double Concepto(const char* columna, int orden)
    {
        // A column name cannot be a bound value, so it is put into the text, while the order is
        // bound. One value is read, so the order should have a single concept.
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o")
                                  .arg(QLatin1String(columna)),
                              {{"o", orden}})
            .toDouble();
    }
    double Existencia(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }

    std::unique_ptr<DialogScript> guion;
};

TEST_F(OrdenesEnVentasTest, LosConceptosSeValuanComoLaVentaLosCobra)
{
    // Expected values per unit before and after tax, then for the line. With 10 % off, 100 becomes
    // 90 and 90 x 1.16 = 104.4. The generic line gives 50 x 1.16 = 58, twice 116. PrecioSIVA keeps
    // the discount but leaves out IEPS as well as IVA, so the last case stores 100.
    const struct
    {
        const char* caso;
        TLineaVenta linea;
        double precioSIVA, precio, subtotal;
    } casos[] = {
        {"10 % off 100 at 16 %", {QStringLiteral("1"), QStringLiteral("Mano de obra"), 1, 100, 10}, 90, 104.4, 104.4},
        {"a generic line with IVA", {QStringLiteral("00"), QStringLiteral("Genérico"), 2, 50, 0}, 50, 58, 116},
        {"a product without IVA", {QStringLiteral("5"), QStringLiteral("Lija"), 1, 100, 0}, 100, 100, 100},
        // IEPS is taxed before IVA, as on the sale: 100 + 8 + 17.28.
        {"IEPS 8 %", {QStringLiteral("4"), QStringLiteral("Aditivo"), 1, 100, 0}, 100, 125.28, 125.28},
    };
    // Raised before use, so the cases get orders 31 to 34; each has one concept, as Concepto
    // needs.
    int orden = 30;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Orden(++orden, "Abierta");
        // 77.5 matches none of the subtotals on purpose: Total must be stored as it was passed,
        // not worked out from the line.
        GuardadoAsignacionOrden().Guardar({orden, {caso.linea}, 77.5, 16, 0, false});
        EXPECT_DOUBLE_EQ(Concepto("PrecioSIVA", orden), caso.precioSIVA);
        EXPECT_DOUBLE_EQ(Concepto("Precio", orden), caso.precio);
        EXPECT_DOUBLE_EQ(Concepto("Subtotal", orden), caso.subtotal);
        EXPECT_DOUBLE_EQ(Concepto("Total", orden), 77.5);
    }
    // An order finished on another till meanwhile takes nothing.
    Orden(40, "Terminada");
    // The failure line is reached only if Guardar returns normally; the refusal jumps over it to
    // the check of its message.
    try {
        GuardadoAsignacionOrden().Guardar({40, {casos[0].linea}, 1, 16, 0, false});
        ADD_FAILURE() << "assigned to a finished order";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral(
                      "No puedes asignar conceptos a una orden que ya ha sido marcada como \"Terminada\", gracias!"));
    }
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = 40").toInt(), 0);
}

TEST_F(OrdenesEnVentasTest, UnaOrdenSeLlenaEnLaCajaSeTerminaYSeCobraUnaVez)
{
    sesion.ConfDescontarOrden = QStringLiteral("1");
    Orden(12, "Abierta", 8);
    auto v = Pantalla();
    v->TeclaDeVentana(Qt::Key_F10); // an empty sale opens no finder
    // Two of product 2 and one of product 4: 2 x 58 + 125.28 = 241.28 with taxes. Their stock goes
    // from 20 to 18 and 19.
    for (const char* codigo : {"7502", "7502", "7504"})
        Escanear(*v, QString::fromLatin1(codigo));
    // Both figures are read now because the assignment empties the sale. The number of lines is
    // taken from the sale, so the test does not depend on whether equal codes share a line.
    const double totalDeLaVenta = v->Venta().Totales().Total;
    const int lineas = v->Venta().Lineas();
    ElegirConTecla(*v, Qt::Key_F10, 12);
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(v->Venta().Lineas(), 0) << "the screen starts the next sale";
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = 12").toInt(), lineas);
    EXPECT_DOUBLE_EQ(Existencia(2), 18) << "the stock leaves at assignment";
    EXPECT_DOUBLE_EQ(Existencia(4), 19);

    // Still open: it cannot be charged yet.
    guion->expectModal(QStringLiteral("FrmBuscarOrdenDeTrabajo")).rejectModal([this](QDialog* d) {
        QTest::keyClicks(Control<QLineEdit>(*d, "TxtNumero"), QStringLiteral("12"));
        // Queued from inside the finder's answer, just before the Return that brings the message
        // up over the finder.
        guion->expectMessage(
            QStringLiteral("No puedes cobrar una orden que no esta marcada como \"Terminada\", gracias!"));
        QTest::keyClick(Control<QLineEdit>(*d, "TxtNumero"), Qt::Key_Return);
    });
    v->TeclaDeVentana(Qt::Key_F9);
    EXPECT_EQ(v->Venta().Lineas(), 0);

    // The status is changed straight in the database, the one step of the order's life this test
    // does not take through the screen.
    EnPrincipal("UPDATE tbl_app_OrdenesDeTrabajo SET Status = 'Terminada' WHERE Id = 12");
    ElegirConTecla(*v, Qt::Key_F9, 12);
    ASSERT_EQ(v->Venta().Lineas(), lineas);
    EXPECT_EQ(v->Venta().Orden(), 12);
    EXPECT_EQ(v->Venta().IdCliente(), 8);
    // The total is worked out again from the stored concepts, so rounding or tax lost on the way
    // to the order and back would show here.
    EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, totalDeLaVenta) << "the order charges what its sale would";
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(Subtotal) FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = 12")
                         .toDouble(),
                     totalDeLaVenta);
    Cobrar(*v);
    // The test stores one sale, so the highest Id is the one just charged, and the order's Nota
    // must change from 0 to it.
    const int nota = ValorPrincipal("SELECT MAX(Id) FROM tbl_app_saldos").toInt();
    ASSERT_GT(nota, 0);
    EXPECT_EQ(ValorPrincipal("SELECT Nota FROM tbl_app_OrdenesDeTrabajo WHERE Id = 12").toInt(), nota);
    // The sale contains product 2 again, but its units left at the assignment; a second discount
    // would give 16.
    EXPECT_DOUBLE_EQ(Existencia(2), 18) << "not again at the sale";
    // The next sale must not stay tied to the order just charged.
    EXPECT_EQ(v->Venta().Orden(), 0);
}

// The order has client 8, yet without concepts the client is not brought to the sale; the order
// number is.
TEST_F(OrdenesEnVentasTest, UnaOrdenSinConceptosCargaLaRejillaVaciaSinCliente)
{
    Orden(15, "Terminada", 8);
    auto v = Pantalla();
    v->CargarOrdenDeTrasbajo(15);
    EXPECT_EQ(v->Venta().Lineas(), 0);
    EXPECT_EQ(v->Venta().IdCliente(), 0);
    EXPECT_EQ(v->Venta().Orden(), 15);
}

TEST_F(OrdenesEnVentasTest, UnaOrdenCobradaEnOtraCajaDetieneLaVentaSinGuardarNada)
{
    Orden(16, "Terminada");
    // Written directly, without going through an assignment, so no stock moves and product 2 stays
    // at 20.
    EnPrincipal("INSERT INTO tbl_app_OrdenesDeTrabajo_Conceptos (Saldo, Codigo, Nombre, Cantidad, PrecioSIVA) "
                "VALUES (16, '2', 'Balata', 1, 50)");
    auto v = Pantalla();
    // Loaded while Nota is still 0, so the screen accepts it; only the check made when saving can
    // notice the other till.
    v->CargarOrdenDeTrasbajo(16);
    ASSERT_EQ(v->Venta().Lineas(), 1);
    // Another till charged it meanwhile.
    EnPrincipal("UPDATE tbl_app_OrdenesDeTrabajo SET Nota = 99 WHERE Id = 16");
    // Read just before charging, to prove that the refused sale does not use up a note number.
    const int notas = ValorPrincipal("SELECT Notas FROM tbl_app_consecutivos").toInt();
    guion->expectMessage(QStringLiteral("La orden ya esta cobrada!, gracias!"));
    Cobrar(*v);
    EXPECT_EQ(guion->pending(), 0);
    // Nothing of the refused sale may remain: no sale, no kardex entry, no stock taken, and the
    // other till's 99 must not be overwritten.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Notas FROM tbl_app_consecutivos").toInt(), notas);
    EXPECT_DOUBLE_EQ(Existencia(2), 20);
    EXPECT_EQ(ValorPrincipal("SELECT Nota FROM tbl_app_OrdenesDeTrabajo WHERE Id = 16").toInt(), 99);
}

} // namespace
