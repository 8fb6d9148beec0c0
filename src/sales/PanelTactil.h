#pragma once

// The touch panel of the sales screen for counters without a scanner: a column of family buttons
// and an area of product buttons with their pictures, built at run time from the catalogue and
// the ConfVenGra... settings. Pressing a product hands its Id to the screen (ProductoElegido).

#include <QWidget>

class QAbstractButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zant::sales {

// Buttons per row of the product area: round(area / button), one fewer when that many would not
// fit; 0 means every button in one row (an area narrower than one button).
int BotonesPorFila(int anchoArea, int anchoBoton);

} // namespace zant::sales

class TPanelVentasGraficas : public QWidget
{
    Q_OBJECT
public:
    // Reads the settings and the families with MostrarVenGra = 1, by name.
    explicit TPanelVentasGraficas(QWidget* parent = nullptr);

    // Replaces the product buttons with those of the family: its active products that are not
    // supplies (kind 4), by name.
    void MostrarProds(int Familia);

    QList<QToolButton*> BotonesDeFamilia() const { return familias_; }
    QList<QToolButton*> BotonesDeProducto() const { return productos_; }

signals:
    // A product button was pressed: its Id.
    void ProductoElegido(const QString& id);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void ClickFamilia(QAbstractButton* boton);
    void ClickProducto(QAbstractButton* boton);
    void acomodarProductos();

    // The family button pressed last.
    QAbstractButton* BotonFamilia = nullptr;
    QScrollArea* Familiasholder;
    QScrollArea* ProductosHolder;
    QList<QToolButton*> familias_;
    QList<QToolButton*> productos_;
    QWidget* areaProductos_;
    QVBoxLayout* columnaFamilias_;
};
