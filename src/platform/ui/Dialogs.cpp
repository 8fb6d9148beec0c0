/*
 * Offers the program's message boxes, inputs, modal windows and file, print and colour dialogs as
 * plain functions. Each of them fills a DialogRequest and passes it to ask, which refuses it if a
 * write transaction is open and otherwise hands it to the current DialogHandler. The answer is
 * then reduced to what callers need: a button, a text, or nothing when the user cancelled. The
 * handler and the application title are shared by the whole process and can be replaced at run
 * time, so the same calls can be served without real windows.
 */
#include "platform/ui/Dialogs.h"

#include "platform/db/Transaction.h"
#include "platform/ui/QtDialogHandler.h"

#include <QDialog>
#include <QGuiApplication>
#include <QStringList>

#include <initializer_list>

namespace zant::ui {

namespace {

// Not owned: whoever sets it keeps it alive while it is in use, and sets null to return to the Qt
// dialogs.
DialogHandler* currentHandler = nullptr;

void refuseDuringTransaction(const DialogRequest& request)
{
    const QStringList open = db::openWriteTransactions();
    if (open.isEmpty())
        return;
    // A modal window is named by its title, since its request carries no text; a request without
    // text falls back to its caption too.
    const QString shown = request.kind == DialogKind::Modal || request.text.isEmpty() ? request.caption
                                                                                      : request.text;
    const QString description =
        QStringLiteral("Error del programa: se pidió mostrar \"%1\" con una transacción abierta en %2; la "
                       "operación se deshizo. Por favor reporta este error a soporte ZANT México, gracias.")
            .arg(shown, open.join(QStringLiteral(", ")));
#ifdef NDEBUG
    // The exception leaves through the code that asked for the dialog, so nothing after the
    // request runs there. Builds without NDEBUG stop the program instead.
    throw DialogDuringTransaction(description);
#else
    // Passed as an argument and not as the format, because the quoted dialog text may contain
    // percent signs.
    qFatal("%s", qUtf8Printable(description));
#endif
}

DialogAnswer ask(const DialogRequest& request)
{
    // Checked before the handler is even looked up, so a replaced handler is bound by the same
    // rule.
    refuseDuringTransaction(request);
    return dialogHandler().handle(request);
}

// The first of the preferred buttons that the set shows.
std::optional<DialogResult> firstShown(Buttons buttons,
                                       std::initializer_list<DialogResult> preferred)
{
    // The order of the preferred list decides, not the order in which the box shows its buttons.
    const QList<DialogResult> shown = buttonList(buttons);
    for (DialogResult b : preferred)
        if (shown.contains(b))
            return b;
    return std::nullopt;
}

// YesNoCancel gives Cancel, YesNo gives No and a lone Ok gives Ok. AbortIgnore and
// AbortRetryIgnore have none of the three, so Esc has no button there.
std::optional<DialogResult> escapeOf(Buttons buttons)
{
    return firstShown(buttons, {DialogResult::Cancel, DialogResult::No, DialogResult::Ok});
}

DialogResult showBox(const QString& text, const QString& caption, MessageKind kind, Buttons buttons,
                     DialogResult defaultButton, QWidget* parent)
{
    const QList<DialogResult> shown = buttonList(buttons);
    DialogRequest request;
    request.parent = parent;
    request.caption = caption;
    request.text = text;
    request.messageKind = kind;
    request.buttons = buttons;
    // A default the box does not show is replaced by its first button: Ok asked for on a YesNo box
    // becomes Yes.
    request.defaultButton = shown.contains(defaultButton) ? defaultButton : shown.first();
    request.escapeButton = escapeOf(buttons);
    const DialogResult result = ask(request).result;
    // A handler that answers a button the box does not have is taken as closing it with Esc.
    if (shown.contains(result))
        return result;
    // Boxes without an Esc button take safeAnswer, which is Abort for AbortRetryIgnore.
    return request.escapeButton.value_or(safeAnswer(buttons));
}

std::optional<QString> pathRequest(DialogKind kind, const QString& caption, const QString& filter,
                                   const QString& initialPath, const QString& defaultSuffix = {})
{
    DialogRequest request;
    request.kind = kind;
    request.caption = caption;
    request.filter = filter;
    request.defaultValue = initialPath;
    request.defaultSuffix = defaultSuffix;
    const DialogAnswer answer = ask(request);
    // An accepted dialog with an empty path counts as cancelled, so callers that get a value can
    // rely on it not being empty.
    if (answer.result != DialogResult::Ok || answer.text.isEmpty())
        return std::nullopt;
    return answer.text;
}

} // namespace

DialogDuringTransaction::DialogDuringTransaction(const QString& description)
    : std::logic_error(description.toStdString())
{
}

void setDialogHandler(DialogHandler* handler)
{
    currentHandler = handler;
}

DialogHandler& dialogHandler()
{
    if (currentHandler)
        return *currentHandler;
    // Built the first time it is needed, so a program that sets its own handler beforehand does
    // not create it.
    static QtDialogHandler real;
    return real;
}

// The order matters: the first button is the fallback default here and in safeAnswer. The list has
// at least one button on each path, which is what lets callers use first() without a test.
QList<DialogResult> buttonList(Buttons buttons)
{
    using R = DialogResult;
    switch (buttons) {
    case Buttons::Ok:
        return {R::Ok};
    case Buttons::YesNo:
        return {R::Yes, R::No};
    case Buttons::OkCancel:
        return {R::Ok, R::Cancel};
    case Buttons::YesNoCancel:
        return {R::Yes, R::No, R::Cancel};
    case Buttons::AbortIgnore:
        return {R::Abort, R::Ignore};
    case Buttons::AbortRetryIgnore:
        return {R::Abort, R::Retry, R::Ignore};
    case Buttons::RetryCancel:
        return {R::Retry, R::Cancel};
    }
    return {R::Ok};
}

QString buttonCaption(DialogResult button)
{
    switch (button) {
    case DialogResult::Ok:
        return QStringLiteral("Aceptar");
    case DialogResult::Cancel:
        return QStringLiteral("Cancelar");
    case DialogResult::Yes:
        return QStringLiteral("Sí");
    case DialogResult::No:
        return QStringLiteral("No");
    case DialogResult::Abort:
        return QStringLiteral("Abortar");
    case DialogResult::Retry:
        return QStringLiteral("Reintentar");
    case DialogResult::Ignore:
        return QStringLiteral("Ignorar");
    }
    return {};
}

QString kindCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Información");
    case MessageKind::Warning:
        return QStringLiteral("Advertencia");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmación");
    // A plain message has no caption of its own and takes the application's title.
    case MessageKind::Plain:
        break;
    }
    return applicationTitle();
}

namespace {
QString& titleOfTheProgram()
{
    static QString title;
    return title;
}
} // namespace

QString applicationTitle()
{
    const QString& title = titleOfTheProgram();
    // The fallback is looked up at each call, so a later change of the application name is seen.
    // Setting an empty title returns to it.
    return title.isEmpty() ? QGuiApplication::applicationName() : title;
}

void setApplicationTitle(const QString& title)
{
    titleOfTheProgram() = title;
}

// Differs from escapeOf in that it accepts Abort and gives an answer for any set: a lone Ok box
// has no preferred button and falls back to Ok itself.
DialogResult safeAnswer(Buttons buttons)
{
    return firstShown(buttons, {DialogResult::Cancel, DialogResult::No, DialogResult::Abort})
        .value_or(buttonList(buttons).first());
}

void ShowMessage(const QString& text)
{
    showBox(text, applicationTitle(), MessageKind::Plain, Buttons::Ok, DialogResult::Ok, nullptr);
}

DialogResult MessageDlg(const QString& text, MessageKind kind, Buttons buttons,
                        std::optional<DialogResult> defaultButton, QWidget* parent)
{
    // Prefers the affirmative button over the first one: AbortRetryIgnore defaults to Retry, while
    // AbortIgnore, with none of the three, defaults to its first, Abort.
    const DialogResult delphiDefault =
        firstShown(buttons, {DialogResult::Ok, DialogResult::Yes, DialogResult::Retry})
            .value_or(buttonList(buttons).first());
    return showBox(text, kindCaption(kind), kind, buttons, defaultButton.value_or(delphiDefault),
                   parent);
}

DialogResult messageBox(const QString& text, const QString& caption, Buttons buttons,
                        MessageKind kind, std::optional<DialogResult> defaultButton,
                        QWidget* parent)
{
    // Here the default is simply the first button, so AbortRetryIgnore starts on Abort, unlike in
    // MessageDlg.
    return showBox(text, caption, kind, buttons,
                   defaultButton.value_or(buttonList(buttons).first()), parent);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    QString value = defaultText;
    // The result can be ignored because a cancelled query leaves value as it was, which is the
    // default text.
    InputQuery(caption, prompt, value);
    return value;
}

// value is both the initial text and the result, and is changed only on Ok. An empty text that was
// accepted still returns true.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, InputEcho echo)
{
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.caption = caption;
    request.text = prompt;
    request.defaultValue = value;
    request.echo = echo;
    request.buttons = Buttons::OkCancel;
    const DialogAnswer answer = ask(request);
    if (answer.result != DialogResult::Ok)
        return false;
    value = answer.text;
    return true;
}

int showModal(QDialog* dialog)
{
    // A result left from an earlier show must not pass for this one's.
    dialog->setResult(QDialog::Rejected);
    DialogRequest request;
    request.kind = DialogKind::Modal;
    request.caption = dialog->windowTitle();
    request.dialog = dialog;
    // The dialog's own code is returned through modalResult; the button in result is not used for
    // modal windows.
    return ask(request).modalResult;
}

QString qtFilterFromDelphi(const QString& delphiFilter)
{
    const QStringList parts = delphiFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        // A closing bar leaves an empty last part, which is not a filter. A name without patterns
        // is kept and matches all files.
        if (name.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // Qt reads the patterns from the last parentheses: a name that already shows them
        // ("Imágenes (*.png)") would show them twice.
        if (name.endsWith(QLatin1Char(')'))) {
            // Cuts from the last opening parenthesis, so "Fotos (2) (*.png)" keeps "Fotos (2)". A
            // name that was only parentheses ends up empty and takes its patterns as the name.
            const qsizetype open = name.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                name = name.left(open).trimmed();
        }
        if (name.isEmpty())
            name = patterns;
        // Both arguments are replaced in one pass, so a "%2" inside a name stays as text.
        filters << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> openFileDialog(const QString& caption, const QString& filter,
                                      const QString& initialPath)
{
    return pathRequest(DialogKind::OpenFile, caption, qtFilterFromDelphi(filter), initialPath);
}

std::optional<QString> saveFileDialog(const QString& caption, const QString& filter,
                                      const QString& initialPath, const QString& defaultSuffix)
{
    return pathRequest(DialogKind::SaveFile, caption, qtFilterFromDelphi(filter), initialPath,
                       defaultSuffix);
}

std::optional<QString> folderDialog(const QString& caption, const QString& initialPath)
{
    return pathRequest(DialogKind::Folder, caption, {}, initialPath);
}

std::optional<QString> openPictureDialog(const QString& caption, const QString& initialPath,
                                         const QString& filter)
{
    // The built-in filter is written in the same bar-separated form callers use, so both go
    // through one conversion.
    const QString pictures =
        filter.isEmpty()
            ? QStringLiteral("Imágenes|*.jpg;*.jpeg;*.png;*.bmp;*.gif|Todos los archivos|*.*")
            : filter;
    return pathRequest(DialogKind::Picture, caption, qtFilterFromDelphi(pictures), initialPath);
}

std::optional<PrintSettings> printDialog(const PrintSettings& initial)
{
    DialogRequest request;
    request.kind = DialogKind::Print;
    request.caption = QStringLiteral("Imprimir");
    request.print = initial;
    const DialogAnswer answer = ask(request);
    // On cancel the caller gets nothing rather than the initial settings, so it can tell a cancel
    // from an unchanged accept.
    if (answer.result != DialogResult::Ok)
        return std::nullopt;
    return answer.print;
}

std::optional<QColor> colorDialog(const QColor& initial, QWidget* parent)
{
    DialogRequest request;
    request.kind = DialogKind::Color;
    request.parent = parent;
    request.caption = QStringLiteral("Color");
    request.color = initial;
    const DialogAnswer answer = ask(request);
    // An invalid colour counts as a cancel even when the answer is Ok.
    if (answer.result != DialogResult::Ok || !answer.color.isValid())
        return std::nullopt;
    return answer.color;
}

} // namespace zant::ui
