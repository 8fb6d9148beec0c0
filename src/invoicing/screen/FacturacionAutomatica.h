#pragma once

// "Facturación Automática": the unbilled sale notes of a period invoiced in one run, one invoice
// per listed customer, each made by the open invoicing screen's own invoice action as a user
// would make it. Created at start-up; the invoicing screen shows it and names itself first.

#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TFrmFacturacion;

namespace zant::invoicing {
struct TPeriodo;
struct TResumenCliente;
} // namespace zant::invoicing

class TFrmFacturacionAutomatica : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmFacturacionAutomatica(QWidget* parent = nullptr);
    // The invoicing screen the run drives, set by it before each show.
    void AbiertoDesde(TFrmFacturacion* facturacion);

private:
    // The screen the run drives; the run stops when it closes.
    QPointer<TFrmFacturacion> Facturacion;

public:
    // The customer finder's choice (caller kind 10).
    void ClienteElegido(int cliente);

private:
    void BtnAgregarClick();
    void BtnAgregarTodosClick();
    void BtnEliminarClick();
    bool BtnLimpiarClick();
    void BtnFacturarClick();
    void AgregarFila(const zant::invoicing::TResumenCliente& resumen);
    void Limpiar();
    zant::invoicing::TPeriodo Periodo() const;
    QList<int> ClientesListados() const;

    QCalendarWidget* fecha1;
    QCalendarWidget* fecha2;
    QLineEdit* TxtCliente;
    QTableWidget* Grid;
    QProgressBar* PB;
};

extern TFrmFacturacionAutomatica* FrmFacturacionAutomatica;
