/*
 * Turns a list of payments into the figures and texts a sale is charged with. The payments are
 * added up in pesos to get the balance against the amount due; separately they are grouped by kind
 * into a summary, from which the SAT payment text is built. That text reads the summary and not
 * the list, so ResumirPagos has to run before MetodoPagoSAT. Nothing is kept between calls.
 */
#include "sales/ReglasDeCobro.h"

#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

#include <algorithm>
#include <utility>

namespace zant::sales {

QString LeyendaDePago(TMetodoPago tipo)
{
    switch (tipo) {
    case TMetodoPago::ZTEfectivo: return QStringLiteral("Efectivo");
    case TMetodoPago::ZTTarjetaDebito: return QStringLiteral("Tarjeta Débito");
    case TMetodoPago::ZTTarjetaCredito: return QStringLiteral("Tarjeta Crédito");
    case TMetodoPago::ZTCheque: return QStringLiteral("Cheque");
    case TMetodoPago::ZTTransferencia: return QStringLiteral("Transferencia");
    case TMetodoPago::ZTNoIdentificado: return QStringLiteral("Por Definir");
    case TMetodoPago::ZTNoAplica: return QStringLiteral("No Aplica");
    case TMetodoPago::ZTDolares: return QStringLiteral("Dólares");
    case TMetodoPago::ZTMonedero: return QStringLiteral("Monedero");
    case TMetodoPago::ZTNil: break;
    }
    // ZTNil and any value outside the enum end here with an empty caption. The switch has no
    // default, so a compiler can warn when a new kind is left out.
    return {};
}

double TPago::Cantidad() const
{
    return text::StrToFloat(Importe);
}

double SumaEnPesos(const QList<TPago>& pagos, double tipoDeCambio)
{
    double suma = 0;
    for (const TPago& pago : pagos)
        suma += pago.Tipo == TMetodoPago::ZTDolares ? pago.Cantidad() * tipoDeCambio : pago.Cantidad();
    return suma;
}

double Balance(const QList<TPago>& pagos, double tipoDeCambio, double adeudo)
{
    // Rounds once, after the subtraction, so the cents of single payments are not rounded apart.
    // 100 pesos plus 5 dollars at 20 against 250 due gives -50, still owed.
    return text::roundHalfEven2(SumaEnPesos(pagos, tipoDeCambio) - adeudo);
}

bool PideCuenta(const QList<TPago>& pagos)
{
    return std::any_of(pagos.begin(), pagos.end(), [](const TPago& p) {
        return p.EsTarjeta() || p.Tipo == TMetodoPago::ZTCheque || p.Tipo == TMetodoPago::ZTTransferencia;
    });
}

TResumenDePagos ResumirPagos(const QList<TPago>& pagos, double tipoDeCambio, double total)
{
    TResumenDePagos r;
    for (const TPago& pago : pagos) {
        const double c = pago.Cantidad();
        switch (pago.Tipo) {
        case TMetodoPago::ZTEfectivo: r.Efectivo += c; break;
        case TMetodoPago::ZTDolares: r.Dolares += c; break;
        case TMetodoPago::ZTTarjetaDebito: r.TarjetaDebito += c; break;
        case TMetodoPago::ZTTarjetaCredito: r.TarjetaCredito += c; break;
        case TMetodoPago::ZTCheque: r.Cheque += c; break;
        case TMetodoPago::ZTTransferencia: r.Transferencia += c; break;
        case TMetodoPago::ZTNoIdentificado: r.PorDefinir += c; break;
        case TMetodoPago::ZTNoAplica: r.NoAplica += c; break;
        case TMetodoPago::ZTMonedero: r.Monedero += c; break;
        case TMetodoPago::ZTNil: break;
        }
    }
    // Needs the finished sums of both kinds, hence after the loop: 100 in pesos and 5 dollars at
    // 20 make 200.
    r.EfectivoRecibido = r.Efectivo + r.Dolares * tipoDeCambio;
    // With no payments PorDefinir takes the total, which makes MetodoPagoSAT answer "99-Por
    // Definir" for a total above 0.
    if (pagos.isEmpty())
        r.PorDefinir = total;
    return r;
}

QString MetodoPagoSAT(const TResumenDePagos& r)
{
    // The order of these two tests matters: one amount not applicable hides all other kinds, and
    // one to be defined hides the actual codes.
    if (r.NoAplica > 0)
        return QStringLiteral("NA");
    if (r.PorDefinir > 0)
        return QStringLiteral("99-Por Definir");
    QList<std::pair<double, QString>> formas;
    // Dollars enter through EfectivoRecibido, so they share the cash code and are ranked by their
    // value in pesos.
    const std::pair<double, QString> todas[] = {
        {r.EfectivoRecibido, QStringLiteral("01-Efectivo")},
        {r.TarjetaDebito, QStringLiteral("28-Tarjeta de Débito")},
        {r.TarjetaCredito, QStringLiteral("04-Tarjeta de Crédito")},
        {r.Cheque, QStringLiteral("02-Cheque Nominativo")},
        {r.Transferencia, QStringLiteral("03-Transferencia electrónica de fondos")}};
    for (const auto& forma : todas)
        if (forma.first > 0)
            formas.append(forma);
    // The sort must be stable, or equal amounts could leave the order of the table above. Debit 50
    // and cash 200 give "01-Efectivo,28-Tarjeta de Débito".
    std::stable_sort(formas.begin(), formas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList codigos;
    for (const auto& forma : formas)
        codigos.append(forma.second);
    return codigos.join(QLatin1Char(','));
}

} // namespace zant::sales
