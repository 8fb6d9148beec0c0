#pragma once

// Brands, their models and the models' engines, typed into three grids side by side: the vehicles
// a product of the catalogue can be marked as fitting.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"
#include "products/VehiculosProducto.h"

#include <QWidget>

class QPushButton;
class QTableView;

class TFrmMarcas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmMarcas(QWidget* parent = nullptr);
    ~TFrmMarcas() override;

    void BtnAddClick();    // "Agregar Marca"
    void BtnDeleteClick(); // "Borrar Marca"
    void BitBtn1Click();   // "Agregar Modelo"
    void BitBtn2Click();   // "Borrar Modelo"
    void BitBtn3Click();   // "Agregar Motor"
    void BitBtn4Click();   // "Borrar Motor"
    // The models of the current brand; the engines of the current model.
    void SelectModelo();
    void SelectMotor();

    zant::db::Dataset QMarcas;
    zant::db::Dataset QModelos;
    zant::db::Dataset QMotores;
private:
    QTableView* marcas;
    QTableView* modelos;
    QTableView* motores;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void borrar(zant::db::Dataset& datos, zant::products::TNivelVehiculo nivel, const QString& campo,
                const QString& pregunta);
    int idActual(const zant::db::Dataset& datos) const;

    zant::ui::DataBinder enlaceMarcas_;
    zant::ui::DataBinder enlaceModelos_;
    zant::ui::DataBinder enlaceMotores_;
};
