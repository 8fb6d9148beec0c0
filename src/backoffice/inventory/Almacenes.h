#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QAction;
class QTableView;

// "Configuración Almacenes": the shop's warehouses besides the principal one, named in a grid. A
// new warehouse takes its number from counter kind 8 inside its save; one holding stock is not
// deleted.
class TFrmAlmacenes : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmAlmacenes(QWidget* parent = nullptr);

    zant::db::Dataset QAlmacenes;

private:
    void Agregar();
    void Borrar();

    QAction* AcAgregar;
    QAction* AcBorrar;
    QTableView* GridAlmacenes;
    zant::ui::DataBinder binder_;
};
