#pragma once

#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "Traspasos entre Almacenes": products captured by code and quantity moved from one warehouse of
// the shop to another, each side guarded by the user's rights over it, stored as one document and
// printed as a voucher. The sides stay chosen from one transfer to the next.
class TFrmTraspasoAlmacenes : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmTraspasoAlmacenes(QWidget* parent = nullptr);
    ~TFrmTraspasoAlmacenes() override;

    // The product finder's choice: its Id in the code box, which gets the focus.
    void ProductoElegido(int id);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Activado();
    void BuscarCodigo();
    void Agregar();
    void RemoverProducto();
    void Cancelar();
    void Aceptar();
    void PrincipalMarcado(bool origen);
    void AlmacenElegido(bool origen);
    std::optional<zant::backoffice::TLadoDeTraspaso> Lado(bool origen) const;
    void MostrarLineas();
    void LineaElegida();
    void LimpiarCaptura();

    QList<zant::backoffice::TLineaDeTraspaso> lineas_;
    // The product the code box found last.
    std::optional<zant::backoffice::TLineaDeTraspaso> encontrado_;
    QString codigoBuscado_;
    QList<int> almacenes_; // the lookups' warehouse Ids, in their order

    QAction* AcBuscar;
    QAction* AcAgregar;
    QAction* AcRemoverProducto;
    QAction* AcCancelar;
    QAction* AcAceptar;
    QAction* AcHistorial;
    QAction* AcModificarComprobante;
    QCheckBox* ChkPrincipalO;
    QCheckBox* ChkPrincipalD;
    QComboBox* CmbAlmacenO;
    QComboBox* CmbAlmacenD;
    QLineEdit* Edit7;
    QLineEdit* Edit1;
    QLabel* Label24;
    QTableWidget* prodsgrid;
};

inline constexpr char PreguntaEliminarLineaDeTraspaso[] = "Estas seguro de querer eliminar la linea?";
inline constexpr char PreguntaBorrarTraspaso[] = "Estas seguro de querer borrar todo lo capturado?";
