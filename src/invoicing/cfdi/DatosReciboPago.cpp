#include "invoicing/cfdi/DatosReciboPago.h"

#include "core/Conexiones.h"
#include "invoicing/cfdi/DatosCFDI40.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

#include <algorithm>

namespace zant::invoicing {

namespace {

QVariantMap Parametros(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    QVariantMap p;
    for (const auto& [nombre, valor] : valores)
        p.insert(QString::fromLatin1(nombre), valor);
    return p;
}

void SumarRenglones(const QSqlDatabase& cnn, TNotaPagada& n)
{
    auto q = db::exec(cnn,
                      QStringLiteral("SELECT k.Iva, k.SubTotalIVA, k.TotalIVA, COALESCE(p.TasaCero, 0) FROM tbl_app_kardex k "
                                     "LEFT JOIN tbl_app_productos p ON p.Id = k.Codigo WHERE k.Saldo = :nota ORDER BY k.Id"),
                      Parametros({{"nota", n.Nota}}));
    while (q.next()) {
        const double tasa = q.value(0).toDouble();
        const double base = q.value(1).toDouble();
        if (tasa == 16) {
            n.Base16 += base;
        } else if (tasa == 8) {
            n.Base8 += base;
        } else if (tasa == 0) {
            if (q.value(3).toInt() != 0) {
                n.Base0 += base;
                n.Impuesto0 += q.value(2).toDouble();
            } else {
                n.Exento += base;
            }
        }
    }
}

// The invoice of `n` as a whole. A note this payment settles counts with the balances of its
// payment line; any other note of the invoice with its credit less what earlier payments took.
// An invoice of one note keeps that note's own figures.
void SumarFactura(const QSqlDatabase& cnn, int pago, const QString& factura, TNotaPagada& n)
{
    n.SaldoAnteriorFactura = n.SaldoAnterior;
    n.SaldoInsolutoFactura = n.SaldoActual;
    n.TotalFactura = n.TotalNota;
    n.ParcialidadFactura = n.NumParcialidad;
    auto otras = db::exec(
        cnn,
        QStringLiteral("SELECT s.Id, s.Total, COALESCE((SELECT SUM(c.Cantidad) FROM tbl_app_credito c WHERE c.Documento = s.Id), 0) "
                       "- COALESCE((SELECT SUM(k.Cantidad) FROM tbl_app_kardexcredito k WHERE k.Documento = s.Id AND k.Id < "
                       "(SELECT MIN(Id) FROM tbl_app_kardexcredito WHERE Saldo = :pago)), 0) "
                       "FROM tbl_app_saldos s WHERE s.Factura = :factura AND s.Id <> :nota AND NOT EXISTS "
                       "(SELECT 1 FROM tbl_app_kardexcredito k WHERE k.Documento = s.Id AND k.Saldo = :pago)"),
        Parametros({{"pago", pago}, {"factura", factura}, {"nota", n.Nota}}));
    bool variasNotas = false;
    while (otras.next()) {
        variasNotas = true;
        n.TotalFactura += otras.value(1).toDouble();
        const double saldo = std::max(0.0, otras.value(2).toDouble());
        n.SaldoAnteriorFactura += saldo;
        n.SaldoInsolutoFactura += saldo;
    }
    // The other notes of the invoice this payment settles too.
    auto pagadas = db::exec(
        cnn,
        QStringLiteral("SELECT s.Total, k.SaldoAnterior, k.SaldoActual FROM tbl_app_saldos s JOIN tbl_app_kardexcredito k "
                       "ON k.Documento = s.Id AND k.Saldo = :pago WHERE s.Factura = :factura AND s.Id <> :nota AND k.Id = "
                       "(SELECT MIN(Id) FROM tbl_app_kardexcredito WHERE Documento = s.Id AND Saldo = :pago)"),
        Parametros({{"pago", pago}, {"factura", factura}, {"nota", n.Nota}}));
    while (pagadas.next()) {
        variasNotas = true;
        n.TotalFactura += pagadas.value(0).toDouble();
        n.SaldoAnteriorFactura += pagadas.value(1).toDouble();
        n.SaldoInsolutoFactura += pagadas.value(2).toDouble();
    }
    if (!variasNotas)
        return;
    n.ParcialidadFactura =
        db::scalar(cnn,
                   QStringLiteral("SELECT COUNT(DISTINCT k.Saldo) FROM tbl_app_kardexcredito k JOIN tbl_app_saldos s ON s.Id = "
                                  "k.Documento WHERE s.Factura = :factura AND k.Id <= (SELECT MAX(Id) FROM "
                                  "tbl_app_kardexcredito WHERE Saldo = :pago)"),
                   Parametros({{"factura", factura}, {"pago", pago}}))
            .toInt();
}

} // namespace

TPagoDeCredito LeerPagoDeCredito(int pago)
{
    TPagoDeCredito p;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Cliente, Fecha, FormaDePago, Cantidad, NoOperacion, RFCEmisorCuentaOrdenante, "
                                     "NombreBancoOrdenante, CuentaOrdenante, RFCBancoCuentaBeneficiaria, CuentaBeneficiaria "
                                     "FROM Tbl_App_SaldosCredito WHERE Id = :id"),
                      Parametros({{"id", pago}}));
    if (!q.next())
        return p;
    p.Id = q.value(0).toInt();
    p.Cliente = q.value(1).toInt();
    p.Fecha = db::readDateTime(q.value(2));
    p.FormaDePago = q.value(3).toString();
    p.Cantidad = q.value(4).toDouble();
    p.NoOperacion = q.value(5).toString();
    p.RFCEmisorCuentaOrdenante = q.value(6).toString();
    p.NombreBancoOrdenante = q.value(7).toString();
    p.CuentaOrdenante = q.value(8).toString();
    p.RFCBancoCuentaBeneficiaria = q.value(9).toString();
    p.CuentaBeneficiaria = q.value(10).toString();
    return p;
}

TEntradaReciboPago EntradaReciboPago(int pago, int cliente)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    TEntradaReciboPago e;
    e.Pago = LeerPagoDeCredito(pago);
    if (e.Pago.Id == 0)
        throw text::Refusal(QString::fromUtf8(MensajeSeleccionaPago));
    // Each settled note once, in the order its payment lines were written.
    auto notas = db::exec(cnn,
                          QStringLiteral("SELECT Documento, MIN(Id) AS Primero FROM tbl_app_kardexcredito WHERE Saldo = :pago "
                                         "GROUP BY Documento ORDER BY Primero"),
                          Parametros({{"pago", pago}}));
    QList<int> ids;
    while (notas.next())
        ids << notas.value(0).toInt();
    for (int id : ids) {
        TNotaPagada n;
        n.Nota = id;
        auto nota = db::exec(cnn, QStringLiteral("SELECT Factura, Total FROM tbl_app_saldos WHERE Id = :id"),
                             Parametros({{"id", id}}));
        QString factura;
        if (nota.next()) {
            factura = nota.value(0).toString().trimmed();
            n.TotalNota = nota.value(1).toDouble();
        }
        if (factura.isEmpty() || factura == QLatin1String("0"))
            throw text::Refusal(QStringLiteral("No se puede facturar el pago, por que la Nota: %1 no se encuentra facturada. Gracias!")
                                    .arg(id));
        auto cfdi = db::exec(cnn,
                             QStringLiteral("SELECT Serie, Folio, UUID FROM Tbl_App_CFDIs WHERE Folio = :folio ORDER BY ID DESC "
                                            "LIMIT 1"),
                             Parametros({{"folio", factura}}));
        if (cfdi.next()) {
            n.Serie = cfdi.value(0).toString();
            n.Folio = cfdi.value(1).toString();
            n.IdDocumento = cfdi.value(2).toString();
        }
        auto saldos = db::exec(cnn,
                               QStringLiteral("SELECT Subtotal, TasaISRRetenido FROM Tbl_App_SaldosCFDI WHERE Folio = :folio "
                                              "ORDER BY Id LIMIT 1"),
                               Parametros({{"folio", factura.toInt()}}));
        if (saldos.next()) {
            n.Subtotal = saldos.value(0).toDouble();
            n.TasaISR = saldos.value(1).toDouble();
        }
        // The instalment: this payment's place among the note's payment lines.
        auto lineas = db::exec(cnn, QStringLiteral("SELECT Saldo FROM tbl_app_kardexcredito WHERE Documento = :nota ORDER BY Id"),
                               Parametros({{"nota", id}}));
        int cuenta = 0;
        while (lineas.next()) {
            ++cuenta;
            if (lineas.value(0).toInt() == pago)
                break;
        }
        n.NumParcialidad = cuenta;
        auto linea = db::exec(cnn,
                              QStringLiteral("SELECT SaldoAnterior, Cantidad, SaldoActual FROM tbl_app_kardexcredito WHERE "
                                             "Documento = :nota AND Saldo = :pago ORDER BY Id LIMIT 1"),
                              Parametros({{"nota", id}, {"pago", pago}}));
        if (linea.next()) {
            n.SaldoAnterior = linea.value(0).toDouble();
            n.Pagado = linea.value(1).toDouble();
            n.SaldoActual = linea.value(2).toDouble();
        }
        SumarRenglones(cnn, n);
        SumarFactura(cnn, pago, factura, n);
        e.Notas << n;
    }
    e.Emisor = LeerEmisor(cnn);
    e.Cliente = cliente;
    e.Receptor = LeerReceptor(cnn, cliente);
    return e;
}

} // namespace zant::invoicing
