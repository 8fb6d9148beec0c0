#pragma once

// "Devoluciones a Compras": goods of a stored purchase sent back to its supplier. The user picks
// a purchase, lists quantities of its lines ("Cantidad:" and "Agregar") and "Aceptar" hands the
// list (TDevolucionCompraEnCurso) to GuardadoDevolucionCompra. While the list holds entries the
// purchase chosen stays the one they belong to. An MDI screen, a new one each time.

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "backoffice/purchasereturns/DevolucionEnCurso.h"

#include <QWidget>

#include <optional>

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zant::ui {
class SlidingPanel;
}

class TFrmDevolucionesCompra : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmDevolucionesCompra(QWidget* parent = nullptr);
    ~TFrmDevolucionesCompra() override;

    const zant::backoffice::TDevolucionCompraEnCurso& Devolucion() const { return devolucion_; }

private:
    void ListarCompras();
    void ListarRenglones();
    void CompraElegidaCambio(int fila);
    void RenglonElegido();
    void BtnAgregarClick();
    void AcRemoverProductoExecute();
    void BtnCancelarClick();
    void BtnAceptarClick();
    void MostrarDevolucion();
    void SetupGrid();

    zant::backoffice::TDevolucionCompraEnCurso devolucion_;
    std::optional<zant::backoffice::TCompraDevolvible> compra_;
    // The list position of the purchase whose lines are shown while entries are listed.
    int RecordActual = -1;

    QTableWidget* GridCompras;
    QTableWidget* GridProductos;
    QLineEdit* Edit1;
    QPushButton* BtnAgregar;
    QTableWidget* grid;
    zant::ui::SlidingPanel* SVTools;
    QAction* AcRemoverProducto;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};
