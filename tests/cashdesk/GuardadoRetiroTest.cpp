// Cash withdrawals: the row, the running cash, the expense movement and the voucher.

#include "CajaFixture.h"

#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoRetiro.h"
#include "core/ImpresionDeDocumentos.h"
#include "platform/devices/Printing.h"
#include "platform/text/Refusal.h"
#include "support/DialogScript.h"

#include <QScopeGuard>
#include <QTemporaryDir>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// Saves withdrawals through GuardadoRetiro and checks the withdrawal row, the cashier's running
// cash and the expense movement, then prints the voucher from the saved id. The constructor takes
// the user, the exchange rate and the setting that decides whether an expense is recorded. SetUp
// adds finance category 4, which the withdrawals name as their reason and whose name the voucher
// prints.
class GuardadoRetiroTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Pago a proveedor')");
    }
};

TEST_F(GuardadoRetiroTest, DolaresAlTipoDeCambioConSuEgreso)
{
    EnPrincipal("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (3, 2000)");
    // 100 dollars at 17.5 are stored as 1750 pesos, and the same 1750 comes off the running cash:
    // 2000 - 1750 = 250.
    const int id = GuardadoRetiro(3, 17.5, QStringLiteral("1")).Guardar({100, true, QStringLiteral("Ana"), 4});
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_KardexRetiros WHERE Id = :id", {{"id", id}}).toDouble(), 1750);
    EXPECT_EQ(Cuantos("tbl_app_KardexRetiros", "Responsable = 'Ana' AND Motivo = 4 AND Usuario = 3 AND Corte = 0"), 1);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado").toDouble(), 250);
    // The expense is a negative amount and carries the date of the withdrawal row, so the two
    // records can be matched.
    EXPECT_EQ(Cuantos("tbl_app_movimientosfinanzas",
                      "Titulo = 'Retiro de Efectivo en Caja' AND Categoria = 4 AND Tipo = 1 AND Cantidad = -1750 AND "
                      "SubTotal = 0 AND IVA = 0 AND Descripcion = 'Retiro de Efectivo en Caja - Responsable: Ana' AND "
                      "Fecha = (SELECT Fecha FROM tbl_app_KardexRetiros)"),
              1);
    EXPECT_EQ(Cuantos("tbl_app_bancos") + Cuantos("tbl_hist_bancos"), 0) << "no bank movement";
}

TEST_F(GuardadoRetiroTest, SinEgresoNiEfectivoAcumulado)
{
    // Of the settings tried in these tests, only "1" records an expense. The withdrawal row is
    // saved with each of them.
    for (const char* ajuste : {"0", "", "2"})
        GuardadoRetiro(3, 17.5, QString::fromLatin1(ajuste)).Guardar({10, false, QStringLiteral("Ana"), 4});
    EXPECT_EQ(Cuantos("tbl_app_KardexRetiros"), 3);
    EXPECT_EQ(Cuantos("tbl_app_movimientosfinanzas"), 0);
    // The running cash is only updated, never inserted, by a withdrawal.
    EXPECT_EQ(Cuantos("tbl_tmp_efectivoacumulado"), 0) << "a cashier without a running-cash row gets none";
}

TEST_F(GuardadoRetiroTest, LosRechazosNoGuardanNada)
{
    // Zero and negative amounts, a responsible person made only of spaces, and reason 0, which
    // stands for none chosen.
    const struct
    {
        TRetiro retiro;
        const char* mensaje;
    } casos[] = {{{0, false, QStringLiteral("Ana"), 4}, "La cantidad a retirar debe ser mayor a 0, gracias!"},
                 {{-5, false, QStringLiteral("Ana"), 4}, MensajeRetiroSinCantidad},
                 {{5, false, QStringLiteral("  "), 4}, MensajeRetiroIncompleto},
                 {{5, false, QStringLiteral("Ana"), 0}, MensajeRetiroIncompleto}};
    for (const auto& caso : casos) {
        try {
            // The setting is "1", so a refusal that came too late would also show up as an expense
            // movement.
            GuardadoRetiro(3, 17.5, QStringLiteral("1")).Guardar(caso.retiro);
            ADD_FAILURE() << "guardado";
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(caso.mensaje));
        }
    }
    EXPECT_EQ(Cuantos("tbl_app_KardexRetiros") + Cuantos("tbl_app_movimientosfinanzas"), 0);
}

TEST_F(GuardadoRetiroTest, ElComprobanteSegunSuModo)
{
    // Not in dollars, so the 17.5 is ignored and the voucher shows $250.00.
    const int id = GuardadoRetiro(3, 17.5, QStringLiteral("0")).Guardar({250, false, QStringLiteral("Ana"), 4});
    sesion.ConfImpRetiro = 1;
    sesion.ConfCImpRetiro = 3;
    // ConfHImpRetiro is the mode: 0 prints nothing, 2 previews and 1 prints. ConfCImpRetiro, the
    // number of copies, stays at 3 throughout.
    sesion.ConfHImpRetiro = 0;
    ImprimirRetiro(id);
    EXPECT_TRUE(previsualizados.isEmpty()) << "mode 0 prints nothing";

    sesion.ConfHImpRetiro = 2;
    ImprimirRetiro(id);
    // The three copies apply to printing only, so the preview opens a single time.
    ASSERT_EQ(previsualizados, QStringList{QStringLiteral("RetiroEfectivoMini.fr3")}) << "previewed once";
    EXPECT_TRUE(textosPrevisualizados.first().contains(QStringLiteral("Pago a proveedor")));
    EXPECT_TRUE(textosPrevisualizados.first().contains(QStringLiteral("$250.00")));

    // Three printed copies: the next-copy message between them.
    QTemporaryDir captura;
    // Print jobs are captured in the temporary folder and can be counted without a printer.
    devices::setPrintCaptureFolder(captura.path());
    // The guard runs even if a check leaves the test early, so later tests do not inherit the
    // capture. It is declared after the folder and is therefore undone before the folder is
    // deleted.
    const auto sinCaptura = qScopeGuard([] {
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
    });
    sesion.ConfHImpRetiro = 1;
    sesion.ConfImpRetiro = 2;
    {
        // The script must be in place before the call, because each message blocks until it is
        // answered. Three copies have two gaps, hence two messages.
        test::DialogScript guion;
        guion.expectMessage(QString::fromUtf8(core::SiguienteCopia));
        guion.expectMessage(QString::fromUtf8(core::SiguienteCopia));
        ImprimirRetiro(id);
    }
    EXPECT_EQ(devices::capturedJobs().size(), 3u);
}

} // namespace
