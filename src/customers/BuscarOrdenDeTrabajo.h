#pragma once

// "Buscar Orden de Trabajo": the one window in which work orders are looked up, by period, dates,
// status, number, customer or user fields, and chosen for the window that opened it (see
// EntregaDeOrdenes.h). Created once at start-up.

#include "customers/BusquedaDeOrdenes.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

class TFrmBuscarOrdenDeTrabajo : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscarOrdenDeTrabajo(QWidget* parent = nullptr);

    // Set by the opener before each show (BuscarOrdenDeTrabajo).
    int ventana = 0;
    // The window that gets the choice, set before each show.
    void AbiertoDesde(QWidget* abridor) { Padre = abridor; }

private:
    QPointer<QWidget> Padre;

public:
    void LlenaOrdenes();
    void BuscarCampos();
    void LimpiarCampos();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    struct TFila
    {
        int Id = 0;
        QString Status;
        int Nota = 0;
    };

    void listar(const zant::customers::TConsultaDeOrdenes& consulta);
    void elegir();
    void imprimir();
    void numeroCambiado();
    void clienteCambiado();
    void filtroCambiado();
    void primeraActivacion();
    void guardarDiseno();
    bool hayFiltros() const;

    QLineEdit* TxtNumero;
    QLineEdit* TxtCliente;
    QComboBox* CmbMostrarOrdenes;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;
    QPushButton* BtnFechaCreacion;
    QPushButton* BtnFechaVencimiento;
    QComboBox* CmbStatus;
    QTableView* Grid;
    QStandardItemModel* modelo_;
    QList<QLabel*> LblCampos;
    QList<QLineEdit*> TxtCampos;
    QPushButton* BtnImprimir;
    QTimer* Timer1;

    QList<TFila> filas_;
    zant::customers::TConsultaDeOrdenes mostrada_;
    bool PrimeraVez = false;
    bool limpiando_ = false;
};

extern TFrmBuscarOrdenDeTrabajo* FrmBuscarOrdenDeTrabajo;
// The one created at start-up, or one made on first use.
TFrmBuscarOrdenDeTrabajo* frmBuscarOrdenDeTrabajo();
