// The cash cut: the counted row, the statements of a shift and of a day, the totals and
// differences, the ticket, the closing and the running cash; and its window driven as a cashier.

#include "CajaFixture.h"

#include "cashdesk/CorteDeCaja.h"
#include "cashdesk/GuardadoApartados.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/GuardadoCorte.h"
#include "cashdesk/GuardadoDevolucion.h"
#include "cashdesk/GuardadoRetiro.h"
#include "cashdesk/ImpresionCorte.h"
#include "cashdesk/MovimientosDeCorteCerrado.h"
#include "cashdesk/ReglasCorte.h"
#include "core/ImpresionDeDocumentos.h"
#include "platform/devices/Printing.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace zant;
using namespace zant::cashdesk;
using zant::test::Control;
using zant::test::DialogScript;

namespace zant::test {

// A shift's rows for a user as their writers leave them; `corte` 1 writes them closed.
class CorteFixture : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        // Two cashiers besides the session's user 1, so that sums by user can be told from sums of
        // everybody.
        EnPrincipal("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (3, 'Ana', 'ana'), (4, 'Beto', 'beto')");
        EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Pago a proveedor')");
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (7, 'Cliente Siete')");
        sesion.ConfImpCorte = 1;
        // One copy, and so one closing question for each cut by shift.
        sesion.ConfCImpCorte = 1;
        // Mode 2 previews the ticket, which leaves its text in textosPrevisualizados. Mode 1
        // prints it and mode 0 shows nothing.
        sesion.ConfHImpCorte = 2;
    }

    // `dias` moves the date: -1 gives yesterday at this hour, outside a cut of today.
    static QString Ahora(int dias = 0)
    {
        return QDateTime::currentDateTime().addDays(dias).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // A sale note with one line of `total` at 16% IVA.
    void Venta(int id, int usuario, double total, const QVariantMap& columnas = {}, int corte = 0, int dias = 0)
    {
        QVariantMap c{{"Usuario", usuario}, {"Corte", corte}, {"Fecha", Ahora(dias)}};
        // insert replaces an existing key, so the caller's columns win over the user, cut and date
        // set above.
        for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
            c.insert(it.key(), it.value());
        Nota(id, {{1, 1, total}}, c);
        // The cut closes lines as well as headers, so the line gets the header's user, cut and
        // date. The date is taken from `c`, not asked for again, so that it is the same one even
        // if the caller gave another.
        EnPrincipal("UPDATE tbl_app_kardex SET Usuario = :u, Corte = :c, Fecha = :f WHERE Saldo = :n",
                    {{"u", usuario}, {"c", corte}, {"f", c.value("Fecha")}, {"n", id}});
    }
    void Retiro(int usuario, double cantidad, int corte = 0, int dias = 0)
    {
        EnPrincipal("INSERT INTO tbl_app_KardexRetiros (Fecha, Cantidad, Responsable, Motivo, Usuario, Corte) VALUES "
                    "(:f, :q, 'Luis', 4, :u, :c)",
                    {{"f", Ahora(dias)}, {"q", cantidad}, {"u", usuario}, {"c", corte}});
    }
    void Credito(int usuario, double cantidad, int nota, int corte = 0)
    {
        // The balance equals the amount: a credit on which nothing has been paid.
        EnPrincipal("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo, Fecha, Pagado, Status, Usuario, "
                    "Corte) VALUES (7, :n, :q, :q, :f, 0, 'Sin Pago', :u, :c)",
                    {{"n", nota}, {"q", cantidad}, {"f", Ahora()}, {"u", usuario}, {"c", corte}});
    }
    void PagoCredito(int usuario, double efectivo, double tarjeta, double cheque, int corte = 0)
    {
        // The amount is the sum of the three forms of payment, as in PagoApartado with its four.
        EnPrincipal("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, Cantidad, Fecha, Efectivo, "
                    "Tarjeta, Cheque, Usuario, Corte) VALUES (1, 1, 2, 7, :t, :f, :e, :ta, :ch, :u, :c)",
                    {{"t", efectivo + tarjeta + cheque}, {"f", Ahora()}, {"e", efectivo}, {"ta", tarjeta},
                     {"ch", cheque}, {"u", usuario}, {"c", corte}});
    }
    void PagoApartado(int id, int usuario, double efectivo, double tarjeta, double cheque, double transferencia,
                      int cancelado = 0, int corte = 0)
    {
        EnPrincipal("INSERT INTO tbl_app_saldospagosapartados (Id, Apartado, Cliente, Fecha, Total, Efectivo, Tarjeta, "
                    "Cheque, Transferencia, Usuario, Cancelado, Corte) VALUES (:id, 1, 7, :f, :t, :e, :ta, :ch, :tr, :u, "
                    ":x, :c)",
                    {{"id", id}, {"f", Ahora()}, {"t", efectivo + tarjeta + cheque + transferencia}, {"e", efectivo},
                     {"ta", tarjeta}, {"ch", cheque}, {"tr", transferencia}, {"u", usuario}, {"x", cancelado},
                     {"c", corte}});
    }
    void EfectivoAcumulado(int usuario, double cantidad)
    {
        EnPrincipal("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (:u, :q)",
                    {{"u", usuario}, {"q", cantidad}});
    }

    // The worked shift of user 3, with other users' rows and a closed shift around it.
    void TurnoDeAna()
    {
        // The forms of payment add up to the total: 1000 + 300 + 200 + 50 = 1550.
        Venta(1, 3, 1550, {{"EfectivoPagado", 1000}, {"Tarjeta", 300}, {"Cheque", 200}, {"Monedero", 50}});
        // Nota would write the whole 400 as cash, so both cash columns are set to 0 for a sale on
        // credit.
        Venta(2, 3, 400, {{"EfectivoPagado", 0}, {"Efectivo", 0}, {"Credito", 1}});
        Credito(3, 400, 2);
        Retiro(3, 250);
        PagoCredito(3, 100, 0, 0);
        PagoCredito(3, 0, 50, 0);
        PagoApartado(1, 3, 80, 20, 10, 5);
        // A cancelled payment: its 70 must not appear in the expected cash.
        PagoApartado(2, 3, 70, 0, 0, 0, 1);
        // Another cashier's shift and Ana's shift closed yesterday: in none of her sums.
        Venta(3, 4, 999, {{"EfectivoPagado", 999}});
        Retiro(4, 11);
        Venta(4, 3, 777, {{"EfectivoPagado", 777}}, 1, -1);
        Retiro(3, 33, 1, -1);
        // The 1000 in cash of note 1 less the 250 withdrawn.
        EfectivoAcumulado(3, 750);
        EfectivoAcumulado(4, 999);
    }

    // A cut by shift takes the user's open rows. Tests that want a cut of the day set PorTurno to
    // false on the result, and pass 0 where there is no counted row to point to.
    TParametrosCorte Turno(int usuario, int renglon)
    {
        TParametrosCorte p;
        p.Usuario = usuario;
        p.Fecha = QDate::currentDate();
        p.PorTurno = true;
        p.RenglonContado = renglon;
        p.Cajero = QStringLiteral("Ana");
        return p;
    }

    // Counts the open rows over eight tables, the counted amounts among them, so 0 means that
    // nothing of the user's shift was left behind.
    int Abiertos(int usuario)
    {
        int n = 0;
        for (const char* t : {"tbl_app_saldos", "tbl_app_kardex", "tbl_app_cortedecaja", "tbl_app_KardexRetiros",
                              "Tbl_App_Credito", "tbl_app_kardexcredito", "tbl_app_saldoscanceladas",
                              "tbl_app_saldospagosapartados"})
            n += Cuantos(QString::fromLatin1(t), "Usuario = :u AND Corte = 0", {{"u", usuario}});
        return n;
    }
};

} // namespace zant::test

namespace {

class CorteDeCajaTest : public test::CorteFixture
{
};

TEST_F(CorteDeCajaTest, ElTurnoTrabajadoCuadraYSeCierra)
{
    TurnoDeAna();
    const GuardadoCorte corte(3, QDateTime::currentDateTime());
    // Saves the opening fund before anything is counted. The -1 in the other amounts marks the row
    // as having a fund and no count yet.
    corte.GuardarFondo(500);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Efectivo = -1 AND Tarjeta = -1 AND Cheques = -1 AND Dolares = -1 AND "
                                             "TipoDeCambio = -1 AND SaldoInicial = 500"),
              1);
    // Fund 500, cash 1245, cards 370, cheques 215 and 10 dollars at 18.5. It fills the row that
    // the fund created.
    const int renglon = corte.GuardarConteo({500, 1245, 370, 215, 10}, 18.5);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja"), 1) << "the fund's row is the one counted";

    // Raised beforehand so that the check further down can show that closing the cut lowers it.
    sesion.cortecaja = true;
    TResultadoCorte r;
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Deseas cerrar este corte?")).answer(ui::DialogResult::Yes);
        r = ImprimirCorte(Turno(3, renglon));
    }
    // Cash sale less withdrawal, plus credit payment, fund and layaway payment: 1430. The
    // cancelled 70 is not in it.
    EXPECT_DOUBLE_EQ(r.Totales.totalefectivo, 1000 - 250 + 100 + 500 + 80);
    // 300 of the note, 50 of the credit payment and 20 of the layaway.
    EXPECT_DOUBLE_EQ(r.Totales.totaltarjetas, 370);
    // 200 of the note and 10 of the layaway in cheques, plus the layaway's transfer of 5, which is
    // added here.
    EXPECT_DOUBLE_EQ(r.Totales.totalcheques, 215);
    // Counted 1245 + 10 * 18.5 = 1430, the same as expected.
    EXPECT_NEAR(r.Totales.difefectivo, 0, 1e-9) << "the 10 dollars add 185 at the saved rate";
    EXPECT_NEAR(r.Totales.diftarjetas, 0, 1e-9);
    EXPECT_NEAR(r.Totales.difcheques, 0, 1e-9);
    EXPECT_DOUBLE_EQ(r.Sumas.monedero1, 50);
    EXPECT_DOUBLE_EQ(r.Sumas.totalcreditos, 400);
    EXPECT_DOUBLE_EQ(r.Sumas.total1, 1950) << "every open header, the credit sale too";
    EXPECT_TRUE(r.Cerrado);
    EXPECT_FALSE(sesion.cortecaja);
    EXPECT_EQ(Abiertos(3), 0);
    EXPECT_EQ(Abiertos(4), 3) << "the other cashier's note, line and withdrawal stay open";

    ASSERT_EQ(previsualizados, QStringList{QStringLiteral("CorteDeCajaMini.fr3")});
    const QString& ticket = textosPrevisualizados.first();
    // The sales total, the expected cash, the withdrawal, the credit and the points, as formatted
    // on the ticket. The notes go from 1 to 2 because 3 is another cashier's and 4 was closed
    // yesterday.
    for (const char* texto : {"Cajero: Ana", "$1,950.00", "$1,430.00", "$250.00", "$400.00", "$50.00", "Pago a proveedor",
                              "(Tipo de Cambio: 18.50)", "Notas de la: 1 a la 2", "16.00%"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(texto))) << texto << "\n" << ticket.toStdString();

    // The same day counted again with 1200 in cash: the closed row opens again; by date nothing
    // is asked nor closed, and the shortage shows.
    corte.GuardarConteo({500, 1200, 370, 215, 10}, 18.5);
    TParametrosCorte dia = Turno(3, 0);
    // A cut by date takes the rows of the day, open or closed, so it finds again what the shift's
    // cut has just closed.
    dia.PorTurno = false;
    const TResultadoCorte porDia = ImprimirCorte(dia);
    // 1200 + 185 counted against 1430 expected: 45 short.
    EXPECT_NEAR(porDia.Totales.difefectivo, -45, 1e-9);
    EXPECT_EQ(porDia.Preguntas, 0);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Corte = 0"), 1);
}

TEST_F(CorteDeCajaTest, SinMovimientosLasDiferenciasSonLoContado)
{
    const int renglon = GuardadoCorte(3, QDateTime::currentDateTime()).GuardarConteo({300, 900, 40, 5, 10}, 18.5);
    for (bool porTurno : {true, false}) {
        TParametrosCorte p = Turno(3, renglon);
        p.PorTurno = porTurno;
        DialogScript guion;
        // The question belongs to the cut by shift. No leaves the shift open, so the second pass
        // starts from the same state.
        if (porTurno)
            guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::No);
        const TResultadoCorte r = ImprimirCorte(p);
        EXPECT_DOUBLE_EQ(r.Sumas.total1 + r.Sumas.efectivo1 + r.Sumas.cantidadretirada + r.Sumas.PagosEfectivo
                             + r.Sumas.ApartadosEfectivo + r.Sumas.totalcreditos,
                         0);
        // Without movements the fund is all the cash expected, so the difference is 900 + 185 -
        // 300 = 785.
        EXPECT_DOUBLE_EQ(r.Totales.totalefectivo, 300);
        EXPECT_DOUBLE_EQ(r.Totales.difefectivo, 900 + 185 - 300);
        EXPECT_DOUBLE_EQ(r.Totales.diftarjetas, 40);
        EXPECT_DOUBLE_EQ(r.Totales.difcheques, 5);
        EXPECT_FALSE(r.Cerrado);
    }
    // An empty range is printed with zeros, not left blank.
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("Notas de la: 0 a la 0")));
}

TEST_F(CorteDeCajaTest, TresCopiasPreguntanTrasCadaUnaYSoloLaPrimeraCierra)
{
    TurnoDeAna();
    const int renglon = GuardadoCorte(3, QDateTime::currentDateTime()).GuardarConteo({500, 1245, 370, 215, 10}, 18.5);
    QTemporaryDir captura;
    // The print jobs go to a folder, not to a printer, so they can be counted below.
    devices::setPrintCaptureFolder(captura.path());
    // The capture is global to the process. The guard puts it back however the test ends, so that
    // later tests are not affected.
    const auto sinCaptura = qScopeGuard([] {
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
    });
    sesion.ConfHImpCorte = 1;
    sesion.ConfCImpCorte = 3;
    sesion.ConfImpCorte = 2;
    DialogScript guion;
    const QString pregunta = QString::fromUtf8(PreguntaCerrarCorte);
    const QString siguiente = QString::fromUtf8(core::SiguienteCopia);
    // The order the script expects for three copies: question, next copy, question, next copy,
    // question. No "next copy" follows the last one.
    guion.expectMessage(pregunta).answer(ui::DialogResult::No);
    guion.expectMessage(siguiente);
    guion.expectMessage(pregunta).answer(ui::DialogResult::Yes);
    guion.expectMessage(siguiente);
    // A sale after the closing belongs to the next shift: the third Yes leaves it open.
    guion.expectMessage(pregunta)
        .whileShown([&] { Venta(50, 3, 10); })
        .answer(ui::DialogResult::Yes);
    const TResultadoCorte r = ImprimirCorte(Turno(3, renglon));
    EXPECT_EQ(devices::capturedJobs().size(), 3u);
    EXPECT_EQ(r.Preguntas, 3);
    // The result keeps the closing made at the second answer. The third Yes neither closes sale 50
    // nor reports it as a change.
    EXPECT_TRUE(r.Cerrado);
    EXPECT_FALSE(r.Cambiado);
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Usuario = 3 AND Corte = 0"), 1);
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Id = 50 AND Corte = 0"), 1);
}

TEST_F(CorteDeCajaTest, UnaVentaEntreElTicketYElSiNoSeCierraYEntraEnElSiguiente)
{
    TurnoDeAna();
    const GuardadoCorte corte(3, QDateTime::currentDateTime());
    const int renglon = corte.GuardarConteo({500, 1245, 370, 215, 10}, 18.5);
    {
        DialogScript guion;
        // The sale comes in with the question on screen, when the ticket's sums have already been
        // read, so the Yes finds a shift other than the printed one.
        guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte))
            .whileShown([&] { Venta(60, 3, 25, {{"EfectivoPagado", 25}}); })
            .answer(ui::DialogResult::Yes);
        guion.expectMessage(QStringLiteral("Hubo movimientos nuevos de este usuario después de imprimir el corte, por "
                                           "lo que no se cerró. Por favor procesa el corte de nuevo, gracias!"));
        const TResultadoCorte r = ImprimirCorte(Turno(3, renglon));
        EXPECT_TRUE(r.Cambiado);
        EXPECT_FALSE(r.Cerrado);
    }
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Usuario = 3 AND Corte = 1"), 1) << "only yesterday's closed note";
    // Processed again, the cut counts the new sale and closes it with the rest.
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
    // The count is repeated with 25 more in cash: 1270 + 185 = 1455, against 1430 + 25 expected.
    const TResultadoCorte r = ImprimirCorte(Turno(3, corte.GuardarConteo({500, 1270, 370, 215, 10}, 18.5)));
    EXPECT_DOUBLE_EQ(r.Sumas.efectivo1, 1025);
    EXPECT_NEAR(r.Totales.difefectivo, 0, 1e-9);
    EXPECT_TRUE(r.Cerrado);
    EXPECT_EQ(Abiertos(3), 0);
}

// Yesterday's counted row left open (its cut never closed): the shift's cut counts the amounts
// processed now, not the user's first open counted row, and closes both.
TEST_F(CorteDeCajaTest, PorTurnoCuentaElRenglonQueSeAcabaDeProcesar)
{
    Venta(1, 3, 100, {{"EfectivoPagado", 100}});
    // Yesterday's row is older and has other amounts, so a cut that took the first open row would
    // read 999 and not 100.
    GuardadoCorte(3, QDateTime::currentDateTime().addDays(-1)).GuardarConteo({0, 999, 0, 0, 0}, 18.5);
    const int hoy = GuardadoCorte(3, QDateTime::currentDateTime()).GuardarConteo({0, 100, 0, 0, 0}, 18.5);
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
    const TResultadoCorte r = ImprimirCorte(Turno(3, hoy));
    EXPECT_DOUBLE_EQ(r.Sumas.Contado.Efectivo, 100);
    EXPECT_NEAR(r.Totales.difefectivo, 0, 1e-9);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Usuario = 3 AND Corte = 1"), 2);
}

TEST_F(CorteDeCajaTest, LasExclusionesYLasNotasDelDia)
{
    TurnoDeAna();
    GuardadoCorte(3, QDateTime::currentDateTime()).GuardarConteo({0, 0, 0, 0, 0}, 18.5);
    // No counted row is named: a cut by date goes by user and day.
    TParametrosCorte p = Turno(3, 0);
    p.PorTurno = false;
    {
        TDatosDelCorte datos(p);
        datos.Abrir();
        const report::ReportDataset* notas = datos.Conjunto(QStringLiteral("DSNotas"));
        ASSERT_TRUE(notas && notas->rowCount() == 1);
        EXPECT_EQ(notas->value(0, notas->fieldIndex("PrimerNota")).toInt(), 1);
        // Note 3 is Beto's. Yesterday's note 4 stays out because of its date.
        EXPECT_EQ(notas->value(0, notas->fieldIndex("UltimaNota")).toInt(), 3) << "a day's notes are every user's";
        const report::ReportDataset* iva = datos.Conjunto(QStringLiteral("DSDesgloceIVA"));
        ASSERT_EQ(iva->rowCount(), 1);
        EXPECT_DOUBLE_EQ(iva->value(0, iva->fieldIndex("IVA")).toDouble(), 16);
        // The lines carry their tax: Ana's 1550 + 400 of today, divided by 1.16, give about
        // 1681.03 before IVA.
        EXPECT_NEAR(iva->value(0, iva->fieldIndex("venta")).toDouble(), 1950 / 1.16, 1e-6);
        // Ana's 250 of today, without yesterday's 33 or Beto's 11.
        EXPECT_EQ(datos.Conjunto(QStringLiteral("FDRetiros"))->rowCount(), 1);
        EXPECT_EQ(datos.Conjunto(QStringLiteral("DSPagosApartados"))->rowCount(), 1) << "the cancelled one left out";
    }
    p.ExcluirNotas = p.ExcluirIva = p.ExcluirIeps = true;
    TDatosDelCorte excluido(p);
    excluido.Abrir();
    // An excluded section still gives one row of zeros under its usual field names, so whatever
    // reads these fields still finds them.
    for (const auto& [nombre, campos] :
         {std::pair{"DSNotas", QStringList{"PrimerNota", "UltimaNota"}},
          std::pair{"DSDesgloceIVA", QStringList{"IVA", "venta", "totaldesiva"}},
          std::pair{"DSDesgloceIEPS", QStringList{"IEPS", "venta", "totaldesieps"}}}) {
        const report::ReportDataset* d = excluido.Conjunto(QString::fromLatin1(nombre));
        ASSERT_TRUE(d) << nombre;
        ASSERT_EQ(d->rowCount(), 1) << nombre;
        EXPECT_EQ(d->fieldNames(), campos);
        for (int c = 0; c < campos.size(); ++c)
            EXPECT_EQ(d->value(0, c).toDouble(), 0) << nombre;
    }
}

TEST_F(CorteDeCajaTest, UnTurnoDeTodosSoloSumaElUsuarioCero)
{
    TurnoDeAna();
    Venta(70, 0, 40, {{"EfectivoPagado", 40}});
    const int renglon = GuardadoCorte(0, QDateTime::currentDateTime()).GuardarConteo({0, 40, 0, 0, 0}, 18.5);
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
    const TResultadoCorte r = ImprimirCorte(Turno(0, renglon));
    // Just the sale of user 0. Ana's 1950 and Beto's 999 are neither summed nor closed.
    EXPECT_DOUBLE_EQ(r.Sumas.total1, 40);
    EXPECT_EQ(Abiertos(0), 0);
    EXPECT_GT(Abiertos(3), 0);
    // Unlike the sums, the clearing under user 0 reaches the rows of both cashiers.
    GuardadoCorte(0, QDateTime::currentDateTime()).LimpiarEfectivoAcumulado();
    EXPECT_EQ(Cuantos("tbl_tmp_efectivoacumulado"), 0) << "\"Todos\" clears every user's running cash";
}

// Money handed back, or put back, for a row of Ana's (user 3): a row whose cut is closed gives
// its cash to the shift of whoever handles it, once; an open row's cash already left its sums.
TEST_F(CorteDeCajaTest, ElDineroDeUnCorteCerradoCuentaUnaVezEnElTurnoDeQuienLoMueve)
{
    // The withdrawal's Id is given by the database, so it is looked up when the case runs. The
    // table holds a single row by then.
    const auto retiro = [this] { return ValorPrincipal(QStringLiteral("SELECT MAX(Id) FROM tbl_app_KardexRetiros")).toInt(); };
    // With Ana's rows closed, her sums are empty and the cut expects just the money moved, so
    // `movido` and `esperado` agree. With her rows open nothing is recorded apart: cancelling note
    // 10 takes the 80 to 30, returning one piece of 25 takes it to 55, cancelling the payment to
    // 0, and cancelling the withdrawal raises it to 180.
    struct Caso
    {
        const char* nombre;
        int cerrado;      // Corte of Ana's rows
        int quien;        // the user who handles the money
        const char* tipo; // the line the ticket lists; null for none
        double movido;    // what that drawer gained for a closed row
        double esperado;  // the cash the cut of `quien` expects afterwards
        std::function<void()> mover;
    };
    // Ana's open shift holds notes 10 and 11 (50 each), a layaway payment of 80 and a withdrawal
    // of 100: 80 in cash before anything is handed back.
    const Caso casos[] = {
        {"nota cancelada", 1, 3, MovimientoNotaCancelada, -50, -50, [] { GuardadoCancelacion(3).Cancelar(10, {}); }},
        {"nota cancelada por otro", 1, 4, MovimientoNotaCancelada, -50, -50,
         [] { GuardadoCancelacion(4).Cancelar(10, {}); }},
        {"nota abierta cancelada", 0, 3, nullptr, 0, 30, [] { GuardadoCancelacion(3).Cancelar(10, {}); }},
        {"devolución", 1, 3, MovimientoDevolucion, -25, -25, [] { GuardadoDevolucion(3).Devolver({11, 1100, 1}); }},
        {"devolución de una nota abierta", 0, 3, nullptr, 0, 55, [] { GuardadoDevolucion(3).Devolver({11, 1100, 1}); }},
        {"pago de apartado", 1, 3, MovimientoPagoApartado, -80, -80, [] { GuardadoApartados(3, false).CancelarPago(9); }},
        {"pago de apartado abierto", 0, 3, nullptr, 0, 0, [] { GuardadoApartados(3, false).CancelarPago(9); }},
        {"retiro", 1, 3, MovimientoRetiro, 100, 100, [&] { GuardadoCancelacion(3).CancelarRetiro(retiro()); }},
        {"retiro abierto", 0, 3, nullptr, 0, 180, [&] { GuardadoCancelacion(3).CancelarRetiro(retiro()); }},
    };
    Articulo(1, 10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases reuse the same note and payment numbers and each counts its own rows, so what
        // the previous one left is removed first.
        for (const char* t : {"tbl_app_saldos", "tbl_app_kardex", "tbl_app_saldoscanceladas", "Tbl_App_KardexCanceladas",
                              "tbl_app_kardexdevoluciones", "tbl_app_KardexRetiros", "tbl_app_saldospagosapartados",
                              "tbl_app_cortedecaja", "tbl_app_movimientoscortecerrado"})
            EnPrincipal(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Venta(10, 3, 50, {}, c.cerrado);
        // Two pieces at 25 make 50. Its line gets Id 100 * 11 = 1100, the one that the return
        // names.
        Nota(11, {{1, 2, 25}}, {{"Usuario", 3}, {"Corte", c.cerrado}});
        // Without a condition on purpose: the lines of both notes, 10 and 11, belong to Ana and
        // take the cut of the case.
        EnPrincipal("UPDATE tbl_app_kardex SET Usuario = 3, Corte = :c", {{"c", c.cerrado}});
        PagoApartado(9, 3, 80, 0, 0, 0, 0, c.cerrado);
        Retiro(3, 100, c.cerrado);
        c.mover();

        // The count is made for whoever moved the money, who in one case is Beto (4) and not Ana.
        const int renglon = GuardadoCorte(c.quien, QDateTime::currentDateTime()).GuardarConteo({0, 0, 0, 0, 0}, 18.5);
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
        const TResultadoCorte r = ImprimirCorte(Turno(c.quien, renglon));
        EXPECT_TRUE(r.Cerrado);
        // The recorded movement is a sum of its own and also enters the expected cash: a closed
        // note of 50 handed back gives -50 in both.
        EXPECT_DOUBLE_EQ(r.Sumas.CortesCerrados, c.movido);
        EXPECT_DOUBLE_EQ(r.Totales.totalefectivo, c.esperado);
        if (c.tipo) {
            EXPECT_TRUE(textosPrevisualizados.last().contains(QString::fromUtf8(c.tipo)))
                << textosPrevisualizados.last().toStdString();
        }
        // Closing the cut marks the movement as counted. The cases on open rows must not have
        // recorded one.
        EXPECT_EQ(Cuantos("tbl_app_movimientoscortecerrado", "Usuario = :u AND Corte = 1", {{"u", c.quien}}),
                  c.tipo ? 1 : 0);
        EXPECT_EQ(Cuantos("tbl_app_movimientoscortecerrado", "Corte = 0"), 0);

        // The next cut does not count it again.
        TDatosDelCorte despues(Turno(c.quien, 0));
        despues.Abrir();
        // The movement left with the closed cut, so a new reading of the same user's shift starts
        // again from zero.
        EXPECT_DOUBLE_EQ(despues.Sumas().CortesCerrados, 0);
        EXPECT_DOUBLE_EQ(despues.Totales().totalefectivo, 0);
    }
}

TEST_F(CorteDeCajaTest, LasCantidadesQueNoSonNumerosNiPositivas)
{
    // Amounts are rounded to four decimals.
    EXPECT_DOUBLE_EQ(LeerCantidadDeCorte(QStringLiteral("12.34567")), 12.3457);
    // Text that is not a number fails as a conversion error, while a negative number is a refusal
    // with its own message.
    for (const char* texto : {".", "", "abc", "1.2.3"})
        EXPECT_THROW(LeerCantidadDeCorte(QString::fromLatin1(texto)), text::EConvertError) << texto;
    EXPECT_THROW(LeerCantidadDeCorte(QStringLiteral("-1")), text::Refusal);
    // The savers check the sign on their own too, so an amount that did not pass through
    // LeerCantidadDeCorte is also refused, before a row is written.
    EXPECT_THROW(GuardadoCorte(3, QDateTime::currentDateTime()).GuardarConteo({0, -1, 0, 0, 0}, 18.5), text::Refusal);
    EXPECT_THROW(GuardadoCorte(3, QDateTime::currentDateTime()).GuardarFondo(-1), text::Refusal);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja"), 0);
}

// --- The window -------------------------------------------------------------------------------

class PantallaCorteTest : public test::CorteFixture
{
protected:
    static void Escribir(TFrmCorteDeCaja& w, const char* caja, const QString& texto)
    {
        // setText skips the filter on typed keys, which lets a test put in a box text that a
        // cashier could not type.
        Control<QLineEdit>(w, caja)->setText(texto);
    }
    static QString Texto(TFrmCorteDeCaja& w, const char* caja) { return Control<QLineEdit>(w, caja)->text(); }
    static bool Habilitada(TFrmCorteDeCaja& w, const char* nombre) { return Control<QWidget>(w, nombre)->isEnabled(); }
    static void Usuario(TFrmCorteDeCaja& w, const QString& nombre)
    {
        auto* lista = Control<QComboBox>(w, "CmbUsuarios");
        // A name that is not in the list gives index -1, which leaves no user chosen.
        lista->setCurrentIndex(lista->findText(nombre));
    }
};

TEST_F(PantallaCorteTest, UnTurnoDesdeLaVentanaConSuFondoSuRetiroYLaVentaSiguiente)
{
    TurnoDeAna();
    // The withdrawal inserted by hand is replaced by one saved through GuardadoRetiro, which also
    // lowers the running cash.
    EnPrincipal("DELETE FROM tbl_app_KardexRetiros WHERE Usuario = 3 AND Corte = 0");
    GuardadoRetiro(3, 18.5, QStringLiteral("0")).Guardar({250, false, QStringLiteral("Luis"), 4});
    // 750 before the withdrawal, less 250.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado WHERE Usuario = 3").toDouble(), 500);
    // The window has no box for the rate in this test: the 10 dollars are worth 185 through this
    // setting.
    sesion.ConfTipoCambio = 18.5;

    TFrmCorteDeCaja w;
    w.show();
    EXPECT_EQ(Control<QWidget>(w, "CmbUsuarios")->property("currentText").toString(), QStringLiteral("Administrador"))
        << "the session's user is chosen";
    Usuario(w, QStringLiteral("Ana"));
    Control<QCheckBox>(w, "ChkCorte")->setChecked(true);
    Escribir(w, "Edit3", QStringLiteral("500"));
    // Saves the fund alone and locks its box. The other boxes wait for the count.
    Control<QPushButton>(w, "BitBtn1")->click();
    EXPECT_FALSE(Habilitada(w, "Edit3"));
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Usuario = 3 AND SaldoInicial = 500 AND Efectivo = -1"), 1);

    // Edit1 is the cash, Edit9 the dollars, Edit5 the cards and Edit6 the cheques: the same count
    // as in the worked shift, with the same expected 1430.
    Escribir(w, "Edit1", QStringLiteral("1245"));
    Escribir(w, "Edit9", QStringLiteral("10"));
    Escribir(w, "Edit5", QStringLiteral("370"));
    Escribir(w, "Edit6", QStringLiteral("215"));
    {
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
        Control<QPushButton>(w, "BtnProcesar")->click();
    }
    // An assertion, because the checks that follow read through this result.
    ASSERT_TRUE(w.UltimoCorte());
    EXPECT_TRUE(w.UltimoCorte()->Cerrado);
    EXPECT_NEAR(w.UltimoCorte()->Totales.difefectivo, 0, 1e-9);
    EXPECT_EQ(Abiertos(3), 0);
    // The clearing is limited to the user of the cut: Beto's running cash is still there.
    EXPECT_EQ(Cuantos("tbl_tmp_efectivoacumulado", "Usuario = 3"), 0);
    EXPECT_EQ(Cuantos("tbl_tmp_efectivoacumulado", "Usuario = 4"), 1);
    for (const char* caja : {"Edit1", "Edit3", "Edit5", "Edit6", "Edit9", "BitBtn1"})
        EXPECT_FALSE(Habilitada(w, caja)) << caja << ": a processed cut is locked";
    EXPECT_EQ(Texto(w, "Edit1"), QStringLiteral("1245"));

    // The next sale is the next shift's: counted once more, it is all the cut sees.
    Venta(80, 3, 60, {{"EfectivoPagado", 60}});
    // Unlocks the processed cut, so that the day can be counted again.
    Control<QPushButton>(w, "BitBtn3")->click();
    // The fund goes to 0 and so do the dollars, which leaves 60 counted against the 60 of the new
    // sale.
    Escribir(w, "Edit3", QStringLiteral("0"));
    Escribir(w, "Edit1", QStringLiteral("60"));
    Escribir(w, "Edit9", QStringLiteral("0"));
    {
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::No);
        Control<QPushButton>(w, "BtnProcesar")->click();
    }
    EXPECT_DOUBLE_EQ(w.UltimoCorte()->Sumas.total1, 60);
    EXPECT_NEAR(w.UltimoCorte()->Totales.difefectivo, 0, 1e-9);
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja"), 1) << "one row per day and user, opened again";
}

TEST_F(PantallaCorteTest, LosModosDeImpresionYElEfectivoAcumulado)
{
    const struct
    {
        int modo;
        bool porTurno;
        int preguntas;
        // Mode 0 asks nothing even for a shift, and so closes nothing. Mode 2 asks for a shift and
        // not for a day.
        bool cerrado;
    } casos[] = {{0, true, 0, false}, {2, false, 0, false}, {2, true, 1, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        // The notes get numbers 91, 92 and 93, as porTurno adds 1, so the cases do not collide.
        Venta(90 + caso.modo + caso.porTurno, 1, 10, {{"EfectivoPagado", 10}});
        EfectivoAcumulado(1, 10);
        sesion.ConfHImpCorte = caso.modo;
        TFrmCorteDeCaja w;
        w.show();
        Control<QCheckBox>(w, "ChkCorte")->setChecked(caso.porTurno);
        Control<QPushButton>(w, "BitBtn3")->click();
        {
            DialogScript guion;
            if (caso.preguntas)
                guion.expectMessage(QString::fromUtf8(PreguntaCerrarCorte)).answer(ui::DialogResult::Yes);
            Control<QPushButton>(w, "BtnProcesar")->click();
        }
        EXPECT_EQ(w.UltimoCorte()->Preguntas, caso.preguntas);
        EXPECT_EQ(w.UltimoCorte()->Cerrado, caso.cerrado);
        // The boxes are processed with their "0", which is a count of nothing and differs from the
        // -1 of a row with just a fund.
        EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Usuario = 1 AND Efectivo = 0"), 1) << "the counted row is saved";
        EXPECT_EQ(Cuantos("tbl_tmp_efectivoacumulado"), 0) << "cleared whatever the mode";
        // A row already counted today would make the next window open locked.
        EnPrincipal("DELETE FROM tbl_app_cortedecaja");
    }
    // One for each case in mode 2.
    EXPECT_EQ(previsualizados.size(), 2u);
}

TEST_F(PantallaCorteTest, ElBloqueoLosPermisosYLaReactivacion)
{
    // A count of today for the session's user: the window finds it when it opens, shows its
    // amounts and locks the boxes.
    GuardadoCorte(1, QDateTime::currentDateTime()).GuardarConteo({100, 200, 0, 0, 0}, 18.5);
    // Both permissions are taken away before the window is built. They are given back further down
    // for a second window.
    EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo IN (7, 140)");
    {
        TFrmCorteDeCaja w;
        w.show();
        EXPECT_FALSE(Habilitada(w, "BitBtn3")) << "without module 7 no unlock";
        EXPECT_FALSE(Habilitada(w, "CmbUsuarios")) << "without module 140 only the own user";
        EXPECT_FALSE(Habilitada(w, "Edit1"));
        EXPECT_FALSE(Habilitada(w, "BitBtn1"));
        EXPECT_EQ(Texto(w, "Edit3"), QStringLiteral("100"));
    }
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 7), (1, 140)");
    TFrmCorteDeCaja w;
    w.show();
    ASSERT_TRUE(Habilitada(w, "BitBtn3"));
    Control<QPushButton>(w, "BitBtn3")->click();
    for (const char* caja : {"Edit1", "Edit3", "Edit5", "Edit6", "Edit9", "BitBtn1"})
        EXPECT_TRUE(Habilitada(w, caja)) << caja;
    // Saving the fund again writes -1 over the 200 counted, which turns the row back into one with
    // just a fund.
    Control<QPushButton>(w, "BitBtn1")->click();
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja", "Efectivo = -1 AND SaldoInicial = 100"), 1) << "the fund marks the row again";
    w.ActivarTxt();
    EXPECT_TRUE(Habilitada(w, "Edit1")) << "a fund-only row unlocks the boxes";
    EXPECT_FALSE(Habilitada(w, "Edit3")) << "a fund above 0 stays";

    // Typed amounts not processed return to "0" at the next activation, date or user change.
    Escribir(w, "Edit1", QStringLiteral("55"));
    Escribir(w, "Edit6", QStringLiteral("7"));
    // Changing the user loads that user's row for the day. Ana has none, so the boxes go to "0"
    // and the fund can be typed.
    Usuario(w, QStringLiteral("Ana"));
    EXPECT_EQ(Texto(w, "Edit1"), QStringLiteral("0"));
    EXPECT_EQ(Texto(w, "Edit3"), QStringLiteral("0")) << "no row for Ana";
    EXPECT_TRUE(Habilitada(w, "Edit3"));
    // The same reset without a change of user: the activation alone drops what was typed and not
    // processed.
    Escribir(w, "Edit5", QStringLiteral("9"));
    w.ActivarTxt();
    EXPECT_EQ(Texto(w, "Edit5"), QStringLiteral("0"));
}

TEST_F(PantallaCorteTest, LaEntradaMalaNoEscribeNada)
{
    TFrmCorteDeCaja w;
    w.show();
    const struct
    {
        const char* caja;
        const char* texto;
        const char* mensaje;
    } casos[] = {{"Edit5", "", "Por favor asegurate de que han sido capturados todos los datos, gracias!"},
                 {"Edit1", ".", "is not a valid floating point value"},
                 {"Edit6", "doce", "is not a valid floating point value"},
                 {"Edit9", "-1", "Las cantidades del corte no pueden ser negativas, por favor corrígelas, gracias!"}};
    for (const auto& caso : casos) {
        // Puts the boxes back to "0", so each case has a single bad box and its message can come
        // from no other.
        w.ActivarTxt();
        Escribir(w, caso.caja, QString::fromUtf8(caso.texto));
        DialogScript guion;
        guion.expectMessageContaining(QString::fromUtf8(caso.mensaje));
        Control<QPushButton>(w, "BtnProcesar")->click();
    }
    // The four attempts stopped before the counted row was saved, and no ticket was shown.
    EXPECT_EQ(Cuantos("tbl_app_cortedecaja"), 0);
    EXPECT_TRUE(previsualizados.isEmpty());

    // The keys: digits and one separator; Enter walks the boxes in the counting order.
    auto* efectivo = Control<QLineEdit>(w, "Edit1");
    efectivo->clear();
    efectivo->setFocus();
    // Typed key by key to go through the box's filter: the minus, the second point and the letter
    // are dropped, which leaves 12.50.
    QTest::keyClicks(efectivo, QStringLiteral("1-2.5.0a"));
    EXPECT_EQ(efectivo->text(), QStringLiteral("12.50"));
    // The walk starts at the fund and ends at the button that processes the cut.
    QWidget* foco = Control<QLineEdit>(w, "Edit3");
    foco->setFocus();
    for (const char* siguiente : {"Edit1", "Edit9", "Edit5", "Edit6", "BtnProcesar"}) {
        QTest::keyClick(foco, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), Control<QWidget>(w, siguiente)) << siguiente;
        foco = w.focusWidget();
        // The failed expectation above does not stop the test, and the next key needs a widget to
        // go to.
        if (!foco)
            break;
    }
}

} // namespace
