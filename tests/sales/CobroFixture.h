#pragma once

// The payment panel's fixture: a cashier with the rights to charge, two products to scan, the
// dialog script, and (CobroConTerminalTest) the card terminal's connector on loopback.

#include "ProductosFixture.h"

#include "cards/LogEVO.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeConectorEVO.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

// A cashier who may charge in cash, cards, cheques and transfers, at every level, from the
// principal warehouse.
const QList<int> CajeroQueCobra{91, 98, 99, 100, 101, 102, 103, 104, 187, 196, 197, 222, 244, 265, 286, 307};

class CobroTest : public zant::test::ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        AbrirEstacion();
        Ajuste("CarpetaLogEVO", carpeta.path());
        sesion.ConfIVA = 16;
        sesion.ConfTipoCambio = 20;
        sesion.ConfUsuario = 1;
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        for (int m : CajeroQueCobra)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        // 134.56 and 11.60 with IVA: 146.16 together.
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 116}, {"Existencia", 50}, {"CodigoDeBarras", "7501"}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"CodigoDeBarras", "7503"}});
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Credito, LimiteCredito) VALUES (8, 'Abarrotes Lupita', 1, 100)");
        guion = std::make_unique<DialogScript>();
    }

    void TearDown() override
    {
        guion.reset();
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    // The workstation's settings on the main database, as a stand-alone till keeps them.
    virtual void AbrirEstacion()
    {
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
    }

    void Ajuste(const QString& nombre, const QString& valor)
    {
        sesion.Configuracion->GuardarConf(nombre, valor, TTipoConfiguracion::ZTLocal);
    }

    // The screen with two products scanned and the payment panel open.
    std::unique_ptr<TFrmVentas> VentaEnElPanel(const QString& cliente = {})
    {
        auto v = std::make_unique<TFrmVentas>();
        v->resize(1366, 768);
        v->show();
        QStringList codigos{QStringLiteral("7501"), QStringLiteral("7503")};
        if (!cliente.isEmpty())
            codigos << cliente;
        codigos << QString(); // Enter on the empty code box: "Aceptar"
        for (const QString& codigo : codigos) {
            auto* caja = Control<QLineEdit>(*v, "TxtCodigo");
            caja->setText(codigo);
            QTest::keyClick(caja, Qt::Key_Return);
        }
        EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
        return v;
    }

    // Types into the amount box as a cashier does: digits, then a kind's letter.
    static void Teclear(TFrmVentas& v, const QString& teclas) { QTest::keyClicks(Control<QLineEdit>(v, "TxtCantidadCobro"), teclas); }

    static QStringList Lista(const TFrmVentas& v)
    {
        QStringList entradas;
        const QTreeWidget* lista = Control<QTreeWidget>(v, "LstPagos");
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            entradas << lista->topLevelItem(i)->text(0) + QLatin1Char(' ') + lista->topLevelItem(i)->text(1);
        return entradas;
    }

    int Notas() { return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(); }
    QVariant DeLaNota(const char* columna)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_saldos ORDER BY Id DESC LIMIT 1").arg(QLatin1String(columna)));
    }

    // The log's messages without their time stamps.
    QStringList Log()
    {
        QFile f(cards::RutaLogEVO());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList mensajes;
        for (const QString& linea : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            mensajes << linea.mid(linea.indexOf(QStringLiteral(" - ")) + 3);
        return mensajes;
    }

    std::unique_ptr<DialogScript> guion;
};

// The card terminal's connector on loopback, as the workstation's settings point at it.
class CobroConTerminalTest : public CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        ASSERT_TRUE(evo.start());
        Ajuste("EVO", "1");
        Ajuste("EVOSocketIP", "127.0.0.1");
        Ajuste("EVOSocketPort", QString::number(evo.port()));
        Ajuste("EVOPOSTimeOut", "1");
    }

    std::unique_ptr<TFrmVentas> VentaConTerminal()
    {
        auto v = VentaEnElPanel();
        v->Tarjetas().Cobro().setPasoConector(50, 100);
        return v;
    }

    int CargosEnviados() const
    {
        int cargos = 0;
        for (const QByteArray& trama : evo.frames())
            cargos += trama.contains("dcs_form=T060S000") ? 1 : 0;
        return cargos;
    }

    zant::test::FakeConectorEVO evo;
};

} // namespace
