/*
 * Fills the test database with credit notes, their invoices and the payments that settle them, by
 * direct inserts for customer 1. Notes and payments are tied by the numbers the caller passes: a
 * payment line names its note, and a note carries its invoice's folio as text. Amounts are stored
 * as given, apart from the subtotals, payment totals and remaining balances worked out here.
 */
#include "RecibosFixture.h"

namespace zant::test {

void RecibosFixture::SetUp()
{
    TimbradoFixture::SetUp();
    if (IsSkipped())
        return;
    // Puts the counter that Folio29() reads at a known 57, so a test can tell how far it moved. A
    // skipped setup returns before this statement.
    Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 57 WHERE Id = 29");
}

QString RecibosFixture::UuidDeFactura(int folio)
{
    // Pads the folio with zeros to 12 decimal digits: folio 7 ends in 000000000007, so each folio
    // gives its own repeatable UUID.
    return QStringLiteral("1A2B3C4D-0000-4000-8000-%1").arg(folio, 12, 10, QLatin1Char('0'));
}

void RecibosFixture::NotaFacturada(int nota, double total, const QList<TLinea>& lineas, int folio, double tasaISR)
{
    double subtotal = 0;
    for (const TLinea& l : lineas) {
        Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Iva, SubTotalIVA, TotalIVA) VALUES (:nota, "
                 ":producto, 'Producto', 1, :iva, :subtotal, :totaliva)",
                 {{"nota", nota}, {"producto", l.Producto}, {"iva", l.Iva}, {"subtotal", l.SubTotalIVA}, {"totaliva", l.TotalIVA}});
        subtotal += l.SubTotalIVA;
    }
    Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, SubTotal, Cliente, Credito, Factura, FechaFactura, Fecha) VALUES (:id, "
             ":total, :subtotal, 1, 1, :factura, now(), now())",
             {{"id", nota}, {"total", total}, {"subtotal", subtotal}, {"factura", QString::number(folio)}});
    Ejecutar("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo, Fecha) VALUES (1, :nota, :total, :total, now())",
             {{"nota", nota}, {"total", total}});
    // Several notes may share one invoice. Only the first note with a folio writes the invoice
    // rows, so their subtotal, total and withheld rate are that note's, not a sum.
    if (folio == 0 || Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio = :folio", {{"folio", QString::number(folio)}}) > 0)
        return;
    Ejecutar("INSERT INTO Tbl_App_CFDIs (Folio, Serie, UUID, CFDI) VALUES (:folio, 'A', :uuid, '<cfdi/>')",
             {{"folio", QString::number(folio)}, {"uuid", UuidDeFactura(folio)}});
    Ejecutar("INSERT INTO Tbl_App_SaldosCFDI (Folio, Cliente, Subtotal, Total, TasaISRRetenido) VALUES (:folio, 1, "
             ":subtotal, :total, :isr)",
             {{"folio", folio}, {"subtotal", subtotal}, {"total", total}, {"isr", tasaISR}});
}

void RecibosFixture::Pago(int pago, const QList<TAbono>& abonos, const QString& forma)
{
    double cantidad = 0;
    for (const TAbono& a : abonos) {
        Ejecutar("INSERT INTO tbl_app_kardexcredito (Saldo, Documento, Cliente, SaldoAnterior, Cantidad, SaldoActual, Fecha) "
                 "VALUES (:pago, :nota, 1, :anterior, :cantidad, :actual, now())",
                 {{"pago", pago},
                  {"nota", a.Nota},
                  {"anterior", a.SaldoAnterior},
                  {"cantidad", a.Cantidad},
                  {"actual", a.SaldoAnterior - a.Cantidad}});
        // The payment's amount is the sum of its lines, so header and lines agree.
        cantidad += a.Cantidad;
    }
    Ejecutar("INSERT INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha, FormaDePago, Factura) VALUES (:id, 1, "
             ":cantidad, '2026-12-15 10:30:00', :forma, '0')",
             {{"id", pago}, {"cantidad", cantidad}, {"forma", forma}});
}

} // namespace zant::test
