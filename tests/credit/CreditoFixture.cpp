/*
 * Puts customers, credit entries, sale notes and bank accounts into the test database so that a
 * test starts from known balances. The inserts here take their Ids from the caller and do not
 * advance the counters that Consecutivo reads. A note and a credit entry are separate rows: they
 * belong together when the entry's document number is the note's Id, and the test has to keep
 * those numbers and the customer in step.
 */
#include "CreditoFixture.h"

#include "platform/db/DbValues.h"

namespace zant::test {

void CreditoFixture::ClienteConCredito(int id, const QString& nombre)
{
    Cliente(id, nombre, {{QStringLiteral("Direccion"), QStringLiteral("Av. Juárez 12")}, {QStringLiteral("Credito"), 1},
                         {QStringLiteral("LimiteCredito"), 10000}});
}

// The entry is dated 30 days before it falls due and is written as unpaid with status "Sin Pago",
// even when `saldo` is already below `cantidad`.
void CreditoFixture::Entrada(int id, int cliente, int documento, double cantidad, double saldo, const QDateTime& vence)
{
    En(QStringLiteral("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, FechaVencimiento, "
                      "Pagado, Status, Usuario, Corte) VALUES (:id, :c, :d, :cant, :s, :f, :v, 0, :st, 1, 0)"),
       {{QStringLiteral("id"), id},
        {QStringLiteral("c"), cliente},
        {QStringLiteral("d"), documento},
        {QStringLiteral("cant"), cantidad},
        {QStringLiteral("s"), saldo},
        {QStringLiteral("f"), db::dbDateTime(vence.addDays(-30))},
        {QStringLiteral("v"), db::dbDateTime(vence)},
        {QStringLiteral("st"), QStringLiteral("Sin Pago")}});
}

void CreditoFixture::Nota(int id, int cliente, double cantidad, double precioSIVA, double iva)
{
    // Two units at 100 with 16 percent give 2 x 100 x 1.16 = 232. The line then holds a unit price
    // of 116 and a tax of 32 for both units.
    const double subtotal = cantidad * precioSIVA * (1 + iva / 100);
    En(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Fecha, Credito, Factura) VALUES (:id, :c, :t, "
                      "'2024-01-10 10:00:00', 1, '0')"),
       {{QStringLiteral("id"), id}, {QStringLiteral("c"), cliente}, {QStringLiteral("t"), subtotal}});
    En(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, PrecioSIVA, Iva, IEPS, TotalIVA, "
                      "TotalIEPS, Precio, Subtotal, Total) VALUES (:id, '1', 'Taladro', :cant, :psiva, :iva, 0, :tiva, 0, "
                      ":precio, :sub, :sub2)"),
       {{QStringLiteral("id"), id},
        {QStringLiteral("cant"), cantidad},
        {QStringLiteral("psiva"), precioSIVA},
        {QStringLiteral("iva"), iva},
        {QStringLiteral("tiva"), cantidad * precioSIVA * iva / 100},
        {QStringLiteral("precio"), precioSIVA * (1 + iva / 100)},
        {QStringLiteral("sub"), subtotal},
        {QStringLiteral("sub2"), subtotal}});
}

void CreditoFixture::Cuenta(int id, const QString& banco, const QString& cuenta, double saldo)
{
    En(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, RFC, Saldo) VALUES (:id, :b, :c, "
                      "'BAN010101AAA', :s)"),
       {{QStringLiteral("id"), id}, {QStringLiteral("b"), banco}, {QStringLiteral("c"), cuenta}, {QStringLiteral("s"), saldo}});
}

// The counter holds the number to be given next, not the last one used; a null value reads as 0.
int CreditoFixture::Consecutivo(int tipo)
{
    return Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), {{QStringLiteral("k"), tipo}})
        .toInt();
}

} // namespace zant::test
