/*
 * Answers dialog requests with real Qt dialogs. handle() picks a run function by kind, which
 * builds the dialog, blocks in exec() and copies the outcome into a DialogAnswer, whose initial
 * Cancel stands when the user backs out. Message, input and file dialogs are built by separate
 * create functions, so they can be set up without being run. Each message box button carries its
 * DialogResult as a property, written by createMessageBox and read by messageBoxResult, so both
 * must get the same request.
 */
#include "platform/ui/QtDialogHandler.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace zant::ui {

namespace {

constexpr const char* resultProperty = "zantDialogResult";

// Null when the request names no parent and no window of the program is active; callers have to
// cope with that.
QWidget* parentOf(const DialogRequest& request)
{
    return request.parent ? request.parent : QApplication::activeWindow();
}

// A dialog belongs to the window it is opened over for stacking and placing, not for its looks:
// as that window's child it would take the window's style sheet (the login's white labels), so
// it is a window of its own with that window as its transient parent, and it keeps the style of
// the active theme wherever it is opened.
class CentreOverOwner : public QObject
{
public:
    // As a child of the dialog the filter is deleted together with it, so nobody has to keep a
    // pointer to it.
    CentreOverOwner(QWidget* dialog, QWidget* owner)
        : QObject(dialog)
        , owner_(owner)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && owner_) {
            auto* dialog = static_cast<QWidget*>(watched);
            // The size has to be settled before the centre is taken. An owner centred on (500,
            // 400) and a dialog of 200 by 100, whose own centre is (99, 49), put the corner at
            // (401, 351).
            dialog->adjustSize();
            dialog->move(owner_->frameGeometry().center() - dialog->rect().center());
        }
        // False lets the dialog still process the event itself.
        return false;
    }

private:
    // Turns null by itself if the owner is destroyed first; the dialog is then not moved.
    QPointer<QWidget> owner_;
};

// The dialog has no Qt parent, so the returned pointer is its sole owner. Without an owner window
// it is neither linked nor centred.
template <typename Dialog> std::unique_ptr<Dialog> ownedDialog(const DialogRequest& request)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->setWindowModality(Qt::ApplicationModal);
    if (QWidget* owner = parentOf(request)) {
        QWidget* window = owner->window();
        // A window that has not been created natively yet has no handle; the dialog is then only
        // centred over it.
        if (QWindow* ownerWindow = window->windowHandle()) {
            // Forces the native window into being, since windowHandle() is null until then.
            dialog->createWinId();
            dialog->windowHandle()->setTransientParent(ownerWindow);
        }
        new CentreOverOwner(dialog.get(), window);
    }
    return dialog;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

void showPreview(QLabel* preview, const QString& path)
{
    const QPixmap picture(path);
    // A folder or a file that is no readable picture loads as null; clearing removes the preview
    // of the previous selection.
    if (picture.isNull()) {
        preview->clear();
        return;
    }
    // The proportions are kept: a picture of 800 by 400 becomes 200 by 100 in the 200 by 200
    // label.
    preview->setPixmap(
        picture.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void addPicturePreview(QFileDialog& dialog)
{
    // The grid layout belongs to Qt's own file dialog, so the native one must be switched off
    // before this call. With any other layout the dialog simply goes without a preview.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setFixedSize(200, 200);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // One column past the last, spanning all the rows, so nothing already in the dialog is
    // displaced.
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { showPreview(preview, path); });
}

DialogAnswer runMessageBox(const DialogRequest& request)
{
    const auto box = createMessageBox(request);
    box->exec();
    DialogAnswer answer;
    // The return value of exec() is no use here, because the buttons are custom ones and not Qt's
    // standard buttons.
    answer.result = messageBoxResult(*box, request);
    return answer;
}

DialogAnswer runInputDialog(const DialogRequest& request)
{
    const auto dialog = createInputDialog(request);
    DialogAnswer answer;
    // Callers must look at the result, not the text: an accepted empty input and a cancelled one
    // both leave the text empty.
    if (dialog->exec() == QDialog::Accepted) {
        answer.result = DialogResult::Ok;
        answer.text = dialog->textValue();
    }
    return answer;
}

DialogAnswer runFileDialog(const DialogRequest& request)
{
    const auto dialog = createFileDialog(request);
    DialogAnswer answer;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        answer.result = DialogResult::Ok;
        answer.text = dialog->selectedFiles().first();
    }
    return answer;
}

DialogAnswer runColorDialog(const DialogRequest& request)
{
    const auto dialog = ownedDialog<QColorDialog>(request);
    dialog->setWindowTitle(request.caption);
    // Qt's own dialog, with the Spanish texts of the translation.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // Without a valid colour the dialog keeps Qt's own starting colour.
    if (request.color.isValid())
        dialog->setCurrentColor(request.color);
    DialogAnswer answer;
    if (dialog->exec() == QDialog::Accepted) {
        answer.result = DialogResult::Ok;
        answer.color = dialog->selectedColor();
    }
    return answer;
}

DialogAnswer runPrintDialog(const DialogRequest& request)
{
    // Only carries the settings in and out of the dialog; nothing is printed here. It is declared
    // before the dialog, which points to it, and so is destroyed after it.
    QPrinter printer;
    if (!request.print.printerName.isEmpty())
        printer.setPrinterName(request.print.printerName);
    printer.setCopyCount(request.print.copies);
    QPrintDialog dialog(&printer, parentOf(request));
    dialog.setWindowTitle(request.caption);
    DialogAnswer answer;
    if (dialog.exec() == QDialog::Accepted) {
        answer.result = DialogResult::Ok;
        // Read back from the printer, which the dialog updates when it is accepted.
        answer.print = {printer.printerName(), printer.copyCount()};
    }
    return answer;
}

} // namespace

std::unique_ptr<QMessageBox> createMessageBox(const DialogRequest& request)
{
    auto box = ownedDialog<QMessageBox>(request);
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setIcon(iconOf(request.messageKind));
    for (DialogResult b : buttonList(request.buttons)) {
        // Only the Esc button gets the reject role, so that Qt does not pick another one for Esc
        // (or the title bar's close) where the box has none.
        const bool escape = request.escapeButton == b;
        QPushButton* button = box->addButton(buttonCaption(b), escape ? QMessageBox::RejectRole
                                                                      : QMessageBox::ActionRole);
        // The role cannot identify a button, since several share ActionRole; the property can.
        button->setProperty(resultProperty, static_cast<int>(b));
        if (escape)
            box->setEscapeButton(button);
        // A default that is not in the button set matches nothing, and the choice is left to Qt.
        if (b == request.defaultButton)
            box->setDefaultButton(button);
    }
    return box;
}

DialogResult messageBoxResult(const QMessageBox& box, const DialogRequest& request)
{
    // Null when the box ended without a button. The Esc answer is used then or, if there is none,
    // the safe one: No for a YesNo box.
    if (const QAbstractButton* clicked = box.clickedButton())
        return static_cast<DialogResult>(clicked->property(resultProperty).toInt());
    return request.escapeButton.value_or(safeAnswer(request.buttons));
}

std::unique_ptr<QInputDialog> createInputDialog(const DialogRequest& request)
{
    auto dialog = ownedDialog<QInputDialog>(request);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.caption);
    dialog->setLabelText(request.text);
    dialog->setTextValue(request.defaultValue);
    dialog->setTextEchoMode(request.echo == InputEcho::Masked ? QLineEdit::Password
                                                              : QLineEdit::Normal);
    dialog->setOkButtonText(buttonCaption(DialogResult::Ok));
    dialog->setCancelButtonText(buttonCaption(DialogResult::Cancel));
    return dialog;
}

std::unique_ptr<QFileDialog> createFileDialog(const DialogRequest& request)
{
    auto dialog = ownedDialog<QFileDialog>(request);
    dialog->setWindowTitle(request.caption);
    // Qt's own dialog, so that the Spanish labels and the picture preview are used.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QString acceptLabel = QStringLiteral("Abrir");
    QString nameLabel = QStringLiteral("Nombre:");
    // OpenFile and Picture share the default branch: one file, which must exist.
    switch (request.kind) {
    case DialogKind::SaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(request.defaultSuffix);
        acceptLabel = QStringLiteral("Guardar");
        break;
    case DialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        acceptLabel = QStringLiteral("Seleccionar");
        nameLabel = QStringLiteral("Carpeta:");
        break;
    default:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    }
    // After the modes: setting a mode puts Qt's own button texts back.
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog->setLabelText(QFileDialog::FileName, nameLabel);
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog->setLabelText(QFileDialog::Accept, acceptLabel);
    dialog->setLabelText(QFileDialog::Reject, buttonCaption(DialogResult::Cancel));
    if (!request.filter.isEmpty())
        dialog->setNameFilters(request.filter.split(QStringLiteral(";;")));
    if (!request.defaultValue.isEmpty()) {
        const QFileInfo start(request.defaultValue);
        if (start.isDir()) {
            dialog->setDirectory(start.absoluteFilePath());
        } else {
            // Also taken for a path that does not exist: "/datos/ventas.xml" opens /datos with
            // ventas.xml as the file name, which lets a save dialog propose a new file.
            dialog->setDirectory(start.absolutePath());
            dialog->selectFile(start.fileName());
        }
    }
    // Comes last because the preview needs the layout of Qt's own dialog, chosen above.
    if (request.kind == DialogKind::Picture)
        addPicturePreview(*dialog);
    return dialog;
}

DialogAnswer QtDialogHandler::handle(const DialogRequest& request)
{
    switch (request.kind) {
    case DialogKind::Message:
        return runMessageBox(request);
    case DialogKind::Input:
        return runInputDialog(request);
    case DialogKind::Modal: {
        DialogAnswer answer;
        // The dialog stays the caller's and is only run here; the request must carry one. A dialog
        // ending with done(5) gives modalResult 5 and the result Cancel, so callers with codes of
        // their own have to read modalResult.
        answer.modalResult = request.dialog->exec();
        answer.result =
            answer.modalResult == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
        return answer;
    }
    case DialogKind::OpenFile:
    case DialogKind::SaveFile:
    case DialogKind::Folder:
    case DialogKind::Picture:
        return runFileDialog(request);
    case DialogKind::Print:
        return runPrintDialog(request);
    case DialogKind::Color:
        return runColorDialog(request);
    }
    // Reached only by a value outside the enumeration; the empty answer counts as Cancel.
    return {};
}

} // namespace zant::ui
