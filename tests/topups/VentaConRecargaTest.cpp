// A top-up sold with its sale: captured on the top-up screen as the cashier types it, its line in
// the sale, transmitted before the save and linked to the note in the save's own commit.

#include "RecargasFixture.h"

#include "cashdesk/RecargasDeLaNota.h"
#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "sales/DocumentosVenta.h"
#include "sales/GuardadoVenta.h"
#include "sales/RecargasDeVenta.h"
#include "sales/VentaAbierta.h"
#include "support/Control.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"
#include "topups/CapturaRecarga.h"
#include "topups/RecargasyServicios.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// The sales screen as the top-up window sees it.
class VentaAbiertaDePrueba : public sales::IVentaAbierta
{
public:
    const sales::TVentaEnCurso& VentaEnCurso() const override
    {
        // The getter is const, so the sale is built through a mutable pointer on the first call.
        // Later calls return the same object, so a line put in by one step of a test is still
        // there for the next.
        if (!venta_)
            venta_ = std::make_unique<sales::TVentaEnCurso>();
        return *venta_;
    }
    void AplicarDescuento(int, bool) override {}
    void ChecaEfectivo() override {}
    void EnfocarCodigo() override {}
    void CargarCotizacion(int, const QDateTime&, const QList<sales::TLineaNueva>&, int) override {}
    void CargarCliente(int) override {}
    void TerminarVenta() override {}
    sales::TVenta VentaMostrada() const override { return {}; }
    void ElegirVendedor(const QString&) override {}
    // The line is recorded instead of being added to VentaEnCurso(), so a test reads in Lineas
    // what the window handed over, and an empty list means that nothing was sold.
    void AgregarRecarga(const sales::TLineaNueva& linea) override { Lineas.append(linea); }

    QList<sales::TLineaNueva> Lineas;

private:
    // Made when asked: the sale needs the session, which the fixture installs later.
    mutable std::unique_ptr<sales::TVentaEnCurso> venta_;
};

// The sales screen as its "Recargas y Servicios" (F1) runs the top-up folder's point.
class PantallaDeVentaDePrueba : public QWidget, public VentaAbiertaDePrueba
{
};

// Opens the top-up window over the recording sale, with one carrier and two products: one of fixed
// amount and one whose amount is typed. The helpers drive the window through its own controls, so
// its checks run as they do for a cashier.
class VentaConRecargaTest : public RecargasFixture
{
protected:
    void SetUp() override
    {
        RecargasFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so this one must look for it and
        // stop before it uses the database.
        if (IsSkipped())
            return;
        EnPrincipal(QStringLiteral("INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (7, 'Telcel', 1, 2)"));
        // The customer pays 100 plus the charge of 45, that is 145 with tax. At 16 % the line's
        // price before tax is 145 / 1.16 = 125, the figure the tests expect.
        ProductoRecarga(501, 7, 2, QStringLiteral("TELCEL $100"), 100, 45);
        // An amount of 0 leaves the product open: the cashier types the amount, as the cases on
        // row 2 do.
        ProductoRecarga(502, 7, 2, QStringLiteral("TELCEL Abierta"), 0, 0);
        ventana = std::make_unique<TFrmRecargasyServicios>();
        ventana->Padre = &venta;
        // The list is filled after the inserts above, so that Telcel is in its first row.
        ventana->LlenarCarriers();
        ventana->show();
    }
    void TearDown() override
    {
        // The window goes first, while what the fixture set up is still there. After a skipped
        // SetUp the pointer is null and the reset does nothing.
        ventana.reset();
        RecargasFixture::TearDown();
    }

    // Enter on the carrier, then on the product in list position `fila`.
    void ElegirProducto(int fila)
    {
        // The same list shows the carriers and then the products. After the first Enter its row 0
        // is "Regresar...", so `fila` 1 is the fixed product and 2 the open one.
        auto* lista = Control<QListWidget>(ventana.get(), "LstProductos");
        lista->setCurrentRow(0);
        QTest::keyClick(lista, Qt::Key_Return);
        lista->setCurrentRow(fila);
        QTest::keyClick(lista, Qt::Key_Return);
    }
    void Teclear(const char* caja, const QString& texto)
    {
        // The text goes in as key strokes, because QLineEdit::setText would pass by an input
        // validator that typed keys must satisfy.
        auto* c = Control<QLineEdit>(ventana.get(), caja);
        c->clear();
        QTest::keyClicks(c, texto);
    }
    void Guardar() { Control<QPushButton>(ventana.get(), "BtnGuardar")->click(); }
    sales::TVenta VentaDe(const sales::TLineaNueva& l)
    {
        // A one-line sale for the fixed product: 145 to pay, 200 in cash and 55 of change. The
        // line keeps its movement, by which the save finds the top-up to link.
        sales::TVenta v;
        v.Lineas = {{l.Codigo, l.Nombre, l.Cantidad, l.PrecioBruto, 0, l.Movimiento}};
        v.Total = 145;
        v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("200"), {}}};
        v.Balance = 55;
        return v;
    }

    VentaAbiertaDePrueba venta;
    // Declared after `venta`, so it is destroyed before the sale that its Padre points to.
    std::unique_ptr<TFrmRecargasyServicios> ventana;
};

// Follows one top-up from the typed number to the saved note. The 145 charged appears as 125
// before tax in the line and as 100 in the movement, since the shop's charge of 45 is not part of
// what is sent.
TEST_F(VentaConRecargaTest, SeCapturaSeCobraSeImprimeYSeLiga)
{
    ElegirProducto(1);
    // The product brings its own amount, so the box cannot be edited.
    EXPECT_TRUE(Control<QLineEdit>(ventana.get(), "TxtMonto")->isReadOnly());
    Teclear("TxtRef1", QStringLiteral("55a12345678")); // the box takes digits only
    EXPECT_EQ(Control<QLineEdit>(ventana.get(), "TxtRef1")->text(), QStringLiteral("5512345678"));
    Guardar();
    ASSERT_TRUE(venta.Lineas.isEmpty()); // the confirmation is asked first
    ASSERT_EQ(ventana->isVisible(), true);
    // The first save asked for the number again and left the window open; the second one, with the
    // same number, adds the line.
    Teclear("TxtRef1", QStringLiteral("5512345678"));
    Guardar();
    ASSERT_EQ(venta.Lineas.size(), 1);
    const sales::TLineaNueva linea = venta.Lineas.first();
    EXPECT_EQ(linea.Codigo, QStringLiteral("-1"));
    // The line shows the number masked to its last three digits: 5512345678 becomes ******678.
    EXPECT_EQ(linea.Nombre, QStringLiteral("TELCEL $100  ******678"));
    EXPECT_DOUBLE_EQ(linea.Cantidad, 1);
    EXPECT_NEAR(linea.PrecioBruto, 125, 1e-9);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Monto FROM Tbl_Rec_Movimientos WHERE Id = :m"), {{"m", linea.Movimiento}})
                  .toDouble(),
              100);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Status FROM Tbl_Rec_Movimientos WHERE Id = :m"), {{"m", linea.Movimiento}})
                  .toString(),
              QStringLiteral("Capturada"));

    // "Cobrar": the movement goes first, its answer gives the ticket's text; the sale links it.
    const sales::TRecargaTransmitida enviada = sales::TransmitirRecarga(linea.Movimiento);
    EXPECT_TRUE(enviada.Aprobada);
    EXPECT_EQ(enviada.MensajeRPM, QString::fromUtf8("Folio 987654 Autorización A1B2C3 Válido 30 días"));
    EXPECT_EQ(rpm->llamadas().last().Parametros.value("Amount"), QStringLiteral("100"));
    // The transmission has to come first: a movement that was not approved makes this save throw,
    // as a later test shows.
    const sales::TVentaGuardada guardada = sales::GuardadoVenta(1).Guardar(VentaDe(linea));
    EXPECT_NEAR(guardada.Cambio, 55, 1e-9);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"), {{"m", linea.Movimiento}})
                  .toInt(),
              guardada.Nota);
    // The same movement cannot be sold a second time.
    EXPECT_THROW(sales::GuardadoVenta(1).Guardar(VentaDe(linea)), sales::EVentaNoGuardada);
    // The refused save left no second note behind it, and neither save sent another charge: the
    // single one is that of TransmitirRecarga.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), 1);
    EXPECT_EQ(rpm->cobros().size(), 1);

    // The cash desk sees it applied, and a cancellation's unlinking frees it from the note.
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    EXPECT_TRUE(cashdesk::RecargaAplicada(cnn, linea.Movimiento));
    // A movement just created, neither transmitted nor linked to a note, does not count as
    // applied.
    EXPECT_FALSE(cashdesk::RecargaAplicada(cnn, Movimiento(501, 2, 100)));
    cashdesk::DesligarRecarga(cnn, linea.Movimiento);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"), {{"m", linea.Movimiento}})
                  .toInt(),
              0);
}

// The ticket of a top-up sale prints the platform's folio, authorisation and legal text under the
// payment, as the golden file shows.
TEST_F(VentaConRecargaTest, ElTicketDeLaNotaImprimeLaRecarga)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The templates are copied to the same folder that the session names, with its closing slash,
    // before the ticket is issued.
    sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
    CopiarPlantillas(sesion.RutaSistema);
    EscribirTiendaDeDorados(cnn);
    sesion.ConfImpVenta = 1;
    sesion.ConfHImpVenta = 2; // previewed, so that the page is caught
    const int m = Movimiento(501, 2, 100);
    const sales::TRecargaTransmitida enviada = sales::TransmitirRecarga(m);
    ASSERT_TRUE(enviada.Aprobada);
    // Sold as the till sells it: the top-up's line priced with its tax, paid with 200 in cash.
    const auto producto = topups::ProductoDeRecarga(
        cnn, ValorPrincipal(QStringLiteral("SELECT IdUnico FROM Tbl_Rec_Productos WHERE Id = 501")).toInt(), 7, 2);
    ASSERT_TRUE(producto);
    sales::TVentaEnCurso venta;
    venta.AgregarLinea(topups::LineaDeRecarga(*producto, QStringLiteral("5512345678"), 145, 16, m));
    EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("200")));
    sales::TDatosDocumentoVenta documento;
    documento.Nota = sales::GuardadoVenta(1).Guardar(venta.Venta({})).Nota;
    documento.MensajeRPM = enviada.MensajeRPM;
    // The save stamps the current time. Both tables get the golden file's fixed date before the
    // ticket is issued, or the printed date would differ on each run.
    for (const char* tabla : {"tbl_app_saldos", "tbl_app_kardex"})
        EnPrincipal(QStringLiteral("UPDATE %1 SET Fecha = :f").arg(QLatin1String(tabla)), {{"f", FechaDeDorados()}});
    // The capture must exist before the ticket is issued, because it catches the preview that
    // Emitir raises.
    CapturaDePrevisualizacion captura;
    sales::TDocumentosVenta(sesion).Emitir(documento);
    CompararConDorados(QStringLiteral("NotaMini_Recarga"), captura.Unico());
}

TEST_F(VentaConRecargaTest, UnaRecargaNoAprobadaNoDejaGuardarLaVenta)
{
    const int m = Movimiento(501, 2, 100);
    // The platform's next answer is scripted as a refusal with code 130.
    rpm->guionTransaccion({FakeRecargas::Modo::Responder, "130", QString::fromUtf8("Cajero inválido")});
    {
        DialogScript guion;
        guion.expectMessageContaining(QStringLiteral("cambia la clave del cajero"));
        EXPECT_FALSE(sales::TransmitirRecarga(m).Aprobada);
    }
    sales::TLineaNueva l{QStringLiteral("-1"), QStringLiteral("TELCEL"), 1, 125};
    l.Movimiento = m;
    // The save is refused as a whole: the counts below find no note, no line and no movement
    // linked to a note.
    EXPECT_THROW(sales::GuardadoVenta(1).Guardar(VentaDe(l)), sales::EVentaNoGuardada);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardex"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos WHERE COALESCE(Nota, 0) <> 0"), 0);
}

TEST_F(VentaConRecargaTest, LoTecleadoMalNoEscribeNada)
{
    // One wrong entry. An empty `confirmacion` means that the first save already refuses it, an
    // empty `monto` leaves the amount box alone, and an empty `mensaje` accepts whatever text the
    // box shows.
    struct Caso
    {
        int fila;
        QString ref1, confirmacion, monto;
        QString mensaje;
    };
    // In order: nine digits instead of ten, a second number that differs in its last digit, an
    // amount of zero, and an amount that is not a number, which gets as far as the second save.
    const QList<Caso> casos{
        {1, "551234567", {}, {},
         QString::fromUtf8("El Número Telefónico no tiene el tamaño correcto, por favor captúralo de nuevo, gracias!")},
        {1, "5512345678", "5512345679", {},
         QString::fromUtf8("El Número Telefónico no coincide, por favor recaptúralo, gracias!")},
        {2, "5512345678", {}, "0", QStringLiteral("El monto no puede estar en blanco, gracias!")},
        {2, "5512345678", "5512345678", "abc", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        ElegirProducto(c.fila);
        Teclear("TxtRef1", c.ref1);
        if (!c.monto.isEmpty())
            Teclear("TxtMonto", c.monto);
        DialogScript guion;
        if (c.mensaje.isEmpty())
            guion.expectMessage(); // the error display
        else if (c.confirmacion.isEmpty())
            guion.expectMessage(c.mensaje);
        Guardar();
        // In these cases the first save just asks for the number again, so the expected message is
        // added to the script only before the second save.
        if (!c.confirmacion.isEmpty()) {
            if (!c.mensaje.isEmpty())
                guion.expectMessage(c.mensaje);
            Teclear("TxtRef1", c.confirmacion);
            Guardar();
        }
        EXPECT_EQ(guion.pending(), 0);
        EXPECT_TRUE(ventana->isVisible());
        // Two Escapes, one out of the fields and one back to the carriers, leave the list ready
        // for the next case. A third would close the window.
        QTest::keyClick(ventana.get(), Qt::Key_Escape);
        QTest::keyClick(ventana.get(), Qt::Key_Escape);
    }
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos"), 0);
    EXPECT_TRUE(venta.Lineas.isEmpty());
}

TEST_F(VentaConRecargaTest, EscapeVuelveALosProveedoresYCierraSinAgregar)
{
    auto* lista = Control<QListWidget>(ventana.get(), "LstProductos");
    ElegirProducto(1);
    QTest::keyClick(ventana.get(), Qt::Key_Escape); // the fields go
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Regresar..."));
    QTest::keyClick(ventana.get(), Qt::Key_Escape); // back to the carriers
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Telcel"));
    EXPECT_TRUE(ventana->isVisible());
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(venta.Lineas.isEmpty());
}

TEST_F(VentaConRecargaTest, F1AbreLaVentanaLaPublicidadOLaNegativa)
{
    // The action is taken from the registry by screen and name, as F1 reaches it, so the test also
    // covers its registration.
    const core::AccionDePantalla f1 = core::AccionDePantallaRegistrada(QString::fromLatin1(sales::PantallaVentas),
                                                                      QString::fromLatin1(sales::AccionRecargasyServicios));
    ASSERT_TRUE(f1);
    ventana->hide();
    // The action opens the window through this global pointer. The guard clears it on every way
    // out, a failed assertion included, so it does not outlive the test.
    FrmRecargasyServicios = ventana.get();
    const auto olvidar = qScopeGuard([] { FrmRecargasyServicios = nullptr; });
    PantallaDeVentaDePrueba pantalla;
    // `activas` is the session's top-up switch, `permiso` the user's right to module 334, and
    // `conRecarga` puts a top-up in the sale beforehand.
    struct Caso
    {
        const char* nombre;
        const char* activas;
        bool permiso;
        bool conRecarga;
        const char* ventanaEsperada; // empty: the message
    };
    for (const Caso& c : {Caso{"apagadas", "0", true, false, "FrmPublicidadRecargas"},
                          Caso{"sin permiso", "1", false, false, "FrmPublicidadRecargas"},
                          Caso{"ya con una", "1", true, true, ""},
                          Caso{"abre", "1", true, false, "FrmRecargasyServicios"}}) {
        SCOPED_TRACE(c.nombre);
        sesion.ConfRecargas = QString::fromLatin1(c.activas);
        // Each case starts without permissions, so the right given to the one before does not
        // carry over.
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos"));
        if (c.permiso)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 334)"));
        if (c.conRecarga) {
            sales::TLineaNueva l{QStringLiteral("-1"), QStringLiteral("TELCEL"), 1, 125};
            l.Movimiento = 3;
            // The interface gives out a const reference, but the sale itself was created
            // non-const, so the cast may be used to change it.
            const_cast<sales::TVentaEnCurso&>(pantalla.VentaEnCurso()).AgregarLinea(l);
        } else if (pantalla.VentaEnCurso().Lineas() > 0) {
            const_cast<sales::TVentaEnCurso&>(pantalla.VentaEnCurso()).Reiniciar();
        }
        // The script is ready before the action runs, since a modal window keeps f1 from returning
        // until it is closed.
        DialogScript guion;
        if (*c.ventanaEsperada)
            guion.expectModal(QString::fromLatin1(c.ventanaEsperada)).rejectModal();
        else
            guion.expectMessage(QString::fromUtf8("Sólo puedes capturar 1 recarga o pago de servicios por nota, gracias!"));
        f1(pantalla);
        EXPECT_EQ(guion.pending(), 0);
    }
}

} // namespace
} // namespace zant::test
