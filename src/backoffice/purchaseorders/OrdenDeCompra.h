#pragma once

// "Órdenes de Compra": the capture of an order to a supplier. Its lines are this workstation's
// capture (TCapturaOrdenDeCompra), shown by the grid model; the code row adds a product by code or
// finder, the side panel fills the capture from the supplier's products, and "Aceptar" stores the
// order (GuardadoOrdenDeCompra) and shows its printout.

#include "backoffice/purchaseorders/CapturaOrdenDeCompra.h"
#include "products/EntregasBuscador.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zant::backoffice {
class TRejillaOrdenDeCompra;
}
namespace zant::ui {
class SlidingPanel;
}

class TFrmOrdenDeCompra : public QWidget, public zant::products::TAbridorDelBuscador
{
    Q_OBJECT

public:
    explicit TFrmOrdenDeCompra(QWidget* parent = nullptr);
    ~TFrmOrdenDeCompra() override;

    const zant::backoffice::TCapturaOrdenDeCompra& Captura() const { return captura_; }
    // The finder's choice (caller kind 10): the product by its Id, as a typed code.
    void ProductoElegido(int producto);
    // The history's "Cargar": the capture replaced by stored order `orden`, and the header set
    // from it.
    void CargarOrden(int orden);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Activado();
    void ProcesarCodigo();
    void MostrarProducto(const zant::backoffice::TProductoDeOrden& producto);
    void SeleccionarCodigo();
    void AcAgregarExecute();
    void AcBuscarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcBorrarProductoExecute();
    void AcHistorialExecute();
    void Importar(zant::backoffice::TImportacionOrden importacion);
    void LimpiarCodigo();
    void Releer();
    void MostrarTotales();
    void MostrarHerramientasDeLinea();
    int ProveedorElegido() const;

    zant::backoffice::TCapturaOrdenDeCompra captura_;
    zant::backoffice::TRejillaOrdenDeCompra* rejilla_;
    std::optional<zant::backoffice::TProductoDeOrden> producto_;
    // The code last looked up, so that leaving the box after its message does not look it up again.
    QString codigoLeido_;
    QList<int> IndiceProveedores;

    QComboBox* CmbProveedor;
    QDateEdit* fechapedido;
    QDateEdit* fechaentrega;
    QLineEdit* txtterminosentrega;
    QLineEdit* txtterminospago;
    QLineEdit* txtcostosextras;
    QLineEdit* txtlugardeentrega;
    QLineEdit* Edit3;
    QLabel* Label8;
    QLineEdit* Edit6;
    QRadioButton* RbPaquetes;
    QRadioButton* RbUnidades;
    QLineEdit* Edit5;
    QPushButton* BtnBuscar;
    QPushButton* BtnAgregar;
    QTableView* grid;
    QWidget* PnlHerramientas;
    QPushButton* BtnBorrarProducto;
    QLabel* LblProductos;
    QLabel* LblTotal;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    zant::ui::SlidingPanel* SVTools;
    QAction* AcHistorial;
    QAction* AcImportarTodos;
    QAction* AcImportarSugerido;
    QAction* AcModificarComprobante;
};
