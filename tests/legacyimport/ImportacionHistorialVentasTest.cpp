// The sales history of a version-6 database imported through the window: every table with every
// column, the headers with their numbers and counters, the repeated notes passed over, the invoice
// counters taken from the source's own, the moments of the top-up answers, and a cancel halfway.
#include "VentanaDeImportacion.h"

#include "legacyimport/PasoHistorialVentas.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"

#include <QProgressBar>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace zant::test {
namespace historial_ventas_test {

using importacion::TVentanaDeImportacionJet;

// The source tables of the step, in its order.
QStringList TablasDelPaso()
{
    QStringList tablas;
    for (const legacyimport::TDescripcionDeTabla& t :
         legacyimport::TablasDeHistorialVentas(legacyimport::TTipoDeFuente::Version6))
        tablas << t.TablaDeOrigen();
    return tablas;
}

// A row with every column of the source table filled by its type: numbers 7 (the Id too) and 2.5,
// texts "7", dates 15/03/2024 10:20; `propios` replaces some.
void FilaCompleta(JetWriter& w, const QString& tabla, const QVariantMap& propios = {})
{
    QVariantMap valores;
    for (const JetColumna& c : w.columnas(tabla)) {
        switch (c.tipo) {
        case JetTipo::Doble:
        case JetTipo::Moneda:
            valores.insert(c.nombre, 2.5);
            break;
        case JetTipo::Fecha:
            valores.insert(c.nombre, QDateTime(QDate(2024, 3, 15), QTime(10, 20)));
            break;
        case JetTipo::SiNo:
            valores.insert(c.nombre, true);
            break;
        case JetTipo::Texto:
        case JetTipo::Memo:
            valores.insert(c.nombre, QStringLiteral("7"));
            break;
        default:
            valores.insert(c.nombre, 7);
        }
    }
    valores.insert(QStringLiteral("Mensaje Status"), QStringLiteral("Recarga aplicada"));
    valores.insert(QStringLiteral("TransactionDate"), QStringLiteral("15/03/2024 10:20:00"));
    for (auto i = propios.cbegin(); i != propios.cend(); ++i)
        valores.insert(i.key(), i.value());
    for (auto i = valores.begin(); i != valores.end();) {
        const bool propia = std::any_of(w.columnas(tabla).cbegin(), w.columnas(tabla).cend(),
                                        [&](const JetColumna& c) { return c.nombre == i.key(); });
        i = propia ? std::next(i) : valores.erase(i);
    }
    w.fila(tabla, valores);
}

// The source's own counters: the next invoice folio and the payment receipts' folio.
void ContadoresDeLaFuente(JetWriter& w, int factura, int pagos)
{
    w.fila(QStringLiteral("Tbl_app_Consecutivos"),
           {{"Id", 1}, {"Notas", 900}, {"FacturaConsecutivo", factura}});
    w.fila(QStringLiteral("Tbl_app_Consecutivos2"), {{"Id", 28}, {"Consecutivo", 500}});
    w.fila(QStringLiteral("Tbl_app_Consecutivos2"), {{"Id", 29}, {"Consecutivo", pagos}});
}

// The kinds the step numbers, after the table that sets each.
const QList<int> ClasesDelPaso = {17, 25, 18, 30, 20, 11, 21, 14, 22, 24};

class HistorialVentasTest : public TVentanaDeImportacionJet
{
protected:
    void SetUp() override
    {
        TVentanaDeImportacionJet::SetUp();
        if (IsSkipped())
            return;
        Ejecutar(
            "UPDATE tbl_app_consecutivos SET FacturaConsecutivo = 50, Notas = 3, Remisiones = 4");
        Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 3 WHERE Id = 29");
        Ejecutar("INSERT INTO Tbl_App_Saldos (Id, Total) VALUES (1, 10)");
    }

    QString Columna(const char* columna)
    {
        return Valor(QStringLiteral("SELECT %1 FROM tbl_app_consecutivos")
                         .arg(QLatin1String(columna)))
            .toString();
    }
};

TEST_F(HistorialVentasTest, UnHistorialCompletoConCadaColumnaDeCadaTabla)
{
    if (IsSkipped())
        return;
    for (const QString& tabla : TablasDelPaso())
        FilaCompleta(fuente, tabla);
    ContadoresDeLaFuente(fuente, 120, 7);
    Encender("TSHistorialVentas");
    DialogScript script;
    Importar(script);
    ASSERT_EQ(script.pending(), 0);

    // The general step's 8 tables and the 48 of the history, each whole.
    auto* barra = Control<QProgressBar>(*ventana, "PB1");
    EXPECT_EQ(barra->maximum(), 8 + 48);
    EXPECT_EQ(barra->value(), 8 + 48);
    ASSERT_EQ(Lista()->topLevelItemCount(), 8 + 48);
    for (const legacyimport::TDescripcionDeTabla& t :
         legacyimport::TablasDeHistorialVentas(legacyimport::TTipoDeFuente::Version6)) {
        SCOPED_TRACE(t.Destino.toStdString());
        EXPECT_EQ(Renglon(t.Caption).value(2), "1 de 1");
        EXPECT_EQ(Renglon(t.Caption).value(3), "Terminado con 0 errores.");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + t.Destino).toInt(), 1);
    }

    // Headers keep their number and set its counter; lines take new Ids and keep their note.
    EXPECT_EQ(Ids("Tbl_App_Saldos"), (QList<qint64>{7}));
    EXPECT_EQ(Columna("Notas"), "8");
    EXPECT_EQ(Columna("Remisiones"), "8");
    for (int clase : ClasesDelPaso)
        EXPECT_EQ(Consecutivo(clase), 8) << clase;
    EXPECT_NE(Ids("Tbl_App_Kardex"), (QList<qint64>{7}));
    EXPECT_EQ(Valor("SELECT Saldo FROM Tbl_App_Kardex").toInt(), 7);
    EXPECT_EQ(Valor("SELECT Fecha FROM Tbl_App_Saldos").toString(), "2024-03-15 10:20:00");
    EXPECT_DOUBLE_EQ(Valor("SELECT Total FROM Tbl_App_Saldos").toDouble(), 2.5);
    // The invoices' counters are the source's: FacturaConsecutivo + 1, kind 29 as it stands.
    EXPECT_EQ(Columna("FacturaConsecutivo"), "121");
    EXPECT_EQ(Consecutivo(29), 7);
    EXPECT_EQ(Consecutivo(28), 1);
    EXPECT_EQ(Valor("SELECT \"Mensaje Status\" FROM Tbl_Rec_HistorialPagos").toString(),
              "Recarga aplicada");
    EXPECT_EQ(Valor("SELECT TransactionDate FROM Tbl_Rec_Respuestas").toString(),
              "2024-03-15 10:20:00");

    const QByteArray log = BytesDelLog();
    EXPECT_TRUE(log.contains(
        "\r\n//////--------ImportarHistorialVentas\r\n--------saldos\r\n--------kardex\r\n"));
    EXPECT_TRUE(log.contains(
        "\r\n--------Creditos\r\n-------- saldos credito\r\n--------kardexcredito\r\n"));
    EXPECT_TRUE(log.endsWith(
        "--------Historial movimientos recargas\r\n--------Historial respuestas recargas\r\n"));
}

// Notes 5, 5, 6: the second 5 is neither copied, nor counted, nor shown in the status; a first
// note 0 equals the number remembered at the start and is passed over too.
TEST_F(HistorialVentasTest, UnaNotaRepetidaSePasaSinContarNiMostrarse)
{
    if (IsSkipped())
        return;
    const struct
    {
        QList<int> notas;
        QList<qint64> quedan;
        const char* siguiente;
        const char* final;
        const char* nuncaVisto;
    } casos[] = {
        {{5, 5, 6}, {5, 6}, "7", "3 de 3", "2 de 3"},
        {{0, 4}, {4}, "5", "2 de 2", "1 de 2"},
    };
    QSet<QString> vistos;
    AlProcesar(
        [&] {
            vistos.insert(Renglon(QStringLiteral("Importación de ventas")).value(2));
            return false;
        },
        [] {});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.siguiente);
        fuente = fuenteVersion6();
        for (int i = 0; i < caso.notas.size(); ++i)
            fuente.fila("Tbl_App_Saldos", {{"Id", caso.notas.at(i)}, {"Total", 10.0 * (i + 1)}});
        Encender("TSHistorialVentas");
        vistos.clear();
        DialogScript script;
        Importar(script);
        ASSERT_EQ(script.pending(), 0);
        EXPECT_EQ(Ids("Tbl_App_Saldos"), caso.quedan);
        EXPECT_EQ(Columna("Notas"), caso.siguiente);
        EXPECT_EQ(Renglon(QStringLiteral("Importación de ventas")).value(2), caso.final);
        EXPECT_EQ(Renglon(QStringLiteral("Importación de ventas")).value(3),
                  "Terminado con 0 errores.");
        EXPECT_TRUE(vistos.contains(QString::fromLatin1(caso.final)));
        EXPECT_FALSE(vistos.contains(QString::fromLatin1(caso.nuncaVisto)));
        // The note kept of a repeated number is the first one read.
        EXPECT_DOUBLE_EQ(
            Valor("SELECT Total FROM Tbl_App_Saldos WHERE Id = :id", {{"id", caso.quedan.first()}})
                .toDouble(),
            caso.notas.first() == 0 ? 20.0 : 10.0);
    }
}

// The invoices are read by folio; their counters come from the source's counter tables, never
// from the folios, and an empty invoice table leaves them alone. A source without its counter
// row ends the run with its message and the invoices as they were.
TEST_F(HistorialVentasTest, LasFacturasTomanLosConsecutivosDeLaFuente)
{
    if (IsSkipped())
        return;
    Ejecutar("INSERT INTO Tbl_App_CFDIs (Folio, Serie) VALUES (1, 'VIEJA')");
    const QString sinContador =
        QStringLiteral("No se encontró el consecutivo 29 en la base de datos que se importa, por "
                       "favor verifícala, gracias!");
    const struct
    {
        const char* que;
        QList<int> folios;
        bool contadores;
        QString final;
        const char* factura;
        int pagos;
        QList<int> quedan;
    } casos[] = {
        {"sin el consecutivo 29", {8}, false, sinContador, "50", 3, {1}},
        {"sin facturas", {}, true, QStringLiteral("Importación terminada!"), "50", 3, {}},
        {"folios 3, 1 y 2",
         {3, 1, 2},
         true,
         QStringLiteral("Importación terminada!"),
         "121",
         7,
         {1, 2, 3}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        fuente = fuenteVersion6();
        for (int folio : caso.folios)
            fuente.fila(
                "Tbl_App_CFDIs",
                {{"Folio", folio}, {"Serie", "A"}, {"UUID", QStringLiteral("uuid-%1").arg(folio)}});
        if (caso.contadores)
            ContadoresDeLaFuente(fuente, 120, 7);
        else
            fuente.fila(QStringLiteral("Tbl_app_Consecutivos"),
                        {{"Id", 1}, {"FacturaConsecutivo", 120}});
        Encender("TSHistorialVentas");
        DialogScript script;
        Importar(script, "Button1", caso.final);
        ASSERT_EQ(script.pending(), 0);
        EXPECT_EQ(Columna("FacturaConsecutivo"), caso.factura);
        EXPECT_EQ(Consecutivo(29), caso.pagos);
        QList<int> folios;
        QSqlQuery q = installation().exec("cnn", "SELECT Folio FROM Tbl_App_CFDIs ORDER BY Id");
        while (q.next())
            folios << q.value(0).toInt();
        EXPECT_EQ(folios, caso.quedan);
    }
}

// TransactionDate: 1 January of the year 1 and a null are not written, a date of the short form is
// the moment in the database's form, and a text that is no date fails its row alone.
TEST_F(HistorialVentasTest, ElMomentoDeLasRespuestasDeRecargas)
{
    if (IsSkipped())
        return;
    const struct
    {
        QVariant fuente;
        QVariant destino;
    } casos[] = {
        {QStringLiteral("01/01/0001 00:00:00"), QVariant()},
        {QStringLiteral("15/03/2024 10:20:00"), QStringLiteral("2024-03-15 10:20:00")},
        {QVariant(), QVariant()},
        {QStringLiteral("  "), QVariant()},
        {QStringLiteral("15/03/2024"), QStringLiteral("2024-03-15 00:00:00")},
        {QStringLiteral("31/02/2024 10:00:00"), QStringLiteral("(falla)")},
    };
    for (int i = 0; i < int(std::size(casos)); ++i)
        fuente.fila(
            "Tbl_Rec_Respuestas",
            {{"Movimiento", i + 1}, {"ResponseCode", "00"}, {"TransactionDate", casos[i].fuente}});
    Encender("TSHistorialVentas");
    DialogScript script;
    Importar(script);
    ASSERT_EQ(script.pending(), 0);
    const QString caption = QStringLiteral("Importación de historial respuestas recargas");
    EXPECT_EQ(Renglon(caption).value(3), "Terminado con 1 errores.");
    EXPECT_TRUE(BytesDelLog().contains("Exception class name = EConvertError -- '31/02/2024 "
                                       "10:00:00' is not a valid date and time\r\n"));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        QSqlQuery q = installation().exec(
            "cnn", "SELECT TransactionDate FROM Tbl_Rec_Respuestas WHERE Movimiento = :m",
            {{"m", i + 1}});
        const bool hay = q.next();
        if (casos[i].destino == QStringLiteral("(falla)")) {
            EXPECT_FALSE(hay);
            continue;
        }
        ASSERT_TRUE(hay);
        EXPECT_EQ(q.isNull(0), casos[i].destino.isNull());
        EXPECT_EQ(q.value(0).toString(), casos[i].destino.toString());
    }
}

// Cancelled during the 10th table: tables 1 to 9 replaced with their counters, the 10th with the
// rows copied so far, the 11th to the 48th and their counters as they were.
TEST_F(HistorialVentasTest, CancelarEnLaDecimaTablaDejaLasSiguientesComoEstaban)
{
    if (IsSkipped())
        return;
    const QStringList tablas = TablasDelPaso();
    for (const QString& tabla : tablas) {
        if (tabla != QLatin1String("Tbl_App_KardexRemisionesCanceladas"))
            FilaCompleta(fuente, tabla);
    }
    for (int i = 1; i <= 30; ++i)
        FilaCompleta(fuente, QStringLiteral("Tbl_App_KardexRemisionesCanceladas"), {{"Saldo", i}});
    ContadoresDeLaFuente(fuente, 120, 7);
    Ejecutar("INSERT INTO Tbl_App_SaldosApartados (Id, Total) VALUES (2, 30)");
    Ejecutar("INSERT INTO Tbl_Rec_Movimientos (IdProducto, Monto) VALUES (4, 50)");
    const auto siguientes = [&] {
        QString texto = Columna("FacturaConsecutivo") + u'\n';
        for (int clase : ClasesDelPaso + QList<int>{29})
            texto += QString::number(Consecutivo(clase)) + u' ';
        for (const QString& tabla : tablas.mid(10))
            texto += tabla + u'\n' + VolcadoDe(tabla);
        return texto;
    };
    const QString antes = siguientes();
    Encender("TSHistorialVentas");
    const QString caption = QStringLiteral("Importación de detalle de remisiones canceladas");
    AlProcesar([&] { return Renglon(caption).value(2) == "12 de 30"; },
               [&] { Control<QPushButton>(*ventana, "Button2")->click(); });
    DialogScript script;
    Importar(script);
    ASSERT_EQ(script.pending(), 0);

    EXPECT_EQ(Lista()->topLevelItemCount(), 8 + 10);
    EXPECT_EQ(Renglon(caption).value(3), "¡¡Proceso cancelado por el usuario!!");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_KardexRemisionesCanceladas").toInt(), 12);
    EXPECT_EQ(Ids("Tbl_App_Saldos"), (QList<qint64>{7}));
    EXPECT_EQ(Columna("Notas"), "8");
    EXPECT_EQ(Columna("Remisiones"), "8");
    EXPECT_EQ(siguientes(), antes);
    EXPECT_TRUE(BytesDelLog().endsWith("--------kardexremisionescanceladas\r\n"));
}

// The moment of an answer read through the workstation's own short date, or from a date column.
TEST(HistorialVentasValores, ElMomentoSeLeeConLaFechaCortaDeLaEstacion)
{
    const text::LocaleProfile mexico = text::workstationLocale();
    text::LocaleProfile punto = mexico;
    punto.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    punto.dateSeparator = u'.';
    text::setWorkstationLocale(punto);
    const auto momento = [](const QVariant& v) {
        return legacyimport::MomentoDeRespuestaDeRecarga(v).toDateTime();
    };
    EXPECT_EQ(momento(QStringLiteral("15.03.2024 10:20:30")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    EXPECT_EQ(momento(QStringLiteral("15.03.2024 10:20")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 20)));
    EXPECT_TRUE(
        legacyimport::MomentoDeRespuestaDeRecarga(QStringLiteral("01.01.0001 00:00:00")).isNull());
    EXPECT_THROW(legacyimport::MomentoDeRespuestaDeRecarga(QStringLiteral("15/03/2024 10:20:30")),
                 text::EConvertError);
    EXPECT_THROW(legacyimport::MomentoDeRespuestaDeRecarga(QStringLiteral("15.03.2024 25:00")),
                 text::EConvertError);
    text::setWorkstationLocale(mexico);
    // A date column: the moment to the second; its "no date" is not written either.
    EXPECT_EQ(momento(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30, 500))),
              QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    EXPECT_TRUE(
        legacyimport::MomentoDeRespuestaDeRecarga(QDateTime(QDate(1, 1, 1), QTime(0, 0))).isNull());
}

} // namespace historial_ventas_test
} // namespace zant::test
