// The counter's small windows: change of user, calculator, product photo.

#include "MostradorFixture.h"

#include "core/Login.h"
#include "sales/Calculadora.h"
#include "sales/CambiaUsuario.h"
#include "sales/Fotografia.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zant;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Adds one active and one inactive user and shows a fresh window for each test. Both rows go in
// before the window is built, so its list can offer them.
class CambioDeUsuario : public test::MostradorFixture
{
protected:
    void SetUp() override
    {
        MostradorFixture::SetUp();
        // Plain stored passwords of an earlier version: the check accepts them once.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario, Password, Activo) VALUES "
                                   "(2, 'Ana López', 'ana', 'clave-ana', 1), (3, 'Beto Ruiz', 'beto', 'clave-beto', 0)"));
        ventana = std::make_unique<TFrmCambiaUsuario>();
        ventana->show();
    }
    void TearDown() override
    {
        // The window goes while the fixture's session and data are still up; the base tear-down
        // comes last.
        ventana.reset();
        MostradorFixture::TearDown();
    }

    // Only fills in the form. The caller submits it, with Return in the password box or a click on
    // BitBtn1, so both ways can be tested.
    void Elegir(const QString& usuario, const QString& password)
    {
        QCoreApplication::processEvents(); // the list drops down once shown
        auto* lista = Control<QComboBox>(*ventana, "LstUsuario");
        lista->hidePopup();
        // findText gives -1 for a name that is not listed, which would leave the list with no
        // selection.
        lista->setCurrentIndex(lista->findText(usuario));
        Control<QLineEdit>(*ventana, "Edit1")->setText(password);
    }

    std::unique_ptr<TFrmCambiaUsuario> ventana;
};

} // namespace

TEST_F(CambioDeUsuario, RefusesAndStaysOpenUntilAChangeSucceeds)
{
    // Ana, Beto and one user who was there before this set-up. Beto counts although inactive: the
    // list offers him and the refusal comes later.
    ASSERT_EQ(Control<QComboBox>(*ventana, "LstUsuario")->count(), 3);
    const struct
    {
        const char* usuario;
        const char* password;
        QString mensaje;
    } rechazos[] = {
        {"ana", "", QStringLiteral("Por favor captura el password")},
        {"ana", "otra", QStringLiteral("El password es incorrecto, por favor intenta de nuevo")},
        // The right password of an inactive user.
        {"beto", "clave-beto",
         QStringLiteral("El usuario está inactivo, por favor consulta con el administrador del sistema, gracias")},
    };
    for (const auto& caso : rechazos) {
        SCOPED_TRACE(caso.usuario + std::string(" / ") + caso.password);
        DialogScript guion;
        // The message is queued before the key press, because the window shows it while that key
        // is still being handled.
        guion.expectMessage(caso.mensaje);
        Elegir(QString::fromUtf8(caso.usuario), QString::fromUtf8(caso.password));
        QTest::keyClick(Control<QLineEdit>(*ventana, "Edit1"), Qt::Key_Return);
        EXPECT_EQ(guion.pending(), 0);
        // User 1 was in session before the attempts, and a refused one must leave that untouched.
        EXPECT_EQ(sesion.ConfUsuario, 1);
        EXPECT_TRUE(ventana->isVisible()) << "no change was made";
    }
    // No way out without a change: Esc and closing are refused.
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());

    Elegir(QStringLiteral("ana"), QStringLiteral("clave-ana"));
    Control<QPushButton>(*ventana, "BitBtn1")->click();
    EXPECT_FALSE(ventana->isVisible()) << "the change made, the window closes";
    // A successful change moves the number, the name and the user object of the session together;
    // a test on one of them would miss a half-made change.
    EXPECT_EQ(sesion.ConfUsuario, 2);
    EXPECT_EQ(sesion.NombreUsuario, QStringLiteral("Ana López"));
    // Fatal, as the next line dereferences it.
    ASSERT_TRUE(sesion.UsuarioActual);
    EXPECT_EQ(sesion.UsuarioActual->TU_UsuarioId, 2);
    // The plain password was replaced by its hash.
    EXPECT_NE(ValorPrincipal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 2")).toString(),
              QStringLiteral("clave-ana"));

    // The next showing starts cleared: no way out again until another change.
    ventana->show();
    // This is the same window object shown again. Leave to close, earned by the change above, must
    // last for one showing only, and the password typed then must be gone.
    EXPECT_TRUE(Control<QLineEdit>(*ventana, "Edit1")->text().isEmpty());
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());
}

namespace {

// The calculator together with the amount box it works for; `caja` plays the caller's box.
class Calculadora : public test::MostradorFixture
{
protected:
    void SetUp() override
    {
        MostradorFixture::SetUp();
        caja = std::make_unique<QLineEdit>();
        calculadora = std::make_unique<TFrmCalculadora>();
    }
    void TearDown() override
    {
        // The calculator writes into `caja` through the plain pointer given to AbrirDesde, so it
        // is destroyed before the box.
        calculadora.reset();
        caja.reset();
        MostradorFixture::TearDown();
    }
    // The history rows from top to bottom. Each step adds two: the signed entry and the running
    // total, such as "+100" and "=$100.00".
    QStringList Historial() const
    {
        QStringList lineas;
        const QListWidget* historial = Control<QListWidget>(*calculadora, "LstHistorial");
        for (int i = 0; i < historial->count(); ++i)
            lineas << historial->item(i)->text();
        return lineas;
    }
    QLineEdit* Entrada() const { return Control<QLineEdit>(*calculadora, "TxtNumeros"); }
    // The amount comes first and the key after it says what to do with it: "30" then minus
    // subtracts 30.
    void Teclear(const QString& texto, Qt::Key tecla)
    {
        QTest::keyClicks(Entrada(), texto);
        QTest::keyClick(Entrada(), tecla);
    }

    std::unique_ptr<QLineEdit> caja;
    std::unique_ptr<TFrmCalculadora> calculadora;
};

} // namespace

TEST_F(Calculadora, AddsSubtractsAndFeedsTheAmountBox)
{
    calculadora->AbrirDesde(caja.get());
    // Return on a typed amount does three things at once: adds it, puts the total in the box and
    // hides the calculator.
    Teclear(QStringLiteral("100"), Qt::Key_Return);
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+100"), QStringLiteral("=$100.00")}));
    EXPECT_EQ(caja->text(), QStringLiteral("100"));
    EXPECT_FALSE(calculadora->isVisible());

    calculadora->AbrirDesde(caja.get());
    // The box held 100 on reopening, yet there is no second "+100": the calculation goes on from
    // its earlier total instead of counting it twice.
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+100"), QStringLiteral("=$100.00")}));
    EXPECT_TRUE(caja->text().isEmpty()); // while the calculator is open
    Teclear(QStringLiteral("30"), Qt::Key_Minus);
    Teclear(QStringLiteral("0.5"), Qt::Key_Plus);
    // The first two rows are skipped as already checked. 100 - 30 = 70, then 70 + 0.5 = 70.5.
    EXPECT_EQ(Historial().mid(2), (QStringList{QStringLiteral("-30"), QStringLiteral("=$70.00"), QStringLiteral("+0.5"),
                                               QStringLiteral("=$70.50")}));
    QTest::keyClick(Entrada(), Qt::Key_Enter); // empty entry: only "Aceptar"
    // The box gets the bare number, 70.5, while the history writes the same total as $70.50.
    EXPECT_EQ(caja->text(), QStringLiteral("70.5"));
}

TEST_F(Calculadora, KeysThatReachTheEntryAndDeleteClearsAll)
{
    calculadora->AbrirDesde(caja.get());
    QTest::keyClicks(Entrada(), QStringLiteral("1a2.3.4*"));
    // The letter, the second point and the asterisk are dropped as they are typed, so "1a2.3.4*"
    // leaves 12.34.
    EXPECT_EQ(Entrada()->text(), QStringLiteral("12.34"));
    // Backspace still edits: 12.34 becomes 12.3, which plus then adds as $12.30.
    QTest::keyClick(Entrada(), Qt::Key_Backspace);
    QTest::keyClick(Entrada(), Qt::Key_Plus);
    ASSERT_EQ(Historial().last(), QStringLiteral("=$12.30"));
    // The 7 is left unapplied, to show that Delete clears the pending entry as well as the
    // history.
    QTest::keyClicks(Entrada(), QStringLiteral("7"));
    QTest::keyClick(Entrada(), Qt::Key_Delete);
    EXPECT_TRUE(Historial().isEmpty());
    EXPECT_TRUE(Entrada()->text().isEmpty());
    // The total starts again from nothing.
    Teclear(QStringLiteral("1"), Qt::Key_Plus);
    // Had the earlier 12.30 survived Delete, this total would read $13.30.
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+1"), QStringLiteral("=$1.00")}));

    // Another caller kind hands nothing over.
    calculadora->AbrirDesde(caja.get(), 2);
    // With 2 as the second argument the same Return neither fills the box nor hides the window; it
    // takes Esc to close it.
    Teclear(QStringLiteral("5"), Qt::Key_Return);
    EXPECT_TRUE(caja->text().isEmpty());
    EXPECT_TRUE(calculadora->isVisible());
    QTest::keyClick(calculadora.get(), Qt::Key_Escape);
    EXPECT_FALSE(calculadora->isVisible());
}

TEST_F(Calculadora, AnAmountInTheBoxIsTheFirstStep)
{
    caja->setText(QStringLiteral("250"));
    calculadora->AbrirDesde(caja.get());
    // Unlike the reopening in the first test, this calculator has no earlier total, so the 250 in
    // the box is entered as a step of its own.
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+250"), QStringLiteral("=$250.00")}));
    EXPECT_TRUE(caja->text().isEmpty());
    QTest::keyClick(Entrada(), Qt::Key_Return); // empty entry: the total goes back to the box
    EXPECT_EQ(caja->text(), QStringLiteral("250"));
}

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Fotografia : public test::MostradorFixture
{
};
} // namespace

TEST_F(Fotografia, ShowsTheFileByBarcodeOrId)
{
    // The barcode is stored with blanks around it while the file is 750100.jpg, so the picture is
    // found only if the code is trimmed first.
    Producto(7, {{QStringLiteral("Nombre"), QStringLiteral("Queso")}, {QStringLiteral("CodigoDeBarras"), QStringLiteral(" 750100 ")}});
    Imagen(sesion.RutaServerMultiEmpresa + QStringLiteral("Imagenes/750100.jpg"), "JPG");
    Imagen(sesion.RutaServerMultiEmpresa + QStringLiteral("Imagenes/8.jpg"), "JPG");
    Producto(8, {{QStringLiteral("Nombre"), QStringLiteral("Leche")}});

    // Product 7 has a picture under its barcode only, product 8 under its Id only. Settings "1"
    // and empty look by barcode, "0" by Id. So "0" with 7 looks for 7.jpg and finds none, and "1"
    // with 8 shows that there is no falling back to the Id.
    const struct
    {
        const char* conf;
        const char* id;
        bool imagen;
    } casos[] = {{"1", "7", true}, {"", "7", true}, {"0", "7", false}, {"0", "8", true}, {"1", "8", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.conf) + " " + caso.id);
        sesion.ConfImagenesCodBarras = QString::fromLatin1(caso.conf);
        // The returned window belongs to the caller; each case opens and destroys its own.
        std::unique_ptr<TFrmFotografia> foto(sales::AbrirFotografiaDeProducto(QString::fromLatin1(caso.id)));
        ASSERT_TRUE(foto);
        EXPECT_EQ(Control<QLabel>(*foto, "Label1")->isVisible(), !caso.imagen);
        // 40 by 30 is the size Imagen writes, so the picture must arrive unscaled. A label without
        // a picture has a null pixmap, whose size is 0 by 0.
        EXPECT_EQ(Control<QLabel>(*foto, "Img")->pixmap().size(), caso.imagen ? QSize(40, 30) : QSize(0, 0));
    }
}
