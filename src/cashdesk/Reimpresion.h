#pragma once

// "Reimpresión": the documents of the counter (sale notes, delivery notes, branch transfers and
// cash withdrawals) listed with their lines and printed again; on a sale note, the corrections
// of its customer, salesperson and payment method. Modal, created anew by each opener beside an
// open sales screen.

#include "cashdesk/GuardadoCorreccion.h"
#include "cashdesk/ListasDeCaja.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zant::sales {
class IVentaAbierta;
}

class TFrmReimpresion : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmReimpresion(QWidget* parent = nullptr);

    // The sales screen beside which it works: Esc on the lists puts the cashier back into its
    // code box. Not owned.
    zant::sales::IVentaAbierta* Padre = nullptr;
    // Set by the global search after it loaded its one note with BuscarNota.
    bool DesdeBusqueda = false;

    // The sales list with the one note; for the global search and the customer history.
    void BuscarNota(int nota);
    // What the customer history's "&Reimprimir Nota" does: the note searched by its number and
    // its ticket printed, the window never shown.
    void ReimprimirNota(int nota);
    // The customer picker's hand-off (kind 7).
    void ElegirCliente(int id, const QString& nombre);

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* pestanaVentas();
    QWidget* pestanaRemisiones();
    QWidget* pestanaTraspasos();
    QWidget* pestanaRetiros();
    void FormCreate();
    void FormActivate();
    void PageControl1Change();

    void CargarNotas(const QString& condicion, const QVariantMap& params);
    void NotasDelPeriodo(int dias);
    void CargarRenglones();
    void CargarRemisiones(int id, int dias);
    void CargarRenglonesRemision();
    void CargarTraspasos();
    void CargarRenglonesTraspaso();
    void CargarRetiros();
    void NotaCambiada();
    void RemisionCambiada();

    void BtnBuscarClick();
    void BitBtn3Click(); // "&Reimprimir" a note
    void BitBtn4Click(); // "&Reimprimir" a delivery note
    void BitBtn6Click(); // "&Reimprimir" a transfer
    void BitBtn8Click(); // "&Reimprimir" a withdrawal
    void BitBtn7Click(); // "Datos Extras"
    void BtnReasignarClick();
    void BtnMetodoClick();
    void FormaMarcada(QCheckBox* caja);
    // After a correction: the list read again, the same row selected.
    void RecargarEnLaFila();
    int NotaActual() const;

    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* txtinfoextra;
    QPushButton* BtnBuscar;
    QComboBox* CmbPeriodo;
    QCheckBox* ChkDetalle;
    QPushButton* BtnDetalle;
    QTableWidget* GridSaldos;
    QTableWidget* GridProductos;
    QPushButton* BitBtn3;
    QPushButton* BitBtn7;
    QGroupBox* GrpReasignar;
    QLabel* LblNombre;
    QListWidget* LstVendedores;
    QGroupBox* GrpMetodo;
    QList<QCheckBox*> CajasDeFormas; // the six kinds, in FormasDePago()'s order
    QCheckBox* ChkPorDefinir;
    QCheckBox* ChkNA;
    QListWidget* ListBox1;
    QLineEdit* txtcuenta;

    QLineEdit* Edit2;
    QComboBox* CmbPeriodoRemisiones;
    QCheckBox* ChkDetalleRemisiones;
    QPushButton* BtnDetalleRemision;
    QTableWidget* GridRemisiones;
    QTableWidget* GridProductosRemisiones;
    QPushButton* BitBtn4;

    QLineEdit* Edit3;
    QTableWidget* GridTraspasos;
    QTableWidget* GridProductosTraspasos;
    QPushButton* BitBtn6;

    QTableWidget* GridRetiros;
    QPushButton* BitBtn8;

    int clienteId = 0;
    QList<int> IndiceVendedores;
    QString condicionNotas_;
    QVariantMap paramsNotas_;
    zant::cashdesk::TNombresPorId clientes_{"tbl_app_clientes"};
    zant::cashdesk::TNombresPorId usuarios_{"tbl_app_usuarios"};
    bool cargando_ = false;
};
