#pragma once

// "Control de Crédito": a customer's credit entries in four modes, payments by amount or by
// note with the optional bank deposit and the receipt, the statements, the prompt-payment
// discount and the payments file. The rules and writes are GuardadoCredito's; this window keeps
// the controls and the wiring.

#include "core/Escritorio.h"
#include "credit/GuardadoCredito.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGridLayout;
class QGroupBox;
class QTableWidget;

namespace zant::credit {

inline constexpr char MensajeSinCliente[] = "Por favor selecciona un cliente!";
inline constexpr char MensajeSeleccionaCliente[] = "Por favor selecciona un cliente, gracias!";
inline constexpr char PreguntaAbono[] = "¿Estas seguro de realizar el abono?";
inline constexpr char PreguntaPago[] = "¿Estas seguro de realizar el pago?";

// The list modes: what "Mostrar ..." shows.
enum TModoCredito { PorPagar = 1, Vencidos = 2, AlCorriente = 3, Pagados = 4 };

} // namespace zant::credit

class TFrmCredito : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCredito(QWidget* parent = nullptr);
    ~TFrmCredito() override;

    // ---- Operations other windows call ----
    void AbrirCredito(int Tipo);
    // The prompt-payment discount of the current row's note (the chooser's Id, 99999 "Ninguno").
    void Descuento(int Id);
    // Loads the customer as Enter in "No. de Cliente" does; false when there is none.
    bool CargarCliente(int id);
    void FormActivate();

    // The loaded customer (none with "Mostrar Todos" on or before one is loaded).
    std::optional<int> ClienteCargado() const { return cliente_; }
    QString NombreCliente() const;
    // The open balance the window shows in "Adeudo Total:".
    double AdeudoMostrado() const { return adeudo_; }
    // The credit entry of the current row; 0 without one.
    int EntradaActual() const;
    int DocumentoActual() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The user's actions.
    void AcBuscarClienteExecute();
    void AcAbonarExecute();
    void AcPagarNotasSeleccionadasExecute();
    void AcEstadoDeCuentaExecute(bool detallado);
    void AcModificarReporteExecute(bool detallado);
    void AcDescuentoProntoPagoExecute();
    void AcCargarArchivoDeTextoExecute();
    void AcHistorialDePagosExecute();
    void AcHistorialExecute();
    void AcSeguimientoANotaExecute();
    void TSTodosClick();

    void construir();
    void cargarCuentas();
    void limpiarCliente();
    void aplicarPermisos();
    void moverMarcador(int tipo);
    void sumarSeleccion();
    void mostrarPanelIzquierdo();
    QList<int> entradasSeleccionadas() const;
    zant::credit::TDatosDePago datosDePago() const;
    // Checks before a payment that need no database: bank account, customer, date.
    bool comprobarAntesDePagar();
    // After a payment: its receipt, the list again, the boxes emptied.
    void despuesDelPago(const zant::credit::TPagoGuardado& pago, bool vaciarInfoExtra);
    void imprimirRecibo(const zant::credit::TPagoGuardado& pago);
    zant::credit::GuardadoCredito guardado() const;

    int TipoMuestreo = zant::credit::PorPagar;
    bool DesdeArchivoDeTexto = false;

    // The controls, by the system's names.
    QLineEdit* txtnocliente;
    QLabel* lblnombre;
    QLabel* lbldireccion;
    QCheckBox* TSTodos;
    QPushButton* BtnBuscarCliente;
    QPushButton* BtnModo[4];
    QFrame* Marcador;
    QTableWidget* grid;
    QLabel* LblAdeudo;
    QLabel* LblSeleccion;
    QGroupBox* GrpPorCantidad;
    QLineEdit* TxtCantidad;
    QPushButton* BtnAbonar;
    QCheckBox* TSNotasSeleccionadas;
    QGroupBox* GrpPorNota;
    QPushButton* BtnPagarNotas;
    QGroupBox* GrpTipoDePago;
    QRadioButton* RbTipo[5];
    QLineEdit* TxtNoOperacion;
    QLineEdit* TxtCuentaOrdenante;
    QLineEdit* TxtRFCEmisor;
    QLineEdit* TxtNombreBanco;
    QLineEdit* TxtReferencia;
    QLineEdit* TxtInfoExtra;
    QDateTimeEdit* Fecha;
    QCheckBox* ChkAfectarBancos;
    QComboBox* CmbCuenta;
    QWidget* PanelDerecho;
    QWidget* PanelIzquierdo;
    QPushButton* BtnEstadoDeCuenta;
    QPushButton* BtnModReporte;
    QPushButton* BtnEstadoDeCuentaDetallado;
    QPushButton* BtnModReporteDetallado;
    QPushButton* BtnHistorialDePagos;
    QPushButton* BtnCargarArchivo;
    QPushButton* BtnHistorial;
    QPushButton* BtnDescuentoProntoPago;
    QPushButton* BtnSeguimientoANota;
    QProgressBar* Progreso;

    QGridLayout* barraModos_ = nullptr;
    std::optional<int> cliente_;
    double adeudo_ = 0;
};
