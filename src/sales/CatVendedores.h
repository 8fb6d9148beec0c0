#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace zant::customers {
class TPanelDeslizable;
}

// "Catálogo de Vendedores/Repartidores": the salespeople and delivery people, a list and a record
// bound to one dataset; a new one takes its number from counter kind 5 when it is saved.
class TFrmCatVendedores : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCatVendedores(QWidget* parent = nullptr);
    ~TFrmCatVendedores() override;

    bool Editando() const;
    // The finder's kind 1: the list on the salesperson; false when the list lacks it.
    bool PosicionarEn(int id);

    void AcAgregarExecute();
    void AcModificarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcBorrarExecute();
    void AcBuscarExecute();

    QAction* AcInicio;
    QAction* AcAnterior;
    QAction* AcSiguiente;
    QAction* AcFinal;
    QAction* AcAgregar;
    QAction* AcModificar;
    QAction* AcAceptar;
    QAction* AcCancelar;
    QAction* AcBorrar;
    QAction* AcBuscar;

    QTabWidget* PCDatos;
    QTableView* GridVendedores;
    QLabel* ImgEstado;
    zant::customers::TPanelDeslizable* PanelListado;
    zant::customers::TPanelDeslizable* PanelFicha;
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

    zant::db::Dataset QVendedores;

private:
    void ponerEstado();
    void empezarEdicion(bool nuevo);
    void volverAlTab();

    zant::ui::DataBinder binder_;
    QList<QWidget*> cajas_;
    int tabActual_ = 0;
};

inline constexpr char PreguntaBorrarVendedor[] = "Estas seguro de querer eliminar este vendedor?";
