#pragma once

// "Egresos y Otros Ingresos": the income and expense movements, filtered (also by title and by the
// checked categories), sorted, printed, and edited through TFrmModMovimientos.

#include "backoffice/finance/ListaDeMovimientos.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QListWidget;

class TFrmEgresos : public zant::backoffice::TListaDeMovimientos
{
    Q_OBJECT

public:
    explicit TFrmEgresos(QWidget* parent = nullptr);

    // Closes the right-hand tool panel (before the categories dialog shows).
    void CerrarHerramientas();

    QList<int> IndiceCategorias;

protected:
    zant::backoffice::TConsulta ConsultaDe(zant::backoffice::TFiltroFinanzas filtro) const override;
    QString OrdenDe(const QString& campo) override;

private:
    QLineEdit* TxtTitulo;
    QCheckBox* ChkTodasCategorias;
    QListWidget* CmbCategorias;
};
