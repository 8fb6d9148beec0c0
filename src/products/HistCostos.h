/*
 * A modal dialog holding one query and its grid binding, reloaded at each showing.
 */
#pragma once

// A product's purchase costs, newest first.

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"
#include "products/ProductoEnEdicion.h"

#include <QDialog>

class QTableView;

class TFrmHistCostos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistCostos(QWidget* parent = nullptr);

    int Mostrar(zant::products::TProductoEnEdicion* padre);

    // Not owned: it must be alive at every showing, and null stands for product 0.
    zant::products::TProductoEnEdicion* Padre = nullptr;
    zant::db::Dataset QHistorial;
private:
    QTableView* DBGrid1;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Declared after QHistorial, which it is built on, so it is also destroyed before it.
    zant::ui::DataBinder enlace_;
};

extern TFrmHistCostos* FrmHistCostos;
