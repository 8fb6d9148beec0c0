#pragma once

// Small pieces of the folder's windows: the "Agregar" / "Borrar" bar over a catalogue's grid, the
// folding side panel of a list's tools, and grid column widths that survive a reopened dataset. The controls themselves come from
// platform/ui/Controls.h.

#include <QMap>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QTableView;
class QWidget;

namespace zant::products {

// The buttons BtnAgregar and BtnBorrar, left-aligned in the returned bar.
QHBoxLayout* BarraAgregarBorrar(QWidget* padre, QPushButton*& agregar, QPushButton*& borrar);

// The side panel SvProdTools (hidden at first, its buttons stacked from the top) under its handle
// LblSvProdTools "||||", which opens or closes it with a click; the returned column holds both.
QVBoxLayout* PanelDeHerramientas(QWidget* padre, QWidget*& panel, const QList<QPushButton*>& botones);

// Column widths by position. They are applied again whenever the grid's model is reset (a dataset
// opened after the window was built), and no column is narrower than its title.
void AnchosDeColumnas(QTableView* rejilla, const QMap<int, int>& anchos = {});

// The list holds the rows of `sql` (column 0 the Id, kept as the item's data; column 1 the caption),
// with nothing chosen.
void LlenarListaDeIds(QComboBox* lista, const QSqlDatabase& cnn, const QString& sql,
                      const QVariantMap& parametros = {});

} // namespace zant::products
