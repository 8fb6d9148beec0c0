/*
 * Exercises the sales export screen from the rows of a sale to the bytes of the saved file. Nota
 * inserts a sale, Generar picks the two dates and returns the memo's lines, and Guardar saves
 * through a scripted dialog and reads the file back. Lines are fixed-width, so the checks cut them
 * by column. The company name and customer 5 are set before the screen is created, and the screen
 * is destroyed before the base fixture takes the installation down.
 */
#include "AjustesFixture.h"

#include "platform/files/FileContent.h"
#include "settings/poliza/ExportaVentas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace zant::test {
namespace exporta_ventas_test {

class ExportaVentasTest : public AjustesFixture
{
protected:
    void SetUp() override
    {
        AjustesFixture::SetUp();
        if (IsSkipped()) return;
        sesion.ConfNombreEmpresa = QStringLiteral("MI TIENDA");
        Ejecutar(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, CodigoContable, IdNomina, CodigoSegmentoNegocio) "
                                "VALUES (5, 'ANA', '10501001', 'N123', 'S01')"));
        pantalla = std::make_unique<TFrmExportaVentas>();
        pantalla->resize(1366, 768);
        pantalla->show();
    }
    void TearDown() override
    {
        pantalla.reset();
        AjustesFixture::TearDown();
    }

    // A sale note and one line of goods of that cost.
    void Nota(int id, const QString& fecha, int cliente, bool credito, double total, double neto, double iva, double costo)
    {
        // For the policy to balance, total has to equal neto plus iva, because TotalIEPS is fixed
        // at 0: 1160 = 1000 + 160.
        Ejecutar(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Fecha, Tipo, Cliente, Credito, Total, SubTotal, TotalIVA, TotalIEPS) "
                                "VALUES (:id, :fecha, 'Venta', :cliente, :credito, :total, :neto, :iva, 0)"),
                 {{"id", id}, {"fecha", fecha}, {"cliente", cliente}, {"credito", credito ? 1 : 0}, {"total", total}, {"neto", neto}, {"iva", iva}});
        // The line holds 2 units at half the cost each, so a costo of 600 is stored as 2 at 300
        // and comes back as 600 in the policy.
        Ejecutar(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Cantidad, Costo) VALUES (:id, 2, :costo)"), {{"id", id}, {"costo", costo / 2}});
    }

    QStringList Generar(const QDate& de, const QDate& a)
    {
        Control<QCalendarWidget>(*pantalla, "fecha1")->setSelectedDate(de);
        Control<QCalendarWidget>(*pantalla, "fecha2")->setSelectedDate(a);
        Control<QPushButton>(*pantalla, "Button1")->click();
        const QString texto = Control<QPlainTextEdit>(*pantalla, "Memo1")->toPlainText();
        // Splitting an empty text would give a list with one empty string, so an empty memo is
        // turned into an empty list here.
        return texto.isEmpty() ? QStringList() : texto.split(u'\n');
    }

    QByteArray Guardar()
    {
        const QString ruta = installation().root() + QStringLiteral("poliza");
        // The answer is queued before the click, since the dialog opens inside it.
        script.expectFile(ui::DialogKind::SaveFile).answerPath(ruta);
        Control<QPushButton>(*pantalla, "Button2")->click();
        EXPECT_EQ(script.shown().back().defaultValue, "PolizaExterna");
        return files::readFileContent(ruta);
    }

    DialogScript script;
    std::unique_ptr<TFrmExportaVentas> pantalla;
};

// Account, kind and amount of a movement line.
QString Movimiento(const QString& linea)
{
    // Account in columns 3 to 31, kind in column 45, amount in columns 47 to 66; the customer line
    // of the first test gives 10501001|0|500.00.
    return linea.mid(3, 29).trimmed() + u'|' + linea.mid(45, 1) + u'|' + linea.mid(47, 20).trimmed();
}

TEST_F(ExportaVentasTest, UnDiaDeContadoYUnCreditoCuadran)
{
    Nota(1, QStringLiteral("2024-03-05 10:00:00"), 0, false, 1160, 1000, 160, 600);
    Nota(2, QStringLiteral("2024-03-05 12:00:00"), 5, true, 500, 500, 0, 300);
    // Falls on the day after the exported one, so its 99 must not appear. Ten lines remain: one
    // header, one customer line and eight account lines.
    Nota(3, QStringLiteral("2024-03-06 09:00:00"), 0, false, 99, 99, 0, 1);
    const QStringList lineas = Generar(QDate(2024, 3, 5), QDate(2024, 3, 5));
    ASSERT_EQ(lineas.size(), 10);

    const QString p = lineas[0];
    EXPECT_EQ(p.size(), 147);
    EXPECT_EQ(p.left(3), "P  ");
    EXPECT_EQ(p.mid(3, 8), "20240305");
    EXPECT_EQ(p.mid(12, 4), "   3");
    EXPECT_EQ(p.mid(16, 6), "      ");
    EXPECT_EQ(p.mid(22, 4), "   1");
    EXPECT_EQ(p.mid(26, 2), " 1");
    EXPECT_EQ(p.mid(40, 101).trimmed(), "POL.CONS.ALMACEN MI TIENDA");
    EXPECT_EQ(p.right(6), "11 0 0");

    const QString cliente = lineas[1];
    EXPECT_EQ(Movimiento(cliente), "10501001|0|500.00");
    // IdNomina N123 appears twice: as 123 in nine columns here, and whole in the 98 columns from
    // 100, which puts the segment at 198.
    EXPECT_EQ(cliente.mid(35, 9), "123      ");
    EXPECT_EQ(cliente.mid(100, 98).trimmed(), "N123");
    EXPECT_EQ(cliente.mid(198), "S01");

    QStringList resumen;
    double debe = 0, haber = 0;
    // Kind 0 adds to the debit and any other to the credit. Debit is 500 + 300 + 1160 + 600 and
    // credit is 500 + 300 + 1000 + 160 + 600, both 2560.
    for (const QString& linea : lineas.mid(1)) {
        (linea.mid(45, 1) == "0" ? debe : haber) += linea.mid(47, 20).toDouble();
        if (linea != cliente) resumen << Movimiento(linea);
    }
    // Lines 7, 10, 15 of the credit half; 18, 19, 20, 26, 31 of the cash half.
    EXPECT_EQ(resumen, (QStringList{"41010200|1|500.00", "51050200|0|300.00", "11030200|1|300.00", "11020200|0|1160.00",
                                    "41010101|1|1000.00", "21050100|1|160.00", "51050100|0|600.00", "11030100|1|600.00"}));
    EXPECT_DOUBLE_EQ(debe, 2560);
    EXPECT_DOUBLE_EQ(haber, 2560);
    const QString m = lineas[5]; // line 18
    EXPECT_EQ(m.size(), 82);
    EXPECT_EQ(m.left(11), "M  11020200");
    EXPECT_EQ(m.mid(45, 1), "0");
    EXPECT_EQ(m.mid(47, 7), "1160.00");
    EXPECT_EQ(m.mid(68, 1), "0");
    EXPECT_EQ(m.mid(79, 3), "0.0");

    // The file: CR LF after every line, the ANSI code page.
    Ejecutar(QStringLiteral("UPDATE tbl_app_clientes SET CodigoSegmentoNegocio = 'SEÑ'"));
    Generar(QDate(2024, 3, 5), QDate(2024, 3, 5));
    const QByteArray archivo = Guardar();
    EXPECT_EQ(archivo.count("\r\n"), 10);
    EXPECT_TRUE(archivo.endsWith("\r\n"));
    // The four characters of N123 plus 94 spaces fill the 98-column field, and Ñ is the single
    // byte D1, which UTF-8 would write as two.
    EXPECT_TRUE(archivo.contains("N123" + QByteArray(94, ' ') + "SE\xd1\r\n"));
}

TEST_F(ExportaVentasTest, CadaDiaEsUnaPolizaYSinVentasElArchivoQuedaVacio)
{
    Nota(1, QStringLiteral("2024-03-05 10:00:00"), 0, false, 116, 100, 16, 50);
    Nota(2, QStringLiteral("2024-03-06 10:00:00"), 0, false, 232, 200, 32, 60);
    const QStringList lineas = Generar(QDate(2024, 3, 5), QDate(2024, 3, 6));
    QStringList polizas;
    for (const QString& linea : lineas)
        if (linea.startsWith(u'P')) polizas << linea.mid(3, 8) + linea.mid(22, 4);
    // Each entry joins the date with the four-column policy number, which goes from 1 to 2 as the
    // day changes.
    EXPECT_EQ(polizas, (QStringList{"20240305   1", "20240306   2"}));
    EXPECT_EQ(lineas.filter(QStringLiteral("M  11020200")).size(), 2);
    EXPECT_TRUE(lineas.filter(QStringLiteral("M  11020200")).last().contains(QStringLiteral("232.00")));

    EXPECT_TRUE(Generar(QDate(2024, 3, 7), QDate(2024, 3, 9)).isEmpty());
    // Saving after an export with no sales still goes through the dialog and leaves no content.
    EXPECT_TRUE(Guardar().isEmpty());
}

TEST_F(ExportaVentasTest, UnValorQueNoCabeDetieneLaPoliza)
{
    Nota(1, QStringLiteral("2024-03-05 10:00:00"), 5, true, 500, 500, 0, 300);
    // Thirty digits are one more than the account field holds.
    Ejecutar(QStringLiteral("UPDATE tbl_app_clientes SET CodigoContable = :cuenta"), {{"cuenta", QString(30, u'1')}});
    script.expectMessage(QStringLiteral("El Código Contable del cliente 5 no cabe en la póliza (máximo 29 caracteres), por favor corrígelo, gracias!"));
    EXPECT_TRUE(Generar(QDate(2024, 3, 5), QDate(2024, 3, 5)).isEmpty());
    // The account is made valid first so that the IdNomina check is reached, here with 11
    // characters against a limit of 10.
    Ejecutar(QStringLiteral("UPDATE tbl_app_clientes SET CodigoContable = '1', IdNomina = 'N1234567890'"));
    script.expectMessage(QStringLiteral("El Id Nómina del cliente 5 no cabe en la póliza (máximo 10 caracteres), por favor corrígelo, gracias!"));
    EXPECT_TRUE(Generar(QDate(2024, 3, 5), QDate(2024, 3, 5)).isEmpty());
    EXPECT_TRUE(Control<QPushButton>(*pantalla, "Button1")->isEnabled());

    // The company name is cut to its field.
    sesion.ConfNombreEmpresa = QString(90, u'E');
    Ejecutar(QStringLiteral("UPDATE tbl_app_clientes SET IdNomina = 'N1'"));
    const QStringList lineas = Generar(QDate(2024, 3, 5), QDate(2024, 3, 5));
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas[0].size(), 147);
    // The prefix takes 17 of the 101 columns, so 84 of the 90 letters fit.
    EXPECT_EQ(lineas[0].mid(40, 101), QStringLiteral("POL.CONS.ALMACEN ") + QString(84, u'E'));
}

} // namespace exporta_ventas_test
} // namespace zant::test
