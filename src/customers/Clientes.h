#pragma once

// "Catálogo de Clientes": the customer records, bound to the list through the platform's dataset
// and binder (the pattern of every catalogue screen: the list and the record are one Dataset, the
// boxes are bound to its fields, the lists that are not fields are filled from the row by the
// browse refresh, and every write is a plain class beside the screen, TGuardadoCliente). The
// actions and the edit state are the catalogue frame's (core/MarcoDeCatalogo.h).

#include "customers/ClienteAbierto.h"
#include "customers/EntregaDeClientes.h"

#include "core/MarcoDeCatalogo.h"

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace zant::ui {
class SlidingPanel;
}

namespace zant::customers {

// The customer saved after the picker's "&Alta Cliente" is handed to the sales folder, which
// registers who takes it (the open sales screen); with nobody registered the catalogue only closes.
using TReceptorDeClienteNuevo = std::function<void(const TClienteElegido& cliente)>;
void RegistrarReceptorDeClienteNuevo(TReceptorDeClienteNuevo receptor);

inline constexpr char BanderaClientes[] = "ClientesOpen";

inline constexpr char MensajeSinCategoria[] = "Por favor selecciona una categoría de cliente, gracias!";
inline constexpr char MensajeSinEstado[] = "Por favor selecciona un estado del listado, gracias!";
inline constexpr char MensajeErrorAlGuardar[] =
    "Error al guardar al cliente, si el problema persiste, envía a soporte técnico ZANT una impresión de "
    "pantalla sobre este error, Gracias!";
inline constexpr char MensajeMonederoAsignado[] = "El monedero fue asignado exitósamente, gracias!";
inline constexpr char PreguntaBorrarCliente[] = "¿Estas seguro de querer borrar el cliente?";
inline constexpr char PreguntaRemoverMonedero[] =
    "Estas seguro de querer eliminar el monedero? El monto acumulado se perdera!";
inline constexpr char MensajeSinCredito[] = "El cliente no cuenta con credito, gracias!";

// The items of the CFDI-use and tax-regime lists, stored as their whole text.
const QStringList& UsosCFDI();
const QStringList& RegimenesFiscales();

} // namespace zant::customers

class TFrmClientes : public QWidget,
                     public zant::customers::IClienteAbierto,
                     private zant::core::IPantallaDeCatalogo
{
    Q_OBJECT

public:
    explicit TFrmClientes(QWidget* parent = nullptr);
    ~TFrmClientes() override;

    // The open catalogue, if any (one at a time).
    static TFrmClientes* Abierto();

    // The picker's "&Alta Cliente": a new customer, who goes to the sales screen once saved; the
    // window then closes.
    void AltaParaLaVenta();

    // IClienteAbierto: "Agregar Saldos Iniciales" hands the card's customer to the folder attached
    // to it (customers/ClienteAbierto.h); the action stays disabled while nothing is.
    int IdDelClienteAbierto() const override { return idActual(); }

    // Every time the window becomes the active one: categories, rights and the wallet action.
    void FormActivate();
    // The picker's kind 5: the list on the customer; false when the list lacks it.
    bool PosicionarEn(int id);
    bool Editando() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // IPantallaDeCatalogo
    bool HayRegistro() const override { return idActual() != 0; }
    void EmpezarEdicion(zant::core::TEstadoDeCatalogo estado) override;
    bool GuardarRegistro() override;
    void EdicionTerminada(bool guardado) override;
    void BorrarRegistro() override;
    void BuscarRegistro() override;
    void MostrarEstado(zant::core::TEstadoDeCatalogo estado) override;
    bool Permitido(zant::core::TDerechoDeCatalogo derecho) const override;

    // The browse refresh of the lists that are not fields of the row.
    void QClientesAfterScroll();
    void AcHistorialExecute();
    void AcDatosExtrasExecute();
    void AcAgregarSaldosInicialesExecute();
    void AcAsignarMonederoExecute();
    void AcCategoriasExecute();

    QWidget* crearFicha();
    void crearAcciones();
    void enlazar();
    void llenarListasSinFiltro();
    void llenarCategorias();
    void alEntrarEnLista(QComboBox* lista);
    void leerDerechos();
    void aplicarReglaDeCredito();
    void cerrarPaneles();
    int idActual() const;

    zant::db::Dataset QClientes;
    zant::core::TMarcoDeCatalogo marco_;

    // 1: the customer saved next goes to the sales screen, and the window closes.
    int AltaAuto = 0;
    // 1 while another window walks the list to position it.
    int Buscando = 0;
    bool ClienteNuevo = false;

    // The frame's AcAgregar .. AcFinal, and the catalogue's own.
    QAction* AcHistorial;
    QAction* AcDatosExtras;
    QAction* AcAgregarSaldosIniciales;
    QAction* AcAsignarMonedero;
    QAction* AcCategorias;

    QTabWidget* PCDatos;
    QTableView* GridClientes;
    zant::ui::SlidingPanel* PanelListado;
    zant::ui::SlidingPanel* PanelFicha;
    zant::ui::SlidingPanel* PanelCategorias;

    QLineEdit* TxtId;
    QLineEdit* TxtNombre;
    QLineEdit* TxtRazonSocial;
    QLineEdit* TxtRFC;
    QLineEdit* TxtDireccion;
    QLineEdit* TxtNumeroExt;
    QLineEdit* TxtNumeroInt;
    QLineEdit* TxtCP;
    QComboBox* CmbPais;
    QComboBox* CmbEstado;
    QComboBox* CmbMunicipio;
    QComboBox* CmbLocalidad;
    QComboBox* CmbColonia;
    QLineEdit* TxtTelefono;
    QLineEdit* TxtCorreo;
    QLineEdit* TxtCorreo2;
    QPlainTextEdit* TxtReferencia;
    QComboBox* CmbCategoria;
    QCheckBox* ChkCredito;
    QDoubleSpinBox* TxtLimiteCredito;
    QSpinBox* TxtDiasCredito;
    QComboBox* CmbTipoPago;
    QComboBox* CmbDescuento;
    QToolButton* BtnRemover;
    QComboBox* CmbVendedor;
    QToolButton* BtnEliminarVendedor;
    QComboBox* CmbPrecio;
    QCheckBox* ChkDescuentoCosto;
    QDoubleSpinBox* TxtDescuentoCostoPorcentaje;
    QComboBox* CmbUsoCFDI;
    QComboBox* CmbRegimen;
    QLineEdit* TxtCuentaPago;
    QLineEdit* TxtNoIdentificacion;
    QLineEdit* TxtCodigoContable;
    QLineEdit* TxtIdNomina;
    QLineEdit* TxtCodigoSegmento;
    QLineEdit* TxtGiro;

    zant::ui::DataBinder binder_;
    QList<QWidget*> controlesDelRegistro_;
    bool derechoAgregar_ = false;
    bool derechoModificar_ = false;
    bool derechoBorrar_ = false;
    bool derechoMonedero_ = false;
};
