#pragma once

// The price and code options of a label ("Precio a Imprimir", "Código a Imprimir" and "NO Incluir
// Impuestos"), shared by the labels screen and the quick labels.

#include "products/Etiquetas.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QRadioButton;

namespace zant::products {

class TOpcionesDeEtiquetaBox : public QWidget
{
    Q_OBJECT

public:
    explicit TOpcionesDeEtiquetaBox(QWidget* parent = nullptr);

    TOpcionesDeEtiqueta Opciones() const;
    // "Cabezera" labels always carry a price: "NINGUNO" is off (its tick counts no more).
    void PermitirSinPrecio(bool permitir);

private:
    std::array<QRadioButton*, 5> RBPrecio{};
    QCheckBox* ChkPrecio;
    QRadioButton* RBCodigoInterno;
    QRadioButton* RBCodigoDeBarras;
    QRadioButton* RBCodigoProveedor;
    QCheckBox* ChkIva;
};

} // namespace zant::products
