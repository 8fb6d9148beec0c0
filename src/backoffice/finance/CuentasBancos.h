#pragma once

// "Catálogo de Cuentas": the bank accounts in an editable grid (account, bank and RFC; the balance
// is the balance rule's alone) with their total below. A new account takes its number from
// counter kind 12 inside its save and starts at 0.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QTableView;

namespace zant::ui {
class SlidingPanel;
}

class TFrmCuentasBancos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCuentasBancos(QWidget* parent = nullptr);
    ~TFrmCuentasBancos() override;

    zant::db::Dataset QCuentas;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Releer();
    int IdActual() const;
    void LeerTotal();
    void Borrar();

    zant::ui::DataBinder binder_;
    QTableView* Grid;
    QPushButton* BtnAgregar;
    QPushButton* BtnActualizar;
    zant::ui::SlidingPanel* Panel;
    QAction* AcBorrar;
    QLabel* LblTotal;
};
