// Cancellations by a till that dies at random moments, and by two tills on the same notes at
// once: each note is whole in the sale tables or whole in the cancelled ones, its stock, points
// and credit given back exactly once.

#include "CajaFixture.h"

#include "cashdesk/GuardadoCancelacion.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace cancelaciones_concurrentes_test {

// Shared by the parent, which lays down notes 1 to 200, and by the child, which stops after the
// last one.
constexpr int Notas = 200;
constexpr double ExistenciaInicial = 100000;
constexpr double PuntosIniciales = 100000;
constexpr int Interrupciones = 100;

// The child: cancels the notes from argument 1 on (0: the lowest one left, without end), one
// line to the parent after each: "cancelada" or "rechazada".
ZANT_CHILD_MODE(CancelarNotas)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoCancelacion guardado(1);
    const int desde = arguments.value(1).toInt();
    tellParent("listo");
    // Started from a note, the counter walks up to Notas. Started from 0, the counter's value is
    // replaced on each pass by the lowest note left.
    for (int nota = desde;; ++nota) {
        if (desde == 0) {
            // A cancelled note leaves this table, so the minimum moves on by itself, and a note
            // whose cancellation was cut short is taken up again by the next child. On an empty
            // table MIN gives null, read as 0, and the child ends.
            nota = db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT MIN(Id) FROM tbl_app_saldos")).toInt();
            if (nota == 0)
                return 0;
        } else if (nota > Notas) {
            return 0;
        }
        try {
            guardado.Cancelar(nota, QStringLiteral("Prueba"));
            tellParent("cancelada");
        } catch (const text::Refusal&) {
            // An expected answer when the other till cancelled the note first: it is reported and
            // the walk goes on. A failed save, on the other hand, ends the child with code 2.
            tellParent("rechazada");
        } catch (const core::EDocumentoNoGuardado& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
    }
}

class CancelacionesConcurrentesTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        for (int p = 1; p <= 3; ++p)
            Articulo(p, ExistenciaInicial);
        Monedero(7, QStringLiteral("MON7"), PuntosIniciales);
        for (int n = 1; n <= Notas; ++n) {
            // Notes 3, 6, ... 198 are on credit, 66 of them, so cancellations with and without a
            // credit row are mixed.
            const bool credito = n % 3 == 0;
            Nota(n, {{1, 1, 10, 1, 7}, {2, double(n % 4 + 1), 5}, {3, 1, 20, 0.5, 7}}, {{"Credito", credito ? 1 : 0}});
            if (credito)
                EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (:n, 30, 30)", {{"n", n}});
        }
    }

    // The order CancelarNotas reads: folder, first note, server. A first note of 0 means the
    // lowest one left.
    QStringList Argumentos(int desde) const { return {carpeta.path(), QString::number(desde), servidorDePrueba()}; }

    // Every note whole on one side; stock and points back exactly for the cancelled ones. The
    // number of cancelled notes.
    int RevisarCoherencia()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        }
        const int vivas = Cuantos("tbl_app_saldos");
        const int canceladas = Cuantos("tbl_app_saldoscanceladas");
        EXPECT_EQ(vivas + canceladas, Notas);
        // The sum above would also hold with one note on both sides and another on neither. This
        // rules that out.
        EXPECT_EQ(Cuantos("tbl_app_saldos AS s", "EXISTS (SELECT 1 FROM tbl_app_saldoscanceladas AS c WHERE c.Id = s.Id)"), 0);
        EXPECT_EQ(Cuantos("tbl_app_kardex"), 3 * vivas);
        EXPECT_EQ(Cuantos("Tbl_App_KardexCanceladas"), 3 * canceladas);
        EXPECT_EQ(Cuantos("Tbl_App_KardexCanceladasInv"), 3 * canceladas);
        EXPECT_EQ(Cuantos("Tbl_Web_Acciones"), canceladas) << "one cloud row each";
        EXPECT_EQ(Cuantos("Tbl_Web_Acciones", "Registro IN (SELECT Id FROM tbl_app_saldoscanceladas)"), canceladas);
        EXPECT_EQ(Cuantos("Tbl_App_Credito", "Documento IN (SELECT Id FROM tbl_app_saldoscanceladas)"), 0);
        // The credit rows of cancelled notes are gone, and those of the remaining credit notes are
        // all still there.
        EXPECT_EQ(Cuantos("Tbl_App_Credito"), Cuantos("tbl_app_saldos", "Credito = 1"));
        // Laying down the notes took nothing from the stock, so the expected figure is the initial
        // one plus the cancelled pieces. COALESCE covers the state before the first cancellation,
        // where SUM is null.
        for (int p = 1; p <= 3; ++p)
            EXPECT_DOUBLE_EQ(Existencia(p),
                             ExistenciaInicial
                                 + ValorPrincipal("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexCanceladas WHERE Codigo = :p",
                                                  {{"p", p}})
                                       .toDouble())
                << "producto " << p;
        // Each note takes back 1 + 0.5 points: with all 200 cancelled the wallet is left with
        // 100000 - 300 = 99700.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7").toDouble(),
                         PuntosIniciales - 1.5 * canceladas);
        // One movement for each of the two lines that earned points.
        EXPECT_EQ(Cuantos("tbl_app_KardexMonedero"), 2 * canceladas);
        return canceladas;
    }
};

TEST_F(CancelacionesConcurrentesTest, UnaCajaQueMuereNuncaDejaUnaCancelacionAMedias)
{
    std::mt19937 azar(2031);
    int interrumpidas = 0;
    // The rounds also end when no note is left, since a child would then finish by itself with
    // nothing to interrupt.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure() && Cuantos("tbl_app_saldos") > 0; ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "CancelarNotas", Argumentos(0));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Dies during the first cancellation or the next, at a random moment of it.
        const int lineas = 1 + int(azar() % 2);
        ASSERT_TRUE(killAfterLines(hijo, lineas, int(azar() % 8000)));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        RevisarCoherencia();
    }
    // Makes sure that at least one child was really killed and did not end by its own means.
    EXPECT_GT(interrumpidas, 0);
    EXPECT_GT(RevisarCoherencia(), 0);
}

TEST_F(CancelacionesConcurrentesTest, DosCajasCancelanLasMismasNotasUnaVezCadaUna)
{
    std::vector<std::unique_ptr<QProcess>> cajas;
    for (int c = 0; c < 2; ++c) {
        cajas.push_back(std::make_unique<QProcess>());
        // Both tills walk the same notes from 1 in the same order, which makes them meet on the
        // same ones.
        startChild(*cajas.back(), "CancelarNotas", Argumentos(1));
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    int canceladas = 0;
    int rechazadas = 0;
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString() << " (no lock error)";
        const QByteArray salida = caja->readAllStandardOutput();
        // Neither word is part of the other or of "listo", so counting them in the whole output
        // gives the number of answers.
        canceladas += int(salida.count("cancelada"));
        rechazadas += int(salida.count("rechazada"));
    }
    // Two tills by 200 notes are 400 attempts: 200 cancel and 200 are refused, however they are
    // shared out between the tills.
    EXPECT_EQ(canceladas, Notas);
    EXPECT_EQ(rechazadas, Notas) << "the other till refused each";
    EXPECT_EQ(RevisarCoherencia(), Notas);
}

} // namespace cancelaciones_concurrentes_test
} // namespace zant::test
