/*
 * Runs the layaway window: it lists the layaways that match a search, shows the products of the
 * selected one, and takes payments, cancellations and reprints for it. A search stores its
 * condition and value, Refrescar refills the list from them, and the selection then loads
 * products, customer and wallet. Operations take the id from the selected row, go through a
 * GuardadoApartados built for that call, and those that change data end by refreshing the list.
 * The customer and wallet code held between events belong to the selected row, so they must be
 * reloaded or cleared whenever it changes.
 */
#include "cashdesk/Apartados.h"

#include "cashdesk/HistorialPagosApar.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"
#include "sales/Apartados.h"
#include "sales/DocumentosApartado.h"
#include "sales/ReglasVenta.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::cashdesk;

namespace {

const char MsgAbonado[] = "El pago ha sido abonado";
// Placed in the wallet box as its text and, when the box takes the focus, selected, so that the
// next characters entered replace it.
const char MsgPorLeer[] = "Por favor lee el monedero";

// The optional dato goes under Qt::UserRole, apart from the text shown. Column 0 of both grids
// keeps its record id there, and the operations read it back. The row must already be inserted;
// the grid then owns the item.
void Celda(QTableWidget* grid, int fila, int columna, const QString& texto, const QVariant& dato = {})
{
    auto* item = new QTableWidgetItem(texto);
    if (dato.isValid())
        item->setData(Qt::UserRole, dato);
    grid->setItem(fila, columna, item);
}

// The framed fold-out bars beside the lists: a "||||" button, and the buttons beside it shown.
ui::SlidingPanel::Look LookDeBarra(const QString& nombre)
{
    ui::SlidingPanel::Look look;
    look.grip = ui::SlidingPanel::Grip::Button;
    look.margins = QMargins(2, 2, 2, 2);
    look.spacing.reset();
    look.gap.reset();
    look.toolMinimum = QSize(150, 36);
    look.frame = QFrame::StyledPanel;
    // The handle is named after its bar: "BarraApartados" gives "BarraApartadosAsa".
    look.handleName = nombre + QStringLiteral("Asa");
    return look;
}

} // namespace

TFrmApartados::TFrmApartados(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmApartados"));
    setWindowTitle(QStringLiteral("Apartados"));
    // The widgets must exist before buscar runs, since the refresh reads the "Mostrar Pagados" box
    // and fills both grids.
    construir();
    QCoreApplication::processEvents();
    // An empty condition lists without a search filter; the paid layaways stay out because their
    // box starts unticked.
    buscar({}, {});
    core::PantallaMaximizada(this);
    // Paired with MdiChildDestruido in the destructor.
    core::MdiChildCreado(this);
}

TFrmApartados::~TFrmApartados()
{
    core::MdiChildDestruido(this);
}

void TFrmApartados::construir()
{
    // Boxes made here report their events to eventFilter, so giving one the focus hides the bars
    // of the lists.
    auto caja = [this](const char* nombre) {
        auto* e = ui::lineEdit(this, QLatin1String(nombre));
        e->installEventFilter(this);
        return e;
    };
    Edit3 = caja("Edit3");
    // At most nine digits keep the number within a 32-bit int (999999999). Zero digits are allowed
    // too, so the box can be emptied to drop the filter.
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit3));
    Edit1 = caja("Edit1");
    Edit5 = caja("Edit5");
    TSMostrarPagados = new QCheckBox(QStringLiteral("Mostrar Pagados:"), this);
    TSMostrarPagados->setObjectName(QStringLiteral("TSMostrarPagados"));
    TSMostrarPagados->setLayoutDirection(Qt::RightToLeft);
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Apartado:"), this));
    busqueda->addWidget(Edit3);
    busqueda->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    busqueda->addWidget(Edit1, 2);
    busqueda->addWidget(new QLabel(QStringLiteral("Vendedor:"), this));
    busqueda->addWidget(Edit5, 1);
    busqueda->addStretch(1);
    busqueda->addWidget(TSMostrarPagados);

    // Refrescar fills these columns by index, so the order here and there must change together.
    // "Restante" shows the column Cambio and "Nota" shows Factura.
    GridApartados = ui::listGrid(this, QStringLiteral("GridApartados"),
                            {text::u8("Número"), QStringLiteral("Cliente"), QStringLiteral("Abonado"), QStringLiteral("Restante"),
                             QStringLiteral("Total"), QStringLiteral("Fecha"), QStringLiteral("Nota"),
                             QStringLiteral("Vendedor")});
    GridApartados->setColumnWidth(1, 260);
    GridApartados->setColumnWidth(5, 150);
    GridProductos = ui::listGrid(this, QStringLiteral("GridProductos"),
                            {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                             QStringLiteral("Precio")});
    GridProductos->setColumnWidth(1, 380);
    // Both objects are watched because mouse releases arrive at the viewport and key releases at
    // the grid itself.
    for (QTableWidget* g : {GridApartados, GridProductos})
        g->viewport()->installEventFilter(this), g->installEventFilter(this);

    // The buttons of the bars get no event filter here. A filtered widget that takes the focus
    // hides the bars of the lists, which would take the button away while it is being clicked.
    BtnReimprimir = new QPushButton(QStringLiteral("Reimprimir"));
    BtnReimprimir->setObjectName(QStringLiteral("BtnReimprimir"));
    BtnCancelarApartado = new QPushButton(QStringLiteral("Cancelar Apartado"));
    BtnCancelarApartado->setObjectName(QStringLiteral("BtnCancelarApartado"));
    BtnEliminarProducto = new QPushButton(QStringLiteral("Eliminar Producto"));
    BtnEliminarProducto->setObjectName(QStringLiteral("BtnEliminarProducto"));
    BtnHistorialPagos = new QPushButton(QStringLiteral("HistorialPagos"));
    BtnHistorialPagos->setObjectName(QStringLiteral("BtnHistorialPagos"));
    const auto barra = [this](const QString& nombre, const QList<QPushButton*>& botones) {
        auto* b = new ui::SlidingPanel(nombre, ui::SlidingPanel::Handle::Left, LookDeBarra(nombre), this);
        for (QPushButton* boton : botones)
            b->addTool(boton);
        return b;
    };
    BarraApartados = barra(QStringLiteral("BarraApartados"), {BtnReimprimir, BtnCancelarApartado});
    BarraProductos = barra(QStringLiteral("BarraProductos"), {BtnEliminarProducto});
    BarraDerecha = barra(QStringLiteral("BarraDerecha"), {BtnHistorialPagos});
    // The bars of the lists show once a row of their list is chosen.
    BarraApartados->hide();
    BarraProductos->hide();

    TxtAbono = caja("TxtAbono");
    TxtAbono->setMaximumWidth(160);
    // The slot hangs on clicked, which setChecked does not emit: choosing a form of payment from
    // code leaves the wallet box as it is, and the caller has to hide it.
    auto radio = [this](const char* nombre, const char* texto) {
        auto* r = ui::radioButton(this, QLatin1String(nombre), text::u8(texto));
        r->installEventFilter(this);
        connect(r, &QRadioButton::clicked, this, ui::guarded(this, &TFrmApartados::RbMonederoClick));
        return r;
    };
    RbEfectivo = radio("RbEfectivo", "En Efectivo");
    RbDebito = radio("RbDebito", "Con Tarjeta de Débito");
    RbCredito = radio("RbCredito", "Con Tarjeta de Crédito");
    RbTransferencia = radio("RbTransferencia", "Transferencia");
    RbMonedero = radio("RbMonedero", "Con Monedero");
    RbEfectivo->setChecked(true);
    Edit4 = caja("Edit4");
    Edit4->setMaximumWidth(220);
    Edit4->hide();
    BtnAbonar = new QPushButton(QStringLiteral("Abonar"), this);
    BtnAbonar->setObjectName(QStringLiteral("BtnAbonar"));
    BtnPagarTotalmente = new QPushButton(QStringLiteral("Pagar Totalmente"), this);
    BtnPagarTotalmente->setObjectName(QStringLiteral("BtnPagarTotalmente"));
    for (QPushButton* b : {BtnAbonar, BtnPagarTotalmente}) {
        b->setMinimumSize(140, 40);
        b->installEventFilter(this);
    }
    auto* pago = new QGroupBox(this);
    auto* filaPago = new QHBoxLayout(pago);
    filaPago->addWidget(new QLabel(QStringLiteral("Abonar:"), pago));
    filaPago->addWidget(TxtAbono);
    // Adding them to this layout makes the group box the parent of all five, and sharing a parent
    // is what makes radio buttons exclude one another.
    for (QRadioButton* r : {RbEfectivo, RbDebito, RbCredito, RbTransferencia, RbMonedero})
        filaPago->addWidget(r);
    filaPago->addWidget(Edit4);
    filaPago->addStretch(1);
    filaPago->addWidget(BtnAbonar);
    filaPago->addWidget(BtnPagarTotalmente);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(GridApartados, 1);
    arriba->addWidget(BarraApartados);
    auto* abajo = new QHBoxLayout;
    auto* productos = new QVBoxLayout;
    productos->addWidget(new QLabel(QStringLiteral("Productos"), this));
    productos->addWidget(GridProductos, 1);
    abajo->addLayout(productos, 1);
    abajo->addWidget(BarraProductos);
    auto* centro = new QVBoxLayout;
    centro->addLayout(busqueda);
    centro->addLayout(arriba, 3);
    centro->addLayout(abajo, 2);
    centro->addWidget(pago);
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(centro, 1);
    todo->addWidget(BarraDerecha);

    // textEdited fires for the user's typing but not for clear() or setText(). The search handlers
    // empty each other's boxes, and with textChanged that would start further searches.
    connect(Edit3, &QLineEdit::textEdited, this, ui::guarded(this, &TFrmApartados::Edit3Change));
    connect(Edit1, &QLineEdit::textEdited, this, ui::guarded(this, &TFrmApartados::Edit1Change));
    connect(Edit5, &QLineEdit::textEdited, this, ui::guarded(this, &TFrmApartados::Edit5Change));
    connect(TSMostrarPagados, &QCheckBox::clicked, this, ui::guarded(this, &TFrmApartados::TSMostrarPagadosClick));
    // Unlike the edits above, this signal also fires when code changes the current cell, which is
    // why Refrescar raises cambiando_ while it refills the grid. Moving to another column of the
    // same row fires it too and reloads the products.
    connect(GridApartados, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmApartados::DSApartadosDataChange));
    connect(Edit4, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmApartados::Edit4KeyDown));
    connect(TxtAbono, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmApartados::AcAbonarExecute));
    connect(BtnAbonar, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcAbonarExecute));
    connect(BtnPagarTotalmente, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcPagarTotalmenteExecute));
    connect(BtnCancelarApartado, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcCancelarApartadoExecute));
    connect(BtnEliminarProducto, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcElliminarProductoExecute));
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcReimprimirApartadoExecute));
    connect(BtnHistorialPagos, &QPushButton::clicked, this, ui::guarded(this, &TFrmApartados::AcHistorialPagosExecute));
}

void TFrmApartados::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    FormActivate();
}

// ActivationChange comes both when the window gains and when it loses activation; isActiveWindow
// lets the gain through.
void TFrmApartados::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// The modules are asked again at each showing and activation, so a change made meanwhile takes
// effect when the user comes back. Reprinting and the payment history depend on no module here.
void TFrmApartados::FormActivate()
{
    TxtAbono->setEnabled(core::Activado(core::ModAbonarApartado));
    BtnAbonar->setEnabled(core::Activado(core::ModAbonarApartado));
    BtnPagarTotalmente->setEnabled(core::Activado(core::ModPagarApartadoTotalmente));
    BtnCancelarApartado->setEnabled(core::Activado(core::ModCancelarApartado));
    BtnEliminarProducto->setEnabled(core::Activado(core::ModQuitarProductoDeApartado));
}

// Shows the bar of the list just used and hides the other one, so the two are not open together.
// It reacts to the release because by then the press has already moved the current row. Focus on
// either grid leaves the bars alone, while focus on another watched widget hides them.
bool TFrmApartados::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    const bool soltado = tipo == QEvent::KeyRelease || tipo == QEvent::MouseButtonRelease;
    if (soltado && (objeto == GridApartados || objeto == GridApartados->viewport()) && ApartadoSeleccionado() > 0) {
        BarraApartados->show();
        BarraProductos->hide();
    } else if (soltado && (objeto == GridProductos || objeto == GridProductos->viewport()) && GridProductos->currentRow() >= 0) {
        BarraProductos->show();
        BarraApartados->hide();
    } else if (tipo == QEvent::FocusIn && objeto != GridApartados && objeto != GridProductos) {
        ocultarBarras();
    }
    // Enter is consumed here, so the box does not see the key and its returnPressed does not run
    // the same handler a second time.
    if (objeto == Edit4 && tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { Edit4KeyDown(); });
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// BarraDerecha is left out: it belongs to no list and stays available.
void TFrmApartados::ocultarBarras()
{
    BarraApartados->hide();
    BarraProductos->hide();
}

// ---- Search and selection ----

int TFrmApartados::ApartadoSeleccionado() const
{
    // The id comes from the data of column 0. Without a current row the result is 0, and the
    // operations return at once on an id that is not positive.
    const int fila = GridApartados->currentRow();
    const QTableWidgetItem* item = fila >= 0 ? GridApartados->item(fila, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// condicion is SQL text joined into the query as it stands, so it must be fixed text with the
// user's input in valor, bound as :v. Both are kept so that the refresh after an operation repeats
// the same search.
void TFrmApartados::buscar(const QString& condicion, const QVariant& valor)
{
    condicion_ = condicion;
    valor_ = valor;
    Refrescar();
}

void TFrmApartados::Refrescar()
{
    // Read before the grid is emptied, so that the same layaway can be selected again afterwards.
    const int antes = ApartadoSeleccionado();
    // "WHERE 1 = 1" lets each optional part start with AND. The left joins keep layaways whose
    // customer or seller has no row.
    QString sql = text::u8("SELECT A.Id, C.Nombre, A.Abonado, A.Cambio, A.Total, A.Fecha, A.Factura, V.Nombre FROM "
                    "tbl_app_SaldosApartados A LEFT JOIN tbl_app_clientes C ON C.Id = A.Cliente LEFT JOIN "
                    "tbl_app_vendedores V ON V.Id = A.Vendedor WHERE 1 = 1");
    // Cambio is the amount still owed, so this leaves out the settled layaways.
    if (!TSMostrarPagados->isChecked())
        sql += text::u8(" AND A.Cambio <> 0");
    QVariantMap parametros;
    // The value is bound just when the condition, and with it the :v placeholder, is in the query.
    if (!condicion_.isEmpty()) {
        sql += text::u8(" AND ") + condicion_;
        parametros.insert(text::u8("v"), valor_);
    }
    sql += text::u8(" ORDER BY A.Id");
    // Runs before the flag is raised and the grid emptied; if it throws, the old list stays and
    // later selections are still handled.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    // Emptying the grid changes the current cell, and without the flag each such change would
    // query products and customer for a half-filled list.
    cambiando_ = true;
    GridApartados->setRowCount(0);
    int elegida = -1;
    while (q.next()) {
        const int fila = GridApartados->rowCount();
        GridApartados->insertRow(fila);
        const int id = q.value(0).toInt();
        Celda(GridApartados, fila, 0, QString::number(id), id);
        Celda(GridApartados, fila, 1, q.value(1).toString());
        Celda(GridApartados, fila, 2, text::FormatMoney(q.value(2).toDouble()));
        Celda(GridApartados, fila, 3, text::FormatMoney(q.value(3).toDouble()));
        Celda(GridApartados, fila, 4, text::FormatMoney(q.value(4).toDouble()));
        Celda(GridApartados, fila, 5, db::readDateTime(q.value(5)).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        Celda(GridApartados, fila, 6, QString::number(q.value(6).toInt()));
        Celda(GridApartados, fila, 7, q.value(7).toString());
        if (id == antes)
            elegida = fila;
    }
    cambiando_ = false;
    // Falls back to the first row when the earlier layaway is no longer listed, for example
    // because it left the filter.
    if (GridApartados->rowCount() > 0)
        GridApartados->setCurrentCell(elegida >= 0 ? elegida : 0, 0);
    // Called directly as well, because an empty list has no cell to select and the products and
    // customer of the earlier one must still be cleared.
    DSApartadosDataChange();
}

// One criterion applies at a time, so the other two boxes are emptied. The search runs at each
// keystroke and compares the whole number: typing 12 looks for layaway 1 and then for layaway 12.
void TFrmApartados::Edit3Change()
{
    Edit1->clear();
    Edit5->clear();
    if (Edit3->text().isEmpty())
        buscar({}, {});
    else
        buscar(text::u8("A.Id = :v"), Edit3->text().toLongLong());
}

// Finds the text anywhere in the customer's name, with both sides in upper case so that case does
// not matter. likeContains prepares the typed text and likeEscape adds the matching clause, so the
// two must be used together.
void TFrmApartados::Edit1Change()
{
    Edit3->clear();
    Edit5->clear();
    if (Edit1->text().isEmpty())
        buscar({}, {});
    else
        buscar(text::u8("UPPER(C.Nombre) LIKE UPPER(:v)") + QLatin1String(db::likeEscape), db::likeContains(Edit1->text()));
}

// Works like the customer search, on the seller. A layaway without a seller has no name to compare
// and drops out of the result.
void TFrmApartados::Edit5Change()
{
    Edit3->clear();
    Edit1->clear();
    if (Edit5->text().isEmpty())
        buscar({}, {});
    else
        buscar(text::u8("UPPER(V.Nombre) LIKE UPPER(:v)") + QLatin1String(db::likeEscape), db::likeContains(Edit5->text()));
}

void TFrmApartados::TSMostrarPagadosClick()
{
    Edit3->clear();
    Edit1->clear();
    buscar({}, {});
}

void TFrmApartados::DSApartadosDataChange()
{
    if (cambiando_)
        return;
    const int id = ApartadoSeleccionado();
    // Products, customer and name are cleared before the queries, so nothing of the earlier
    // layaway remains when the new one has no rows.
    GridProductos->setRowCount(0);
    cliente_ = 0;
    nombre_.clear();
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery l = db::exec(cnn,
                           text::u8("SELECT Id, Codigo, SUBSTR(Nombre, 1, 255), Cantidad, Precio FROM tbl_app_kardexapartados "
                             "WHERE Saldo = :id ORDER BY Id"),
                           {{text::u8("id"), id}});
    while (l.next()) {
        const int fila = GridProductos->rowCount();
        GridProductos->insertRow(fila);
        // The cell shows the product code but carries the line's own Id, which
        // AcElliminarProductoExecute needs to remove exactly that line.
        Celda(GridProductos, fila, 0, QString::number(l.value(1).toInt()), l.value(0));
        Celda(GridProductos, fila, 1, l.value(2).toString());
        Celda(GridProductos, fila, 2, text::FloatToStr(l.value(3).toDouble()));
        Celda(GridProductos, fila, 3, text::FormatMoney(l.value(4).toDouble()));
    }
    QSqlQuery c = db::exec(cnn,
                           text::u8("SELECT C.Id, C.Nombre, C.Monedero FROM tbl_app_clientes C JOIN tbl_app_saldosapartados A ON "
                             "A.Cliente = C.Id WHERE A.Id = :id"),
                           {{text::u8("id"), id}});
    QString codigo;
    if (c.next()) {
        cliente_ = c.value(0).toInt();
        nombre_ = c.value(1).toString();
        codigo = c.value(2).toString().trimmed();
    }
    // A customer with a wallet of their own gets it loaded whichever form of payment is chosen,
    // and the prompt below is skipped.
    if (!codigo.isEmpty()) {
        mostrarMonedero(codigo);
        return;
    }
    Edit4->setText(text::u8(MsgPorLeer));
    // A wallet read for the layaway selected before must not be charged for this one.
    monedero_.clear();
    Edit4->setVisible(RbMonedero->isChecked());
    Edit4->setEnabled(true);
    if (RbMonedero->isChecked()) {
        Edit4->setFocus();
        Edit4->selectAll();
    }
}

// ---- The wallet ----

void TFrmApartados::mostrarMonedero(const QString& codigo)
{
    // An invalid result means there is no row for this code, which differs from a wallet whose
    // balance is 0.
    const QVariant saldo = db::scalar(core::Conexion(core::CnnPrincipal),
                                      text::u8("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"), {{text::u8("c"), codigo}});
    if (!saldo.isValid()) {
        monedero_.clear();
        ui::ShowMessage(text::u8(sales::mensajes_apartado::MonederoNoExiste));
        return;
    }
    // From here the code lives in monedero_ while the box shows the balance. The box is disabled
    // because its text is no longer a code that could be read.
    monedero_ = codigo;
    Edit4->setText(text::FormatMoney(saldo.toDouble()));
    Edit4->setEnabled(false);
    Edit4->show();
}

// Clears the code along with the box, so no later payment passes on a wallet the user can't see.
void TFrmApartados::ocultarMonedero()
{
    Edit4->hide();
    Edit4->clear();
    monedero_.clear();
}

void TFrmApartados::RbMonederoClick()
{
    // The slot serves all five buttons, so a click on another form of payment arrives here and
    // drops the wallet.
    if (!RbMonedero->isChecked()) {
        ocultarMonedero();
        return;
    }
    Edit4->show();
    Edit4->setEnabled(true);
    Edit4->setText(text::u8(MsgPorLeer));
    Edit4->setFocus();
    Edit4->selectAll();
    // The selected layaway again, so that its customer's own wallet is loaded.
    DSApartadosDataChange();
}

void TFrmApartados::Edit4KeyDown()
{
    const TSesion& s = core::Sesion();
    const QString texto = Edit4->text();
    // The session's settings say what a wallet card looks like. Text that does not fit is ignored
    // without a message and stays in the box.
    const sales::TFormatoMonedero formato{s.MonAct == 1, s.MonLonCod, s.MonPosIde, s.MonLonIde, s.MonIde};
    if (!sales::EsTarjetaMonedero(formato, texto))
        return;
    // Cleared first because mostrarMonedero does not touch the box when the wallet does not exist;
    // it would otherwise keep the rejected code.
    Edit4->clear();
    mostrarMonedero(texto);
}

// ---- Operations ----

TFormaDeAbono TFrmApartados::forma() const
{
    if (RbDebito->isChecked())
        return TFormaDeAbono::TarjetaDebito;
    if (RbCredito->isChecked())
        return TFormaDeAbono::TarjetaCredito;
    if (RbTransferencia->isChecked())
        return TFormaDeAbono::Transferencia;
    if (RbMonedero->isChecked())
        return TFormaDeAbono::Monedero;
    // Cash is the answer when none of the other four is checked.
    return TFormaDeAbono::Efectivo;
}

// Built anew for each operation, so the user and the stock setting are those the session holds at
// that moment.
GuardadoApartados TFrmApartados::guardado() const
{
    const TSesion& s = core::Sesion();
    return GuardadoApartados(s.IdUsuario(), s.ConfExistenciaApartados == 1);
}

// With the id, customer 15 prints as "15 - " and the name. The callers that pass Imprime() let the
// printing setup decide this.
QString TFrmApartados::nombreCliente(bool conId) const
{
    return conId ? QString::number(cliente_) + QStringLiteral(" - ") + nombre_ : nombre_;
}

void TFrmApartados::AcAbonarExecute()
{
    const int id = ApartadoSeleccionado();
    if (id <= 0)
        return;
    double importe = 0;
    // A text that is not a number stops here, before anything is saved, and stays selected for
    // correction.
    if (!text::TryStrToFloat(TxtAbono->text().trimmed(), importe)) {
        ui::ShowMessage(text::u8("Por favor captura una cantidad válida para abonar, gracias!"));
        TxtAbono->setFocus();
        TxtAbono->selectAll();
        return;
    }
    int pago = 0;
    try {
        // monedero_ is passed along with any form of payment. A Refusal is shown and the typed
        // amount kept; other exceptions leave the method, so the steps after saving do not run.
        pago = guardado().Abonar(id, importe, forma(), monedero_);
    } catch (const text::Refusal& r) {
        ui::ShowMessage(r.message());
        TxtAbono->setFocus();
        TxtAbono->selectAll();
        return;
    }
    QThread::msleep(500);
    sales::TDocumentosApartado documentos(core::Sesion());
    // The payment is already saved at this point. A printing failure is therefore just shown, so
    // that the list is still refreshed and the amount box emptied, which keeps the same payment
    // from being entered again.
    try {
        documentos.ImprimirRecibo(pago, nombreCliente(documentos.Imprime()), false);
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    Refrescar();
    // Must follow Refrescar, which may load the customer's wallet again. It is called by name
    // because setChecked below does not run RbMonederoClick.
    ocultarMonedero();
    RbEfectivo->setChecked(true);
    ui::ShowMessage(text::u8(MsgAbonado));
    TxtAbono->clear();
}

void TFrmApartados::AcPagarTotalmenteExecute()
{
    const int id = ApartadoSeleccionado();
    if (id <= 0)
        return;
    if (ui::MessageDlg(text::u8("Estas seguro de querer pagar totalmente este apartado?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Nothing is caught around the settlement, so a failure leaves the method before the receipt
    // and the success message. Pago identifies the receipt to print and Nota is the number given
    // to the user.
    const TLiquidacion liquidacion = guardado().PagarTotalmente(id, forma(), monedero_);
    // The settlement stands even if the receipt does not print, so the user must still be told the
    // note number.
    try {
        sales::TDocumentosApartado(core::Sesion()).ImprimirRecibo(liquidacion.Pago, nombreCliente(false), true);
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    ui::ShowMessage(text::u8("El apartado ha sido liquidado!, si deseas generar la nota de venta, por favor obtenla en "
                      "reimpresiones de notas con el número: ")
                    + QString::number(liquidacion.Nota));
    Refrescar();
}

void TFrmApartados::AcCancelarApartadoExecute()
{
    // Hiding the bar does not change the grid's current row, so the id can still be read
    // afterwards.
    ocultarBarras();
    const int id = ApartadoSeleccionado();
    if (id <= 0)
        return;
    if (ui::MessageDlg(text::u8("Estas totalmente seguro de cancelar el apartado?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // An exception here skips the refresh, and the list stays as it was.
    guardado().Cancelar(id);
    Refrescar();
}

void TFrmApartados::AcElliminarProductoExecute()
{
    ocultarBarras();
    const int id = ApartadoSeleccionado();
    const int fila = GridProductos->currentRow();
    if (id <= 0 || fila < 0)
        return;
    // Factura is read from the table again and not taken from the grid, whose rows date from the
    // last refresh and may be behind a sale made since.
    const int factura = db::scalar(core::Conexion(core::CnnPrincipal),
                                   text::u8("SELECT Factura FROM tbl_app_saldosapartados WHERE Id = :id"), {{text::u8("id"), id}})
                            .toInt();
    // A positive note number means the layaway was already charged. A null Factura reads as 0 and
    // goes on to the confirmation.
    if (factura > 0) {
        ui::ShowMessage(text::u8(sales::mensajes_apartado::YaCobradoEliminar));
        return;
    }
    if (ui::MessageDlg(text::u8("Estas seguro de querer cancelar el producto del apartado?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Passes the line's Id kept in the cell's data, not the product code it displays, as two lines
    // may carry the same product.
    guardado().EliminarProducto(id, GridProductos->item(fila, 0)->data(Qt::UserRole).toInt());
    Refrescar();
}

void TFrmApartados::AcReimprimirApartadoExecute()
{
    ocultarBarras();
    const int id = ApartadoSeleccionado();
    if (id <= 0)
        return;
    // One object answers Imprime() and prints, so the form of the customer's name goes by the same
    // settings as the document.
    sales::TDocumentosApartado documentos(core::Sesion());
    documentos.ImprimirApartado(id, nombreCliente(documentos.Imprime()), true, sales::TDocumentosApartado::TDestino::Ventana);
}

void TFrmApartados::AcHistorialPagosExecute()
{
    ocultarBarras();
    if (!FrmHistorialPagosApar)
        FrmHistorialPagosApar = new TFrmHistorialPagosApar(this);
    // Called at each opening, because the window object is kept and reused after its first
    // creation.
    FrmHistorialPagosApar->AbiertoDesde(this);
    ui::showModal(FrmHistorialPagosApar);
}
