/*
 * Clicks the keys of an on-screen keypad and checks that the text lands in the line edit beside
 * it, while that box keeps the keyboard focus.
 */
#include "core/TecladoNumerico.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zant::core::TTecladoNumerico;

// The keypad types into the box that has the focus and leaves the focus there.
TEST(TecladoNumerico, TypesIntoTheFocusedBoxWithoutTakingTheFocus)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* teclado = new TTecladoNumerico(&ventana);
    auto* columna = new QVBoxLayout(&ventana);
    columna->addWidget(caja);
    columna->addWidget(teclado);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    caja->setFocus();
    // Focus arrives through the event loop once the window is active, so the clicks wait until
    // there is a focused box to type into.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == caja; }));

    QSignalSpy enter(caja, &QLineEdit::returnPressed);
    // The text grows to 12.5, the arrow takes off the 5, and the 7 makes it 12.7.
    for (const char* tecla : {"1", "2", ".", "5", "←", "7"})
        QTest::mouseClick(teclado->Tecla(QString::fromUtf8(tecla)), Qt::LeftButton);
    EXPECT_EQ(caja->text(), QStringLiteral("12.7"));
    EXPECT_EQ(QApplication::focusWidget(), caja);
    QTest::mouseClick(teclado->Tecla(QStringLiteral("Enter")), Qt::LeftButton);
    EXPECT_EQ(enter.size(), 1);
}
