#pragma once

// "Apartados": the layaways taken at the sales screen, looked up and finished. Payments, the
// pay-off into a sale note, cancelling a layaway or one of its products, reprints and the payment
// history. Its writes are cashdesk/GuardadoApartados.h; its tickets sales/DocumentosApartado.h.

#include "cashdesk/GuardadoApartados.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace zant::ui {
class SlidingPanel;
}

class TFrmApartados : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmApartados(QWidget* parent = nullptr);
    ~TFrmApartados() override;

    // The list read again with the filter of the search bar, keeping the selected layaway.
    void Refrescar();
    // The selected layaway's number, 0 with none.
    int ApartadoSeleccionado() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void construir();
    void FormActivate();
    void Edit3Change();
    void Edit1Change();
    void Edit5Change();
    void TSMostrarPagadosClick();
    void DSApartadosDataChange();
    void RbMonederoClick();
    void Edit4KeyDown();
    void AcAbonarExecute();
    void AcPagarTotalmenteExecute();
    void AcCancelarApartadoExecute();
    void AcElliminarProductoExecute();
    void AcReimprimirApartadoExecute();
    void AcHistorialPagosExecute();

    void buscar(const QString& condicion, const QVariant& valor);
    void mostrarMonedero(const QString& codigo);
    void ocultarMonedero();
    void ocultarBarras();
    zant::cashdesk::TFormaDeAbono forma() const;
    zant::cashdesk::GuardadoApartados guardado() const;
    QString nombreCliente(bool conId) const;

    QLineEdit* Edit3; // "Apartado:"
    QLineEdit* Edit1; // "Cliente:"
    QLineEdit* Edit5; // "Vendedor:"
    QCheckBox* TSMostrarPagados;
    QTableWidget* GridApartados;
    QTableWidget* GridProductos;
    QLineEdit* TxtAbono;
    QRadioButton* RbEfectivo;
    QRadioButton* RbDebito;
    QRadioButton* RbCredito;
    QRadioButton* RbTransferencia;
    QRadioButton* RbMonedero;
    QLineEdit* Edit4; // the wallet
    QPushButton* BtnAbonar;
    QPushButton* BtnPagarTotalmente;
    zant::ui::SlidingPanel* BarraApartados;
    zant::ui::SlidingPanel* BarraProductos;
    zant::ui::SlidingPanel* BarraDerecha;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCancelarApartado;
    QPushButton* BtnEliminarProducto;
    QPushButton* BtnHistorialPagos;

    // The condition and value of the list's statement, kept for every refresh.
    QString condicion_;
    QVariant valor_;
    QString monedero_; // the wallet loaded, empty with none
    int cliente_ = 0;
    QString nombre_;
    bool cambiando_ = false;
};
