#pragma once

// "Configuración Reporte de Etiquetas de Código de Barras": the template of the chosen kind and
// sheet designed on the labels screen that opened it (Padre) or restored to its shipped copy.

#include <QDialog>

class QPushButton;
class QRadioButton;
class TFrmRepEtiquetasCB;

class TFrmRepEtiquetasCBConf : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRepEtiquetasCBConf(TFrmRepEtiquetasCB* padre, QWidget* parent = nullptr);

    TFrmRepEtiquetasCB* Padre;

    QString PlantillaElegida() const;

private:
    QRadioButton* RBProductos;
    QRadioButton* RBCabezera;
    QRadioButton* R30;
    QRadioButton* R80;
    QPushButton* Button1; // "Modificar Reporte"
    QPushButton* Button2; // "Restaurar Reporte"
};
