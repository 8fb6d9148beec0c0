#pragma once

// The catalogue and stock reports over a small shop: families, suppliers and products written
// directly, the screens' lists checked by name, a run without a period and its pages as text.

#include "reports/ventas/ReportesVentasFixture.h"

#include <QListWidget>

namespace zant::test {

class ReportesInventarioFixture : public ReportesVentasFixture
{
protected:
    // Checks the entries of the list named `lista` whose texts are given, clearing the others.
    static void marcar(QWidget& pantalla, const char* lista, const QStringList& nombres)
    {
        auto* l = Control<QListWidget>(pantalla, lista);
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(nombres.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }

    // "Aceptar" as the user presses it; the pages as plain text.
    static QString aceptar(TFrmReporte& pantalla)
    {
        pantalla.AcAceptar->trigger();
        return QString::fromLatin1(report::textExport(pantalla.Reporte().prepared()));
    }
};

} // namespace zant::test
