#pragma once

// What the tests of the import window share: the run started as a user starts it (the button of
// the source's kind, the file chosen, both questions answered), the window's list read back, and
// the Ids a table of the main database ends with.

#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace zant::test::importacion {

inline const QString PreguntaPrimera = QStringLiteral(
    "TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar todos los datos en la base de datos "
    "seleccionada?");
inline const QString PreguntaSegunda = QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + PreguntaPrimera;
inline const QString ImportacionTerminada = QStringLiteral("Importación terminada!");

// `boton` (Button1 version 6, Button3 auto-parts) with `archivo` chosen and both questions
// answered Yes; `final` is the message the run ends with.
inline void ImportarConBoton(QWidget& ventana, const char* boton, const QString& archivo, DialogScript& script,
                             const QString& final = ImportacionTerminada)
{
    script.expectFile().answerPath(archivo);
    script.expectMessage(PreguntaPrimera).answer(ui::DialogResult::Yes);
    script.expectMessage(PreguntaSegunda).answer(ui::DialogResult::Yes);
    script.expectMessage(final);
    Control<QPushButton>(ventana, boton)->click();
}

// The four columns of the list's row whose "Proceso" is `proceso`; empty when there is none.
inline QStringList RenglonDeLaLista(QWidget& ventana, const QString& proceso)
{
    auto* lista = Control<QTreeWidget>(ventana, "LstActividad");
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista->topLevelItem(i);
        if (item->text(0) == proceso)
            return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
    return {};
}

// The Ids of a table of the installation's main database, in order.
inline QList<qint64> IdsDeLaTabla(TestInstallation& instalacion, const QString& tabla)
{
    QList<qint64> ids;
    QSqlQuery q = instalacion.exec(TestInstallation::mainConnection, "SELECT Id FROM " + tabla + " ORDER BY Id");
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

} // namespace zant::test::importacion
