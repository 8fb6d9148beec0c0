// The sales screen's line editing and its other ways in: +1 / -1, the in-grid quantity and price
// editor, removing lines, the line tools and the product's picture, the codes text file and the
// touch panel. The sale in progress (VentaEnCurso.h) applies the changes and their rules.

#include "sales/Ventas.h"

#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/ImagenDeProducto.h"
#include "sales/ArchivoDeCodigos.h"
#include "sales/EdicionDeRenglones.h"
#include "sales/Fotografia.h"
#include "sales/PanelTactil.h"
#include "sales/RejillaVenta.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPixmap>
#include <QTableView>

#include <functional>

using namespace zant;
using namespace zant::sales;

namespace {

// Routes the events of one widget to a handler of the screen; true eats the event.
class TFiltroDeEventos : public QObject
{
public:
    // The screen passed as duenio becomes the filter's parent, so Qt deletes the filter with the
    // screen. The handlers capture that same screen and therefore have to live no longer than it
    // does.
    TFiltroDeEventos(QObject* duenio, std::function<bool(QEvent*)> manejar)
        : QObject(duenio)
        , manejar_(std::move(manejar))
    {
    }
    bool eventFilter(QObject*, QEvent* evento) override { return manejar_(evento); }

private:
    // Runs for each event the watched widget receives, of whatever type, so each handler checks
    // the type itself and returns false for what it does not use.
    std::function<bool(QEvent*)> manejar_;
};

} // namespace

// Answers in grid rows, not view rows: FilaDeRejilla translates the view's row. Without a current
// cell the answer is -1, which esRenglon and EsLinea are there to sort out before a line is read.
int TFrmVentas::filaActual() const
{
    const QModelIndex actual = grid->currentIndex();
    return actual.isValid() ? TRejillaVenta::FilaDeRejilla(actual.row()) : -1;
}

// Goes from view row to grid row to sale line. The result can be no line at all, so code that
// reads Renglon with it asks EsLinea or esRenglon first.
int TFrmVentas::lineaActual() const
{
    return TRejillaVenta::LineaDeFila(filaActual());
}

// Expects a grid row as filaActual gives it; a sale line passed here would be translated a second
// time.
bool TFrmVentas::esRenglon(int fila) const
{
    return venta_.EsLinea(TRejillaVenta::LineaDeFila(fila));
}

// Needs the grid, Edit4, Panel4 and the menu actions to exist already, since it connects to them
// and installs filters on them. The slots are wrapped in ui::guarded, and the event filters, which
// must return a value, call ui::guard by hand. Calling it twice would connect the slots twice.
void TFrmVentas::construirEdicion()
{
    for (QAction* a : {AcAumentar, AcDisminuir, AcRemover, AcPrecioManual, AcVerImagen, AcCantidadManual})
        a->setEnabled(true);
    connect(AcAumentar, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcAumentarExecute));
    connect(AcDisminuir, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcDisminuirExecute));
    connect(AcCantidadManual, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcCantidadManualExecute));
    connect(AcPrecioManual, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcPrecioManualExecute));
    connect(AcRemover, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcRemoverExecute));
    connect(AcVerImagen, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcVerImagenExecute));

    BorrarProducto1 = new QAction(QStringLiteral("Borrar Producto"), grid);
    BorrarProducto1->setObjectName(QStringLiteral("BorrarProducto1"));
    grid->addAction(BorrarProducto1);
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding
    // BorrarProducto1 to the grid is all the menu needs.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(BorrarProducto1, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::BorrarProducto1Click));

    // The menu action is found by its object name; renaming it there leaves the text file import
    // unconnected without an error.
    for (QAction* a : AccionesDelMenu) {
        if (a->objectName() == QLatin1String("AcArchivoDeTexto"))
            connect(a, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcArchivoDeTextoExecute));
    }
    Pb1 = new QProgressBar(this);
    Pb1->setObjectName(QStringLiteral("Pb1"));
    Pb1->hide();
    // The bar joins the screen's layout only if that is a box layout. It stays hidden until an
    // import shows it.
    if (auto* pila = qobject_cast<QBoxLayout*>(layout()))
        pila->addWidget(Pb1);

    connect(Edit4, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmVentas::Edit4Change));
    // comido brings the result out of the guarded call. It starts as false, so a key is eaten only
    // when Edit4Tecla ran to its end and said so.
    Edit4->installEventFilter(new TFiltroDeEventos(this, [this](QEvent* evento) {
        if (evento->type() != QEvent::KeyPress)
            return false;
        bool comido = false;
        ui::guard(this, [&] { comido = Edit4Tecla(static_cast<QKeyEvent*>(evento)); });
        return comido;
    }));
    // Key presses are handled before the grid sees them, because some must not reach it. The
    // selection is read on release instead: by then the grid has handled the arrow key and the
    // current row is the new one.
    grid->installEventFilter(new TFiltroDeEventos(this, [this](QEvent* evento) {
        bool comido = false;
        if (evento->type() == QEvent::KeyPress)
            ui::guard(this, [&] { comido = gridKeyDown(static_cast<QKeyEvent*>(evento)); });
        else if (evento->type() == QEvent::KeyRelease)
            ui::guard(this, [this] { SeleccionarRenglon(); });
        return comido;
    }));
    // A table view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss them. The release comes after the press has moved the current cell, and it is passed
    // on.
    grid->viewport()->installEventFilter(new TFiltroDeEventos(this, [this](QEvent* evento) {
        if (evento->type() == QEvent::MouseButtonRelease)
            ui::guard(this, [this] { SeleccionarRenglon(); });
        return false;
    }));

    // The touch panel, docked left or right.
    const TSesion& sesion = core::Sesion();
    if (sesion.ConfVenGraAct == 1) {
        PnVentasGraficas = new TPanelVentasGraficas(Panel4);
        // Position 1 inserts the panel at index 0, before what the layout holds; another value
        // inserts it at count(), after the last item.
        if (auto* centro = qobject_cast<QBoxLayout*>(Panel4->layout()))
            centro->insertWidget(sesion.ConfPosicion == 1 ? 0 : centro->count(), PnVentasGraficas);
        connect(PnVentasGraficas, &TPanelVentasGraficas::ProductoElegido, this,
                ui::guarded(this, [this](const QString& id) {
                    TxtCodigo->setText(id);
                    EnviaCodigo = QStringLiteral("ventasgraficas");
                    // A quantity box that holds no number counts as 1, so a touched product still
                    // enters the sale.
                    ProcesarCodigo(id, text::StrToFloatDef(TxtCantidad->text(), 1));
                }));
    }
}

void TFrmVentas::mostrarFalta(const TFaltaDeExistencia& falta)
{
    // The message comes first and the focus last, so the cursor ends in the box to correct: the
    // code box when the shortage is of an insumo, the quantity box otherwise.
    ui::ShowMessage(falta.Mensaje);
    reiniciarCantidad();
    (falta.EsInsumo ? TxtCodigo : TxtCantidad)->setFocus();
}

void TFrmVentas::AcAumentarExecute()
{
    SvProdTools->hide();
    // The sale decides whether one more fits. A value in falta means it refused, and mostrarFalta
    // then also resets the quantity box.
    if (const auto falta = venta_.Aumentar(lineaActual()))
        mostrarFalta(*falta);
}

void TFrmVentas::AcDisminuirExecute()
{
    SvProdTools->hide();
    venta_.Disminuir(lineaActual());
}

// The caller sets modificando_ and the previous values first, because from the next keystroke on
// Edit4Change applies the text according to them. fila is a grid row and is turned back into a
// view row to find the cell's rectangle.
void TFrmVentas::abrirEditor(int fila, int columna, const QString& texto)
{
    Edit4->setFont(grid->font());
    Edit4->setGeometry(grid->visualRect(Rejilla->index(TRejillaVenta::FilaDeVista(fila), columna)));
    {
        // Opening the editor is no change of the line.
        const QSignalBlocker sinAplicar(Edit4);
        Edit4->setText(texto);
    }
    Edit4->show();
    Edit4->setFocus();
    // With the whole text selected, the first digit typed replaces the old value instead of being
    // added to it.
    Edit4->selectAll();
}

void TFrmVentas::AcCantidadManualExecute()
{
    SvProdTools->hide();
    const int fila = filaActual();
    // esRenglon has to be tested first: Renglon is read only for a row that holds a line. Lines
    // with a fixed quantity do not open the editor.
    if (!esRenglon(fila) || venta_.Renglon(lineaActual()).CantidadFija())
        return;
    modificando_ = TEdicion::Cantidad;
    cantidadAnterior_ = venta_.Renglon(lineaActual()).Cantidad;
    // The price is kept along with the quantity because Edit4Escape puts both back together.
    precioAnterior_ = venta_.Renglon(lineaActual()).PrecioBruto;
    abrirEditor(fila, ColCantidad, Rejilla->Celda(fila, ColCantidad));
}

void TFrmVentas::AcPrecioManualExecute()
{
    SvProdTools->hide();
    const int fila = filaActual();
    if (!esRenglon(fila))
        return;
    const TRenglonVenta& linea = venta_.Renglon(lineaActual());
    if (linea.EsRecarga() || linea.EsDescuentoDeOferta())
        return;
    // Without PrecioEspecial, a line opens if its CodigoExterno is "0" or if PrecioManual is set.
    // A line with code "75", for example, needs PrecioManual.
    if (!PrecioEspecial && linea.CodigoExterno != QLatin1String("0") && !PrecioManual)
        return;
    // PrecioManual serves for one edit. It is cleared only here, after the checks, so a refused
    // attempt does not use it up.
    PrecioManual = false;
    modificando_ = TEdicion::Precio;
    precioAnterior_ = linea.PrecioBruto;
    // The price as the cell shows it, without its thousands separators and currency sign.
    QString precio = Rejilla->Celda(fila, ColPrecio);
    precio.remove(u',');
    // A cell reading "$1,250.00" loses its comma and then its first character, and the editor
    // opens with "1250.00". This counts on a sign of exactly one character in front.
    abrirEditor(fila, ColPrecio, precio.mid(1));
}

// Opens the price editor without the conditions of AcPrecioManualExecute and without touching
// PrecioManual. The editor lies over the ColPrecio cell but starts with the text of
// ColPrecioBruto.
void TFrmVentas::AbonoMonedero()
{
    const int fila = filaActual();
    if (!esRenglon(fila))
        return;
    modificando_ = TEdicion::Precio;
    precioAnterior_ = venta_.Renglon(lineaActual()).PrecioBruto;
    abrirEditor(fila, ColPrecio, Rejilla->Celda(fila, ColPrecioBruto));
}

// True keeps the key from the editor. Digits, the minus sign and one decimal separator pass; with
// a point as separator, a second point after "12.5" is dropped. The place of the minus is not
// checked here, since Edit4Change ignores a text that is no number.
bool TFrmVentas::Edit4Tecla(QKeyEvent* tecla)
{
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        Edit4Enter();
        return true;
    }
    const QString texto = tecla->text();
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false; // Backspace, arrows, Esc
    const QChar separador = text::workstationLocale().decimalSeparator;
    const QChar c = texto.at(0);
    if (c.isDigit() || c == u'-')
        return false;
    if (c == separador && !Edit4->text().contains(separador))
        return false;
    return true;
}

// Applies the value while it is being typed, not on Enter: typing 25 sets the line to 2 and then
// to 25. The line is looked up at each change, so the current row must stay put while the editor
// is open. The hidden check keeps text set after closing from reaching the line.
void TFrmVentas::Edit4Change()
{
    const QString texto = Edit4->text();
    const int linea = lineaActual();
    if (Edit4->isHidden() || texto.isEmpty() || !venta_.EsLinea(linea))
        return;
    // A text that is not a number yet (a lone "-") leaves the line as it was. Whatever else goes
    // wrong (the catalogue cannot be read) reaches the guard, and the sale keeps the line's value.
    double numero = 0;
    if (!text::TryStrToFloat(texto, numero))
        return;
    if (modificando_ == TEdicion::Cantidad) {
        if (const auto falta = venta_.CambiarCantidad(linea, numero)) {
            ui::ShowMessage(falta->Mensaje);
            Edit4->setFocus();
            Edit4->selectAll();
        }
    } else if (modificando_ == TEdicion::Precio) {
        // The price goes on as the typed text; numero only proved that it is a number.
        venta_.PonerPrecioTecleado(linea, texto);
    }
}

// Leaves modificando_ and the text of Edit4 as they are. Edit4Enter and Edit4Escape depend on
// that, as both still read one of them after closing.
void TFrmVentas::cerrarEditor()
{
    Edit4->hide();
    Edit7->hide();
    TxtCodigo->setFocus();
}

void TFrmVentas::Edit4Enter()
{
    // Has to come before modificando_ is reset and the editor hidden: the setText below fires
    // Edit4Change, which is what carries the converted price to the line.
    if (modificando_ == TEdicion::Precio && genericosiva) {
        genericosiva = false;
        // Typed without IVA: the editor shows it with IVA, which the line takes without it.
        double precio = 0;
        // With Iva() at 16, a typed 100 becomes "116.00", at two decimals. A text that is no
        // number stays untouched.
        if (text::TryStrToFloat(Edit4->text(), precio))
            Edit4->setText(text::FormatFloat(QStringLiteral("0.00"), precio * (1 + venta_.Iva() / 100)));
    }
    // Remembers the kind of edit for the Monederoscosto step, because modificando_ is cleared
    // before it.
    const bool precio = modificando_ == TEdicion::Precio;
    modificando_ = TEdicion::Nada;
    cerrarEditor();
    if (precio && Monederoscosto) {
        Monederoscosto = false;
        // The typed amount after a minus sign, as the line's price reads it.
        const int linea = venta_.AgregarCortesiaMonedero(-text::StrToFloatDef(QLatin1Char('-') + Edit4->text(), 0));
        seleccionarFila(TRejillaVenta::FilaDeRejilla(linea));
        TxtCodigo->clear();
        reiniciarCantidad();
        TxtCodigo->setFocus();
    }
}

void TFrmVentas::Edit4Escape()
{
    // Line and visibility are read before cerrarEditor, which hides the editor. The old values
    // have to be written back because Edit4Change already applied each keystroke.
    const int linea = lineaActual();
    const bool abierto = Edit4->isVisible();
    cerrarEditor();
    if (abierto && venta_.EsLinea(linea)) {
        const QSignalBlocker sinAplicar(Edit4);
        if (modificando_ == TEdicion::Cantidad)
            venta_.PonerCantidadYPrecio(linea, cantidadAnterior_, precioAnterior_);
        else if (modificando_ == TEdicion::Precio)
            venta_.PonerPrecio(linea, precioAnterior_);
    }
    modificando_ = TEdicion::Nada;
}

void TFrmVentas::BorrarProducto1Click()
{
    // The menu entry, AcRemover and the Delete key all arrive here, so this check covers each of
    // them.
    if (!core::Activado(core::ModQuitarProductoDeVenta))
        return;
    venta_.Quitar(lineaActual());
    TxtCodigo->setFocus();
}

void TFrmVentas::AcRemoverExecute()
{
    SvProdTools->hide();
    BorrarProducto1Click();
}

bool TFrmVentas::gridKeyDown(QKeyEvent* tecla)
{
    // Only the *, + and - of the numeric keypad act on the line; the same characters on the main
    // keyboard go on to the grid.
    const bool teclado = tecla->modifiers() & Qt::KeypadModifier;
    // Through the actions: a disabled one (core::ModCambiarCantidad) does not run from its key either.
    if (teclado && tecla->key() == Qt::Key_Asterisk) {
        AcCantidadManual->trigger();
        return true;
    }
    if (teclado && tecla->key() == Qt::Key_Plus) {
        AcAumentar->trigger();
        return true;
    }
    if (teclado && tecla->key() == Qt::Key_Minus) {
        AcDisminuir->trigger();
        return true;
    }
    // Grid row 1 is where Up leaves the grid for the code box; from lower rows the grid moves the
    // selection itself.
    if (tecla->key() == Qt::Key_Up && filaActual() == 1) {
        TxtCodigo->setFocus();
        return true;
    }
    if (tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace) {
        if (core::Activado(core::ModQuitarProductoDeVenta)) {
            BorrarProducto1Click();
            TxtCodigo->setFocus();
        }
        // The key is eaten even when the module is off, so the grid does not react to it either.
        return true;
    }
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && PrecioEspecial) {
        AcPrecioManualExecute();
        return true;
    }
    return false;
}

// Runs when a key or the mouse is released over the grid. A key that opened the editor does not
// close it again here, because the focus moved to Edit4 and the release goes there. Hiding Edit4
// loses nothing typed, as valid values are already in the line.
void TFrmVentas::SeleccionarRenglon()
{
    const int fila = filaActual();
    if (!esRenglon(fila)) {
        SvProdTools->hide();
        ImgProducto->clear();
        return;
    }
    SvProdTools->show();
    Edit4->hide();
    if (core::Sesion().ConfImagenBusqueda != 1)
        return;
    const QString id = venta_.Renglon(lineaActual()).Codigo;
    QPixmap imagen;
    const QString archivo = products::ArchivoDeFotoDeProducto(id, products::CodigoDeBarrasDeProducto(id));
    // A missing or unreadable picture clears the label, so the previous product's photo does not
    // stay beside this line.
    if (!archivo.isEmpty() && imagen.load(archivo))
        ImgProducto->setPixmap(imagen.scaled(ImgProducto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ImgProducto->clear();
}

void TFrmVentas::AcVerImagenExecute()
{
    const int linea = lineaActual();
    // The line is checked before its code is read; a line with an empty Codigo has no product to
    // look up.
    if (!venta_.EsLinea(linea) || venta_.Renglon(linea).Codigo.isEmpty())
        return;
    AbrirFotografiaDeProducto(venta_.Renglon(linea).Codigo);
}

void TFrmVentas::AcArchivoDeTextoExecute()
{
    const auto archivo = ui::openFileDialog(QStringLiteral("Archivo de Texto"),
                                            QStringLiteral("Archivos de texto (*.txt)|*.txt|Todos los archivos (*.*)|*.*"));
    if (!archivo)
        return;
    const QStringList lineas = LineasDelArchivoDeCodigos(*archivo);
    // Ten lines give a range of 0 to 9. An empty file would give -1, which qMax raises to 0.
    Pb1->setRange(0, qMax(0, static_cast<int>(lineas.size()) - 1));
    Pb1->setValue(0);
    Pb1->show();
    const TImportacionDeCodigos importacion = ImportarCodigos(
        lineas,
        [this](const QString& codigo, double cantidad) {
            venta_.CodigoDeArchivo();
            // Codes from the file take the same ProcesarCodigo path as a product chosen on the
            // touch panel, with the quantity read from the file.
            ProcesarCodigo(codigo, cantidad);
        },
        [this](int) {
            Pb1->setValue(Pb1->value() + 1);
            // Lets the bar repaint while the loop holds the main thread. Waiting input is
            // delivered too, so other handlers of the screen can run between two codes.
            QCoreApplication::processEvents();
        });
    Pb1->hide();
    if (!importacion.Mensaje.isEmpty())
        ui::ShowMessage(importacion.Mensaje);
}
