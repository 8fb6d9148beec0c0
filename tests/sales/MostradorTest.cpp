// The counter's small windows: change of user, calculator, product photo.

#include "MostradorFixture.h"

#include "core/Login.h"
#include "sales/Calculadora.h"
#include "sales/CambiaUsuario.h"
#include "sales/Fotografia.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zant;
using zant::test::DialogScript;

namespace {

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
        ventana.reset();
        MostradorFixture::TearDown();
    }

    void Elegir(const QString& usuario, const QString& password)
    {
        QCoreApplication::processEvents(); // the list drops down once shown
        ventana->LstUsuario->hidePopup();
        ventana->LstUsuario->setCurrentIndex(ventana->LstUsuario->findText(usuario));
        ventana->Edit1->setText(password);
    }

    std::unique_ptr<TFrmCambiaUsuario> ventana;
};

} // namespace

TEST_F(CambioDeUsuario, RefusesAndStaysOpenUntilAChangeSucceeds)
{
    ASSERT_EQ(ventana->LstUsuario->count(), 3);
    const struct
    {
        const char* usuario;
        const char* password;
        const QString& mensaje;
    } rechazos[] = {
        {"ana", "", MensajeCapturaPassword},
        {"ana", "otra", MensajePasswordIncorrectoCambio},
        // The right password of an inactive user.
        {"beto", "clave-beto", MensajeUsuarioInactivo},
    };
    for (const auto& caso : rechazos) {
        SCOPED_TRACE(caso.usuario + std::string(" / ") + caso.password);
        DialogScript guion;
        guion.expectMessage(caso.mensaje);
        Elegir(QString::fromUtf8(caso.usuario), QString::fromUtf8(caso.password));
        QTest::keyClick(ventana->Edit1, Qt::Key_Return);
        EXPECT_EQ(guion.pending(), 0);
        EXPECT_EQ(sesion.ConfUsuario, 1);
        EXPECT_FALSE(ventana->LogCor);
    }
    // No way out without a change: Esc and closing are refused.
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());

    Elegir(QStringLiteral("ana"), QStringLiteral("clave-ana"));
    ventana->BitBtn1->click();
    EXPECT_TRUE(ventana->LogCor);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(sesion.ConfUsuario, 2);
    EXPECT_EQ(sesion.NombreUsuario, QStringLiteral("Ana López"));
    ASSERT_TRUE(sesion.UsuarioActual);
    EXPECT_EQ(sesion.UsuarioActual->TU_UsuarioId, 2);
    // The plain password was replaced by its hash.
    EXPECT_NE(ValorPrincipal(QStringLiteral("SELECT Password FROM tbl_app_usuarios WHERE Id = 2")).toString(),
              QStringLiteral("clave-ana"));

    // The next showing starts cleared.
    ventana->show();
    EXPECT_FALSE(ventana->LogCor);
    EXPECT_TRUE(ventana->Edit1->text().isEmpty());
}

namespace {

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
        calculadora.reset();
        caja.reset();
        MostradorFixture::TearDown();
    }
    QStringList Historial() const
    {
        QStringList lineas;
        for (int i = 0; i < calculadora->LstHistorial->count(); ++i)
            lineas << calculadora->LstHistorial->item(i)->text();
        return lineas;
    }
    void Teclear(const QString& texto, Qt::Key tecla)
    {
        QTest::keyClicks(calculadora->TxtNumeros, texto);
        QTest::keyClick(calculadora->TxtNumeros, tecla);
    }

    std::unique_ptr<QLineEdit> caja;
    std::unique_ptr<TFrmCalculadora> calculadora;
};

} // namespace

TEST_F(Calculadora, AddsSubtractsAndFeedsTheAmountBox)
{
    calculadora->AbrirDesde(caja.get());
    Teclear(QStringLiteral("100"), Qt::Key_Return);
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+100"), QStringLiteral("=$100.00")}));
    EXPECT_EQ(caja->text(), QStringLiteral("100"));
    EXPECT_FALSE(calculadora->isVisible());

    calculadora->AbrirDesde(caja.get());
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+100"), QStringLiteral("=$100.00")}));
    EXPECT_TRUE(caja->text().isEmpty()); // while the calculator is open
    Teclear(QStringLiteral("30"), Qt::Key_Minus);
    Teclear(QStringLiteral("0.5"), Qt::Key_Plus);
    EXPECT_EQ(Historial().mid(2), (QStringList{QStringLiteral("-30"), QStringLiteral("=$70.00"), QStringLiteral("+0.5"),
                                               QStringLiteral("=$70.50")}));
    QTest::keyClick(calculadora->TxtNumeros, Qt::Key_Enter); // empty entry: only "Aceptar"
    EXPECT_EQ(caja->text(), QStringLiteral("70.5"));
}

TEST_F(Calculadora, KeysThatReachTheEntryAndDeleteClearsAll)
{
    calculadora->AbrirDesde(caja.get());
    QTest::keyClicks(calculadora->TxtNumeros, QStringLiteral("1a2.3.4*"));
    EXPECT_EQ(calculadora->TxtNumeros->text(), QStringLiteral("12.34"));
    QTest::keyClick(calculadora->TxtNumeros, Qt::Key_Backspace);
    QTest::keyClick(calculadora->TxtNumeros, Qt::Key_Plus);
    ASSERT_EQ(calculadora->Total, 12.3);
    QTest::keyClicks(calculadora->TxtNumeros, QStringLiteral("7"));
    QTest::keyClick(calculadora->TxtNumeros, Qt::Key_Delete);
    EXPECT_EQ(calculadora->Total, 0);
    EXPECT_TRUE(Historial().isEmpty());
    EXPECT_TRUE(calculadora->TxtNumeros->text().isEmpty());

    // Another caller kind hands nothing over.
    calculadora->AbrirDesde(caja.get(), 2);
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
    EXPECT_EQ(Historial(), (QStringList{QStringLiteral("+250"), QStringLiteral("=$250.00")}));
    EXPECT_TRUE(caja->text().isEmpty());
    EXPECT_EQ(calculadora->Total, 250);
}

namespace {
class Fotografia : public test::MostradorFixture
{
};
} // namespace

TEST_F(Fotografia, ShowsTheFileByBarcodeOrId)
{
    Producto(7, {{QStringLiteral("Nombre"), QStringLiteral("Queso")}, {QStringLiteral("CodigoDeBarras"), QStringLiteral(" 750100 ")}});
    Imagen(sesion.RutaServerMultiEmpresa + QStringLiteral("Imagenes/750100.jpg"), "JPG");
    Imagen(sesion.RutaServerMultiEmpresa + QStringLiteral("Imagenes/8.jpg"), "JPG");
    Producto(8, {{QStringLiteral("Nombre"), QStringLiteral("Leche")}});

    const struct
    {
        const char* conf;
        const char* id;
        bool imagen;
    } casos[] = {{"1", "7", true}, {"", "7", true}, {"0", "7", false}, {"0", "8", true}, {"1", "8", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.conf) + " " + caso.id);
        sesion.ConfImagenesCodBarras = QString::fromLatin1(caso.conf);
        std::unique_ptr<TFrmFotografia> foto(sales::AbrirFotografiaDeProducto(QString::fromLatin1(caso.id)));
        ASSERT_TRUE(foto);
        EXPECT_EQ(foto->Label1->isVisible(), !caso.imagen);
        EXPECT_EQ(foto->Img->pixmap().size(), caso.imagen ? QSize(40, 30) : QSize(0, 0));
    }
}
