#pragma once

// "Existencia en Almacenes": a product's stock in each of its other warehouses (its principal
// stock is the product's own). Created once at start-up; the catalogue opens it read-only unless
// its grid editing is on, the quick editor editable. A typed stock is saved with Enter or the save
// button, with its adjustment line in the row's commit (GuardadoExistenciaAlmacen); the window
// never adds warehouses.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"
#include "products/GuardadoExistenciaAlmacen.h"

#include <QDialog>

class QPushButton;
class QTableView;

class TFrmExistenciasAlmacenes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmExistenciasAlmacenes(QWidget* parent = nullptr);

    // Shows the product's warehouses modally.
    int Abrir(int producto, bool editable);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void BtnGuardarClick();

    zant::db::Dataset QExistencias;
    zant::ui::DataBinder enlace_;
    zant::products::TPosteoExistenciaAlmacen posteo_;
    QTableView* grid;
    QPushButton* BtnGuardar;
};

extern TFrmExistenciasAlmacenes* FrmExistenciasAlmacenes;
