/*
 * Shows two linked lists, the quotations above and the comments of the current one below.
 * CargarCotizaciones fills the upper list and ends in CotizacionActual, which sets the status box
 * and loads the comments; moving to another row enters at that same point. Each row keeps its
 * database id in the UserRole data of its first cell, and the handlers read it from there before
 * they write through GuardadoSeguimientoCot. Filling a list fires the same signals as the user's
 * own actions, so the loaders mute the grid they fill.
 */
#include "customers/SeguimientoCot.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "customers/GuardadoSeguimientoCot.h"
#include "customers/ListasDeClientes.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

namespace {

// The pattern is in Delphi notation, where nn is the minutes and mm the month: 5 March 2024 at
// 14:07:09 gives 05/03/2024 14:07:09.
QString fecha(const QVariant& valor)
{
    return text::FormatDateTime(text::u8("dd/mm/yyyy hh:nn:ss"), db::readDateTime(valor));
}

// Qt makes a new item editable by default, so the flag is taken away unless asked for. Only the
// comment text asks for it, which keeps date and user fixed while the grid's edit triggers are on.
// The table owns the item once setItem receives it.
QTableWidgetItem* celda(const QString& texto, bool editable = false)
{
    auto* item = new QTableWidgetItem(texto);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TFrmSeguimientoCot::TFrmSeguimientoCot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSeguimientoCot"));
    setWindowTitle(QStringLiteral("Seguimiento de Cotizaciones"));

    CmbVendedores = ui::comboBox(this, QStringLiteral("CmbVendedores"));
    CmbVendedores->setMinimumWidth(260);
    BtnTodos = ui::pushButton(this, QStringLiteral("BtnTodos"), QStringLiteral("Todos"));
    GdCotizaciones = ui::listGrid(this, QStringLiteral("GdCotizaciones"),
                             {QStringLiteral("Status"), text::u8("Cotización"), QStringLiteral("Fecha"),
                              QStringLiteral("Vendedor"), QStringLiteral("Cliente")});
    auto* abajo = new QWidget(this);
    CmbStatus = ui::comboBox(abajo, QStringLiteral("CmbStatus"));
    for (const char* status : StatusDeCotizacion)
        CmbStatus->addItem(text::u8(status));
    // Adding the first entry to an empty combo box selects it. Going back to -1 leaves the box
    // blank until a quotation supplies its status.
    CmbStatus->setCurrentIndex(-1);
    GdComentarios = ui::listGrid(abajo, QStringLiteral("GdComentarios"),
                            {QStringLiteral("Fecha"), QStringLiteral("Usuario"), QStringLiteral("Comentario")});
    GdComentarios->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
    BtnBorrarComentario = ui::pushButton(abajo, QStringLiteral("BtnBorrarComentario"), text::u8("Borrar Comentario"));
    BtnAgregarComentario = ui::pushButton(abajo, QStringLiteral("BtnAgregarComentario"), text::u8("Agregar Comentario"));
    TxtComentario = ui::lineEdit(abajo, QStringLiteral("TxtComentario"));
    TxtComentario->setMaxLength(255);
    // Lets eventFilter see the Enter key before the line edit does.
    TxtComentario->installEventFilter(this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(ui::label(this, QStringLiteral("Por Vendedor:")));
    filtro->addWidget(CmbVendedores);
    filtro->addWidget(BtnTodos);
    filtro->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(ui::label(abajo, QStringLiteral("Status:")));
    status->addWidget(CmbStatus);
    status->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnBorrarComentario);
    botones->addWidget(BtnAgregarComentario);
    botones->addWidget(TxtComentario);
    botones->addStretch();
    auto* columnaAbajo = new QVBoxLayout(abajo);
    columnaAbajo->setContentsMargins(0, 0, 0, 0);
    columnaAbajo->addLayout(status);
    columnaAbajo->addWidget(GdComentarios, 1);
    columnaAbajo->addLayout(botones);
    auto* division = ui::named<QSplitter>(this, QStringLiteral("Splitter1"));
    division->setOrientation(Qt::Vertical);
    division->addWidget(GdCotizaciones);
    division->addWidget(abajo);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(filtro);
    columna->addWidget(division, 1);

    GdCotizaciones->setColumnWidth(0, 100);
    GdCotizaciones->setColumnWidth(1, 280);
    GdCotizaciones->setColumnWidth(2, 150);
    GdCotizaciones->setColumnWidth(3, 200);
    GdComentarios->setColumnWidth(0, 150);
    GdComentarios->setColumnWidth(1, 160);

    // Both combo boxes use activated, which Qt emits for a choice of the user and not for
    // setCurrentIndex. Showing the status of another quotation therefore does not write it back,
    // while choosing the same salesperson again reloads the list.
    connect(CmbVendedores, &QComboBox::activated, this, ui::guarded(this, &TFrmSeguimientoCot::CmbVendedoresChange));
    connect(BtnTodos, &QPushButton::clicked, this, ui::guarded(this, [this] { CargarCotizaciones(std::nullopt); }));
    connect(GdCotizaciones, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, [this] { CotizacionActual(); }));
    connect(CmbStatus, &QComboBox::activated, this, ui::guarded(this, &TFrmSeguimientoCot::CmbStatusChange));
    connect(BtnAgregarComentario, &QPushButton::clicked, this,
            ui::guarded(this, &TFrmSeguimientoCot::BtnAgregarComentarioClick));
    connect(BtnBorrarComentario, &QPushButton::clicked, this,
            ui::guarded(this, &TFrmSeguimientoCot::BtnBorrarComentarioClick));
    // cellChanged also fires when code sets an item or its data, not only after the user's edit.
    // CargarComentarios has to block the grid's signals for that reason; otherwise each loaded
    // comment would be saved again.
    connect(GdComentarios, &QTableWidget::cellChanged, this, [this](int fila, int columna) {
        ui::guard(this, [&] { ComentarioEditado(fila, columna); });
    });

    // Fills the box and IndiceVendedores together; CmbVendedoresChange relies on both having the
    // same order.
    customers::LlenarVendedores(CmbVendedores, IndiceVendedores);
    CargarCotizaciones(std::nullopt);
    // Applies the user's rights once at construction; the callback on the next line applies them
    // again when the screen is activated.
    FormActivate();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::MdiChildCreado(this);
}

TFrmSeguimientoCot::~TFrmSeguimientoCot()
{
    core::MdiChildDestruido(this);
}

void TFrmSeguimientoCot::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The comment box takes what the two buttons and 200 pixels for the rest leave free, but never
    // less than 200. With buttons of 150 and 130, a width of 960 gives 480, while a width of 600
    // would give 120 and so gets 200.
    TxtComentario->setFixedWidth(std::max(200, width() - 200 - BtnAgregarComentario->width()
                                                    - BtnBorrarComentario->width()));
}

void TFrmSeguimientoCot::FormActivate()
{
    CmbStatus->setEnabled(core::Activado(core::ModCambiarStatusDeCotizacion));
    const bool modificar = core::Activado(core::ModModificarComentariosDeCotizacion);
    // The grid's triggers decide whether an edit can start at all. NoEditTriggers locks even the
    // comment cells, which carry the editable flag.
    GdComentarios->setEditTriggers(modificar ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                   | QAbstractItemView::AnyKeyPressed
                                             : QAbstractItemView::NoEditTriggers);
    BtnBorrarComentario->setEnabled(core::Activado(core::ModBorrarComentarioDeCotizacion));
    BtnAgregarComentario->setEnabled(core::Activado(core::ModAgregarComentarioDeCotizacion));
}

void TFrmSeguimientoCot::CargarCotizaciones(std::optional<int> vendedor)
{
    // The left joins keep a quotation whose salesperson or customer has no matching row; that cell
    // is then empty. The columns are read by position below, so value(1), S.Tipo, is what fills
    // the Status column. A change in the order of this SELECT must be followed there.
    QString sql = text::u8("SELECT S.Id, S.Tipo, S.Nombre, S.Fecha, V.Nombre AS NomVendedor, C.Nombre AS NomCliente "
                    "FROM tbl_app_saldoscotizaciones S LEFT JOIN tbl_app_vendedores V ON V.Id = S.Vendedor "
                    "LEFT JOIN tbl_app_clientes C ON C.Id = S.Cliente");
    QVariantMap parametros;
    if (vendedor) {
        sql += text::u8(" WHERE S.Vendedor = :v");
        parametros.insert(text::u8("v"), *vendedor);
    }
    // The id settles the order of quotations that share a name.
    sql += text::u8(" ORDER BY S.Nombre, S.Id");
    // Runs before the grid is emptied and cargando_ is set, so an exception here leaves the
    // previous list in place and the flag false.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    {
        // The flag makes CotizacionActual return at once and the blocker silences
        // currentCellChanged while rows come and go. Without them the comments could be queried in
        // the middle of the fill, for a row whose id is not set yet.
        cargando_ = true;
        const QSignalBlocker quieto(GdCotizaciones);
        GdCotizaciones->setRowCount(0);
        while (q.next()) {
            const int fila = GdCotizaciones->rowCount();
            GdCotizaciones->insertRow(fila);
            GdCotizaciones->setItem(fila, 0, celda(q.value(1).toString()));
            GdCotizaciones->setItem(fila, 1, celda(q.value(2).toString()));
            GdCotizaciones->setItem(fila, 2, celda(fecha(q.value(3))));
            GdCotizaciones->setItem(fila, 3, celda(q.value(4).toString()));
            GdCotizaciones->setItem(fila, 4, celda(q.value(5).toString()));
            GdCotizaciones->item(fila, 0)->setData(Qt::UserRole, q.value(0).toInt());
        }
        // Selects the first row silently. CotizacionActual then runs once, after the block, and
        // also for an empty result, where it clears the comments.
        if (GdCotizaciones->rowCount() > 0)
            GdCotizaciones->setCurrentCell(0, 0);
        cargando_ = false;
    }
    CotizacionActual();
}

void TFrmSeguimientoCot::CmbVendedoresChange()
{
    // The position in the box is the index into IndiceVendedores. The check covers -1, no choice,
    // and an entry without an id in the list.
    const int i = CmbVendedores->currentIndex();
    if (i >= 0 && i < IndiceVendedores.size())
        CargarCotizaciones(IndiceVendedores.at(i));
}

int TFrmSeguimientoCot::IdCotizacion() const
{
    // The current row is -1 when the list is empty. The callers take the resulting 0 as "no
    // quotation" and do nothing, or show no comments.
    const int fila = GdCotizaciones->currentRow();
    if (fila < 0 || !GdCotizaciones->item(fila, 0))
        return 0;
    return GdCotizaciones->item(fila, 0)->data(Qt::UserRole).toInt();
}

int TFrmSeguimientoCot::IdComentario() const
{
    const int fila = GdComentarios->currentRow();
    if (fila < 0 || !GdComentarios->item(fila, 0))
        return 0;
    return GdComentarios->item(fila, 0)->data(Qt::UserRole).toInt();
}

void TFrmSeguimientoCot::CotizacionActual()
{
    if (cargando_)
        return;
    const int fila = GdCotizaciones->currentRow();
    if (fila >= 0 && GdCotizaciones->item(fila, 0)) {
        // MatchFixedString compares the whole text without regard to case, so a status stored in
        // other capitals still finds its entry.
        const int i = CmbStatus->findText(GdCotizaciones->item(fila, 0)->text(), Qt::MatchFixedString);
        if (i >= 0) {
            const QSignalBlocker quieto(CmbStatus);
            CmbStatus->setCurrentIndex(i);
        }
    }
    CargarComentarios();
}

void TFrmSeguimientoCot::CargarComentarios()
{
    // Stops cellChanged for the whole load, up to the return of the method. The rows still appear,
    // because the view follows its model and not the signals of the widget.
    const QSignalBlocker quieto(GdComentarios);
    // Emptied before the id is checked, so that having no quotation leaves no comments of the
    // previous one on screen.
    GdComentarios->setRowCount(0);
    const int cotizacion = IdCotizacion();
    if (cotizacion == 0)
        return;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           text::u8("SELECT K.Id, K.Fecha, U.Nombre AS Nomusuario, K.Comentario FROM tbl_app_ComentariosCot K "
                             "LEFT JOIN tbl_app_usuarios U ON U.Id = K.Usuario WHERE K.Cotizacion = :c "
                             "ORDER BY K.Fecha DESC, K.Id DESC"),
                           {{text::u8("c"), cotizacion}});
    while (q.next()) {
        const int fila = GdComentarios->rowCount();
        GdComentarios->insertRow(fila);
        GdComentarios->setItem(fila, 0, celda(fecha(q.value(1))));
        GdComentarios->setItem(fila, 1, celda(q.value(2).toString()));
        GdComentarios->setItem(fila, 2, celda(q.value(3).toString(), true));
        GdComentarios->item(fila, 0)->setData(Qt::UserRole, q.value(0).toInt());
    }
}

void TFrmSeguimientoCot::CmbStatusChange()
{
    const int cotizacion = IdCotizacion();
    if (cotizacion == 0 || !CmbStatus->isEnabled())
        return;
    const QString status = CmbStatus->currentText();
    // The write comes first: if it throws, the list keeps the old status. setText leaves the
    // UserRole id of that same cell untouched.
    GuardadoSeguimientoCot::CambiarStatus(cotizacion, status);
    GdCotizaciones->item(GdCotizaciones->currentRow(), 0)->setText(status);
}

void TFrmSeguimientoCot::BtnAgregarComentarioClick()
{
    const int cotizacion = IdCotizacion();
    // Enter in the text box calls this method directly, so a disabled button alone would not stop
    // a user without the right to add comments.
    if (cotizacion == 0 || !BtnAgregarComentario->isEnabled())
        return;
    GuardadoSeguimientoCot::AgregarComentario(cotizacion, TxtComentario->text(), core::Sesion().ConfUsuario);
    CargarComentarios();
    // Cleared last, so a failed save leaves the typed text there to try again.
    TxtComentario->clear();
}

void TFrmSeguimientoCot::BtnBorrarComentarioClick()
{
    const int comentario = IdComentario();
    if (comentario == 0)
        return;
    if (ui::MessageDlg(text::u8("Estas seguro de querer boirrar el comentario seleccionado?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // The comment is removed by its id and the list read again, so the grid shows what the
    // database now holds.
    GuardadoSeguimientoCot::BorrarComentario(comentario);
    CargarComentarios();
}

void TFrmSeguimientoCot::ComentarioEditado(int fila, int columna)
{
    // Column 2 is the comment text, the only editable one. The id to update comes from column 0 of
    // the edited row, which need not be the current row.
    if (columna != 2 || !GdComentarios->item(fila, 0))
        return;
    GuardadoSeguimientoCot::ModificarComentario(GdComentarios->item(fila, 0)->data(Qt::UserRole).toInt(),
                                                GdComentarios->item(fila, 2)->text());
}

bool TFrmSeguimientoCot::eventFilter(QObject* objeto, QEvent* evento)
{
    // Key_Return is the main key and Key_Enter the one of the keypad; both add the comment.
    // Returning true ends the event here, and everything else goes on to the base class.
    if (objeto == TxtComentario && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { BtnAgregarComentarioClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
