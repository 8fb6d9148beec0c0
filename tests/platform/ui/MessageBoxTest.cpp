/*
 * Checks message and input boxes at two levels. The functions screens call build a DialogRequest
 * and pass it to the current handler, here a DialogScript that records and answers it;
 * createMessageBox and createInputDialog turn such a request into the real Qt dialog, which is
 * tried without exec. The last tests check DialogScript itself: what it reports, what it answers
 * to an unplanned box, and that it puts the previous handler back.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtDialogHandler.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zant::ui;
using zant::test::DialogScript;

namespace {

// One row per button set, used for both the recorded request and the real box, so the two are held
// to the same rules.
struct BoxCase
{
    Buttons buttons;
    QStringList captions; // in the order shown
    DialogResult messageDlgDefault;
    // Empty where no button stands for Esc; Esc must then leave the box open.
    std::optional<DialogResult> escape;
};

// The default is not just the first button: Abort/Retry/Ignore defaults to Retry. Sets with Cancel
// give Cancel on Esc, Yes/No gives No, and a lone Ok answers Esc as well.
const BoxCase boxCases[] = {
    {Buttons::Ok, {"Aceptar"}, DialogResult::Ok, DialogResult::Ok},
    {Buttons::YesNo, {"Sí", "No"}, DialogResult::Yes, DialogResult::No},
    {Buttons::OkCancel, {"Aceptar", "Cancelar"}, DialogResult::Ok, DialogResult::Cancel},
    {Buttons::YesNoCancel, {"Sí", "No", "Cancelar"}, DialogResult::Yes, DialogResult::Cancel},
    {Buttons::AbortIgnore, {"Abortar", "Ignorar"}, DialogResult::Abort, std::nullopt},
    {Buttons::AbortRetryIgnore,
     {"Abortar", "Reintentar", "Ignorar"},
     DialogResult::Retry,
     std::nullopt},
    {Buttons::RetryCancel, {"Reintentar", "Cancelar"}, DialogResult::Retry, DialogResult::Cancel},
};

// Sorted because QMessageBox arranges its buttons by the platform's layout, not by the order they
// were added; the expected captions are sorted the same way.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(MessageBox, EveryButtonSetIsRecordedWithItsDefaultAndEscape)
{
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.captions.join('/').toStdString());
        DialogScript script;
        // No answer is scripted, so the box is answered with its default button; the returned
        // value is therefore checked against messageDlgDefault.
        script.expectMessage("¿Continuar?");
        EXPECT_EQ(MessageDlg("¿Continuar?", MessageKind::Confirmation, c.buttons),
                  c.messageDlgDefault);
        ASSERT_EQ(script.shown().size(), 1u);
        const DialogRequest& shown = script.shown().front();
        EXPECT_EQ(shown.caption, "Confirmación");
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.defaultButton, c.messageDlgDefault);
        EXPECT_EQ(shown.escapeButton, c.escape);
    }
}

TEST(MessageBox, RealBoxShowsSpanishCaptionsDefaultAndEscapeButtons)
{
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.captions.join('/').toStdString());
        DialogRequest request;
        request.caption = "ZANT Caja";
        request.text = "Texto";
        request.messageKind = MessageKind::Warning;
        request.buttons = c.buttons;
        request.defaultButton = c.messageDlgDefault;
        request.escapeButton = c.escape;
        const auto box = createMessageBox(request);
        EXPECT_EQ(buttonTexts(*box), sorted(c.captions));
        EXPECT_EQ(box->windowTitle(), "ZANT Caja");
        EXPECT_EQ(box->text(), "Texto");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), buttonCaption(c.messageDlgDefault));
        if (c.escape) {
            ASSERT_NE(box->escapeButton(), nullptr);
            EXPECT_EQ(box->escapeButton()->text(), buttonCaption(*c.escape));
        }
    }
}

TEST(MessageBox, RealBoxAnswersTheButtonClickedAndEscClosesOnlyWhereAllowed)
{
    DialogRequest request;
    request.buttons = Buttons::YesNoCancel;
    request.escapeButton = DialogResult::Cancel;
    {
        // The box is shown but not executed, so the test can click and go on; messageBoxResult
        // then reads the outcome from the closed box.
        const auto box = createMessageBox(request);
        box->show();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "No")
                b->click();
        EXPECT_EQ(messageBoxResult(*box, request), DialogResult::No);
    }
    {
        const auto box = createMessageBox(request);
        box->show();
        // Sent straight to the box, so the test does not depend on which window has the keyboard
        // focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box.get(), &esc);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(messageBoxResult(*box, request), DialogResult::Cancel);
    }
    {
        // Abort/Ignore has no Esc button: the box stays open.
        request.buttons = Buttons::AbortIgnore;
        request.escapeButton.reset();
        const auto box = createMessageBox(request);
        box->show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box.get(), &esc);
        EXPECT_TRUE(box->isVisible());
    }
}

// The login's labels are white on its grey picture; a box opened over it keeps the theme's text
// colour, and still belongs to that window for stacking and placing.
TEST(MessageBox, KeepsTheThemeOverAWindowWithAStyleSheetOfItsOwn)
{
    QWidget owner;
    owner.setStyleSheet("QLabel { color: white; } QPushButton { color: white; }");
    owner.show();
    DialogRequest request;
    request.parent = &owner;
    request.text = "El password es incorrecto, por favor intentalo de nuevo";
    const auto box = createMessageBox(request);
    box->show();
    // The object name Qt itself gives the label with the message text.
    const auto* text = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(text, nullptr);
    const QColor theme = QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), theme);
    for (const QAbstractButton* b : box->buttons())
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
    // The native window handle exists once the box is shown, so this comes after show(). Style
    // sheets cascade to child widgets; the transient parent is a link between windows and carries
    // no style.
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_TRUE(box->isModal());
}

TEST(MessageBox, ShowMessageAndMessageBoxTakeTheirCaptions)
{
    setApplicationTitle("ZANT Caja");
    DialogScript script;
    script.expectMessage("Listo");
    script.expectMessage("¿Salir?").answer(DialogResult::No);
    script.expectMessageContaining("cancelada").answer(DialogResult::Ignore);
    ShowMessage("Listo");
    EXPECT_EQ(messageBox("¿Salir?", "Cierre", Buttons::YesNo, MessageKind::Confirmation),
              DialogResult::No);
    EXPECT_EQ(messageBox("La operación fue cancelada", "Correo", Buttons::AbortIgnore,
                         MessageKind::Error),
              DialogResult::Ignore);
    EXPECT_EQ(script.shownTexts(), (QStringList{"Listo", "¿Salir?", "La operación fue cancelada"}));
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].caption, "ZANT Caja");
    EXPECT_EQ(script.shown()[0].messageKind, MessageKind::Plain);
    EXPECT_EQ(script.shown()[1].caption, "Cierre");
    EXPECT_EQ(script.shown()[1].defaultButton, DialogResult::Yes);
    EXPECT_EQ(script.shown()[2].defaultButton, DialogResult::Abort);
}

TEST(MessageBox, NamedDefaultButtonIsKept)
{
    DialogScript script;
    script.expectMessage();
    // The named No replaces the Yes that boxCases gives this set, and the box, with no answer
    // scripted, returns it.
    EXPECT_EQ(MessageDlg("¿Borrar?", MessageKind::Warning, Buttons::YesNo, DialogResult::No),
              DialogResult::No);
    EXPECT_EQ(script.shown().front().caption, "Advertencia");
}

TEST(InputBox, CancelGivesTheDefaultTextAndOkTheTypedOne)
{
    DialogScript script;
    // Answers are used up in the order queued, one per InputBox call. Cancel gives back the
    // starting text, so a caller cannot tell it from Enter; InputQuery can.
    script.expectInput("Por favor captura el Id del apartado").cancel();
    script.expectInput().answerText("15");
    script.expectInput(); // Enter: the starting text
    EXPECT_EQ(InputBox("ZANT Caja", "Por favor captura el Id del apartado", "Id Apartado"),
              "Id Apartado");
    EXPECT_EQ(InputBox("ZANT Caja", "Id", "Id Apartado"), "15");
    EXPECT_EQ(InputBox("ZANT Caja", "Id", "3"), "3");
    EXPECT_EQ(script.shown().front().caption, "ZANT Caja");
    EXPECT_EQ(script.shown().front().defaultValue, "Id Apartado");
}

TEST(InputQuery, TellsWhetherTheUserConfirmedAndKeepsTheValueOnCancel)
{
    DialogScript script;
    // An empty text that is confirmed is still an answer: the call returns true and clears value.
    // A cancel returns false and leaves it alone.
    script.expectInput("Contraseña Anterior:").answerText("");
    script.expectInput().cancel();
    QString value = "previo";
    EXPECT_TRUE(
        InputQuery("Cambio de contraseña", "Contraseña Anterior:", value, InputEcho::Masked));
    EXPECT_EQ(value, "");
    value = "previo";
    EXPECT_FALSE(InputQuery("Cambio de contraseña", "Contraseña Nueva:", value));
    EXPECT_EQ(value, "previo");
    EXPECT_EQ(script.shown()[0].echo, InputEcho::Masked);
    EXPECT_EQ(script.shown()[1].echo, InputEcho::Normal);
}

TEST(InputQuery, RealDialogMasksPasswordsAndHasSpanishButtons)
{
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.caption = "Cambio de contraseña";
    request.text = "Contraseña Nueva:";
    request.defaultValue = "abc";
    request.echo = InputEcho::Masked;
    const auto dialog = createInputDialog(request);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->okButtonText(), "Aceptar");
    EXPECT_EQ(dialog->cancelButtonText(), "Cancelar");
    EXPECT_EQ(dialog->labelText(), "Contraseña Nueva:");
    EXPECT_EQ(dialog->textValue(), "abc");
}

TEST(DialogScript, UnexpectedBoxFailsWithItsTextAndAnswersSafely)
{
    // Ok is in neither button set below, so the checks cannot pass on the starting value.
    DialogResult answered = DialogResult::Ok;
    // The macro wants exactly one failure holding the given text. The script lives inside the
    // block so that what its destructor reports is counted too.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            answered =
                MessageDlg("¿Borrar la venta?", MessageKind::Confirmation, Buttons::YesNoCancel);
        },
        "¿Borrar la venta?");
    // An unplanned box gets its Esc answer, not its default: Cancel here and No below, where the
    // default Yes would have confirmed.
    EXPECT_EQ(answered, DialogResult::Cancel);
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            answered = MessageDlg("¿Cerrar?", MessageKind::Confirmation, Buttons::YesNo);
        },
        "Confirmación");
    EXPECT_EQ(answered, DialogResult::No);
    QString typed;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            typed = InputBox("ZANT Caja", "Nombre", "sin nombre");
        },
        "Nombre");
    EXPECT_EQ(typed, "sin nombre");
}

TEST(DialogScript, WrongTextMissingBoxAndMissingButtonFail)
{
    // The texts differ by one full stop, so an exact match fails. The box still uses up the
    // expectation; otherwise a second failure, for a box never shown, would break the count of
    // one.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage("Guardado");
            ShowMessage("Guardado.");
        },
        "Guardado.");
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessageContaining("nunca");
        },
        "never shown");
    // Ok/Cancel has no Yes, so the script reports it and answers Cancel. The inner EXPECT_EQ must
    // hold, or there would be two failures.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage().answer(DialogResult::Yes);
            EXPECT_EQ(MessageDlg("Hola", MessageKind::Information, Buttons::OkCancel),
                      DialogResult::Cancel);
        },
        "has no button \"Sí\"");
}

TEST(DialogScript, RestoresThePreviousHandler)
{
    DialogHandler* before = &dialogHandler();
    {
        DialogScript outer;
        {
            DialogScript inner;
            // Handlers nest: each script installs itself and restores the one it found, so scripts
            // must be destroyed in reverse order of creation.
            EXPECT_EQ(&dialogHandler(), &inner);
        }
        EXPECT_EQ(&dialogHandler(), &outer);
    }
    EXPECT_EQ(&dialogHandler(), before);
}
