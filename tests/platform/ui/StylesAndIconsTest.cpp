/*
 * Checks the application's colour styles and the table that turns icon names into icons. The style
 * tests apply styles to the running application and measure the resulting palette, down to the
 * pixels of a drawn check box. They share the application-wide style, which the fixture sets back
 * to Light after each test. The icon tests need no fixture: they build small tables and look at
 * the icon each index gives, inside the range and outside it.
 */
#include "platform/ui/IconTable.h"
#include "platform/ui/Styles.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QStyle>

#include <gtest/gtest.h>

using namespace zant::ui;

namespace {

class Styles : public ::testing::Test
{
protected:
    // The style belongs to the whole application, so without this the last one applied would carry
    // over into later tests.
    void TearDown() override { applyStyle("Light"); }
};

} // namespace

TEST_F(Styles, TheEighteenNamesAreOffered)
{
    const QStringList expected{"Metropolis UI Dark",
                               "Metropolis UI Green",
                               "Metropolis UI Black",
                               "Metropolis UI Blue",
                               "Emerald Light Slate",
                               "Coral",
                               "Windows10 Blue",
                               "Windows10 Dark",
                               "Radiant",
                               "Windows10",
                               "Vapor",
                               "Copper",
                               "Jet",
                               "Emerald",
                               "Diamond",
                               "Sterling",
                               "Light",
                               "Auric"};
    EXPECT_EQ(styleNames(), expected);
}

TEST_F(Styles, EveryStyleAppliesOnFusionWithReadableText)
{
    // A set drops duplicates, so the final size of 18 proves that no two styles share a window
    // colour.
    QSet<QRgb> windows;
    for (const QString& name : styleNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(applyStyle(name));
        EXPECT_EQ(currentStyle(), name);
        const QPalette applied = QApplication::palette();
        EXPECT_EQ(applied.color(QPalette::Window), stylePalette(name).color(QPalette::Window));
        EXPECT_FALSE(qApp->styleSheet().isEmpty());
        // Lightness runs from 0 to 255. A background of 40 under text of 230 differs by 190 and
        // passes; 120 under 200 differs by 80 and fails.
        for (auto [back, front] : {std::pair{QPalette::Window, QPalette::WindowText},
                                   {QPalette::Base, QPalette::Text},
                                   {QPalette::Button, QPalette::ButtonText},
                                   {QPalette::Highlight, QPalette::HighlightedText}})
            EXPECT_GT(std::abs(applied.color(back).lightness() - applied.color(front).lightness()),
                      100)
                << back;
        windows.insert(applied.color(QPalette::Window).rgb());
    }
    EXPECT_EQ(windows.size(), 18);
}

TEST_F(Styles, DarkStylesHaveADarkWindowAndLightOnesALightOne)
{
    // Styles named in neither list, such as Coral, are held to neither limit.
    for (const char* dark :
         {"Metropolis UI Dark", "Metropolis UI Black", "Windows10 Dark", "Vapor", "Jet", "Auric"})
        EXPECT_LT(stylePalette(dark).color(QPalette::Window).lightness(), 80) << dark;
    for (const char* light : {"Light", "Windows10", "Diamond", "Sterling"})
        EXPECT_GT(stylePalette(light).color(QPalette::Window).lightness(), 200) << light;
}

// A check or radio box stands out from a dark window: Fusion's own outline is darker than it.
TEST_F(Styles, CheckAndRadioBoxesShowOnADarkWindow)
{
    for (const char* name : {"Windows10 Dark", "Light"}) {
        SCOPED_TRACE(name);
        applyStyle(QString::fromLatin1(name));
        const QColor window = QApplication::palette().color(QPalette::Window);
        // Without a caption: the picture is the box alone.
        QCheckBox casilla;
        QRadioButton opcion;
        for (QAbstractButton* boton : {static_cast<QAbstractButton*>(&casilla), static_cast<QAbstractButton*>(&opcion)}) {
            // The button is never shown or laid out, so it takes its own preferred size before
            // grab() draws it.
            boton->resize(boton->sizeHint());
            const QImage imagen = boton->grab().toImage();
            // Keeps the largest difference found in the picture: a single pixel more than 50 away
            // from the window's lightness is enough to pass.
            int contraste = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x)
                    contraste = std::max(contraste, std::abs(imagen.pixelColor(x, y).lightness() - window.lightness()));
            EXPECT_GT(contraste, 50) << boton->metaObject()->className();
        }
    }
}

TEST_F(Styles, UnknownNameFallsBackToLight)
{
    // Starting from Vapor makes the first fallback a real change, since Light would otherwise
    // already be in force.
    applyStyle("Vapor");
    // "light" is here because names must match in case too: it counts as unknown although "Light"
    // exists.
    for (const char* name : {"Inexistente", "", "light"}) {
        EXPECT_FALSE(applyStyle(name)) << name;
        EXPECT_EQ(currentStyle(), "Light");
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  stylePalette("Light").color(QPalette::Window));
    }
}

TEST(IconTable, KnownNamesComeFromTheThemeAndMissingOnesGetTheGenericIcon)
{
    const IconTable table({"document-new", "edit-delete", "zant-no-such-icon", "document-print"});
    ASSERT_EQ(table.count(), 4);
    for (int i = 0; i < table.count(); ++i) {
        EXPECT_FALSE(table.icon(i).isNull()) << i;
        EXPECT_FALSE(table.icon(i).pixmap(16, 16).isNull()) << i;
    }
    // name() is the theme name the icon was found under, which tells a themed icon from the
    // generic file icon expected at index 2.
    EXPECT_EQ(table.icon(0).name(), "document-new");
    EXPECT_EQ(table.icon(1).name(), "edit-delete");
    EXPECT_EQ(table.icon(2).name(),
              QApplication::style()->standardIcon(QStyle::SP_FileIcon).name());
}

TEST(IconTable, IndexOutsideTheTableDrawsNothing)
{
    const IconTable table({"document-new"});
    // With one entry the sole valid index is 0, so -1 and 1 are its nearest neighbours outside the
    // table.
    EXPECT_TRUE(table.icon(-1).isNull());
    EXPECT_TRUE(table.icon(1).isNull());
    EXPECT_EQ(IconTable().count(), 0);
}
