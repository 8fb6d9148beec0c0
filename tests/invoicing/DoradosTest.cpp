// The golden files of the invoices' printouts: a CFDI 4.0 invoice, the same stored invoice on the
// CFDI 3.2 template, and a payment receipt, each printed from its stored rows with its QR picture.

#include "FacturacionFixture.h"

#include "core/Conexiones.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/screen/PublicacionCFDI.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// Writes the stored rows of one document by hand, prints them through the report classes and
// compares the result with the golden file of its template. Each entry of kDorados pairs a
// template name with a function that calls Factura or Recibo on the running fixture. Both go
// through Timbre for the stamp's row, then write their own rows and the QR picture, and only then
// prepare the report. Nothing is stamped here, so the amounts, seals and dates are constants that
// must agree with one another. The class is declared ahead because its own base needs a case type
// made from it.
class DoradosFacturacion;
using CasoDeFacturacion = CasoDorado<DoradosFacturacion>;

const QString UuidFactura = QStringLiteral("6F1C2A3B-4D5E-4F60-8A71-92B3C4D5E6F7");
const QString UuidRecibo = QStringLiteral("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
const QString Sello = QStringLiteral("Vb3kQ9tZx1Lm0PqR7sYwE2nH5cJ8fA4dG6uK3iO1rT9yW5zX==");

class DoradosFacturacion : public FacturacionFixture, public ::testing::WithParamInterface<CasoDeFacturacion>
{
public:
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the session and the main connection are used.
        if (IsSkipped())
            return;
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
    }

    // Invoice A101 to Ferretería Juárez for two hammers and 25 kg of nails, as its stamp stored it.
    TDocumentoImpreso Factura(const QString& plantilla)
    {
        // These fields complete the common ones of Timbre. Folio and series are apart, 101 and A,
        // while the receipt below names the same invoice as A101 in one piece.
        Timbre(QStringLiteral("101"), QStringLiteral("A"), UuidFactura,
               {{QStringLiteral("LeyendaImpresa"), QStringLiteral("PPD - Pago en Parcialidades")},
                {QStringLiteral("MetodoPago"), QStringLiteral("99 - Por definir")},
                {QStringLiteral("CondicionesDePago"), QStringLiteral("CREDITO")},
                {QStringLiteral("UsoCFDI"), QStringLiteral("G03 - Gastos en general")},
                {QStringLiteral("RegimenReceptor"), QStringLiteral("601")},
                {QStringLiteral("Comentario"), QStringLiteral("Entrega en bodega")}});
        // The header agrees with the two lines written next: 2 x 100 + 25 x 2 = 250, IVA 32 + 8 =
        // 40, total 290. A change to a line has to be carried to the header, the amount in words
        // and the total given to the QR picture.
        Ejecutar(QStringLiteral("INSERT INTO Tbl_App_SaldosCFDI (Folio, Cliente, RFCCliente, Subtotal, IVA, Total, "
                                "TotalConLetra, ImpuestoNombre) VALUES (101, 7, 'FJU920315KT2', 250, 40, 290, "
                                ":letra, 'IVA (IVA 16%)')"),
                 {{QStringLiteral("letra"), QStringLiteral("(DOSCIENTOS NOVENTA PESOS 00/100 M.N.)")}});
        Ejecutar(QStringLiteral("INSERT INTO Tbl_App_KardexCFDI (Folio, Cantidad, Descripcion, PUnitario, Importe, "
                                "Unidad, Codigo, ClaveUnidad, ClaveSAT, NoIdentificacion, IVA) VALUES "
                                "(101, 2, :m, 100, 200, 'pza', 1, 'H87', '27111602', '7501000000011', "
                                "'002 - IVA$32.00 Traslado, Tasa, 16%'), "
                                "(101, 25, 'Clavo para madera 2 in', 2, 50, 'kg', 2, 'KGM', '31161602', "
                                "'7501000000028', '002 - IVA$8.00 Traslado, Tasa, 16%')"),
                 {{QStringLiteral("m"), QStringLiteral("Martillo de uña 16 oz")}});
        // The picture is written under the same UUID, and with the same total and seal, as the
        // stored rows, before the report is prepared with that UUID.
        invoicing::EscribirCBB(UuidFactura, QStringLiteral("FES800101AB1"), QStringLiteral("FJU920315KT2"), 290, Sello);
        invoicing::TReporteCFDI33 reporte;
        // The template is the only thing that differs between the two invoice cases; the rows and
        // the QR picture come out the same for both.
        reporte.Plantilla = plantilla + QStringLiteral(".fr3");
        reporte.Preparar(QStringLiteral("101"), UuidFactura, false, QString(), QString());
        return DocumentoDe(reporte.Reporte());
    }

    // Receipt 3P of $150.00 paid by transfer over invoice A101, its first instalment.
    TDocumentoImpreso Recibo()
    {
        // The receipt has an empty series, and its folio 3P already carries the letter. The tab
        // inside the UsoCFDI text is part of the stored value and has to stay for the printout to
        // match.
        Timbre(QStringLiteral("3P"), QString(), UuidRecibo,
               {{QStringLiteral("UsoCFDI"), QStringLiteral("P01 -\tPor definir")},
                {QStringLiteral("NoOperacion"), QStringLiteral("884120")},
                {QStringLiteral("NombreBancoOrdenante"), QStringLiteral("BANORTE")},
                {QStringLiteral("CuentaOrdenante"), QStringLiteral("0123456789")},
                {QStringLiteral("CuentaBeneficiaria"), QStringLiteral("9876543210")},
                {QStringLiteral("Comentario"), QStringLiteral("Abono a la factura A101")}});
        Ejecutar(QStringLiteral("INSERT INTO Tbl_App_SaldosCFDIPagos (Id, Folio, Cliente, RFCCliente) VALUES "
                                "(3, '3P', 7, 'FJU920315KT2')"));
        // Saldo 3 ties this line to the header with Id 3, and IdDocumento is the UUID of the
        // invoice being paid. The balances follow from it: 290.00 before, 150.00 paid, 140.00
        // left.
        Ejecutar(QStringLiteral("INSERT INTO Tbl_App_KardexCFDIPagos (Saldo, IdDocumento, Folio, MonedaDR, "
                                "MetodoDePagoDR, NumParcialidad, ImpSaldoAnt, ImpPago, ImpSaldoInsoluto, FormaDePagoP, "
                                "FechaPago) VALUES (3, :uuid, 'A101', 'MXN', 'PPD', '1', '290.00', '150.00', '140.00', "
                                "'03', '2024-10-20T12:00:00')"),
                 {{QStringLiteral("uuid"), UuidFactura}});
        // The total is 0 here, not the 150.00 of the payment, which appears only in the row of the
        // paid document.
        invoicing::EscribirCBB(UuidRecibo, QStringLiteral("FES800101AB1"), QStringLiteral("FJU920315KT2"), 0, Sello);
        invoicing::TReporteCFDIPagos reporte;
        reporte.Preparar(QStringLiteral("3P"), UuidRecibo);
        return DocumentoDe(reporte.Reporte());
    }

private:
    // The stamp's row of Tbl_App_CFDIs with the document's own fields.
    void Timbre(const QString& folio, const QString& serie, const QString& uuid, const QVariantMap& propios)
    {
        // Defaults shared by the invoice and the receipt. The original chain is put together from
        // the same UUID, stamp time, seal and SAT certificate number as the columns beside it, so
        // a change to one of those columns must be made in the chain too.
        QVariantMap v{{QStringLiteral("Folio"), folio},
                      {QStringLiteral("Serie"), serie},
                      {QStringLiteral("Fecha"), QStringLiteral("2024-10-15T10:30:00")},
                      {QStringLiteral("VersionTimbrado"), QStringLiteral("1.1")},
                      {QStringLiteral("UUID"), uuid},
                      {QStringLiteral("FechaTimbrado"), QStringLiteral("2024-10-15T10:31:12")},
                      {QStringLiteral("SelloCFD"), Sello},
                      {QStringLiteral("NumeroDeCertificadoSAT"), QStringLiteral("00001000000509846663")},
                      {QStringLiteral("SelloSAT"), QStringLiteral("kT7pW2yN4qL9xB1vC6mZ3sD8fG5hJ0aR==")},
                      {QStringLiteral("CadenaOriginalTimbre"), QStringLiteral("||1.1|") + uuid
                                                                   + QStringLiteral("|2024-10-15T10:31:12|") + Sello
                                                                   + QStringLiteral("|00001000000509846663||")},
                      {QStringLiteral("CertificadoEmisor"), QStringLiteral("30001000000400002434")},
                      {QStringLiteral("LugarExpedicion"), QStringLiteral("44100")}};
        // Inserting one map into another replaces the values of equal keys, so a document can
        // override a default as well as add columns of its own.
        v.insert(propios);
        QStringList columnas, marcas;
        // Column names and placeholders come from one walk over the map, so they stay in the same
        // order, and the same map then binds the values by name. A key must therefore be the exact
        // name of a column.
        for (auto c = v.cbegin(); c != v.cend(); ++c) {
            columnas << c.key();
            marcas << QLatin1Char(':') + c.key();
        }
        Ejecutar(QStringLiteral("INSERT INTO Tbl_App_CFDIs (%1) VALUES (%2)").arg(columnas.join(u','), marcas.join(u',')),
                 v);
    }
};

// The lambdas capture nothing and receive the fixture when the case runs, because the table is
// built before any fixture exists.
const CasoDeFacturacion kDorados[] = {
    {"CFDI33", [](DoradosFacturacion& f) { return f.Factura(QStringLiteral("CFDI33")); }},
    {"CFDi", [](DoradosFacturacion& f) { return f.Factura(QStringLiteral("CFDi")); }},
    {"CFDI33Pagos", [](DoradosFacturacion& f) { return f.Recibo(); }},
};

TEST_P(DoradosFacturacion, Plantilla)
{
    // The name of the case picks the golden file, and printing happens inside the call, after
    // SetUp has copied the templates and written the shop.
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosFacturacion, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
