/*
 * Shows the products in a grid edited row by row, with a code box and a name box below it that
 * narrow the list. Each list, whether full, searched or ordered by a title, is loaded through
 * abrir into the same query, so a new one replaces the last. The two boxes exclude each other, and
 * a click on a title empties both. An edited row is stored on Enter, and also before a reorder or
 * the warehouse stock window. Closing the window records the goods value.
 */
#include "products/QuickProd.h"

#include "core/Escritorio.h"
#include "core/Mercancias.h"
#include "core/ZANT_Configuracion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/CatalogoRapido.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/GuardadoProducto.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmQuickPRod::TFrmQuickPRod(QWidget* parent)
    : QWidget(parent)
    , ADOQuery1(ConexionPrincipal())
    , enlace_(ADOQuery1)
{
    setObjectName(QStringLiteral("FrmQuickPRod"));
    setWindowTitle(QStringLiteral("Catálogo Rápido de Productos"));
    setMinimumSize(900, 500);
    resize(1200, 640);

    auto* raiz = new QVBoxLayout(this);
    // This bar stands in for the title bar and starts hidden; mostrarBarra shows it while the
    // parent window is maximized.
    cbar = new QWidget(this);
    cbar->setObjectName(QStringLiteral("cbar"));
    auto* barra = new QHBoxLayout(cbar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(new QLabel(QStringLiteral("Catálogo Rápido de Productos"), cbar), 1);
    Image7 = ui::toolButton(cbar, QStringLiteral("Image7"), QString());
    Image7->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    Image7->setToolTip(QStringLiteral("Restaurar"));
    Image6 = ui::toolButton(cbar, QStringLiteral("Image6"), QString());
    Image6->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Image6->setToolTip(QStringLiteral("Cerrar"));
    barra->addWidget(Image7);
    barra->addWidget(Image6);
    cbar->hide();
    raiz->addWidget(cbar);

    DBGrid1 = ui::tableView(this, QStringLiteral("DBGrid1"), 20);
    raiz->addWidget(DBGrid1, 1);

    auto* abajo = new QHBoxLayout;
    Edit1 = ui::lineEdit(this, QStringLiteral("Edit1"), 160);
    Edit2 = ui::lineEdit(this, QStringLiteral("Edit2"), 320);
    BitBtn1 = ui::pushButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Existencia en Almacenes"));
    abajo->addWidget(new QLabel(QStringLiteral("Código:"), this));
    abajo->addWidget(Edit1);
    abajo->addSpacing(12);
    abajo->addWidget(new QLabel(QStringLiteral("Producto:"), this));
    abajo->addWidget(Edit2, 1);
    abajo->addStretch(1);
    abajo->addWidget(BitBtn1);
    raiz->addLayout(abajo);
    ResaltarAlEnfocar(Edit1);
    ResaltarAlEnfocar(Edit2);

    // Set once, before the first load: abrir replaces only the SQL and the parameters.
    ADOQuery1.setUpdateTable(QStringLiteral("tbl_app_productos"), {QStringLiteral("Id")});
    posteo_ = std::make_unique<TPosteoProducto>(ADOQuery1);
    abrir(ListaRapida());

    // The three lists are filled in one pass so that field and title share an index, which is also
    // the grid column used below.
    QStringList campos, titulos, soloLectura;
    for (const TColumnaRapida& c : ColumnasRapidas()) {
        campos << QString::fromLatin1(c.Campo);
        titulos << QString::fromUtf8(c.Titulo);
        if (c.SoloLectura)
            soloLectura << QString::fromLatin1(c.Campo);
    }
    enlace_.bindEditableGrid(DBGrid1, campos, titulos, soloLectura);
    for (int i = 0; i < ColumnasRapidas().size(); ++i) {
        // A width of 0 skips the call and leaves the column as the grid has it.
        if (const int ancho = ColumnasRapidas()[i].Ancho)
            DBGrid1->setColumnWidth(i, ancho);
        // Columns 2 to 7, and 10 below, take the numeric editor. These are positions in
        // ColumnasRapidas, so reordering that table means changing them too. The grid is made the
        // delegate's parent because the view does not take ownership of it.
        if (i >= 2 && i <= 7)
            DBGrid1->setItemDelegateForColumn(i, new TDelegadoNumerico(false, DBGrid1));
    }
    DBGrid1->setItemDelegateForColumn(10, new TDelegadoNumerico(false, DBGrid1));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    EnterGuardaRenglon(DBGrid1, [this] { ui::guard(this, [this] { GuardarYBajar(); }); });

    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guarded(this, &TFrmQuickPRod::DBGrid1TitleClick));
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmQuickPRod::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmQuickPRod::Edit2Change));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmQuickPRod::BitBtn1Click));
    // Inside a parent, that window is the one to close; without one the widget closes itself.
    connect(Image6, &QToolButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->close(); });
    connect(Image7, &QToolButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->showNormal();
    });

    core::MdiChildCreado(this);
}

TFrmQuickPRod::~TFrmQuickPRod()
{
    core::MdiChildDestruido(this);
}

// The old parameters are cleared because the statements do not share one set, and a leftover name
// would not belong to the new SQL.
void TFrmQuickPRod::abrir(const TSentencia& sentencia)
{
    ADOQuery1.close();
    ADOQuery1.setSql(sentencia.Sql);
    ADOQuery1.clearParams();
    for (auto it = sentencia.Parametros.cbegin(); it != sentencia.Parametros.cend(); ++it)
        ADOQuery1.setParam(it.key(), it.value());
    ADOQuery1.open();
}

// The code goes before the name. The extra codes are tried only when the first search finds no
// record, so a code present in both places shows just the first result. With both boxes empty the
// full list returns.
void TFrmQuickPRod::Buscar()
{
    const QString codigo = Edit1->text();
    if (!codigo.isEmpty()) {
        abrir(ListaRapidaPorCodigo(codigo));
        if (ADOQuery1.recordCount() == 0)
            abrir(ListaRapidaPorCodigoExtra(codigo));
    } else if (!Edit2->text().isEmpty()) {
        abrir(ListaRapidaPorNombre(Edit2->text()));
    } else {
        abrir(ListaRapida());
    }
    DBGrid1->viewport()->update();
}

// Runs at each change of the text. The blocker matters: without it, clearing Edit2 would run
// Edit2Change, which would find Edit1 filled and erase what was just typed.
void TFrmQuickPRod::Edit1Change()
{
    if (limpiando_)
        return;
    if (!Edit2->text().isEmpty()) {
        const QSignalBlocker bloqueo(Edit2);
        Edit2->clear();
    }
    Buscar();
}

void TFrmQuickPRod::Edit2Change()
{
    if (limpiando_)
        return;
    if (!Edit1->text().isEmpty()) {
        const QSignalBlocker bloqueo(Edit1);
        Edit1->clear();
    }
    Buscar();
}

// The row being edited is stored first, since abrir closes the query. While limpiando_ is true
// both change handlers return at once; otherwise clearing a box holding "12" would load the full
// list just before the ordered one.
void TFrmQuickPRod::DBGrid1TitleClick(int columna)
{
    if (ADOQuery1.isEditing())
        GuardarRenglonDeProducto(ADOQuery1);
    // A title orders the whole list: the search boxes no longer apply.
    limpiando_ = true;
    Edit1->clear();
    Edit2->clear();
    limpiando_ = false;
    abrir(ListaRapidaOrdenada(columna));
}

// If the save throws, next() is not reached and the cursor stays on the same row.
void TFrmQuickPRod::GuardarYBajar()
{
    GuardarRenglonDeProducto(ADOQuery1);
    ADOQuery1.next();
}

// Does nothing without a current row or while the stock window does not exist. A pending edit is
// stored before that window opens and before refresh() rereads the list.
void TFrmQuickPRod::BitBtn1Click()
{
    if (ADOQuery1.currentRow() < 0 || !FrmExistenciasAlmacenes)
        return;
    if (ADOQuery1.isEditing())
        GuardarRenglonDeProducto(ADOQuery1);
    FrmExistenciasAlmacenes->Abrir(static_cast<int>(ADOQuery1.fieldByName(QStringLiteral("Id")).asInteger()), true);
    ADOQuery1.refresh();
}

void TFrmQuickPRod::mostrarBarra()
{
    cbar->setVisible(parentWidget() && parentWidget()->isMaximized());
}

// Maximizing or restoring the parent also resizes this widget, so the bar is checked again here as
// well as on a state change.
void TFrmQuickPRod::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    mostrarBarra();
}

void TFrmQuickPRod::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::WindowStateChange)
        mostrarBarra();
}

void TFrmQuickPRod::closeEvent(QCloseEvent* evento)
{
    // The day's goods value is recorded with the corrected stock; a failure does not keep the
    // window open.
    ui::guard(this, [] { core::SaveMercancias(); });
    QWidget::closeEvent(evento);
}
