/*
 * Reads sales grouped by day, customer and credit flag, and turns them into fixed-width journal
 * lines. LineasDePoliza walks the groups in date order: a new day opens a "P" line, a credit group
 * writes its own "M" line, and Clasificar adds the amounts to the day's credit or cash totals.
 * When the day changes or the list ends, the Resumen table turns those totals into summary "M"
 * lines and they go back to zero. GuardarPoliza encodes the finished lines and writes the file.
 */
#include "settings/poliza/PolizaExterna.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/files/FileContent.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QSqlQuery>

#include <array>

namespace zant::settings {

namespace {

// The widths of the fields a value is written into.
constexpr int AnchoCuenta = 29;      // columns 4-32
constexpr int AnchoReferencia = 9;   // 36-44
constexpr int AnchoConcepto = 98;    // 101-198
// The prefix has 17 characters, so 17 + 84 fills the 101 columns of the field.
constexpr int AnchoEmpresa = 84;     // 41-141 after "POL.CONS.ALMACEN "

constexpr char MensajeNoCabe[] = "El %1 del cliente %2 no cabe en la póliza (máximo %3 caracteres), por favor corrígelo, gracias!";

QString SPACE(int cuantos)
{
    return cuantos > 0 ? QString(cuantos, u' ') : QString();
}

// Builds the 82 columns shared by customer and summary lines, with the type in column 46 and the
// amount in 48-67. leftJustified pads but does not cut, so a value longer than its field would
// push the later columns to the right; callers must pass values that fit.
QString Movimiento(const QString& cuenta, const QString& referencia, const char* tipo, double importe)
{
    return QStringLiteral("M") + SPACE(2) + cuenta.leftJustified(AnchoCuenta) + SPACE(3) + referencia.leftJustified(AnchoReferencia) +
           SPACE(1) + QLatin1String(tipo) + SPACE(1) + text::FormatFloat(QStringLiteral("0.00"), importe).leftJustified(20) + SPACE(1) +
           QStringLiteral("0") + SPACE(10) + QStringLiteral("0.0");
}

// The running totals of one day, for its credit groups or its cash groups.
struct TTotales
{
    double NetoIVA = 0, IVA = 0, CostoIVA = 0;
    double NetoIEPS = 0, IEPS = 0, CostoIEPS = 0;
    double NetoExento = 0, CostoExento = 0;
    // Cost of the groups sold at or below cost: with IVA above zero, and with IVA exactly zero.
    double CostoBajoIVA = 0, CostoBajoCero = 0;
    double Total = 0; // cash only
};

using TCampo = double TTotales::*;

// One possible summary line. Guarda and Importe are pointers to members, so a row can test one
// total and write another: the IVA line is guarded by NetoIVA but writes IVA.
struct TLineaDeResumen
{
    bool Credito;   // which day's set
    TCampo Guarda;  // written when above zero
    const char* Cuenta;
    const char* Tipo;
    TCampo Importe;
};

constexpr bool DeCredito = true, DeContado = false;

// A day's summary lines in their order; a line that goes with the one before it shares its guard.
constexpr std::array<TLineaDeResumen, 35> Resumen{{
    {DeCredito, &TTotales::NetoIVA, "41010101", "1", &TTotales::NetoIVA},
    {DeCredito, &TTotales::NetoIVA, "21050100", "1", &TTotales::IVA},
    {DeCredito, &TTotales::NetoIEPS, "41010100", "1", &TTotales::NetoIEPS},
    {DeCredito, &TTotales::NetoIEPS, "21070100", "1", &TTotales::IEPS},
    {DeCredito, &TTotales::CostoBajoCero, "41010200", "1", &TTotales::CostoBajoCero},
    {DeCredito, &TTotales::CostoBajoCero, "51050200", "0", &TTotales::CostoBajoCero},
    {DeCredito, &TTotales::NetoExento, "41010200", "1", &TTotales::NetoExento},
    {DeCredito, &TTotales::CostoIVA, "51050100", "0", &TTotales::CostoIVA},
    {DeCredito, &TTotales::CostoIEPS, "41010400", "0", &TTotales::CostoIEPS},
    {DeCredito, &TTotales::CostoExento, "51050200", "0", &TTotales::CostoExento},
    {DeCredito, &TTotales::CostoBajoIVA, "51050100", "0", &TTotales::CostoBajoIVA},
    {DeCredito, &TTotales::CostoBajoCero, "51050100", "0", &TTotales::CostoBajoCero},
    {DeCredito, &TTotales::CostoIVA, "11030100", "1", &TTotales::CostoIVA},
    {DeCredito, &TTotales::CostoIEPS, "21070100", "1", &TTotales::CostoIEPS},
    {DeCredito, &TTotales::CostoExento, "11030200", "1", &TTotales::CostoExento},
    {DeCredito, &TTotales::CostoBajoIVA, "11030100", "1", &TTotales::CostoBajoIVA},
    {DeCredito, &TTotales::CostoBajoCero, "11030100", "1", &TTotales::CostoBajoCero},
    {DeContado, &TTotales::Total, "11020200", "0", &TTotales::Total},
    {DeContado, &TTotales::NetoIVA, "41010101", "1", &TTotales::NetoIVA},
    {DeContado, &TTotales::NetoIVA, "21050100", "1", &TTotales::IVA},
    {DeContado, &TTotales::NetoIEPS, "XXXXXXXX", "1", &TTotales::NetoIEPS},
    {DeContado, &TTotales::NetoIEPS, "XXXXXXX", "1", &TTotales::IEPS},
    {DeContado, &TTotales::CostoBajoCero, "41010200", "1", &TTotales::CostoBajoCero},
    {DeContado, &TTotales::CostoBajoCero, "51050200", "0", &TTotales::CostoBajoCero},
    {DeContado, &TTotales::NetoExento, "41010200", "1", &TTotales::NetoExento},
    {DeContado, &TTotales::CostoIVA, "51050100", "0", &TTotales::CostoIVA},
    {DeContado, &TTotales::CostoIEPS, "XXXXXXX", "0", &TTotales::CostoIEPS},
    {DeContado, &TTotales::CostoExento, "51050200", "0", &TTotales::CostoExento},
    {DeContado, &TTotales::CostoBajoIVA, "51050100", "0", &TTotales::CostoBajoIVA},
    {DeContado, &TTotales::CostoBajoCero, "51050200", "0", &TTotales::CostoBajoCero},
    {DeContado, &TTotales::CostoIVA, "11030100", "1", &TTotales::CostoIVA},
    {DeContado, &TTotales::CostoIEPS, "XXXXXXXX", "1", &TTotales::CostoIEPS},
    {DeContado, &TTotales::CostoExento, "11030200", "1", &TTotales::CostoExento},
    {DeContado, &TTotales::CostoBajoIVA, "11030100", "1", &TTotales::CostoBajoIVA},
    {DeContado, &TTotales::CostoBajoCero, "11030200", "1", &TTotales::CostoBajoCero},
}};

// Adds one group to the totals of its day. With 116 including taxes, 100 without, 16 of IVA and a
// cost of 80, the margin is 36, so NetoIVA grows by 100, IVA by 16 and CostoIVA by 80. Had the
// cost been 120, only CostoBajoIVA would grow, by 120.
void Clasificar(TTotales& t, const TGrupoDeVentas& g)
{
    if (g.TotalConImpuestos - g.Costo > 0) {
        if (!(g.IVA > 0) && !(g.IEPS > 0)) {
            t.NetoExento += g.TotalSinImpuestos;
            t.CostoExento += g.Costo;
            return;
        }
        if (g.IVA > 0) {
            t.NetoIVA += g.TotalSinImpuestos;
            t.IVA += g.IVA;
            t.CostoIVA += g.Costo;
        }
        if (g.IEPS > 0) {
            t.NetoIEPS += g.TotalSinImpuestos;
            t.IEPS += g.IEPS;
            t.CostoIEPS += g.Costo;
        }
    } else if (g.IVA > 0) {
        // No margin, a total equal to the cost included: only the cost is kept, and IEPS is not
        // looked at.
        t.CostoBajoIVA += g.Costo;
    } else if (g.IVA == 0) {
        t.CostoBajoCero += g.Costo;
    }
}

// Returns the value unchanged when it fits; one exactly as long as the field passes. The Refusal
// fills %1, %2 and %3 with field, customer and limit, in that order.
QString CampoDelCliente(const QString& valor, int ancho, const char* campo, int cliente)
{
    if (valor.size() > ancho) throw text::Refusal(QString::fromUtf8(MensajeNoCabe).arg(QString::fromUtf8(campo)).arg(cliente).arg(ancho));
    return valor;
}

} // namespace

// Grouping on the first ten characters of Fecha and sorting by MAX(A.Fecha) keeps the rows of a
// day together, which LineasDePoliza relies on. The LEFT JOIN keeps sales whose customer has no
// row in tbl_app_Clientes; their codes come back as empty strings.
QList<TGrupoDeVentas> GruposDeVentas(const QSqlDatabase& cnn, const QDate& de, const QDate& a)
{
    QSqlQuery q = db::exec(
        cnn,
        QStringLiteral(
            "SELECT MAX(A.Fecha) AS FechaVen, A.Cliente AS Cliente, SUM(A.Total) AS TotalConImpuestos, B.CodigoContable AS CodContable, "
            "B.IdNomina AS IdNom, B.CodigoSegmentoNegocio AS CodSegmento, SUM(A.CostoNota) AS Costo, SUM(A.TotalIVA) AS IVA, "
            "SUM(A.TotalIEPS) AS IEPS, SUM(A.SubTotal) AS TotalSinImpuestos, A.Credito AS Credito "
            "FROM View_App_SaldosConCosto A LEFT JOIN tbl_app_Clientes B ON A.Cliente = B.Id "
            "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' "
            "GROUP BY SUBSTR(A.Fecha, 1, 10), A.Cliente, A.Credito, B.CodigoContable, B.IdNomina, B.CodigoSegmentoNegocio "
            "ORDER BY MAX(A.Fecha)"),
        {{QStringLiteral("fecha1"), db::periodStart(de)}, {QStringLiteral("fecha2"), db::periodEnd(a)}});
    QList<TGrupoDeVentas> grupos;
    while (q.next()) {
        TGrupoDeVentas g;
        // Read by position, so the order here must follow the SELECT list.
        g.FechaVen = q.value(0).toString();
        g.Cliente = q.value(1).toInt();
        g.TotalConImpuestos = q.value(2).toDouble();
        g.CodContable = q.value(3).toString();
        g.IdNom = q.value(4).toString();
        g.CodSegmento = q.value(5).toString();
        g.Costo = q.value(6).toDouble();
        g.IVA = q.value(7).toDouble();
        g.IEPS = q.value(8).toDouble();
        g.TotalSinImpuestos = q.value(9).toDouble();
        g.Credito = db::readBool(q.value(10));
        grupos.append(g);
    }
    return grupos;
}

QStringList LineasDePoliza(const QList<TGrupoDeVentas>& grupos, const QString& empresa, const std::function<void(int, int)>& avance)
{
    QStringList lineas;
    TTotales credito, contado;
    // Closes a day: goes through the Resumen rows in order, writes those whose guard is above
    // zero, then empties both sets so that nothing carries over to the next day.
    const auto resumen = [&] {
        for (const TLineaDeResumen& l : Resumen) {
            const TTotales& t = l.Credito ? credito : contado;
            if (t.*l.Guarda > 0) lineas << Movimiento(QString::fromLatin1(l.Cuenta), QString(), l.Tipo, t.*l.Importe);
        }
        credito = contado = TTotales{};
    };
    const QString concepto = (QStringLiteral("POL.CONS.ALMACEN ") + empresa.left(AnchoEmpresa)).leftJustified(101);
    QString dia;
    int poliza = 1;
    for (int i = 0; i < grupos.size(); ++i) {
        const TGrupoDeVentas& g = grupos[i];
        const QString fecha = g.FechaVen.left(10);
        if (fecha != dia) {
            if (!dia.isEmpty()) resumen();
            dia = fecha;
            // Numbered from 1 in each call and right-aligned in four columns: the twelfth day
            // gives two blanks and 12.
            const QString numero = QString::number(poliza++).right(4).rightJustified(4);
            lineas << QStringLiteral("P") + SPACE(2) + QString(fecha).remove(u'-') + SPACE(1) + QStringLiteral("   3") + SPACE(6) + numero +
                          QStringLiteral(" 1") + SPACE(12) + concepto + QStringLiteral("11 0 0");
        }
        if (g.Credito) {
            const QString cuenta = CampoDelCliente(text::Trim(g.CodContable), AnchoCuenta, "Código Contable", g.Cliente);
            // Ten characters are allowed: 1234567890 gives the nine-character reference 234567890,
            // while the concept field gets all ten.
            const QString nomina = CampoDelCliente(text::Trim(g.IdNom), AnchoReferencia + 1, "Id Nómina", g.Cliente); // the reference drops its first character
            // The 18 blanks take the 82-column line to column 100, so nomina starts in 101 and
            // CodSegmento in 199.
            lineas << Movimiento(cuenta, nomina.mid(1), "0", g.TotalConImpuestos) + SPACE(18) + nomina.leftJustified(AnchoConcepto) +
                          g.CodSegmento;
        } else {
            // Cash groups have no line of their own; their sum goes into a single summary line of
            // the day.
            contado.Total += g.TotalConImpuestos;
        }
        Clasificar(g.Credito ? credito : contado, g);
        if (avance) avance(i + 1, int(grupos.size()));
    }
    // The last day has no following date to close it; an empty list writes nothing at all.
    if (!dia.isEmpty()) resumen();
    return lineas;
}

// The whole content is built in memory and handed over in one write; an empty list gives an empty
// file. The owner may read and write the file, group and others may only read it.
void GuardarPoliza(const QString& ruta, const QStringList& lineas)
{
    QByteArray contenido;
    for (const QString& linea : lineas) contenido += text::encodeCp1252(linea) + "\r\n";
    files::writeFileAtomically(ruta, contenido, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace zant::settings
