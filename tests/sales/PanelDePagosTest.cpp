/*
 * Exercises the payment panel of a sale. Entries are typed by payment kind, and the balance is
 * what they add up to minus what is owed, so a negative balance is money still due. A call that
 * refuses returns a message and one that accepts returns an empty result, which is why
 * EXPECT_FALSE here means accepted. Table tests start a new panel for each row; elsewhere one
 * panel goes through several calls, and what an earlier call left in it decides the result of the
 * next.
 */
#include "sales/PanelDePagos.h"

#include <gtest/gtest.h>

using namespace zant::sales;
using M = TMetodoPago;

namespace {

TAjustesDeCobro Ajustes()
{
    TAjustesDeCobro a;
    // A rate of 20 keeps the dollar cases exact: 5 dollars count as 100 pesos, and 50 pesos owed
    // become 2.50 dollars.
    a.TipoDeCambio = 20;
    return a;
}

// Leaves 100 of credit free (1000 - 900), so the same customer passes with 50 owed and is refused
// with 200 owed.
TCreditoDelCliente ClienteConCredito()
{
    TCreditoDelCliente c;
    c.PermisoCredito = true;
    c.Cliente = 7;
    c.TieneCredito = true;
    c.LimiteCredito = 1000;
    c.SaldoAbierto = 900;
    return c;
}

// A connector that approves every charge for what it is asked.
class ConectorQueAprueba : public ICobroConTarjeta
{
public:
    std::optional<TPago> Cobrar(TMetodoPago tipo, double cantidad) override
    {
        // Recorded before approving, so a test can check both the amount sent and that a refused
        // or empty entry sent nothing.
        cobrado.append(cantidad);
        return TPago{tipo, QString::number(cantidad), QStringLiteral("trn-1")};
    }
    // With false, the panel refuses a card amount above what is owed, such as 300 on a sale of
    // 200.
    bool PermiteMasDelAdeudo() const override { return false; }
    QList<double> cobrado;
};

// A fixed moment, so the overdue checks do not depend on the day the tests run.
const QDateTime Ahora(QDate(2026, 12, 16), QTime(7, 0));

} // namespace

TEST(PanelDePagos, AgregarPagoPorTipo)
{
    struct Caso
    {
        const char* nombre;
        QList<std::pair<M, const char*>> capturas; // kind and the amount box's text
        QList<std::pair<M, const char*>> lista;    // the entries then in the list
        // The entries minus the 200 owed: 50 + 30 + 5 dollars at 20 make 180, so -20.
        double balance;
    };
    // An empty box and a plain 0 both take what is owed, while 0.00 is kept as typed: the
    // difference lies in the text, not in its numeric value. After 150 in cash, an empty dollar
    // box gets 50 / 20 = 2.50. When nothing is due, an empty box adds no entry but is still
    // accepted, so no row expects a refusal.
    const Caso casos[] = {
        {"nada tecleado: lo que se debe", {{M::ZTEfectivo, ""}}, {{M::ZTEfectivo, "200"}}, 0},
        {"un 0 cuenta como nada", {{M::ZTCheque, "0"}}, {{M::ZTCheque, "200"}}, 0},
        {"0.00 es una entrada de 0", {{M::ZTEfectivo, "0.00"}}, {{M::ZTEfectivo, "0.00"}}, -200},
        {"dos efectivos y dólares", {{M::ZTEfectivo, "50"}, {M::ZTEfectivo, "30"}, {M::ZTDolares, "5"}},
         {{M::ZTEfectivo, "50"}, {M::ZTEfectivo, "30"}, {M::ZTDolares, "5"}}, -20},
        {"dólares de lo que se debe", {{M::ZTEfectivo, "150"}, {M::ZTDolares, ""}},
         {{M::ZTEfectivo, "150"}, {M::ZTDolares, "2.50"}}, 0},
        {"pagado: nada tecleado no agrega", {{M::ZTEfectivo, "250"}, {M::ZTTransferencia, ""}}, {{M::ZTEfectivo, "250"}}, 50},
        {"tarjeta sin conector: como se tecleó", {{M::ZTTarjetaCredito, "80"}, {M::ZTTarjetaDebito, ""}},
         {{M::ZTTarjetaCredito, "80"}, {M::ZTTarjetaDebito, "120"}}, 0},
        {"tarjeta con nada que deber: nada", {{M::ZTEfectivo, "200"}, {M::ZTTarjetaDebito, ""}}, {{M::ZTEfectivo, "200"}}, 0},
        {"por definir y no aplica", {{M::ZTNoIdentificado, "100"}, {M::ZTNoAplica, ""}},
         {{M::ZTNoIdentificado, "100"}, {M::ZTNoAplica, "100"}}, 0},
    };
    for (const Caso& c : casos) {
        TPanelDePagos panel(200, Ajustes());
        for (const auto& [tipo, texto] : c.capturas)
            EXPECT_FALSE(panel.AgregarPago(tipo, QString::fromLatin1(texto))) << c.nombre;
        // Amounts are compared as text, so 0.00 and 2.50 must keep their exact digits; comparing
        // numbers would let 2.5 pass.
        QList<std::pair<M, QString>> lista;
        for (const TPago& p : panel.Pagos())
            lista.append({p.Tipo, p.Importe});
        QList<std::pair<M, QString>> esperada;
        for (const auto& [tipo, importe] : c.lista)
            esperada.append({tipo, QString::fromLatin1(importe)});
        EXPECT_EQ(lista, esperada) << c.nombre;
        EXPECT_DOUBLE_EQ(panel.Balance(), c.balance) << c.nombre;
    }
}

TEST(PanelDePagos, RechazosAlAgregar)
{
    TAjustesDeCobro tecleada = Ajustes();
    // With this setting an empty amount is refused instead of taking the 200 owed.
    tecleada.CantidadPagada = true;
    TPanelDePagos obligada(200, tecleada);
    EXPECT_EQ(obligada.AgregarPago(M::ZTEfectivo, {}), QStringLiteral("Por favor captura la cantidad pagada, gracias!"));
    EXPECT_FALSE(obligada.CobroHabilitado());

    TPanelDePagos panel(200, Ajustes());
    EXPECT_TRUE(panel.AgregarPago(M::ZTEfectivo, QStringLiteral("."))) << "not a number";
    const QString excede = QStringLiteral("La cantidad pagada con monedero electrónico, no puede exceder el total de la venta, gracias!");
    const QString saldo = QStringLiteral("La cantidad ingresada supera el saldo del monedero electrónico!");
    // The last argument is the wallet's balance. 250 exceeds the sale even though the wallet holds
    // 1000, and 150 exceeds a wallet of 100. An empty box stands for the 200 owed and goes through
    // the same balance check, so it is refused too.
    EXPECT_EQ(panel.AgregarPago(M::ZTMonedero, QStringLiteral("250"), 1000), excede);
    EXPECT_EQ(panel.AgregarPago(M::ZTMonedero, QStringLiteral("150"), 100), saldo);
    EXPECT_EQ(panel.AgregarPago(M::ZTMonedero, QString(), 100), saldo);
    // A refusal must leave no entry behind, because the empty box below takes whatever is still
    // owed. That is 200, exactly the wallet's balance, which is accepted.
    EXPECT_TRUE(panel.Pagos().isEmpty());
    EXPECT_FALSE(panel.AgregarPago(M::ZTMonedero, QString(), 200));
    EXPECT_DOUBLE_EQ(panel.Balance(), 0);
}

TEST(PanelDePagos, TarjetaConConector)
{
    ConectorQueAprueba conector;
    TPanelDePagos panel(200, Ajustes());
    // The panel gets the address of a local object, so the connector is declared first and
    // outlives the panel.
    panel.PonerConector(&conector);
    EXPECT_EQ(panel.AgregarPago(M::ZTTarjetaDebito, QStringLiteral("300")),
              QStringLiteral("No puedes cobrar una cantidad mayor al total con tarjeta!"));
    EXPECT_FALSE(panel.AgregarPago(M::ZTEfectivo, QStringLiteral("50")));
    EXPECT_FALSE(panel.AgregarPago(M::ZTTarjetaDebito, {})) << "charges what is owed";
    // Only 200 - 50 = 150 was charged: the refused 300 never reached the connector.
    EXPECT_EQ(conector.cobrado, QList<double>{150});
    EXPECT_FALSE(panel.AgregarPago(M::ZTTarjetaCredito, {})) << "nothing owed: nothing charged";
    EXPECT_EQ(conector.cobrado.size(), 1);
    // The debit card is still the last entry, because the credit card with nothing owed added
    // none.
    EXPECT_EQ(panel.Pagos().last().Referencia, QStringLiteral("trn-1"));
    // Entries are numbered from 0 in the order they were added: 0 is the cash, 1 the card. The
    // approved card payment can neither be removed nor leave the sale cancellable, but the cash
    // beside it can go.
    EXPECT_EQ(panel.EliminarPago(1), QStringLiteral("No puedes eliminar un pago con tarjeta, gracias!"));
    EXPECT_EQ(panel.Cancelar(), QStringLiteral("Ya no puedes cancelar la venta, ya que tiene un pago con tarjeta!"));
    EXPECT_FALSE(panel.EliminarPago(0));
    // Without the cash, only the 150 of the card is left: 150 - 200.
    EXPECT_DOUBLE_EQ(panel.Balance(), -50);

    TPanelDePagos sinConector(200, Ajustes());
    sinConector.AgregarPago(M::ZTTarjetaDebito, {});
    EXPECT_FALSE(sinConector.EliminarPago(0)) << "a card typed by hand is removed like any other";
    // The entry is already gone, so this cancels a panel with an empty list.
    EXPECT_FALSE(sinConector.Cancelar());
}

TEST(PanelDePagos, ChequeosDelCredito)
{
    struct Caso
    {
        const char* nombre;
        TCreditoDelCliente cliente;
        const char* pagado;
        int diasTolerados;
        const char* rechazo; // nullptr = accepted
    };
    // Each copy differs from the accepted customer in one field, so that field is what causes the
    // refusal.
    TCreditoDelCliente sinPermiso = ClienteConCredito();
    sinPermiso.PermisoCredito = false;
    TCreditoDelCliente sinCliente = ClienteConCredito();
    sinCliente.Cliente = 0;
    TCreditoDelCliente sinCredito = ClienteConCredito();
    sinCredito.TieneCredito = false;
    TCreditoDelCliente vencido = ClienteConCredito();
    // 20 days before Ahora: beyond a tolerance of 10, and ignored with a tolerance of 0.
    vencido.PrimeraSinPagar = Ahora.addDays(-20);
    // What is left to pay is added to the open balance: 900 + 50 = 950 fits in 1000, 900 + 200 =
    // 1100 does not. With 250 paid the balance is above 0 and credit is refused, but at exactly 0
    // it is accepted, and Cobrar makes the stricter check later.
    const Caso casos[] = {
        {"900 + 50 dentro del límite", ClienteConCredito(), "150", 0, nullptr},
        {"900 + 200 excede", ClienteConCredito(), "", 0,
         "Con el total de esta nota, el cliente excede su límite de crédito, Gracias!"},
        {"sin permiso", sinPermiso, "150", 0, "NO tienes el permiso de vender a crédito, gracias!"},
        {"sin cliente", sinCliente, "150", 0, "Por favor, selecciona un cliente! Gracias!"},
        {"sin crédito", sinCredito, "150", 0, "El cliente seleccionado, no cuenta con crédito! Gracias!"},
        {"vencida de más", vencido, "150", 10,
         "El cliente tiene una nota vencida mas de lo permitido, no es posible venderle a crédito, Gracias!"},
        {"0 días: nunca bloquea", vencido, "150", 0, nullptr},
        {"nada que deber", ClienteConCredito(), "250", 0,
         "Por favor asegurate de que has seleccionado un cliente y que hay saldo a deber, gracias!"},
        {"balance exactamente 0: el interruptor acepta", ClienteConCredito(), "200", 0, nullptr},
    };
    for (const Caso& c : casos) {
        TAjustesDeCobro ajustes = Ajustes();
        ajustes.DiasCreditoTolerados = c.diasTolerados;
        TPanelDePagos panel(200, ajustes);
        // A row without a payment must skip the call: AgregarPago would fill an empty amount with
        // the full 200 and leave nothing for the credit.
        if (*c.pagado)
            panel.AgregarPago(M::ZTEfectivo, QString::fromLatin1(c.pagado));
        const TRechazo r = panel.ActivarCredito(c.cliente, Ahora);
        EXPECT_EQ(r, c.rechazo ? TRechazo(QString::fromUtf8(c.rechazo)) : TRechazo()) << c.nombre;
        // A refusal must also leave the credit switched off.
        EXPECT_EQ(panel.Credito(), c.rechazo == nullptr) << c.nombre;
    }
}

TEST(PanelDePagos, PlanCambiaLoQueSeDebe)
{
    TPanelDePagos panel(1000, Ajustes());
    TCreditoDelCliente cliente = ClienteConCredito();
    // The customer needs room for 1000 plus interest; the 100 the helper leaves free would refuse
    // the credit.
    cliente.SaldoAbierto = 0;
    cliente.LimiteCredito = 5000;
    ASSERT_FALSE(panel.ActivarCredito(cliente, Ahora));
    // 10 % interest makes 1100 of the 1000, and the down payment is 25 % of that, 275.
    const auto plan = panel.ElegirPlan(10, 25);
    EXPECT_DOUBLE_EQ(plan.Enganche, 275);
    panel.AgregarPago(M::ZTEfectivo, QString::number(plan.Enganche));
    // From here on the balance is measured against the total with interest: -825, not -725.
    EXPECT_DOUBLE_EQ(panel.Balance(), 275 - 1100);
}

TEST(PanelDePagos, ChequeosDeCobrar)
{
    // Cobrar writes to this flag: it must be true after the call refused for lack of a bank
    // account.
    bool bancos = false;
    {
        // Credit off, nothing automatic: the rest is charged as cash.
        TPanelDePagos panel(200, Ajustes());
        panel.AgregarPago(M::ZTTarjetaDebito, QStringLiteral("50"));
        EXPECT_FALSE(panel.Cobrar({}, false, false, bancos, false, Ahora));
        EXPECT_EQ(panel.Pagos().last().Tipo, M::ZTEfectivo);
        EXPECT_DOUBLE_EQ(panel.Balance(), 0);
    }
    {
        // Automatic credit refused: the charge stops, nothing is booked as cash.
        TAjustesDeCobro ajustes = Ajustes();
        ajustes.CreditoAutomatico = true;
        TPanelDePagos panel(200, ajustes);
        // Cobrar has its own message for a missing customer, different from the one ActivarCredito
        // gives.
        EXPECT_EQ(panel.Cobrar({}, false, false, bancos, false, Ahora),
                  QStringLiteral("Debes de seleccionar primero al cliente! Gracias!"));
        EXPECT_EQ(panel.Cobrar(ClienteConCredito(), false, false, bancos, false, Ahora),
                  QStringLiteral("Con el total de esta nota, el cliente excede su límite de crédito, Gracias!"));
        EXPECT_TRUE(panel.Pagos().isEmpty());
        EXPECT_FALSE(panel.Credito());
        // The earlier refusals left nothing behind, so the same panel now passes with 900 + 50.
        // Cobrar switches the credit on by itself, and the 50 stay due instead of becoming cash.
        panel.AgregarPago(M::ZTEfectivo, QStringLiteral("150"));
        EXPECT_FALSE(panel.Cobrar(ClienteConCredito(), false, false, bancos, false, Ahora));
        EXPECT_TRUE(panel.Credito());
        EXPECT_DOUBLE_EQ(panel.Balance(), -50);
    }
    {
        TAjustesDeCobro ajustes = Ajustes();
        ajustes.ForzarMercadotecnia = true;
        ajustes.SiempreVendedor = true;
        ajustes.SiempreBancos = true;
        TPanelDePagos panel(200, ajustes);
        // Pays the 200 in full, so none of the refusals below comes from money still due.
        panel.AgregarPago(M::ZTEfectivo, {});
        // Each refused call lacks one requirement and meets the others, so its message must name
        // that one. Which check runs first is not tested.
        EXPECT_EQ(panel.Cobrar(ClienteConCredito(), false, true, bancos, true, Ahora),
                  QStringLiteral("Por favor selecciona el medio por el cual el cliente se entero de nuestra empresa!"));
        EXPECT_EQ(panel.Cobrar(ClienteConCredito(), true, false, bancos, true, Ahora),
                  QStringLiteral("Por favor selecciona el vendedor, gracias!"));
        EXPECT_EQ(panel.Cobrar({}, true, true, bancos, true, Ahora), QStringLiteral("Por favor selecciona un cliente, Gracias!"));
        EXPECT_EQ(panel.Cobrar(ClienteConCredito(), true, true, bancos, false, Ahora),
                  QStringLiteral("Por favor selecciona la cuenta de banco"));
        EXPECT_TRUE(bancos);
        EXPECT_FALSE(panel.Cobrar(ClienteConCredito(), true, true, bancos, true, Ahora));
    }
    {
        TPanelDePagos panel(200, Ajustes());
        TCreditoDelCliente cliente = ClienteConCredito();
        panel.AgregarPago(M::ZTEfectivo, QStringLiteral("200"));
        // Credit can be switched on with a balance of exactly 0, so Cobrar has to check again that
        // there is something to send to credit.
        ASSERT_FALSE(panel.ActivarCredito(cliente, Ahora));
        bool sinBancos = false;
        EXPECT_EQ(panel.Cobrar(cliente, false, false, sinBancos, false, Ahora),
                  QStringLiteral("No hay saldo pendiente para enviar a crédito, por favor checa lo capturado, gracias!"));
    }
}
