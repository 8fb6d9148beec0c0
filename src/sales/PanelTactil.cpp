/*
 * Builds the family buttons once, in the constructor, and a new set of product buttons each time a
 * family is pressed. Every button carries its database Id as a property, which the click handlers
 * read back to load a family or to emit the chosen product. Products are placed by hand rather
 * than by a layout: MostrarProds creates them and acomodarProductos sets their positions, again on
 * each resize.
 */
#include "sales/PanelTactil.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "products/ImagenDeProducto.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace zant;

namespace zant::sales {

int BotonesPorFila(int anchoArea, int anchoBoton)
{
    if (anchoBoton <= 0)
        return 0;
    // An area of 350 with buttons of 100 gives 3.5, rounded to 4; 400 does not fit, so 3 remain.
    // Rounding adds at most half a button, so taking one off is enough.
    int n = static_cast<int>(std::lround(static_cast<double>(anchoArea) / anchoBoton));
    if (n * anchoBoton > anchoArea)
        --n;
    return qMax(n, 0);
}

} // namespace zant::sales

namespace {

constexpr char PropiedadId[] = "IdDelBoton";

// Zero or a negative setting means not configured and takes the default.
int Medida(int configurada, int porOmision)
{
    return configurada > 0 ? configurada : porOmision;
}

} // namespace

TPanelVentasGraficas::TPanelVentasGraficas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PnVentasGraficas"));
    const TSesion& sesion = core::Sesion();
    setFixedWidth(Medida(sesion.ConfVenGraAnchoPanel, 420));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(2);

    Familiasholder = new QScrollArea(this);
    Familiasholder->setObjectName(QStringLiteral("Familiasholder"));
    Familiasholder->setFixedWidth(Medida(sesion.ConfVenGraanchofamilias, 120));
    // The column follows the viewport's width. The product area lacks this setting, so
    // acomodarProductos must size it itself.
    Familiasholder->setWidgetResizable(true);
    Familiasholder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* columna = new QWidget;
    columnaFamilias_ = new QVBoxLayout(columna);
    columnaFamilias_->setContentsMargins(0, 0, 0, 0);
    columnaFamilias_->setSpacing(1);
    Familiasholder->setWidget(columna);
    fila->addWidget(Familiasholder);

    ProductosHolder = new QScrollArea(this);
    ProductosHolder->setObjectName(QStringLiteral("ProductosHolder"));
    ProductosHolder->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    areaProductos_ = new QWidget;
    ProductosHolder->setWidget(areaProductos_);
    fila->addWidget(ProductosHolder, 1);

    const int alto = Medida(sesion.ConfVenGraAltoBotonFamilias, 40);
    auto familias = db::exec(core::Conexion(core::CnnPrincipal),
                             QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias WHERE MostrarVenGra = 1 ORDER BY Nombre"));
    while (familias.next()) {
        auto* boton = new QToolButton(columna);
        boton->setObjectName(QStringLiteral("Familia") + familias.value(0).toString());
        boton->setText(familias.value(1).toString());
        boton->setProperty(PropiedadId, familias.value(0));
        boton->setFixedHeight(alto);
        boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        boton->setCheckable(true);
        // Exclusivity works among buttons with the same parent, so all family buttons must be
        // children of the column.
        boton->setAutoExclusive(true);
        connect(boton, &QToolButton::clicked, this, ui::guarded(this, [this, boton] { ClickFamilia(boton); }));
        columnaFamilias_->addWidget(boton);
        familias_ << boton;
    }
    // Takes up the spare height, so a few buttons stay together at the top.
    columnaFamilias_->addStretch();
}

void TPanelVentasGraficas::ClickFamilia(QAbstractButton* boton)
{
    BotonFamilia = boton;
    MostrarProds(boton->property(PropiedadId).toInt());
}

void TPanelVentasGraficas::ClickProducto(QAbstractButton* boton)
{
    emit ProductoElegido(boton->property(PropiedadId).toString());
}

void TPanelVentasGraficas::MostrarProds(int Familia)
{
    // The buttons are destroyed at once, not later: calling this from a slot run directly by
    // ProductoElegido would delete the button still handling its click.
    qDeleteAll(productos_);
    productos_.clear();
    const TSesion& sesion = core::Sesion();
    const QSize tamano(Medida(sesion.ConfVenGraAnchoBoton, 100), Medida(sesion.ConfVenGraAltoBoton, 100));
    const bool conNombre = sesion.ConfVenGraNombreProd == 1;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Nombre, CodigoDeBarras FROM tbl_app_productos\n"
                                     "WHERE Familia = :familia AND TipoProducto <> 4 AND Inactivo = 0 ORDER BY Nombre"),
                      {{QStringLiteral("familia"), Familia}});
    while (q.next()) {
        const QString id = q.value(0).toString();
        auto* boton = new QToolButton(areaProductos_);
        boton->setObjectName(QStringLiteral("Producto") + id);
        boton->setProperty(PropiedadId, id);
        boton->setFixedSize(tamano);
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (conNombre) {
            // A tool button does not wrap: the caption is broken at blanks to the button's width.
            const QString caption = q.value(1).toString() + QStringLiteral(" /") + id;
            const QStringList palabras = caption.split(u' ', Qt::SkipEmptyParts);
            QStringList lineas;
            for (const QString& palabra : palabras) {
                // With a width of 100, a word joins the current line only while the result stays
                // under 94 pixels. A single word wider than that gets its own line and is not
                // broken.
                if (!lineas.isEmpty()
                    && boton->fontMetrics().horizontalAdvance(lineas.last() + u' ' + palabra) < tamano.width() - 6)
                    lineas.last() += u' ' + palabra;
                else
                    lineas << palabra;
            }
            boton->setText(lineas.join(u'\n'));
            boton->setToolTip(caption);
        }
        const QString imagen = products::ArchivoDeImagenDeBoton(id, q.value(2).toString().trimmed());
        QPixmap dibujo;
        // Without a file, or when it fails to load, the button keeps only its caption, if names
        // are shown.
        if (!imagen.isEmpty() && dibujo.load(imagen)) {
            boton->setIcon(dibujo);
            const int lineasDeTexto = conNombre ? boton->text().count(u'\n') + 1 : 0;
            // The icon gets the height the caption leaves, so the text must be set before this:
            // height 100, two lines of 15 and the margin of 8 leave 62. Long captions still leave
            // an icon height of 16.
            const int alto = tamano.height() - 8 - lineasDeTexto * boton->fontMetrics().height();
            boton->setIconSize(QSize(tamano.width() - 8, qMax(alto, 16)));
        }
        connect(boton, &QToolButton::clicked, this, ui::guarded(this, [this, boton] { ClickProducto(boton); }));
        productos_ << boton;
    }
    acomodarProductos();
}

void TPanelVentasGraficas::acomodarProductos()
{
    if (productos_.isEmpty()) {
        areaProductos_->resize(0, 0);
        return;
    }
    // MostrarProds gives all buttons one size, so the first stands for the rest.
    const QSize tamano = productos_.first()->size();
    const int ancho = ProductosHolder->viewport()->width();
    int porFila = zant::sales::BotonesPorFila(ancho, tamano.width());
    // Besides giving a single row that scrolls sideways, this keeps the divisions below from
    // dividing by zero.
    if (porFila == 0)
        porFila = static_cast<int>(productos_.size());
    for (int i = 0; i < productos_.size(); ++i) {
        // With 3 per row, index 4 lands in column 1 of row 1.
        productos_.at(i)->move((i % porFila) * tamano.width(), (i / porFila) * tamano.height());
        // Children added to an already visible parent stay hidden until shown.
        productos_.at(i)->show();
    }
    // Rounds up: 7 buttons at 3 per row need (7 + 2) / 3 = 3 rows.
    const int filas = (static_cast<int>(productos_.size()) + porFila - 1) / porFila;
    areaProductos_->resize(porFila * tamano.width(), filas * tamano.height());
}

void TPanelVentasGraficas::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The buttons per row depend on the width; the existing buttons are only moved, without a new
    // query.
    acomodarProductos();
}
