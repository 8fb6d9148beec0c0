#pragma once

// "Historial de Entregas": the deliveries of goods of a period or of one note, each delivery's
// lines, and the reprint of its voucher. Created once at start-up and shown modally from the
// delivery window; it keeps its last listing between shows.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zant::customers {
enum class THistorialDeEntregas;
}

class TFrmHistorialEntregas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistorialEntregas(QWidget* parent = nullptr);

    // Shown modally, its rights read again.
    void Mostrar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Listar(int parametro, zant::customers::THistorialDeEntregas tipo);
    void CmbDiasChange();
    void BtnFiltrarClick();
    void BtnReimprimirClick();
    void MostrarLineas();
    int EntregaSeleccionada() const; // 0: none

    QLineEdit* TxtNota;
    QComboBox* CmbDias;
    QPushButton* BtnFiltrar;
    QTableWidget* GridEntregas;
    QTableWidget* GridLineas;
    QPushButton* BtnReimprimir;
};

extern TFrmHistorialEntregas* FrmHistorialEntregas;
