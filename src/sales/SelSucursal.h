#pragma once

// "Seleccionar Sucursal": the branch a transfer of the sale goes to. Created once at start-up and
// shown modally; a double click or Enter on a branch chooses it, Esc closes without a choice.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QDialog>
#include <QString>

class QTableView;

class TFrmSelSucursal : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSelSucursal(QWidget* parent = nullptr);

    // Shows the branches (read again each time) until the user chooses one or leaves; true when
    // one was chosen.
    bool Elegir();

    // What closing left: the current row's Id (0 with no branches) and, after a choice, its name.
    int Sucursal = 0;
    QString SucursalSelNombre;
    bool SucursalSeleccionada = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Seleccionar();

    QTableView* grid;
    zant::db::Dataset QSucursales;
    zant::ui::DataBinder binder_;
};

extern TFrmSelSucursal* FrmSelSucursal;
