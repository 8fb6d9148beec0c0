#pragma once

// "Órdenes de Trabajo": creates, opens, edits, comments and prints work orders, several at once
// in tabs. Its reads and texts are DatosOrdenDeTrabajo.h, its writes GuardadoOrdenDeTrabajo.h.

#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QTimeEdit;

namespace zant::ui {
class SlidingPanel;
}

class TFrmOrdenesDeTrabajo : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmOrdenesDeTrabajo(QWidget* parent = nullptr);
    ~TFrmOrdenesDeTrabajo() override;

    // Shows order `Id` in its tab (a new tab when none holds it).
    void SeleccionarOrden(int Id);
    void MostrarComentarios(int Id);
    void MostrarConceptos(int Id);
    // The customer picker's choice (kind 9).
    void ClienteElegido(int id, const QString& nombre);

    // The window keeps at most this many order tabs.
    static constexpr int MaximoDeTabs = 100;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AcNuevaExecute();
    void AcAbrirExecute();
    void AcGuardarExecute();
    void AcCerrarExecute();
    void AcImprimirExecute();
    void AcModificarComprobanteExecute();
    void AcBuscarClienteExecute();
    void AcAgregarComentarioExecute();
    void AcBorrarConceptoExecute();
    void activar();
    void aplicarEstado();
    void mostrarPanelDeConceptos(bool mostrar);
    template <typename Uso> void conDatosDelReporte(Uso uso);

    QAction* AcNueva;
    QAction* AcAbrir;
    QAction* AcGuardar;
    QAction* AcCerrar;
    QAction* AcImprimir;
    QAction* AcModificarComprobante;
    QAction* AcBuscarCliente;
    QAction* AcAgregarComentario;
    QAction* AcBorrarConcepto;

    QTabBar* tabs;
    QWidget* PanelOrden;
    QLabel* LblFecha;
    QLabel* LblCliente;
    QComboBox* CmbStatus;
    QDateEdit* Fecha;
    QTimeEdit* Hora;
    QList<QLabel*> LblCampos;
    QList<QLineEdit*> EditCampos;
    QLabel* LblCobrada;
    QPlainTextEdit* MemoComentarios;
    QPlainTextEdit* MemoAgregarComentario;
    QTableView* GridConceptos;
    QStandardItemModel* conceptos_;
    QWidget* PanelBorrarConcepto;
    QLabel* LblTotal;
    zant::ui::SlidingPanel* PanelHerramientas;

    int OrdenId = 0;
    QList<int> IndiceTabs;
    int Cliente = 0;
    bool terminada_ = false;
    // Edits not saved yet: an activation does not read the order over them.
    bool modificada_ = false;
    QList<int> idsDeConceptos_;
};
