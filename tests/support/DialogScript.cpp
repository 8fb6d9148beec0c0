/*
 * Plays the user's part at the dialogs of the code under test. A script installs itself as the
 * dialog handler, and its expect methods queue expectations whose returned reference takes the
 * answer. When a dialog is raised, handle records it, takes the front expectation, checks kind and
 * text, runs the whileShown check and builds the answer for that kind. The destructor puts back
 * the handler found at construction, so nested scripts must end in the reverse order of their
 * creation.
 */
#include "support/DialogScript.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace zant::test {

using ui::DialogAnswer;
using ui::DialogKind;
using ui::DialogRequest;
using ui::DialogResult;

namespace {

std::string kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return "message box";
    case DialogKind::Input:
        return "input box";
    case DialogKind::Modal:
        return "modal dialog";
    case DialogKind::OpenFile:
        return "open file dialog";
    case DialogKind::SaveFile:
        return "save file dialog";
    case DialogKind::Folder:
        return "folder dialog";
    case DialogKind::Picture:
        return "picture dialog";
    case DialogKind::Print:
        return "print dialog";
    case DialogKind::Color:
        return "colour dialog";
    }
    return "dialog";
}

// The text that matching and failure messages use. A modal dialog is known by its object name,
// which is what expectModal queues.
QString shownText(const DialogRequest& request)
{
    if (request.kind == DialogKind::Modal && request.dialog)
        return request.dialog->objectName();
    return request.text;
}

std::string describe(const DialogRequest& request)
{
    return kindName(request.kind) + " caption \"" + request.caption.toStdString() + "\" text \"" +
           shownText(request).toStdString() + "\"";
}

DialogAnswer cancelled()
{
    return {};
}

// Shows, fills and closes the dialog within this one call, without entering exec(). A null dialog
// gets the default answer.
DialogAnswer runModal(QDialog* dialog, const ModalFill& fill, bool accept)
{
    DialogAnswer answer;
    if (!dialog)
        return answer;
    // Set before show(), because Qt does not apply a change of modality to a window that is
    // already visible.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    if (fill)
        fill(dialog);
    if (dialog->isVisible())
        accept ? dialog->accept() : dialog->reject();
    // Read from the dialog and not from `accept`: if fill pressed a button that rejected the
    // dialog, the answer is Cancel even under acceptModal.
    answer.modalResult = dialog->result();
    answer.result =
        answer.modalResult == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    return answer;
}

// What a dialog nobody expected is answered: nothing changes.
DialogAnswer safeAnswer(const DialogRequest& request)
{
    DialogAnswer answer;
    if (request.kind == DialogKind::Message)
        answer.result = ui::safeAnswer(request.buttons);
    if (request.kind == DialogKind::Modal && request.dialog)
        request.dialog->reject();
    return answer;
}

} // namespace

DialogExpectation& DialogExpectation::answer(DialogResult button)
{
    result = button;
    return *this;
}

DialogExpectation& DialogExpectation::answerText(const QString& typed)
{
    result = DialogResult::Ok;
    text = typed;
    return *this;
}

DialogExpectation& DialogExpectation::cancel()
{
    return answer(DialogResult::Cancel);
}

DialogExpectation& DialogExpectation::acceptModal(ModalFill f)
{
    fill = std::move(f);
    return answer(DialogResult::Ok);
}

DialogExpectation& DialogExpectation::rejectModal(ModalFill f)
{
    fill = std::move(f);
    return answer(DialogResult::Cancel);
}

DialogExpectation& DialogExpectation::answerPath(const QString& path)
{
    return answerText(path);
}

// printGiven tells settings chosen by the test from the default-built ones; without it handle
// gives back the settings the request offered.
DialogExpectation& DialogExpectation::answerPrint(const ui::PrintSettings& settings)
{
    print = settings;
    printGiven = true;
    return answer(DialogResult::Ok);
}

DialogExpectation& DialogExpectation::answerColor(const QColor& chosen)
{
    color = chosen;
    return answer(DialogResult::Ok);
}

DialogExpectation& DialogExpectation::whileShown(std::function<void()> check)
{
    duringShow = std::move(check);
    return *this;
}

DialogScript::DialogScript() : previous_(&ui::dialogHandler())
{
    ui::setDialogHandler(this);
}

DialogScript::~DialogScript()
{
    ui::setDialogHandler(previous_);
    for (const auto& e : queue_)
        ADD_FAILURE() << "Expected " << kindName(e->kind) << " \"" << e->expected.toStdString()
                      << "\" was never shown";
}

// An empty text turns the match into Any, whatever was asked for. The reference returned is good
// only until the expectation is met, since handle takes it off the queue and destroys it on
// return.
DialogExpectation& DialogScript::queue(DialogKind kind, DialogExpectation::Match match,
                                       const QString& expected)
{
    auto e = std::make_unique<DialogExpectation>();
    e->kind = kind;
    e->match = expected.isEmpty() ? DialogExpectation::Match::Any : match;
    e->expected = expected;
    queue_.push_back(std::move(e));
    return *queue_.back();
}

DialogExpectation& DialogScript::expectMessage(const QString& exactText)
{
    return queue(DialogKind::Message, DialogExpectation::Match::Exact, exactText);
}

DialogExpectation& DialogScript::expectMessageContaining(const QString& part)
{
    return queue(DialogKind::Message, DialogExpectation::Match::Contains, part);
}

DialogExpectation& DialogScript::expectInput(const QString& exactPrompt)
{
    return queue(DialogKind::Input, DialogExpectation::Match::Exact, exactPrompt);
}

DialogExpectation& DialogScript::expectModal(const QString& objectName)
{
    return queue(DialogKind::Modal, DialogExpectation::Match::Exact, objectName);
}

DialogExpectation& DialogScript::expectFile(DialogKind kind)
{
    return queue(kind, DialogExpectation::Match::Any, {});
}

DialogExpectation& DialogScript::expectPrint()
{
    return queue(DialogKind::Print, DialogExpectation::Match::Any, {});
}

DialogExpectation& DialogScript::expectColor()
{
    return queue(DialogKind::Color, DialogExpectation::Match::Any, {});
}

QStringList DialogScript::shownTexts() const
{
    QStringList texts;
    for (const DialogRequest& r : shown_)
        if (r.kind == DialogKind::Message || r.kind == DialogKind::Input)
            texts << r.text;
    return texts;
}

// Both comparisons are case-sensitive: "guardar" is contained in "¿Deseas guardar?", "Guardar" is
// not.
bool DialogScript::matches(const DialogExpectation& e, const DialogRequest& request) const
{
    const QString actual = shownText(request);
    switch (e.match) {
    case DialogExpectation::Match::Any:
        return true;
    case DialogExpectation::Match::Exact:
        return actual == e.expected;
    case DialogExpectation::Match::Contains:
        return actual.contains(e.expected);
    }
    return false;
}

DialogAnswer DialogScript::handle(const DialogRequest& request)
{
    // Recorded before any check, so shown() and shownTexts() include the dialogs nobody expected.
    shown_.push_back(request);
    // A dialog of another kind leaves the queue untouched: if an input box is expected and a
    // message box comes first, the message box fails the test and the input box can still be met
    // afterwards.
    if (queue_.empty() || queue_.front()->kind != request.kind) {
        ADD_FAILURE() << "Unexpected " << describe(request)
                      << (queue_.empty() ? std::string()
                                         : "; expected a " + kindName(queue_.front()->kind));
        return safeAnswer(request);
    }
    // Taken off the queue first: a modal dialog's fill may raise the boxes that follow it.
    const std::unique_ptr<DialogExpectation> e = std::move(queue_.front());
    queue_.pop_front();
    // A wrong text, unlike a wrong kind, uses up the expectation, and the dialog still gets its
    // scripted answer so that the step can go on.
    if (!matches(*e, request))
        ADD_FAILURE() << "Expected " << kindName(e->kind) << " \"" << e->expected.toStdString()
                      << "\" but got " << describe(request);
    if (e->duringShow)
        e->duringShow();

    DialogAnswer answer;
    switch (request.kind) {
    case DialogKind::Message: {
        answer.result = e->result.value_or(request.defaultButton);
        // Checks the default button as well as a scripted one: answering Yes to a box with only Ok
        // fails the test, and the box gets the safe answer instead.
        if (!ui::buttonList(request.buttons).contains(answer.result)) {
            ADD_FAILURE() << "The " << describe(request) << " has no button \""
                          << ui::buttonCaption(answer.result).toStdString() << "\"";
            return safeAnswer(request);
        }
        return answer;
    }
    case DialogKind::Input:
        answer.result = e->result.value_or(DialogResult::Ok);
        // Once a result is set the stored text is returned, so answer(Ok) alone gives an empty
        // text. To confirm the starting text, leave the expectation unanswered.
        answer.text = e->result ? e->text : request.defaultValue;
        return answer;
    case DialogKind::Modal:
        return runModal(request.dialog, e->fill,
                        e->result.value_or(DialogResult::Ok) == DialogResult::Ok);
    case DialogKind::Print:
        // An unset result does not equal Cancel, so an unanswered print dialog goes on to Ok.
        if (e->result == DialogResult::Cancel)
            return cancelled();
        answer.result = DialogResult::Ok;
        answer.print = e->printGiven ? e->print : request.print;
        return answer;
    case DialogKind::Color:
        // Enter keeps the colour offered.
        if (e->result == DialogResult::Cancel)
            return cancelled();
        answer.result = DialogResult::Ok;
        // A QColor nobody set is invalid, which marks that the test chose no colour.
        answer.color = e->color.isValid() ? e->color : request.color;
        return answer;
    case DialogKind::OpenFile:
    case DialogKind::SaveFile:
    case DialogKind::Folder:
    case DialogKind::Picture:
        // The test is against Ok, the reverse of the print and colour cases: an unset result
        // differs from Ok, so a file dialog without an answer is cancelled.
        if (e->result != DialogResult::Ok)
            return cancelled();
        answer.result = DialogResult::Ok;
        answer.text = e->text;
        return answer;
    }
    return cancelled();
}

} // namespace zant::test
