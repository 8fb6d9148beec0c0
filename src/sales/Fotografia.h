#pragma once

// The product photo: an MDI screen, opened maximised, that shows one picture file or says that
// the product has none. Created at each showing and freed when closed.

#include <QWidget>

class QLabel;
class QScrollArea;

class TFrmFotografia : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmFotografia(QWidget* parent = nullptr);
    ~TFrmFotografia() override;

    // Shows the picture at its own size; a missing or unreadable file shows the label instead.
    void MostrarArchivo(const QString& archivo);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QScrollArea* Desplazamiento;
    QLabel* Img;
    QLabel* Label1; // "No existe imagen para este producto"
};

namespace zant::sales {

// The photo of a product, by its Id, in a new photo window (the sales screen's "Ver Imagen", the
// product catalogue): the file of products/ImagenDeProducto.h.
TFrmFotografia* AbrirFotografiaDeProducto(const QString& productoId);

} // namespace zant::sales
