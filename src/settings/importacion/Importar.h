#pragma once

// "Importar Datos desde Excel": two tabs, "Productos" and "Clientes". On each the user opens an
// Excel 97-2003 workbook, picks a sheet, sees its rows, assigns a sheet column to each field, picks
// a mode and presses "Aceptar"; the mapping is remembered for the next sheet with those columns.
// The runs themselves are ImportacionProductos and ImportacionClientes.

#include <QWidget>

class QCloseEvent;
class QTabWidget;

namespace zant::settings {
class TPestanaImportar;
}

class TFrmImportar : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmImportar(QWidget* parent = nullptr);
    ~TFrmImportar() override;

protected:
    // Not while a run is under way.
    void closeEvent(QCloseEvent* evento) override;

private:
    QTabWidget* PageControl1;
    zant::settings::TPestanaImportar* TabProductos;
    zant::settings::TPestanaImportar* TabClientes;
};
