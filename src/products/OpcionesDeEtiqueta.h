#pragma once

// The choices of a label shared by the screens that print or design them: the kind and sheet
// ("Productos" or "Cabezera", "30 Etiquetas x Hoja" or "80 Etiquetas x Hoja": a header has one
// sheet), and the price and code options ("Precio a Imprimir", "Código a Imprimir" and "NO Incluir
// Impuestos").

#include "products/Etiquetas.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QRadioButton;

namespace zant::products {

class TTipoDeEtiquetaBox : public QWidget
{
    Q_OBJECT

public:
    explicit TTipoDeEtiquetaBox(QWidget* parent = nullptr);

    bool Cabezera() const;
    // The template of the kind and sheet chosen.
    QString Plantilla() const;

signals:
    void TipoCambiado(bool cabezera);

private:
    QRadioButton* RBProductos;
    QRadioButton* RBCabezera;
    QRadioButton* R30;
    QRadioButton* R80;
};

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
