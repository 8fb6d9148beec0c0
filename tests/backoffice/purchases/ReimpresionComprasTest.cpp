// "Reimpresión Compras" driven as a buyer drives it: the purchases of the last month, the filters
// of document, supplier and period (each drops the others' kind), the lines of the chosen one and
// its voucher shown again; the main window's action and the purchase screen's "Reimpresión".

#include "ComprasFixture.h"

#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "backoffice/purchases/RegistroCompras.h"
#include "backoffice/purchases/ReimpresionCompras.h"
#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zant::test {
namespace reimpresion_compras_test {

// Gives each test three stored purchases, the two global windows the code under test reaches
// through pointers, and a capture of whatever is previewed. The purchase dates lie either side of
// one month, so a period filter always has something to leave out.
class ReimpresionComprasTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the purchases
        // would still be attempted. TearDown runs after a skip too and copes with it, since
        // resetting an empty optional and deleting a null pointer do nothing.
        if (IsSkipped())
            return;
        sesion.ConfIVA = 16;
        CopiarPlantillas(sesion.RutaSistema);
        // Three purchases: 40 days ago from the Norte, 5 days ago from the Sur, today from the Norte.
        antigua = Comprar(Proveedor, QStringLiteral("A-1"), 40, A);
        // Supplier 8 is the one the dialog lists as "Lácteos Sur"; the other two purchases belong
        // to the fixture's Proveedor, listed as "Abarrotes del Norte".
        sur = Comprar(8, QStringLiteral("S-7"), 5, B);
        hoy = Comprar(Proveedor, QStringLiteral("A-2"), 0, C);
        FrmBarra = new TFrmBarra;
        FrmReimpresionCompras = new TFrmReimpresionCompras;
        captura.emplace();
    }
    void TearDown() override
    {
        captura.reset();
        delete FrmReimpresionCompras;
        // Nulled after the delete because the pointer is global and outlives the test; a stale
        // address would be deleted again by the TearDown of a later test that was skipped.
        FrmReimpresionCompras = nullptr;
        delete FrmBarra;
        FrmBarra = nullptr;
        ComprasFixture::TearDown();
    }

    // Saves a purchase of one line, 3 units at 10 of the given product, and returns the number it
    // was stored under. That number is what Listadas reads back from the list. The date is counted
    // back from now, so the 40 and 5 day distances hold whatever day the tests run.
    int Comprar(int proveedor, const QString& documento, int diasAtras, int producto)
    {
        backoffice::TCompraEnCurso compra(16, false, false);
        compra.Agregar(Leer(producto), 3, 10, false);
        backoffice::TEncabezadoCompra e;
        e.Proveedor = proveedor;
        e.Documento = documento;
        e.Fecha = QDateTime::currentDateTime().addDays(-diasAtras);
        return backoffice::GuardadoCompra(1).Guardar(compra.Compra(e, false));
    }

    // The purchases listed, by their number, in the list's order.
    static QList<int> Listadas(QDialog* d)
    {
        auto* lista = Control<QTableWidget>(*d, "DBGrid1");
        QList<int> numeros;
        for (int f = 0; f < lista->rowCount(); ++f)
            numeros << lista->item(f, 0)->text().toInt();
        return numeros;
    }
    // The entry of a list chosen with the keyboard, as the buyer does.
    static void Elegir(QDialog* d, const char* lista, const QString& entrada)
    {
        // Home followed by Down passes through the entries in between, so the dialog may see
        // several changes before the wanted one. The loop is bounded by the number of entries: a
        // text that is not in the list ends at the last entry and fails the check below instead of
        // looping forever.
        auto* combo = Control<QComboBox>(*d, lista);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != entrada; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // The fatal check returns from this helper only; the calling test goes on with whatever
        // entry was left selected.
        ASSERT_EQ(combo->currentText(), entrada);
    }
    static void Documento(QDialog* d, const QString& texto)
    {
        auto* caja = Control<QLineEdit>(*d, "Edit1");
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, texto);
        // Typing is finished with Return, as a buyer would do it.
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // The dialog opened with "&Reimprimir" and `pasos` done in it, then closed.
    void EnElDialogo(const std::function<void(QDialog*)>& pasos)
    {
        // The script has to be ready before Reimprimir, because the modal dialog holds that call
        // until it closes; the steps run inside it. Nothing left pending afterwards proves the
        // dialog did open, and on failure the texts shown are printed.
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmReimpresionCompras")).rejectModal([&](QDialog* d) {
            // Opened this way the dialog offers to reprint and hides the button for loading.
            EXPECT_TRUE(Control<QPushButton>(*d, "BtnReimprimir")->isVisible());
            EXPECT_FALSE(Control<QPushButton>(*d, "BtnCargar")->isVisible());
            pasos(d);
        });
        FrmReimpresionCompras->Reimprimir();
        EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();
    }

    int antigua = 0, sur = 0, hoy = 0;
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(ReimpresionComprasTest, CadaFiltroQuitaLosDeLaOtraClase)
{
    EnElDialogo([&](QDialog* d) {
        // The last month, newest number first.
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur}));
        Elegir(d, "CmbDias", text::u8("Últimos 2 Meses"));
        // Forty days fit in two months, so the oldest purchase appears, and comes last as it has
        // the lowest number.
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur, antigua}));
        Elegir(d, "CmbDias", QStringLiteral("Último Mes"));
        // A document drops the period: the one of 40 days ago is found.
        Documento(d, QStringLiteral("A-1"));
        EXPECT_EQ(Listadas(d), (QList<int>{antigua}));
        // A supplier with the document typed: both; the other supplier has no such document.
        Elegir(d, "CmbProveedor", text::u8("Lácteos Sur"));
        EXPECT_EQ(Listadas(d), QList<int>{});
        // The document emptied: the supplier alone, without a period.
        Control<QLineEdit>(*d, "Edit1")->clear();
        // No Return is pressed after clearing, so emptying the box must refresh the list by
        // itself.
        EXPECT_EQ(Listadas(d), (QList<int>{sur}));
        Elegir(d, "CmbProveedor", QStringLiteral("Abarrotes del Norte"));
        // The purchase of 40 days ago shows that choosing a supplier did not bring the one month
        // period back.
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, antigua}));
        Elegir(d, "CmbProveedor", QStringLiteral("Todos"));
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur, antigua}));
        // A period drops the supplier and the document.
        Elegir(d, "CmbProveedor", QStringLiteral("Abarrotes del Norte"));
        Documento(d, QStringLiteral("A-2"));
        Elegir(d, "CmbDias", text::u8("Últimos 4 Meses"));
        // Had the supplier or the document A-2 survived, only today's purchase would be listed;
        // all three show that both were dropped.
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur, antigua}));
        Elegir(d, "CmbDias", text::u8("Último Mes"));
        EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur}));
    });
    // The next opening lists under the filter last applied.
    EnElDialogo([&](QDialog* d) { EXPECT_EQ(Listadas(d), (QList<int>{hoy, sur})); });
}

TEST_F(ReimpresionComprasTest, LosRenglonesSiguenALaCompraElegidaYSeReimprimeSuComprobante)
{
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmReimpresionCompras")).acceptModal([&](QDialog* d) {
        auto* lista = Control<QTableWidget>(*d, "DBGrid1");
        auto* renglones = Control<QTableWidget>(*d, "DBGrid2");
        // Nothing has been selected yet: the newest purchase is current on opening and its single
        // line, product C, is already shown.
        ASSERT_EQ(renglones->rowCount(), 1);
        EXPECT_EQ(renglones->item(0, 1)->text(), QStringLiteral("Cebolla"));
        EXPECT_EQ(lista->item(0, 3)->text(), QStringLiteral("Abarrotes del Norte"));
        EXPECT_EQ(lista->item(0, 5)->text(), QStringLiteral("A-2"));
        // Moving to the second row makes the purchase from the Sur current, and the lines must
        // change to its product B without any further step.
        lista->setCurrentCell(1, 0);
        ASSERT_EQ(renglones->rowCount(), 1);
        EXPECT_EQ(renglones->item(0, 0)->text(), QString::number(B));
        EXPECT_EQ(renglones->item(0, 2)->text(), QStringLiteral("3"));
        QTest::mouseClick(Control<QPushButton>(*d, "BtnReimprimir"), Qt::LeftButton);
    });
    FrmReimpresionCompras->Reimprimir();
    EXPECT_EQ(guion.pending(), 0);
    // Fatal, since front() on an empty list would be undefined.
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    EXPECT_TRUE(captura->Previsualizados().front().plantilla.endsWith(QStringLiteral("ComprobanteCompra.fr3")));
    // S-7 is the document of the second row. A voucher printed for the newest purchase, the row
    // current on opening, would carry A-2.
    EXPECT_TRUE(TextoDeDorado(captura->Previsualizados().front().paginas).contains("S-7"));
}

TEST_F(ReimpresionComprasTest, LaAccionDelMenuAbreUnaPantallaDeComprasSoloLaPrimeraVez)
{
    // Registers the action that is looked up by name below, so it must come first.
    backoffice::RegistrarCompras();
    const auto pantallasDeCompras = [] {
        int n = 0;
        // The cast gives null for other windows, and hidden purchase screens are not counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TFrmCompras*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    const core::AccionEspecial accion = core::AccionEspecialRegistrada(QStringLiteral("AcReimpresionCompras"));
    ASSERT_TRUE(accion);
    // The first pass opens a purchase screen along with the dialog; the second must find that
    // screen and add none, so the count is 1 both times. The pass number is printed on failure.
    for (int vez = 1; vez <= 2; ++vez) {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmReimpresionCompras")).rejectModal();
        accion();
        EXPECT_EQ(pantallasDeCompras(), 1) << vez;
    }
    EXPECT_TRUE(sesion.PantallaUnicaAbierta(QStringLiteral("ComprasOpen")));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* compras = qobject_cast<TFrmCompras*>(w))
            compras->close();
    // No event loop runs between these statements, so deferred deletions are delivered by hand;
    // only then is the mark of the open screen expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sesion.PantallaUnicaAbierta(QStringLiteral("ComprasOpen")));
}

TEST_F(ReimpresionComprasTest, ReimpresionDeLaPantallaPideSuDerecho)
{
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Modulo = :m"), {{QStringLiteral("m"), core::ModReimpresionDeCompras}});
    // Each screen is built after the permissions were changed, and the second half uses a new one.
    // The test therefore says nothing about a screen already open when the right is granted.
    TFrmCompras pantalla;
    pantalla.show();
    EXPECT_FALSE(Control<QAction>(pantalla, "AcReimpresion")->isEnabled());
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (:u, :m)"),
                {{QStringLiteral("u"), sesion.ConfUsuario}, {QStringLiteral("m"), core::ModReimpresionDeCompras}});
    TFrmCompras conDerecho;
    conDerecho.show();
    QAction* reimpresion = Control<QAction>(conDerecho, "AcReimpresion");
    // A disabled action ignores trigger(), so going on would only report a dialog that never
    // opened.
    ASSERT_TRUE(reimpresion->isEnabled());
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmReimpresionCompras")).rejectModal();
    reimpresion->trigger();
    EXPECT_EQ(guion.pending(), 0);
}

} // namespace reimpresion_compras_test
} // namespace zant::test
