#pragma once

// "Cambio Masivo de Precios": families to change, a percentage and an amount with their
// directions, the price levels and the products left out. "Aceptar" hands what the screen holds
// to the rule (CambioMasivoPrecios), which applies it in one transaction.

#include "products/CambioMasivoPrecios.h"

#include <QList>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zant::products {
class TListaDeProductos;
}

class TFrmPreciosMasivos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmPreciosMasivos(QWidget* parent = nullptr);
    ~TFrmPreciosMasivos() override;

    // What the screen holds, as the rule takes it. Throws text::Refusal for a value that is no number.
    zant::products::TCambioMasivo Cambio() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void IniciaGrid();
    void AcAgregarExecute();
    void AcEliminarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();

    QListWidget* LstFamilias;
    QList<int> indicefamilias;
    QLineEdit* TxtPorcentaje;
    QRadioButton* AumentarPo;
    QRadioButton* DisminuirPo;
    QLineEdit* TxtCantidad;
    QRadioButton* AumentarCa;
    QRadioButton* DisminuirCa;
    std::array<QCheckBox*, 5> Chk{};
    QLineEdit* TxtCodigo;
    QPushButton* BtnAgregar;
    zant::products::TListaDeProductos* Grid;
    QLabel* LblSvProdTools;
    QWidget* SvProdTools;
    QPushButton* BtnEliminar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};
