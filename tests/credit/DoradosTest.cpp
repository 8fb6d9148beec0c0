// The golden files of credit's documents: the payment receipt, the two account statements, the
// payment history and a note's follow-up, each printed by its own code over one customer's two
// credit notes and a payment, dated on a fixed day.

#include "CreditoFixture.h"

#include "core/Conexiones.h"
#include "credit/DocumentosCredito.h"
#include "credit/GuardadoCredito.h"
#include "credit/SeguimientoNota.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QPushButton>

#include <optional>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// Declared ahead because the alias names the class, and the class in turn uses the alias in its
// list of bases.
class DoradosCredito;
using CasoDeCredito = CasoDorado<DoradosCredito>;

// The printing methods are public because the case table calls them from lambdas outside the
// class. GoogleTest builds a new fixture for each case, so each document is printed from fresh
// data with a single payment.
class DoradosCredito : public CreditoFixture, public ::testing::WithParamInterface<CasoDeCredito>
{
public:
    void SetUp() override
    {
        // The base goes first: the lines after it use its session's path and the main connection.
        CreditoFixture::SetUp();
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        // Two notes on credit to Ferretería Juárez: two hammers (note 21) and the nails (note 22).
        NotaACredito(21, 1, QStringLiteral("Martillo de uña 16 oz"), 2, 100);
        // The notes come to 2 x 100 x 1.16 = 232.00 and 25 x 2 x 1.16 = 58.00, so the customer
        // owes 290.00 before paying.
        NotaACredito(22, 2, QStringLiteral("Clavo para madera 2 in"), 25, 2);
        // The capture starts last, once the data is in place, and covers only what the test
        // prints.
        captura.emplace();
    }
    void TearDown() override
    {
        // Ended before the base is torn down, in the reverse order of SetUp.
        captura.reset();
        CreditoFixture::TearDown();
    }

    // $150.00 in cash five days later, over the earliest due first.
    int Pago()
    {
        // The same moment serves as payment date and as the saver's clock, so the payment is not
        // taken for a future one. It brings the debt from 290.00 down to 140.00.
        const QDateTime cuando = FechaDeDorados().addDays(5);
        credit::TAbono abono;
        abono.Cliente = 7;
        abono.Cantidad = 150;
        abono.Datos.Fecha = cuando;
        abono.Datos.InfoExtra = QStringLiteral("Pago en mostrador");
        return credit::GuardadoCredito(1, Estacion, [cuando] { return cuando; }).Abonar(abono).Folio;
    }

    TDocumentoImpreso Recibo(int tipoDeImpresora)
    {
        // The printer type picks the template: the table below expects NotaPagoCredito for 1 and
        // NotaPagoCreditoLaser for 2. It has to be set before printing.
        sesion.ConfImpCredito = tipoDeImpresora;
        sesion.ConfCImpCredito = 1;
        sesion.ConfHImpCredito = 2;
        // Read before paying, so the receipt gets the earlier debt of 290.00. Calling Adeudo among
        // the arguments next to Pago would leave the order of the two to the compiler.
        const double adeudo = Adeudo();
        credit::ImprimirRecibo(Pago(), Estacion, adeudo, 21);
        return captura->Unico();
    }

    TDocumentoImpreso EstadoDeCuenta(bool detallado)
    {
        Pago();
        // Here the debt is read after the payment, so the statement gets 140.00.
        credit::EstadoDeCuenta(7, detallado, Adeudo());
        return captura->Unico();
    }

    TDocumentoImpreso Historial()
    {
        Pago();
        // The range of ten days takes in the payment, which is dated on the fifth.
        credit::HistorialDePagos(7, FechaDeDorados().date(), FechaDeDorados().date().addDays(10));
        return captura->Unico();
    }

    // The follow-up window of note 21, printed from its button.
    TDocumentoImpreso Seguimiento()
    {
        Pago();
        TFrmSeguimientoNota ventana;
        DialogScript guion;
        // Showing the window blocks until it closes, so the script is set up first: it presses the
        // print button while the window is open and then rejects it so that Mostrar can return.
        guion.expectModal(QStringLiteral("FrmSeguimientoNota")).rejectModal([](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
        });
        // 232 is the whole amount of note 21; what it still owes is read after the payment.
        ventana.Mostrar(21, QStringLiteral("Ferretería Juárez"), 232, Valor(QStringLiteral(
            "SELECT saldo FROM tbl_app_credito WHERE Documento = 21")).toDouble());
        return captura->Unico();
    }

private:
    // Writes the sale, its line and its credit entry under the same number, which is what ties the
    // three together. The entry starts owing the full total and falls due 30 days after the fixed
    // day.
    void NotaACredito(int nota, int producto, const QString& nombre, double cantidad, double precioSIVA)
    {
        // Tax is fixed at 16 percent and stored as the total less the base: for note 21, 232 - 200
        // = 32.
        const double total = cantidad * precioSIVA * 1.16;
        En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Cliente, Total, SubTotal, TotalIVA, Fecha, Credito, Factura, "
                          "Usuario, Tipo) VALUES (:n, 7, :t, :s, :i, :f, 1, '0', 1, 'Venta')"),
           {{QStringLiteral("n"), nota}, {QStringLiteral("t"), total}, {QStringLiteral("s"), cantidad * precioSIVA},
            {QStringLiteral("i"), total - cantidad * precioSIVA}, {QStringLiteral("f"), FechaDeDorados()}});
        En(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, PrecioSIVA, Iva, TotalIVA, Precio, "
                          "Subtotal, SubTotalIVA, Total, Fecha, Tipo) VALUES (:n, :c, :nombre, :q, :ps, 16, :ti, :p, :st, "
                          ":sti, :t, :f, 'Venta')"),
           {{QStringLiteral("n"), nota}, {QStringLiteral("c"), QString::number(producto)},
            {QStringLiteral("nombre"), nombre}, {QStringLiteral("q"), cantidad}, {QStringLiteral("ps"), precioSIVA},
            {QStringLiteral("ti"), total - cantidad * precioSIVA}, {QStringLiteral("p"), precioSIVA * 1.16},
            {QStringLiteral("st"), total}, {QStringLiteral("sti"), cantidad * precioSIVA}, {QStringLiteral("t"), total},
            {QStringLiteral("f"), FechaDeDorados()}});
        Entrada(nota, 7, nota, total, total, FechaDeDorados().addDays(30));
    }

    double Adeudo()
    {
        return Valor(QStringLiteral("SELECT SUM(saldo) FROM tbl_app_credito WHERE Cliente = 7")).toDouble();
    }

    const QString Estacion = QStringLiteral("CAJA-DORADA");
    // Optional so that the capture can begin and end inside SetUp and TearDown instead of living
    // as long as the fixture object.
    std::optional<CapturaDePrevisualizacion> captura;
};

// Pairs the name of each golden file with the call that prints its document; a new document needs
// just one more row here.
const CasoDeCredito kDorados[] = {
    {"NotaPagoCredito", [](DoradosCredito& f) { return f.Recibo(1); }},
    {"NotaPagoCreditoLaser", [](DoradosCredito& f) { return f.Recibo(2); }},
    {"EstadoDeCuenta", [](DoradosCredito& f) { return f.EstadoDeCuenta(true); }},
    {"EstadoDeCuentaSinDetalle", [](DoradosCredito& f) { return f.EstadoDeCuenta(false); }},
    {"HistorialDePagos", [](DoradosCredito& f) { return f.Historial(); }},
    {"SeguimientoNota", [](DoradosCredito& f) { return f.Seguimiento(); }},
};

TEST_P(DoradosCredito, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosCredito, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
