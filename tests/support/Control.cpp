/*
 * Chooses rows in a screen's grids through their models and turns a missing control into a failed
 * test. Rows are model rows counted from 0, and choosing one sets the view's current index without
 * sending mouse events.
 */
#include "support/Control.h"

#include <gtest/gtest.h>

namespace zant::test {

void FaltaControl(const QObject& pantalla, const char* nombre, const char* clase)
{
    const std::string texto =
        std::string("no control named \"") + nombre + "\" of class " + clase + " in " +
        pantalla.metaObject()->className() +
        (pantalla.objectName().isEmpty() ? std::string()
                                         : " \"" + pantalla.objectName().toStdString() + "\"");
    ADD_FAILURE() << texto;
    // The failure is recorded before the throw, so it stands even if the caller catches the
    // exception.
    throw EControlAusente(texto);
}

void ElegirRenglon(QTableView* rejilla, int renglon)
{
    rejilla->setCurrentIndex(rejilla->model()->index(renglon, 0));
}

// The displayed text must match whole, case included; with no match the current row stays where it
// was.
bool ElegirRenglonCon(QTableView* rejilla, const QString& texto, int columna)
{
    const QAbstractItemModel* modelo = rejilla->model();
    for (int renglon = 0; renglon < modelo->rowCount(); ++renglon) {
        if (modelo->index(renglon, columna).data().toString() == texto) {
            rejilla->setCurrentIndex(modelo->index(renglon, columna));
            return true;
        }
    }
    return false;
}

int Renglones(const QTableView* rejilla)
{
    return rejilla->model() ? rejilla->model()->rowCount() : 0;
}

} // namespace zant::test
