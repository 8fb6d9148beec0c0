#pragma once

// The rows of a dataset after a screen's run, each as its chosen columns joined by spaces, for
// comparing whole rows in one expectation.

#include "reports/ventas/ReportesVentasFixture.h"

#include <QStringList>

namespace zant::test {

inline QStringList RenglonesDe(TFrmReporte& pantalla, const QString& dataset, const QStringList& campos)
{
    QList<QStringList> columnas;
    for (const QString& campo : campos) {
        report::ReportDataset* d = pantalla.Reporte().dataset(dataset);
        if (!d->isOpen()) d->open();
        QStringList valores;
        const int i = d->fieldIndex(campo);
        for (int r = 0; r < d->rowCount(); ++r) valores << d->value(r, i).toString();
        columnas << valores;
    }
    QStringList renglones;
    for (qsizetype r = 0; !columnas.isEmpty() && r < columnas.first().size(); ++r) {
        QStringList valores;
        for (const QStringList& columna : columnas) valores << columna[r];
        renglones << valores.join(QLatin1Char(' '));
    }
    return renglones;
}

} // namespace zant::test
