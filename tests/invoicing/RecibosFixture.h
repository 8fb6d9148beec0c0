#pragma once

// Invoiced credit notes and their payments, ready for payment receipts against the loopback
// provider: a note with its lines (rate, amount without IVA, IVA, product), its invoice
// (Tbl_App_CFDIs, Tbl_App_SaldosCFDI), and a payment with the lines of the notes it settles.

#include "TimbradoFixture.h"

#include <QList>
#include <QString>

namespace zant::test {

class RecibosFixture : public TimbradoFixture
{
protected:
    void SetUp() override;

    struct TLinea
    {
        double Iva;
        double SubTotalIVA;
        double TotalIVA;
        int Producto = 8;
    };
    // A credit note of customer 1 with its lines and its credit entry; invoiced with `folio` (0: not invoiced), the
    // invoice's UUID made from the folio, its subtotal the lines' and `tasaISR` withheld.
    void NotaFacturada(int nota, double total, const QList<TLinea>& lineas, int folio, double tasaISR = 0);
    static QString UuidDeFactura(int folio);

    struct TAbono
    {
        int Nota;
        double SaldoAnterior;
        double Cantidad;
    };
    // A payment of customer 1 (transfer) with one line per note it settles.
    void Pago(int pago, const QList<TAbono>& abonos, const QString& forma = QStringLiteral("03-Transferencia electrónica de fondos"));

    int Folio29() { return Contar("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 29"); }
};

} // namespace zant::test
