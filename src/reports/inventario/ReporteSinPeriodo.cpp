#include "reports/inventario/ReporteSinPeriodo.h"

#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

TFrmReporteSinPeriodo::TFrmReporteSinPeriodo(const QString& pantalla, QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(pantalla), parent)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LblDe, LblA, Fecha1, Fecha2}) w->hide();
}

QList<int> LlenarListaSinMarcar(QListWidget* lista, const QString& sql)
{
    const QList<int> ids = LlenarListaMarcada(lista, sql);
    for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Unchecked);
    return ids;
}

bool HayMarcados(const QListWidget* lista)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) return true;
    return false;
}

TFrmReporteConf* ConfiguracionDeDosPlantillas(TFrmReporte* padre, const QStringList& textos, const QStringList& nombres)
{
    auto* dialogo = new TFrmReporteConf(padre, textos);
    for (qsizetype i = 0; i < nombres.size(); ++i)
        if (auto* b = dialogo->findChild<QRadioButton*>(QStringLiteral("RbPlantilla%1").arg(i + 1))) b->setObjectName(nombres[i]);
    return dialogo;
}
