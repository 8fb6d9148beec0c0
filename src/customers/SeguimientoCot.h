#pragma once

// "Seguimiento de Cotizaciones": what became of the saved quotations. Lists them with their status,
// salesperson and customer, filters them by salesperson, changes a quotation's status at once and
// keeps dated comments per quotation with who wrote them. An MDI screen created anew by each
// opener (several may be open at once); its writes are customers::GuardadoSeguimientoCot.

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zant::customers {
// Its class, by which the quotation window and the sales screen's menu open it.
inline constexpr char PantallaSeguimientoCot[] = "TFrmSeguimientoCot";
} // namespace zant::customers

class TFrmSeguimientoCot : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmSeguimientoCot(QWidget* parent = nullptr);
    ~TFrmSeguimientoCot() override;

    // Its size when its sub-window opens: the lists with all their columns.
    QSize sizeHint() const override { return {960, 620}; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void FormActivate();
    // Every quotation, or only the salesperson's, by name.
    void CargarCotizaciones(std::optional<int> vendedor);
    void CmbVendedoresChange();
    void CotizacionActual();
    void CargarComentarios();
    void CmbStatusChange();
    void BtnAgregarComentarioClick();
    void BtnBorrarComentarioClick();
    void ComentarioEditado(int fila, int columna);
    int IdCotizacion() const; // 0: none
    int IdComentario() const; // 0: none

    QComboBox* CmbVendedores;
    QPushButton* BtnTodos;
    QTableWidget* GdCotizaciones;
    QComboBox* CmbStatus;
    QTableWidget* GdComentarios;
    QPushButton* BtnBorrarComentario;
    QPushButton* BtnAgregarComentario;
    QLineEdit* TxtComentario;
    QList<int> IndiceVendedores;
    bool cargando_ = false;
};

