/*
 * Checks the two layers that turn a handler's exception into a message box. A handler wrapped by
 * guard or guarded shows at most one box and leaves its window usable; what escapes an unwrapped
 * handler reaches the application object, which shows it and ends the event loop with code 1,
 * except for a silent abort. DialogScript takes the boxes while it lives, so expectations are
 * queued before the call that fails.
 */
#include "platform/text/Refusal.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace zant::ui;
using zant::test::DialogScript;

namespace {

// A window whose button handler fails the way the shop code does: with a message, silently, or
// with something that is not an exception class at all.
class FailingWindow : public QWidget
{
public:
    enum class Failure { None, Message, Silent, Unknown };

    FailingWindow()
    {
        // The controls are members, not heap children: they are destroyed before the QWidget base
        // and take themselves off its child list, so they are not deleted twice.
        button.setParent(this);
        code.setParent(this);
        QObject::connect(&button, &QPushButton::clicked, this,
                         guarded(this, &FailingWindow::ButtonClick));
        QObject::connect(&code, &QLineEdit::textEdited, this,
                         guarded(this, [this](const QString& text) { lastCode = text; }));
    }

    void ButtonClick()
    {
        ++started;
        switch (failure) {
        case Failure::Message:
            throw std::runtime_error("No se pudo guardar la venta, intenta de nuevo");
        case Failure::Silent:
            // Abort does not return, so no break is needed; running on into the next case would
            // throw 42 and bring a box.
            Abort();
        case Failure::Unknown:
            throw 42;
        case Failure::None:
            break;
        }
        // Reached only when nothing was thrown, so started 1 with finished 0 shows a handler cut
        // short.
        ++finished;
    }

    QPushButton button;
    QLineEdit code;
    Failure failure = Failure::None;
    int started = 0;
    int finished = 0;
    QString lastCode;
};

} // namespace

TEST(Guard, ExceptionBecomesOneErrorBoxAndTheWindowStaysUsable)
{
    setApplicationTitle("ZANT Caja");
    FailingWindow window;
    DialogScript script;
    script.expectMessage("No se pudo guardar la venta, intenta de nuevo");
    window.failure = FailingWindow::Failure::Message;
    window.button.click();
    EXPECT_EQ(window.started, 1);
    EXPECT_EQ(window.finished, 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "ZANT Caja");
    EXPECT_EQ(script.shown()[0].messageKind, MessageKind::Error);
    EXPECT_EQ(script.shown()[0].buttons, Buttons::Ok);
    EXPECT_EQ(script.shown()[0].parent, &window);

    window.failure = FailingWindow::Failure::None;
    window.button.click();
    EXPECT_EQ(window.finished, 1);
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST(Guard, ARefusalBecomesAnInformationBoxWithItsMessage)
{
    FailingWindow window;
    DialogScript script;
    script.expectMessage("La fecha de pago no puede ser una fecha futura, gracias!");
    guard(&window, [] { throw zant::text::Refusal("La fecha de pago no puede ser una fecha futura, gracias!"); });
    ASSERT_EQ(script.shown().size(), 1u);
    // The same guard gives a runtime_error the Error kind and the application title as its
    // caption; a Refusal takes the Information kind and that kind's caption.
    EXPECT_EQ(script.shown()[0].messageKind, MessageKind::Information);
    EXPECT_EQ(script.shown()[0].caption, kindCaption(MessageKind::Information));
    EXPECT_EQ(script.shown()[0].parent, &window);
}

TEST(Guard, AbortStopsTheHandlerWithoutABox)
{
    FailingWindow window;
    DialogScript script;
    window.failure = FailingWindow::Failure::Silent;
    window.button.click();
    EXPECT_EQ(window.started, 1);
    EXPECT_EQ(window.finished, 0);
    EXPECT_TRUE(script.shown().empty());
}

TEST(Guard, UnknownExceptionAndEmptyMessageGiveTheGenericText)
{
    FailingWindow window;
    DialogScript script;
    // One box is for the thrown 42, one for the exception whose what() is empty; if either fails
    // to appear, the script itself reports it when destroyed.
    script.expectMessage(unexpectedErrorText());
    script.expectMessage(unexpectedErrorText());
    window.failure = FailingWindow::Failure::Unknown;
    window.button.click();
    guard(&window, [] { throw std::runtime_error(""); });
}

TEST(Guard, GuardedSlotTakesTheSignalArgumentsItNeeds)
{
    FailingWindow window;
    DialogScript script;
    window.code.setText("");
    // The signal is emitted by hand because setText does not send textEdited. Its text reaches the
    // lambda, while ButtonClick takes no argument although clicked carries a bool.
    window.code.textEdited("7501");
    EXPECT_EQ(window.lastCode, "7501");
    guard(&window, [&] { window.lastCode += "!"; });
    EXPECT_EQ(window.lastCode, "7501!");
}

namespace {

constexpr auto Fail = QEvent::User;
constexpr auto GoOn = QEvent::Type(QEvent::User + 1);

// An object whose event handler fails outside any guard, the way a paint or key handler can.
// Before failing it asks for one more event, which ends the loop only if the loop went on.
class UnguardedHandler : public QObject
{
public:
    std::function<void()> failure;

    bool event(QEvent* event) override
    {
        if (event->type() == GoOn) {
            QCoreApplication::exit(0);
        } else if (event->type() == Fail) {
            // Posted before failure(), which throws. When the loop ends with 1 the event is still
            // queued, and Qt drops it as the handler is destroyed.
            QCoreApplication::postEvent(this, new QEvent(GoOn));
            failure();
        } else {
            return QObject::event(event);
        }
        return true;
    }
};

} // namespace

TEST(ApplicationFrame, WhatEscapesAHandlerIsShownAndEndsTheEventLoops)
{
    // A plain QApplication does not catch what a handler throws, so the cases below need the
    // program's own class.
    ASSERT_NE(dynamic_cast<zant::ui::Application*>(qApp), nullptr);
    const struct
    {
        const char* what;
        std::function<void()> failure;
        QString shown; // empty: no box, and the program goes on
        int exitCode;
    } cases[] = {
        {"error with a message", [] { throw std::runtime_error("La impresora no responde"); },
         "La impresora no responde", 1},
        {"something that is no exception class", [] { throw 42; }, unexpectedErrorText(), 1},
        {"silent abort", [] { Abort(); }, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnguardedHandler handler;
        handler.failure = c.failure;
        DialogScript script;
        if (!c.shown.isEmpty())
            script.expectMessage(c.shown);
        QCoreApplication::postEvent(&handler, new QEvent(Fail));
        EXPECT_EQ(QCoreApplication::exec(), c.exitCode);
        EXPECT_EQ(script.shown().size(), c.shown.isEmpty() ? 0u : 1u);
    }
}

// A handler that fails again while the box of its first failure is open gets no second box.
TEST(ApplicationFrame, AFailureWhileTheBoxIsOpenIsNotShownAgain)
{
    UnguardedHandler again;
    again.failure = [] { throw std::runtime_error("otra vez"); };
    UnguardedHandler handler;
    handler.failure = [] { throw std::runtime_error("La impresora no responde"); };
    DialogScript script;
    script.expectMessage(QStringLiteral("La impresora no responde")).whileShown([&again] {
        // sendEvent delivers at once, inside the open box, and leaves ownership with the caller,
        // so a local event will do; postEvent takes over a heap one.
        QEvent fail(Fail);
        QCoreApplication::sendEvent(&again, &fail);
    });
    QCoreApplication::postEvent(&handler, new QEvent(Fail));
    EXPECT_EQ(QCoreApplication::exec(), 1);
    EXPECT_EQ(script.shownTexts(), QStringList{QStringLiteral("La impresora no responde")});
}
