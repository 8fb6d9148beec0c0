#pragma once

// Answers the boxes and dialogs a test step raises, and records what was shown:
//
//     DialogScript script;   // the handler while it lives
//     script.expectMessage("¿Deseas guardar?").answer(DialogResult::Yes);
//     script.expectInput().answerText("Caja 2");
//     script.expectModal("FrmBuscaProductos").acceptModal([](QDialog* d) { ... });
//     script.expectColor().answerColor(QColor(10, 20, 30));
//     doStep();
//     EXPECT_EQ(script.shownTexts(), (QStringList{"¿Deseas guardar?", "Nombre:"}));
//
// Expectations are met in order. A dialog with none queued fails the test with its caption and
// text and gets the answer that changes nothing (Cancel, No, empty). An expectation without an
// answer is met as Enter would meet it: the default button, the starting text, the dialog
// accepted, the printer as offered; a file dialog is cancelled. Expectations still queued when the
// script ends fail the test.

#include "platform/ui/Dialogs.h"
#include "support/QtPrinting.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zant::test {

using ModalFill = std::function<void(QDialog*)>;

class DialogExpectation
{
public:
    // A message box's button; Ok or Cancel for an input box.
    DialogExpectation& answer(ui::DialogResult button);
    // An input box confirmed with this text.
    DialogExpectation& answerText(const QString& text);
    // An input, file or print dialog cancelled.
    DialogExpectation& cancel();
    // The dialog is shown, fill runs (it may set widgets, or press a button that closes the
    // dialog itself), then a dialog still open is accepted or rejected.
    DialogExpectation& acceptModal(ModalFill fill = {});
    DialogExpectation& rejectModal(ModalFill fill = {});
    DialogExpectation& answerPath(const QString& path);
    DialogExpectation& answerPrint(const ui::PrintSettings& settings);
    // A colour dialog confirmed with this colour.
    DialogExpectation& answerColor(const QColor& color);
    // Runs while the dialog is up, before it is answered: to check what holds while a user
    // reads it (another workstation can write the files, say).
    DialogExpectation& whileShown(std::function<void()> check);

private:
    friend class DialogScript;
    enum class Match { Any, Exact, Contains };

    ui::DialogKind kind = ui::DialogKind::Message;
    Match match = Match::Any;
    QString expected; // the text, the prompt, or the modal dialog's object name
    std::optional<ui::DialogResult> result;
    QString text;
    ModalFill fill;
    std::function<void()> duringShow;
    ui::PrintSettings print;
    bool printGiven = false;
    QColor color;
};

class DialogScript : public ui::DialogHandler
{
public:
    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // An empty text matches any box.
    DialogExpectation& expectMessage(const QString& exactText = {});
    DialogExpectation& expectMessageContaining(const QString& part);
    DialogExpectation& expectInput(const QString& exactPrompt = {});
    // An empty name matches any dialog.
    DialogExpectation& expectModal(const QString& objectName = {});
    // kind: OpenFile, SaveFile, Folder or Picture.
    DialogExpectation& expectFile(ui::DialogKind kind = ui::DialogKind::OpenFile);
    DialogExpectation& expectPrint();
    DialogExpectation& expectColor();

    // The texts of the message boxes and the prompts of the input boxes, in order.
    QStringList shownTexts() const;
    // Every request, in order (a modal request's dialog pointer may be gone by now).
    const std::vector<ui::DialogRequest>& shown() const { return shown_; }
    qsizetype pending() const { return static_cast<qsizetype>(queue_.size()); }

    ui::DialogAnswer handle(const ui::DialogRequest& request) override;

private:
    DialogExpectation& queue(ui::DialogKind kind, DialogExpectation::Match match,
                             const QString& expected);
    bool matches(const DialogExpectation& expectation, const ui::DialogRequest& request) const;

    ui::DialogHandler* previous_;
    std::deque<std::unique_ptr<DialogExpectation>> queue_;
    std::vector<ui::DialogRequest> shown_;
};

} // namespace zant::test
