#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QAction;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

// "Órdenes de Producción": one order at a time, its header in bound boxes and its products in a
// grid. The lines are stored the moment they are added, edited or removed; the header when
// "Guardar" posts it. A new order's number is taken when "Agregar" starts it.
class TFrmOrdenProduccion : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmOrdenProduccion(QWidget* parent = nullptr);
    ~TFrmOrdenProduccion() override;

    // The order finder's "Abrir".
    void AbrirOrden(int orden);
    // The number in "No. de Orden"; 0 when no order is on screen.
    int NumeroDeOrden() const { return orden_; }
    // The product finder stored a line: the grid shows it.
    void RecargarLineas();
    bool Editando() const { return editando_; }

    bool Nuevo = false;

    zant::db::Dataset QOrden;
    zant::db::Dataset QLineas;

private:
    void AcAgregarExecute();
    void AcBuscarExecute();
    void AcGuardarExecute();
    void AcCancelarExecute();
    void AcLiberarProdTerminadoExecute();
    void AcAgregarProdExecute();
    void AcBorrarProductoExecute();
    void AcImprimirExecute();
    void AcModificarComprobanteExecute();

    void ActivaTxt();
    void DesActivaTxt();
    void GuardarLinea();
    void AbrirLineas();
    template <typename Uso> void conDatosDelReporte(Uso uso);

    QAction* AcAgregar;
    QAction* AcBuscar;
    QAction* AcGuardar;
    QAction* AcCancelar;
    QAction* AcLiberarProdTerminado;
    QAction* AcAgregarProd;
    QAction* AcBorrarProducto;
    QAction* AcImprimir;
    QAction* AcModificarComprobante;

    QLineEdit* TxtId;
    QLineEdit* TxtLote;
    QLineEdit* TxtQuienFabrico;
    QLineEdit* TxtNoCajaFabrico;
    QLineEdit* TxtQuienLibero;
    QLineEdit* TxtNoCajaLibero;
    QLineEdit* TxtEspecificaciones;
    QLineEdit* TxtQuienRecibio;
    QPlainTextEdit* MemoDatosExtras;
    QDateTimeEdit* DtpFechaInicio;
    QDateTimeEdit* DtpFechaFinal;
    QDateTimeEdit* DtpFechaRecibido;
    QTableView* GridProductos;
    QList<QWidget*> editables_;

    zant::ui::DataBinder binderOrden_;
    zant::ui::DataBinder binderLineas_;
    int orden_ = 0;
    bool editando_ = false;
};

namespace zant::backoffice {

inline constexpr char MsgNadaQueGuardar[] = "No hay nuevos cambios que guardar, gracias!";
inline constexpr char MsgGuardaPrimero[] = "Por favor primero guarda la orden, gracias!";
inline constexpr char MsgSeleccionaOrden[] = "Por favor selecciona una orden de producción!, Gracias.";
inline constexpr char MsgConfirmarLiberar[] = "Estas seguro de querer liberar los productos fabricados?";
inline constexpr char MsgOrdenLiberada[] =
    "La orden de producción ha sido liberada, y los productos se encuentran ya en existencia!";
inline constexpr char MsgRemoverProducto[] =
    "Estas seguro de querer remover el producto seleccionado de la orden de producción?";

// "El producto: G cuenta con 0 productos entregados, deseas continuar?"
QString PreguntaSinEntregados(const QString& producto);

} // namespace zant::backoffice
