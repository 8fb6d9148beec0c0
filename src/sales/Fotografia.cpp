/*
 * Shows a product's photograph in its own window. The opener gets the window from the screen
 * registry, finds the file through the product's Id and barcode, and passes it to MostrarArchivo,
 * which shows either the scrollable picture or the notice. The constructor and destructor report
 * the window to the registry as a pair.
 */
#include "sales/Fotografia.h"

#include "core/Pestanas.h"
#include "products/ImagenDeProducto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace zant;

TFrmFotografia::TFrmFotografia(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFotografia"));
    setWindowTitle(QStringLiteral("Fotografía del Producto"));
    // Closing destroys the window, so a pointer kept by a caller does not survive it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("No existe imagen para este producto"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grande = Label1->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    Label1->setFont(grande);
    Label1->setAlignment(Qt::AlignCenter);
    raiz->addWidget(Label1);
    Desplazamiento = new QScrollArea(this);
    Desplazamiento->setObjectName(QStringLiteral("Desplazamiento"));
    Desplazamiento->setAlignment(Qt::AlignCenter);
    Desplazamiento->setFrameShape(QFrame::NoFrame);
    Img = new QLabel;
    Img->setObjectName(QStringLiteral("Img"));
    // The label is created without a parent because the scroll area takes ownership here.
    Desplazamiento->setWidget(Img);
    raiz->addWidget(Desplazamiento, 1);
    Desplazamiento->hide();
    resize(800, 600);
    core::PantallaMaximizada(this);
    core::PantallaCreada(this);
}

TFrmFotografia::~TFrmFotografia()
{
    core::PantallaDestruida(this);
}

void TFrmFotografia::MostrarArchivo(const QString& archivo)
{
    QPixmap imagen;
    // An empty path and a file that cannot be loaded both end in the notice.
    if (!archivo.isEmpty() && imagen.load(archivo)) {
        Img->setPixmap(imagen);
        // The scroll area does not resize its widget, so the label must take the picture's size
        // itself.
        Img->resize(imagen.size());
        Label1->hide();
        Desplazamiento->show();
    } else {
        Img->clear();
        Desplazamiento->hide();
        Label1->show();
    }
}

void TFrmFotografia::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

namespace zant::sales {

TFrmFotografia* AbrirFotografiaDeProducto(const QString& productoId)
{
    auto* ventana = qobject_cast<TFrmFotografia*>(core::AbrirPantalla(QStringLiteral("TFrmFotografia")));
    // A null window or one of another type ends here, before the photo is looked up.
    if (!ventana)
        return nullptr;
    ventana->MostrarArchivo(
        products::ArchivoDeFotoDeProducto(productoId, products::CodigoDeBarrasDeProducto(productoId)));
    return ventana;
}

} // namespace zant::sales
