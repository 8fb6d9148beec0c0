// The tools of the settings screen: the scale test on the saved settings, the model presets, the
// template variant and look-up, the sample data the shipped templates run over, and the two lists.
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/devices/SerialPort.h"
#include "platform/files/WindowsPath.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "settings/AjustesDeConfiguracion.h"
#include "settings/PlantillasDeTickets.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeScale.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using zant::test::Control;
using zant::test::DialogScript;
using namespace zant;

namespace {

// Puts the scale settings straight into the session and reads the two result labels of the screen,
// the raw answer and the weight taken from it.
class HerramientasTest : public test::AjustesFixture
{
protected:
    // Sets port, model and request; speed, parity, data and stop bits are left as the test put
    // them in the session. The answer is queued before the click, because the reading happens
    // inside it.
    void Probar(test::FakeScale& bascula, const char* modelo, const QByteArray& respuesta, const char* solicitud = "P")
    {
        sesion.ConfBasPue = bascula.portName();
        sesion.ConfBasModelo = QString::fromLatin1(modelo);
        sesion.ConfBasDS = QString::fromLatin1(solicitud);
        bascula.answerNextRequest(respuesta);
        Control<QPushButton>(Pantalla(), "BtnProbarBascula")->click();
    }
    QString Directo() { return Control<QLabel>(Pantalla(), "LblResultadoDirecto")->text(); }
    QString Final() { return Control<QLabel>(Pantalla(), "LblResultadoFinal")->text(); }
};

} // namespace

TEST_F(HerramientasTest, ElModeloLlenaLosCamposDelPuerto)
{
    Control<QAction>(Pantalla(), "AcBascula")->trigger();
    auto* modelo = Control<QComboBox>(Pantalla(), "CmbBasModelo");
    // Each row is a model's index in the list with the data bits, speed and request it must fill
    // in: index 1 gives 7 bits, 9600 and W. Port, parity and stop bits are the same for the five.
    const struct { int Item; const char* Bits; const char* Baudios; const char* Solicitud; } casos[] = {
        {0, "8", "9600", "P"}, {1, "7", "9600", "W"}, {2, "8", "9600", "P"}, {3, "8", "2400", "P"}, {4, "8", "9600", "P"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Item);
        modelo->setCurrentIndex(c.Item);
        // Qt emits activated only when the user picks an item, so setCurrentIndex alone would not
        // run a handler connected to it.
        emit modelo->activated(c.Item);
        EXPECT_EQ(Control<QLineEdit>(Pantalla(), "TxtBasPue")->text(), "Com1");
        EXPECT_EQ(Control<QLineEdit>(Pantalla(), "TxtBasPar")->text(), "N");
        EXPECT_EQ(Control<QLineEdit>(Pantalla(), "TxtBasByt")->text(), c.Bits);
        EXPECT_EQ(Control<QLineEdit>(Pantalla(), "TxtBasSto")->text(), "1");
        EXPECT_EQ(Control<QComboBox>(Pantalla(), "CmbBasBPS")->currentText(), c.Baudios);
        EXPECT_EQ(Control<QLineEdit>(Pantalla(), "TxtBasDS")->text(), c.Solicitud);
    }
    EXPECT_EQ(sesion.ConfBasPue, AjusteLocal(107)); // nothing saved until "Aceptar"
}

TEST_F(HerramientasTest, ProbarBasculaLeeConLoGuardado)
{
    test::FakeScale bascula;
    ASSERT_TRUE(bascula.isReady());
    sesion.ConfBasBPS = QStringLiteral("9600");
    sesion.ConfBasPar = QStringLiteral("N");
    sesion.ConfBasByt = QStringLiteral("8");
    sesion.ConfBasSto = QStringLiteral("1");
    Control<QAction>(Pantalla(), "AcBascula")->trigger();
    // The box now disagrees with the session, so the 9600 seen by the scale proves that the saved
    // speed was used.
    Control<QComboBox>(Pantalla(), "CmbBasBPS")->setCurrentText("4800"); // not saved
    Probar(bascula, "0", "+  1.250 kg");
    EXPECT_EQ(bascula.baudAtRequest(), 9600);
    EXPECT_EQ(Directo(), "+  1.250 kg");
    EXPECT_EQ(Final(), "1.250");
    // The same figure without sign or unit is not accepted as a weight: the raw answer is still
    // shown, and the final result is emptied instead of keeping the earlier 1.250.
    Probar(bascula, "0", "1.250");
    EXPECT_EQ(Directo(), "1.250");
    EXPECT_EQ(Final(), "");
    // Model 3 is read at 9600 even with 38400 saved, so for this model the session's speed does
    // not count. Of its three answer lines, the one with the weight gives 0.500.
    sesion.ConfBasBPS = QStringLiteral("38400");
    Probar(bascula, "3", "S 001\r\nWTST + 0.500 kg\r\nFIN\r\n");
    EXPECT_EQ(bascula.baudAtRequest(), 9600);
    EXPECT_EQ(Final(), "0.500");
    // Model 4 answers in bytes that are not text, so the raw label shows them as hex digits.
    Probar(bascula, "4", QByteArray::fromHex("4350120000FF"), "W");
    EXPECT_TRUE(bascula.received().endsWith("PP")); // model 3 asked "P", model 4 too despite "W"
    EXPECT_EQ(Directo(), "4350120000FF");
    EXPECT_EQ(Final(), "12.50");

    // A port held by another program; the test closes its own port every time, so the next one opens.
    {
        devices::SerialPort otro;
        // Holds the port until the block ends; the reading after the block shows that the failed
        // attempt did not leave the screen unable to open it again.
        ASSERT_TRUE(otro.open(bascula.portName()));
        DialogScript script;
        script.expectMessage(QString::fromUtf8("No se puede accesar a la báscula"));
        Probar(bascula, "0", "+ 2.000 kg");
    }
    Probar(bascula, "0", "+ 2.000 kg");
    EXPECT_EQ(Final(), "2.000");
}

TEST_F(HerramientasTest, LaPlantillaEsLaDelRadioEnPantallaYSeBuscaSinMayusculas)
{
    const auto& paginas = settings::PaginasDeTicket();
    const auto& venta = paginas.at(0);
    EXPECT_EQ(settings::PlantillaDeTicket(venta, false), "NotaLaser.fr3");
    EXPECT_EQ(settings::PlantillaDeTicket(venta, true), "NotaMini.fr3");
    // Not every page has a Mini name for the ticket printer, so a template's name cannot be worked
    // out from the variant alone.
    EXPECT_EQ(settings::PlantillaDeTicket(paginas.at(3), true), "NotaPagoCredito.fr3");
    sesion.ConfImpVenta = 1; // saved: ticket printer
    Control<QAction>(Pantalla(), "AcTickets")->trigger();
    // Now the radio says regular while the session says ticket printer. The designer must open
    // NotaLaser.fr3, the radio's variant, which is the file read back below.
    Control<QRadioButton>(Pantalla(), "RbRegularVenta")->setChecked(true);
    // The button follows the page's print box; it opens the variant of the radio on the screen
    // (not the saved one) in the designer, which saves the file itself.
    Control<QCheckBox>(Pantalla(), "ChkImprimirVenta")->setChecked(false);
    EXPECT_FALSE(Control<QPushButton>(Pantalla(), "BtnPlantillaVenta")->isEnabled());
    Control<QCheckBox>(Pantalla(), "ChkImprimirVenta")->setChecked(true);
    ASSERT_TRUE(Control<QPushButton>(Pantalla(), "BtnPlantillaVenta")->isEnabled());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/NotaLaser.fr3"),
                            installation().root() + "Reportes/NotaLaser.fr3"));
    {
        DialogScript script;
        // The click below blocks while the designer is open, so the work inside it is handed over
        // beforehand and runs from within that call.
        script.expectModal(QString::fromLatin1(report::DesignerObjectName)).acceptModal([](QDialog* dialogo) {
            // The cast relies on the expected object name, which is the designer's own.
            auto& disenador = *static_cast<report::ReportDesignerWindow*>(dialogo);
            // Clears the selection, so that the property set next is the report's title and not
            // one of an object in it.
            disenador.select({}, -1);
            ASSERT_TRUE(disenador.setProperty(QStringLiteral("Título del reporte"), QStringLiteral("Nota rediseñada")));
            disenador.AcGuardar->trigger();
        });
        Control<QPushButton>(Pantalla(), "BtnPlantillaVenta")->click();
    }
    // Loaded again from disk, which shows that the designer wrote the file and not just its copy
    // in memory.
    report::Report guardado;
    guardado.loadFromFile(installation().root() + "Reportes/NotaLaser.fr3");
    EXPECT_EQ(guardado.reportTemplate().title, QStringLiteral("Nota rediseñada"));
    EXPECT_TRUE(Control<QPushButton>(Pantalla(), "BtnPlantillaVale")->isEnabled());

    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/NotaCreditoMini.fr3"),
                            installation().root() + "Reportes/NotaCreditoMini.fr3"));
    // The expected path carries the file name as it is spelled on disk.
    EXPECT_EQ(settings::RutaDePlantilla(settings::PlantillaDeTicket(paginas.at(1), true)),
              installation().root() + "Reportes/NotaCreditoMini.fr3");
}

TEST_F(HerramientasTest, CadaPlantillaEntregadaSePreparaConLosDatosDeMuestra)
{
    // One sale whose figures agree: 3 at 15 make 45, paid with 50, change 5. It is inserted before
    // the sample data object is created.
    Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, Efectivo, Cambio, Fecha) VALUES (7, 45, 50, 5, '2026-12-16 09:00:00')");
    Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Nombre, Cantidad, Precio, Subtotal, Total) VALUES (7, 'Pan dulce', 3, 15, 45, 45)");
    const settings::TDatosDeMuestra muestra;
    int probadas = 0;
    for (const auto& pagina : settings::PaginasDeTicket()) {
        for (const char* nombre : {pagina.PlantillaMini, pagina.PlantillaLaser}) {
            const QString entregada = QStringLiteral(ZANT_SOURCE_DIR "/templates/") + QString::fromLatin1(nombre);
            const QString encontrada = files::findFileCaseInsensitive(entregada);
            // A template that is not among the shipped files is passed over. The count at the end
            // keeps the test from succeeding when hardly one was found.
            if (encontrada.isEmpty())
                continue;
            // The result is not checked: QFile::copy refuses to overwrite, so a template used by
            // two pages is simply already there the second time.
            QFile::copy(encontrada, installation().root() + "Reportes/" + QFileInfo(encontrada).fileName());
            SCOPED_TRACE(nombre);
            report::Report reporte;
            EXPECT_GE(settings::PrepararPlantilla(reporte, QString::fromLatin1(nombre), muestra), 1);
            // The sample data outlives each report, so it is withdrawn from the report before the
            // report goes out of scope.
            muestra.Retirar(reporte);
            ++probadas;
        }
    }
    EXPECT_GE(probadas, 6);
}

TEST_F(HerramientasTest, UnDescuentoNuevoTomaSuNumero)
{
    // Taken before the discount is added: the new row must get exactly this number as its Id, and
    // the counter must move on by one.
    const int numero = Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 4").toInt();
    Control<QAction>(Pantalla(), "AcDescuentos")->trigger();
    Control<QPushButton>(Pantalla(), "BtnAgregarDescuento")->click();
    auto* rejilla = Control<QTableView>(Pantalla(), "GridDescuentos");
    const int fila = rejilla->model()->rowCount() - 1;
    rejilla->model()->setData(rejilla->model()->index(fila, 0), "Mayoreo");
    rejilla->model()->setData(rejilla->model()->index(fila, 1), 12.5);
    // Enter is pressed once both cells are filled, and the table is read right after it, with no
    // "Aceptar" in between.
    QTest::keyClick(rejilla, Qt::Key_Return);
    EXPECT_EQ(Valor("SELECT Descuento FROM Tbl_App_Descuentos WHERE Id = :id", {{"id", numero}}).toDouble(), 12.5);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 4").toInt(), numero + 1);
}

// The company address pickers narrow by the level above when entered; the colonias of the typed
// postal code are added once however often the list is entered.
TEST_F(HerramientasTest, LosCatalogosDeDireccionSeAcotanAlEntrar)
{
    const QSqlDatabase ane = core::Conexion(core::CnnAnexa);
    auto fila = db::exec(ane, "SELECT c_CodigoPostal, Nombre FROM Tbl_Sat_Colonias ORDER BY c_CodigoPostal LIMIT 1");
    // The colonias come from the annex database, which may be empty in a given run; without a
    // postal code there is nothing to narrow.
    if (!fila.next())
        GTEST_SKIP() << "the annex of this run has no colonias";
    const QString cp = fila.value(0).toString();
    Control<QAction>(Pantalla(), "AcDatosGenerales")->trigger();
    const auto entrar = [this](const char* lista) {
        auto* combo = Control<QComboBox>(Pantalla(), lista);
        QFocusEvent foco(QEvent::FocusIn);
        // An editable combo takes the focus in its line edit, so the event goes there, and
        // otherwise to the combo itself. Sending it directly is synchronous and does not depend on
        // the window being active.
        QApplication::sendEvent(combo->lineEdit() ? static_cast<QObject*>(combo->lineEdit()) : combo, &foco);
        return combo;
    };
    Control<QLineEdit>(Pantalla(), "Edit32")->setText(cp);
    auto* colonias = entrar("CmbColonia");
    // Kept to compare with the count after entering the list a second time, which would grow if
    // the colonias were appended again.
    const int cuantas = colonias->count();
    EXPECT_GE(colonias->findText(fila.value(1).toString()), 0);
    entrar("CmbColonia");
    EXPECT_EQ(colonias->count(), cuantas);

    auto* estados = Control<QComboBox>(Pantalla(), "CmbEstado");
    estados->setCurrentIndex(0);
    const QString estado = estados->currentText();
    auto* municipios = entrar("CmbMunicipio");
    // The list of states shows names, so the expected count joins on the state's code to find the
    // municipalities of the name on screen.
    const int deEse = db::scalar(ane, "SELECT COUNT(*) FROM tbl_sat_municipios AS m JOIN tbl_sat_estados AS e ON "
                                      "e.c_Estado = m.c_Estado WHERE e.NombreEstado = :e",
                                 {{"e", estado}})
                          .toInt();
    EXPECT_EQ(municipios->count(), deEse);
}
