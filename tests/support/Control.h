#pragma once

// Screens keep their widgets private; a test reaches a control as a user sees it, by the system's
// object name:
//
//     test::Control<QLineEdit>(pantalla, "TxtCodigo")->setText("7501");
//     QTest::keyClick(test::Control<QLineEdit>(pantalla, "TxtCodigo"), Qt::Key_Return);
//
// A control that is missing, or of another class, fails the test with its name.

#include <QAction>
#include <QObject>
#include <QTableView>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace zant::test {

class EControlAusente : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Fails the test (and ends it through an exception GoogleTest reports) naming the control.
[[noreturn]] void FaltaControl(const QObject& pantalla, const char* nombre, const char* clase);

// The first child of `pantalla`, at any depth, named `nombre` and of class `T` (QWidget, QAction,
// a model: any QObject).
template <typename T> T* Control(const QObject& pantalla, const char* nombre)
{
    if (pantalla.objectName() == QLatin1String(nombre))
        if (auto* propio = qobject_cast<T*>(const_cast<QObject*>(&pantalla)))
            return propio;
    if (T* encontrado = pantalla.findChild<T*>(QString::fromLatin1(nombre)))
        return encontrado;
    FaltaControl(pantalla, nombre, T::staticMetaObject.className());
}

template <typename T> T* Control(const QObject* pantalla, const char* nombre)
{
    if (!pantalla)
        FaltaControl(QObject(), nombre, T::staticMetaObject.className());
    return Control<T>(*pantalla, nombre);
}

// Through the test's owning pointer to the screen (std::unique_ptr, QPointer).
template <typename T, typename Puntero>
    requires requires(const Puntero& p) { static_cast<const QObject*>(p.get()); }
T* Control(const Puntero& pantalla, const char* nombre)
{
    return Control<T>(static_cast<const QObject*>(pantalla.get()), nombre);
}

// The controls of class `T` inside `pantalla`'s control `nombre`, in the order they were made (a
// list's tiles, the options of a page).
template <typename T, typename Pantalla> QList<T*> Controles(const Pantalla& pantalla, const char* nombre)
{
    return Control<QObject>(pantalla, nombre)->template findChildren<T*>();
}

// True when a child of that name and class exists (for what a screen builds only in some cases).
template <typename T> bool HayControl(const QObject& pantalla, const char* nombre)
{
    return pantalla.findChild<T*>(QString::fromLatin1(nombre)) != nullptr;
}

// The user clicks row `renglon` of the grid (a bound grid moves its dataset there).
void ElegirRenglon(QTableView* rejilla, int renglon);
// The user clicks the first row whose column `columna` shows `texto`; false when none does.
bool ElegirRenglonCon(QTableView* rejilla, const QString& texto, int columna = 0);
// The rows the grid shows.
int Renglones(const QTableView* rejilla);

} // namespace zant::test
