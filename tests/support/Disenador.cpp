/*
 * Opens the report designer through the caller's action and notes its title and the top-level
 * entries of its field list. The reading happens inside the scripted modal answer, while the
 * window is up, and is copied out because the window is closed straight after.
 */
#include "support/Disenador.h"

#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QTreeWidget>

namespace zant::test {

QStringList ConjuntosDelDisenador(const report::ReportDesignerWindow& disenador)
{
    QStringList conjuntos;
    for (int i = 0; i < Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItemCount(); ++i)
        conjuntos.append(Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItem(i)->text(0));
    return conjuntos;
}

TDisenadorVisto AbrirDisenador(const std::function<void()>& abrir)
{
    TDisenadorVisto visto;
    // Must exist before abrir() runs. If no designer opens, its destructor fails the test and
    // `abierto` stays false.
    DialogScript guion;
    guion.expectModal(QString::fromLatin1(report::DesignerObjectName)).acceptModal([&](QDialog* dialogo) {
        const auto& disenador = *static_cast<report::ReportDesignerWindow*>(dialogo);
        visto.abierto = true;
        visto.titulo = disenador.windowTitle();
        visto.conjuntos = ConjuntosDelDisenador(disenador);
    });
    abrir();
    return visto;
}

} // namespace zant::test
