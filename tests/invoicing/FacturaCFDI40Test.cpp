// CFDI 4.0 invoices of sale notes: their content, and SAT's own checks of every one of them (the
// chain that SAT's transformation gives, the schemas, the seal).
#include "support/OraculosSAT.h"
#include "SellosAjenos.h"

#include "invoicing/cfdi/ContenidoCFDI40.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/seal/FacturacionOpenSSL.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zant::invoicing;
using zant::test::Elementos;
using zant::test::OraculosSAT;
using zant::test::TAtributos;

namespace {

// Builds CFDI 4.0 invoices from sale notes, seals them with SAT's test certificate and checks them
// twice: against the values each case expects, and against SAT's schemas, chain and seal. Entrada
// gives a valid one-line invoice, and each entry of Casos changes only what it needs before
// ContenidoCFDI40 computes the content and SellarCFDI40 writes and seals it. The constants here
// are element paths from the root, which Elementos uses to collect the attributes of each matching
// element. Expected values are texts, because the number of decimals is part of what is checked.
// The last tests cover input that must give no invoice.
const QString Comprobante = QStringLiteral("cfdi:Comprobante");
const QString Receptor = Comprobante + QStringLiteral("/cfdi:Receptor");
const QString Concepto = Comprobante + QStringLiteral("/cfdi:Conceptos/cfdi:Concepto");
const QString TrasladoDeConcepto = Concepto + QStringLiteral("/cfdi:Impuestos/cfdi:Traslados/cfdi:Traslado");
const QString Resumen = Comprobante + QStringLiteral("/cfdi:Impuestos");
const QString TrasladoDeResumen = Resumen + QStringLiteral("/cfdi:Traslados/cfdi:Traslado");
const QString Complemento = Comprobante + QStringLiteral("/cfdi:Complemento");
const QString Locales = Complemento + QStringLiteral("/implocal:ImpuestosLocales");
const QString INE = Complemento + QStringLiteral("/ine:INE");

// A line of a product at 16 % IVA, taxes as the sale computed them.
TRenglonNota Renglon(const QString& codigo, const QString& nombre, double precioSIVA, double cantidad = 1, double iva = 16)
{
    // The tax is computed on the whole line and the price on one unit. With 100 and a quantity of
    // 1, Precio is 116.00 and TotalIVA 16.00. Cases with IEPS or ISH overwrite TotalIVA, since
    // those taxes enter its base.
    TRenglonNota r;
    r.Codigo = codigo;
    r.Nombre = nombre;
    r.PrecioSIVA = precioSIVA;
    r.Precio = dec2(precioSIVA * (1 + iva / 100));
    r.Cantidad = cantidad;
    r.Iva = iva;
    r.TotalIVA = dec2(precioSIVA * cantidad * iva / 100);
    r.ClaveSAT = QStringLiteral("50202306");
    r.UnidadSAT = QStringLiteral("H87");
    return r;
}

TRenglonNota Descuento(double importe)
{
    // A discount is a line with a negative price, -10 for a discount of 10. Its tax is cleared, so
    // it lowers the note's total by the bare amount.
    TRenglonNota r = Renglon(QStringLiteral("0"), QStringLiteral("Descuento"), -importe);
    r.TotalIVA = 0;
    return r;
}

TNotaAFacturar Nota(int id, QList<TRenglonNota> renglones, const QString& metodo = QStringLiteral("01-Efectivo"))
{
    TNotaAFacturar nota;
    nota.Id = id;
    nota.MetodoPago = metodo;
    nota.Cuenta = QStringLiteral("1234");
    // The total adds price before tax and IVA only; IEPS and ISH are left out. In the cases with
    // those taxes it is lower than the invoice's total: 23.68 against 26.68 for the one with IEPS
    // per unit.
    for (const TRenglonNota& r : renglones)
        nota.Total += r.PrecioSIVA * r.Cantidad + r.TotalIVA;
    nota.Renglones = renglones;
    return nota;
}

// The issuer and the receiver of SAT's sample invoice; one note of one line of a soft drink.
TEntradaCFDI40 Entrada()
{
    TEntradaCFDI40 e;
    e.Emisor = {QStringLiteral("EKU9003173C9"), QStringLiteral("ESCUELA KEMPER URGATE"),
                QStringLiteral("601 General de Ley Personas Morales"), QStringLiteral("86000"), QString()};
    e.Receptor = {QStringLiteral("MCI7306249Y1"), QStringLiteral("MUNICIPIO DE CUAUTITLAN IZCALLI"), QStringLiteral("54700"),
                  QStringLiteral("603 Personas Morales con Fines no Lucrativos")};
    // H87 is the only unit in this catalogue. A line with another key has no unit name to print,
    // which one of the cases below relies on.
    e.Unidades.insert(QStringLiteral("H87"), {QStringLiteral("H87"), QString(), QStringLiteral("Pieza")});
    e.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
    e.Opciones.Anio = QStringLiteral("2025");
    e.Serie = QStringLiteral("A");
    e.Folio = QStringLiteral("42");
    // A fixed clock makes the documents repeatable. The invoice is expected to bear 08:32:29, one
    // minute before this time.
    e.Ahora = QDateTime(QDate(2025, 2, 19), QTime(8, 33, 29));
    e.Notas = {Nota(1, {Renglon(QStringLiteral("7"), QStringLiteral("Refresco"), 100)})};
    return e;
}

// Takes one attribute from each element in document order. A missing attribute becomes (ninguno),
// so it can be told apart from one that is present but empty, and the positions in the list still
// match the elements.
QStringList Valores(const QList<TAtributos>& elementos, const QString& atributo)
{
    QStringList valores;
    for (const TAtributos& a : elementos)
        valores << a.value(atributo, QStringLiteral("(ninguno)"));
    return valores;
}

struct TCaso
{
    const char* nombre;
    // Receives a fresh Entrada and changes it in place; what one case does is not seen by the
    // next.
    std::function<void(TEntradaCFDI40&)> preparar;
    std::function<void(const QByteArray& xml, const QByteArray& cadena)> revisar;
};

const std::vector<TCaso>& Casos()
{
    // Built once and kept, so the index of a case stays valid when the tests return to the table
    // for its name after all documents are sealed.
    static const std::vector<TCaso> casos{
        {"un renglon",
         [](TEntradaCFDI40&) {},
         [](const QByteArray& xml, const QByteArray& cadena) {
             // A path that matches nothing gives an empty set of attributes, so the checks below
             // fail one by one and nothing is read out of range.
             const TAtributos c = Elementos(xml, Comprobante).value(0);
             EXPECT_EQ(c.value("SubTotal"), "100.00");
             EXPECT_EQ(c.value("Total"), "116.00");
             EXPECT_EQ(c.value("Serie"), "A");
             EXPECT_EQ(c.value("Folio"), "42");
             EXPECT_EQ(c.value("Fecha"), "2025-02-19T08:32:29");
             EXPECT_EQ(c.value("FormaPago"), "01");
             EXPECT_EQ(c.value("CondicionesDePago"), "CONTADO");
             EXPECT_EQ(c.value("MetodoPago"), "PUE");
             EXPECT_EQ(c.value("LugarExpedicion"), "86000");
             // Without a discount the attribute is left out, not written as 0.00.
             EXPECT_FALSE(c.contains("Descuento"));
             const TAtributos concepto = Elementos(xml, Concepto).value(0);
             EXPECT_EQ(concepto.value("Cantidad"), "1");
             EXPECT_EQ(concepto.value("ValorUnitario"), "100");
             // The concept writes 100 without trailing zeros, while the totals and the tax base
             // carry two decimals. The forms differ on purpose in these checks and must not be
             // evened out.
             EXPECT_EQ(concepto.value("Importe"), "100");
             EXPECT_EQ(concepto.value("Unidad"), "Pieza");
             EXPECT_EQ(concepto.value("ClaveUnidad"), "H87");
             EXPECT_EQ(concepto.value("NoIdentificacion"), "7");
             EXPECT_EQ(concepto.value("Descripcion"), "Refresco");
             EXPECT_EQ(concepto.value("ObjetoImp"), "02");
             const TAtributos iva = Elementos(xml, TrasladoDeConcepto).value(0);
             EXPECT_EQ(iva.value("Base"), "100.00");
             EXPECT_EQ(iva.value("TasaOCuota"), "0.160000");
             EXPECT_EQ(iva.value("Importe"), "16.00");
             EXPECT_EQ(Elementos(xml, Resumen).value(0).value("TotalImpuestosTrasladados"), "16.00");
             EXPECT_EQ(Elementos(xml, Receptor).value(0).value("UsoCFDI"), "G03");
             // The chain follows the order of the schema and not the order of the checks above.
             // The certificate number stands between form of payment and conditions, and fields
             // with no value leave no empty place.
             EXPECT_TRUE(cadena.startsWith("||4.0|A|42|2025-02-19T08:32:29|01|30001000000500003416|CONTADO|100.00|MXN|116.00|I|01|PUE|86000|"));
         }},
        {"una linea de descuento",
         [](TEntradaCFDI40& e) {
             e.Notas = {Nota(1, {Renglon("1", "Jugo", 10), Renglon("2", "Pan", 10), Renglon("3", "Leche", 10), Descuento(10)})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             // 10 over three equal lines is 3.33 each, which makes 9.99; the missing cent goes to
             // one concept so that the parts add up to the discount of the invoice.
             EXPECT_EQ(Valores(Elementos(xml, Concepto), "Descuento"), QStringList({"3.33", "3.33", "3.34"}));
             // The base of the tax stays at the full 10.00: the discount does not lower the IVA.
             EXPECT_EQ(Valores(Elementos(xml, TrasladoDeConcepto), "Base"), QStringList({"10.00", "10.00", "10.00"}));
             const TAtributos c = Elementos(xml, Comprobante).value(0);
             EXPECT_EQ(c.value("Descuento"), "10.00");
             EXPECT_EQ(c.value("SubTotal"), "30.00");
             // 30.00 - 10.00 + 3 x 1.60 of IVA = 24.80.
             EXPECT_EQ(c.value("Total"), "24.80");
         }},
        {"dos lineas de descuento",
         [](TEntradaCFDI40& e) {
             // Discounts of 6 and 4, one in the middle of the note and one at its end. They are
             // pooled into 10 and spread over all three products, not only over the line before
             // each.
             e.Notas = {Nota(1, {Renglon("1", "Jugo", 10), Descuento(6), Renglon("2", "Pan", 10), Renglon("3", "Leche", 10),
                                 Descuento(4)})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QStringList descuentos = Valores(Elementos(xml, Concepto), "Descuento");
             EXPECT_EQ(descuentos, QStringList({"3.33", "3.33", "3.34"}));
             double suma = 0;
             for (const QString& d : descuentos)
                 suma += d.toDouble();
             // The sum is compared as text with two decimals, because adding 3.33, 3.33 and 3.34
             // as doubles need not give exactly 10.
             EXPECT_EQ(TextoDosDecimales(suma), "10.00");
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Descuento"), "10.00");
         }},
        {"descuento repartido por importe",
         [](TEntradaCFDI40& e) { e.Notas = {Nota(1, {Renglon("1", "Chicle", 1), Renglon("2", "Queso", 100), Descuento(90)})}; },
         [](const QByteArray& xml, const QByteArray&) {
             // No concept carries more discount than its amount; the rounding goes to the largest.
             EXPECT_EQ(Valores(Elementos(xml, Concepto), "Descuento"), QStringList({"0.89", "89.11"}));
             // 90 x 1 / 101 is 0.89 and the rest, 89.11, goes to the line of 100. An equal split
             // would put 45 on a line worth 1.
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Descuento"), "90.00");
         }},
        {"IEPS por litro en cantidad fraccionaria",
         [](TEntradaCFDI40& e) {
             TRenglonNota r = Renglon("9", "Magna", 20, 37.512);
             // TipoIEPS 1 makes IEPS an amount for each unit sold, here for each litre; left at
             // its default, as in the case of 8 %, the figure is taken as a percentage.
             r.TipoIEPS = 1;
             r.IEPS = 5.9951;
             r.TotalIEPS = 224.89;
             r.TotalIVA = 156.02;
             e.Notas = {Nota(1, {r})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QList<TAtributos> traslados = Elementos(xml, TrasladoDeConcepto);
             ASSERT_EQ(traslados.size(), 2);
             // 37.512 x 5.9951 = 224.8881912, written with six decimals in the concept and rounded
             // to 224.89 only in the summary.
             EXPECT_EQ(traslados[1].value("Importe"), "224.888191");
             // 20 x 37.512 = 750.24 plus IEPS of 224.89 gives the 975.13 on which IVA is charged.
             EXPECT_EQ(traslados[0].value("Base"), "975.13");
             EXPECT_EQ(Elementos(xml, TrasladoDeResumen).value(0).value("Importe"), "224.89");
         }},
        {"IEPS por unidad",
         [](TEntradaCFDI40& e) {
             TRenglonNota r = Renglon("5", "Cigarros", 10, 2);
             r.TipoIEPS = 1;
             r.IEPS = 1.5;
             r.TotalIEPS = 3;
             r.TotalIVA = 3.68;
             e.Notas = {Nota(1, {r})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QList<TAtributos> traslados = Elementos(xml, TrasladoDeConcepto);
             ASSERT_EQ(traslados.size(), 2);
             EXPECT_EQ(traslados[0].value("Impuesto"), "002"); // IVA first, IEPS second
             // IEPS is part of the base of IVA: 10 x 2 + 2 x 1.50 = 23.00.
             EXPECT_EQ(traslados[0].value("Base"), "23.00");
             const TAtributos& ieps = traslados[1];
             EXPECT_EQ(ieps.value("TipoFactor"), "Cuota");
             EXPECT_EQ(ieps.value("TasaOCuota"), "1.500000");
             EXPECT_EQ(ieps.value("Importe"), "3");
             // For a fixed amount per unit the base is the quantity, 2, and not the money of the
             // line.
             EXPECT_EQ(ieps.value("Base"), "2");
             const TAtributos resumen = Elementos(xml, TrasladoDeResumen).value(0);
             // The summary lists IEPS first, the reverse of the order within a concept. Index 0
             // therefore means IVA in one place and IEPS in the other.
             EXPECT_EQ(resumen.value("Impuesto"), "003");
             EXPECT_EQ(resumen.value("TipoFactor"), "Cuota");
             EXPECT_EQ(resumen.value("Base"), "2.00");
             EXPECT_EQ(resumen.value("Importe"), "3.00");
             // 20.00 + 3.00 of IEPS + 3.68 of IVA = 26.68.
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Total"), "26.68");
         }},
        {"IEPS del 8 %",
         [](TEntradaCFDI40& e) {
             TRenglonNota r = Renglon("5", "Botana", 100);
             r.IEPS = 8;
             r.TotalIEPS = 8;
             // 16 % of 100 + 8, so 17.28 and not the 16.00 that Renglon worked out.
             r.TotalIVA = 17.28;
             e.Notas = {Nota(1, {r})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QList<TAtributos> resumen = Elementos(xml, TrasladoDeResumen);
             EXPECT_EQ(Valores(resumen, "Impuesto"), QStringList({"003", "002"}));
             EXPECT_EQ(Valores(resumen, "TasaOCuota"), QStringList({"0.080000", "0.160000"}));
             EXPECT_EQ(Valores(resumen, "Importe"), QStringList({"8.00", "17.28"}));
             EXPECT_EQ(Elementos(xml, TrasladoDeConcepto).value(1).value("Importe"), "8");
         }},
        {"ISH del 3 %",
         [](TEntradaCFDI40& e) {
             TRenglonNota r = Renglon("9", "Hospedaje", 100);
             // ISH enters the base of IVA, so the line's IVA is 16 % of 103 = 16.48, which
             // replaces the value from Renglon.
             r.ISH = 3;
             r.TotalISH = 3;
             r.TotalIVA = 16.48;
             e.Notas = {Nota(1, {r})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const TAtributos iva = Elementos(xml, TrasladoDeConcepto).value(0);
             EXPECT_EQ(iva.value("Base"), "103.00");
             EXPECT_EQ(iva.value("Importe"), "16.48");
             // 100.00 + 3.00 of ISH + 16.48 of IVA = 119.48. The total includes ISH, although it
             // is declared in the local taxes complement and not among the federal transfers.
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Total"), "119.48");
             const TAtributos locales = Elementos(xml, Locales).value(0);
             EXPECT_EQ(locales.value("TotaldeRetenciones"), "0");
             EXPECT_EQ(locales.value("TotaldeTraslados"), "3");
             const TAtributos traslado = Elementos(xml, Locales + "/implocal:TrasladosLocales").value(0);
             EXPECT_EQ(traslado.value("ImpLocTrasladado"), "ISH");
             EXPECT_EQ(traslado.value("TasadeTraslado"), "3");
             EXPECT_EQ(traslado.value("Importe"), "3");
         }},
        {"tasa cero",
         [](TEntradaCFDI40& e) {
             TRenglonNota r = Renglon("4", "Tortillas", 100, 1, 0);
             // The rate alone does not tell zero-rated from exempt, as both have an IVA of 0. With
             // this flag the line declares a transfer at 0.000000; without it, as in the next
             // case, it declares no tax at all.
             r.TasaCero = true;
             e.Notas = {Nota(1, {r})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const TAtributos iva = Elementos(xml, TrasladoDeConcepto).value(0);
             EXPECT_EQ(iva.value("TasaOCuota"), "0.000000");
             EXPECT_EQ(iva.value("Importe"), "0.00");
             const QList<TAtributos> resumen = Elementos(xml, TrasladoDeResumen);
             ASSERT_EQ(resumen.size(), 1);
             EXPECT_EQ(resumen[0].value("Base"), "100.00");
             EXPECT_EQ(resumen[0].value("TasaOCuota"), "0.000000");
         }},
        {"exento",
         [](TEntradaCFDI40& e) { e.Notas = {Nota(1, {Renglon("4", "Libro", 100, 1, 0)})}; },
         [](const QByteArray& xml, const QByteArray&) {
             EXPECT_EQ(Elementos(xml, Concepto).value(0).value("ObjetoImp"), "01");
             EXPECT_TRUE(Elementos(xml, TrasladoDeConcepto).isEmpty());
             // With no taxed line the whole summary of taxes disappears; an empty element is not
             // left in its place.
             EXPECT_TRUE(Elementos(xml, Resumen).isEmpty());
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Total"), "100.00");
         }},
        {"global por nota",
         [](TEntradaCFDI40& e) {
             e.Opciones.Global = true;
             // Four notes with totals of 116, 232, 1.60 and 58. The lines of note 13 cancel out
             // before tax, which leaves only its IVA.
             e.Notas = {Nota(11, {Renglon("1", "Jugo", 100)}),
                        Nota(12, {Renglon("2", "Pan", 100), Renglon("3", "Leche", 100)}, "04-Tarjeta de Crédito"),
                        Nota(13, {Renglon("1", "Jugo", 10), Descuento(10)}, "03-Transferencia electrónica de fondos"),
                        Nota(14, {Renglon("3", "Leche", 50)})};
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QList<TAtributos> conceptos = Elementos(xml, Concepto);
             EXPECT_EQ(Valores(conceptos, "Descripcion"), QStringList({"Venta", "Venta", "Venta"}));
             // Note 13 gives no concept because its amount before tax is zero.
             EXPECT_EQ(Valores(conceptos, "NoIdentificacion"), QStringList({"11", "12", "14"}));
             EXPECT_EQ(Valores(conceptos, "ValorUnitario"), QStringList({"100.00", "200.00", "50.00"}));
             EXPECT_EQ(Valores(conceptos, "Unidad"), QStringList({"(ninguno)", "(ninguno)", "(ninguno)"}));
             EXPECT_EQ(Valores(conceptos, "ClaveUnidad"), QStringList({"ACT", "ACT", "ACT"}));
             const TAtributos c = Elementos(xml, Comprobante).value(0);
             // The form of payment is that of note 12, the one with the largest total.
             EXPECT_EQ(c.value("FormaPago"), "04");
             EXPECT_FALSE(c.contains("CondicionesDePago"));
             // 350.00 plus 56.00 of IVA. The 1.60 of note 13 is not in it, since the note was left
             // out whole.
             EXPECT_EQ(c.value("Total"), "406.00");
             const TAtributos r = Elementos(xml, Receptor).value(0);
             EXPECT_EQ(r.value("Rfc"), "XAXX010101000");
             EXPECT_EQ(r.value("Nombre"), "PUBLICO EN GENERAL");
             EXPECT_EQ(r.value("UsoCFDI"), "S01");
             EXPECT_EQ(r.value("RegimenFiscalReceptor"), "616");
             const TAtributos global = Elementos(xml, Comprobante + "/cfdi:InformacionGlobal").value(0);
             EXPECT_EQ(global.value("Periodicidad"), "04");
             // Entrada sets only the year; with no months given, the month is expected as 01.
             EXPECT_EQ(global.value("Meses"), "01");
             EXPECT_EQ(global.value("Año"), "2025");
         }},
        {"global en parcialidades",
         [](TEntradaCFDI40& e) {
             e.Opciones.Global = true;
             e.Opciones.DesglosarProductos = true;
             e.Opciones.Parcialidades = true;
         },
         [](const QByteArray& xml, const QByteArray&) {
             // Instalments are ignored in a global invoice: the method stays PUE even with
             // Parcialidades set.
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("MetodoPago"), "PUE");
             // Breaking down the products brings back their descriptions, but the unit name stays
             // out as in the global invoice by note.
             EXPECT_FALSE(Elementos(xml, Concepto).value(0).contains("Unidad"));
             EXPECT_EQ(Elementos(xml, Concepto).value(0).value("Descripcion"), "Refresco");
         }},
        {"codigo postal de la sucursal",
         [](TEntradaCFDI40& e) {
             e.Opciones.Global = true;
             // The blanks around the code are there to be trimmed. Once set, the branch's code
             // takes the place of the issuer's 86000.
             e.Emisor.CodigoPostalSucursal = QStringLiteral(" 44100 ");
         },
         [](const QByteArray& xml, const QByteArray&) {
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("LugarExpedicion"), "44100");
             // In a global invoice the receiver is the general public, whose postal code repeats
             // the place of issue.
             EXPECT_EQ(Elementos(xml, Receptor).value(0).value("DomicilioFiscalReceptor"), "44100");
         }},
        {"descripcion con blancos, barra y salto",
         [](TEntradaCFDI40& e) { e.Notas[0].Renglones[0].Nombre = QStringLiteral("Caja  de ju|go\n  "); },
         [](const QByteArray& xml, const QByteArray& cadena) {
             // Runs of blanks shrink to one, the ends are trimmed and the bar is dropped. A bar
             // separates fields in the chain, so one left in a description would be read as the
             // end of the field.
             EXPECT_EQ(Elementos(xml, Concepto).value(0).value("Descripcion"), "Caja de jugo");
             EXPECT_TRUE(cadena.contains("|Caja de jugo|"));
         }},
        {"clave de unidad sin catalogo y proceso sin comite",
         [](TEntradaCFDI40& e) {
             // KGM is not in the catalogue of Entrada: the key is still written and only the
             // optional unit name is left out.
             e.Notas[0].Renglones[0].UnidadSAT = QStringLiteral("KGM");
             e.INE.TipoProceso = QStringLiteral("Ordinario");
         },
         [](const QByteArray& xml, const QByteArray&) {
             EXPECT_FALSE(Elementos(xml, Concepto).value(0).contains("Unidad"));
             EXPECT_EQ(Elementos(xml, Concepto).value(0).value("ClaveUnidad"), "KGM");
             const TAtributos ine = Elementos(xml, INE).value(0);
             EXPECT_EQ(ine.value("TipoProceso"), "Ordinario");
             EXPECT_FALSE(ine.contains("TipoComite"));
         }},
        {"ISH e INE",
         [](TEntradaCFDI40& e) {
             // A reference, so the line inside the input is changed and not a copy of it.
             TRenglonNota& r = e.Notas[0].Renglones[0];
             r.ISH = 3;
             r.TotalISH = 3;
             r.TotalIVA = 16.48;
             // The third value, the committee type, is left empty, and the chain checked below has
             // no place for it between Ejecutivo Estatal and JAL.
             e.INE = {QStringLiteral("Campaña"), QStringLiteral("Ejecutivo Estatal"), QString(), QStringLiteral("JAL"),
                      QStringLiteral("Local"), QStringLiteral("123456")};
         },
         [](const QByteArray& xml, const QByteArray& cadena) {
             // Both complements share a single Complemento element, with the local taxes first.
             // The schema locations and the chain follow the same order.
             EXPECT_EQ(Elementos(xml, Complemento).size(), 1);
             EXPECT_EQ(Elementos(xml, Locales).size(), 1);
             EXPECT_EQ(Elementos(xml, INE).size(), 1);
             EXPECT_TRUE(xml.indexOf("implocal:ImpuestosLocales") < xml.indexOf("ine:INE"));
             EXPECT_TRUE(Elementos(xml, Comprobante).value(0).value("xsi:schemaLocation").endsWith(
                 "http://www.sat.gob.mx/implocal http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd "
                 "http://www.sat.gob.mx/ine http://www.sat.gob.mx/sitio_internet/cfd/ine/ine11.xsd"));
             EXPECT_EQ(Elementos(xml, INE + "/ine:Entidad/ine:Contabilidad").value(0).value("IdContabilidad"), "123456");
             // The first 1.0 opens the local taxes and 1.1 opens the INE part; between them stand
             // the totals 0 and 3 and the ISH transfer.
             EXPECT_TRUE(cadena.endsWith("|1.0|0|3|ISH|3|3|1.1|Campaña|Ejecutivo Estatal|JAL|Local|123456||"));
         }},
        {"sin serie y con eñes",
         [](TEntradaCFDI40& e) {
             e.Serie.clear();
             e.Notas[0].Renglones[0].Nombre = QStringLiteral("Piñata de niño");
         },
         [](const QByteArray& xml, const QByteArray& cadena) {
             // An empty series leaves the attribute out, and the chain goes straight from the
             // version to the folio with no empty field between them.
             EXPECT_FALSE(Elementos(xml, Comprobante).value(0).contains("Serie"));
             EXPECT_TRUE(cadena.startsWith("||4.0|42|2025-02-19T08:32:29|"));
             // The literal is split after \xb1 because a hexadecimal escape takes in every
             // hexadecimal digit that follows, and the next letter, a, is one. The second one
             // needs no split, as o is not a digit.
             EXPECT_TRUE(cadena.contains("|Pi\xc3\xb1" "ata de ni\xc3\xb1o|"));
         }},
        {"retenciones de IVA e ISR",
         [](TEntradaCFDI40& e) {
             e.Notas = {Nota(1, {Renglon("8", "Asesoría", 1000)})};
             e.Opciones.RetencionIVA = true;
             // Percentages arrive as text and are written as fractions with six decimals: 10.6667
             // becomes 0.106667.
             e.Opciones.PorcentajeRetencionIVA = QStringLiteral("10.6667");
             e.Opciones.RetencionISR = true;
             e.Opciones.PorcentajeRetencionISR = QStringLiteral("10");
             e.Opciones.Credito = true;
             e.Opciones.Parcialidades = true;
         },
         [](const QByteArray& xml, const QByteArray&) {
             const QList<TAtributos> retenciones =
                 Elementos(xml, Concepto + "/cfdi:Impuestos/cfdi:Retenciones/cfdi:Retencion");
             // Within the concept the withheld IVA comes before the ISR.
             EXPECT_EQ(Valores(retenciones, "Impuesto"), QStringList({"002", "001"}));
             EXPECT_EQ(Valores(retenciones, "TasaOCuota"), QStringList({"0.106667", "0.100000"}));
             EXPECT_EQ(Valores(retenciones, "Importe"), QStringList({"106.67", "100.00"}));
             const TAtributos c = Elementos(xml, Comprobante).value(0);
             // 1000.00 + 160.00 of IVA - 206.67 withheld = 953.33.
             EXPECT_EQ(c.value("Total"), "953.33");
             EXPECT_EQ(c.value("CondicionesDePago"), "CREDITO");
             EXPECT_EQ(c.value("MetodoPago"), "PPD");
             EXPECT_EQ(Elementos(xml, Resumen).value(0).value("TotalImpuestosRetenidos"), "206.67");
         }},
        {"no desglosar IVA",
         [](TEntradaCFDI40& e) { e.Opciones.NoDesglosarIVA = true; },
         [](const QByteArray& xml, const QByteArray&) {
             const TAtributos concepto = Elementos(xml, Concepto).value(0);
             // The tax is folded into the price, 100 x 1.16 = 116, and the concept is marked as
             // not subject to tax, so the customer pays the same total with no IVA shown.
             EXPECT_EQ(concepto.value("ValorUnitario"), "116");
             EXPECT_EQ(concepto.value("ObjetoImp"), "01");
             EXPECT_EQ(Elementos(xml, Comprobante).value(0).value("Total"), "116.00");
         }},
    };
    return casos;
}

} // namespace

// Tries the oracles themselves on SAT's own sample before they judge any invoice made here. If
// this fails, the verdicts of the next test mean nothing.
TEST(OraculosSAT, LaMuestraDeSATPasaLosOraculos)
{
    OraculosSAT oraculos;
    QFile muestra(OraculosSAT::Muestra());
    ASSERT_TRUE(muestra.open(QIODevice::ReadOnly)) << "falta la carpeta de SAT: " << OraculosSAT::Carpeta().toStdString();
    const QByteArray xml = muestra.readAll();
    EXPECT_EQ(oraculos.ErroresDeEsquema({xml}), QStringList({QString()}));
    const QByteArray cadena = oraculos.CadenaDeSAT(xml);
    EXPECT_TRUE(cadena.startsWith("||4.0|2025-02-19T08:32:29|"));
    EXPECT_TRUE(oraculos.SelloVerifica(cadena, Elementos(xml, Comprobante).value(0).value("Sello")));
    // One added character must break the seal, which shows that the verifier can say no and does
    // not accept whatever it is given.
    EXPECT_FALSE(oraculos.SelloVerifica(cadena + "x", Elementos(xml, Comprobante).value(0).value("Sello")));
}

TEST(FacturaCFDI40, CadaCasoTraeLoEsperadoYPasaLosOraculosDeSAT)
{
    OraculosSAT oraculos;
    QTemporaryDir carpeta;
    const TLlavesDelEmisor llaves{OraculosSAT::Certificado(), OraculosSAT::Llave(), OraculosSAT::ClaveDePrueba};
    QList<QByteArray> documentos;
    QList<TCFDISellado> sellados;
    // An ASSERT that fails inside a case's check returns from that function only. The document
    // still joins the lists, so the positions in documentos, sellados and Casos stay aligned.
    for (const TCaso& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        TEntradaCFDI40 entrada = Entrada();
        caso.preparar(entrada);
        const TCFDISellado sellado = SellarCFDI40(ContenidoCFDI40(entrada), llaves, carpeta.path());
        caso.revisar(sellado.Xml, sellado.Cadena);
        documentos << sellado.Xml;
        sellados << sellado;
    }

    // The working files hold the last invoice, whole.
    QFile factura(carpeta.filePath(QString::fromLatin1(ArchivoFactura)));
    QFile cadena(carpeta.filePath(QString::fromLatin1(ArchivoCadena)));
    ASSERT_TRUE(factura.open(QIODevice::ReadOnly) && cadena.open(QIODevice::ReadOnly));
    // All the cases share one folder, so each seal overwrites the files of the one before.
    // Equality with the last document also shows that no tail of a longer one remained.
    EXPECT_EQ(factura.readAll(), sellados.last().Xml);
    EXPECT_EQ(cadena.readAll(), sellados.last().Cadena);

    // The schemas are checked in one call for all documents, and the answers come back in the
    // order in which they were given.
    const QStringList errores = oraculos.ErroresDeEsquema(documentos);
    for (int i = 0; i < sellados.size(); ++i) {
        SCOPED_TRACE(Casos()[i].nombre);
        EXPECT_EQ(errores.value(i), QString()) << sellados[i].Xml.toStdString();
        // The chain computed here must equal, byte for byte, the one that SAT's transformation
        // draws from the finished XML. The seal is made over the chain, so one different byte
        // would invalidate the invoice.
        EXPECT_EQ(oraculos.CadenaDeSAT(sellados[i].Xml), sellados[i].Cadena);
        EXPECT_TRUE(oraculos.SelloVerifica(sellados[i].Cadena, sellados[i].Sello));
    }
}

TEST(FacturaCFDI40, SinRenglonesOConRetencionIlegibleNoHayFactura)
{
    TEntradaCFDI40 entrada = Entrada();
    // The note exists but has no lines, which is not the same as a request without notes.
    entrada.Notas = {Nota(1, {})};
    try {
        ContenidoCFDI40(entrada);
        ADD_FAILURE() << "sin renglones se hizo una factura";
    } catch (const zant::text::Refusal& r) {
        EXPECT_EQ(r.message(), MensajeSinRenglones);
    }

    entrada = Entrada();
    entrada.Opciones.RetencionISR = true;
    // A percentage that is not a number raises the conversion error and is not taken as zero,
    // which would give an invoice without the withholding that was asked for.
    entrada.Opciones.PorcentajeRetencionISR = QStringLiteral("diez");
    EXPECT_THROW(ContenidoCFDI40(entrada), zant::text::EConvertError);
}

TEST(FacturaCFDI40, UnCertificadoIlegibleNoDejaArchivos)
{
    QTemporaryDir carpeta;
    // The key file is passed where the certificate should be: a file that exists but cannot be
    // read as a certificate.
    const TLlavesDelEmisor llaves{OraculosSAT::Llave(), OraculosSAT::Llave(), OraculosSAT::ClaveDePrueba};
    try {
        SellarCFDI40(ContenidoCFDI40(Entrada()), llaves, carpeta.path());
        ADD_FAILURE() << "se selló sin certificado";
    } catch (const ECertificadoDelEmisor& e) {
        EXPECT_STREQ(e.what(), "Hay un problema con la ubicación del certificado, por favor revisa la configuración de "
                               "facturación, gracias!");
    }
    // This has to be checked before the next step, which puts the file of the foreign key into the
    // same folder.
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());

    // A key that is not the certificate's is refused before sealing: no document.
    const TLlavesDelEmisor otraLlave{OraculosSAT::Certificado(), zant::test::LlaveAjena(carpeta.filePath("ajena.key")),
                                     OraculosSAT::ClaveDePrueba};
    try {
        SellarCFDI40(ContenidoCFDI40(Entrada()), otraLlave, carpeta.path());
        ADD_FAILURE() << "se selló con una llave ajena";
    } catch (const ECertificadoDeOtraLlave& e) {
        EXPECT_EQ(e.Mensaje(), QString::fromUtf8(MensajeCertificadoDeOtraLlave));
    }
    // Only the invoice is looked for, since the folder now holds the foreign key and is no longer
    // empty.
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QString::fromLatin1(ArchivoFactura))));

    // A wrong password stops at the seal: the chain was written, the document not.
    const TLlavesDelEmisor malaClave{OraculosSAT::Certificado(), OraculosSAT::Llave(), QStringLiteral("otra")};
    // The certificate is read without the password, so this failure comes later than the two
    // before it, when the private key is opened to sign a chain already written to disk.
    EXPECT_THROW(SellarCFDI40(ContenidoCFDI40(Entrada()), malaClave, carpeta.path()), ELlavePrivadaClaveIncorrectaException);
    EXPECT_TRUE(QFile::exists(carpeta.filePath(QString::fromLatin1(ArchivoCadena))));
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QString::fromLatin1(ArchivoFactura))));
}
