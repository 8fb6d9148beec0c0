#pragma once

// The scale reading as code entry runs it on the sales screen: the code and quantity boxes are
// disabled while the scale answers, a failure shows its message and leaves the focus in the
// quantity box with its text selected.

#include "sales/Bascula.h"

class QLineEdit;

namespace zant::sales {

// The session's scale settings; `codigo` receives a BPP-150 record that could not be read.
TLecturaBascula LeerPesoEnPantalla(QLineEdit* codigo, QLineEdit* cantidad);

} // namespace zant::sales
