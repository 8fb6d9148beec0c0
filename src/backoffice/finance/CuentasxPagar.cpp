/*
 * Lists the payable documents of one supplier or of all and pays the one the user selects. Releer
 * turns the supplier box and the checkbox into a filter, keeps each result row as a map in
 * renglones_ and fills the grid from that list, so a grid row number is also an index into
 * renglones_. Abonar and PagarTotalmente look the document up by that index, ask for confirmation,
 * save through GuardadoCuentasxPagar, reload, and then show the receipt. Activado sets which
 * actions are available and leaves the list alone.
 */
#include "backoffice/finance/CuentasxPagar.h"

#include "backoffice/finance/CancelaCuentasxpagar.h"
#include "backoffice/finance/GuardadoCuentasxPagar.h"
#include "backoffice/finance/ListaCuentasxPagar.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"
#include "products/ConvencionesCatalogo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace zant;
using namespace zant::backoffice;

namespace {

// One grid column: the result field it shows, its heading, and how the value is turned into text.
struct TColumnaCxP
{
    // Must be written in lower case: Releer lowers the field names when it stores a row and the
    // map lookup is case-sensitive, so another spelling would give an empty cell.
    const char* Campo;
    const char* Titulo;
    TFormato Formato;
};

// The order here is the column order in the grid, for the headings and the cells alike.
const TColumnaCxP Columnas[] = {
    {"documento", "Documento", TFormato::Texto},
    {"cantidad", "Cantidad", TFormato::Dinero},
    {"fecha", "Fecha", TFormato::Fecha},
    {"fechavencimiento", "FechaVencimiento", TFormato::Fecha},
    {"saldo", "Saldo", TFormato::Dinero},
    {"nomproveedor", "Proveedor", TFormato::Texto},
    {"compra", "Compra", TFormato::Texto},
};
// Position of nomproveedor in Columnas, counted from 0: documento 0, cantidad 1, fecha 2,
// fechavencimiento 3, saldo 4, nomproveedor 5. It must change whenever a column is added or moved
// before it.
constexpr int ColumnaProveedor = 5;

} // namespace

TFrmCuentasxPagar::TFrmCuentasxPagar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCuentasxPagar"));
    setWindowTitle(QStringLiteral("Cuentas por Pagar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(900, 480);

    AcEstadoCuenta = ui::action(this, QStringLiteral("AcEstadoCuenta"), QStringLiteral("Estado de Cuenta"));
    AcModificarEstadoCuenta = ui::action(this, QStringLiteral("AcModificarEstadoCuenta"), QStringLiteral("Modificar Estado de Cuenta"));
    AcModificarComprobante = ui::action(this, QStringLiteral("AcModificarComprobante"), QStringLiteral("Modificar Comprobante"));
    AcHistorial = ui::action(this, QStringLiteral("AcHistorial"), QStringLiteral("Historial"));
    AcPagarTotalmente = ui::action(this, QStringLiteral("AcPagarTotalmente"), QStringLiteral("Pagar Totalmente"));
    AcAbonar = ui::action(this, QStringLiteral("AcAbonar"), QStringLiteral("Abonar"));

    Panel = new ui::SlidingPanel(QStringLiteral("PnHerramientas"), ui::SlidingPanel::Handle::Right, this);
    for (QAction* accion : {AcEstadoCuenta, AcModificarEstadoCuenta, AcModificarComprobante, AcHistorial})
        Panel->addActionButton(accion);
    Panel->collapse();

    CmbProveedores = ui::comboBox(this, QStringLiteral("CmbProveedores"));
    CmbProveedores->setMinimumWidth(320);
    ChkTodos = ui::checkBox(this, QStringLiteral("ChkTodos"), QStringLiteral("Todos"));
    QStringList titulos;
    for (const TColumnaCxP& c : Columnas)
        titulos << text::u8(c.Titulo);
    Grid = ui::listGrid(this, QStringLiteral("Grid"), titulos);
    // The supplier column alone takes the spare width, so the automatic stretch of the last column
    // is turned off and the rest fit their contents.
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setSectionResizeMode(ColumnaProveedor, QHeaderView::Stretch);
    Grid->setColumnHidden(ColumnaProveedor, true);
    lbltotal = ui::label(this, text::FormatMoney(0), QStringLiteral("lbltotal"));
    QFont grande = lbltotal->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    lbltotal->setFont(grande);

    auto* pagos = ui::groupBox(this, QStringLiteral("GbPagos"), QStringLiteral("Pagos"));
    LblCantidad = ui::label(pagos, QStringLiteral("Cantidad a Pagar:"), QStringLiteral("LblCantidad"));
    TxtCantidad = ui::lineEdit(pagos, QStringLiteral("TxtCantidad"));
    TxtCantidad->setMaximumWidth(160);
    products::FiltroNumerico(TxtCantidad);
    Fecha = new QDateTimeEdit(QDateTime::currentDateTime(), pagos);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* rejillaPagos = new QGridLayout(pagos);
    rejillaPagos->addWidget(LblCantidad, 0, 0);
    rejillaPagos->addWidget(TxtCantidad, 0, 1);
    rejillaPagos->addWidget(ui::label(pagos, QStringLiteral("Fecha de Pago:")), 1, 0);
    rejillaPagos->addWidget(Fecha, 1, 1);
    // Each button goes in column 2 on its own row: full payment beside the amount, partial payment
    // beside the date.
    for (auto [nombre, accion, fila] : {std::tuple{"BtnPagarTotalmente", AcPagarTotalmente, 0}, std::tuple{"BtnAbonar", AcAbonar, 1}}) {
        QPushButton* boton = ui::pushButton(pagos, text::u8(nombre), accion);
        boton->setMinimumWidth(150);
        rejillaPagos->addWidget(boton, fila, 2);
    }
    rejillaPagos->setColumnStretch(3, 1);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(ui::label(this, QStringLiteral("Proveedor:")));
    arriba->addWidget(CmbProveedores);
    arriba->addWidget(ChkTodos);
    arriba->addStretch(1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(ui::label(this, QStringLiteral("Adeudo Total:")));
    total->addWidget(lbltotal);
    auto* contenido = new QVBoxLayout;
    contenido->addLayout(arriba);
    contenido->addWidget(Grid, 1);
    contenido->addLayout(total);
    contenido->addWidget(pagos);
    auto* fila = new QHBoxLayout(this);
    fila->addWidget(Panel);
    fila->addLayout(contenido, 1);

    // The ids are appended in step with the box's items, so item i is the supplier
    // indiceproveedores[i]. Sorting or inserting in only one of them would charge the wrong
    // supplier's list.
    ui::guard(this, [this] {
        QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("select * from tbl_app_proveedores order by nombre"));
        const int id = q.record().indexOf(QStringLiteral("id"));
        const int nombre = q.record().indexOf(QStringLiteral("nombre"));
        while (q.next()) {
            indiceproveedores.append(q.value(id).toInt());
            CmbProveedores->addItem(q.value(nombre).toString());
        }
    });
    // Qt selects the first item added to an empty combo box. Resetting to -1 makes the screen
    // start without a supplier, and so without a list.
    CmbProveedores->setCurrentIndex(-1);

    // activated is raised by the user's choice and not by setCurrentIndex in code, and also when
    // the same supplier is picked again, which then rereads its list.
    connect(CmbProveedores, qOverload<int>(&QComboBox::activated), this, [this] {
        ChkTodos->blockSignals(true);
        ChkTodos->setChecked(false);
        ChkTodos->blockSignals(false);
        ui::guard(this, [this] { Releer(); });
    });
    // Unticking goes back to the supplier still in the box, or to an empty list if there is none.
    connect(ChkTodos, &QCheckBox::toggled, this, [this] {
        ui::guard(this, [this] { Releer(); });
    });
    connect(AcAbonar, &QAction::triggered, this, [this] { ui::guard(this, [this] { Abonar(); }); });
    connect(AcPagarTotalmente, &QAction::triggered, this, [this] { ui::guard(this, [this] { PagarTotalmente(); }); });
    // Enter in the amount box triggers the same action as the button, so both take the guarded
    // path to Abonar.
    connect(TxtCantidad, &QLineEdit::returnPressed, AcAbonar, &QAction::trigger);
    connect(AcEstadoCuenta, &QAction::triggered, this, [this] {
        Panel->collapse();
        ui::guard(this, [] { TImpresionCuentasxPagar::MostrarEstadoDeCuenta(); });
    });
    connect(AcModificarEstadoCuenta, &QAction::triggered, this, [this] {
        Panel->collapse();
        ui::guard(this, [this] { TImpresionCuentasxPagar::DisenarEstadoDeCuenta(this); });
    });
    connect(AcModificarComprobante, &QAction::triggered, this, [this] {
        Panel->collapse();
        ui::guard(this, [this] { TImpresionCuentasxPagar::DisenarComprobante(this); });
    });
    connect(AcHistorial, &QAction::triggered, this, [this] {
        Panel->collapse();
        ui::showModal(FrmCancelaCuentasxpagar);
    });
    for (QWidget* caja : {static_cast<QWidget*>(CmbProveedores), static_cast<QWidget*>(TxtCantidad)})
        caja->installEventFilter(this);

    // Activation reads the permissions again but not the documents, so the rows and the selection
    // stay as they were.
    core::AlActivarPantalla(this, [this] { Activado(); });
    core::MdiChildCreado(this);
}

TFrmCuentasxPagar::~TFrmCuentasxPagar()
{
    core::MdiChildDestruido(this);
}

bool TFrmCuentasxPagar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Entering and leaving the supplier list or the amount box puts the highlight on the amount.
    if (evento->type() == QEvent::FocusIn)
        ResaltaCampo(TxtCantidad);
    else if (evento->type() == QEvent::FocusOut)
        RestauraCampo(TxtCantidad);
    // The focus event is only observed; handing it to the base class lets the box itself still
    // receive it.
    return QWidget::eventFilter(objeto, evento);
}

// Without the partial payment module its label, amount box and action disappear altogether, while
// the other actions stay in place and are only disabled. One module governs both design actions.
void TFrmCuentasxPagar::Activado()
{
    AcModificarEstadoCuenta->setEnabled(core::Activado(core::ModModificarComprobante));
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
    AcEstadoCuenta->setEnabled(core::Activado(core::ModEstadoDeCuentaPorPagar));
    const bool abonar = core::Activado(core::ModAbonarCuentaPorPagar);
    LblCantidad->setVisible(abonar);
    TxtCantidad->setVisible(abonar);
    AcAbonar->setVisible(abonar);
    AcAbonar->setEnabled(abonar);
    AcPagarTotalmente->setEnabled(core::Activado(core::ModPagarTotalmenteCuentaPorPagar));
    AcHistorial->setEnabled(core::Activado(core::ModHistorialCuentasPorPagar));
}

// Turns the position in the box into the supplier's id. Empty when nothing is chosen (position -1)
// or when the position has no id beside it.
std::optional<int> TFrmCuentasxPagar::ProveedorElegido() const
{
    const int i = CmbProveedores->currentIndex();
    if (i < 0 || i >= indiceproveedores.size())
        return std::nullopt;
    return indiceproveedores.at(i);
}

// Rebuilds the rows, the grid and the total from the current filter. The selection is lost each
// time, so callers must take what they need from the chosen document beforehand.
void TFrmCuentasxPagar::Releer()
{
    const bool todos = ChkTodos->isChecked();
    const std::optional<int> proveedor = ProveedorElegido();
    renglones_.clear();
    double total = 0;
    // A supplier is always chosen before its list: without one, and without "Todos", nothing shows.
    if (todos || proveedor) {
        const std::optional<int> filtro = todos ? std::nullopt : proveedor;
        const TConsulta consulta = ConsultaCuentasxPagar(filtro);
        QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), consulta.Sql, consulta.Parametros);
        while (q.next()) {
            QVariantMap renglon;
            const QSqlRecord r = q.record();
            // Lowering the names makes the lookups independent of how the query or the driver
            // spells them: both Columnas and the payment methods ask for names such as "saldo" in
            // lower case.
            for (int i = 0; i < r.count(); ++i)
                renglon.insert(r.fieldName(i).toLower(), q.value(i));
            renglones_.append(renglon);
        }
        // The debt is asked for with the same filter as the list, not added up from the rows, so
        // the two must keep receiving the same value.
        total = AdeudoCuentasxPagar(core::Conexion(core::CnnPrincipal), filtro);
    }
    // Taken once for the whole pass, so documents with the same due date are judged against the
    // same moment.
    const QDateTime ahora = QDateTime::currentDateTime();
    Grid->setRowCount(int(renglones_.size()));
    for (int fila = 0; fila < renglones_.size(); ++fila) {
        const QVariantMap& renglon = renglones_.at(fila);
        const std::optional<QColor> color =
            ColorDeCuentaxPagar(db::readDateTime(renglon.value(QStringLiteral("fechavencimiento"))), ahora);
        for (int c = 0; c < int(std::size(Columnas)); ++c) {
            // The table takes ownership of the cell in setItem and deletes the one it replaces, so
            // nothing is freed here.
            auto* celda = new QTableWidgetItem(TextoDeFinanzas(renglon.value(text::u8(Columnas[c].Campo)), Columnas[c].Formato));
            if (Columnas[c].Formato == TFormato::Dinero)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Without a colour the cell keeps the grid's normal background.
            if (color)
                celda->setBackground(*color);
            Grid->setItem(fila, c, celda);
        }
    }
    // No row is chosen for the user: a payment goes to the document clicked, and a chosen row would
    // hide its overdue colour.
    Grid->setCurrentCell(-1, -1);
    // The supplier's name is needed only when documents of several suppliers are mixed.
    Grid->setColumnHidden(ColumnaProveedor, !todos);
    lbltotal->setText(text::FormatMoney(total));
}

// Finds the document by the grid's current row, which holds only while the grid keeps the order of
// renglones_. Returns a copy, so the caller's data outlives the reload that clears the list. After
// a reload the current row is -1 and the result is empty until the user clicks a row.
std::optional<QVariantMap> TFrmCuentasxPagar::DocumentoElegido() const
{
    const int fila = Grid->currentRow();
    if (fila < 0 || fila >= renglones_.size())
        return std::nullopt;
    return renglones_.at(fila);
}

// True only for an explicit yes. It names the document, the supplier and the amount, so the user
// can check which row is about to be paid.
bool TFrmCuentasxPagar::Confirmar(const QVariantMap& documento, double cantidad) const
{
    return ui::MessageDlg(text::u8("¿Realizar pago del documento: ") + documento.value(QStringLiteral("documento")).toString()
                              + text::u8(" del proveedor: ") + documento.value(QStringLiteral("nomproveedor")).toString()
                              + text::u8(" por la cantidad de: ") + text::FormatMoney(cantidad) + u'?',
                          ui::MessageKind::Confirmation, ui::Buttons::YesNo)
           == ui::DialogResult::Yes;
}

// Pays part of the selected document with the typed amount and date. Without a selected document
// it returns silently.
void TFrmCuentasxPagar::Abonar()
{
    const std::optional<QVariantMap> documento = DocumentoElegido();
    if (!documento)
        return;
    const double cantidad = text::StrToFloat(TxtCantidad->text());
    // Compares with the balance read at the last reload. An amount equal to it is accepted: for a
    // balance of 500, 500 passes and 500.01 gets the message.
    if (documento->value(QStringLiteral("saldo")).toDouble() < cantidad) {
        ui::MessageDlg(text::u8(MensajeCantidadMayorAlSaldo), ui::MessageKind::Information, ui::Buttons::Ok);
        // The amount stays in the box so that the user can correct it.
        return;
    }
    if (!Confirmar(*documento, cantidad))
        return;
    // The braces carry the document's id, the payment date and the supplier's name. The number
    // returned identifies the new payment and is what the receipt is printed from.
    const qint64 pago = GuardadoCuentasxPagar::Abonar(
        {documento->value(QStringLiteral("id")).toLongLong(), Fecha->dateTime(), documento->value(QStringLiteral("nomproveedor")).toString()},
        cantidad);
    // Reached only once the payment has been saved. The list is reloaded before the receipt
    // appears, so the new balance is already behind it.
    TxtCantidad->clear();
    Releer();
    TImpresionCuentasxPagar::MostrarComprobante(pago);
}

// Settles the selected document. The balance is used only in the question; the save receives no
// amount, and whatever is typed in the amount box is neither read nor cleared.
void TFrmCuentasxPagar::PagarTotalmente()
{
    const std::optional<QVariantMap> documento = DocumentoElegido();
    if (!documento)
        return;
    if (!Confirmar(*documento, documento->value(QStringLiteral("saldo")).toDouble()))
        return;
    const qint64 pago = GuardadoCuentasxPagar::PagarTotalmente(
        {documento->value(QStringLiteral("id")).toLongLong(), Fecha->dateTime(), documento->value(QStringLiteral("nomproveedor")).toString()});
    Releer();
    TImpresionCuentasxPagar::MostrarComprobante(pago);
}
