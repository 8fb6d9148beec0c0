#pragma once

// The payment panel of a counter screen ("Cobro", GroupBox1): the amount box and the payment
// kinds, the payment list and the balance, the customer box with the credit switch and the plans,
// the salesperson, the note's extra data and the print switches, and "Cobrar", which checks the
// payments, hands the sale to its save (sales::GuardadoVenta) and, when it is stored, tells the
// screen. It is a view of the sale's charge: the payments and their rules are the sale's
// TPanelDePagos (TVentaEnCurso::AbrirCobro), which the panel shows and feeds. A save that fails
// leaves the panel open with its payments, so that an approved card payment is never charged
// twice. Its widgets are its own; the screen calls it and follows its signals:
//
//     auto* cobro = new TPanelDeCobro(venta_, [this] { return IntentarReconexion(); }, {}, this);
//     connect(cobro, &TPanelDeCobro::PantallaHabilitada, this, &TFrmVentas::habilitarPantalla);
//     connect(cobro, &TPanelDeCobro::VentaGuardada, this, &TFrmVentas::ventaGuardada);
//     cobro->Abrir(); // "Aceptar" over the sale's total

#include "sales/PanelDePagos.h"
#include "sales/Venta.h"

#include <QGroupBox>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zant::cards {
class TEsperaDeCobro;
}

namespace zant::sales {

class TTarjetasDelPanel;
class TVentaEnCurso;
struct TDatosDelCobro;

// A document the screen stores from the panel's sale instead of charging it (a delivery note, a
// layaway): its action, the name of its button in the row of "Cobrar", the window key that runs
// it while the panel is shown, and the screen's switch that goes before the button.
struct TDocumentoDelPanel
{
    QAction* Accion = nullptr;
    QString Boton;
    int Tecla = 0;
    QWidget* Opcion = nullptr;
};

class TPanelDeCobro : public QGroupBox
{
    Q_OBJECT

public:
    // Over `venta`, which outlives it, as a child of the screen (hidden until it opens), with the
    // screen's `documentos` beside "Cobrar". A save that lost its connection calls `reconectar`
    // (true: open again, and the save is tried again).
    TPanelDeCobro(TVentaEnCurso& venta, std::function<bool()> reconectar, const QList<TDocumentoDelPanel>& documentos,
                  QWidget* pantalla);
    ~TPanelDeCobro() override;

    // "Buscar" of the customer box runs the screen's customer action and follows its state.
    void UsarAccionDeCliente(QAction* seleccionarCliente);

    // The lists of the boxes (plans, salespeople, bank accounts, media) as the database holds them.
    void LlenarListas();
    // The current user's rights on the payment kinds, the switches and the salesperson.
    void AplicarPermisos();

    // ---- Opening and closing ----
    // "Aceptar": the panel over the sale's total, the screen's controls disabled.
    void Abrir();
    // "Cancelar" (Esc): closed, the sale as it was; refused once a card payment was approved.
    void Cancelar();
    // Shown again over the screen, the amount box ready.
    void VolverAlPanel();
    // The next sale: payments, boxes, switches and the card texts go.
    void Reiniciar();
    // A window key while the panel is shown; true when the key was used.
    bool Tecla(int tecla);

    // ---- What the screen and the sale's documents read ----
    // What the panel holds besides the payments, for the sale's documents.
    TDatosDelCobro Datos() const;
    QString InfoExtra() const;
    void PonerInfoExtra(const QString& texto);
    // The name the customer box shows (empty without a customer).
    QString NombreDelCliente() const;
    // The switches of the note's printing.
    bool SinNota() const;
    bool SegundaOpcion() const;
    bool Factura() const;

    // The customer box shows the sale's customer.
    void MostrarCliente();
    // The salesperson of that Id in the list (none when it is not there).
    void MostrarVendedor(int id);
    // The salesperson the note will carry: the customer's own, when it has one in the list.
    void MostrarVendedorDeLaNota();
    // The first salesperson of that name, as the list holds them.
    void MostrarVendedorDeNombre(const QString& nombre);
    // The customer chosen in the picker: its payment account, its salesperson, and credit checked
    // again.
    void ClienteElegido(const QString& cuentaPago);

    // The card terminal's log: each payment of the sale, and the entries the list shows.
    void RegistrarPagos() const;
    void RegistrarLista() const;
    // On close after a failed save: the charged card payments become pending charges.
    void AvisarCobrosSinVenta();

    TTarjetasDelPanel& Tarjetas() { return *tarjetas_; }

signals:
    // The screen's controls follow: disabled while the panel is open.
    void PantallaHabilitada(bool habilitada);
    // "Cancelar" closed the panel.
    void Cancelado();
    // "Cobrar" stored the sale (its payments summed by kind): the screen shows it and goes on.
    void VentaGuardada(const zant::sales::TVenta& venta, const zant::sales::TVentaGuardada& guardada,
                       const zant::sales::TResumenDePagos& resumen);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir(const QList<TDocumentoDelPanel>& documentos);
    void mostrarPagos();
    void botonDePago(TMetodoPago tipo, const char* texto);
    void AgregarPago(TMetodoPago Tipo);
    bool teclaDeCobro(QKeyEvent* tecla, bool cajaDeMonto);
    void creditoApagado();
    TCreditoDelCliente creditoDelCliente() const;
    TAjustesDeCobro ajustesDeCobro() const;
    // The extra sale data window, when the settings or a line's product ask for it; closed
    // without saving, the sale is stored without extra data.
    void CapturarDatosExtras(TVenta& venta) const;
    // The sale's top-up sent before the save: false (the panel shown again) unless approved.
    bool TransmitirLaRecarga(TVenta& venta);
    void AcCobrar2Execute();
    void AcCancelar2Execute();
    void BtnEliminarPagoClick();
    void chkcreditoClick();
    void CmbPlazosChange();
    void BtnCalc1Click();
    void BtnBuscarClick();
    void ChkBancosClick();
    void ChkSinNotaClick();
    void ChkFacturaClick();

    TVentaEnCurso& venta_;
    std::function<bool()> reconectar_;

    // ---- Controls (the system's names) ----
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
    QAction* AcCobrar2;
    QAction* AcCancelar2;
    // The screen's documents run from the panel, by their keys.
    QList<std::pair<int, QAction*>> accionesPorTecla_;

    // A combo item's row: a plan Id per CmbPlazos item (item 0 "Un Solo Pago" is 0), a salesperson
    // Id per LstVendedores item, a bank account Id per CmbCuentas item.
    QList<int> indiceplazos;
    QList<int> IndiceVendedores;
    QList<int> cuentas_;

    std::unique_ptr<cards::TEsperaDeCobro> espera_;
    std::unique_ptr<TTarjetasDelPanel> tarjetas_;
    // The last save of the sale on the panel failed: its card payments are charged and stored nowhere.
    bool guardadoFallido_ = false;
    // The save key of the sale on the panel, new with each sale: its approved card charges are
    // journalled under it, and when a save's outcome was not known (the commit's answer lost)
    // the next charge asks for it first, so the sale is reported stored or stored once.
    QString claveDeGuardado_;
    bool guardadoIncierto_ = false;
};

} // namespace zant::sales
