#pragma once

// The product catalogue: the list with its filters, the record page, a kit's components, the
// sub-product rules and the vehicles a product fits. Browsing, adding and modifying are its three
// modes. Its rules live beside it: the price arithmetic (PreciosCatalogo), the save and its
// history (GuardadoProducto), the list's statements (ConsultaProductos), kits (KitsProducto),
// vehicles (VehiculosProducto) and the deletion (BorradoProducto). The actions and the edit
// state are the catalogue frame's (core/MarcoDeCatalogo.h); the widgets are the screen's own.

#include "core/MarcoDeCatalogo.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"
#include "products/GuardadoProducto.h"
#include "products/PreciosCatalogo.h"
#include "products/ProductoEnEdicion.h"

#include <QList>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
namespace zant::ui {
class ColorBox;
}

namespace zant::products {
struct TEleccionDelBuscador;
}

class TFrmProductos : public QWidget,
                      public zant::products::TProductoEnEdicion,
                      private zant::core::IPantallaDeCatalogo
{
    Q_OBJECT

public:
    explicit TFrmProductos(QWidget* parent = nullptr);
    ~TFrmProductos() override;

    // What the finder hands over: kind 3 ("Buscar"), 6 (a component's code), 8 ("Producto
    // Similar").
    void ProductoBuscado(int id);
    void ComponenteBuscado(int id);
    void ProductoSimilar(const zant::products::TEleccionDelBuscador& eleccion);
    // A stock notice's products (their Ids, by commas): the list shows them.
    void MostrarProductos(const QString& ids);

    // TProductoEnEdicion
    int ProductoActual() const override;
    void PonerClaveSAT(const QString& clave, const QString& descripcion) override;
    void PonerUnidadSAT(const QString& clave, const QString& nombre) override;

    // The record is being edited (adding or modifying).
    bool Editando() const;

protected:
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // IPantallaDeCatalogo
    bool HayRegistro() const override;
    void EmpezarEdicion(zant::core::TEstadoDeCatalogo estado) override;
    bool GuardarRegistro() override;
    void EdicionTerminada(bool guardado) override;
    void BorrarRegistro() override;
    void BuscarRegistro() override;
    void MostrarEstado(zant::core::TEstadoDeCatalogo estado) override;
    bool Permitido(zant::core::TDerechoDeCatalogo derecho) const override;

    // Shows the current row in everything no column is bound to.
    void ActualizarCampos();
    // Reloads the list from the filter boxes.
    void Buscar();
    void ActualizarPrecios();
    void ActualizarPrecios2();

    void AcActualizarExecute();
    void AcExistenciaAlmacenesExecute();
    void AcImprimirCodigosExecute();
    void AcProductoSimilarExecute();
    void AcCodigosAdicionalesExecute();
    void AcVerFotografiaExecute();
    void AcHistorialCostosExecute();
    void AcMasivoSATExecute();
    void AcAgregarAutoExecute();
    void AcRemoverAutoExecute();
    // Kit components and sub-product rules.
    void BuscarComponente(bool conEnter);
    void AgregarComponente();
    void QuitarComponente();
    void AgregarSubProducto();
    void QuitarSubProducto();

    QWidget* crearListado();
    QWidget* crearFicha();
    QWidget* crearComponentes();
    QWidget* crearSubProductos();
    QWidget* crearRefaccionaria();
    void crearAcciones();
    void enlazar();
    void conectarPrecios();
    void llenarListas();
    void aplicarPermisos();
    void activarTxt(bool activar);
    void alNavegar();
    void mostrarTipoDeProducto(int tipo);
    void cambioDePrecio(int caja);
    zant::products::TCajasDePrecios leerCajas() const;
    void escribirCajas(const zant::products::TCajasDePrecios& cajas);
    void abrirLista(const QString& sql, const QVariantMap& params);
    void ordenarPor(int columna);
    void filtroCambiado(QLineEdit* caja);
    void recargarDetalle();
    void leerModelos();
    void leerMotores();
    QVariantMap valoresDelFormulario() const;
    int tipoMarcado() const;
    void mostrarNombreSAT();
    void mostrarNombreUnidad();
    void enfocarPagina();

    // The list (and the record being edited) and the current product's details.
    zant::db::Dataset QProductos;
    zant::db::Dataset QComponentes;
    zant::db::Dataset QSubProductos;
    zant::db::Dataset QSemejantes;
    zant::core::TMarcoDeCatalogo marco_;

    QLabel* Titulo;
    QTabWidget* PcDatos;
    QTableView* DBGrid3;
    QCheckBox* TSEditarGrid;
    QLineEdit* TxtFiltroCodigo;
    QLineEdit* TxtFiltroNombre;
    QLineEdit* TxtFiltroConjunto;
    QTimer* Timer1;
    QLabel* LblProd;
    QLabel* LblInactivo;

    QLineEdit* DBEdit1;
    QLineEdit* txtnombre;
    QLineEdit* DBEdit3;
    QComboBox* CmbFamilias;
    QComboBox* cmbproveedores;
    QLineEdit* txtcodigobarras;
    QLineEdit* txtcodigoproveedor;
    QLineEdit* TxtMarca;
    QCheckBox* ChkGrabable;
    QCheckBox* ChkTasaCero;
    QRadioButton* RBTasa;
    QRadioButton* RBCuota;
    QLabel* LblSignoIEPS;
    QLineEdit* TxtIEPS;
    QLineEdit* TxtISH;
    QLineEdit* TxtCostoSIVA;
    QLineEdit* txtcosto;
    std::array<QLineEdit*, 5> txtprecio{};
    std::array<QLineEdit*, 5> TxtPreciociva{};
    std::array<QLineEdit*, 5> TxtPrecioP{};
    std::array<QCheckBox*, 4> ChkMayoreo{};       // P2 .. P5
    std::array<QLineEdit*, 4> TxtMayoreoCantidad{}; // P2 .. P5
    QCheckBox* ChkDolares;
    QRadioButton* RBComPor;
    QRadioButton* RbComCan;
    QLineEdit* TxtDescuento;
    QRadioButton* RbMonPor;
    QRadioButton* RbMonCan;
    QLineEdit* txtmonedero;
    QLineEdit* TxtExistencia;
    QLineEdit* txtminimo;
    QLineEdit* txtmaximo;
    QRadioButton* RBUnitario;
    QRadioButton* RBFraccional;
    QRadioButton* RBCompuesto;
    QRadioButton* RBInsumo;
    QRadioButton* RBServicio;
    QLineEdit* Txtunidadespaquete;
    QLineEdit* txtresurtido;
    QCheckBox* ChkInactivo;
    QCheckBox* ChkDatosExtras;
    QCheckBox* ChkCaducidad;
    QCheckBox* ChkPManual;
    QCheckBox* ChkBloquearDescuentos;
    QCheckBox* ChkPesado;
    QCheckBox* ChkPesadoCompras;
    QLineEdit* LblClaveUnidad;
    QLabel* LblNombreUnidad;
    QToolButton* BtnBuscarUnidad;
    QLineEdit* TxtClaveSAT;
    QLabel* LblClaveSAT;
    QToolButton* BtnBuscarClaveSAT;
    QLineEdit* txtbodega;
    QLineEdit* txtpasillo;
    QLineEdit* txtnivel;
    QLineEdit* TxtCodigoParte;
    QLineEdit* TxtEquivalencia;
    QLineEdit* TxtCodOriginal;
    zant::ui::ColorBox* CB1;

    // Components
    QLineEdit* txtcodigocomp;
    QLineEdit* txtcantcomp;
    QLabel* Label13;
    QLabel* Label7;
    QToolButton* BitBtn11;
    QToolButton* BitBtn6;
    QToolButton* BitBtn12;
    QTableView* DBGrid1;
    // Sub-products
    QComboBox* CmbFamiliassub;
    QLineEdit* TxtCantMinSub;
    QLineEdit* TxtCantMaxSub;
    QToolButton* BitBtn14;
    QToolButton* BitBtn16;
    QTableView* DBGrid2;
    // Vehicles
    QLineEdit* txtanos2;
    QComboBox* CmbMarca;
    QComboBox* CmbModelo;
    QComboBox* CmbMotor;
    QTableView* DBGridAutos;

    // The frame's AcAgregar .. AcFinal, and the catalogue's own.
    QAction* AcActualizar;
    QAction* AcExistenciaAlmacenes;
    QAction* AcProductoSimilar;
    QAction* AcCodigosAdicionales;
    QAction* AcImprimirCodigos;
    QAction* AcVerFotografia;
    QAction* AcHistorialCostos;
    QAction* AcMasivoSAT;
    // The main window's actions the right-edge strip carries.
    QList<QAction*> accionesDelMenu_;
    QAction* AcAgregarAuto;
    QAction* AcRemoverAuto;

    QList<int> IndiceProveedores;
    QList<int> IndiceFamilias;
    bool Guardando = false;
    int Envia = 0;
    zant::products::TPreciosYCosto AlModificar; // Precio1Ant .. Precio5Ant, CostoAnt

    zant::ui::DataBinder enlace_;
    zant::ui::DataBinder enlaceComponentes_;
    zant::ui::DataBinder enlaceSubProductos_;
    zant::ui::DataBinder enlaceSemejantes_;
    std::unique_ptr<zant::products::TPosteoProducto> posteo_;
    zant::products::TPreciosCatalogo precios_;
    int componenteEncontrado_ = 0;
    int guardado_ = 0; // the Id the last "Aceptar" stored
    bool primeraVez_ = true;
    bool mostrando_ = false;
};

// The most recently created catalogue.
extern TFrmProductos* FrmProductos;
