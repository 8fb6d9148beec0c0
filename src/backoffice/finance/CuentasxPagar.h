#pragma once

// "Cuentas por Pagar": the open payable documents of one supplier or of all, the debt they add up
// to, partial and total payments with their printed receipt, the statement, and the payment
// history where a payment is cancelled.

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zant::ui {
class SlidingPanel;
}

class TFrmCuentasxPagar : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCuentasxPagar(QWidget* parent = nullptr);
    ~TFrmCuentasxPagar() override;

    // The list and the total again, in the mode the screen is in ("Todos" or the chosen supplier).
    void Releer();
    void Abonar();
    void PagarTotalmente();

    QList<int> indiceproveedores;

    QAction* AcEstadoCuenta;
    QAction* AcModificarEstadoCuenta;
    QAction* AcModificarComprobante;
    QAction* AcHistorial;
    QAction* AcPagarTotalmente;
    QAction* AcAbonar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Activado();
    std::optional<int> ProveedorElegido() const;
    // The selected document's row; empty without one.
    std::optional<QVariantMap> DocumentoElegido() const;
    bool Confirmar(const QVariantMap& documento, double cantidad) const;

    QComboBox* CmbProveedores;
    QCheckBox* ChkTodos;
    QTableWidget* Grid;
    QLabel* lbltotal;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* Fecha;
    zant::ui::SlidingPanel* Panel;
    QLabel* LblCantidad;
    QList<QVariantMap> renglones_;
};
