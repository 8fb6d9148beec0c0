#pragma once

// The counter screen: the cashier scans and types goods into a sale line by line; each line is
// priced from the chosen level (wholesale, dollars, customer at cost), offers add their discount
// lines and the totals follow every change. Several may be open at once; each keeps its own sale.
// The rules without widgets are beside it: ReglasVenta.h (levels, prices, totals, codes),
// SumaVenta.h (recomputation), OfertasVenta.h, RejillaVenta.h (the grid's model).

#include "core/Escritorio.h"
#include "core/RegistroDeVentanas.h"
#include "products/EntregasBuscador.h"
#include "sales/ClienteVenta.h"
#include "sales/EdicionDeRenglones.h"
#include "sales/PanelDePagos.h"
#include "sales/ReglasVenta.h"
#include "sales/SumaVenta.h"
#include "sales/TarjetasDelPanel.h"
#include "sales/Venta.h"
#include "sales/VentaAbierta.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QProgressBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace zant::sales {
class TRejillaVenta;
}
class TPanelVentasGraficas;

class TFrmVentas : public QWidget,
                   public zant::core::TConsultaDeCierre,
                   public zant::products::TAbridorDelBuscador,
                   public zant::sales::IVentaAbierta
{
    Q_OBJECT

public:
    explicit TFrmVentas(QWidget* parent = nullptr);
    ~TFrmVentas() override;

    // ---- Operations other windows call ----
    void ProcesarCodigo(const QString& Codigo, double Cantidad);
    void ActualizaSuma(int IdProdCambia, double NuevoPrecio);
    void ActualizaSumaCantidadProds();
    // A discount of tbl_app_descuentos, or 99999 to remove the discounts. `soloSeleccionado`
    // is the discount chooser's "Aplicar a producto seleccionado únicamente"; answers the box's
    // state afterwards.
    bool Descuento(int Id, bool soloSeleccionado = false);
    void Ofertas(int Producto);
    void ReiniciarVentas();
    void formatgrid();
    // Also run again for the new user after a change of user.
    void FormActivate();
    void CmbPrecioChange();
    void CmbImpuestosChange();
    void Button39Click(); // "Actualizar Precios"
    void ChkAlmacenClick();
    void CmbAlmacenChange();
    void ChkPorPrecioClick();
    // Enter in the code box and in the quantity box.
    void TxtCodigoEnter();
    void TxtCantidadEnter();
    // The two slide-outs.
    void AbrirCerrarHerramientas();
    void AbrirCerrarMenu();
    void AcCobrarExecute();
    void AcCancelarExecute();
    void AcCancelar2Execute();
    void AcBuscarExecute();
    // "Seleccionar Cliente" (F2, and "Buscar" of the payment panel): the customer picker for this
    // screen.
    void AcSeleccionarClienteExecute();
    // The customer the picker hands over, or the one just added through it, becomes the sale's.
    void ClienteElegido(int id, const QString& cuentaPago);
    // The sales screen that last opened the customer picker, while it is open.
    static TFrmVentas* AbridorDelBuscadorDeClientes();
    // ---- The payment panel (VentasCobro.cpp) ----
    // A payment of `Tipo` from the amount box; ZTNil only shows the balance again.
    void AgregarPago(zant::sales::TMetodoPago Tipo);
    void BtnEliminarPagoClick();
    void chkcreditoClick();
    void CmbPlazosChange();
    void AcCobrar2Execute();
    void ChecaEfectivo();
    void BtnCalc1Click();
    void BtnBuscarClick();
    void ChkBancosClick();
    void ChkSinNotaClick();
    void ChkFacturaClick();
    // Reopens the main and companion connections: six attempts, n seconds after failure n.
    bool IntentarReconexion();
    // The sale as the screen holds it, for the save.
    zant::sales::TVenta VentaDeLaPantalla() const;
    // F-keys as the window sees them before its controls; true when the key was used.
    bool TeclaDeVentana(int tecla);
    // ---- Line editing and the other ways in (VentasEdicion.cpp) ----
    void AcAumentarExecute();
    void AcDisminuirExecute();
    void AcCantidadManualExecute();
    void AcPrecioManualExecute();
    // The amount of the wallet top-up line code entry has just added.
    void AbonoMonedero();
    void AcRemoverExecute();
    void BorrarProducto1Click();
    // The in-grid editor: every change is applied at once; Enter keeps it, Esc restores.
    void Edit4Change();
    void Edit4Enter();
    void Edit4Escape();
    // Selecting a line: the line tools and the product's picture.
    void SeleccionarRenglon();
    void AcVerImagenExecute();
    void AcArchivoDeTextoExecute();
    // TConsultaDeCierre: the close rules.
    bool PuedeCerrar() override;
    // TAbridorDelBuscador: the finder shows the sale's rate and warehouse.
    std::optional<double> IVAConf() const override { return IVAConfVenta; }
    std::optional<int> AlmacenDeExistencias() const override;
    // IVentaAbierta: the sale as the folders above reach it.
    int ClienteDeLaVenta() const override;
    QList<zant::sales::TLineaVenta> LineasDeLaVenta() const override;
    double DescuentoDeLaVenta() const override;
    void AplicarDescuento(int id, bool soloSeleccionado) override;

    // ---- State ----
    double Total = 0, DescuentoCant = 0, PartidasSubTotal = 0, PartidasIVA = 0, PartidasIEPS = 0, PartidasISH = 0;
    double IVAConfVenta = 0; // IVAConf: the sale's IVA rate in percent
    bool PrecioEspecial = false;
    bool PrecioManual = false;
    bool CodBusqueda = false;
    bool EAN = false;
    bool selmon = false;
    bool Monederoscosto = false;
    bool genericosiva = false;
    bool CodArchivoTexto = false;
    int Cliente = 0;
    QList<double> IndiceImpuestos;
    int Contador = 0;
    int Remision = 0;
    QString TipoPagoCliente;
    QString DescuentoGeneral = QStringLiteral("0");
    int ContadorOfertas = 0;
    int OrdenId = 0;
    int CurrCot = 0;
    bool FechaDesdeCot = false;
    bool ProdPorImportacion = false;
    bool EnProceso = false;
    bool ErrorEnBascula = false;
    bool ExistenRecargas = false;
    QString IdentificadorMonedero;
    QString EnviaCodigo;
    QString SeparadorDeMiles = QStringLiteral(",");
    // The discount query QDescuentos while open: the percentage of the last discount applied.
    std::optional<double> DescuentoAbierto;
    // QClientes: the loaded customer.
    std::optional<zant::sales::TClienteVenta> QClientes;

    // ---- Controls (the system's names) ----
    zant::sales::TRejillaVenta* Rejilla; // the model behind `grid`
    QFrame* Panel1;
    QLineEdit* TxtCodigo;
    QLineEdit* TxtCantidad;
    QComboBox* CmbPrecio;
    QCheckBox* ChkPorPrecio;
    QCheckBox* ChkAlmacen;
    QComboBox* CmbAlmacen;
    QComboBox* CmbImpuestos;
    QGroupBox* GBUltimaventa;
    QLabel* LblUltimoTotal;
    QLabel* LblUltimoPagado;
    QLabel* LblUltimoCambio;
    QPushButton* Button4;
    QPushButton* Button6;
    QPushButton* Button2;
    QPushButton* Button39;
    QFrame* Panel4;
    QTableView* grid;
    QFrame* SvProdTools;
    QLabel* RzLabel1;
    QLineEdit* Edit4; // in-grid price or quantity editor
    QLineEdit* Edit7; // description of a generic article
    QFrame* Panel5;
    QLabel* ImgProducto;
    QSplitter* Splitter1;
    QFrame* SVTools;
    QLabel* imgMenu;
    QFrame* Panel3;
    QLabel* Label3;  // total
    QLabel* Label10; // "Descuento"
    QLabel* Label8;  // discount amount
    QLabel* Label21; // customer name
    QLabel* LblMonLabel;
    QLabel* LblMonCant;
    QLabel* Label29; // dollar total
    QLabel* LblTipoCambio;
    QLabel* Label31; // cashier
    QLabel* LblArticulos;
    QLabel* LblIVA;
    QLabel* LblIEPS;
    QPushButton* BtnAceptar;
    QPushButton* Button3;
    QGroupBox* GroupBox1; // the payment panel
    QLabel* LblIdCliente;
    QLabel* LblClienteNombre;
    QLabel* LblDomicilioCliente;
    QLabel* LblColoniaTel;
    QLineEdit* TxtCantidadCobro;
    QPushButton* BtnCalc1;
    QPushButton* Button27; // Efectivo
    QPushButton* Button30; // Dólares
    QPushButton* Button31; // T. Débito
    QPushButton* Button32; // T. Crédito
    QPushButton* Button33; // Cheque
    QPushButton* Button34; // Transf.
    QPushButton* Button35; // Por Def.
    QPushButton* Button36; // N/A, never shown
    QPushButton* Button37; // Monedero Electrónico
    QTreeWidget* LstPagos;
    QPushButton* BtnEliminarPago;
    QLabel* Label9;  // the balance
    QLabel* Label27; // exchange rate
    QLabel* Label28; // the balance in dollars
    QFrame* Panel6;  // the customer box
    QPushButton* Button22;
    QCheckBox* chkcredito;
    QComboBox* CmbPlazos;
    QComboBox* LstVendedores;
    QPushButton* BtnBuscar;
    QFrame* Panel8;
    QComboBox* CmbCuentas;
    QCheckBox* ChkBancos;
    QLineEdit* TxtInfoExtra;
    QLabel* Lblcuenta;
    QLineEdit* TxtCuenta;
    QComboBox* CmbMedios;
    QCheckBox* ChkParcialidades;
    QCheckBox* ChkSinNota;
    QCheckBox* Chk2daopcion;
    QCheckBox* ChkFactura;
    QPushButton* Button25; // "Cobrar"
    QPushButton* Button26; // "Cancelar" of the panel
    QList<int> indiceplazos;     // a Tbl_App_Plazos Id per CmbPlazos item; item 0 "Un Solo Pago" is 0
    QList<int> IndiceVendedores; // a salesperson Id per LstVendedores item
    bool PuedeCancelar = true;
    int TipoVen = 0;

    // The payment list and balance while the panel is open.
    const zant::sales::TPanelDePagos* Pagos() const { return pagos_ ? &*pagos_ : nullptr; }
    zant::sales::TTarjetasDelPanel& Tarjetas() { return *tarjetas_; }
    // Runs after a sale is stored, before the screen is reset: the sale's documents.
    std::function<void(const zant::sales::TVenta&, const zant::sales::TVentaGuardada&)> DocumentosDeLaVenta;
    // The extra sale data window, when the settings or a line's product ask for it; false when
    // the cashier closed it without saving (the sale is not charged).
    bool CapturarDatosExtras(zant::sales::TVenta& venta) const;
    // The sale's documents by the workstation's printing settings (the default of the hook above).
    void EmitirDocumentos(const zant::sales::TVenta& venta, const zant::sales::TVentaGuardada& guardada);
    // The reconnection's pause after failed attempt n (the screen waits n seconds).
    std::function<void(int)> PausaDeReconexion;

    // Actions by the system's names.
    QAction* AcCobrar;
    QAction* AcCancelar;
    QAction* AcBuscar;
    QAction* AcSeleccionarCliente;
    QAction* AcRecargasyServicios;
    QAction* AcAumentar;
    QAction* AcDisminuir;
    QAction* AcRemover;
    QAction* AcPrecioManual;
    QAction* AcVerImagen;
    QAction* AcCantidadManual;
    QAction* AcCobrar2;
    QAction* AcCancelar2;
    QAction* BorrarProducto1 = nullptr; // the grid's context menu
    QProgressBar* Pb1 = nullptr;        // the codes text file's progress
    TPanelVentasGraficas* PnVentasGraficas = nullptr; // with ConfVenGraAct = 1
    // What the in-grid editor changes ("Cantidad" or "Precio") and the cells Esc restores.
    QString Modificando;
    QString DatoManualAnterior;
    QString DatoPrecioAnterior;
    QList<QAction*> AccionesDelMenu; // the side menu's, in its order

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void construirBarraSuperior();
    void construirCentro();
    void construirBarraInferior();
    void construirMenuLateral();
    void construirTeclas();
    void leerDiseno();
    void guardarDiseno();
    void llenarImpuestos();
    void llenarAlmacenes();
    void aplicarPermisos();
    void almacenPorOmision();
    void nivelPorOmision();

    // Steps of ProcesarCodigo.
    void procesar(const QString& Codigo, double Cantidad);
    void rechazar(const QString& mensaje);
    void reiniciarCantidad();
    void limpiarYEnfocarCodigo();
    void leerMonedero(const QString& codigo);
    void cargarCliente(const zant::sales::TClienteVenta& cliente);
    void abonoMonedero(bool sinCosto);
    void productoGenerico(const QString& codigo);
    // A wallet top-up or generic line in the entry row, selected, with the grid focused.
    void lineaEspecial(const QString& cantidad, const QString& descripcion, const QString& tipo,
                       const QString& descuento);
    void ProdGenerico();
    bool nivelPermitido(int nivel) const;
    int almacenDeVenta() const;
    // Position of the chosen warehouse in the name-ordered list (1-based), 0 when none is chosen
    // or the box is not ticked.
    int posicionDeAlmacen() const;
    void mostrarTotales(const zant::sales::TTotalesVenta& totales);
    void mostrarDescuento();
    void seleccionarFila(int fila);
    QList<zant::sales::TFormatoEtiqueta> formatosDeEtiqueta();

    // Line editing (VentasEdicion.cpp).
    void construirEdicion();
    int filaActual() const;
    bool esRenglon(int fila) const;
    int nivelElegido() const;
    zant::sales::TAlmacenDeVenta almacenParaExistencias() const;
    bool rechazarPorExistencia(const zant::sales::TProductoDeRenglon& producto, double cantidad);
    void abrirEditor(int fila, int columna, const QString& texto);
    void cerrarEditor();
    bool Edit4Tecla(QKeyEvent* tecla);
    bool gridKeyDown(QKeyEvent* tecla);

    // The payment panel (VentasCobro.cpp).
    void construirPanelDePagos();
    void llenarListasDelPanel();
    void permisosDelPanel();
    void reiniciarPanel();
    void mostrarPagos();
    void registrarPagos();
    void botonDePago(zant::sales::TMetodoPago tipo, const char* texto);
    bool teclaDeCobro(QKeyEvent* tecla, bool cajaDeMonto);
    bool teclaDelPanel(int tecla);
    void habilitarPantalla(bool habilitada);
    void volverAlPanel();
    void creditoApagado();
    zant::sales::TCreditoDelCliente creditoDelCliente() const;
    zant::sales::TAjustesDeCobro ajustesDeCobro() const;
    QList<zant::sales::TFamiliaEnVenta> familiasDeLaVenta() const;

    std::optional<zant::sales::TPanelDePagos> pagos_;
    std::optional<zant::sales::TPlanDeVenta> plan_;
    std::unique_ptr<zant::cards::TEsperaDeCobro> espera_;
    std::unique_ptr<zant::sales::TTarjetasDelPanel> tarjetas_;
    QList<int> cuentas_; // a bank account Id per CmbCuentas item

    zant::sales::TSumaVenta suma_;
    QString cantidadPorOmision_;
    // Warehouses in name order: Id per combo item (item 0 is the empty choice, Id -1).
    QList<int> almacenes_;
    bool activado_ = false;
    bool procesando_ = false;
};

// The most recently created sales screen.
extern TFrmVentas* FrmVentas;

namespace zant::sales {
inline constexpr int ModuloCerrarConLineas = 198;
} // namespace zant::sales
