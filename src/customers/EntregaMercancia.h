#pragma once

// "Entrega de Mercancía": the notes whose goods a sale left pending, the quantities of their lines
// chosen for a delivery, and the delivery recorded with its voucher. An MDI screen of the main
// window's action, a new one each time, maximised. Its save is customers::GuardadoEntrega, which
// records the delivery against the note of the rows' own sale lines, whatever the list shows.

#include "core/Escritorio.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zant::ui {
class SlidingPanel;
}

namespace zant::customers {
enum class TBusquedaDeNotas;
} // namespace zant::customers

class TFrmEntregaMercancia : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmEntregaMercancia(QWidget* parent = nullptr);
    ~TFrmEntregaMercancia() override;

    // The customer picker's choice (caller kind 8).
    void ClienteElegido(int id, const QString& nombre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormActivate();
    void CargarNotas(int parametro, zant::customers::TBusquedaDeNotas tipo);
    void ReiniciaGridPendientes();
    void CargarNota();
    void MostrarEntregados(int nota);
    void PendienteActual();
    void Agregar();
    void BorrarLinea();
    void MostrarBorrarLinea();
    void AcBuscarExecute();
    void AcSeleccionarClienteExecute();
    void AcReiniciarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcHistorialExecute();
    void AcModificarComprobanteExecute();
    // The filled rows of a grid (the last row is the empty one).
    static int Renglones(const QTableWidget* grid);
    static void AgregarRenglon(QTableWidget* grid, double cantidad, const QString& texto, const QString& producto, int id);

    QLineEdit* TxtNota;
    QLabel* LblCliente;
    QListWidget* LstNotas;
    QTableWidget* GridPendientes;
    QLineEdit* TxtCantidad;
    QTableWidget* GridEntregar;
    QFrame* PnBorrarLinea;
    QTableWidget* DBGrid1;
    zant::ui::SlidingPanel* SVHerramientas;

    QAction* AcBuscar;
    QAction* AcSeleccionarCliente;
    QAction* AcReiniciar;
    QAction* AcAgregar;
    QAction* AcBorrarLinea;
    QAction* AcAceptar;
    QAction* AcCancelar;
    QAction* AcHistorial;
    QAction* AcModificarComprobante;

    QList<int> IndiceNotas;
    int ClienteId = 0;
};

