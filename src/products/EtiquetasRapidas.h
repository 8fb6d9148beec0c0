#pragma once

// "Etiquetas Rápidas": the labels of one product (the catalogue's "Imprimir Códigos") printed
// straight to the printer: one label of EtiquetasCB.fr3 on a page, as many copies as the print
// dialog is given (preset to the product's stock). Created once at start-up; keeps its options.

#include "platform/report/Report.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace zant::products {
class TDatosEtiquetas;
class TOpcionesDeEtiquetaBox;
}

class TFrmEtiquetasRapidas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEtiquetasRapidas(QWidget* parent = nullptr);
    ~TFrmEtiquetasRapidas() override;

    int Producto = 0; // the product's Id
    int Cantidad = 1; // the copies offered

    void Imprimir();

private:
    zant::products::TOpcionesDeEtiquetaBox* opciones_;
    QPushButton* BtnImprimir;
    zant::report::Report reporte_;
    std::unique_ptr<zant::products::TDatosEtiquetas> etiquetas_;
};

extern TFrmEtiquetasRapidas* FrmEtiquetasRapidas;
