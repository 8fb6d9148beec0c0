#pragma once

// "Historial de Pagos a Apartados": every layaway payment, newest first; a payment cancelled (a
// pay-off's note goes to the cancelled notes) and a receipt reprinted. Created once at start-up and
// shown modally over the layaway window that opened it.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TFrmApartados;

class TFrmHistorialPagosApar : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistorialPagosApar(QWidget* parent = nullptr);
    // The layaways screen that shows it, set before each show.
    void AbiertoDesde(TFrmApartados* apartados) { Padre = apartados; }

private:
    TFrmApartados* Padre = nullptr;

public:
    // Re-reads the list with the filter left from the last use.
    void Refrescar();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Edit3Change();
    void Edit1Change();
    void DSPAgosDataChange();
    void BitBtn1Click();
    void BitBtn3Click();
    int pagoSeleccionado() const;

    QLineEdit* Edit3; // "Apartado:"
    QLineEdit* Edit1; // "Cliente:"
    QTableWidget* GridPagos;
    QPushButton* BitBtn1; // "Cancelar Pago"
    QPushButton* BitBtn3; // "&Reimprimir"
};

extern TFrmHistorialPagosApar* FrmHistorialPagosApar;
