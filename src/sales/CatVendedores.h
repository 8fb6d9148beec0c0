#pragma once

#include "core/MarcoDeCatalogo.h"
#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace zant::ui {
class SlidingPanel;
}

// "Catálogo de Vendedores/Repartidores": the salespeople and delivery people, a list and a record
// bound to one dataset; a new one takes its number from counter kind 5 when it is saved. The
// actions and the edit state are the catalogue frame's (core/MarcoDeCatalogo.h).
class TFrmCatVendedores : public QWidget, private zant::core::IPantallaDeCatalogo
{
    Q_OBJECT

public:
    explicit TFrmCatVendedores(QWidget* parent = nullptr);
    ~TFrmCatVendedores() override;

    bool Editando() const;
    // The finder's kind 1: the list on the salesperson; false when the list lacks it.
    bool PosicionarEn(int id);

    zant::db::Dataset QVendedores;

private:
    // IPantallaDeCatalogo
    bool HayRegistro() const override;
    void EmpezarEdicion(zant::core::TEstadoDeCatalogo estado) override;
    bool GuardarRegistro() override;
    void EdicionTerminada(bool guardado) override;
    void BorrarRegistro() override;
    void BuscarRegistro() override;
    void MostrarEstado(zant::core::TEstadoDeCatalogo estado) override;
    void AntesDeUnaAccion() override;

    zant::core::TMarcoDeCatalogo marco_;
    QTabWidget* PCDatos;
    QTableView* GridVendedores;
    zant::ui::SlidingPanel* PanelListado;
    zant::ui::SlidingPanel* PanelFicha;
    QLineEdit* TxtNombre;
    QLineEdit* TxtDireccion;
    QLineEdit* TxtTelCasa;
    QLineEdit* TxtTelCelular;
    QLineEdit* TxtTelAlterno1;
    QLineEdit* TxtTelAlterno2;
    QLineEdit* TxtCorreo;
    QLineEdit* TxtCampoExtra1;
    QLineEdit* TxtCampoExtra2;
    QDoubleSpinBox* TxtSobrecomision;

    zant::ui::DataBinder binder_;
    QList<QWidget*> cajas_;
};

inline constexpr char PreguntaBorrarVendedor[] = "Estas seguro de querer eliminar este vendedor?";
