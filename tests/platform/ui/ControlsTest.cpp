/*
 * Builds buttons, a text box and a grid with the ui helper functions and checks how they behave
 * under key presses and clicks, more than how they look. Each test owns a window that is the
 * parent of the controls, so they are freed with it. Signal spies count what a key or click set
 * off.
 */
#include "platform/ui/Controls.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace zant;

namespace {

// Enter in a dialog's box clicks the dialog's default button; a number box beside a button that
// is never the default keeps Enter to itself.
TEST(Controls, EnterInABoxClicksOnlyAButtonThatMayBeTheDefault)
{
    const struct
    {
        const char* maker;
        std::function<QPushButton*(QWidget*)> boton;
        int clics;
    } casos[] = {
        {"pushButton", [](QWidget* d) { return ui::pushButton(d, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar")); }, 1},
        {"nonDefaultButton",
         [](QWidget* d) { return ui::nonDefaultButton(d, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar")); }, 0},
        {"nonDefaultButton with icon",
         [](QWidget* d) { return ui::nonDefaultButton(d, QStringLiteral("BtnBuscar"), QIcon(), QStringLiteral("Buscar")); }, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.maker);
        QDialog dialogo;
        auto* columna = new QVBoxLayout(&dialogo);
        QLineEdit* caja = ui::lineEdit(&dialogo, QStringLiteral("Edit1"));
        QPushButton* boton = caso.boton(&dialogo);
        columna->addWidget(caja);
        columna->addWidget(boton);
        // Showing comes before the key press because QDialog chooses a default button among its
        // autoDefault ones as it is shown.
        dialogo.show();
        caja->setFocus();
        QSignalSpy clics(boton, &QPushButton::clicked);
        // QLineEdit lets Return pass on to the dialog, which clicks its default button: one click
        // for pushButton, none for the other two makers.
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(clics.count(), caso.clics);
        EXPECT_EQ(boton->objectName(), "BtnBuscar");
        EXPECT_EQ(boton->text(), "Buscar");
    }
}

TEST(Controls, AnIconButtonShowsTheActionsCaptionOnlyAsItsTipAndFollowsIt)
{
    QWidget ventana;
    QAction accion(QStringLiteral("Actualizar"), &ventana);
    // Starting disabled proves that the button copies the action's state when made; enabling it
    // later proves that it also follows changes.
    accion.setEnabled(false);
    QSignalSpy disparos(&accion, &QAction::triggered);
    QPushButton* boton = ui::iconButton(&ventana, QStringLiteral("Button3"), &accion);
    EXPECT_TRUE(boton->text().isEmpty());
    EXPECT_EQ(boton->toolTip(), "Actualizar");
    EXPECT_FALSE(boton->isEnabled());
    accion.setEnabled(true);
    EXPECT_TRUE(boton->isEnabled());
    boton->click();
    EXPECT_EQ(disparos.count(), 1);
}

// The lists of documents are read, never typed into: a double click chooses a row.
TEST(Controls, AListGridIsReadOnlyAndChoosesWholeRows)
{
    QWidget ventana;
    QTableWidget* g = ui::listGrid(&ventana, QStringLiteral("GridNotas"), {QStringLiteral("Número"), QStringLiteral("Total")});
    g->setRowCount(2);
    for (int fila = 0; fila < 2; ++fila)
        for (int c = 0; c < 2; ++c)
            g->setItem(fila, c, new QTableWidgetItem(QString::number(fila * 10 + c)));
    ventana.show();
    // visualItemRect gives viewport coordinates, so the clicks go to the viewport; the window is
    // shown first to have the grid laid out.
    const QPoint celda = g->visualItemRect(g->item(1, 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda);
    QTest::keyClicks(g, QStringLiteral("9"));
    // An open cell editor would be a QLineEdit inside the viewport, and the typed 9 would replace
    // the 11 that row 1 * 10 + column 1 gave the cell.
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(g->item(1, 1)->text(), "11");
    ASSERT_EQ(g->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(g->selectionModel()->selectedRows().first().row(), 1);
    EXPECT_EQ(g->selectedItems().size(), 2);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Número");
}

} // namespace
