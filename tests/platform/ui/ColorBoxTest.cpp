/*
 * Drives a colour list box the way a screen and a user do: by setColor, and by choosing its last
 * entry with the keyboard. A DialogScript answers the colour dialog that entry opens, so the
 * answer is queued before the key press. The text shown, the colour held and the signal sent are
 * then compared.
 */
#include "platform/ui/ColorBox.h"
#include "support/DialogScript.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zant::ui;
using zant::test::DialogScript;

namespace {

// An invalid QColor stands for no colour and has an entry like the others, so setColor(QColor())
// selects "Ninguno".
QList<NamedColor> pocos()
{
    return {{"Ninguno", QColor()}, {"Rojo", QColor(255, 0, 0)}, {"Azul", QColor(0, 0, 255)}};
}

// The user goes to the last entry, "Personalizado...", with the keyboard.
void PedirPersonalizado(ColorBox& caja)
{
    caja.setFocus();
    QTest::keyClick(&caja, Qt::Key_End);
}

TEST(ColorBox, AColourNotListedIsShownInOneCustomEntry)
{
    ColorBox caja(pocos());
    ASSERT_EQ(caja.count(), 4);
    EXPECT_EQ(caja.itemText(3), "Personalizado...");
    EXPECT_FALSE(caja.color().isValid());

    caja.setColor(QColor(0, 0, 255));
    EXPECT_EQ(caja.currentText(), "Azul");
    caja.setColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(caja.currentText(), "Personalizado #123456");
    EXPECT_EQ(caja.color(), QColor(0x12, 0x34, 0x56));
    // A second one takes the same entry, just above "Personalizado...".
    caja.setColor(QColor(0xAB, 0xCD, 0xEF));
    // Three names, one custom entry and "Personalizado..." make five; a new entry per colour would
    // make six.
    EXPECT_EQ(caja.count(), 5);
    EXPECT_EQ(caja.itemText(3), "Personalizado #ABCDEF");
    EXPECT_EQ(caja.itemText(4), "Personalizado...");
    caja.setColor(QColor());
    EXPECT_EQ(caja.currentText(), "Ninguno");
}

TEST(ColorBox, PersonalizadoOpensTheColourDialogAndACancelKeepsTheColourShown)
{
    DialogScript script;
    ColorBox caja(pocos());
    QList<QColor> elegidos;
    QObject::connect(&caja, &ColorBox::colorChosen, [&](const QColor& c) { elegidos << c; });
    caja.setColor(QColor(255, 0, 0));

    script.expectColor().cancel();
    PedirPersonalizado(caja);
    EXPECT_EQ(caja.currentText(), "Rojo");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().color, QColor(255, 0, 0)); // the dialog starts on the colour shown

    script.expectColor().answerColor(QColor(10, 20, 30));
    PedirPersonalizado(caja);
    EXPECT_EQ(caja.color(), QColor(10, 20, 30));
    EXPECT_EQ(caja.currentText(), "Personalizado #0A141E");

    // A listed colour chosen in the dialog picks its entry.
    script.expectColor().answerColor(QColor(0, 0, 255));
    PedirPersonalizado(caja);
    EXPECT_EQ(caja.currentText(), "Azul");
    // Red was set by setColor and the first dialog was cancelled, so neither is reported as
    // chosen.
    EXPECT_EQ(elegidos, (QList<QColor>{QColor(10, 20, 30), QColor(0, 0, 255)}));
}

} // namespace
