#pragma once

// The product families, kept by typing into a grid. One copy is open at a time (FamiliasOpen).

#include "products/CatalogoEnRejilla.h"

class QPushButton;

class TFrmFamilias : public zant::products::TCatalogoEnRejilla
{
    Q_OBJECT

public:
    explicit TFrmFamilias(QWidget* parent = nullptr);
    ~TFrmFamilias() override;

private:
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
};

inline constexpr char BanderaFamiliasOpen[] = "FamiliasOpen";
