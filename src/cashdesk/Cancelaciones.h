#pragma once

// "Cancelaciones": the sale notes (cancelled whole, returned in part or erased), the active
// delivery notes and the cash withdrawals. Opened modally from the sales screen, created anew
// each time.

#include "cards/CobroConTarjeta.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zant::sales {
class IVentaAbierta;
}

class TFrmCancelaciones : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCancelaciones(QWidget* parent = nullptr);
    ~TFrmCancelaciones() override;

    // The sales screen that opened it: Esc on the lines or the cancelling buttons puts the
    // cashier back into its code box.
    zant::sales::IVentaAbierta* Padre = nullptr;
    // The card service of the reversals (the tests shorten its pauses).
    zant::cards::TCobroConTarjeta& Cobro() { return *cobro_; }
    // The exchange with the terminal, never shown.
    const QStringList& Memo4() const { return memo4_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct TFiltro
    {
        int Id = 0;     // 0: by period
        int Dias = 1;   // 0: all
    };

    void construir();
    QWidget* pestanaNotas();
    QWidget* pestanaRemisiones();
    QWidget* pestanaRetiros();
    void FormActivate();
    void aplicarPermisos();

    void CargarNotas(const TFiltro& filtro);
    void CargarRenglones();
    void CargarRemisiones(const TFiltro& filtro);
    void CargarRenglonesRemision();
    void CargarRetiros();
    void SetupGrid();

    int NotaSeleccionada() const;
    int RenglonSeleccionado() const;
    int RemisionSeleccionada() const;
    int RetiroSeleccionado() const;

    void Edit1KeyDown();
    void CmbDiasChange();
    void TxtRemisionKeyDown();
    void CmbDiasRemisionesChange();
    void BitBtn1Click(); // "Cancelar toda la venta"
    void BitBtn2Click(); // "Devolver el Producto"
    void BitBtn3Click(); // "Imprimir Comprobante"
    void BitBtn7Click(); // "Cancelar la Remisión"
    void BitBtn8Click(); // "Borrar Registro"
    void BitBtn9Click(); // "Cancelar" a withdrawal

    QTabWidget* Pestanas;
    QLineEdit* Edit1;
    QComboBox* CmbDias;
    QTableWidget* GridNotas;
    QTableWidget* GridProductos;
    QLineEdit* TxtMotivo;
    QLineEdit* TxtCantidad;
    QTableWidget* CGrid;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn6;
    QPushButton* BitBtn8;
    QLineEdit* TxtRemision;
    QComboBox* CmbDiasRemisiones;
    QTableWidget* GridRemisiones;
    QTableWidget* GridProductosRemision;
    QPushButton* BitBtn7;
    QTableWidget* GridRetiros;
    QPushButton* BitBtn9;

    std::unique_ptr<zant::cards::TEsperaDeCobro> espera_;
    std::unique_ptr<zant::cards::TCobroConTarjeta> cobro_;
    TFiltro filtroNotas_;
    TFiltro filtroRemisiones_;
    bool Cancelando = false;
    bool recienMostrada_ = false;
    QStringList memo4_;
};
