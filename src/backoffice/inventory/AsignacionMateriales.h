#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QTableView;

// "Asignación de Materiales": a product's bill of materials, how much of each material one unit
// takes. Rows are stored the moment they are added, edited or deleted; a sealed product's bill is
// read-only here and nothing unseals it.
class TFrmAsignacionMateriales : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmAsignacionMateriales(QWidget* parent = nullptr);
    ~TFrmAsignacionMateriales() override;

    // The product finder's kind 9: the product in the header and its bill in the grid.
    void CargarProducto(int producto);
    // 0 until a product is shown.
    int ProductoMostrado() const { return producto_; }
    // The picker's kind 2: a row of the material with quantity 0.
    void AgregarMaterial(int material, const QString& nombre);

    zant::db::Dataset QMateriales;

private:
    void AcSeleccionarProdExecute();
    void AcSellarProductoExecute();
    void AcAgregarExecute();
    void AcBorrarExecute();
    void GuardarRenglon();
    void MostrarSellado(bool sellado);

    QAction* AcSeleccionarProd;
    QAction* AcSellarProducto;
    QAction* AcAgregar;
    QAction* AcBorrar;
    QLineEdit* TxtId;
    QLineEdit* TxtNombre;
    QLineEdit* TxtFamilia;
    QLineEdit* TxtCodigoDeBarras;
    QLineEdit* TxtCodigoProveedor;
    QTableView* GridMateriales;
    zant::ui::DataBinder binder_;
    int producto_ = 0;
};

inline constexpr char PreguntaBorrarMaterialDelProducto[] = "Estas seguro de borrar el material del producto?";
