#pragma once

// What the template designer showed when a button opened it: a test presses the button through
// `abrir` and the designer closes again at once.

#include <QString>
#include <QStringList>

#include <functional>

namespace zant::report {
class ReportDesignerWindow;
}

namespace zant::test {

struct TDisenadorVisto
{
    bool abierto = false;
    QString titulo;       // it names the template file
    QStringList conjuntos; // the datasets of its field list, in order
};

TDisenadorVisto AbrirDisenador(const std::function<void()>& abrir);
// The datasets of the designer's field list, in order.
QStringList ConjuntosDelDisenador(const report::ReportDesignerWindow& disenador);

} // namespace zant::test
