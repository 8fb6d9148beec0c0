/*
 * Drives the report designer as a user would, with mouse events, property edits, menu actions and
 * drops, and then checks the template file it leaves. Most tests script the modal dialog first and
 * call designReport after, because the scripted steps run while that call is waiting. Results are
 * compared as the output of writeTemplate or as prepared layouts, so an unwanted change shows up
 * next to the wanted ones. The last test kills a child process in the middle of saving, to check
 * that the file is still whole.
 */
#include "platform/report/DesignCanvas.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportError.h"
#include "support/Control.h"
#include "support/ChildProcess.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

using namespace zant::report;
using zant::test::DialogScript;
using zant::test::Control;

namespace {

// A file that cannot be opened reads as empty, so it shows up as a failed comparison in the test
// that asked for it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString shipped(const QString& name) { return QStringLiteral(ZANT_SOURCE_DIR "/templates/") + name; }

// Datasets with every field the template names, two rows each, so that its pages can be laid out.
struct AnyFields
{
    // Finds the fields by searching the template's text for a name, a dot and a quoted field:
    // Fdata."Nombre" gives the dataset Fdata a column Nombre. Spellings that differ only in case
    // share one column. The report is given raw pointers to the datasets, so this object has to
    // outlive any layout made with them.
    explicit AnyFields(const QByteArray& xml, Report& report)
    {
        std::map<QString, QStringList> fields;
        static const QRegularExpression reference(QStringLiteral(R"re((\w+)\."([^"]+)")re"));
        for (auto it = reference.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
            const auto m = it.next();
            const QString ds = m.captured(1);
            const QString f = m.captured(2);
            if (!fields[ds].contains(f, Qt::CaseInsensitive)) fields[ds].append(f);
        }
        Report probe;
        probe.loadFromData(xml);
        // Indexing the map adds an empty entry for a dataset that the template uses without naming
        // a field, so it gets set as well, with two rows and no columns.
        for (const QString& name : probe.usedDatasets()) fields[name];
        for (auto& [name, list] : fields) {
            auto& dataset = datasets.emplace_back(std::make_unique<MemoryDataset>(list));
            for (int row = 1; row <= 2; ++row) {
                QVariantList values;
                // Row 1 holds 1 in every column and row 2 holds 2, so two layouts of the same
                // template are filled with the same data.
                for (qsizetype i = 0; i < list.size(); ++i) values.append(row);
                dataset->addRow(values);
            }
            report.setDataset(name, dataset.get());
        }
    }
    // Held by pointer so that the addresses given to the report stay valid when the vector grows.
    std::vector<std::unique_ptr<MemoryDataset>> datasets;
};

QStringList layoutOf(Report& report)
{
    try {
        report.prepare();
    } catch (const ReportError& error) {
        return {QStringLiteral("error: ") + error.message()};
    }
    QStringList out;
    for (const PreparedPage& page : report.prepared().pages)
        for (const DisplayItem& item : page.items)
            out.append(QStringLiteral("%1 %2,%3 %4x%5 %6")
                           .arg(int(item.kind))
                           .arg(item.rect.x(), 0, 'f', 2)
                           .arg(item.rect.y(), 0, 'f', 2)
                           .arg(item.rect.width(), 0, 'f', 2)
                           .arg(item.rect.height(), 0, 'f', 2)
                           .arg(item.text));
    return out;
}

TEST(Designer, EveryShippedTemplateSurvivesASaveThroughTheDesigner)
{
    QTemporaryDir dir;
    const QStringList names = QDir(QStringLiteral(ZANT_SOURCE_DIR "/templates")).entryList({"*.fr3"}, QDir::Files);
    // Without this an empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(QFile::copy(shipped(name), path));
        Report original;
        original.loadFromFile(path);
        AnyFields rows(readAll(path), original);
        {
            Report designed;
            // The designer's report needs datasets of its own, and the inner block closes the
            // designer before the file is read back.
            AnyFields same(readAll(path), designed);
            designed.loadFromFile(path);
            ReportDesignerWindow designer(designed, path);
            designer.save();
        }
        Report again;
        again.loadFromFile(path);
        // The fields come from the shipped file, not the saved one, so a reference lost in saving
        // shows as a difference in the layout and not as a missing column on both sides.
        AnyFields rowsAgain(readAll(shipped(name)), again);
        // Both sides go through the writer, so a shipped file that is merely spaced or ordered
        // differently still counts as equal.
        EXPECT_EQ(writeTemplate(again.reportTemplate()), writeTemplate(original.reportTemplate())) << name.toStdString();
        EXPECT_EQ(layoutOf(again), layoutOf(original)) << name.toStdString();
    }
}

// sendEvent delivers the event before it returns, so a test can check the canvas right after the
// call. On release no button is reported as held any longer.
void mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Gives the band's index in the designer's list, or -1 if there is none. The index can shift when
// bands are added, moved or deleted, so ask again after such a change.
int bandNamed(ReportDesignerWindow& w, const QString& name)
{
    const auto bands = w.bands();
    for (int i = 0; i < int(bands.size()); ++i)
        if (bands[i].band->name == name) return i;
    return -1;
}

TEST(Designer, AUserRedesignsATicketAndTheFileHoldsExactlyTheChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NotaMini.fr3");
    ASSERT_TRUE(QFile::copy(shipped("NotaMini.fr3"), path));
    // The save has to write to this copy, whatever permissions came along with the shipped file.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    MemoryDataset renglones({"Nombre", "Cantidad", "Unidad"});
    MemoryDataset empresa({"NombreEmpresa"});
    Report report;
    report.setDataset("Fdata", &renglones);
    report.setDataset("frxDBDataset2", &empresa);

    DialogScript script;
    QString dropped;
    script.expectModal(DesignerObjectName).acceptModal([&](QDialog* dialog) {
        auto& w = *static_cast<ReportDesignerWindow*>(dialog);
        dialog->resize(1366, 768);
        const int band = bandNamed(w, "Renglones");
        // A failed assert inside the script leaves only this lambda; the checks after designReport
        // still run.
        ASSERT_GE(band, 0);
        // Drag the first text 10 mm to the right.
        DesignCanvas* canvas = Control<DesignCanvas>(w, "Lienzo");
        // The pointer goes from 5 to 15 across, a shift of 10. The press also selects the text,
        // and the property edits below act on that selection.
        mouse(canvas, QEvent::MouseButtonPress, canvas->pointAt(band, {5, 2}));
        mouse(canvas, QEvent::MouseMove, canvas->pointAt(band, {10, 2}));
        mouse(canvas, QEvent::MouseButtonRelease, canvas->pointAt(band, {15, 2}));
        ASSERT_EQ(w.selection().size(), 1u);
        EXPECT_DOUBLE_EQ(w.object(w.selection().front())->geometry.left(), 10);
        ASSERT_TRUE(w.setProperty("Tamaño", "10"));
        ASSERT_TRUE(w.setProperty("Formato", "#,##0.00"));
        // A text that does not parse is refused with the engine's message.
        script.expectMessage();
        // setProperty returns true here too, so the refusal shows in the expected message and in
        // the text that stays as it was.
        ASSERT_TRUE(w.setProperty("Texto", "[Fdata.\"Nombre\""));
        EXPECT_EQ(w.object(w.selection().front())->text, "[Fdata.\"Nombre\"]");

        // Selects the band itself with no object, so that the detail band is added under this data
        // band and becomes the current one.
        w.select({}, band);
        for (auto& [kind, action] : w.AccionesBanda)
            if (kind == BandKind::DetailData) action->trigger();
        const int detail = w.currentBand();
        ASSERT_EQ(w.bands()[detail].band->kind, BandKind::DetailData);
        QMimeData mime;
        mime.setText(R"([Fdata."Unidad"])");
        // The canvas gets a drag enter before the drop, in the order Qt sends them.
        QDragEnterEvent enter(canvas->pointAt(detail, {2.2, 1}), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &enter);
        QDropEvent drop(canvas->pointAt(detail, {2.2, 1}), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &drop);
        ASSERT_EQ(w.bands()[detail].band->objects.size(), 1u);
        // The text is copied now because the undo below takes the object away, and it is checked
        // after the dialog has closed.
        dropped = w.bands()[detail].band->objects.front().text;
        // Dropped at 2.2 but placed at 2: the position is rounded to a grid.
        EXPECT_DOUBLE_EQ(w.bands()[detail].band->objects.front().geometry.left(), 2);
        // Undo takes back only the drop; the detail band stays and is part of the expected file.
        w.AcDeshacer->trigger();
        EXPECT_TRUE(w.bands()[detail].band->objects.empty());
        w.AcGuardar->trigger();
    });
    EXPECT_TRUE(designReport(report, path, nullptr));
    EXPECT_EQ(dropped, R"([Fdata."Unidad"])");

    // The expected template is the shipped one with the same edits made directly on its data. The
    // files are then compared byte for byte, so any other change the designer made would fail
    // here.
    ReportTemplate expected = parseTemplate(readAll(shipped("NotaMini.fr3")));
    Band& renglon = expected.pages[0].data[0];
    renglon.objects[0].geometry.moveLeft(10);
    renglon.objects[0].fontSize = 10;
    renglon.objects[0].format = "#,##0.00";
    Band& detalle = renglon.details.emplace_back();
    detalle.kind = BandKind::DetailData;
    // The script never set this name or the dataset; the designer fills in both when it adds the
    // band.
    detalle.name = "DatosdeDetalle1";
    detalle.dataset = "Fdata";
    EXPECT_EQ(readAll(path), writeTemplate(expected));
    // The report in memory must hold the saved design too, not just the file.
    EXPECT_EQ(writeTemplate(report.reportTemplate()), writeTemplate(expected));
}

TEST(Designer, AMissingFileOpensEmptyAndSavesToTheFileNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Nuevo.fr3");
    Report report;
    DialogScript script;
    script.expectModal(DesignerObjectName).acceptModal([&](QDialog* dialog) {
        auto& w = *static_cast<ReportDesignerWindow*>(dialog);
        EXPECT_TRUE(w.bands().empty());
        // With no band on the page yet, the designer makes a report title to hold the first
        // object.
        w.insertObject(ObjectKind::Text);
        w.insertObject(ObjectKind::QRCode);
        // Copy and paste act on the object just inserted, so the band now holds the text, the QR
        // code and a second QR code.
        w.AcCopiar->trigger();
        w.AcPegar->trigger();
        EXPECT_EQ(w.bands()[0].band->objects.size(), 3u);
        // Each pair is a band and an object in it: the text and the pasted QR code. Deleting this
        // selection leaves the first QR code alone.
        w.select({{0, 0}, {0, 2}});
        w.align(2);
        EXPECT_DOUBLE_EQ(w.bands()[0].band->objects[2].geometry.top(), 0);
        w.AcEliminar->trigger();
        EXPECT_EQ(w.bands()[0].band->objects.size(), 1u);
        // Two data bands, the second moved up, a group around it; a band deleted.
        w.addBand(BandKind::MasterData);
        w.setProperty("Conjunto de datos", "Primero");
        w.addBand(BandKind::MasterData);
        w.setProperty("Conjunto de datos", "Segundo");
        // The current band, "Segundo", moves ahead of "Primero", and the group header added next
        // goes around it.
        w.moveBand(-1);
        w.addBand(BandKind::GroupHeader);
        // An empty result means no error: the condition a new group starts with must already be a
        // valid expression.
        EXPECT_EQ(ExpressionEditor::check(w.page().data[0].groups.at(0).condition, true), QString());
        w.addBand(BandKind::PageFooter);
        // Deletes the band just added, the page footer, which must then be missing from the saved
        // file.
        w.AcEliminarBanda->trigger();
        // A new page becomes the current one, and deleting it leads back to page 0. The last page
        // cannot be deleted, so the second attempt only brings up the message.
        w.AcNuevaPagina->trigger();
        EXPECT_EQ(w.currentPage(), 1);
        w.AcEliminarPagina->trigger();
        EXPECT_EQ(w.currentPage(), 0);
        script.expectMessage("El reporte necesita al menos una página.");
        w.AcEliminarPagina->trigger();
        w.save();
    });
    designReport(report, path, nullptr);
    const ReportTemplate saved = parseTemplate(readAll(path));
    ASSERT_EQ(saved.pages.size(), 1u);
    ASSERT_TRUE(saved.pages[0].reportTitle);
    ASSERT_EQ(saved.pages[0].reportTitle->objects.size(), 1u);
    EXPECT_EQ(saved.pages[0].reportTitle->objects[0].kind, ObjectKind::QRCode);
    ASSERT_EQ(saved.pages[0].data.size(), 2u);
    EXPECT_EQ(saved.pages[0].data[0].dataset, "Segundo");
    EXPECT_EQ(saved.pages[0].data[0].groups.size(), 1u);
    EXPECT_EQ(saved.pages[0].data[1].dataset, "Primero");
    EXPECT_FALSE(saved.pages[0].pageFooter);
}

TEST(Designer, TheFieldListShowsTheDeclaredColumnsOfADatasetThatHasNotRun)
{
    QTemporaryDir dir;
    Report report;
    SqlDataset sinCorrer(QStringLiteral("no-existe"), {}); // its statement comes with the screen's run
    sinCorrer.declareFields({"dia", "venta"});
    MemoryDataset enMemoria({"Nombre"});
    enMemoria.declareFields({"Otro"}); // what it has wins over what was declared
    report.setDataset("DSDesglose", &sinCorrer);
    report.setDataset("FD", &enMemoria);
    DialogScript script;
    script.expectModal(DesignerObjectName).acceptModal([&](QDialog* dialog) {
        // Each top-level entry is a dataset and its children are the fields, which are gathered by
        // dataset name for the comparison.
        auto* campos = Control<QTreeWidget>(*dialog, "ListaCampos");
        QMap<QString, QStringList> listed;
        for (int i = 0; i < campos->topLevelItemCount(); ++i)
            for (int j = 0; j < campos->topLevelItem(i)->childCount(); ++j)
                listed[campos->topLevelItem(i)->text(0)].append(campos->topLevelItem(i)->child(j)->text(0));
        EXPECT_EQ(listed.value("DSDesglose"), (QStringList{"dia", "venta"}));
        EXPECT_EQ(listed.value("FD"), QStringList{"Nombre"});
    });
    designReport(report, dir.filePath("Nuevo.fr3"), nullptr);
}

TEST(Designer, TheExpressionEditorShowsTheEnginesErrorAndKeepsItOut)
{
    // Here false goes with a text that may hold expressions in brackets, and the missing bracket
    // makes it invalid. With true, as in the last check, the whole string is one expression.
    ExpressionEditor editor("[Fdata.\"Nombre\"", false, {});
    EXPECT_FALSE(Control<QPushButton>(editor, "BtnAceptar")->isEnabled());
    EXPECT_FALSE(Control<QLabel>(editor, "LblError")->text().isEmpty());
    Control<QPlainTextEdit>(editor, "TxtExpresion")->setPlainText("Total: [SUM(Fdata.\"Total\")]");
    EXPECT_TRUE(Control<QPushButton>(editor, "BtnAceptar")->isEnabled());
    EXPECT_TRUE(Control<QLabel>(editor, "LblError")->text().isEmpty());
    EXPECT_FALSE(ExpressionEditor::check("1 +", true).isEmpty());
}

// Saves two designs in turn, for ever.
ZANT_CHILD_MODE(GuardarDisenoSinFin)
{
    const QString path = arguments.value(0);
    Report report;
    report.loadFromFile(path);
    ReportDesignerWindow designer(report, path);
    // Sent once the template is loaded and the designer is built, so that the parent's kill falls
    // in the saving loop and not in the startup.
    zant::test::tellParent("listo");
    for (int n = 0;; ++n) {
        // Even turns set 40 and odd ones 11, so each save after the first differs from the one
        // before it.
        designer.document().edit("Alto", [&](ReportTemplate& t) { t.pages[0].reportTitle->height = n % 2 ? 11 : 40; });
        designer.save();
    }
}

TEST(DesignerReliability, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewTemplateWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NotaMini.fr3");
    ASSERT_TRUE(QFile::copy(shipped("NotaMini.fr3"), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The rounds share one file, so each child starts from what the killed one before it left
    // behind.
    for (int round = 0; round < 8; ++round) {
        QProcess child;
        zant::test::startChild(child, "GuardarDisenoSinFin", {path});
        ASSERT_TRUE(child.waitForReadyRead(20000));
        // Waits 5 to 119 ms, as bounded leaves out its upper end, so that the kills fall at
        // different points of a save.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
        child.kill();
        child.waitForFinished();
        // A file cut off halfway would not parse, and the exception would fail the test.
        const ReportTemplate t = parseTemplate(readAll(path));
        const double height = t.pages.at(0).reportTitle->height;
        // A child killed before its first save leaves the height it loaded, so the shipped
        // template's own height must be one of these two as well.
        EXPECT_TRUE(height == 11 || height == 40) << height;
    }
}

} // namespace
