#pragma once

// "Facturación": the screen from which invoices are made. Its "Notas" tab lists the sale notes
// without invoice, collects some of them in "Notas a Facturar", takes the customer and the
// invoice options, and hands the work to the writer of the invoicing mode; it also lists the
// invoices made. "Pagos" lists the credit payments without receipt and the receipts made.
// The CFDI 4.0 writer's rules are TEmisionCFDI40's; this window keeps the controls and wiring.

#include "invoicing/screen/CorreoFactura.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/screen/EmisionReciboPago.h"

#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class TTabCartaPorte;

namespace zant::customers {
struct TClienteElegido;
}

namespace zant::invoicing {

inline constexpr char PantallaFacturacion[] = "TFrmFacturacion";
inline constexpr char MensajeNotaRepetida[] = "Ya existe la nota en el listado de notas a factura, gracias!";
inline constexpr char MensajeClienteNoEncontrado[] = "El cliente no fue encontrado, gracias";
inline constexpr char MensajeSeleccionaCliente[] = "Por favor selecciona un cliente! Gracias!";

} // namespace zant::invoicing

class TFrmFacturacion : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmFacturacion(QWidget* parent = nullptr);
    ~TFrmFacturacion() override;

    // ---- Operations other windows call ----
    void BuscaCliente();
    void BuscaClientePagos();
    void LLenaNotas();
    void LlenaNotasConFactura();
    void LlenaPagos();
    void LlenaPagosConFactura();
    void FormActivate();
    // The sales screen's hand-off: the saved sale's note listed and its customer loaded.
    void FacturarNota(int nota, int cliente);
    // The customer picker's choice (caller kind 3): opcion 1 the invoice's, other the receipt's.
    void ClienteElegido(int opcion, const zant::customers::TClienteElegido& cliente);

    // ---- What batch invoicing drives, one customer's invoice at a time ----
    void LimpiarNotasAFacturar();
    void AgregarNotaAFacturar(int nota);
    void CargarClienteDeFactura(int cliente);
    void AcGenerarFactura() { AcGenerarFacturaExecute(); }

    // ---- Public fields other Parts read and write ----
    bool Cargando = false;
    bool Previsualizar = false;
    bool DesdeFacAutomatica = false;
    bool Facturando = false;
    int ContadorImpresiones = 0;
    zant::invoicing::TCuentaFacturacion Cuenta;

    // The writer; tests point its mail and printout elsewhere.
    zant::invoicing::TEmisionCFDI40& Emision() { return emision_; }
    zant::invoicing::TEmisionReciboPago& EmisionPagos() { return emisionPagos_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CrearTabNotas();
    QWidget* CrearTabPagos();
    void AplicarVisibilidad();
    void AcAgregarNotasExecute();
    void AgregarNota(int fila);
    void AcAgregarNotaExecute();
    void AcBuscarClienteExecute();
    void AcFiltrarNotasExecute();
    void AcReiniciarNotasExecute();
    void AcBuscaCliente2Execute();
    void AcGenerarFacturaExecute();
    void AcPrevisualizarExecute();
    void AcGenerarFacturaCartaPorteExecute();
    // The end of every invoice run: the customer cleared, and the options unless `limpiarOpciones` is false.
    void FinDeLaCorrida(bool limpiarOpciones);
    // The checks before an invoice or its preview: a customer or "Factura Global", a CFDI use.
    bool ClienteYUsoElegidos();
    void AcConsultarTimbresExecute();
    void AcFacturacionAutomaticaExecute();
    void AplicarPeriodoFacturas();
    void AcFiltrarFacturasExecute();
    void ConsultarNotas(const QString& condicion, const QVariantMap& params);
    void ConsultarFacturas(const QString& condicion, const QVariantMap& params);
    void ChkGlobalClick();
    void GuardarRetencion(QLineEdit* caja, int ajuste);
    void MostrarCliente(int id, bool conUso);
    void MostrarClientePagos(int id);
    void GuardarAnchos(int valor, int ancho);
    zant::invoicing::TPeticionCFDI40 Peticion() const;
    bool ModoCFDI40() const;

    // The tools of the invoices and receipts lists and the receipts' "Generar Factura"
    // (FacturacionHerramientas.cpp).
    QWidget* CrearHerramientasFacturas(QWidget* padre);
    // Entering most boxes, lists and switches of the "Notas" tab hides the invoices' tools.
    void OcultarHerramientasAlEntrarEnNotas(QWidget* pestanaNotas);
    QWidget* CrearHerramientasPagos(QWidget* padre);
    void PermisosDeHerramientas();
    void AcGenerarFacturaPagosExecute();
    QString FolioDeFacturaElegida() const;
    QString FolioDeReciboElegido() const;
    QWidget* SvProdTools;
    QWidget* SvProdTools2;
    QPushButton* BtnReimprimirFactura;
    QPushButton* BtnReenviarCorreo;
    QPushButton* BtnGuardarXML;
    QPushButton* BtnCancelarFactura;
    QPushButton* BtnGenerarFacturaPagos;

    QTabWidget* PageControl1;
    QWidget* SVTools;
    QLabel* imgMenu;
    QSplitter* Splitter1;
    QSplitter* Splitter3;
    QWidget* Panel1;
    QWidget* Panel6;

    // "Notas sin Factura"
    QLineEdit* TxtNota;
    QLineEdit* TxtCliente;
    QDateEdit* Fechade;
    QDateEdit* Fechaa;
    QComboBox* CmbUsuarios;
    QCheckBox* ChkContado;
    QCheckBox* ChkCredito;
    QComboBox* CmbMetodosPAgo;
    QListWidget* ChkNotas;
    QProgressBar* pbf2;
    QProgressBar* PB2;
    QCheckBox* ChkSeleccionarTodas;
    QListWidget* LstNotas;

    // The invoice's customer and options.
    QLineEdit* txtnocliente;
    QPushButton* Button2;
    QLabel* lblnombre;
    QLabel* lbldireccion;
    QLabel* LblFechaFac;
    QDateTimeEdit* FechaFac;
    QComboBox* CmbCondiciones;
    QPlainTextEdit* TxtComentarios;
    QCheckBox* ChkParcialidades;
    QCheckBox* ChkRetencion;
    QLineEdit* TxtRetencionIVA;
    QLabel* LblPorcentajeIVA;
    QCheckBox* ChkRetencionISR;
    QLineEdit* TxtRetencionISR;
    QLabel* LblPorcentajeISR;
    QCheckBox* ChkNoDesglosar;
    QCheckBox* ChkNoIEPS;
    QCheckBox* ChkGlobal;
    QComboBox* CmbPeriodicidad;
    QComboBox* CmbMeses;
    QLineEdit* Sano;
    QCheckBox* ChkDesglosar;
    QLabel* LblUsoCFDI;
    QComboBox* CmbUsoCFDI;
    QPushButton* BtnIne;
    QPushButton* Button1; // "Generar Factura"
    QPushButton* BtnPrevisualizar;
    TTabCartaPorte* cartaPorte_;

    // "Facturas Realizadas"
    QListWidget* LstFacturas;
    QComboBox* CmbDias;
    QDateEdit* fechadefacturas;
    QDateEdit* fechaafacturas;
    QLineEdit* Edit1;
    QProgressBar* PBf;

    // "Pagos"
    QTreeWidget* LstPagos;
    QComboBox* CmbMostarPAgos;
    QTreeWidget* LstFacturasPagos;
    QComboBox* CmbMostrarPagosConFactura;
    QLineEdit* TxtNoclientePagos;
    QLabel* LblNombrePagos;
    QLabel* LblDireccionpagos;

    QPushButton* BtnConsultarTimbres;
    QPushButton* BtnFacturacionAutomatica;

    QList<int> IndiceNotas;
    QList<int> IndiceNotas2;
    QList<int> IndiceUsuarios;
    QStringList IndiceFacturas;

    std::optional<int> clienteCargado_;      // QClientes
    std::optional<int> clientePagosCargado_; // QClientesPagos
    bool desdeVentas_ = false;
    zant::invoicing::TEmisionCFDI40 emision_;
    zant::invoicing::TEmisionReciboPago emisionPagos_;
};
