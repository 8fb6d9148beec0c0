#pragma once

#include "core/MarcoDeCatalogo.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace zant::ui {
class SlidingPanel;
}

// "Catálogo de Materiales": the inputs of production, a list and a card over one dataset; a new
// material takes its number from counter kind 13 just before it is stored. The actions and the
// edit state are the catalogue frame's.
class TFrmCatMateriales : public QWidget, private zant::core::IPantallaDeCatalogo
{
    Q_OBJECT

public:
    explicit TFrmCatMateriales(QWidget* parent = nullptr);
    ~TFrmCatMateriales() override;

    bool Editando() const;
    // The picker's kind 1: the list on the material; false when the list lacks it.
    bool PosicionarEn(int id);
    // The tab to return to after editing.
    int TabActual() const;

    zant::db::Dataset QMateriales;

private:
    bool HayRegistro() const override;
    void EmpezarEdicion(zant::core::TEstadoDeCatalogo estado) override;
    bool GuardarRegistro() override;
    void EdicionTerminada(bool guardado) override;
    void BorrarRegistro() override;
    void BuscarRegistro() override;
    void MostrarEstado(zant::core::TEstadoDeCatalogo estado) override;
    void AntesDeUnaAccion() override;

    void LlenarCategorias();
    void AbrirCategorias();

    zant::core::TMarcoDeCatalogo marco_;
    QAction* AcCategorias;
    QTabWidget* PCDatos;
    QTableView* GridMateriales;
    zant::ui::SlidingPanel* PanelListado;
    zant::ui::SlidingPanel* PanelFicha;
    QLineEdit* TxtNombre;
    QLineEdit* TxtId;
    QComboBox* CmbCategoria;
    QLineEdit* TxtCosto;
    QLineEdit* TxtCodigoDeBarras;
    QLineEdit* TxtCampoExtra1;
    QLineEdit* TxtCampoExtra2;
    QLineEdit* TxtCampoExtra3;
    QLineEdit* TxtCodigoInterno;

    zant::ui::DataBinder binder_;
    QList<QWidget*> cajas_;
};

inline constexpr char PreguntaBorrarMaterial[] = "Estas seguro de querer eliminar este material?";
