// "Generar Factura" on a database server whose link fails, driven through the invoicing screen
// against the loopback provider: a fault-injecting proxy stands between the code and the test
// server. The link is reset or goes silent while the notes are claimed before stamping, or while
// the stamped invoice is stored: each invoice is stamped once and stored once, the screen shows
// nothing but its list, and it goes on to the next. Only in a run on the server.
#include "TimbradoFixture.h"

#include "invoicing/screen/Facturacion.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/ServerProxy.h"
#include "support/TestEngine.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zant;
using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;
using zant::test::ServerProxy;

namespace {

class FacturacionEnServidorTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        if (!zant::test::testsOnServer())
            GTEST_SKIP() << "the proxy stands before the database server";
        proxy = std::make_unique<ServerProxy>();
    }
    void TearDown() override
    {
        pantalla.reset();
        proxy.reset();
        TimbradoFixture::TearDown();
    }

    // Ticks just this note and presses "Agregar a notas a facturar".
    void Agregar(int nota)
    {
        auto* l = Control<QListWidget>(*pantalla, "ChkNotas");
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(l->item(i)->text().startsWith(QStringLiteral("Nota: %1 ").arg(nota)) ? Qt::Checked
                                                                                                          : Qt::Unchecked);
        Control<QPushButton>(*pantalla, "BtnAgregar")->click();
    }

    std::unique_ptr<ServerProxy> proxy;
    std::unique_ptr<TFrmFacturacion> pantalla;
};

struct TFallaAlFacturar
{
    const char* nombre;
    ServerProxy::Fault falla;
    const char* enLaEscritura; // the words of the statement it strikes at; none: the claim before stamping
};

TEST_F(FacturacionEnServidorTest, CadaFacturaSeTimbraYSeGuardaUnaVezAunqueFalleElEnlace)
{
    const TFallaAlFacturar casos[] = {
        {"enlace cortado al apartar las notas", ServerProxy::Fault::Reset, nullptr},
        {"enlace mudo al apartar las notas", ServerProxy::Fault::Silence, nullptr},
        {"enlace cortado al guardar la factura", ServerProxy::Fault::Reset, "INSERT INTO Tbl_App_CFDIs"},
        {"enlace mudo al guardar la factura", ServerProxy::Fault::Silence, "INSERT INTO Tbl_App_CFDIs"},
    };
    for (int nota = 1; nota <= int(std::size(casos)); ++nota)
        Nota(nota, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
    pantalla = std::make_unique<TFrmFacturacion>();
    pantalla->Emision().Mostrar = [](zant::report::Report&) {};
    pantalla->show();
    pantalla->FormActivate();
    int nota = 0;
    for (const TFallaAlFacturar& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Agregar(++nota);
        Control<QLineEdit>(*pantalla, "txtnocliente")->setText(QStringLiteral("1"));
        pantalla->BuscaCliente();
        DialogScript guion;
        if (caso.enLaEscritura)
            proxy->strikeAt(caso.falla, caso.enLaEscritura);
        else
            proxy->strike(caso.falla, ServerProxy::When::InsideNextTransaction);
        Control<QPushButton>(*pantalla, "Button1")->click();
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion.shownTexts(), QStringList()) << "a stored invoice is reported as stored";
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), nota) << "stored once";
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI"), nota);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0) << "no note left claimed";
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura <> '0'"), nota) << "its note marked";
        EXPECT_EQ(fake.emitidos().size(), nota) << "stamped once";
        EXPECT_TRUE(Control<QListWidget>(*pantalla, "LstNotas")->count() == 0) << "the screen went on";
        const QString numero = QStringLiteral("Factura: %1 ").arg(41 + nota);
        EXPECT_TRUE(Control<QListWidget>(*pantalla, "LstFacturas")->findItems(numero, Qt::MatchStartsWith).size() == 1)
            << "listed under its own number";
        EXPECT_FALSE(pantalla->Facturando);
    }
}

} // namespace
