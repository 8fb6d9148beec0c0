#pragma once

// "Compras": the capture of a supplier's invoice or delivery note. The screen is a view of the
// purchase being captured (TCompraEnCurso) through its grid model; its boxes hand the header's
// choices and the typed codes to the purchase, and "Aceptar" asks the save's questions and hands
// the purchase to GuardadoCompra.

#include "backoffice/purchases/CompraEnCurso.h"
#include "backoffice/purchases/CompraGuardada.h"
#include "products/EntregasBuscador.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace zant::backoffice {
class TRejillaCompra;
class TVistaCompra;

// A line an import hands the purchase: the product it found, with the quantity and the unit cost
// read for it.
struct TLineaImportada
{
    TProductoDeCompra Producto;
    double Cantidad = 0;
    double Costo = 0;
};
}
namespace zant::ui {
class SlidingPanel;
}

namespace zant::backoffice {
// The purchase screen's "Órdenes de Compra", attached by the folder of the purchase orders.
inline constexpr char PantallaCompras[] = "TFrmCompras";
inline constexpr char AccionOrdenesDeCompra[] = "AcOrdenesDeCompra";
} // namespace zant::backoffice

class TFrmCompras : public QWidget, public zant::products::TAbridorDelBuscador
{
    Q_OBJECT

public:
    explicit TFrmCompras(QWidget* parent = nullptr);
    ~TFrmCompras() override;

    const zant::backoffice::TCompraEnCurso& Compra() const { return compra_; }
    std::optional<double> IVAConf() const override { return compra_.Opciones().IVAConf; }

    // The grid reset: no lines, totals 0.
    void SetupGrid();
    // Costs the purchase again with the wait window shown.
    void CalcTot();
    // The code box's product: its name, stock, package choice, weight and proposed cost.
    void ProcesarCodigo();
    // "Agregar": the code row's product into the purchase.
    void AcAgregarExecute();
    // "Importar Archivo de Texto" over that file: code, TAB, quantity[, TAB, cost] per line.
    void ImportarArchivoDeTexto(const QString& archivo);
    // The finder's choice: its Id into the code box.
    void PonerCodigo(int producto);
    // Lines that replace the capture (a purchase order's): the purchase is costed, the code row
    // emptied and the count of lines shown.
    void CargarRenglones(const std::vector<zant::backoffice::TRenglonCompra>& renglones);
    // The capture as it is parked under `nombre`: the boxes and the grid's cells as shown.
    zant::backoffice::TCompraGuardada CompraParaGuardar(const QString& nombre) const;
    // A parked capture in place of this one, costed again with the products as they are now. Its
    // lines are read before anything changes: one that cannot be read leaves the capture as it was.
    void AbrirCompraGuardada(const zant::backoffice::TCompraGuardada& compra);
    // An import's lines, each given to "Agregar" as if typed, while `siguiente` hands one; the
    // purchase is costed once at the end, also when a line stops the import with an error.
    void ImportarLineas(const std::function<std::optional<zant::backoffice::TLineaImportada>()>& siguiente);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Activado();
    void LeerPeso();
    void AcBuscarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcBorrarLineaExecute();
    void AcImportarTextoExecute();
    void CantidadEnter();
    void RevisarDocumento();
    void MostrarTotales();
    void LimpiarCodigo();
    void LimpiarCaptura();
    void MostrarHerramientasDeLinea();
    zant::backoffice::TEncabezadoCompra Encabezado() const;

    zant::backoffice::TCompraEnCurso compra_;
    zant::backoffice::TRejillaCompra* rejilla_;
    std::optional<zant::backoffice::TProductoDeCompra> producto_;
    // The code last looked up, so that leaving the box (also for its own message) does not look
    // it up again.
    QString codigoLeido_;
    QList<int> IndiceProveedores;
    QList<double> IndiceImpuestos;
    QList<int> IndiceAlmacenes;
    QList<int> IndiceCategorias;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit7;
    QComboBox* ComboBox1;
    QLineEdit* TxtSerie;
    QLineEdit* Edit8;
    QLineEdit* TxtUuid;
    QCheckBox* TSCredito;
    QDateTimeEdit* cmbfecha;
    QRadioButton* RbPrincipal;
    QRadioButton* RbAlmacen;
    QComboBox* CmbAlmacenes;
    QComboBox* CmbCate;
    QComboBox* CmbImpuestos;
    QCheckBox* TSCostoCImpuestos;
    QCheckBox* TSPreciosCImpuestos;
    QCheckBox* TS4Decimales;
    QCheckBox* TSPreciosAut;
    QLineEdit* Edit3;
    QLabel* Label8;
    QLabel* LblExistencia;
    QLineEdit* Edit6;
    QRadioButton* RbUnidades;
    QRadioButton* RbPaquetes;
    QLineEdit* Edit5;
    QPushButton* BtnAgregar;
    QPushButton* BtnBuscar;
    zant::backoffice::TVistaCompra* grid;
    QWidget* PnlHerramientas;
    QPushButton* BtnBorrarProducto;
    QLabel* LblProductos;
    QLabel* LblSubtotal;
    QLabel* LblIva;
    QLabel* LblIeps;
    QLabel* LblTotal;
    QLabel* LblDescuento;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    zant::ui::SlidingPanel* SVTools;
    QAction* AcReimpresion;
    QAction* AcHistorial;
    QAction* AcOrdenesDeCompra;
    QAction* AcGuardarCaptura;
    QAction* AcAbrirCaptura;
    QAction* AcImportarTexto;
    QAction* AcModificarComprobante;
    QAction* AcImportarXML;
    QAction* AcBorrarLinea;
    QTimer* Timer1;
};
