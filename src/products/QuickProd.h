#pragma once

// "Catálogo Rápido de Productos" (action "Ajustes"): the whole catalogue in one editable grid,
// searched by code or by name. Every post runs through the product save (GuardadoProducto): empty
// numbers become 0, a typed stock leaves its adjustment line and changed prices their history,
// all in the row's commit. The statements are CatalogoRapido's.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace zant::products {
class TPosteoProducto;
struct TSentencia;
}

class TFrmQuickPRod : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmQuickPRod(QWidget* parent = nullptr);
    ~TFrmQuickPRod() override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void Buscar();
    void Edit1Change();
    void Edit2Change();
    void DBGrid1TitleClick(int columna);
    // Enter in the grid: the row is saved and the next one becomes current.
    void GuardarYBajar();
    void BitBtn1Click();
    void abrir(const zant::products::TSentencia& sentencia);
    void mostrarBarra();

    zant::db::Dataset ADOQuery1;
    zant::ui::DataBinder enlace_;
    std::unique_ptr<zant::products::TPosteoProducto> posteo_;

    QWidget* cbar;
    QToolButton* Image6; // closes the window
    QToolButton* Image7; // restores it to its normal size
    QTableView* DBGrid1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    bool limpiando_ = false;
};
