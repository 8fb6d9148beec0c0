#pragma once

// The counter screen: the cashier scans and types goods into a sale line by line; each line is
// priced from the chosen level (wholesale, dollars, customer at cost), offers add their discount
// lines and the totals follow every change. Several may be open at once; each keeps its own sale.
// The sale itself is a model, sales::TVentaEnCurso (sales/VentaEnCurso.h); this screen is its
// view: it shows what the sale holds (the grid through TRejillaVenta) and routes the cashier's
// events to it. Its widgets and flags are its own; other folders reach the sale through
// sales/VentaAbierta.h.

#include "core/Escritorio.h"
#include "core/RegistroDeVentanas.h"
#include "products/EntregasBuscador.h"
#include "sales/PanelDeCobro.h"
#include "sales/TarjetasDelPanel.h"
#include "sales/Venta.h"
#include "sales/VentaAbierta.h"
#include "sales/VentaEnCurso.h"

#include <QDateTime>
#include <QList>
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
class QPushButton;
class QSplitter;
class QTableView;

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

    // The sale in progress; what changes in it shows in the grid and the totals.
    zant::sales::TVentaEnCurso& Venta() { return venta_; }
    const zant::sales::TVentaEnCurso& VentaEnCurso() const override { return venta_; }

    // ---- What other windows and the hand-offs call ----
    void ProcesarCodigo(const QString& Codigo, double Cantidad);
    // The products the finder hands over (its kind for the sale).
    void ProductosDelBuscador(const zant::products::TEleccionDelBuscador& eleccion);
    // The customer the picker hands over, or the one just added through it, becomes the sale's.
    void ClienteElegido(int id, const QString& cuentaPago);
    // The sales screen that last opened the customer picker, while it is open.
    static TFrmVentas* AbridorDelBuscadorDeClientes();
    void ReiniciarVentas();
    // Also run again for the new user after a change of user.
    void FormActivate();
    // F-keys as the window sees them before its controls; true when the key was used.
    bool TeclaDeVentana(int tecla);
    // Reopens the main and companion connections: six attempts, n seconds after failure n.
    bool IntentarReconexion();
    // The active delivery note of that number into the sale (its code "RR" + number + "RR").
    void CargarRemision(int RemNo);
    // The ticket of a stored delivery note ("2da. Imp." switches the printer kind).
    void ImprimeRemision(int n);
    // A finished work order's concepts become the sale's lines, to charge it.
    void CargarOrdenDeTrasbajo(int Orden);
    // The sale's lines become concepts of an open work order; the screen starts the next sale.
    void AsignarOrdenDeTrabajo(int Orden);

    // TConsultaDeCierre: the close rules.
    bool PuedeCerrar() override;
    // TAbridorDelBuscador: the finder shows the sale's rate and warehouse.
    std::optional<double> IVAConf() const override { return venta_.Iva(); }
    std::optional<int> AlmacenDeExistencias() const override;
    // IVentaAbierta: a discount of the chooser, on the whole sale or the selected line.
    void AplicarDescuento(int id, bool soloSeleccionado) override;
    // IVentaAbierta: after a withdrawal, and after each sale.
    void ChecaEfectivo() override;
    void EnfocarCodigo() override;
    // IVentaAbierta: a quotation reopened into the sale, and the end of the quotation's print.
    void CargarCotizacion(int cotizacion, const QDateTime& fecha, const QList<zant::sales::TLineaNueva>& lineas,
                          int cliente) override;
    void CargarCliente(int cliente) override;
    void AgregarRecarga(const zant::sales::TLineaNueva& linea) override;
    void TerminarVenta() override;
    zant::sales::TVenta VentaMostrada() const override;
    void ElegirVendedor(const QString& nombre) override;

    // The payment panel's card service.
    zant::sales::TTarjetasDelPanel& Tarjetas();
    // Runs after a sale is stored, before the screen is reset: by default the sale's documents
    // by the workstation's printing settings.
    std::function<void(const zant::sales::TVenta&, const zant::sales::TVentaGuardada&)> DocumentosDeLaVenta;
    // The reconnection's pause after failed attempt n (the screen waits n seconds).
    std::function<void(int)> PausaDeReconexion;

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
    void formatgrid();

    // The top bar's handlers.
    void CmbPrecioChange();
    void CmbImpuestosChange();
    void Button39Click(); // "Actualizar Precios"
    void ChkAlmacenClick();
    void CmbAlmacenChange();
    void ChkPorPrecioClick();
    void TxtCodigoEnter();
    void TxtCantidadEnter();
    void AbrirCerrarHerramientas();
    void AbrirCerrarMenu();
    void AcCancelarExecute();
    void AcBuscarExecute();
    void AcSeleccionarClienteExecute();
    // The warehouse the boxes show, handed to the sale.
    void almacenElegido();

    // Code entry: the sale's answer shown.
    void procesar(const QString& Codigo, double Cantidad);
    void mostrarCodigo(const zant::sales::TCodigoProcesado& r);
    void reiniciarCantidad();
    void limpiarYEnfocarCodigo();
    void mostrarMonedero();
    void cargarCliente(const zant::sales::TClienteVenta& cliente);
    void mostrarCliente();
    void ProdGenerico();
    bool nivelPermitido(int nivel) const;
    int almacenDeVenta() const;
    // Position of the chosen warehouse in the name-ordered list (1-based), 0 when none is chosen
    // or the box is not ticked.
    int posicionDeAlmacen() const;
    void mostrarTotales();
    void seleccionarFila(int fila);
    bool Descuento(int Id, bool soloSeleccionado = false);

    // Line editing (VentasEdicion.cpp).
    void construirEdicion();
    int filaActual() const;
    int lineaActual() const;
    bool esRenglon(int fila) const;
    void AcAumentarExecute();
    void AcDisminuirExecute();
    void AcCantidadManualExecute();
    void AcPrecioManualExecute();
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
    void mostrarFalta(const zant::sales::TFaltaDeExistencia& falta);
    void abrirEditor(int fila, int columna, const QString& texto);
    void cerrarEditor();
    bool Edit4Tecla(QKeyEvent* tecla);
    bool gridKeyDown(QKeyEvent* tecla);

    // The payment panel's side of the screen (VentasCobro.cpp; the panel is sales/PanelDeCobro.h).
    void construirPanelDePagos();
    void habilitarPantalla(bool habilitada);
    void AcCobrarExecute();
    // After "Cobrar" stored the sale: the last sale shown, its documents, the next sale.
    void ventaGuardada(const zant::sales::TVenta& venta, const zant::sales::TVentaGuardada& guardada,
                       const zant::sales::TResumenDePagos& resumen);
    void EmitirDocumentos(const zant::sales::TVenta& venta, const zant::sales::TVentaGuardada& guardada);

    // Delivery notes and branch transfers (VentasRemision.cpp).
    zant::sales::TDocumentoDelPanel construirRemision();
    void AcRemisionExecute();
    void guardarRemision();
    std::optional<int> numeroDeRemision();
    void AcTraspasoExecute();

    // Layaways (VentasApartado.cpp).
    zant::sales::TDocumentoDelPanel construirApartado();
    void AcApartadoExecute();
    void AgregarApartado();
    void terminarApartado();

    zant::sales::TVentaEnCurso venta_;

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
    zant::sales::TPanelDeCobro* GroupBox1; // the payment panel
    QCheckBox* Chk2daRem;  // "2da. Imp.": the delivery note on the other printer kind
    QCheckBox* ChkAgregar; // "Sumar a Existente": the lines join an open layaway
    QProgressBar* Pb1 = nullptr;        // the codes text file's progress
    TPanelVentasGraficas* PnVentasGraficas = nullptr; // with ConfVenGraAct = 1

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
    QAction* AcRemision;
    QAction* AcApartado;
    QAction* AcTraspaso = nullptr; // the side menu's
    QAction* BorrarProducto1 = nullptr; // the grid's context menu
    QList<QAction*> AccionesDelMenu;    // the side menu's, in its order

    // A combo item's row: a rate per CmbImpuestos item, a warehouse Id per CmbAlmacen item (item 0
    // is the empty choice, Id -1).
    QList<double> IndiceImpuestos;
    QList<int> almacenes_;

    // The screen's flags.
    bool PrecioEspecial = false; // core::ModPrecioEspecial: any line's price may be typed
    bool PrecioManual = false;   // the product just added asks for its price
    bool selmon = false;         // the customer's own wallet card is being read
    bool Monederoscosto = false; // the wallet top-up just added is a courtesy
    bool genericosiva = false;   // the price typed for the generic line excludes IVA
    int TmpValorRem = 0;         // a scanned number waiting for the automatic delivery note
    // The due date handed back by the due-date window (the zero date until it is first used),
    // and whether it was cancelled.
    QDateTime FechaVenTemp;
    bool FechaVenCancelar = false;
    // Where the code being processed came from: "codigo", "cantidad" or "ventasgraficas".
    QString EnviaCodigo;
    // What the in-grid editor changes and what Esc puts back.
    enum class TEdicion { Nada, Cantidad, Precio };
    TEdicion modificando_ = TEdicion::Nada;
    double cantidadAnterior_ = 0;
    double precioAnterior_ = 0;

    QString cantidadPorOmision_;
    bool activado_ = false;
    bool procesando_ = false;
};

// The most recently created sales screen.
extern TFrmVentas* FrmVentas;

