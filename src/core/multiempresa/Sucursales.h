#pragma once

// The branch window "Configuración Sucursales": the shop's branches, the destinations and labels
// of branch transfers and reports. Only the name is edited here; the folder name stays.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QTableView;

class TFrmSucursales : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmSucursales(QWidget* parent = nullptr);
    ~TFrmSucursales() override;

private:
    void AcAgregarExecute();
    void AcBorrarExecute();

    zant::db::Dataset QSucursales;
    zant::ui::DataBinder binder_;
    QTableView* grid;
};
