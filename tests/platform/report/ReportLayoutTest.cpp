/*
 * Feeds small XML templates and in-memory rows to the report engine and compares the prepared
 * pages with texts, positions and page counts worked out by hand. A typical test loads a template
 * into a Report, registers datasets by the name the template uses, calls prepare() and reads
 * prepared(), where allTexts gives the texts of the whole result in order and pageTexts those of
 * one page. Datasets are passed by address, so they have to be alive while prepare() runs. Other
 * tests cover the error side, where templates and expressions that cannot be used must raise a
 * ReportError whose message contains a given fragment.
 */
#include "ReportTestSupport.h"

#include "platform/report/Expression.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant::report;
using zant::test::allTexts;
using zant::test::CountingDataset;
using zant::test::pageTexts;
using zant::test::reportXml;

namespace {

// Rows of one family stand together because a group closes as soon as its condition changes value
// from one row to the next. The amounts add up to 30.50 for the first family and 106.25 for the
// second, which the footers and the summary must reproduce.
MemoryDataset salesByFamily()
{
    return MemoryDataset({"Familia", "Producto", "Total"},
                         {{"Abarrotes", "Arroz", 10.5},
                          {"Abarrotes", "Frijol", 20.0},
                          {"Lácteos", "Leche", 5.25},
                          {"Lácteos", "Queso", 100.0},
                          {"Lácteos", "Crema", 1.0}});
}

} // namespace

TEST(ReportLayout, GroupedReportWithGroupAndSummaryTotals)
{
    Report report;
    // The count sits in a Text of its own because a format applies to the numbers of its whole
    // Text: beside the sum, under #,##0.00, it would print as 2.00 instead of 2. The summary shows
    // the same effect, with three expressions sharing one format.
    report.loadFromData(reportXml(R"(
        <ReportTitle height="10"><Text left="0" top="0" width="100" height="6">Ventas por Familia</Text></ReportTitle>
        <MasterData dataset="FDVentas" height="5" name="Renglones">
          <Group condition='FDVentas."Familia"'>
            <GroupHeader height="6"><Text left="0" top="0" width="80" height="5">[FDVentas."Familia"]</Text></GroupHeader>
            <GroupFooter height="6"><Text left="0" top="0" width="80" height="5" format="#,##0.00">Total [FDVentas."Familia"]: [SUM(FDVentas."Total")]</Text>
              <Text left="80" top="0" width="40" height="5">en [COUNT()] productos</Text></GroupFooter>
          </Group>
          <Text left="5" top="0" width="60" height="5">[FDVentas."Producto"]</Text>
          <Text left="70" top="0" width="30" height="5" format="0.00" align="right">[FDVentas."Total"]</Text>
        </MasterData>
        <ReportSummary height="8"><Text left="0" top="0" width="100" height="5" format="#,##0.00">Gran total: [SUM(FDVentas."Total")], promedio [AVG(FDVentas."Total")], mayor [MAX(FDVentas."Total")]</Text></ReportSummary>
    )"));
    MemoryDataset ventas = salesByFamily();
    report.setDataset("FDVentas", &ventas);
    report.prepare();

    ASSERT_EQ(report.prepared().pageCount(), 1);
    // The footer sums restart with each family: 10.5 + 20 = 30.50, then 5.25 + 100 + 1 = 106.25.
    // The summary covers the five rows: 136.75 in total, and 136.75 / 5 = 27.35 on average.
    // Literal text around an expression is kept as it stands.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"Ventas por Familia", "Abarrotes", "Arroz", "10.50", "Frijol", "20.00",
                           "Total Abarrotes: 30.50", "en 2 productos", "Lácteos", "Leche", "5.25",
                           "Queso", "100.00", "Crema", "1.00", "Total Lácteos: 106.25", "en 3 productos",
                           "Gran total: 136.75, promedio 27.35, mayor 100.00"}));
}

TEST(ReportLayout, NestedGroupsCloseInnerFirstAndNewPagePerGroup)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <MasterData dataset="D" height="5">
          <Group condition='D."A"' newPage="1">
            <GroupHeader height="5"><Text left="0" top="0" width="50" height="5">A=[D."A"]</Text></GroupHeader>
            <GroupFooter height="5"><Text left="0" top="0" width="50" height="5">finA [SUM(D."N")]</Text></GroupFooter>
          </Group>
          <Group condition='D."B"'>
            <GroupHeader height="5"><Text left="0" top="0" width="50" height="5">B=[D."B"]</Text></GroupHeader>
            <GroupFooter height="5"><Text left="0" top="0" width="50" height="5">finB [SUM(D."N")]</Text></GroupFooter>
          </Group>
          <Text left="0" top="0" width="50" height="5">[D."N"]</Text>
        </MasterData>
    )"));
    // The third row changes only B, so the inner group closes alone. The fourth changes A while B
    // stays at 2, which shows whether an outer change also closes and reopens the inner group.
    MemoryDataset d({"A", "B", "N"}, {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}, {2, 2, 4}});
    report.setDataset("D", &d);
    report.prepare();

    // Two values of A give two pages, so newPage acts between groups and leaves no blank page
    // before the first one.
    ASSERT_EQ(report.prepared().pageCount(), 2);
    // finB comes to 1 + 2 = 3 for B=1 and to 3 for the single row of B=2. finA adds the three rows
    // to 6 and prints after the inner footer, still on the page of its own group.
    EXPECT_EQ(pageTexts(report.prepared().pages[0]),
              (QStringList{"A=1", "B=1", "1", "2", "finB 3", "B=2", "3", "finB 3", "finA 6"}));
    // B=2 is printed again although B has the same value as in the row before, because a new A
    // starts its inner groups afresh. Their sums restart too, so finB is 4 and not 3 + 4.
    EXPECT_EQ(pageTexts(report.prepared().pages[1]),
              (QStringList{"A=2", "B=2", "4", "finB 4", "finA 4"}));
}

// A header prints before its group's rows, yet shows their totals; footers keep theirs.
TEST(ReportLayout, GroupHeadersShowTheTotalsOfTheirGroup)
{
    Report report;
    // The comparison signs in visibleIf are escaped because the condition lives in an XML
    // attribute; the expression itself reads D."N" <> 0. The inner group has no footer, so its
    // totals are needed for the header alone.
    report.loadFromData(reportXml(R"(
        <MasterData dataset="D" height="5" visibleIf='D."N" &lt;&gt; 0'>
          <Group condition='D."A"'>
            <GroupHeader height="5"><Text left="0" top="0" width="50" height="5">A=[D."A"] suma [SUM(D."N")] en [COUNT()]</Text></GroupHeader>
            <GroupFooter height="5"><Text left="0" top="0" width="50" height="5">finA [SUM(D."N")]</Text></GroupFooter>
          </Group>
          <Group condition='D."B"'>
            <GroupHeader height="5"><Text left="0" top="0" width="50" height="5">B=[D."B"] suma [SUM(D."N")] mayor [MAX(D."N")]</Text></GroupHeader>
          </Group>
          <Text left="0" top="0" width="50" height="5">[D."N"]</Text>
        </MasterData>
        <ReportSummary height="5"><Text left="0" top="0" width="50" height="5">total [SUM(D."N")]</Text></ReportSummary>
    )"));
    // The row with N = 0 is hidden and counts nowhere.
    MemoryDataset d({"A", "B", "N"}, {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}, {1, 2, 0}, {2, 2, 4}, {2, 3, 5}});
    report.setDataset("D", &d);
    report.prepare();

    // Group A=1 has four rows but counts three, as its hidden row is left out: 1 + 2 + 3 = 6.
    // Header and footer of A agree on that sum, so working out a total early for the header must
    // not disturb the running one. The summary adds 6 and 9 to 15.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"A=1 suma 6 en 3", "B=1 suma 3 mayor 2", "1", "2", "B=2 suma 3 mayor 3", "3",
                           "finA 6", "A=2 suma 9 en 2", "B=2 suma 4 mayor 4", "4", "B=3 suma 5 mayor 5",
                           "5", "finA 9", "total 15"}));
}

TEST(ReportLayout, GroupHeaderTotalsOverDetailRows)
{
    Report report;
    // The second argument of SUM and the argument of COUNT name the band whose rows are added up.
    // Without it, a header of the Notas group would have no way to say that it wants the detail
    // rows called Renglones and not the notes.
    report.loadFromData(reportXml(R"(
        <MasterData dataset="Notas" height="5">
          <Group condition='Notas."Cliente"'>
            <GroupHeader height="5"><Text left="0" top="0" width="80" height="5">[Notas."Cliente"]: [SUM(Lineas."Total", Renglones)] en [COUNT(Renglones)]</Text></GroupHeader>
          </Group>
          <Text left="0" top="0" width="50" height="5">Nota [Notas."Id"]</Text>
          <DetailData dataset="Lineas" name="Renglones" masterField="Id" detailField="Nota" height="5">
            <Text left="5" top="0" width="50" height="5">[Lineas."Total"]</Text>
          </DetailData>
        </MasterData>
    )"));
    MemoryDataset notas({"Id", "Cliente"}, {{7, "Ana"}, {8, "Ana"}, {9, "Luis"}});
    // The row of note 8 stands between the two of note 7, so details have to be matched by value,
    // not by being next to each other. Note 8 follows 7 within the same client, and the header has
    // to look ahead over both.
    MemoryDataset lineas({"Nota", "Total"}, {{7, 1.5}, {8, 2.0}, {7, 3.0}, {9, 10.0}});
    report.setDataset("Notas", &notas);
    report.setDataset("Lineas", &lineas);
    report.prepare();

    // Ana adds the lines of two notes, 1.5 + 3 + 2 = 6.5 in three rows, and prints them before the
    // first note. With no format, a whole number loses its decimals: 3.0 shows as 3 and 10.0 as
    // 10.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"Ana: 6.5 en 3", "Nota 7", "1.5", "3", "Nota 8", "2", "Luis: 10 en 1", "Nota 9", "10"}));
}

TEST(ReportLayout, PageOfTotalPagesInTheFooter)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <PageHeader height="10"><Text left="0" top="0" width="100" height="5">Encabezado</Text></PageHeader>
        <MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5">[D."N"]</Text></MasterData>
        <PageFooter height="10"><Text left="0" top="0" width="100" height="5">[Page#] De [TotalPages#]</Text></PageFooter>
    )",
                                  "width=\"210\" height=\"100\" marginTop=\"10\" marginBottom=\"10\""));
    // 100 mm less margins, header and footer leave 60 mm: six rows a page.
    MemoryDataset d({"N"});
    // At six rows a page, fourteen rows give 6 + 6 + 2, so the last page is partly filled and its
    // footer can be seen to stay at the bottom instead of following the rows.
    for (int i = 1; i <= 14; ++i) d.addRow({i});
    report.setDataset("D", &d);
    report.prepare();

    const auto& pages = report.prepared().pages;
    ASSERT_EQ(pages.size(), 3u);
    // The header has to be the first text and the footer the last on each page. The total is 3
    // even on page one, which is laid out before the number of pages is known.
    for (int p = 0; p < 3; ++p) {
        const QStringList texts = pageTexts(pages[p]);
        EXPECT_EQ(texts.first(), "Encabezado");
        EXPECT_EQ(texts.last(), QStringLiteral("%1 De 3").arg(p + 1));
    }
    EXPECT_EQ(pageTexts(pages[2]), (QStringList{"Encabezado", "13", "14", "3 De 3"}));
    // The footer sits at the bottom of the page, above the margin.
    EXPECT_DOUBLE_EQ(pages[0].items.back().rect.top(), 80.0);
}

// [TotalPages#] is right wherever it stands: in a plain text (written once the pages are
// counted), in a text that grows with what it says, or in a condition of the layout (run again).
TEST(ReportLayout, TotalPagesInTextsThatGrowAndInConditions)
{
    struct Case
    {
        // Only the bands, as XML; the loop wraps them in a page that is the same for each case, so
        // the expected page count can be shared as well.
        const char* bands;
        QStringList texts;
    };
    // 80 mm a page and rows of 10: twelve rows fill a page and a half.
    QStringList rows;
    // Eight rows fit on the first page and four go to the second, hence the fixed total of 2. The
    // line number runs on from 1 to 12 and does not restart with the page.
    for (int line = 1; line <= 12; ++line) rows << QStringLiteral("%1 de 2").arg(line);
    const QStringList withSummary = rows + QStringList{"Fin de 2"};
    // The first three cases differ only in how the Text is sized: fixed, growing in height and
    // growing in width. The last two put the total in a condition: 2 > 1 shows the summary and 2 >
    // 5 hides it. The 5 mm summary fits below the four rows of the second page, so showing it does
    // not change the count it depends on.
    const Case cases[] = {
        {R"(<MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5">[Line#] de [TotalPages#]</Text></MasterData>)",
         rows},
        {R"(<MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5" stretch="1">[Line#] de [TotalPages#]</Text></MasterData>)",
         rows},
        {R"(<MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5" autoWidth="1">[Line#] de [TotalPages#]</Text></MasterData>)",
         rows},
        {R"(<MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5">[Line#] de [TotalPages#]</Text></MasterData>
            <ReportSummary height="5" visibleIf="TotalPages# &gt; 1"><Text left="0" top="0" width="50" height="5">Fin de [TotalPages#]</Text></ReportSummary>)",
         withSummary},
        {R"(<MasterData dataset="D" height="10"><Text left="0" top="0" width="50" height="5">[Line#] de [TotalPages#]</Text></MasterData>
            <ReportSummary height="5" visibleIf="TotalPages# &gt; 5"><Text left="0" top="0" width="50" height="5">Fin de [TotalPages#]</Text></ReportSummary>)",
         rows},
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so the bands are added to a failure message to tell
        // which one broke.
        SCOPED_TRACE(c.bands);
        Report report;
        report.loadFromData(reportXml(QString::fromUtf8(c.bands), "width=\"210\" height=\"100\" marginTop=\"10\" marginBottom=\"10\""));
        MemoryDataset d({"N"});
        for (int i = 1; i <= 12; ++i) d.addRow({i});
        report.setDataset("D", &d);
        report.prepare();
        EXPECT_EQ(report.prepared().pages.size(), 2u);
        EXPECT_EQ(allTexts(report.prepared()), c.texts);
    }
}

TEST(ReportLayout, DatasetsThatNoBandUsesAreNotOpened)
{
    Report report;
    // The title belongs to no dataset band, yet it reads a field of frxDBDataset2. A dataset
    // therefore counts as used when a text mentions it, not just when a band runs over it.
    report.loadFromData(reportXml(R"(
        <ReportTitle height="10"><Text left="0" top="0" width="100" height="5">[frxDBDataset2."NombreEmpresa"]</Text></ReportTitle>
        <MasterData dataset="frxDBDataset1" height="5"><Text left="0" top="0" width="50" height="5">[frxDBDataset1."Nombre"]</Text></MasterData>
    )"));
    CountingDataset ticket({"Nombre"}, {{"Arroz"}});
    CountingDataset empresa({"NombreEmpresa"}, {{"Abarrotes La Esperanza"}});
    // Registered like the other two but named nowhere in the template, so its counter has to stay
    // at zero.
    CountingDataset adeudo({"Saldo"}, {{100.0}});
    report.setDataset("frxDBDataset1", &ticket);
    report.setDataset("frxDBDataset2", &empresa);
    report.setDataset("FDAdeudo", &adeudo);
    report.prepare();

    EXPECT_EQ(allTexts(report.prepared()), (QStringList{"Abarrotes La Esperanza", "Arroz"}));
    // Exactly one opening is expected: preparing must not reopen a dataset, which could mean
    // running a query twice. Reading the counter after prepare() works because the report uses the
    // caller's object.
    EXPECT_EQ(ticket.opens, 1);
    EXPECT_EQ(empresa.opens, 1);
    EXPECT_EQ(adeudo.opens, 0);
    // The title mentions frxDBDataset2 before the band names frxDBDataset1, yet the list has them
    // the other way round. The comparison fixes the order as well as the members.
    EXPECT_EQ(report.usedDatasets(), (QStringList{"frxDBDataset1", "frxDBDataset2"}));
}

TEST(ReportLayout, DottedFieldNamesAndVariablesSetBeforeOrAfterLoading)
{
    Report report;
    report.setVariable("usuario", "Todos"); // before the template
    report.loadFromData(reportXml(R"(
        <ReportTitle height="10">
          <Text left="0" top="0" width="100" height="5">Usuario: [&lt;usuario&gt;] [Sucursal]</Text>
        </ReportTitle>
        <MasterData dataset="FD" height="5">
          <Text left="0" top="0" width="100" height="5">[FD."A.Nombre"] / [FD."b.nombre"] / [FD.Cantidad]</Text>
        </MasterData>
    )"));
    report.setVariable("Sucursal", "Centro"); // after it
    // Two field names contain a dot, so the quoted form has to be taken whole instead of split at
    // it. The template asks for b.nombre in lower case and must still find B.Nombre, while
    // Cantidad works without quotes.
    MemoryDataset fd({"A.Nombre", "B.Nombre", "Cantidad"}, {{"Juan", "Abarrotes", 3}});
    report.setDataset("FD", &fd);
    report.prepare();

    EXPECT_EQ(allTexts(report.prepared()), (QStringList{"Usuario: Todos Centro", "Juan / Abarrotes / 3"}));
}

TEST(ReportLayout, DateAndTimeAreTodayAndNowUnlessTheCodeGivesThem)
{
    const QByteArray xml = reportXml(R"(
        <ReportTitle height="10">
          <Text left="0" top="0" width="60" height="5">[Date]</Text>
          <Text left="60" top="0" width="60" height="5">[Time]</Text>
        </ReportTitle>
    )");
    Report report;
    report.loadFromData(xml);
    // The day is read before and after preparing, since the run may cross midnight. Either value
    // is accepted, so the test does not depend on the hour it runs at.
    const QString before = QDate::currentDate().toString("dd/MM/yyyy");
    report.prepare();
    const QString after = QDate::currentDate().toString("dd/MM/yyyy");
    const QStringList texts = allTexts(report.prepared());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0] == before || texts[0] == after) << texts[0].toStdString();
    // The time cannot be foreseen, so only its shape is checked: three pairs of digits separated
    // by colons.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(texts[1]).hasMatch())
        << texts[1].toStdString();

    // Variables with these names take the place of the built-in values and print as given; "08:30"
    // gets no seconds added. The second prepare() on the same report replaces the earlier result,
    // or four texts would come out instead of two.
    report.setVariable("Date", "15/01/2024");
    report.setVariable("Time", "08:30");
    report.prepare();
    EXPECT_EQ(allTexts(report.prepared()), (QStringList{"15/01/2024", "08:30"}));
}

TEST(ReportLayout, ExpressionsRulesAndFunctions)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <MasterData dataset="D" height="5">
          <Text left="0" top="0" width="40" height="5" visibleIf='D."Descuento" &gt; 0'>Desc: [D."Descuento"]</Text>
          <Text left="40" top="0" width="40" height="5">[IIF(D."Cantidad" = 1, 'pieza', 'piezas')] [D."Cantidad" * 2 + 1]</Text>
          <Text left="80" top="0" width="40" height="5">['R' + D."Saldo"]</Text>
          <Text left="120" top="0" width="40" height="5" hideZeros="1">[D."Descuento"]</Text>
        </MasterData>
    )"));
    // The first row has no discount and a quantity of one, the second the opposite, so both sides
    // of the conditions are taken. Saldo is held as text, which lets + join it to 'R' instead of
    // adding.
    MemoryDataset d({"Descuento", "Cantidad", "Saldo"}, {{0, 1, "15"}, {2.5, 3, "16"}});
    report.setDataset("D", &d);
    report.prepare();

    // The first row gives two texts, not four: visibleIf drops the discount and hideZeros drops
    // the zero, and neither leaves an empty entry in the list. The product comes before the sum: 1
    // * 2 + 1 = 3 and 3 * 2 + 1 = 7.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"pieza 3", "R15", "Desc: 2.5", "piezas 7", "R16", "2.5"}));
}

// The questions every shown cell asks: whether its trimmed text is empty, whether a text is a
// number, whether a text is a stored date. Numbers, texts, blanks and nulls alike.
TEST(ReportLayout, BlankCellsNumbersInTextsAndStoredDates)
{
    Report report;
    // The blank test and the number test are each written twice, with the constant on the right
    // and on the left of the operator, because the order of the operands must not change the
    // answer.
    report.loadFromData(reportXml(R"(
        <MasterData dataset="D" height="5">
          <Text left="0" top="0" width="30" height="5">[IIF(Trim(D."V") = '', '-', 'lleno')]</Text>
          <Text left="30" top="0" width="30" height="5">[IIF('' &lt;&gt; Trim(D."V"), 'si', 'no')]</Text>
          <Text left="60" top="0" width="30" height="5">[IIF(D."T" = 12, 'doce', 'otro')]</Text>
          <Text left="90" top="0" width="30" height="5">[IIF(12 &lt; D."T", 'mas', 'no mas')]</Text>
          <Text left="120" top="0" width="40" height="5" format="dd/mm/yyyy">[D."F"]</Text>
        </MasterData>
    )"));
    // Each column tries its own edge. V goes through zero, blanks and null, where zero still
    // counts as filled. T holds spellings of twelve such as " 12 ", "+12" and "12.0", which must
    // equal the number, next to texts that are no number. F mixes real dates with texts, of which
    // only the full year-month-day form is taken as a date.
    MemoryDataset d({"V", "T", "F"}, {{0.0, "12", "2024-05-06 07:08:09"},
                                      {5, " 12 ", "2024-05-06"},
                                      {"", "+12", "Coca-Cola 600ml"},
                                      {"  ", "12.0", "2024-5-6"},
                                      {QVariant(), "doce", QDateTime(QDate(2024, 5, 6), QTime(7, 8))},
                                      {"abc", "", QDate(2024, 5, 6)},
                                      {" x ", "13", QVariant()}});
    report.setDataset("D", &d);
    report.prepare();

    // "2024-5-6" lacks its leading zeros and stays as it was, like the product name. "doce" is not
    // equal to 12 but comes after it, while the empty text does neither. The last row has four
    // texts, as a null date prints nothing.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"lleno", "si", "doce", "no mas", "06/05/2024",
                           "lleno", "si", "doce", "no mas", "06/05/2024",
                           "-", "no", "doce", "no mas", "Coca-Cola 600ml",
                           "-", "no", "doce", "no mas", "2024-5-6",
                           "-", "no", "otro", "mas", "06/05/2024",
                           "lleno", "si", "otro", "no mas", "06/05/2024",
                           "lleno", "si", "otro", "mas"}));
}

TEST(ReportLayout, TicketOfEightyMillimetres)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <MasterData dataset="T" height="4">
          <Text left="0" top="0" width="50" height="4" stretch="1">[T."Nombre"]</Text>
          <Text left="50" top="0" width="26" height="4" align="right" format="0.00">[T."Subtotal"]</Text>
        </MasterData>
    )",
                                  "width=\"80\" height=\"200\" marginLeft=\"2\" marginRight=\"2\" "
                                  "marginTop=\"2\" marginBottom=\"2\""));
    // One name is far too long for 50 mm and the other is short, so the first row has to grow
    // while its amount stays in its own column.
    MemoryDataset t({"Nombre", "Subtotal"},
                    {{"Refresco de cola de dos litros retornable con envase", 35.0}, {"Pan", 2.5}});
    report.setDataset("T", &t);
    report.prepare();

    const PreparedPage& page = report.prepared().pages.at(0);
    EXPECT_DOUBLE_EQ(page.size.width(), 80.0);
    // The two texts take 50 + 26 = 76 mm, exactly what the margins leave on an 80 mm roll, so the
    // right edge falls on 2 + 76 = 78. The small tolerance absorbs rounding in the added
    // positions.
    for (const auto& item : page.items) {
        EXPECT_GE(item.rect.left(), 2.0);
        EXPECT_LE(item.rect.right(), 78.0 + 1e-9);
    }
    // The long name wraps, the band grows and the next line starts below it.
    const auto& longName = page.items[0];
    EXPECT_GT(longName.rect.height(), 4.0);
    // Each row puts two items on the page, name and amount, so index 2 is the name of the second
    // row.
    EXPECT_NEAR(page.items[2].rect.top(), longName.rect.bottom(), 1e-9);
}

TEST(ReportLayout, LabelsInColumnsAndPageColumns)
{
    Report report;
    // Three columns of 65.4 and two gaps of 5 take 206.2 mm, slightly more than the 205.9 between
    // the margins, and three labels must still stand side by side. The height leaves 279.4 - 14 -
    // 5 = 260.4 mm, which is 10 whole rows of 25.3.
    report.loadFromData(reportXml(R"(
        <MasterData dataset="FDEtiquetas" height="25.3" columns="3" columnWidth="65.4" columnGap="5">
          <Text left="0" top="0" width="60" height="5">[FDEtiquetas."Nombre"]</Text>
        </MasterData>
    )",
                                  "width=\"215.9\" height=\"279.4\" marginLeft=\"5\" marginRight=\"5\" "
                                  "marginTop=\"14\" marginBottom=\"5\""));
    MemoryDataset labels({"Nombre"});
    for (int i = 1; i <= 32; ++i) labels.addRow({QStringLiteral("P%1").arg(i)});
    report.setDataset("FDEtiquetas", &labels);
    report.prepare();

    // 30 labels a sheet: 10 rows of 3.
    ASSERT_EQ(report.prepared().pageCount(), 2);
    const auto& first = report.prepared().pages[0].items;
    ASSERT_EQ(first.size(), 30u);
    // Band columns fill across before going down: items 0 to 2 share a row, one step of 65.4 + 5 =
    // 70.4 mm apart, and item 3 starts the next row, 25.3 mm below the top margin.
    EXPECT_DOUBLE_EQ(first[0].rect.left(), 5.0);
    EXPECT_DOUBLE_EQ(first[1].rect.left(), 5.0 + 70.4);
    EXPECT_DOUBLE_EQ(first[2].rect.left(), 5.0 + 2 * 70.4);
    EXPECT_DOUBLE_EQ(first[3].rect.top(), 14.0 + 25.3);
    EXPECT_EQ(pageTexts(report.prepared().pages[1]), (QStringList{"P31", "P32"}));

    Report columns;
    // Here the columns belong to the page and not to the band, so rows run down one column before
    // moving to the next. The same labels are read again from their first row, although the other
    // report has already gone through them.
    columns.loadFromData(reportXml(R"(
        <MasterData dataset="D" height="10"><Text left="0" top="0" width="20" height="5">[D."Nombre"]</Text></MasterData>
    )",
                                   "width=\"100\" height=\"40\" marginLeft=\"0\" marginRight=\"0\" "
                                   "marginTop=\"0\" marginBottom=\"0\" columns=\"2\""));
    columns.setDataset("D", &labels);
    columns.prepare();
    const auto& page = columns.prepared().pages[0].items;
    EXPECT_DOUBLE_EQ(page[4].rect.left(), 50.0); // the fifth row opens the second column
    EXPECT_DOUBLE_EQ(page[4].rect.top(), 0.0);
    // Each column holds 40 / 10 = 4 rows, so a page takes 8 and the 32 labels need 4 pages.
    EXPECT_EQ(columns.prepared().pageCount(), 4);
}

TEST(ReportLayout, MasterAndDetailRows)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <MasterData dataset="Notas" height="5">
          <Text left="0" top="0" width="50" height="5">Nota [Notas."Id"]</Text>
          <DetailData dataset="Lineas" masterField="Id" detailField="Saldo" height="5">
            <Text left="5" top="0" width="50" height="5">[Lineas."Nombre"]</Text>
            <DataFooter height="5"><Text left="5" top="0" width="50" height="5">[SUM(Lineas."Total")]</Text></DataFooter>
          </DetailData>
        </MasterData>
    )"));
    MemoryDataset notas({"Id"}, {{7}, {8}, {9}});
    // The linking fields have different names on each side, Id and Saldo, so the match has to
    // follow masterField and detailField. Note 9 has no line here.
    MemoryDataset lineas({"Saldo", "Nombre", "Total"},
                         {{7, "Arroz", 1.0}, {8, "Frijol", 2.0}, {7, "Sal", 3.0}});
    report.setDataset("Notas", &notas);
    report.setDataset("Lineas", &lineas);
    report.prepare();

    // The footer sums the lines of one note and restarts for the next: 1 + 3 = 4, then 2. Note 9
    // has no details and so gets no footer either, not even one with a zero.
    EXPECT_EQ(allTexts(report.prepared()),
              (QStringList{"Nota 7", "Arroz", "Sal", "4", "Nota 8", "Frijol", "2", "Nota 9"}));
}

TEST(ReportLayout, BarcodeAndQrCodeAreDrawn)
{
    Report report;
    report.loadFromData(reportXml(R"(
        <MasterData dataset="T" height="40">
          <Barcode left="0" top="0" width="50" height="15" type="Code128" showText="1">R[T."Saldo"]</Barcode>
          <QRCode left="60" top="0" width="30" height="40">https://verificacfdi.facturaelectronica.sat.gob.mx/?id=[T."Saldo"]</QRCode>
        </MasterData>
    )"));
    MemoryDataset t({"Saldo"}, {{1234}});
    report.setDataset("T", &t);
    report.prepare();

    const auto& items = report.prepared().pages.at(0).items;
    // Two objects give three items, because showText adds the readable text as an item of its own
    // between the bars and the QR code.
    ASSERT_EQ(items.size(), 3u);
    const DisplayItem& bars = items[0];
    EXPECT_EQ(bars.kind, DisplayItem::Kind::Bars);
    EXPECT_GT(bars.bars.size(), 10u);
    EXPECT_EQ(items[1].text, "R1234"); // the human-readable text under the bars
    EXPECT_LE(bars.rect.bottom(), items[1].rect.top() + 1e-9);
    const DisplayItem& qr = items[2];
    EXPECT_EQ(qr.kind, DisplayItem::Kind::Bars);
    EXPECT_DOUBLE_EQ(qr.rect.width(), 30.0); // square, centred in its box
    EXPECT_DOUBLE_EQ(qr.rect.height(), 30.0);
    // The box is 30 by 40 mm and the code takes the smaller side. The 10 mm left over in height
    // are halved, which puts it 5 mm below the top of the band, itself 10 mm down the page.
    EXPECT_DOUBLE_EQ(qr.rect.top(), 5.0 + 10.0);
    // The modules are measured from the corner of the item, not of the page: they run from 0 to 30
    // although the box starts at 60. Code that draws them has to add the position of the item.
    for (const auto& module : qr.bars) {
        EXPECT_GE(module.left(), -1e-9);
        EXPECT_LE(module.right(), 30.0 + 1e-9);
    }
}

TEST(ReportTemplates, MissingFileGivesAnEmptyReportAndOtherFormatsAreRefused)
{
    QTemporaryDir dir;
    Report report;
    // A file that does not exist is reported by the return value, whereas one that cannot be used
    // raises a ReportError. The report stays usable and prepares to an empty result.
    EXPECT_FALSE(report.loadFromFile(dir.filePath("NoExiste.fr3")));
    report.prepare();
    EXPECT_TRUE(report.prepared().isEmpty());

    QFile fr3(dir.filePath("NotaMini.fr3"));
    ASSERT_TRUE(fr3.open(QIODevice::WriteOnly));
    fr3.write("<?xml version=\"1.0\"?><TfrxReport Version=\"6.9\"><TfrxReportPage/></TfrxReport>");
    // Closing writes out what QFile still holds in its buffer; otherwise the load below might read
    // an empty file.
    fr3.close();
    try {
        report.loadFromFile(fr3.fileName());
        FAIL() << "a template of another format was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("no es una plantilla de reporte de este sistema"))
            << e.message().toStdString();
    }
    // A refused load must leave no half-read template behind for a later prepare().
    EXPECT_TRUE(report.reportTemplate().isEmpty());

    // Three ways to be unusable: a format version other than the known one, XML cut off in the
    // middle, and a document type that declares an entity. The last is refused although its root
    // element and version are in order.
    for (const char* broken : {"<ZantReport version=\"9\"/>", "<ZantReport version=\"1\"><Page",
                               "<!DOCTYPE x [<!ENTITY e \"boom\">]><ZantReport version=\"1\"/>"})
        EXPECT_THROW(report.loadFromData(broken), ReportError) << broken;
}

TEST(ReportTemplates, LookupIgnoresLetterCaseAndSavedTemplatesReadBack)
{
    QTemporaryDir dir;
    Report original;
    // Picks features that are easy to lose on the way to disk and back: a child band, frame sides,
    // a fill, a group with only a footer, and the page orientation.
    original.loadFromData(reportXml(R"(
        <ReportTitle height="12"><Text left="1" top="2" width="30" height="5" bold="1" align="center" frame="lb" fill="#ffeeee">Hola</Text>
          <Child height="4"><Line left="0" top="1" width="50" height="0"/></Child></ReportTitle>
        <MasterData dataset="D" height="5" columns="2">
          <Group condition='D."X"' newPage="1"><GroupFooter height="3"/></Group>
          <Picture left="0" top="0" width="5" height="5" file="logo.png"/>
        </MasterData>
    )",
                                    "width=\"80\" height=\"150\" orientation=\"landscape\""));
    original.saveToFile(dir.filePath("VentaMini.fr3"));

    Report again;
    // The name differs from the saved one in letter case alone. This matters on file systems that
    // tell cases apart, as is usual on Linux, where a plain open would not find it.
    ASSERT_TRUE(again.loadFromFile(dir.filePath("ventamini.FR3")));
    // Comparing the written form covers whatever writeTemplate puts out, but an attribute it left
    // out would be absent on both sides. The checks that follow therefore read some fields
    // directly.
    EXPECT_EQ(writeTemplate(again.reportTemplate()), writeTemplate(original.reportTemplate()));
    const ReportPage& page = again.reportTemplate().pages.at(0);
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    // Width and height are stored as 80 and 150, and landscape swaps them when the paper size is
    // asked for.
    EXPECT_DOUBLE_EQ(page.paperWidth(), 150.0);
    // The letters of the attribute become flags that are combined bit by bit: "lb" is left plus
    // bottom.
    EXPECT_EQ(page.reportTitle->objects.at(0).frame, FrameLeft | FrameBottom);
    EXPECT_TRUE(page.data.at(0).groups.at(0).newPage);
}

TEST(ReportTemplates, BadExpressionsAndUnknownNamesAreReported)
{
    // The first two texts are badly written and the other three well formed but naming a field, a
    // dataset or a function that does not exist. The message has to show the offending name, so
    // that whoever edits the template can find it.
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"[D.\"Nombre\"", "Falta ']'"},
        {"[1 +]", "no es válida"},
        {"[D.\"NoHay\"]", "El campo \"NoHay\" no existe"},
        {"[Otro.\"X\"]", "conjunto de datos \"Otro\""},
        {"[Borrar(1)]", "La función BORRAR no existe"},
    };
    for (const auto& c : cases) {
        Report report;
        // Loading stays outside the try block: a bad expression is no reason to refuse the
        // template and must come to light in prepare(). The text is escaped because its quotes and
        // brackets are placed inside XML.
        report.loadFromData(reportXml(QStringLiteral("<MasterData dataset=\"D\" height=\"5\"><Text "
                                                     "left=\"0\" top=\"0\" width=\"5\" height=\"5\">%1</Text></MasterData>")
                                          .arg(QString::fromUtf8(c.text).toHtmlEscaped())));
        MemoryDataset d({"Nombre"}, {{"x"}});
        report.setDataset("D", &d);
        try {
            report.prepare();
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

TEST(ReportPictures, PathsFromTextStayInTheTemplateFolder)
{
    // Three folders: the one of the template, an unrelated one, and the one the process works in.
    // Each gets a picture that really exists, so a count of 0 means the path was refused and not
    // that there was nothing to find.
    QTemporaryDir plantillas, otra, trabajo;
    ASSERT_TRUE(QDir(plantillas.path()).mkdir("Imagenes"));
    QImage punto(4, 4, QImage::Format_RGB32);
    punto.fill(Qt::red);
    for (const QString& archivo : {plantillas.filePath("logo.png"), plantillas.filePath("Imagenes/marca.png"),
                                   otra.filePath("fuera.png"), trabajo.filePath("trabajo.png")})
        ASSERT_TRUE(punto.save(archivo)) << archivo.toStdString();
    const QString carpetaAnterior = QDir::currentPath();
    // The working folder holds trabajo.png. If relative paths were resolved against the process
    // and not against the template, that case would draw an image.
    QDir::setCurrent(trabajo.path());

    Report guardada;
    guardada.loadFromData(reportXml(R"(<ReportTitle height="10">
        <Picture left="0" top="0" width="5" height="5">[Ruta]</Picture></ReportTitle>)"));
    // Saving gives the template a folder; the cases load it from there, since pictures are looked
    // up relative to that place.
    guardada.saveToFile(plantillas.filePath("Logo.fr3"));
    // Counts the images that reached the first page, so a picture that was not drawn is simply
    // absent. The report must have at least one page.
    const auto imagenes = [](const Report& r) {
        int n = 0;
        for (const auto& item : r.prepared().pages.at(0).items)
            n += item.kind == DisplayItem::Kind::Image;
        return n;
    };
    // The first three paths stay inside the template folder, with another letter case or a
    // backslash as separator. Then come an absolute path and two that climb out with "..", one of
    // them after first entering Imagenes. The temporary folders are siblings, so those relative
    // paths do lead to fuera.png.
    const struct
    {
        QString ruta;
        int imagenes;
    } casos[] = {
        {"logo.png", 1},
        {"LOGO.PNG", 1},
        {"Imagenes\\marca.png", 1},
        {otra.filePath("fuera.png"), 0},
        {"../" + QFileInfo(otra.path()).fileName() + "/fuera.png", 0},
        {"Imagenes/../../" + QFileInfo(otra.path()).fileName() + "/fuera.png", 0},
        {"trabajo.png", 0},
        {"", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        Report report;
        ASSERT_TRUE(report.loadFromFile(plantillas.filePath("Logo.fr3")));
        report.setVariable("Ruta", c.ruta);
        report.prepare();
        // A refused path must not stop the report: prepare() ends normally and the picture is left
        // out.
        EXPECT_EQ(imagenes(report), c.imagenes);
    }

    // A template read from memory has no folder: neither file= nor a text reaches the working one.
    Report enMemoria;
    enMemoria.loadFromData(reportXml(R"(<ReportTitle height="10">
        <Picture left="0" top="0" width="5" height="5" file="trabajo.png"/>
        <Picture left="0" top="5" width="5" height="5">trabajo.png</Picture></ReportTitle>)"));
    enMemoria.prepare();
    EXPECT_EQ(imagenes(enMemoria), 0);
    QDir::setCurrent(carpetaAnterior);
}

namespace {

// Loads a template and returns the reason it was refused, empty when it was accepted.
QString refusal(const QString& body, const QString& attributes)
{
    // Only a ReportError becomes text. An exception of another type passes through and fails the
    // calling test, so a crash in parsing cannot pass for a refusal.
    try {
        Report report;
        report.loadFromData(reportXml(body, attributes));
    } catch (const ReportError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(ReportTemplates, NumbersOutOfRangeAreRefusedWithAReason)
{
    // "nan" and "inf" can be read as floating point values but are no quantities, so they get a
    // different reason from numbers that are merely too large or too small. Neither 1e10 nor
    // -3000000000 fits in a 32-bit integer. The last case keeps the limits from refusing an
    // ordinary value.
    const struct
    {
        const char* body;
        const char* attributes;
        const char* reason; // empty: the template is sound
    } cases[] = {
        {"", "width=\"210\" height=\"297\" columns=\"1e10\"", "fuera del rango"},
        {"", "width=\"210\" height=\"297\" columns=\"nan\"", "no es un número"},
        {"", "width=\"inf\" height=\"297\"", "no es un número"},
        {"", "width=\"210\" height=\"-1e300\"", "fuera del rango"},
        {"<ReportTitle height=\"5\"><Text left=\"1e7\" top=\"0\" width=\"5\" height=\"5\">x</Text></ReportTitle>",
         "width=\"210\" height=\"297\"", "fuera del rango"},
        {"<MasterData dataset=\"D\" height=\"5\" columns=\"-3000000000\"/>", "width=\"210\" height=\"297\"",
         "fuera del rango"},
        {"", "width=\"210\" height=\"297\" columns=\"3\"", ""},
    };
    for (const auto& c : cases) {
        const QString reason = refusal(QString::fromUtf8(c.body), QString::fromUtf8(c.attributes));
        SCOPED_TRACE(std::string(c.attributes) + " " + c.body);
        if (*c.reason)
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
        else
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    }
}

TEST(ReportTemplates, DeepNestingIsRefusedWithAReason)
{
    // Opens the given number of Child bands, one inside the other, and closes them again;
    // nested(2) gives a title holding a child that holds a child. The XML stays well formed, so
    // depth is the only thing that can be refused.
    const auto nested = [](int children) {
        QString bands = QStringLiteral("<ReportTitle height=\"1\">");
        for (int i = 0; i < children; ++i) bands += QStringLiteral("<Child height=\"1\">");
        for (int i = 0; i < children; ++i) bands += QStringLiteral("</Child>");
        return bands + QStringLiteral("</ReportTitle>");
    };
    const QString page = QStringLiteral("width=\"210\" height=\"297\"");
    EXPECT_TRUE(refusal(nested(15000), page).contains(QStringLiteral("anidadas"))) << "instead of running out of stack";
    // The limit must lie somewhere from 40 up to below 15000; the test does not fix its exact
    // value.
    EXPECT_TRUE(refusal(nested(40), page).isEmpty());
}

// An expression nested deeper than any template needs (brackets, signs, "not", or a chain of
// operations, whose tree is as deep) is refused with its reason instead of running out of stack.
TEST(ReportExpressions, DeepNestingIsRefusedWithAReason)
{
    const auto repeated = [](const char* part, int times) { return QString::fromLatin1(part).repeated(times); };
    // Each text takes a different way down the grammar. The chain of sums has no brackets at all,
    // but each further operation takes the earlier result as its left operand, so 10000 of them
    // make a tree about 10000 levels deep.
    const QString refused[] = {
        repeated("(", 10000) + "1" + repeated(")", 10000),
        repeated("-", 10000) + "1",
        repeated("not ", 10000) + "1",
        "1" + repeated(" + 1", 10000),
        repeated("Trim(", 10000) + "'x'" + repeated(")", 10000),
    };
    for (const QString& expression : refused) {
        // These texts run to thousands of characters, so only the start goes into the message,
        // enough to tell the cases apart.
        SCOPED_TRACE(expression.left(20).toStdString());
        try {
            parseExpression(expression);
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("anidada"))) << e.message().left(200).toStdString();
        }
    }
    // Guards against a limit that is too tight: 40 brackets, 40 signs and a sum of 101 terms have
    // to be accepted.
    const QString accepted[] = {repeated("(", 40) + "1" + repeated(")", 40), "1" + repeated(" + 1", 100),
                                repeated("-", 40) + "1"};
    for (const QString& expression : accepted)
        EXPECT_NO_THROW(parseExpression(expression)) << expression.left(20).toStdString();
}

// A ticket roll is cut below its last band; a roll too long for one page still breaks.
TEST(ReportLayout, RollPagesEndBelowTheirLastBand)
{
    const QString cuerpo = QStringLiteral(R"(
        <ReportTitle height="10"><Text left="0" top="0" width="60" height="5">Ticket</Text></ReportTitle>
        <MasterData dataset="D" height="5"><Text left="0" top="0" width="60" height="5">[D."N"]</Text></MasterData>)");
    Report report;
    // On a roll the given height of 100 mm is the most a page may take, not the size it comes out
    // with.
    report.loadFromData(reportXml(cuerpo, QStringLiteral(R"(width="80" height="100" marginTop="3" marginBottom="4" roll="1")")));
    MemoryDataset d({"N"}, {{1}, {2}, {3}});
    report.setDataset("D", &d);
    report.prepare();
    ASSERT_EQ(report.prepared().pageCount(), 1);
    // Margins, title and three rows add up to 3 + 10 + 15 + 4 = 32 mm, so the page ends there and
    // not at 100.
    EXPECT_DOUBLE_EQ(report.prepared().pages[0].size.height(), 3 + 10 + 3 * 5 + 4);

    MemoryDataset largo({"N"}, {});
    for (int i = 0; i < 30; ++i) largo.addRow({i});
    // Setting a dataset under the same name replaces the earlier one, and the next prepare()
    // starts over from its rows.
    report.setDataset("D", &largo);
    report.prepare();
    ASSERT_EQ(report.prepared().pageCount(), 2);
    // Margins and title leave 100 - 3 - 4 - 10 = 83 mm, enough for 16 rows of 5 but not 17. Even a
    // full page is cut after its last whole row, at 97 mm.
    EXPECT_DOUBLE_EQ(report.prepared().pages[0].size.height(), 3 + 10 + 16 * 5 + 4);
    // The 14 rows left over need 70 mm, so the second page is cut short as well.
    EXPECT_LT(report.prepared().pages[1].size.height(), 100);
    // The roll setting has to survive writing and reading back; if it were lost, a saved ticket
    // template would print at its full height.
    EXPECT_TRUE(parseTemplate(writeTemplate(report.reportTemplate())).pages[0].roll);
}
