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
    throw EControlAusente(texto);
}

} // namespace zant::test
