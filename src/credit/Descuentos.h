#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QListWidget;
class QPushButton;
class TFrmCredito;

namespace zant::sales {
class IVentaAbierta;
}

namespace zant::credit {
// The chooser's callers.
inline constexpr int VentanaDescuentosVentas = 1;
inline constexpr int VentanaDescuentosCredito = 2;
// The Id the item "Ninguno" hands over.
inline constexpr int IdSinDescuento = 99999;
} // namespace zant::credit

// "Descuentos": the named discounts, for the sales screen's discount (kind 1) and the credit
// window's prompt-payment discount (kind 2).
class TFrmDescuentos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmDescuentos(QWidget* parent = nullptr);

    // Empties and refills the list: "Ninguno" first, then the discounts by name; no item chosen.
    void Activar();
    // Hands the chosen discount to the caller; nothing without a chosen item.
    void Aplicar();

    int Ventana = zant::credit::VentanaDescuentosVentas;
    zant::sales::IVentaAbierta* Venta = nullptr; // the sales screen's sale, kind 1
    // The credit window of kind 2, set before each show (null for the sale's kind).
    void AbiertoDesde(TFrmCredito* credito) { Padre2 = credito; }

private:
    TFrmCredito* Padre2 = nullptr;               // the credit window, kind 2

public:
    QList<int> IndiceDescuentos;    // the discount Id of each item

private:
    QListWidget* LstDescuentos;
    QCheckBox* ChkSoloSeleccionado;
    QPushButton* BtnAplicar;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

extern TFrmDescuentos* FrmDescuentos;
