#pragma once

// The suppliers, kept by typing into a grid, with a search by name.

#include "products/CatalogoEnRejilla.h"

class QLineEdit;
class QPushButton;

class TFrmProveedores : public zant::products::TCatalogoEnRejilla
{
    Q_OBJECT

public:
    explicit TFrmProveedores(QWidget* parent = nullptr);
    ~TFrmProveedores() override;

    // The suppliers whose name contains TxtNombre's text; all of them for an empty box.
    void AcBuscarExecute();

private:
    QLineEdit* TxtNombre;
    QPushButton* BtnBuscar;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
};

inline constexpr char BanderaProveedoresOpen[] = "ProveedoresOpen";
