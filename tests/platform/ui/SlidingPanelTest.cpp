/*
 * Drives a folding tool panel through simulated mouse clicks, then inspects the grid that holds
 * its tools. The first test builds one panel per kind of handle and follows it across clicks,
 * comparing the panel's own flag with the real visibility of the tools. The second adds three
 * buttons to a two-column panel and reads their positions, parents and sizes back. Both set up a
 * Look before constructing the panel from it.
 */
#include "platform/ui/SlidingPanel.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zant;
using Panel = ui::SlidingPanel;

namespace {

// Whatever the handle is, a left click on it folds the tools open or shut; a right click on a
// caption handle leaves them as they are.
TEST(SlidingPanel, EveryKindOfHandleFoldsTheToolsWithALeftClick)
{
    // The cases mix both starting states, so the first click is tested for opening as well as for
    // shutting.
    const struct
    {
        const char* kind;
        Panel::Grip grip;
        Panel::Handle side;
        bool expanded;
    } casos[] = {
        {"shaded bar, open", Panel::Grip::Bar, Panel::Handle::Right, true},
        {"||||, shut, above", Panel::Grip::Lines, Panel::Handle::Above, false},
        {"≡, shut", Panel::Grip::Menu, Panel::Handle::Left, false},
        {"button, open", Panel::Grip::Button, Panel::Handle::Left, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.kind);
        Panel::Look look;
        look.grip = caso.grip;
        look.expanded = caso.expanded;
        look.handleName = QStringLiteral("Asa");
        Panel panel(QStringLiteral("SvHerramientas"), caso.side, look);
        panel.addTool(new QPushButton(QStringLiteral("Borrar")));
        // Until the panel is shown, isVisible() is false for the tools whatever the fold state.
        panel.show();
        auto* asa = panel.findChild<QWidget*>(QStringLiteral("Asa"));
        ASSERT_NE(asa, nullptr);
        EXPECT_EQ(panel.isExpanded(), caso.expanded);
        EXPECT_EQ(panel.tools()->isVisible(), caso.expanded);

        QTest::mouseClick(asa, Qt::LeftButton);
        EXPECT_EQ(panel.isExpanded(), !caso.expanded);
        EXPECT_EQ(panel.tools()->isVisible(), !caso.expanded);
        if (caso.grip != Panel::Grip::Button) {
            QTest::mouseClick(asa, Qt::RightButton);
            EXPECT_EQ(panel.isExpanded(), !caso.expanded);
        }
        // The second left click must bring back the starting state, whichever it was.
        QTest::mouseClick(asa, Qt::LeftButton);
        EXPECT_EQ(panel.isExpanded(), caso.expanded);
    }
}

// Tools fill the columns row after row, become the folding part's own and take the least size
// the look asks for; the handle's name defaults to the panel's plus "Manija".
TEST(SlidingPanel, ToolsFillTheColumnsRowAfterRow)
{
    Panel::Look look;
    look.columns = 2;
    look.columnWidth = 190;
    look.toolMinimum = QSize(0, 28);
    look.toolsName = QStringLiteral("SvProdTools");
    Panel panel(QStringLiteral("Panel"), Panel::Handle::Left, look);
    QList<QPushButton*> botones;
    for (const char* texto : {"Reimprimir", "Reenviar", "Guardar"}) {
        botones << new QPushButton(QString::fromLatin1(texto));
        panel.addTool(botones.last());
    }
    auto* rejilla = qobject_cast<QGridLayout*>(panel.tools()->layout());
    ASSERT_NE(rejilla, nullptr);
    // With two columns the third button wraps: index 2 goes to row 1, column 0.
    const QList<std::pair<int, int>> lugares{{0, 0}, {0, 1}, {1, 0}};
    for (int i = 0; i < botones.size(); ++i) {
        // For a button outside the layout indexOf gives -1 and these starting values stay, so the
        // comparison below fails.
        int fila = -1, columna = -1, filas = 0, columnas = 0;
        rejilla->getItemPosition(rejilla->indexOf(botones[i]), &fila, &columna, &filas, &columnas);
        EXPECT_EQ(std::make_pair(fila, columna), lugares[i]) << i;
        EXPECT_EQ(botones[i]->parentWidget(), panel.tools());
        EXPECT_EQ(botones[i]->minimumHeight(), 28);
    }
    EXPECT_EQ(panel.tools()->objectName(), "SvProdTools");
    // Two columns of 190 make 380, with nothing added for margins or spacing.
    EXPECT_EQ(panel.tools()->width(), 380);
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("PanelManija")), nullptr);
}

} // namespace
