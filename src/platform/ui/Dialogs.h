#pragma once

// Every box, input box, modal show and file or print dialog of the programs goes through the one
// replaceable DialogHandler below, so that tests can answer them (tests/support/DialogScript).

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class QDialog;
class QWidget;

namespace zant::ui {

enum class DialogResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel, AbortIgnore, AbortRetryIgnore, RetryCancel };

enum class DialogKind { Message, Input, Modal, OpenFile, SaveFile, Folder, Picture, Print, Color };

enum class InputEcho { Normal, Masked };

struct PrintSettings
{
    QString printerName; // empty: the default printer
    int copies = 1;
};

struct DialogRequest
{
    DialogKind kind = DialogKind::Message;
    QWidget* parent = nullptr; // the window the dialog belongs to; null: the active window
    QString caption;
    QString text; // message text, or the prompt of an input box
    // Message boxes.
    MessageKind messageKind = MessageKind::Plain;
    Buttons buttons = Buttons::Ok;
    DialogResult defaultButton = DialogResult::Ok;
    std::optional<DialogResult> escapeButton; // none: Esc does not close the box
    // Input boxes: the starting text; file dialogs: the starting folder or file.
    QString defaultValue;
    InputEcho echo = InputEcho::Normal;
    // File dialogs: Qt filter text ("Archivos XML (*.xml);;Todos (*.*)").
    QString filter;
    QString defaultSuffix;
    PrintSettings print;
    QColor color;              // colour dialogs: the colour offered first
    QDialog* dialog = nullptr; // the dialog of a modal show
};

struct DialogAnswer
{
    DialogResult result = DialogResult::Cancel; // Ok or Cancel for input, file and print dialogs
    QString text;                               // typed text, or the chosen path
    int modalResult = 0;                        // of a modal show: QDialog::result()
    PrintSettings print;
    QColor color; // the colour chosen
};

class DialogHandler
{
public:
    virtual ~DialogHandler() = default;
    virtual DialogAnswer handle(const DialogRequest& request) = 0;
};

// No box or dialog is shown while the calling thread holds a write transaction open
// (db::openWriteTransactions()): it would wait for the user with the files locked for every
// other workstation. Such a request is a programming error. Debug builds stop the program with
// its description; release builds throw DialogDuringTransaction, so that the transaction rolls
// back as the exception unwinds and the guard of the handler shows the description afterwards.
// The rule holds for every handler, the test script's too.
class DialogDuringTransaction : public std::logic_error
{
public:
    explicit DialogDuringTransaction(const QString& description);
};

// Null puts the real handler (Qt dialogs) back. The handler is not owned.
void setDialogHandler(DialogHandler* handler);
DialogHandler& dialogHandler();

// The buttons of a set, in the order they are shown.
QList<DialogResult> buttonList(Buttons buttons);
// The Spanish caption of a button ("Aceptar", "Sí", ...).
QString buttonCaption(DialogResult button);
// The caption of a box: the Spanish name of its kind, or the application title for a plain one.
QString kindCaption(MessageKind kind);
// The program's title: the caption of plain message boxes. It is kept apart from Qt's display
// name, which the window system would append to every window's caption.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The answer that leaves things as they are: Cancel, else No, else Abort, else Ok.
DialogResult safeAnswer(Buttons buttons);

// The box with the application title as caption and an OK button.
void ShowMessage(const QString& text);

// Default button: OK, else Yes, else Retry, else the first; Esc gives Cancel, else No, else OK.
DialogResult MessageDlg(const QString& text, MessageKind kind, Buttons buttons,
                        std::optional<DialogResult> defaultButton = {}, QWidget* parent = nullptr);

// Application.MessageBox: the first button is the default unless another one is named.
DialogResult messageBox(const QString& text, const QString& caption, Buttons buttons,
                        MessageKind kind, std::optional<DialogResult> defaultButton = {},
                        QWidget* parent = nullptr);

// Cancel gives back defaultText.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// On OK value takes the typed text and the result is true; on Cancel value stays as it was.
bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                InputEcho echo = InputEcho::Normal);

// Shows a pre-created dialog modally and returns its result (QDialog::Accepted, Rejected or the
// code it gave to done()).
int showModal(QDialog* dialog);

// "Archivos XML|*.xml|Todos|*.*" -> "Archivos XML (*.xml);;Todos (*.*)".
QString qtFilterFromDelphi(const QString& delphiFilter);

// The filters take Delphi filter text; initialPath is a folder or a file to start from.
std::optional<QString> openFileDialog(const QString& caption, const QString& filter,
                                      const QString& initialPath = {});
std::optional<QString> saveFileDialog(const QString& caption, const QString& filter,
                                      const QString& initialPath = {},
                                      const QString& defaultSuffix = {});
std::optional<QString> folderDialog(const QString& caption, const QString& initialPath = {});
// An empty filter offers the common picture formats.
std::optional<QString> openPictureDialog(const QString& caption, const QString& initialPath = {},
                                         const QString& filter = {});
std::optional<PrintSettings> printDialog(const PrintSettings& initial = {});
// The full colour dialog, starting on `initial`; nothing when it is cancelled.
std::optional<QColor> colorDialog(const QColor& initial, QWidget* parent = nullptr);

} // namespace zant::ui
