#pragma once

// What the catalogue and stock reports share: they have no period (the panel holds their own
// choices only), and their pick lists open with nothing checked; and the pieces their
// neighbours of this folder share.

#include "reports/Reporte.h"

#include <QList>

class QListWidget;

class TFrmReporteSinPeriodo : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmReporteSinPeriodo(const QString& pantalla, QWidget* parent = nullptr);
};

class TFrmReporteConf;
// The settings dialog of a member of two templates, whose choice of template has the system's
// names (RbPorFamilia, RbPorProveedor, ...) and captions, in the order of the member's templates.
TFrmReporteConf* ConfiguracionDeDosPlantillas(TFrmReporte* padre, const QStringList& textos, const QStringList& nombres);

// A check list of the rows of `sql` (Id, Nombre), nothing checked; the Ids parallel to the entries.
QList<int> LlenarListaSinMarcar(QListWidget* lista, const QString& sql);
// Whether any entry of the list is checked.
bool HayMarcados(const QListWidget* lista);
