// The cash cut against other tills: a till killed while it closes shifts never leaves a shift
// half closed, nor its running cash cleared before its counted row; a shift closed while another
// till keeps selling loses and doubles nothing; two tills closing one shift close it once.

#include "CajaFixture.h"

#include "cashdesk/DatosDelCorte.h"
#include "cashdesk/GuardadoApartados.h"
#include "cashdesk/GuardadoCorte.h"
#include "cashdesk/GuardadoRetiro.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "sales/GuardadoApartado.h"
#include "sales/GuardadoVenta.h"
#include "sales/VentaEnCurso.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QDateTime>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>

namespace zant::test {
namespace {

// CerrarTurnos looks at users from this one up, so the prepared shifts belong to users 10 to 69.
constexpr int PrimerCajero = 10;
constexpr int Turnos = 60;
// Sale i is of 10 * i, so the sixty add up to 10 * 60 * 61 / 2 = 18300.
constexpr int VueltasDeVenta = 60;

// The parameters of a cut by shift. `renglon` is the counted row just saved, whose amounts the cut
// compares with its sums.
cashdesk::TParametrosCorte Turno(int usuario, int renglon)
{
    cashdesk::TParametrosCorte p;
    p.Usuario = usuario;
    p.Fecha = QDate::currentDate();
    p.PorTurno = true;
    p.RenglonContado = renglon;
    return p;
}

// What the cut window does without its ticket: the counted row, the statements, the closing, the
// running cash, with `pausaMs` between the ticket and the Yes. The shift's total1 when it closed.
std::optional<double> CortarTurno(int usuario, int pausaMs = 0)
{
    const cashdesk::GuardadoCorte corte(usuario, QDateTime::currentDateTime());
    // The amounts are fund, cash, cards, cheques and dollars, followed by the exchange rate. The
    // row has to be written before the running cash is cleared below, as a till that dies in
    // between must leave the count behind.
    const int renglon = corte.GuardarConteo({0, 100, 0, 0, 0}, 18.5);
    cashdesk::TDatosDelCorte datos(Turno(usuario, renglon));
    datos.Abrir();
    if (pausaMs > 0)
        QThread::msleep(pausaMs);
    // Huella stands for the rows that Abrir read. If the shift has changed since then, Cerrar
    // closes nothing and returns false.
    const bool cerrado = corte.Cerrar(datos.Huella());
    // Done whether or not the shift was closed, as the window does.
    corte.LimpiarEfectivoAcumulado();
    if (!cerrado)
        return std::nullopt;
    // The total as it was read by Abrir. It matches what was closed because Cerrar accepted the
    // same fingerprint.
    return datos.Sumas().total1;
}

// The child: closes the prepared shifts from the lowest user with open notes, one line after each.
ZANT_CHILD_MODE(CerrarTurnos)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    tellParent("listo");
    for (;;) {
        // A closed shift has no open notes and drops out of the query, so each pass finds the next
        // user. A shift that a killed child left open is found again by the following one.
        const int usuario = db::scalar(core::Conexion(core::CnnPrincipal),
                                       QStringLiteral("SELECT COALESCE(MIN(Usuario), 0) FROM tbl_app_saldos WHERE Corte = 0 "
                                                      "AND Usuario >= :primero"),
                                       {{QStringLiteral("primero"), PrimerCajero}})
                                .toInt();
        if (usuario == 0)
            return 0;
        try {
            // Nothing else writes to these shifts while the child runs, so a closing refused for
            // new movements is a failure here, with its own exit code.
            if (!CortarTurno(usuario))
                return 3;
        } catch (const core::EDocumentoNoGuardado& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
        tellParent("cerrado");
    }
}

// The child: user 3 sells, withdraws and pays a layaway, VueltasDeVenta times.
ZANT_CHILD_MODE(VenderEnElTurno)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    // Far above the 18300 that the sales bring in, so that a cash limit does not get in the way.
    estacion.sesion.ConfLimiteEfectivo = 1e12;
    const sales::GuardadoVenta venta(3);
    const cashdesk::GuardadoRetiro retiro(3, 18.5, QStringLiteral("0"));
    const cashdesk::GuardadoApartados apartados(3, false);
    tellParent("listo");
    try {
        for (int i = 1; i <= VueltasDeVenta; ++i) {
            // Each sale has a different total, from 10 to 600, so losing one or counting another
            // twice changes the sum.
            sales::TVenta v;
            v.Lineas.append({QStringLiteral("1"), QStringLiteral("Producto 1"), double(i), 10, 0, 0});
            v.Total = 10.0 * i;
            v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
            venta.Guardar(v);
            retiro.Guardar({double(i), false, QStringLiteral("Luis"), 4});
            // Layaway 1 has to exist already: the test creates it before it starts this child.
            apartados.Abonar(1, 1, cashdesk::TFormaDeAbono::Efectivo);
            // A moment between customers: some cuts find the shift quiet, others not.
            QThread::msleep(i % 2 ? 5 : 40);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

// The child: counts and reads user 3's shift, says "leido", closes it when the parent says so and
// answers "cerrado" or "cambiado".
ZANT_CHILD_MODE(CerrarAlMismoTiempo)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoCorte corte(3, QDateTime::currentDateTime());
    // The count and the reading are done before the parent is answered, so both tills hold the
    // same picture of the shift when they are told to close.
    cashdesk::TDatosDelCorte datos(Turno(3, corte.GuardarConteo({0, 100, 0, 0, 0}, 18.5)));
    datos.Abrir();
    tellParent("leido");
    std::string orden;
    // Waits for the parent's line. This is what holds one till back until the other has read too.
    std::getline(std::cin, orden);
    tellParent(corte.Cerrar(datos.Huella()) ? "cerrado" : "cambiado");
    return 0;
}

class CorteConcurrenteTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        // The seller takes 1 + 2 + ... + 60 = 1830 pieces, far below this stock.
        Articulo(1, 1e9);
        // Category 4 is the reason given by the withdrawals of this file.
        EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Gastos')");
    }

    // One row of the shift in each of the seven tables besides the counted amounts, and the
    // user's running cash.
    void TurnoPreparado(int usuario, int nota)
    {
        const QString ahora = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The note number also serves as the Id of the layaway payment and as the reference of the
        // credit rows, so each prepared shift needs its own.
        const QVariantMap v{{"u", usuario}, {"n", nota}, {"f", ahora}};
        EnPrincipal("INSERT INTO tbl_app_saldos (Id, Total, EfectivoPagado, Fecha, Tipo, Usuario) VALUES (:n, 10, 10, :f, "
                    "'Venta', :u)",
                    v);
        EnPrincipal("INSERT INTO tbl_app_kardex (Saldo, Codigo, Cantidad, Total, Fecha, Usuario) VALUES (:n, 1, 1, 10, :f, :u)", v);
        EnPrincipal("INSERT INTO tbl_app_KardexRetiros (Fecha, Cantidad, Motivo, Usuario) VALUES (:f, 1, 4, :u)",
                    {{"f", ahora}, {"u", usuario}});
        EnPrincipal("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, Fecha, Usuario) VALUES (0, :n, 5, :f, :u)", v);
        EnPrincipal("INSERT INTO tbl_app_kardexcredito (Credito, Cantidad, Fecha, Efectivo, Usuario) VALUES (:n, 2, :f, 2, :u)", v);
        // The offset keeps the cancelled note's Id apart from those of the live notes.
        EnPrincipal("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Fecha, FechaCancelacion, Usuario) VALUES "
                    "(:n + 100000, 3, :f, :f, :u)",
                    v);
        EnPrincipal("INSERT INTO tbl_app_saldospagosapartados (Id, Apartado, Fecha, Total, Efectivo, Usuario) VALUES "
                    "(:n, 1, :f, 4, 4, :u)",
                    v);
        EnPrincipal("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (:u, 10)", {{"u", usuario}});
    }

    // Counts the open rows over the seven tables that TurnoPreparado fills with one row each: 7 is
    // a shift fully open, 0 fully closed, and a number in between one half closed. `conContados`
    // adds the counted amounts.
    int Abiertos(int usuario, bool conContados = false)
    {
        int n = 0;
        for (const char* t : {"tbl_app_saldos", "tbl_app_kardex", "tbl_app_KardexRetiros", "Tbl_App_Credito",
                              "tbl_app_kardexcredito", "tbl_app_saldoscanceladas", "tbl_app_saldospagosapartados"})
            n += Cuantos(QString::fromLatin1(t), "Usuario = :u AND Corte = 0", {{"u", usuario}});
        if (conContados)
            n += Cuantos("tbl_app_cortedecaja", "Usuario = :u AND Corte = 0", {{"u", usuario}});
        return n;
    }

    double Suma(const char* tabla, const char* columna, const char* condicion)
    {
        return ValorPrincipal(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE Usuario = 3 AND %3")
                                  .arg(QLatin1String(columna), QLatin1String(tabla), QLatin1String(condicion)))
            .toDouble();
    }
};

TEST_F(CorteConcurrenteTest, UnaCajaQueMuereNuncaDejaUnTurnoAMedias)
{
    for (int u = 0; u < Turnos; ++u)
        TurnoPreparado(PrimerCajero + u, 1 + u);
    // Checks all the prepared shifts and returns how many are closed. The loop below calls it
    // before each round, so the state left by each kill is looked at before another child touches
    // it.
    const auto revisar = [&] {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        }
        int cerrados = 0;
        for (int u = PrimerCajero; u < PrimerCajero + Turnos; ++u) {
            const int abiertos = Abiertos(u);
            EXPECT_TRUE(abiertos == 0 || abiertos == 7) << "user " << u << ": " << abiertos << " rows open";
            // A shift taken up again after a kill reuses its counted row for the day, so there is
            // still one and not one for each attempt.
            const int contados = Cuantos("tbl_app_cortedecaja", "Usuario = :u", {{"u", u}});
            if (abiertos == 0) {
                ++cerrados;
                EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Usuario = :u AND Corte = 1", {{"u", u}}), 1) << u;
            }
            // Missing running cash proves that the child got past the last step of CortarTurno, so
            // the counted row, its first step, has to be there.
            if (Cuantos("tbl_tmp_efectivoacumulado", "Usuario = :u", {{"u", u}}) == 0) {
                EXPECT_EQ(contados, 1) << "user " << u << ": the running cash went before the counted row";
            }
        }
        return cerrados;
    };
    std::mt19937 azar(8112);
    for (int ronda = 1; ronda <= 100 && !HasFailure() && revisar() < Turnos; ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "CerrarTurnos", {carpeta.path(), QString(), servidorDePrueba()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Past "listo" and a shift or none, then anywhere in the next one.
        const int lineas = 1 + int(azar() % 2);
        // The second draw, from 0 to 7999, spreads the kills over the steps of the cut.
        ASSERT_TRUE(killAfterLines(hijo, lineas, int(azar() % 8000)));
    }
    EXPECT_GT(revisar(), 0);
}

TEST_F(CorteConcurrenteTest, UnTurnoSeCierraMientrasOtraCajaSigueVendiendo)
{
    sales::TVentaEnCurso apartado;
    sales::TClienteVenta cliente;
    cliente.Id = 5;
    apartado.PonerCliente(cliente);
    // At 100000 with 10 paid, the sixty small payments of the seller do not come near to settling
    // it.
    apartado.AgregarLinea({QStringLiteral("0"), QStringLiteral("Mueble"), 1, 100000, 0});
    EXPECT_FALSE(apartado.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("10")));
    // Created by user 1, so it adds nothing to user 3's sums. The number must be 1, as the seller
    // pays that one.
    ASSERT_EQ(sales::GuardadoApartado(1, false).Nuevo(apartado, {}), 1);

    QProcess caja;
    startChild(caja, "VenderEnElTurno", {carpeta.path(), QString(), servidorDePrueba()});
    ASSERT_TRUE(caja.waitForStarted(10000));
    // Waits for the seller's first output, so the cuts start when it is ready to sell.
    ASSERT_TRUE(caja.waitForReadyRead(30000));
    double contado = 0;
    int cerrados = 0;
    while (caja.state() != QProcess::NotRunning) {
        // A refused cut adds nothing: its sales stay open and are counted by a later one. The 15
        // ms between reading and closing give the seller time to get in between.
        if (const std::optional<double> total = CortarTurno(3, 15)) {
            contado += *total;
            ++cerrados;
        }
        // There is no event loop here, so this short wait is also what lets QProcess notice that
        // the child has ended.
        caja.waitForFinished(1);
    }
    EXPECT_EQ(caja.exitCode(), 0) << caja.readAllStandardError().toStdString();
    // With the seller gone, one last cut takes what was sold after the last successful one.
    if (const std::optional<double> total = CortarTurno(3)) {
        contado += *total;
        ++cerrados;
    }
    // More than the final cut alone, so at least one shift was closed while the seller's process
    // was still being watched as running.
    EXPECT_GT(cerrados, 1);
    const double vendido = 10.0 * VueltasDeVenta * (VueltasDeVenta + 1) / 2;
    EXPECT_DOUBLE_EQ(Suma("tbl_app_saldos", "Total", "1 = 1"), vendido);
    // `contado` adds the totals the cuts read, not what the table says, so a sale closed without
    // being counted, or counted twice, breaks the equality with 18300.
    EXPECT_DOUBLE_EQ(contado + Suma("tbl_app_saldos", "Total", "Corte = 0"), vendido)
        << "every sale counted by exactly one closed cut, or still open";
    EXPECT_EQ(Abiertos(3), 0);
}

TEST_F(CorteConcurrenteTest, DosCajasCierranElMismoTurnoUnaVez)
{
    TurnoPreparado(3, 1);
    // A second open shift, there to show that the closing does not reach another user's rows.
    TurnoPreparado(4, 2);
    QProcess a, b;
    for (QProcess* caja : {&a, &b}) {
        startChild(*caja, "CerrarAlMismoTiempo", {carpeta.path(), QString(), servidorDePrueba()});
        ASSERT_TRUE(caja->waitForStarted(10000));
    }
    for (QProcess* caja : {&a, &b}) {
        // Data may arrive in pieces, so it waits until there is a whole line.
        while (!caja->canReadLine())
            ASSERT_TRUE(caja->waitForReadyRead(30000)) << caja->readAllStandardError().toStdString();
        EXPECT_EQ(caja->readLine().trimmed(), QByteArray("leido"));
    }
    // Sent when both have answered "leido": from here on the two race to close a shift that they
    // read in the same state.
    for (QProcess* caja : {&a, &b})
        caja->write("cerrar\n");
    QByteArray respuestas;
    for (QProcess* caja : {&a, &b}) {
        ASSERT_TRUE(caja->waitForFinished(30000));
        respuestas += caja->readAllStandardOutput();
    }
    // The first to close changes the rows, so the second finds that its fingerprint no longer
    // matches and answers "cambiado".
    EXPECT_EQ(respuestas.count("cerrado"), 1) << respuestas.toStdString();
    EXPECT_EQ(respuestas.count("cambiado"), 1);
    EXPECT_EQ(Abiertos(3, true), 0);
    EXPECT_EQ(Abiertos(4), 7) << "the other user's shift stays open";
    // Both tills counted the same user on the same day, which leaves one row and not two.
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja"), 1);
}

} // namespace
} // namespace zant::test
