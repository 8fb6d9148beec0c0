// The tools panels of the invoicing screen's lists (reprint, resend, save XML, cancel) and the
// "Generar Factura" of the "Pagos" tab; their rules are in ArchivosDeCFDI, CancelacionCFDI and
// TEmisionReciboPago.
#include "invoicing/screen/Facturacion.h"

#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "invoicing/screen/ArchivosDeCFDI.h"
#include "invoicing/screen/CancelacionCFDI.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zant;
using namespace zant::invoicing;

namespace {

// A tools panel beside a list, folded at first: its "≡" handle opens and closes the buttons, laid
// out in `columnas` columns (two under the invoices, whose list is short, so that it keeps its
// height).
ui::SlidingPanel::Look LookDeHerramientas(const char* nombre, const char* manija, int columnas)
{
    ui::SlidingPanel::Look look;
    look.grip = ui::SlidingPanel::Grip::Menu;
    look.columns = columnas;
    look.columnWidth = 190;
    look.margins = QMargins(4, 0, 4, 0);
    look.spacing.reset();
    look.gap.reset();
    look.toolMinimum = QSize(0, 28);
    look.expanded = false;
    look.toolsName = QString::fromLatin1(nombre);
    look.handleName = QString::fromLatin1(manija);
    return look;
}

// The list's events of `eventos` show its tools while a row is selected; with `ocultar`, they
// hide them too when none is.
void SeguirSeleccion(QAbstractItemView* lista, QWidget* herramientas, QList<QEvent::Type> eventos, bool ocultar)
{
    // The filter is a child of the list and so lives as long as it does. It returns false for all
    // events, so the list still handles them itself.
    struct TSeguir : QObject
    {
        QAbstractItemView* lista;
        QWidget* herramientas;
        QList<QEvent::Type> eventos;
        bool ocultar;
        TSeguir(QAbstractItemView* l, QWidget* h, QList<QEvent::Type> e, bool o)
            : QObject(l), lista(l), herramientas(h), eventos(std::move(e)), ocultar(o)
        {
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (!eventos.contains(e->type()))
                return false;
            // The filter runs before the list handles the event. At a mouse or key release the
            // preceding press has already changed the selection, so the state read here is the new
            // one.
            const bool elegida = lista->selectionModel() && lista->selectionModel()->hasSelection();
            // With a selection the tools are shown. Without one they are hidden if `ocultar` is
            // set, and otherwise left as they are.
            if (elegida || ocultar)
                herramientas->setVisible(elegida);
            return false;
        }
    };
    auto* seguir = new TSeguir(lista, herramientas, std::move(eventos), ocultar);
    // Both objects are watched because a Qt item view gets key and focus events itself, while
    // mouse events go to its viewport.
    lista->installEventFilter(seguir);
    lista->viewport()->installEventFilter(seguir);
}

// Entering a box, list or switch of `pestana` (outside the panel) hides the tools panel again.
void OcultarAlEntrar(QWidget* pestana, QWidget* herramientas)
{
    // Owned by the tab. It keeps a plain pointer to the tools, so they must live as long as the
    // boxes being watched.
    struct TOcultar : QObject
    {
        QWidget* herramientas;
        TOcultar(QObject* padre, QWidget* h) : QObject(padre), herramientas(h) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn)
                herramientas->hide();
            return false;
        }
    };
    auto* ocultar = new TOcultar(pestana, herramientas);
    // Only widgets that exist at this moment get the filter, so the tab must be fully built before
    // the call; the search goes through nested children too. Boxes inside the tools panel are
    // passed over, since focusing them would hide the panel they sit in.
    for (QWidget* w : pestana->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            && !herramientas->isAncestorOf(w))
            w->installEventFilter(ocultar);
}

} // namespace

// Needs SvProdTools, so it must be called after CrearHerramientasFacturas has set it.
void TFrmFacturacion::OcultarHerramientasAlEntrarEnNotas(QWidget* pestanaNotas)
{
    OcultarAlEntrar(pestanaNotas, SvProdTools);
}

// LstFacturas must exist by now, as the selection filter is installed on it. The returned widget
// is the whole sliding panel, while SvProdTools is its inner tools part, the one that gets shown
// and hidden. The four buttons are kept in members because PermisosDeHerramientas adjusts them
// later.
QWidget* TFrmFacturacion::CrearHerramientasFacturas(QWidget* padre)
{
    auto* panel = new ui::SlidingPanel({}, ui::SlidingPanel::Handle::Left, LookDeHerramientas("SvProdTools", "RzLabel1", 2), padre);
    SvProdTools = panel->tools();
    BtnReimprimirFactura = ui::pushButton(SvProdTools, QStringLiteral("BtnReimprimirFactura"), QStringLiteral("Reimprimir Factura"));
    BtnReenviarCorreo = ui::pushButton(SvProdTools, QStringLiteral("BtnReenviarCorreo"), QStringLiteral("Reenviar Correo Electrónico"));
    BtnGuardarXML = ui::pushButton(SvProdTools, QStringLiteral("BtnGuardarXML"), QStringLiteral("Guardar XML"));
    BtnCancelarFactura = ui::pushButton(SvProdTools, QStringLiteral("BtnCancelarFactura"), QStringLiteral("Cancelar Factura"));
    for (QPushButton* boton : {BtnReimprimirFactura, BtnReenviarCorreo, BtnGuardarXML, BtnCancelarFactura})
        panel->addTool(boton);

    // A key or mouse release on the list shows the tools while an entry is selected.
    SeguirSeleccion(LstFacturas, SvProdTools, {QEvent::MouseButtonRelease, QEvent::KeyRelease}, true);
    connect(BtnReimprimirFactura, &QPushButton::clicked, this, ui::guarded(this, [this] {
                // The folio is empty when no invoice is selected, and then the click does nothing;
                // the other three buttons follow the same rule.
                const QString folio = FolioDeFacturaElegida();
                if (!folio.isEmpty())
                    ReimprimirFactura(folio, LstFacturas->currentItem()->text(),
                                      [](report::Report& r) { core::MostrarEnPrevisualizacion(r); });
            }));
    connect(BtnReenviarCorreo, &QPushButton::clicked, this, ui::guarded(this, [this] {
                const QString folio = FolioDeFacturaElegida();
                if (folio.isEmpty())
                    return;
                // When ReenviarFactura returns true the customer is unloaded. The number, address,
                // name and clienteCargado_ go together, so that the boxes do not show a customer
                // who is no longer loaded, or the reverse.
                if (ReenviarFactura(folio, Cuenta, emision_.ConexionCorreo)) {
                    txtnocliente->clear();
                    lbldireccion->clear();
                    lblnombre->clear();
                    clienteCargado_.reset();
                }
            }));
    connect(BtnGuardarXML, &QPushButton::clicked, this, ui::guarded(this, [this] {
                // Hidden before the folio is looked up, so the tools fold away even when nothing
                // is selected; the next mouse or key release on a selected invoice brings them
                // back.
                SvProdTools->hide();
                const QString folio = FolioDeFacturaElegida();
                if (!folio.isEmpty())
                    GuardarXmlDelCFDI(folio);
            }));
    connect(BtnCancelarFactura, &QPushButton::clicked, this, ui::guarded(this, [this] {
                SvProdTools->hide();
                const QString folio = FolioDeFacturaElegida();
                // FormActivate runs only when CancelarFactura returned true; otherwise the screen
                // stays as it was.
                if (!folio.isEmpty() && CancelarFactura(folio))
                    FormActivate();
            }));
    return panel;
}

// The counterpart for payment receipts, working on LstFacturasPagos, which must exist already. Its
// buttons stay local because PermisosDeHerramientas does not adjust them.
QWidget* TFrmFacturacion::CrearHerramientasPagos(QWidget* padre)
{
    auto* panel = new ui::SlidingPanel({}, ui::SlidingPanel::Handle::Left, LookDeHerramientas("SvProdTools2", "RzLabel2", 1), padre);
    // The list's events show these tools but do not hide them, as the filter below is installed
    // with `ocultar` false. Hiding is done by the save and cancel buttons here and by
    // AcGenerarFacturaPagosExecute.
    SvProdTools2 = panel->tools();
    auto* reimprimir = ui::pushButton(SvProdTools2, QStringLiteral("BtnReimprimirFacturaPagos"), QStringLiteral("Reimprimir Factura"));
    auto* reenviar = ui::pushButton(SvProdTools2, QStringLiteral("BtnReenviarCorreoPago"), QStringLiteral("Reenviar Correo"));
    auto* guardar = ui::pushButton(SvProdTools2, QStringLiteral("BtnGuardarXMLPagos"), QStringLiteral("Guardar XML"));
    auto* cancelar = ui::pushButton(SvProdTools2, QStringLiteral("BtnCancelarPago"), QStringLiteral("Cancelar Pago"));
    for (QPushButton* boton : {reimprimir, reenviar, guardar, cancelar})
        panel->addTool(boton);

    // Entering the list, or choosing a row of it, shows its tools.
    SeguirSeleccion(LstFacturasPagos, SvProdTools2, {QEvent::FocusIn, QEvent::MouseButtonRelease}, false);
    connect(reimprimir, &QPushButton::clicked, this, ui::guarded(this, [this] {
                const QString folio = FolioDeReciboElegido();
                if (!folio.isEmpty())
                    ReimprimirReciboDePago(folio, [](report::Report& r) { core::MostrarEnPrevisualizacion(r); });
            }));
    connect(reenviar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                const QString folio = FolioDeReciboElegido();
                if (!folio.isEmpty())
                    ReenviarReciboDePago(folio, Cuenta, emisionPagos_.ConexionCorreo);
            }));
    connect(guardar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                // Hiding the tools does not touch the list's current row, so the folio can still
                // be read afterwards.
                SvProdTools2->hide();
                const QString folio = FolioDeReciboElegido();
                if (!folio.isEmpty())
                    GuardarXmlDelCFDI(folio);
            }));
    connect(cancelar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                SvProdTools2->hide();
                const QString folio = FolioDeReciboElegido();
                if (!folio.isEmpty() && CancelarReciboDePago(folio))
                    FormActivate();
            }));
    return panel;
}

// Two separate controls: the user's modules decide whether reprint and cancel are enabled, and the
// kind of invoicing decides which buttons are visible. The buttons must have been created by
// CrearHerramientasFacturas.
void TFrmFacturacion::PermisosDeHerramientas()
{
    BtnReimprimirFactura->setEnabled(core::Activado(core::ModGenerarYReimprimirFacturas));
    BtnCancelarFactura->setEnabled(core::Activado(core::ModCancelarFacturas));
    const int tipo = core::Sesion().ConfTipoFactura;
    // With type 4 outside CFDI 4.0 mode, resend, reprint and save XML are all hidden and only
    // cancel is left. In CFDI 4.0 mode the same type shows reprint and save XML, but still not
    // resend.
    BtnReenviarCorreo->setVisible(tipo == 3 || tipo == 5);
    BtnReimprimirFactura->setVisible(ModoCFDI40() || tipo != 4);
    BtnGuardarXML->setVisible(ModoCFDI40() || tipo == 5);
}

// A list can keep a current row that is no longer selected, so the selection is checked as well.
// The row number is the key into IndiceFacturas, which must therefore be filled in the same order
// as the list; a row without an entry gives an empty folio.
QString TFrmFacturacion::FolioDeFacturaElegida() const
{
    const int fila = LstFacturas->currentRow();
    return fila >= 0 && LstFacturas->currentItem() && LstFacturas->currentItem()->isSelected() ? IndiceFacturas.value(fila)
                                                                                               : QString();
}

// Goes by the current item alone, selected or not, and derives the folio from the text of its
// first column.
QString TFrmFacturacion::FolioDeReciboElegido() const
{
    const QTreeWidgetItem* fila = LstFacturasPagos->currentItem();
    return fila ? FolioDelRecibo(fila->text(0)) : QString();
}

// Issues the receipt for the payment selected in LstPagos, then clears the customer from the
// screen. Without a loaded customer it stops before anything is disabled or issued.
void TFrmFacturacion::AcGenerarFacturaPagosExecute()
{
    SvProdTools2->hide();
    Previsualizar = false;
    if (!clientePagosCargado_) {
        ui::ShowMessage(QString::fromUtf8(MensajeSeleccionaCliente));
        return;
    }
    // Disabled before issuing, so that a second click cannot start another receipt while this one
    // is in progress; TFin enables it again.
    BtnGenerarFacturaPagos->setEnabled(false);
    {
        Facturando = true;
        // Restores the flag and the button however the block is left. An exception other than a
        // Refusal passes through to the caller, and the button would stay disabled without this.
        const struct TFin
        {
            bool& facturando;
            QPushButton* boton;
            ~TFin()
            {
                facturando = false;
                boton->setEnabled(true);
            }
        } fin{Facturando, BtnGenerarFacturaPagos};
        const QTreeWidgetItem* fila = LstPagos->currentItem();
        TPeticionReciboPago peticion;
        // The payment is 0 when no row is selected or when its first column is not a number.
        peticion.Pago = fila && fila->isSelected() ? fila->text(0).trimmed().toInt() : 0;
        peticion.Cliente = *clientePagosCargado_;
        peticion.Comentario = TxtComentarios->toPlainText();
        // A refusal is shown and the method goes on, so the boxes are cleared after a refused
        // receipt as well as after an issued one. With another exception the clearing is skipped
        // and the customer stays loaded.
        try {
            emisionPagos_.Emitir(peticion);
        } catch (const text::Refusal& r) {
            ui::ShowMessage(r.message());
        }
        txtnocliente->clear();
        lbldireccion->clear();
        lblnombre->clear();
    }
    // Called after the block has closed, so Facturando is already false and the button enabled.
    // The payments customer is still loaded during this call and is dropped right after it.
    FormActivate();
    TxtNoclientePagos->clear();
    LblDireccionpagos->clear();
    LblNombrePagos->clear();
    clientePagosCargado_.reset();
}
