#pragma once

// What the catalogue and stock reports share: they have no period (the panel holds their own
// choices only), and their pick lists open with nothing checked; and the pieces their
// neighbours of this folder share.

#include "reports/Reporte.h"

#include <QList>

class QBoxLayout;
class QCheckBox;
class QButtonGroup;
class QListWidget;
class QRadioButton;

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

// A check list under its title (none when empty) with its select-all box below, added to `capa`.
struct TListaMarcable
{
    QListWidget* Lista;
    QCheckBox* Todos;
};
TListaMarcable ListaConTodos(QWidget* padre, QBoxLayout* capa, const QString& titulo, const QString& nombreLista,
                             const QString& nombreTodos, const QString& textoTodos);

// A radio button of the group.
QRadioButton* OpcionDeGrupo(QWidget* padre, QButtonGroup* grupo, const QString& nombre, const QString& texto);

// A check list of the rows of `sql` (Id, Nombre), nothing checked; the Ids parallel to the entries.
QList<int> LlenarListaSinMarcar(QListWidget* lista, const QString& sql);
// Whether any entry of the list is checked.
bool HayMarcados(const QListWidget* lista);
