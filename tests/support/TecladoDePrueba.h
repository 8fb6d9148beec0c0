#pragma once

// Keys as the keyboard sends them: each to whatever has the focus then (a grid, then the cell
// editor it opens), so that a widget's own handling of its keys takes part as a user meets it.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace zant::test {

inline QWidget* ConElFoco(QWidget* siNadie)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : siNadie;
}

inline void TeclearAlFoco(QWidget* siNadie, const QString& texto)
{
    for (const QChar c : texto)
        QTest::keyClick(ConElFoco(siNadie), c.toLatin1());
}

// Enter and its aftermath: a cell editor hands in its text right after the key.
inline void EnterAlFoco(QWidget* siNadie)
{
    QTest::keyClick(ConElFoco(siNadie), Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace zant::test
