/*
 * Shows stored purchases in an upper grid and the lines of the current one in a lower grid, for
 * two uses: showing a voucher again or handing the lines to a calling widget. Reimprimir and
 * CargarPara set Padre, which decides the button shown, then list and run the dialog modally.
 * Every filter change goes through Listar, which keeps the filter for the next opening, refills
 * the upper grid and ends in CompraCambiada to refill the lower one. CompraActual turns the
 * selected row into a purchase number through IdsDeCompras, which must stay parallel to the grid.
 */
#include "backoffice/purchases/ReimpresionCompras.h"

#include "backoffice/purchases/ComprobanteCompra.h"
#include "core/PeriodosDeHistorial.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/EntornoProductos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

using namespace zant;
using namespace zant::backoffice;

TFrmReimpresionCompras* FrmReimpresionCompras = nullptr;

namespace {

// Appends one row, a cell for each text; aLaDerecha holds the column indexes to align right. The
// grid takes ownership of the cells.
void LlenarFila(QTableWidget* grid, const QStringList& textos, const QList<int>& aLaDerecha)
{
    const int fila = grid->rowCount();
    grid->insertRow(fila);
    for (int c = 0; c < textos.size(); ++c) {
        auto* celda = new QTableWidgetItem(textos[c]);
        if (aLaDerecha.contains(c))
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(fila, c, celda);
    }
}

} // namespace

TFrmReimpresionCompras::TFrmReimpresionCompras(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReimpresionCompras"));
    setWindowTitle(text::u8("Reimpresión Compras"));
    resize(1080, 620);

    Edit1 = ui::lineEdit(this, QStringLiteral("Edit1"), 160);
    CmbProveedor = ui::comboBox(this, QStringLiteral("CmbProveedor"));
    CmbProveedor->setMinimumWidth(220);
    CmbDias = core::ListaDePeriodos(this, QStringLiteral("CmbDias"), false);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(ui::label(this, QStringLiteral("Documento:")));
    filtros->addWidget(Edit1);
    filtros->addSpacing(12);
    filtros->addWidget(ui::label(this, QStringLiteral("Proveedor:")));
    filtros->addWidget(CmbProveedor);
    filtros->addSpacing(12);
    filtros->addWidget(ui::label(this, QStringLiteral("Mostrar:")));
    filtros->addWidget(CmbDias);
    filtros->addStretch(1);

    DBGrid1 = ui::listGrid(this, QStringLiteral("DBGrid1"),
                           {QStringLiteral("Consecutivo"), QStringLiteral("Total"), QStringLiteral("Fecha"),
                            QStringLiteral("Nombre"), QStringLiteral("Serie"), QStringLiteral("Documento"),
                            QStringLiteral("UUID")});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Six widths for seven columns: the last one, UUID, stretches over the space left.
    const int anchos1[] = {100, 100, 140, 220, 60, 110};
    for (int c = 0; c < int(std::size(anchos1)); ++c)
        DBGrid1->setColumnWidth(c, anchos1[c]);
    DBGrid2 = ui::listGrid(this, QStringLiteral("DBGrid2"),
                           {text::u8("Código"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"), QStringLiteral("Costo"),
                            QStringLiteral("Subtotal")});
    DBGrid2->horizontalHeader()->setStretchLastSection(false);
    const int anchos2[] = {80, 360, 90, 110, 110};
    for (int c = 0; c < int(std::size(anchos2)); ++c)
        DBGrid2->setColumnWidth(c, anchos2[c]);
    auto* listas = new QSplitter(Qt::Vertical, this);
    listas->setObjectName(QStringLiteral("Splitter1"));
    listas->addWidget(DBGrid1);
    listas->addWidget(DBGrid2);
    listas->setChildrenCollapsible(false);
    listas->setSizes({320, 200});

    BtnReimprimir = ui::nonDefaultButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("&Reimprimir"));
    BtnCargar = ui::nonDefaultButton(this, QStringLiteral("BtnCargar"), QStringLiteral("&Cargar"));
    BtnCargar->hide();
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(BtnReimprimir);
    pie->addWidget(BtnCargar);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(filtros);
    capa->addWidget(listas, 1);
    capa->addLayout(pie);

    CmbProveedor->addItem(QStringLiteral("Todos"));
    IndiceProveedores << 0;
    QSqlQuery proveedores = db::exec(products::ConexionPrincipal(),
                                     QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Nombre"));
    while (proveedores.next()) {
        CmbProveedor->addItem(proveedores.value(1).toString());
        IndiceProveedores << proveedores.value(0).toInt();
    }
    CmbProveedor->setCurrentIndex(0);
    CmbDias->setCurrentIndex(0);

    // With nothing selected the index is -1, and value falls back to 0, which means any supplier.
    const auto proveedor = [this] { return IndiceProveedores.value(CmbProveedor->currentIndex(), 0); };
    // Enter on an empty box does nothing, because emptying it has already listed through
    // textChanged.
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, [this, proveedor] {
                if (!Edit1->text().isEmpty())
                    Listar(TFiltroDeCompras::DelDocumento(Edit1->text(), proveedor()));
            }));
    // Typing does not query at each key; only the change to an empty text lists again, and Enter
    // applies a typed document.
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, [this, proveedor](const QString& texto) {
                if (texto.isEmpty())
                    Listar(TFiltroDeCompras::DelDocumento(QString(), proveedor()));
            }));
    // The activated signal comes from the user's choice only, so setting the index from code does
    // not run a query.
    connect(CmbProveedor, &QComboBox::activated, this, ui::guarded(this, [this, proveedor] {
                Listar(TFiltroDeCompras::DelDocumento(Edit1->text(), proveedor()));
            }));
    connect(CmbDias, &QComboBox::activated, this,
            ui::guarded(this, [this] { Listar(TFiltroDeCompras::DelPeriodo(core::DiasDelPeriodo(CmbDias))); }));
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmReimpresionCompras::CompraCambiada));
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresionCompras::BtnReimprimirClick));
    connect(BtnCargar, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresionCompras::BtnCargarClick));
}

// Padre is cleared before the dialog is shown because showEvent chooses the button from it.
void TFrmReimpresionCompras::Reimprimir()
{
    Padre = nullptr;
    cargada_.reset();
    Listar(filtro_);
    ui::showModal(this);
}

// The result starts empty and only BtnCargarClick fills it, so closing the dialog in another way
// returns none. A purchase without lines returns an empty list instead, which callers can tell
// apart.
std::optional<QList<TLineaDeCompraListada>> TFrmReimpresionCompras::CargarPara(QWidget* padre)
{
    Padre = padre;
    cargada_.reset();
    Listar(filtro_);
    ui::showModal(this);
    Padre = nullptr;
    // Moves the lines out and leaves cargada_ empty, so they are not kept until the next opening.
    return std::exchange(cargada_, std::nullopt);
}

void TFrmReimpresionCompras::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    BtnReimprimir->setVisible(!Padre);
    BtnCargar->setVisible(!Padre.isNull());
    DBGrid1->setFocus();
}

// Reimprimir and CargarPara pass filtro_ itself, so the assignment then changes nothing and the
// query runs under the last filter, with the period counted from the present moment.
void TFrmReimpresionCompras::Listar(const TFiltroDeCompras& filtro)
{
    filtro_ = filtro;
    const QList<TCompraListada> compras =
        ComprasParaReimprimir(products::ConexionPrincipal(), filtro, QDateTime::currentDateTime());
    {
        // Without the block, emptying the grid and selecting a row would fire currentCellChanged
        // and run CompraCambiada while the rows and IdsDeCompras do not match yet.
        const QSignalBlocker quieto(DBGrid1);
        DBGrid1->setRowCount(0);
        IdsDeCompras.clear();
        for (const TCompraListada& c : compras) {
            LlenarFila(DBGrid1,
                       {QString::number(c.Id), text::FormatMoney(c.Total),
                        text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), c.Fecha), c.Proveedor, c.Serie,
                        c.Documento, c.UUID},
                       {0, 1});
            // Added in the same pass as the row, so that row n of the grid is IdsDeCompras[n].
            IdsDeCompras << c.Id;
        }
        if (DBGrid1->rowCount() > 0)
            DBGrid1->setCurrentCell(0, 0);
    }
    // Called by hand because the signal was blocked; it also empties the lower grid when the
    // filter finds no purchase.
    CompraCambiada();
}

// Returns 0 for no purchase. With three purchases listed, row 1 gives the second number, while -1,
// the row of a grid without a selection, gives 0.
int TFrmReimpresionCompras::CompraActual() const
{
    const int fila = DBGrid1->currentRow();
    return fila >= 0 && fila < IdsDeCompras.size() ? IdsDeCompras[fila] : 0;
}

void TFrmReimpresionCompras::CompraCambiada()
{
    // Emptied before the check, so the lines of the previous purchase do not remain when none is
    // selected.
    DBGrid2->setRowCount(0);
    const int compra = CompraActual();
    if (compra == 0)
        return;
    for (const TLineaDeCompraListada& l : LineasDeCompraListada(products::ConexionPrincipal(), compra))
        LlenarFila(DBGrid2,
                   {QString::number(l.Codigo), l.Nombre, text::FloatToStr(l.Cantidad), text::FormatMoney(l.Costo),
                    text::FormatMoney(l.Subtotal)},
                   {0, 2, 3, 4});
}

void TFrmReimpresionCompras::BtnReimprimirClick()
{
    // The number is taken before the dialog closes, and the voucher is shown after accept has
    // ended it.
    const int compra = CompraActual();
    if (compra == 0)
        return;
    accept();
    TComprobanteCompra::Mostrar(compra);
}

void TFrmReimpresionCompras::BtnCargarClick()
{
    const int compra = CompraActual();
    // Padre is a QPointer, so it turns null by itself if the calling widget is destroyed while the
    // dialog is open; nothing is loaded then.
    if (compra == 0 || !Padre)
        return;
    // Read again from the database, since the cells of DBGrid2 hold only formatted text. Stored
    // before accept, which lets CargarPara go on and return it.
    cargada_ = LineasDeCompraListada(products::ConexionPrincipal(), compra);
    accept();
}
