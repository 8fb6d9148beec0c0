// The purchases, finance and finance history steps of the import, driven through the window as a
// user would: a source written as a Jet file, its button, both questions answered, and the main
// database read afterwards. Headers keep their Ids and move their counters, lines keep pointing at
// their headers, an auto-parts line finds its product by code, and a cancel or a missing table
// leaves the later tables and counters as they were.
#include "VentanaDeImportacion.h"

#include "backoffice/purchases/CompraGuardada.h"
#include "support/DialogScript.h"
#include "support/JetWriter.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zant::test {
namespace importacion_compras_test {

using namespace importacion;

// Text of the last column of a table's row when the run is cancelled while that table is being
// copied.
const QString Cancelado = QStringLiteral("¡¡Proceso cancelado por el usuario!!");

// Common date of the source rows. The time of day is kept on purpose in later checks, which show
// that it survives the copy.
const QDateTime Marzo(QDate(2024, 3, 15), QTime(10, 20, 0));

// The tables of `forma` declared again without rows; `cambiar` may change a table's columns, or
// leave the table out by answering false.
JetWriter Declarar(const JetWriter& forma,
                   const std::function<bool(const QString&, QVector<JetColumna>&)>& cambiar = {})
{
    // Only the structure is carried over, so a source built this way starts with no rows, not even
    // the ones `forma` had.
    JetWriter w;
    for (const QString& tabla : forma.tablas()) {
        // A copy, so that `cambiar` can edit the columns without altering `forma`.
        QVector<JetColumna> columnas = forma.columnas(tabla);
        if (!cambiar || cambiar(tabla, columnas))
            w.tabla(tabla, columnas);
    }
    return w;
}

// An auto-parts source whose products are A-10, B-7 and C-3, numbered 1, 2, 3 by the source's own
// IdUnico, or not numbered at all.
JetWriter MotoraConProductos(bool numerados)
{
    // The product table is left out of the copied structure because it is declared again below
    // with just the columns these tests need.
    JetWriter w = Declarar(fuenteMotora(), [](const QString& tabla, QVector<JetColumna>&) {
        return tabla.compare(QStringLiteral("TblCat_Productos"), Qt::CaseInsensitive) != 0;
    });
    QVector<JetColumna> columnas = {{"Id", JetTipo::Texto, 30}, {"Parte", JetTipo::Texto, 100}};
    // Without numbering the column itself is missing, not merely empty; that is what makes every
    // line fail in the test of unnumbered products.
    if (numerados)
        columnas.append({"IdUnico", JetTipo::Entero});
    w.tabla("TblCat_Productos", columnas);
    int numero = 0;
    // Numbers follow this order, so A-10 is 1, B-7 is 2 and C-3 is 3. The tests expect these
    // numbers as the product codes in the target.
    for (const auto& [codigo, parte] :
         {std::pair{"A-10", "Balata delantera"}, std::pair{"B-7", "Filtro de aceite"},
          std::pair{"C-3", "Bujía de platino"}}) {
        QVariantMap fila{{"Id", codigo}, {"Parte", QString::fromUtf8(parte)}};
        if (numerados)
            fila.insert("IdUnico", ++numero);
        w.fila("TblCat_Productos", fila);
    }
    return w;
}

class ImportacionComprasTest : public VentanaDeImportacionFixture
{
protected:
    void SetUp() override
    {
        VentanaDeImportacionFixture::SetUp();
        if (IsSkipped())
            return;
        ventana->show();
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the switch off.
    void EncenderHabilitado(const char* interruptor)
    {
        ASSERT_TRUE(Control<QCheckBox>(*ventana, interruptor)->isEnabled()) << interruptor;
        Encender(interruptor);
    }
    // Sets a counter to a value the import would not produce, so that a test can tell whether the
    // run moved it. After a copy, a counter holds the highest imported Id plus one: 12 gives 13.
    void FijarConsecutivo(int clase, int valor)
    {
        Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :valor WHERE Id = :clase",
                 {{"valor", valor}, {"clase", clase}});
    }

    // The source saved with its kind's password, chosen with its button (Button1 version 6,
    // Button3 auto-parts) and both questions answered; `fin` is the last message.
    void Importar(JetWriter& fuente, bool motora, DialogScript& script,
                  const QString& fin = Terminada)
    {
        const QString archivo = motora ? ArchivoMotora : ArchivoV6;
        // The password has to be set before the file is saved, and it must match the button's kind
        // of source.
        fuente.password(motora ? PasswordMotora : PasswordV6);
        fuente.guardar(archivo);
        // The four dialogs are queued in the order in which they open: file, two questions, final
        // message. The click runs the whole import, so nothing could be queued in between, and a
        // dialog that does not appear stays pending.
        script.expectFile().answerPath(archivo);
        script.expectMessage(Primera).answer(ui::DialogResult::Yes);
        script.expectMessage(Segunda).answer(ui::DialogResult::Yes);
        script.expectMessage(fin);
        Control<QPushButton>(*ventana, motora ? "Button3" : "Button1")->click();
        EXPECT_EQ(script.pending(), 0) << script.shownTexts().join(u'|').toStdString();
    }
    // "Cancelar" clicked when the table's row shows that status (after that row is copied).
    void CancelarEn(const QString& proceso, const QString& status)
    {
        // Only registers the condition and the click, so it must be called before Importar. Both
        // lambdas hold copies of the texts because they run later, during the import. Column 2
        // holds the progress, such as "2 de 3"; while the table has no row yet the value is empty
        // and does not match.
        AlProcesar([this, proceso, status] { return Renglon(proceso).value(2) == status; },
                   [this] { Control<QPushButton>(*ventana, "Button2")->click(); });
    }
};

// Purchases 5, 9 and 12 with their lines, a saved purchase 7 with two lines, and one header of
// each other numbered kind.
void ComprasV6(JetWriter& v6)
{
    // The Ids leave gaps on purpose: a copy that renumbered the headers would give 1, 2, 3.
    // Amounts follow the Id with tax at 16%, so purchase 9 has 900 plus 144, which is 1,044.
    for (int id : {5, 9, 12}) {
        v6.fila("Tbl_App_SaldosCompras", {{"Id", id},
                                          {"Total", 116.0 * id},
                                          {"Fecha", Marzo},
                                          {"Tipo", "Contado"},
                                          {"Proveedor", 2},
                                          {"Documento", QStringLiteral("F-%1").arg(id)},
                                          {"Usuario", 1},
                                          {"IVA", 16},
                                          {"Subtotal", 100.0 * id}});
    }
    // The line Ids 40 and 41 exist to be replaced: the target numbers the lines itself, and only
    // Saldo ties them to purchases 5 and 12. Purchase 9 has no lines.
    v6.fila("Tbl_App_KardexCompras", {{"Id", 40},
                                      {"Codigo", 101},
                                      {"Nombre", "Arroz"},
                                      {"Precio", 20},
                                      {"Cantidad", 10},
                                      {"Fecha", Marzo},
                                      {"Saldo", 5},
                                      {"CostoFactura", 18.5}});
    v6.fila("Tbl_App_KardexCompras", {{"Id", 41},
                                      {"Codigo", 102},
                                      {"Nombre", "Frijol"},
                                      {"Precio", 30},
                                      {"Cantidad", 2},
                                      {"Fecha", Marzo},
                                      {"Saldo", 12},
                                      {"CostoFactura", 28}});
    // Amounts are written as text here, unlike in the purchases above. The number 7 must survive,
    // because the two detail rows below refer to it by Saldo.
    v6.fila("Tbl_App_ComprasGuardadas", {{"Id", 7},
                                         {"Nombre", "Semana"},
                                         {"Fecha", Marzo},
                                         {"Flete", "100"},
                                         {"OtrosGastos", "0"},
                                         {"Descuento", "0"},
                                         {"IVA", "16"},
                                         {"Proveedor", 0},
                                         {"Credito", true},
                                         {"FechaCompra", Marzo},
                                         {"Almacen", 0},
                                         {"PreciosConImpuestos", true},
                                         {"Utilizar4decimales", false}});
    for (const auto& [codigo, producto] : {std::pair{"101", "Arroz"}, std::pair{"102", "Frijol"}}) {
        v6.fila("Tbl_App_ComprasGuardadasDetalle", {{"Saldo", 7},
                                                    {"Codigo", codigo},
                                                    {"Producto", producto},
                                                    {"Cantidad", "10"},
                                                    {"CostoFactura", "20"},
                                                    {"TotalFactura", "200"},
                                                    {"CostoReal", "20"},
                                                    {"Precio1", "25"},
                                                    {"Precio1Sugerido", "25"},
                                                    {"Precio2", "0"},
                                                    {"Precio3", "0"},
                                                    {"Precio4", "0"},
                                                    {"Precio5", "0"}});
    }
    // The four headers from here have Ids 3, 8, 2 and 6, all different, so each counter ends on
    // its own value: 4 for class 26, 9 for 27, 3 for 23 and 7 for 16.
    v6.fila("Tbl_App_SaldosTraspasos", {{"Id", 3},
                                        {"Total", 50},
                                        {"Fecha", Marzo},
                                        {"Tipo", "Traspaso"},
                                        {"Iva", 16},
                                        {"TipoIva", "Desglosado"},
                                        {"Vendedor", 4},
                                        {"EfectivoPagado", 50}});
    v6.fila("Tbl_App_SaldosTraspasosAlmacenes", {{"Id", 8},
                                                 {"AlmacenOrigen", 1},
                                                 {"AlmacenDestino", 2},
                                                 {"AlmacenOrigenNom", "Principal"},
                                                 {"AlmacenDestinoNom", "Bodega"},
                                                 {"Fecha", Marzo},
                                                 {"Usuario", 1}});
    v6.fila("Tbl_App_SaldosInventarioFisico",
            {{"Id", 2}, {"Fecha", Marzo}, {"Usuario", 1}, {"Total", 10}, {"Almacen", 0}});
    v6.fila("Tbl_App_Saldos_OrdenesDeCompra", {{"Id", 6},
                                               {"Total", 80},
                                               {"Fecha", Marzo},
                                               {"Tipo", "Orden"},
                                               {"FechaPedido", Marzo},
                                               {"TerminosPago", "30 días"}});
    v6.fila("Tbl_App_KardexAjustes", {{"Codigo", 101},
                                      {"Nombre", "Arroz"},
                                      {"Precio", 25},
                                      {"Cantidad", -1},
                                      {"Fecha", Marzo},
                                      {"Tipo", "Ajuste"},
                                      {"Iva", 16},
                                      {"Unidad", "Pieza"}});
}

// The full purchases step from a version-6 file: old rows are replaced, headers keep their Ids,
// counters follow them, and the saved purchase can be opened with the program's own reading
// functions.
TEST_F(ImportacionComprasTest, LasComprasV6ConservanSusIdsYSusLineasYLosConsecutivosQuedanTrasEllas)
{
    if (IsSkipped())
        return;
    // These two rows must be gone afterwards, since the step replaces the tables rather than
    // adding to them.
    Ejecutar("INSERT INTO tbl_app_saldosCompras (Id, Total) VALUES (1, 10)");
    Ejecutar("INSERT INTO Tbl_App_ComprasGuardadas (Id, Nombre) VALUES (1, 'Vieja')");
    // A counter above the imported numbers comes down to them.
    FijarConsecutivo(19, 40);
    JetWriter v6 = fuenteVersion6();
    ComprasV6(v6);
    EncenderHabilitado("TSCompras");
    DialogScript script;
    Importar(v6, false, script);

    // Of the 26 tables, 18 belong to the purchases switch. The other 8 are read as well with a
    // version-6 file, as the finance test shows with different switches.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 8 + 18);
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->value(), 8 + 18);
    EXPECT_EQ(Lista()->topLevelItemCount(), 8 + 18);
    EXPECT_EQ(Ids("tbl_app_saldosCompras"), (QList<qint64>{5, 9, 12}));
    EXPECT_EQ(Consecutivo(19), 13);
    // From the third column on, a row holds the progress and then the result.
    EXPECT_EQ(Renglon("Importación de compras").mid(2),
              (QStringList{"3 de 3", "Terminado con 0 errores."}));
    EXPECT_EQ(Valor("SELECT Documento FROM tbl_app_saldosCompras WHERE Id = 9").toString(), "F-9");
    // Lines with the target's Ids, still on their purchases.
    EXPECT_EQ(Columna("Saldo", "tbl_app_kardexCompras"), (QList<qint64>{5, 12}));
    EXPECT_TRUE(Ids("tbl_app_kardexCompras") != (QList<qint64>{40, 41}));
    EXPECT_DOUBLE_EQ(
        Valor("SELECT CostoFactura FROM tbl_app_kardexCompras WHERE Saldo = 5").toDouble(), 18.5);
    // The other numbered headers and their counters.
    EXPECT_EQ(Ids("tbl_app_saldosTraspasos"), (QList<qint64>{3}));
    EXPECT_EQ(Valor("SELECT TipoIva FROM tbl_app_saldosTraspasos").toString(), "Desglosado");
    EXPECT_EQ(Consecutivo(26), 4);
    EXPECT_EQ(Consecutivo(27), 9);
    EXPECT_EQ(Consecutivo(23), 3);
    EXPECT_EQ(Consecutivo(16), 7);
    EXPECT_EQ(Valor("SELECT Unidad FROM tbl_app_kardexajustes").toString(), "Pieza");

    // The saved purchase keeps its number, so the saved-purchases screen finds its lines.
    const QList<backoffice::TCompraEnLista> guardadas = backoffice::ComprasGuardadas(cnn);
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(guardadas.first().Id, 7);
    EXPECT_EQ(guardadas.first().Nombre, "Semana");
    const std::optional<backoffice::TCompraGuardada> semana =
        backoffice::LeerCompraGuardada(cnn, guardadas.first().Id);
    ASSERT_TRUE(semana.has_value());
    ASSERT_EQ(semana->Lineas.size(), 2);
    // Column 1 of a line is the code and column 2 the product name. The lines come back in the
    // order in which the source held them.
    EXPECT_EQ(semana->Lineas.at(0).Celda(1), "101");
    EXPECT_EQ(semana->Lineas.at(1).Celda(2), "Frijol");
    EXPECT_TRUE(semana->Credito);
    EXPECT_EQ(semana->FechaCompra, Marzo);

    const QByteArray log = BytesDelLog();
    // The log has a line for the step, then one for each table in the order of copying; the check
    // at the end shows that the last table was reached.
    EXPECT_TRUE(log.contains(
        "\r\n//////--------ImportarCompras\r\n--------compras\r\n--------kardex compras\r\n"
        "--------kardex compras canceladas\r\n"));
    EXPECT_TRUE(
        log.endsWith("--------kardexInventarioFisico\r\n--------HIstorial precios y costos\r\n"));
}

// A cancel stops the run after the row in progress: finished tables stay replaced, the current one
// keeps what it has copied, and the later ones are not even emptied.
TEST_F(ImportacionComprasTest,
       CancelarEnLasLineasDeTraspasosDejaLasTablasSiguientesYSusConsecutivos)
{
    if (IsSkipped())
        return;
    // Rows and counters of tables that come after the cancel. Had the run gone on, the counters
    // would have become 9, 3 and 7, and these rows would have been replaced.
    Ejecutar("INSERT INTO Tbl_App_SaldosTraspasosAlmacenes (Id, Fecha) VALUES (50, '2020-01-01')");
    Ejecutar("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Tipo, Valor) VALUES (1, 'Precio', 9)");
    FijarConsecutivo(27, 77);
    FijarConsecutivo(23, 66);
    FijarConsecutivo(16, 55);
    JetWriter v6 = fuenteVersion6();
    ComprasV6(v6);
    // Three lines are needed so that "2 de 3" appears with one still to copy; with two, the cancel
    // would have nothing left to stop.
    for (int saldo = 1; saldo <= 3; ++saldo)
        v6.fila("Tbl_App_KardexTraspasos",
                {{"Codigo", 101}, {"Nombre", "Arroz"}, {"Cantidad", saldo}, {"Saldo", 3}});
    v6.fila("Tbl_Hist_PreciosyCostos",
            {{"Producto", 2}, {"Fecha", Marzo}, {"Tipo", "Costo"}, {"Valor", 12}});
    const QString lineas = QStringLiteral("Importación de detalle de traspasos");
    CancelarEn(lineas, QStringLiteral("2 de 3"));
    EncenderHabilitado("TSCompras");
    DialogScript script;
    // The final message is the usual one even though the run was cancelled; the cancel shows in
    // the row of the table.
    Importar(v6, false, script);

    // Tables 1 to 6 replaced with their counters.
    EXPECT_EQ(Ids("tbl_app_saldosCompras"), (QList<qint64>{5, 9, 12}));
    EXPECT_EQ(Consecutivo(19), 13);
    EXPECT_EQ(Ids("tbl_app_saldosTraspasos"), (QList<qint64>{3}));
    EXPECT_EQ(Consecutivo(26), 4);
    // Table 7 with the lines copied before the cancel.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), 2);
    EXPECT_EQ(Renglon(lineas).value(3), Cancelado);
    // Tables 8 to 18 and their counters untouched.
    EXPECT_TRUE(Renglon("Importación de traspasos almacenes").isEmpty());
    EXPECT_EQ(Ids("Tbl_App_SaldosTraspasosAlmacenes"), (QList<qint64>{50}));
    EXPECT_EQ(Valor("SELECT Valor FROM Tbl_Hist_PreciosyCostos").toInt(), 9);
    // The source does hold a saved purchase, so zero rows means its table was not reached.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas").toInt(), 0);
    EXPECT_EQ(Consecutivo(27), 77);
    EXPECT_EQ(Consecutivo(23), 66);
    EXPECT_EQ(Consecutivo(16), 55);
}

// An auto-parts purchase 5 with a line of a known code and one of an unknown code, and a transfer
// 4 with a line of a code written in another case.
void ComprasMotora(JetWriter& motora)
{
    // No supplier is given, which lets the test see the target's default in that field.
    motora.fila("TblCtrl_SaldosCompras", {{"Id", 5},
                                          {"Total", 116},
                                          {"Fecha", Marzo},
                                          {"Tipo", "Contado"},
                                          {"Usuario", 1},
                                          {"Descuento", 0},
                                          {"IVA", 16},
                                          {"Subtotal", 100}});
    motora.fila(
        "TblCtrl_KardexCompras",
        {{"Codigo", "C-3"}, {"Precio", 10}, {"Cantidad", 2}, {"Fecha", Marzo}, {"Saldo", 5}});
    // No product has the code X, so this line tests what happens when the search by code finds
    // nothing.
    motora.fila("TblCtrl_KardexCompras",
                {{"Codigo", "X"}, {"Precio", 5}, {"Cantidad", 1}, {"Fecha", Marzo}, {"Saldo", 5}});
    motora.fila("TblCtrl_SaldosTraspasos", {{"Id", 4},
                                            {"Total", 30},
                                            {"Fecha", Marzo},
                                            {"Tipo", "Traspaso"},
                                            {"Factura", 0},
                                            {"Cliente", 3}});
    // The lower-case code has to find A-10, number 1, so the search must ignore case.
    motora.fila("TblCtrl_KardexTraspasos", {{"Codigo", "a-10"},
                                            {"Precio", 30},
                                            {"Cantidad", 1},
                                            {"Fecha", Marzo},
                                            {"Saldo", 4},
                                            {"Costo", 20},
                                            {"Iva", 16}});
}

// Auto-parts lines carry a text code, while the target wants the product's number and name. A
// known code is translated through the source's product table; an unknown one leaves both fields
// null, but the line is still copied.
TEST_F(ImportacionComprasTest,
       UnaLineaMotoraNombraSuProductoPorSuNumeroYUnCodigoDesconocidoQuedaSinProducto)
{
    if (IsSkipped())
        return;
    // Data in places the auto-parts import does not reach; the last checks look for it unchanged.
    Ejecutar("INSERT INTO Tbl_App_Caducidades (Producto, Lote) VALUES (1, 'L-1')");
    FijarConsecutivo(23, 66);
    FijarConsecutivo(27, 77);
    JetWriter motora = MotoraConProductos(true);
    ComprasMotora(motora);
    EncenderHabilitado("TSCompras");
    DialogScript script;
    Importar(motora, true, script);

    // Six tables belong to the purchases switch in this kind of source, against 18 in version 6,
    // and one more is read besides them.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 1 + 6);
    EXPECT_EQ(Ids("tbl_app_saldosCompras"), (QList<qint64>{5}));
    // Purchase 5 moves its counter to 6, and transfer 4 moves its own to 5.
    EXPECT_EQ(Consecutivo(19), 6);
    EXPECT_EQ(Consecutivo(26), 5);
    // Fields outside the map take the target's defaults.
    EXPECT_EQ(Valor("SELECT Proveedor FROM tbl_app_saldosCompras").toInt(), 0);
    EXPECT_DOUBLE_EQ(Valor("SELECT IVA FROM tbl_app_saldosCompras").toDouble(), 16);

    // The target gives lines rising Ids as they are copied, so ordering by Id returns them as the
    // source had them: C-3 first, then X.
    QSqlQuery q = installation().exec(
        "cnn",
        "SELECT Codigo, Nombre, Precio, Cantidad, Saldo FROM tbl_app_kardexCompras ORDER BY Id");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toString(), "Bujía de platino");
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5);
    EXPECT_EQ(q.value(4).toInt(), 5);
    EXPECT_FALSE(q.next());
    // An unknown code is not counted as an error.
    EXPECT_EQ(Renglon("Importación de detalle de compras").value(3), "Terminado con 0 errores.");
    EXPECT_EQ(Valor("SELECT Codigo FROM tbl_app_kardexTraspasos").toInt(), 1);
    EXPECT_EQ(Valor("SELECT Nombre FROM tbl_app_kardexTraspasos").toString(), "Balata delantera");

    // The version-6 tables the auto-parts edition lacks keep their rows and counters.
    EXPECT_EQ(Columna("Producto", "Tbl_App_Caducidades"), (QList<qint64>{1}));
    EXPECT_EQ(Consecutivo(23), 66);
    EXPECT_EQ(Consecutivo(27), 77);
    // Unlike a version-6 run, an auto-parts run writes no log.
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

// Without the number column no code can be translated, so even the known ones fail. This differs
// from an unknown code in a numbered source, where the line is kept without a product.
TEST_F(ImportacionComprasTest, SinProductosNumeradosCadaLineaMotoraFallaYLosEncabezadosSeCopian)
{
    if (IsSkipped())
        return;
    JetWriter motora = MotoraConProductos(false);
    ComprasMotora(motora);
    EncenderHabilitado("TSCompras");
    DialogScript script;
    Importar(motora, true, script);

    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexCompras").toInt(), 0);
    // The progress counts the lines tried, not those copied: it reaches 2 of 2 with no row in the
    // target.
    EXPECT_EQ(Renglon("Importación de detalle de compras").mid(2),
              (QStringList{"2 de 2", "Terminado con 2 errores."}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), 0);
    EXPECT_EQ(Renglon("Importación de detalle de traspasos").value(3), "Terminado con 1 errores.");
    // Failing lines do not hold back their headers, and the counters still move.
    EXPECT_EQ(Ids("tbl_app_saldosCompras"), (QList<qint64>{5}));
    EXPECT_EQ(Ids("tbl_app_saldosTraspasos"), (QList<qint64>{4}));
    EXPECT_EQ(Consecutivo(19), 6);
    EXPECT_EQ(Consecutivo(26), 5);
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

// Liabilities 3, 7, 12 with a movement each, categories 2 and 6, account 4 with its bank
// movements, a payable 8 and balance snapshots 4, 9, 30 of account 4.
void FinanzasCompletas(JetWriter& w)
{
    // Movement Ids are far from the liability Ids, so a check can tell a movement that was
    // renumbered from one that kept its Id.
    for (const auto& [id, movimiento] :
         {std::pair{3, 100}, std::pair{7, 200}, std::pair{12, 300}}) {
        w.fila("Tbl_App_Pasivos", {{"Id", id},
                                   {"Nombre", QStringLiteral("Préstamo %1").arg(id)},
                                   {"Cantidad", 1000},
                                   {"Fecha", Marzo},
                                   {"Saldo", 900}});
        w.fila("Tbl_App_MovimientosPasivos", {{"Id", movimiento},
                                              {"Pasivo", id},
                                              {"Cantidad", 100},
                                              {"Fecha", Marzo},
                                              {"Tipo", "Abono"},
                                              {"Saldo", 900}});
    }
    // The amount is 100 plus 16 of tax. The tax and subtotal matter because version 6 carries them
    // over and the auto-parts import does not.
    w.fila("Tbl_App_MovimientosFinanzas", {{"Titulo", "Renta"},
                                           {"Categoria", 6},
                                           {"Cantidad", 116},
                                           {"Tipo", 2},
                                           {"Descripcion", "Local"},
                                           {"Fecha", Marzo},
                                           {"IVA", 16},
                                           {"SubTotal", 100}});
    w.fila("Tbl_App_CategoriasFinanzas", {{"Id", 2}, {"Categoria", "Ventas"}});
    w.fila("Tbl_App_CategoriasFinanzas", {{"Id", 6}, {"Categoria", "Renta"}});
    // The bank movement, the cheque and the balance snapshots below refer to this account by its
    // Id, 4, so it has to keep that number.
    w.fila("Tbl_App_CuentasBancos",
           {{"Id", 4}, {"Cuenta", "0012345"}, {"Banco", "Banorte"}, {"Saldo", 5000}});
    w.fila("Tbl_App_Bancos", {{"Cuenta", 4},
                              {"Cantidad", 500},
                              {"Concepto", "Depósito"},
                              {"Fecha", Marzo},
                              {"Saldo", 5000},
                              {"Tipo", 1}});
    // A source may lack the cheques, or the liability of the snapshots (the bad sources).
    if (w.tieneTabla("Tbl_App_Cheques"))
        w.fila("Tbl_App_Cheques", {{"NoCheque", "0001"},
                                   {"Cuenta", 4},
                                   {"Cantidad", 250},
                                   {"Proveedor", "2"},
                                   {"FechaEmision", Marzo},
                                   {"FechaVencimiento", Marzo},
                                   {"Status", "Emitido"}});
    w.fila("TblCtrl_CuentasxPagar", {{"Id", 8},
                                     {"Proveedor", 2},
                                     {"Cantidad", 1160},
                                     {"Documento", 77},
                                     {"Fecha", Marzo},
                                     {"Pagado", 0},
                                     {"Saldo", 1160},
                                     {"Status", "Pendiente"},
                                     {"Compra", 12}});
    w.fila("TblCtrl_KardexCuentasxPagar", {{"Cuenta", 8},
                                           {"Cantidad", 100},
                                           {"Fecha", Marzo},
                                           {"Proveedor", 2},
                                           {"ProveedorNom", "Abarrotes del Norte"}});
    // Each snapshot gets its own date by adding its Id in days: the one with Id 30 falls on 14
    // April at the same hour.
    for (const auto& [id, saldo] : {std::pair{4, 100}, std::pair{9, 200}, std::pair{30, 300}})
        w.fila("Tbl_Hist_Bancos",
               {{"Id", id}, {"Cuenta", 4}, {"Saldo", saldo}, {"Fecha", Marzo.addDays(id)}});
    w.fila("Tbl_Hist_Mercancias", {{"Familia", "Abarrotes"}, {"Total", 1500}, {"Fecha", Marzo}});
    // Looks at the declared columns first, so that the rows below name the liability only where
    // the table has that column.
    const QVector<JetColumna>& historial = w.columnas("Tbl_Hist_Pasivos");
    const bool conPasivo = std::any_of(historial.begin(), historial.end(), [](const JetColumna& c) {
        return c.nombre == QLatin1String("Pasivo");
    });
    // Two rows, so that a failing table reports 2 errors and a good one ends with 2 rows.
    for (int saldo : {900, 800}) {
        QVariantMap fila{{"Saldo", saldo}, {"Fecha", Marzo}};
        if (conPasivo)
            fila.insert("Pasivo", 7);
        w.fila("Tbl_Hist_Pasivos", fila);
    }
    w.fila("Tbl_Hist_CuentasXPagarXCobrar",
           {{"Fecha", Marzo}, {"SaldoXPagar", 1160}, {"SaldoXCobrar", 300}});
}

// Runs the finance and finance history steps together. Tables whose Ids are used elsewhere keep
// them and move their counters; movements and snapshots get new Ids, because nothing here refers
// to them.
TEST_F(ImportacionComprasTest,
       LasFinanzasV6ConservanLosIdsALosQueOtrasTablasApuntanYSuHistorialTomaIdsNuevos)
{
    if (IsSkipped())
        return;
    // Old rows that must be replaced. Their liability and balance differ from the imported ones,
    // so a leftover would change the lists compared below.
    Ejecutar("INSERT INTO Tbl_App_MovimientosPasivos (Id, Pasivo, Cantidad) VALUES (1, 1, 5)");
    Ejecutar("INSERT INTO tbl_hist_bancos (Id, Cuenta, Saldo) VALUES (1, 1, 5)");
    JetWriter v6 = fuenteVersion6();
    FinanzasCompletas(v6);
    EncenderHabilitado("TSFinanzas");
    EncenderHabilitado("TSHistorialFinanzas");
    DialogScript script;
    Importar(v6, false, script);

    // Eight tables besides the switches, ten for finance and four for its history, 22 in all.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 8 + 10 + 4);
    EXPECT_EQ(Ids("Tbl_App_Pasivos"), (QList<qint64>{3, 7, 12}));
    // Each counter ends one above the highest Id of its table: 12 gives 13 here, and below 6 gives
    // 7, 4 gives 5 and 8 gives 9.
    EXPECT_EQ(Consecutivo(15), 13);
    EXPECT_EQ(Columna("Pasivo", "Tbl_App_MovimientosPasivos"), (QList<qint64>{3, 7, 12}));
    // None of the source's movement Ids may remain, although each movement still points at its
    // liability.
    for (qint64 id : Ids("Tbl_App_MovimientosPasivos"))
        EXPECT_FALSE(id == 100 || id == 200 || id == 300) << id;
    EXPECT_EQ(Ids("Tbl_App_CategoriasFinanzas"), (QList<qint64>{2, 6}));
    EXPECT_EQ(Consecutivo(9), 7);
    EXPECT_EQ(Ids("Tbl_App_CuentasBancos"), (QList<qint64>{4}));
    EXPECT_EQ(Consecutivo(12), 5);
    EXPECT_EQ(Ids("TblCtrl_CuentasxPagar"), (QList<qint64>{8}));
    EXPECT_EQ(Consecutivo(28), 9);
    EXPECT_EQ(Columna("Cuenta", "TblCtrl_KardexCuentasxPagar"), (QList<qint64>{8}));
    EXPECT_EQ(Columna("Cuenta", "Tbl_App_Cheques"), (QList<qint64>{4}));
    EXPECT_DOUBLE_EQ(Valor("SELECT IVA FROM Tbl_App_MovimientosFinanzas").toDouble(), 16);
    EXPECT_DOUBLE_EQ(Valor("SELECT SubTotal FROM Tbl_App_MovimientosFinanzas").toDouble(), 100);

    // Three snapshots appended in the source's order, numbered by the target.
    EXPECT_EQ(Columna("Saldo", "tbl_hist_bancos"), (QList<qint64>{100, 200, 300}));
    const QList<qint64> snapshots = Ids("tbl_hist_bancos");
    ASSERT_EQ(snapshots.size(), 3);
    EXPECT_NE(snapshots, (QList<qint64>{4, 9, 30}));
    // 15 March plus 30 days, with the time of day intact.
    EXPECT_EQ(Valor("SELECT Fecha FROM tbl_hist_bancos WHERE Saldo = 300").toString(),
              "2024-04-14 10:20:00");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_hist_pasivos WHERE Pasivo = 7").toInt(), 2);
    EXPECT_EQ(Renglon("Importación de historial de mercancías").value(3),
              "Terminado con 0 errores.");

    const QByteArray log = BytesDelLog();
    EXPECT_TRUE(log.contains(
        "\r\n//////"
        "--------ImportarFinanzas\r\n--------movimientosfinanzas\r\n--------pasivos\r\n"));
    // The end of one step's tables and the start of the next stand together here, which proves
    // that finance is imported before its history.
    EXPECT_TRUE(log.endsWith(
        "--------kardex cuentas por pagar\r\n//////--------ImportarHistorialFinanzas\r\n"
        "--------Hist_Bancos\r\n--------Hist Mercancias\r\n--------Hist Pasivos\r\n"
        "--------Hist_CuentasXpagarxcobrar\r\n"));
}

// Cancels inside a table that has a counter. The liabilities were complete, so theirs moved to 13;
// the categories were cut short, so theirs stays at 99 although two rows were copied.
TEST_F(ImportacionComprasTest,
       CancelarEnLasCategoriasDejaLosPasivosConSuConsecutivoYLoDemasComoEstaba)
{
    if (IsSkipped())
        return;
    // Stands for a table after the cancel, with its counter set below; the source's account 4 must
    // not replace it.
    Ejecutar("INSERT INTO tbl_app_cuentasbancos (Id, Cuenta) VALUES (50, 'vieja')");
    FijarConsecutivo(9, 99);
    FijarConsecutivo(12, 88);
    FijarConsecutivo(28, 77);
    JetWriter v6 = fuenteVersion6();
    FinanzasCompletas(v6);
    // The third category, which makes "2 de 3" possible. It is the one that must be missing
    // afterwards.
    v6.fila("Tbl_App_CategoriasFinanzas", {{"Id", 8}, {"Categoria", "Sueldos"}});
    const QString categorias = QStringLiteral("Importación de categorias finanzas");
    CancelarEn(categorias, QStringLiteral("2 de 3"));
    EncenderHabilitado("TSFinanzas");
    EncenderHabilitado("TSHistorialFinanzas");
    DialogScript script;
    Importar(v6, false, script);

    EXPECT_EQ(Ids("Tbl_App_Pasivos"), (QList<qint64>{3, 7, 12}));
    EXPECT_EQ(Consecutivo(15), 13);
    EXPECT_EQ(Ids("Tbl_App_CategoriasFinanzas"), (QList<qint64>{2, 6}));
    EXPECT_EQ(Renglon(categorias).value(3), Cancelado);
    EXPECT_EQ(Consecutivo(9), 99);
    EXPECT_EQ(Ids("Tbl_App_CuentasBancos"), (QList<qint64>{50}));
    EXPECT_EQ(Consecutivo(12), 88);
    EXPECT_EQ(Consecutivo(28), 77);
    // No later step either.
    EXPECT_TRUE(Renglon("Importación de historial de bancos").isEmpty());
}

// A missing table ends the run with an error message in place of the usual one. The target's own
// table must not be emptied first, or the old cheque would be lost.
TEST_F(ImportacionComprasTest, UnaFuenteSinChequesTerminaConSuMensajeYDejaLosChequesComoEstaban)
{
    if (IsSkipped())
        return;
    Ejecutar("INSERT INTO Tbl_App_Cheques (NoCheque, Cuenta) VALUES ('viejo', 1)");
    Ejecutar("INSERT INTO tbl_app_cuentasbancos (Id, Cuenta) VALUES (50, 'vieja')");
    JetWriter v6 = Declarar(fuenteVersion6(), [](const QString& tabla, QVector<JetColumna>&) {
        return tabla != QLatin1String("Tbl_App_Cheques");
    });
    // Declarar brings no rows, so the version setting has to be written again by hand for this
    // source.
    v6.fila("Tbl_App_Configuracion", {{"Id", 12}, {"Nombre", "Version"}, {"Valor", "6.5"}});
    FinanzasCompletas(v6);
    EncenderHabilitado("TSFinanzas");
    DialogScript script;
    // The expected text names the table and the file, with the path in the form the system shows
    // it.
    Importar(v6, false, script,
             QStringLiteral("La tabla Tbl_App_Cheques no existe en la base de datos %1.")
                 .arg(QDir::toNativeSeparators(ArchivoV6)));
    EXPECT_EQ(script.shown().back().messageKind, ui::MessageKind::Error);

    EXPECT_EQ(Valor("SELECT NoCheque FROM Tbl_App_Cheques").toString(), "viejo");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Cheques").toInt(), 1);
    // The tables before it are replaced, those after it are not touched.
    EXPECT_EQ(Columna("Cuenta", "tbl_app_bancos"), (QList<qint64>{4}));
    EXPECT_EQ(Ids("Tbl_App_CuentasBancos"), (QList<qint64>{50}));
    // The window must be usable again after the failure, so the panel cannot stay disabled.
    EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());
}

// The auto-parts version of the finance import, with one history table lacking a column. The
// failure stays within that table: its rows are counted as errors, and the usual final message
// still appears.
TEST_F(ImportacionComprasTest,
       LasFinanzasMotoraNoTraenIVANiSubtotalYUnHistorialSinPasivoFallaSinLog)
{
    if (IsSkipped())
        return;
    JetWriter motora =
        Declarar(fuenteMotora(), [](const QString& tabla, QVector<JetColumna>& columnas) {
            if (tabla == QLatin1String("Tbl_Hist_Pasivos")) {
                // Removes just that column; the table stays declared, so the import finds it and
                // fails row by row instead of stopping as it does for a missing table.
                columnas.erase(std::remove_if(columnas.begin(), columnas.end(),
                                              [](const JetColumna& c) {
                                                  return c.nombre == QLatin1String("Pasivo");
                                              }),
                               columnas.end());
            }
            // Keeps every table of the source.
            return true;
        });
    FinanzasCompletas(motora);
    EncenderHabilitado("TSFinanzas");
    EncenderHabilitado("TSHistorialFinanzas");
    DialogScript script;
    Importar(motora, true, script);

    // One table besides the switches, then the same ten and four as in version 6.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 1 + 10 + 4);
    EXPECT_EQ(Ids("Tbl_App_Pasivos"), (QList<qint64>{3, 7, 12}));
    EXPECT_EQ(Consecutivo(15), 13);
    EXPECT_EQ(Consecutivo(28), 9);
    EXPECT_EQ(Valor("SELECT Titulo FROM Tbl_App_MovimientosFinanzas").toString(), "Renta");
    // The source rows were given 16 and 100, so zeros here mean that the two fields are not copied
    // for this kind of source.
    EXPECT_DOUBLE_EQ(Valor("SELECT IVA FROM Tbl_App_MovimientosFinanzas").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Valor("SELECT SubTotal FROM Tbl_App_MovimientosFinanzas").toDouble(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_hist_pasivos").toInt(), 0);
    // Both rows were tried and both failed, which is why the progress is complete with an empty
    // table.
    EXPECT_EQ(Renglon("Importación de historial de pasivos").mid(2),
              (QStringList{"2 de 2", "Terminado con 2 errores."}));
    // The snapshots of the same step are all copied, so one bad table does not affect the others.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_hist_bancos").toInt(), 3);
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

} // namespace importacion_compras_test
} // namespace zant::test
