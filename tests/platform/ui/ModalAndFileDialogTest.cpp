/*
 * Checks modal windows and the file, picture and print dialogs, mostly with a DialogScript in
 * place of the user, plus the Spanish texts Qt shows by itself. showModal hands the window to the
 * script, whose callback runs while it is open; the file functions put their arguments in a
 * DialogRequest and return a path or nothing. The real file dialogs are built with
 * createFileDialog and inspected without being run.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtDialogHandler.h"
#include "support/DialogScript.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zant::ui;
using zant::test::DialogScript;

namespace {

// A pre-created capture dialog as the screens hold them: "Aceptar" refuses an empty name with a
// box and otherwise closes with the code 5.
class CaptureDialog : public QDialog
{
public:
    CaptureDialog()
    {
        // expectModal recognises the window by this object name, and a failure about an unplanned
        // dialog quotes it.
        setObjectName("FrmCaptura");
        setWindowTitle("Captura");
        name = new QLineEdit(this);
        name->setObjectName("TxtNombre");
        auto* accept = new QPushButton("Aceptar", this);
        accept->setObjectName("BtnAceptar");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(accept);
        connect(accept, &QPushButton::clicked, this, [this] {
            if (name->text().isEmpty()) {
                ShowMessage("Por favor captura el nombre, gracias");
                return;
            }
            // 5 is neither Rejected (0) nor Accepted (1), so a test can see that the button's own
            // code came back.
            done(5);
        });
    }
    void showEvent(QShowEvent* event) override
    {
        ++shows;
        QDialog::showEvent(event);
    }

    QLineEdit* name;
    int shows = 0;
};

void press(QDialog* dialog, const char* objectName)
{
    dialog->findChild<QPushButton*>(objectName)->click();
}

} // namespace

TEST(ShowModal, TheTestFillsTheDialogBeforeItIsAcceptedOrRejected)
{
    CaptureDialog dialog;
    DialogScript script;
    // The callback only fills the box and does not close the window, so the script accepts it
    // afterwards and the result is Accepted.
    script.expectModal("FrmCaptura").acceptModal([](QDialog* d) {
        d->findChild<QLineEdit*>("TxtNombre")->setText("Caja 2");
    });
    script.expectModal("FrmCaptura").rejectModal();
    EXPECT_EQ(showModal(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.name->text(), "Caja 2");
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_EQ(showModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ShowModal, ButtonsOfTheDialogCloseItAndTheirBoxesAreAnsweredInOrder)
{
    CaptureDialog dialog;
    DialogScript script;
    // Here the callback closes the window itself through the button, and that code 5 is kept over
    // the Accepted the script would give.
    script.expectModal().acceptModal([](QDialog* d) {
        press(d, "BtnAceptar"); // empty: refused with a box, the dialog stays open
        EXPECT_TRUE(d->isVisible());
        d->findChild<QLineEdit*>("TxtNombre")->setText("Juan");
        press(d, "BtnAceptar");
    });
    // Queued after the modal because the box appears while the dialog is already open;
    // expectations follow the order in which things are shown.
    script.expectMessage("Por favor captura el nombre, gracias");
    EXPECT_EQ(showModal(&dialog), 5);
    EXPECT_EQ(script.shownTexts(), QStringList{"Por favor captura el nombre, gracias"});
}

TEST(ShowModal, AnUnexpectedDialogFailsAndIsRejectedWhateverItsLastResult)
{
    CaptureDialog dialog;
    // A reused dialog may still hold Accepted from its last run; the unplanned one must
    // nevertheless come back Rejected. The -1 shows that result was assigned.
    dialog.setResult(QDialog::Accepted);
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            result = showModal(&dialog);
        },
        "FrmCaptura");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(FileFilter, DelphiFilterTextBecomesQtFilters)
{
    // Name and pattern alternate between bars. Semicolons become single spaces, a name already
    // holding its pattern in brackets does not get it twice, a name without a pattern gets *, and
    // an empty name takes the pattern: "|*.txt" gives "*.txt (*.txt)".
    const struct
    {
        const char* delphi;
        const char* qt;
    } cases[] = {
        {"Archivos XML|*.xml|Todos|*.*", "Archivos XML (*.xml);;Todos (*.*)"},
        {"Imágenes|*.jpg;*.png; *.bmp", "Imágenes (*.jpg *.png *.bmp)"},
        {"Excel (*.xls)|*.xls", "Excel (*.xls)"},
        {"Texto", "Texto (*)"},
        {"|*.txt", "*.txt (*.txt)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFilterFromDelphi(c.delphi), QString(c.qt)) << c.delphi;
}

TEST(FileDialogs, AnswersArePathsOrNothing)
{
    DialogScript script;
    script.expectFile(DialogKind::OpenFile).answerPath("/tmp/proveedor.xml");
    script.expectFile(DialogKind::SaveFile).cancel();
    script.expectFile(DialogKind::Folder).answerPath("/tmp/respaldos");
    script.expectFile(DialogKind::Picture); // no answer: cancelled
    EXPECT_EQ(openFileDialog("Abrir XML", "Archivos XML|*.xml", "/tmp"), "/tmp/proveedor.xml");
    EXPECT_EQ(saveFileDialog("Guardar", "PDF|*.pdf", "/tmp/Reporte.pdf", "pdf"), std::nullopt);
    EXPECT_EQ(folderDialog("Carpeta"), "/tmp/respaldos");
    EXPECT_EQ(openPictureDialog("Fotografía del Producto"), std::nullopt);
    ASSERT_EQ(script.shown().size(), 4u);
    // The handler receives filters already in Qt form, as "Archivos XML|*.xml" was converted on
    // the way.
    EXPECT_EQ(script.shown()[0].filter, "Archivos XML (*.xml)");
    EXPECT_EQ(script.shown()[0].defaultValue, "/tmp");
    EXPECT_EQ(script.shown()[1].defaultSuffix, "pdf");
    EXPECT_TRUE(script.shown()[3].filter.contains("*.png"));
}

TEST(FileDialogs, RealDialogsAreSpanishAndOfTheirKind)
{
    QTemporaryDir dir;
    DialogRequest request;
    request.kind = DialogKind::SaveFile;
    request.caption = "Exportar";
    request.filter = qtFilterFromDelphi("PDF|*.pdf|Todos|*.*");
    request.defaultValue = dir.filePath("Reporte.pdf");
    request.defaultSuffix = "pdf";
    {
        const auto dialog = createFileDialog(request);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Guardar");
        EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "Cancelar");
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"PDF (*.pdf)", "Todos (*.*)"}));
        EXPECT_EQ(dialog->defaultSuffix(), "pdf");
        // canonicalPath resolves symbolic links, which some systems have in their temporary path;
        // both sides need it to compare equal.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(dialog->windowTitle(), "Exportar");
    }
    request.kind = DialogKind::Folder;
    EXPECT_EQ(createFileDialog(request)->fileMode(), QFileDialog::Directory);
    request.kind = DialogKind::OpenFile;
    {
        const auto dialog = createFileDialog(request);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Abrir");
        EXPECT_EQ(dialog->findChild<QLabel*>("PicturePreview"), nullptr);
    }
}

TEST(FileDialogs, PictureDialogPreviewsTheFileUnderTheCursor)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("foto.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The preview is read from disk, so the picture must be saved there first.
    ASSERT_TRUE(image.save(picture));
    DialogRequest request;
    request.kind = DialogKind::Picture;
    const auto dialog = createFileDialog(request);
    auto* preview = dialog->findChild<QLabel*>("PicturePreview");
    ASSERT_NE(preview, nullptr);
    // Emitting the signal stands in for moving the cursor. The second name has no file behind it,
    // and the preview must be emptied instead of keeping the red picture.
    dialog->currentChanged(picture);
    EXPECT_FALSE(preview->pixmap().isNull());
    dialog->currentChanged(dir.filePath("no-es-imagen.txt"));
    EXPECT_TRUE(preview->pixmap().isNull());
}

TEST(PrintDialog, GivesThePrinterAndCopiesChosen)
{
    DialogScript script;
    script.expectPrint().answerPrint({"EPSON TM-T88", 2});
    script.expectPrint().cancel();
    // Unlike an unanswered file dialog, which counts as cancelled, an unanswered print dialog is
    // accepted with the printer and copies offered.
    script.expectPrint();
    const auto chosen = printDialog({"Laser", 1});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->printerName, "EPSON TM-T88");
    EXPECT_EQ(chosen->copies, 2);
    EXPECT_EQ(script.shown()[0].print.printerName, "Laser");
    EXPECT_FALSE(printDialog());
    const auto offered = printDialog({"Laser", 3});
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->printerName, "Laser");
    EXPECT_EQ(offered->copies, 3);
}

// From the program's start, before any box of ours: Qt's own dialogs speak Spanish, and dates and
// times Mexico's (the test program's application object is the programs').
TEST(Application, QtsOwnTextsAreSpanishAndItsLocaleMexicos)
{
    // Context and source text must match Qt's own exactly, since translate returns the source text
    // when it finds no translation.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), "Nueva carpeta");
    EXPECT_EQ(QLocale().monthName(3), "marzo");
    // A no-break space separates the two letters, so a plain space would not compare equal.
    EXPECT_EQ(QLocale().toString(QTime(15, 30), "h:mm ap"), QStringLiteral("3:30 p.\u00a0m."));
    EXPECT_EQ(QLocale().toString(QDate(2024, 10, 15), QLocale::LongFormat), "martes, 15 de octubre de 2024");
}
