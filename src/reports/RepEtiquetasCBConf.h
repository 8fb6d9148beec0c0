#pragma once

// "Configuración Reporte de Etiquetas de Código de Barras": the template of the chosen kind and
// sheet designed on the labels screen that opened it (Padre) or restored to its shipped copy.

#include <QDialog>

class QPushButton;
class TFrmRepEtiquetasCB;

namespace zant::products {
class TTipoDeEtiquetaBox;
}

class TFrmRepEtiquetasCBConf : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRepEtiquetasCBConf(TFrmRepEtiquetasCB* padre, QWidget* parent = nullptr);

private:
    TFrmRepEtiquetasCB* Padre;

public:
    QString PlantillaElegida() const;

private:
    zant::products::TTipoDeEtiquetaBox* tipo_;
    QPushButton* Button1; // "Modificar Reporte"
    QPushButton* Button2; // "Restaurar Reporte"
};
