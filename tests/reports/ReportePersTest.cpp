/*
 * Tests the report preview frame, and the print window and mail dialog that work with it. The
 * Preview fixture prepares a three-page report and hands it to the frame; the tests then press its
 * controls and compare the viewer, the page box, the zoom list and the thumbnails, which must
 * agree whichever of them caused a change. Modal dialogs are answered by a DialogScript whose
 * expectations are queued before the action that opens them, since that action returns only when
 * the dialog has closed. The last two tests build their own report and register a window or dialog
 * that lives on the stack, so they unregister it before it goes away.
 */
#include "core/Sesion.h"
#include "platform/devices/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportThumbnails.h"
#include "reports/EnviarCorreo.h"
#include "reports/ReportePers.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QScrollBar>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QPushButton>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zant::test::DialogScript;
using zant::ui::DialogKind;
using zant::test::Control;

namespace {

// The page is 100 high with margins of 10 and 10, which leaves 80, and a row takes 40, so two rows
// fit on a page. Six rows make three pages, seven make four and one makes one.
QByteArray threePages()
{
    return R"(<ZantReport version="1"><Page width="210" height="100" marginTop="10" marginBottom="10">
        <MasterData dataset="D" height="40"><Text left="0" top="0" width="50" height="5">Renglón [D."N"]</Text></MasterData>
        </Page></ZantReport>)";
}

class Preview : public ::testing::Test
{
protected:
    // The order matters: the dataset has to be known before prepare builds the pages, and the
    // frame can show only a report that is already prepared.
    void SetUp() override
    {
        report.loadFromData(threePages());
        // The values 1 to 6 are printed as "Renglón 1" to "Renglón 6", which the search test
        // relies on.
        for (int i = 1; i <= 6; ++i) rows.addRow({i});
        report.setDataset("D", &rows);
        report.prepare();
        // Wide and low, so that the whole-page fit is bound by the height, beside the thumbnails.
        frame.resize(1400, 600);
        frame.setReport(&report);
        frame.ShowPreparedReport();
        frame.show();
    }

    zant::report::Report report;
    zant::report::MemoryDataset rows{{"N"}};
    // Declared after the report, so it is destroyed first and does not outlive the object it was
    // given.
    TFraReportePers frame;
};

} // namespace

TEST_F(Preview, ZoomStepsStopAtTwentyFivePercentAndFitsShowTheirResult)
{
    ASSERT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->pageCount(), 3);
    // One step up from the starting zoom of 100%.
    Control<QPushButton>(frame, "Button9")->click();
    EXPECT_DOUBLE_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->zoom(), 1.25);
    EXPECT_EQ(Control<QComboBox>(frame, "CmbZoom")->currentText(), "125%");

    // The argument is a position in the zoom list, where 0 is the smallest entry.
    frame.CambiarZoom(0);
    EXPECT_EQ(Control<QComboBox>(frame, "CmbZoom")->currentText(), "25%");
    // A further step down has nowhere to go, so both the viewer and the list must stay at 25%.
    Control<QPushButton>(frame, "Button8")->click();
    EXPECT_DOUBLE_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->zoom(), 0.25);
    EXPECT_EQ(Control<QComboBox>(frame, "CmbZoom")->currentText(), "25%");

    frame.CambiarZoom(6); // "Ancho Página"
    const double width = Control<zant::report::ReportPreview>(frame, "Reporte")->zoom();
    EXPECT_GT(width, 0.25);
    // After a fit the list shows the percentage that came out, not the name of the entry that was
    // chosen.
    EXPECT_EQ(Control<QComboBox>(frame, "CmbZoom")->currentText(), textoZoom(width));
    EXPECT_NE(Control<QComboBox>(frame, "CmbZoom")->currentText(), "Ancho Página");

    frame.CambiarZoom(7); // "Toda la Página"
    // The whole page must fit in height too, and the frame is low, so this zoom is smaller than
    // the one that fits the width.
    EXPECT_LT(Control<zant::report::ReportPreview>(frame, "Reporte")->zoom(), width);
    EXPECT_EQ(Control<QComboBox>(frame, "CmbZoom")->currentText(), textoZoom(Control<zant::report::ReportPreview>(frame, "Reporte")->zoom()));
    // Only the active window can hold the focus, so the check is waived where the platform did not
    // activate the frame.
    EXPECT_TRUE(Control<zant::report::ReportPreview>(frame, "Reporte")->hasFocus() || !frame.isActiveWindow());
}

TEST_F(Preview, PageBoxClampsAndRejectsWhatIsNotANumber)
{
    // Numbers outside the document go to its nearest end: 0 and -4 give page 1, and 99 gives page
    // 3.
    const struct
    {
        const char* typed;
        int page;
    } cases[] = {{"2", 2}, {"0", 1}, {"-4", 1}, {"99", 3}, {"3", 3}, {"1", 1}};
    for (const auto& c : cases) {
        Control<QLineEdit>(frame, "TxtPagina")->setText(c.typed);
        // setText does not count as pressing Enter, so the signal is emitted by hand.
        emit Control<QLineEdit>(frame, "TxtPagina")->returnPressed();
        EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), c.page) << c.typed;
        // The box is rewritten with the page reached, so an entry such as "99" does not stay on
        // show.
        EXPECT_EQ(Control<QLineEdit>(frame, "TxtPagina")->text(), QString::number(c.page)) << c.typed;
    }
    // The loop ended on page 1. Button5 jumps to the last page and Button3 goes one back, with the
    // page box following.
    Control<QPushButton>(frame, "Button5")->click();
    EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), 3);
    Control<QPushButton>(frame, "Button3")->click();
    EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), 2);
    EXPECT_EQ(Control<QLineEdit>(frame, "TxtPagina")->text(), "2");

    DialogScript script;
    // The message must quote the text that was typed, and the viewer stays on the page where it
    // was.
    script.expectMessageContaining("abc");
    Control<QLineEdit>(frame, "TxtPagina")->setText("abc");
    emit Control<QLineEdit>(frame, "TxtPagina")->returnPressed();
    EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), 2);
}

TEST_F(Preview, WheelScrollsTwentyPixelsANotchAndNeverZooms)
{
    auto* bar = Control<zant::report::ReportPreview>(frame, "Reporte")->verticalScrollBar();
    const int before = bar->value();
    // A notch is 120 units, so -240 is two notches down, and at 20 pixels each the bar moves 40.
    // Control is held because that is the usual gesture for zooming, which must not happen here.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    // A scroll area receives its wheel events through the viewport, so the event is sent there and
    // not to the viewer.
    QCoreApplication::sendEvent(Control<zant::report::ReportPreview>(frame, "Reporte")->viewport(), &down);
    EXPECT_EQ(bar->value(), before + 40);
    EXPECT_DOUBLE_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->zoom(), 1.0);
}

TEST_F(Preview, FindMovesToTheNextMatch)
{
    DialogScript script;
    script.expectInput("Texto a buscar:").answerText("Renglón 5");
    Control<QPushButton>(frame, "Button10")->click();
    // With two rows to a page, row 5 is the first one on page 3.
    EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), 3);
    script.expectInput("Texto a buscar:").answerText("no existe");
    // A failed search must say so and quote the text that was looked for.
    script.expectMessage("No se encontró el texto \"no existe\".");
    Control<QPushButton>(frame, "Button10")->click();
}

TEST_F(Preview, ExportListOffersTheBuiltFormatsAndAsksForTheFileEveryTime)
{
    QStringList offered;
    for (int i = 0; i < Control<QComboBox>(frame, "CmbExportar")->count(); ++i) offered.append(Control<QComboBox>(frame, "CmbExportar")->itemText(i));
    // Exportar takes a position in this list, so the order matters as much as the count: below, 0
    // is PDF, 1 writes xlsx, 13 gif and 14 csv.
    ASSERT_EQ(offered.size(), 21);
    EXPECT_EQ(offered.front(), "Archivo PDF...");
    EXPECT_EQ(offered[7], "Tabla Excel (OLE)...");
    EXPECT_EQ(offered.back(), "Archivo SVG...");
    QTemporaryDir dir;
    DialogScript script;
    // The options come first and the file name second; both are scripted before Exportar is
    // called.
    script.expectModal("FrmOpcionesExportacion");
    script.expectFile(DialogKind::SaveFile).answerPath(dir.filePath("r.csv"));
    frame.Exportar(14);
    EXPECT_TRUE(QFileInfo(dir.filePath("r.csv")).size() > 0);
    script.expectModal("FrmOpcionesExportacion");
    // Giving up at the file prompt must leave nothing on disk.
    script.expectFile(DialogKind::SaveFile).cancel();
    frame.Exportar(0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("r.pdf")));
    // Rejecting the options ends the export at once, so no file prompt is scripted.
    script.expectModal("FrmOpcionesExportacion").rejectModal();
    frame.Exportar(1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files).isEmpty());

    // "Página actual" writes the page shown; a range that does not read keeps the options open.
    Control<zant::report::ReportPreview>(frame, "Reporte")->setCurrentPage(2);
    // The callback works inside the open dialog. Page 7 does not exist in a three-page report, so
    // BtnAceptar is refused and the dialog remains; the callback then chooses the current page,
    // and the script accepts the dialog.
    script.expectModal("FrmOpcionesExportacion").acceptModal([&](QDialog* opciones) {
        auto* rango = opciones->findChild<QLineEdit*>("TxtRango");
        rango->setText("7");
        opciones->findChild<QRadioButton*>("RbRango")->setChecked(true);
        opciones->findChild<QPushButton*>("BtnAceptar")->click();
        EXPECT_TRUE(opciones->isVisible() || opciones->result() != QDialog::Accepted);
        opciones->findChild<QRadioButton*>("RbActual")->setChecked(true);
    });
    // This message is raised by the click inside the callback above. Queuing it here is still in
    // time, because the callback runs only once Exportar opens the dialog.
    script.expectMessageContaining("El rango de páginas \"7\" no es válido");
    script.expectFile(DialogKind::SaveFile).answerPath(dir.filePath("pagina.gif"));
    frame.Exportar(13);
    // Only page 2 was asked for, so a single picture is written, under the exact name given.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.gif"}, QDir::Files), QStringList{"pagina.gif"});
}

TEST_F(Preview, ThumbnailsShowEveryPageAndAClickGoesToItsPage)
{
    zant::report::ReportThumbnails* strip = Control<zant::report::ReportThumbnails>(frame, "Miniaturas");
    // An ASSERT, because the click below needs a strip that has been laid out.
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->thumbnailCount(), 3);

    const QModelIndex third = strip->model()->index(2, 0);
    // visualRect is measured in the viewport, so the mouse events go there as well.
    const QPointF point = strip->visualRect(third).center();
    QMouseEvent press(QEvent::MouseButtonPress, point, strip->viewport()->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A click needs both halves. On release the button is the one that changed, and the set of
    // buttons still held is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, point, strip->viewport()->mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip->viewport(), &press);
    QCoreApplication::sendEvent(strip->viewport(), &release);
    EXPECT_EQ(Control<zant::report::ReportPreview>(frame, "Reporte")->currentPage(), 3);
    EXPECT_EQ(Control<QLineEdit>(frame, "TxtPagina")->text(), "3");

    // The link works the other way too: going to the first page from the toolbar moves the
    // selection in the strip.
    Control<QPushButton>(frame, "Button2")->click();
    EXPECT_EQ(strip->currentIndex().row(), 0);

    // The next document replaces the pictures.
    rows.addRow({7});
    // Seven rows, two to a page, need a fourth page. ShowPreparedReport has to follow, since it is
    // what brings the new pages into the frame.
    report.prepare();
    frame.ShowPreparedReport();
    EXPECT_EQ(strip->thumbnailCount(), 4);
    // Taking the pages away from the viewer must empty the strip as well, so it does not keep
    // pictures of a document that is gone.
    Control<zant::report::ReportPreview>(frame, "Reporte")->showPages(nullptr);
    EXPECT_EQ(strip->thumbnailCount(), 0);
}

// Watches the export's progress window while it is shown.
class ProgressWatcher : public QObject
{
public:
    // Listens to the whole application, because the progress window is made inside Exportar and
    // the test has no pointer to it.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events of every object pass through here; the cast is null for those that are not
        // progress dialogs.
        auto* progress = qobject_cast<QProgressDialog*>(watched);
        // The range is read when the window appears and the value when it goes, so the last step
        // reached is recorded.
        if (progress && event->type() == QEvent::Show) maximum = progress->maximum();
        if (progress && event->type() == QEvent::Hide) lastValue = progress->value();
        // Returning false lets the event continue to its receiver; the watcher only looks.
        return false;
    }

    // -1 means that no progress window was ever seen, which 0 would not tell apart from an empty
    // range.
    int maximum = -1;
    int lastValue = -1;
};

TEST_F(Preview, ExportShowsItsProgressPageByPage)
{
    QTemporaryDir dir;
    DialogScript script;
    // Must exist before Exportar is called, since the window comes and goes within that call.
    ProgressWatcher watcher;
    script.expectModal("FrmOpcionesExportacion");
    script.expectFile(DialogKind::SaveFile).answerPath(dir.filePath("r.txt"));
    frame.Exportar(11);
    EXPECT_TRUE(QFileInfo(dir.filePath("r.txt")).size() > 0);
    // One step for each of the three pages, and the last one is reached before the window closes.
    EXPECT_EQ(watcher.maximum, 3);
    EXPECT_EQ(watcher.lastValue, 3);
}

TEST(PreviewWindow, CloseButtonEscAndCtrlPPrint)
{
    TFraReportePers alone;
    // The close button belongs to the window, so a frame on its own hides it; inside
    // TFrmPrevisualizacion the same button is visible.
    EXPECT_FALSE(Control<QPushButton>(alone, "Button12")->isVisibleTo(&alone));

    QTemporaryDir dir;
    // The captured jobs are shared by the whole process, so they are cleared for the count of one
    // below to be this test's own.
    zant::devices::clearCapturedJobs();
    zant::devices::setPrintCaptureFolder(dir.path());
    zant::report::Report report;
    report.loadFromData(threePages());
    zant::report::MemoryDataset rows({"N"}, {{1}});
    report.setDataset("D", &rows);

    TFrmPrevisualizacion window;
    setFrmPrevisualizacion(&window);
    DialogScript script;
    script.expectModal("FrmPrevisualizacion").acceptModal([&](QDialog* d) {
        // The script hands over a plain QDialog. It is the window registered above, so the cast is
        // valid.
        auto* w = static_cast<TFrmPrevisualizacion*>(d);
        EXPECT_TRUE(Control<QPushButton>(w, "Button12")->isVisible());
        EXPECT_EQ(Control<zant::report::ReportPreview>(w, "Reporte")->pageCount(), 1);
        EXPECT_EQ(w->Action1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // Queued just before the action that needs it: the print dialog opens inside trigger.
        script.expectPrint(); // the dialog offers the report's printer; Enter takes it
        w->Action1->trigger();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &esc);
        EXPECT_FALSE(w->isVisible());
    });
    // Returns only after the callback has closed the window. The report was not prepared by this
    // test, yet the window shows its page.
    mostrarEnPrevisualizacion(report, "Caja 1");
    // The window is a local object, so the registered pointer is cleared before the function ends.
    setFrmPrevisualizacion(nullptr);
    zant::devices::setPrintCaptureFolder({});

    const auto jobs = zant::devices::capturedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    // The name given when the preview was opened has to travel through the window to the print
    // job.
    EXPECT_EQ(jobs[0].job.printerName, "Caja 1");
}

TEST(PreviewMail, TheTemporaryPdfIsOfferedToTheMailDialogAndRemovedAfterwards)
{
    QTemporaryDir root;
    // The temporary PDF goes into Tmp under the shared folder; the last part of the test removes
    // it to provoke the failure.
    QDir(root.path()).mkpath("Compartido/Tmp");
    TSesion sesion;
    sesion.RutaSistema = root.path() + "/";
    sesion.RutaServerArchivos = root.path() + "/Compartido/";
    zant::core::TSesionInstalada instalada(sesion);
    zant::report::Report report;
    report.loadFromData(threePages());
    zant::report::MemoryDataset rows({"N"}, {{1}});
    report.setDataset("D", &rows);
    report.prepare();

    TFraReportePers frame; // the shared window's frame: no title
    frame.setReport(&report);
    TFrmEnviarCorreo correo;
    setFrmEnviarCorreo(&correo);
    // Left over from an earlier message: opening the dialog again must clear it, as the check on
    // TxtPara shows.
    Control<QLineEdit>(correo, "TxtPara")->setText("anterior@ejemplo.mx");
    QString attached;
    DialogScript script;
    // The file exists only while the dialog is open, so it is inspected in here and its path is
    // kept for afterwards.
    script.expectModal("FrmEnviarCorreo").rejectModal([&](QDialog*) {
        attached = correo.AdjuntoRuta;
        EXPECT_TRUE(QFileInfo(attached).size() > 0);
        EXPECT_TRUE(correo.AdjuntoNombre.startsWith("ZANT__")) << correo.AdjuntoNombre.toStdString();
        EXPECT_TRUE(correo.AdjuntoNombre.endsWith(".pdf"));
        // Compares lengths only: each part of the date and time has a fixed width, so the pattern
        // is as long as a real name.
        EXPECT_EQ(correo.AdjuntoNombre.size(), QString("ZANT__dd_mm_yyyy_hh_nn_ss.pdf").size());
        EXPECT_EQ(Control<QLabel>(correo, "LblAdjuntos")->text(), correo.AdjuntoNombre);
        EXPECT_EQ(attached, root.path() + "/Compartido/Tmp/" + correo.AdjuntoNombre);
        EXPECT_EQ(Control<QLineEdit>(correo, "TxtPara")->text(), "");
        EXPECT_EQ(Control<QLineEdit>(correo, "TxtTitulo")->text(), "");
        // The frame has no title, so the place for it in the sentence is empty and two spaces are
        // left.
        EXPECT_TRUE(Control<QPlainTextEdit>(correo, "TxtMensaje")->toPlainText().startsWith(
            "Adjunto a este mensaje, encontrará el  generado el día: "));
        EXPECT_TRUE(Control<QPlainTextEdit>(correo, "TxtMensaje")->toPlainText().endsWith(" Horas. Gracias!"));
    });
    Control<QPushButton>(frame, "Button7")->click();
    // Without this check the next one would prove nothing: if the callback had not run, an empty
    // path would not exist either.
    EXPECT_FALSE(attached.isEmpty());
    // The dialog was rejected, and the file is removed all the same.
    EXPECT_FALSE(QFileInfo::exists(attached));

    // After mailing, "Archivo PDF..." still asks for the file.
    script.expectModal("FrmOpcionesExportacion");
    script.expectFile(DialogKind::SaveFile).cancel();
    frame.Exportar(0);

    // Without the Tmp folder the dialog is not offered.
    QDir(root.path() + "/Compartido/Tmp").removeRecursively();
    // Only the message is scripted, so the mail dialog must not open when the PDF could not be
    // written.
    script.expectMessageContaining("No fue posible crear el archivo PDF");
    Control<QPushButton>(frame, "Button7")->click();
    setFrmEnviarCorreo(nullptr);
}
