#pragma once

// Small pieces of the catalogue windows: the "Agregar" / "Borrar" bar over a grid, the folding side
// panel of a list's tools (a SlidingPanel), grid column widths that survive a reopened dataset, and
// a list of rows keyed by Id. The controls themselves come from platform/ui/Controls.h.

#include "platform/ui/SlidingPanel.h"

#include <QMap>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QSqlQuery;
class QTableWidget;
class QPushButton;
class QTableView;
class QWidget;

namespace zant::ui {

// The buttons BtnAgregar and BtnBorrar, left-aligned in the returned bar.
QHBoxLayout* addDeleteBar(QWidget* parent, QPushButton*& add, QPushButton*& remove);

// The side panel SvProdTools (hidden at first, its buttons stacked from the top) under its handle
// LblSvProdTools "||||", which opens or closes it with a click.
SlidingPanel* toolPanel(QWidget* parent, const QList<QPushButton*>& buttons);

// Column widths by position. They are applied again whenever the grid's model is reset (a dataset
// opened after the window was built), and no column is narrower than its title.
void keepColumnWidths(QTableView* grid, const QMap<int, int>& widths = {});

// The list holds the rows of `sql` (column 0 the Id, kept as the item's data; column 1 the caption),
// with nothing chosen.
void fillIdList(QComboBox* list, const QSqlDatabase& cnn, const QString& sql, const QVariantMap& params = {});

// A read-only grid of a history window filled anew with the rows left in `rows`, one column a
// value in order; the columns in `money` show as money, aligned right.
void fillReadOnlyGrid(QTableWidget* grid, QSqlQuery& rows, const QList<int>& money = {});

} // namespace zant::ui
