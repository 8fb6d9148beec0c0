// The sales history of an auto-parts database imported through the window: the source written
// as an Access file by the tests' writer, its products numbered as the products step numbers
// them, the auto-parts button pressed with only "Historial de Ventas" on, and the main database
// read afterwards.
#include "VentanaDeImportacion.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "legacyimport/PasoHistorialVentasMotora.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {
namespace historial_ventas_motora_test {

const QString Ventas = QStringLiteral("Importación de ventas");
const QString DetalleVentas = QStringLiteral("Importación de detalle de ventas");
const QString DetalleCanceladas = QStringLiteral("Importación de detalle de ventas canceladas");
const QString DetalleCotizaciones = QStringLiteral("Importación de detalle de cotizaciones");

const QDateTime Dia(QDate(2024, 3, 15), QTime(10, 20, 0));

QVariantMap LineaDeVenta(int nota, const char* producto, double cantidad, double precio)
{
    return {{"Saldo", nota},         {"Producto", producto}, {"Cantidad", cantidad}, {"Precio", precio},
            {"Fecha", Dia},          {"Tipo", "Devolución"}, {"Costo", 8.5},         {"Vendedor", 2},
            {"Iva", 16},             {"Usuario", 3},         {"Comision", 1.5},      {"SubTotalIVA", 1.25}};
}

// An auto-parts database with its sales history: products A-10, B-7 and C-3 (numbered 1, 2, 3);
// notes 5, 5 and 6 with note 5's three lines (one of a code no product has) and note 6's; the
// cancelled notes 8 and 8 with a line of note 8 and one of note 6; invoices 12 and 10 with the
// source's counters at 120 and kind 29 at 7; quotations 3 and 9, credit entries 4 and 11, credit
// payments 2 and 7. `conContadores` false leaves the source's counter rows out.
JetWriter FuenteConHistorial(bool conContadores = true)
{
    JetWriter w = fuenteMotora();
    w.fila("TblCat_Productos", {{"Id", "A-10"}, {"Parte", "Balata delantera"}});
    w.fila("TblCat_Productos", {{"Id", "B-7"}, {"Parte", "Filtro de aceite"}});
    w.fila("TblCat_Productos", {{"Id", "C-3"}, {"Parte", "Bujía"}});
    const auto nota = [&w](const char* tabla, int id, double total, QVariantMap mas = {}) {
        QVariantMap v = {{"Id", id},        {"Total", total},    {"Fecha", Dia},        {"Tipo", "Contado"},
                         {"Efectivo", 200}, {"Cambio", 200 - total}, {"Factura", "0"}, {"Iva", 16},
                         {"Credito", false}, {"Cliente", 3},     {"Vendedor", 2},       {"Usuario", 1},
                         {"SubTotal", total / 1.16}, {"TotalIVA", total - total / 1.16}};
        v.insert(mas);
        w.fila(QString::fromUtf8(tabla), v);
    };
    nota("TblCtrl_SaldosVentas", 5, 120.5);
    nota("TblCtrl_SaldosVentas", 5, 777);
    nota("TblCtrl_SaldosVentas", 6, 60);
    w.fila("TblCtrl_KardexVentas", LineaDeVenta(5, "A-10", 3, 19.999));
    w.fila("TblCtrl_KardexVentas", LineaDeVenta(5, "b-7", 0.125, 1));
    w.fila("TblCtrl_KardexVentas", LineaDeVenta(5, "X-99", 2, 10));
    w.fila("TblCtrl_KardexVentas", LineaDeVenta(6, "C-3", 1, 60));
    const QVariantMap cancelacion = {{"FechaCancelacion", Dia.addDays(1)}, {"UsuarioCancelacion", 4}};
    nota("TblCtrl_SaldosVentasCancelaciones", 8, 45, cancelacion);
    nota("TblCtrl_SaldosVentasCancelaciones", 8, 46, cancelacion);
    w.fila("TblCtrl_KardexVentasCancelaciones", LineaDeVenta(8, "A-10", 1, 45));
    w.fila("TblCtrl_KardexVentasCancelaciones", LineaDeVenta(6, "C-3", 1, 60));
    for (int folio : {12, 10}) {
        w.fila("Tbl_App_CFDIs", {{"Folio", folio}, {"Serie", "A"}, {"UUID", QStringLiteral("uuid-%1").arg(folio)},
                                 {"CFDI", "<cfdi:Comprobante/>"}, {"UsoCFDI", "G03"}});
        w.fila("Tbl_App_SaldosCFDI", {{"Folio", folio}, {"Cliente", 3}, {"Total", 116}, {"RFCCliente", "XAXX010101000"}});
        w.fila("Tbl_App_KardexCFDI", {{"Folio", folio}, {"Cantidad", 1}, {"Descripcion", "Bujía"}, {"Codigo", 3}});
    }
    if (conContadores) {
        w.fila("Tbl_app_Consecutivos", {{"Id", 1}, {"Notas", 7}, {"FacturaConsecutivo", 120}});
        w.fila("Tbl_app_Consecutivos2", {{"Id", 20}, {"Consecutivo", 10}});
        w.fila("Tbl_app_Consecutivos2", {{"Id", 29}, {"Consecutivo", 7}});
    }
    for (int id : {3, 9})
        w.fila("TblCtrl_SaldosCotizaciones", {{"Id", id}, {"Total", 200}, {"Fecha", Dia}, {"Tipo", "Cotización"},
                                              {"Cliente", 3}, {"Nombre", "Taller Ruiz"}});
    w.fila("TblCtrl_KardexCotizaciones", {{"Saldo", 9}, {"Producto", "C-3"}, {"Precio", 55}, {"Cantidad", 4},
                                          {"Fecha", Dia}, {"Costo", 30}});
    for (int id : {4, 11})
        w.fila("TblCtrl_Credito", {{"Id", id}, {"Cliente", 3}, {"Cantidad", 500}, {"Documento", id * 10},
                                   {"Fecha", Dia}, {"Pagado", 100}, {"Saldo", 400}, {"Status", "Pendiente"}});
    for (int id : {2, 7})
        w.fila("TblCtrl_SaldosCredito", {{"Id", id}, {"Fecha", Dia}, {"Cantidad", 100}, {"Cliente", 3}, {"Usuario", 1}});
    w.fila("TblCtrl_KardexCredito", {{"Credito", 4}, {"Cantidad", 100}, {"Fecha", Dia}, {"Saldo", 7},
                                     {"Documento", 40}, {"Status", "Abono"}, {"Cliente", 3}});
    return w;
}

class ImportacionHistorialVentasMotoraTest : public importacion::TVentanaDeImportacionTest
{
protected:
    void SetUp() override
    {
        TVentanaDeImportacionTest::SetUp();
        if (IsSkipped())
            return;
        // What the main database held before: an old note, cancellation and quotation, counters
        // of their own.
        Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, Tipo) VALUES (1, 10, 'Venta')");
        Ejecutar("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Tipo) VALUES (1, 10, 'Venta')");
        Ejecutar("INSERT INTO tbl_app_saldoscotizaciones (Id, Total) VALUES (1, 10)");
        Ejecutar("UPDATE tbl_app_consecutivos SET Notas = 2, FacturaConsecutivo = 50");
        Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 2 WHERE Id IN (11, 20, 21, 29)");
        fuente = FuenteConHistorial();
        // The file is written when the window opens it, with the rows a test set just before;
        // its products are numbered as the products step numbers them.
        ventana->UsarApertura([this](const QString& ruta, const QString& password) {
            fuente.password(importacion::PasswordMotora);
            fuente.guardar(ArchivoMotora);
            auto abierta = legacyimport::AbrirArchivoAccess(ruta, password);
            if (numerar)
                legacyimport::TFuenteNumerada(*abierta).Numerar();
            return abierta;
        });
        Encender("TSHistorialVentas");
    }

    // The rows of a line table as text, "Codigo|Nombre|Subtotal|Total|Tipo", in the source's order.
    QStringList Renglones(const QString& tabla)
    {
        QStringList renglones;
        QSqlQuery q = installation().exec(
            "cnn", "SELECT Codigo, Nombre, Subtotal, Total, Tipo FROM " + tabla + " ORDER BY Id");
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < 5; ++i)
                valores << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
            renglones << valores.join(u'|');
        }
        return renglones;
    }

    void ImportarMotora(DialogScript& script) { Importar("Button3", ArchivoMotora, script); }

    // Calls `alPasar` at every pass of the event loop while the run goes (after every row).
    void EnCadaPaso(std::function<void()> alPasar)
    {
        auto* reloj = new QTimer(ventana.get());
        reloj->setInterval(0);
        QObject::connect(reloj, &QTimer::timeout, reloj, std::move(alPasar));
        reloj->start();
    }

    JetWriter fuente;
    bool numerar = true;
};

TEST_F(ImportacionHistorialVentasMotoraTest, LasNotasSusRenglonesYSusContadores)
{
    if (IsSkipped())
        return;
    QStringList estados;
    EnCadaPaso([&] {
        const QString estado = Renglon(Ventas).value(2);
        if (!estado.isEmpty() && (estados.isEmpty() || estados.last() != estado))
            estados << estado;
    });
    DialogScript script;
    ImportarMotora(script);
    ASSERT_EQ(script.pending(), 0);

    auto* barra = Control<QProgressBar>(*ventana, "PB1");
    EXPECT_EQ(barra->maximum(), 13);
    EXPECT_EQ(barra->value(), 13);

    // Notes 5, 5, 6: the repeated 5 neither copied nor counted nor shown; Tipo "Venta".
    EXPECT_EQ(Ids("tbl_app_saldos"), (QList<qint64>{5, 6}));
    EXPECT_EQ(estados, (QStringList{"1 de 3", "3 de 3"}));
    EXPECT_EQ(Renglon(Ventas).value(3), "Terminado con 0 errores.");
    EXPECT_DOUBLE_EQ(Valor("SELECT Total FROM tbl_app_saldos WHERE Id = 5").toDouble(), 120.5);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldos WHERE Tipo = 'Venta'").toInt(), 2);
    EXPECT_EQ(Valor("SELECT Fecha FROM tbl_app_saldos WHERE Id = 6").toString(), "2024-03-15 10:20:00");
    EXPECT_EQ(Valor("SELECT Notas FROM tbl_app_consecutivos").toInt(), 7);

    // Lines: the product's number and part name (codes without regard to case), the subtotal to
    // two decimals, the note's total on every line; an unknown code kept with nulls.
    EXPECT_EQ(Renglones("tbl_app_kardex"), (QStringList{"1|Balata delantera|60|120.5|Venta",
                                                        "2|Filtro de aceite|0.13|120.5|Venta",
                                                        "null|null|20|120.5|Venta", "3|Bujía|60|60|Venta"}));
    EXPECT_EQ(Renglon(DetalleVentas).value(3), "Terminado con 0 errores.");
    QSqlQuery linea = installation().exec("cnn", "SELECT Saldo, Precio, Cantidad, Costo, Vendedor, Iva, Usuario, "
                                                 "Comision, SubTotalIVA, Fecha FROM tbl_app_kardex ORDER BY Id");
    ASSERT_TRUE(linea.next());
    EXPECT_EQ(linea.value(0).toInt(), 5);
    EXPECT_DOUBLE_EQ(linea.value(1).toDouble(), 19.999);
    EXPECT_DOUBLE_EQ(linea.value(2).toDouble(), 3);
    EXPECT_DOUBLE_EQ(linea.value(3).toDouble(), 8.5);
    EXPECT_EQ(linea.value(4).toInt(), 2);
    EXPECT_DOUBLE_EQ(linea.value(5).toDouble(), 16);
    EXPECT_EQ(linea.value(6).toInt(), 3);
    EXPECT_DOUBLE_EQ(linea.value(7).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(linea.value(8).toDouble(), 1.25);
    EXPECT_EQ(linea.value(9).toString(), "2024-03-15 10:20:00");

    // Cancelled notes 8, 8 → 8; a cancelled line of note 8 (only among the cancellations) has no
    // total, one of note 6 has note 6's.
    EXPECT_EQ(Ids("tbl_app_saldoscanceladas"), (QList<qint64>{8}));
    EXPECT_EQ(Valor("SELECT FechaCancelacion FROM tbl_app_saldoscanceladas").toString(), "2024-03-16 10:20:00");
    EXPECT_EQ(Valor("SELECT UsuarioCancelacion FROM tbl_app_saldoscanceladas").toInt(), 4);
    EXPECT_EQ(Renglones("Tbl_App_KardexCanceladas"),
              (QStringList{"1|Balata delantera|45|null|Venta", "3|Bujía|60|60|Venta"}));

    // Invoices in folio order with new Ids; the counters are the source's own.
    QStringList folios;
    QSqlQuery cfdi = installation().exec("cnn", "SELECT Folio, UUID FROM Tbl_App_CFDIs ORDER BY ID");
    while (cfdi.next())
        folios << cfdi.value(0).toString() + u' ' + cfdi.value(1).toString();
    EXPECT_EQ(folios, (QStringList{"10 uuid-10", "12 uuid-12"}));
    EXPECT_EQ(Valor("SELECT FacturaConsecutivo FROM tbl_app_consecutivos").toInt(), 121);
    EXPECT_EQ(Consecutivo(29), 7);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE RFCCliente = 'XAXX010101000'").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Descripcion = 'Bujía'").toInt(), 2);

    // Quotations keep their Ids and type; their lines name the product, with no subtotal, total
    // or type.
    EXPECT_EQ(Ids("tbl_app_saldoscotizaciones"), (QList<qint64>{3, 9}));
    EXPECT_EQ(Valor("SELECT Tipo FROM tbl_app_saldoscotizaciones WHERE Id = 9").toString(), "Cotización");
    EXPECT_EQ(Consecutivo(20), 10);
    EXPECT_EQ(Renglones("tbl_app_kardexcotizaciones"), (QStringList{"3|Bujía|0|0|null"}));
    EXPECT_EQ(Renglon(DetalleCotizaciones).value(3), "Terminado con 0 errores.");

    // Credit and its payments, with their counters.
    EXPECT_EQ(Ids("Tbl_App_Credito"), (QList<qint64>{4, 11}));
    EXPECT_EQ(Consecutivo(11), 12);
    EXPECT_EQ(Ids("Tbl_App_SaldosCredito"), (QList<qint64>{2, 7}));
    EXPECT_EQ(Consecutivo(21), 8);
    EXPECT_EQ(Valor("SELECT Status FROM tbl_app_kardexcredito WHERE Credito = 4").toString(), "Abono");
}

// A source whose products were never numbered: every line of the sales, cancelled and quotation
// lines fails and is counted; the headers and the counters are imported all the same.
TEST_F(ImportacionHistorialVentasMotoraTest, SinNumeracionCadaRenglonEsUnError)
{
    if (IsSkipped())
        return;
    numerar = false;
    DialogScript script;
    ImportarMotora(script);
    ASSERT_EQ(script.pending(), 0);
    EXPECT_EQ(Renglon(DetalleVentas).value(3), "Terminado con 4 errores.");
    EXPECT_EQ(Renglon(DetalleCanceladas).value(3), "Terminado con 2 errores.");
    EXPECT_EQ(Renglon(DetalleCotizaciones).value(3), "Terminado con 1 errores.");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardex").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_KardexCanceladas").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexcotizaciones").toInt(), 0);
    EXPECT_EQ(Ids("tbl_app_saldos"), (QList<qint64>{5, 6}));
    EXPECT_EQ(Valor("SELECT Notas FROM tbl_app_consecutivos").toInt(), 7);
    EXPECT_EQ(Ids("tbl_app_saldoscotizaciones"), (QList<qint64>{3, 9}));
    EXPECT_EQ(Consecutivo(20), 10);
}

// Cancelled during the sales lines: the notes are in place with their counter, the lines copied
// so far stay, and the later tables and their counters are as they were.
TEST_F(ImportacionHistorialVentasMotoraTest, CanceladaEnLosRenglonesDejaLasNotasConSuContador)
{
    if (IsSkipped())
        return;
    bool cancelada = false;
    EnCadaPaso([&] {
        if (!cancelada && Renglon(DetalleVentas).value(2) == "2 de 4") {
            cancelada = true;
            Control<QPushButton>(*ventana, "Button2")->click();
        }
    });
    DialogScript script;
    ImportarMotora(script);
    ASSERT_EQ(script.pending(), 0);
    EXPECT_TRUE(cancelada);
    EXPECT_EQ(Ids("tbl_app_saldos"), (QList<qint64>{5, 6}));
    EXPECT_EQ(Valor("SELECT Notas FROM tbl_app_consecutivos").toInt(), 7);
    EXPECT_EQ(Renglones("tbl_app_kardex"),
              (QStringList{"1|Balata delantera|60|120.5|Venta", "2|Filtro de aceite|0.13|120.5|Venta"}));
    EXPECT_EQ(Renglon(DetalleVentas).value(3), "¡¡Proceso cancelado por el usuario!!");
    EXPECT_TRUE(Renglon(QStringLiteral("Importación de cancelaciones ventas")).isEmpty());
    EXPECT_EQ(Ids("tbl_app_saldoscanceladas"), (QList<qint64>{1}));
    EXPECT_EQ(Ids("tbl_app_saldoscotizaciones"), (QList<qint64>{1}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_CFDIs").toInt(), 0);
    EXPECT_EQ(Valor("SELECT FacturaConsecutivo FROM tbl_app_consecutivos").toInt(), 50);
    for (int clase : {11, 20, 21, 29})
        EXPECT_EQ(Consecutivo(clase), 2) << clase;
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->value(), 2);
}

// A source whose invoice counters are missing would let the next invoice take an imported folio:
// the run ends with its message and the invoices stay as they were.
TEST_F(ImportacionHistorialVentasMotoraTest, SinLosConsecutivosDeFacturasLasFacturasQuedanComoEstaban)
{
    if (IsSkipped())
        return;
    fuente = FuenteConHistorial(false);
    Ejecutar("INSERT INTO Tbl_App_CFDIs (Folio, UUID) VALUES ('3', 'viejo')");
    DialogScript script;
    script.expectFile().answerPath(ArchivoMotora);
    script.expectMessage(importacion::Primera).answer(ui::DialogResult::Yes);
    script.expectMessage(importacion::Segunda).answer(ui::DialogResult::Yes);
    script.expectMessage(QStringLiteral("No se encontró el consecutivo de FacturaConsecutivo en la base de datos que "
                                        "se importa, por favor verifícala, gracias!"));
    Control<QPushButton>(*ventana, "Button3")->click();
    ASSERT_EQ(script.pending(), 0);
    EXPECT_EQ(Valor("SELECT UUID FROM Tbl_App_CFDIs").toString(), "viejo");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_CFDIs").toInt(), 1);
    EXPECT_EQ(Valor("SELECT FacturaConsecutivo FROM tbl_app_consecutivos").toInt(), 50);
    EXPECT_EQ(Consecutivo(29), 2);
    // The tables before it were replaced, those after it were not reached.
    EXPECT_EQ(Ids("tbl_app_saldos"), (QList<qint64>{5, 6}));
    EXPECT_EQ(Ids("tbl_app_saldoscotizaciones"), (QList<qint64>{1}));
    EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());
}

TEST(SubtotalDeRenglonMotora, CantidadPorPrecioADosDecimales)
{
    struct Caso
    {
        double cantidad;
        double precio;
        double subtotal;
    };
    for (const Caso& c : {Caso{3, 19.999, 60}, Caso{0.125, 1, 0.13}, Caso{1, -0.125, -0.13}, Caso{2, 10.004, 20.01},
                          Caso{0, 15.5, 0}, Caso{1.5, 33.333, 50}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.cantidad).arg(c.precio).toStdString());
        EXPECT_DOUBLE_EQ(legacyimport::SubtotalDeRenglonMotora(c.cantidad, c.precio), c.subtotal);
    }
}

} // namespace historial_ventas_motora_test
} // namespace zant::test
