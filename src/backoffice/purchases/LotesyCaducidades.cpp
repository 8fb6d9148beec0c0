/*
 * Runs a modal dialog that collects rows of lot and expiry date for one product and returns them
 * as a vector. Capturar resets the grid, shows the product and blocks until the dialog is
 * accepted; Agregar appends a row each time, and Guardar accepts once Lotes finds a row. The grid
 * itself is the only store: its last row is the empty one waiting for input, a rule that
 * IniciaGrid, Agregar and Lotes share and that must change in the three together.
 */
#include "backoffice/purchases/LotesyCaducidades.h"

#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmLotesyCaducidades* FrmLotesyCaducidades = nullptr;

namespace {
constexpr char MensajeSinLotes[] = "No puedes cerrar la ventana hasta que captures los lotes y caducidades, gracias!";
// ColCaducidad shows the date as text for the user; ColFecha is hidden and carries the real date
// that Lotes reads back.
constexpr int ColLote = 1, ColCaducidad = 2, ColFecha = 3;
} // namespace

// The window hints leave a title bar without a close button, in step with reject, which refuses to
// close.
TFrmLotesyCaducidades::TFrmLotesyCaducidades(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmLotesyCaducidades"));
    setWindowTitle(QStringLiteral("Captura de Lotes y Caducidades"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(ui::label(this, text::u8("El siguiente producto requiere de la captura de lotes y caducidades:")));
    auto* datos = new QGridLayout;
    TxtId = ui::label(this, QStringLiteral("Id"), QStringLiteral("TxtId"));
    TxtProducto = ui::label(this, QStringLiteral("Producto"), QStringLiteral("TxtProducto"));
    TxtCodBarras = ui::label(this, text::u8("Código de Barras"), QStringLiteral("TxtCodBarras"));
    for (QLabel* l : {TxtId, TxtProducto, TxtCodBarras}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    datos->addWidget(TxtId, 0, 0);
    datos->addWidget(TxtProducto, 0, 1);
    datos->addWidget(TxtCodBarras, 1, 1);
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);

    auto* captura = new QHBoxLayout;
    TxtLote = ui::lineEdit(this, QStringLiteral("TxtLote"), 160);
    CmbFecha = ui::dateEdit(this, QStringLiteral("CmbFecha"));
    CmbFecha->setDate(QDate::currentDate());
    BtnAgregar = ui::nonDefaultButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    captura->addWidget(ui::label(this, QStringLiteral("Lote:")));
    captura->addWidget(TxtLote);
    captura->addWidget(ui::label(this, QStringLiteral("Caducidad")));
    captura->addWidget(CmbFecha);
    captura->addWidget(BtnAgregar);
    captura->addStretch(1);
    raiz->addLayout(captura);

    Grid = ui::listGrid(this, QStringLiteral("Grid"), {QString(), QStringLiteral("Lote"), QStringLiteral("Caducidad"), QString()});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(0, 10);
    Grid->setColumnWidth(ColLote, 100);
    Grid->setColumnWidth(ColCaducidad, 180);
    Grid->setColumnHidden(ColFecha, true);
    Grid->setMinimumHeight(180);
    raiz->addWidget(Grid, 1);

    auto* botones = new QHBoxLayout;
    BtnGuardar = ui::nonDefaultButton(this, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    BtnLimpiar = ui::nonDefaultButton(this, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));
    botones->addStretch(1);
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnLimpiar);
    raiz->addLayout(botones);
    setMinimumSize(420, 360);

    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmLotesyCaducidades::Agregar));
    connect(TxtLote, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmLotesyCaducidades::Agregar));
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmLotesyCaducidades::Guardar));
    connect(BtnLimpiar, &QPushButton::clicked, this, ui::guarded(this, &TFrmLotesyCaducidades::IniciaGrid));
    IniciaGrid();
}

// Going through zero rows discards the cells already captured. Setting one row directly would keep
// the first lot's items in it, and they would be overwritten only by the next Agregar.
void TFrmLotesyCaducidades::IniciaGrid()
{
    Grid->setRowCount(0);
    Grid->setRowCount(1);
}

// The dialog object is reused from one product to the next, so the grid and the lot box are
// emptied before it is shown. The lots are read from the grid after the modal loop ends, while the
// rows are still there.
std::vector<backoffice::TLote> TFrmLotesyCaducidades::Capturar(const backoffice::TProductoDeCompra& producto)
{
    IniciaGrid();
    TxtId->setText(QString::number(producto.Id));
    TxtProducto->setText(producto.Nombre);
    TxtCodBarras->setText(producto.CodigoDeBarras);
    TxtLote->clear();
    TxtLote->setFocus();
    ui::showModal(this);
    return Lotes();
}

std::vector<backoffice::TLote> TFrmLotesyCaducidades::Lotes() const
{
    std::vector<backoffice::TLote> lotes;
    // Stops before the last row, the empty one: with 3 rows it reads rows 0 and 1, and with the
    // single row IniciaGrid leaves it returns an empty vector.
    for (int fila = 0; fila + 1 < Grid->rowCount(); ++fila) {
        const QTableWidgetItem* lote = Grid->item(fila, ColLote);
        const QTableWidgetItem* fecha = Grid->item(fila, ColFecha);
        lotes.push_back({lote ? lote->text() : QString(), fecha ? fecha->data(Qt::UserRole).toDate() : QDate()});
    }
    return lotes;
}

// Fills the empty last row, then adds a new one below it. From a fresh grid, rowCount is 1, so the
// lot goes to row 0 and the grid grows to 2 rows.
void TFrmLotesyCaducidades::Agregar()
{
    const int fila = Grid->rowCount() - 1;
    const QDate dia = CmbFecha->date();
    Grid->setItem(fila, ColLote, new QTableWidgetItem(TxtLote->text()));
    Grid->setItem(fila, ColCaducidad,
                  new QTableWidgetItem(text::FormatDateTime(QStringLiteral("dd/mmm/yyyy"), dia.startOfDay())));
    auto* fecha = new QTableWidgetItem(dia.toString(Qt::ISODate));
    // Kept as a QDate so that Lotes needs no parsing of the formatted text.
    fecha->setData(Qt::UserRole, dia);
    Grid->setItem(fila, ColFecha, fecha);
    Grid->setRowCount(fila + 2);
    Grid->setCurrentCell(fila + 1, ColLote);
    TxtLote->clear();
    TxtLote->setFocus();
}

void TFrmLotesyCaducidades::Guardar()
{
    if (Lotes().empty()) {
        ui::MessageDlg(text::u8(MensajeSinLotes), ui::MessageKind::Warning, ui::Buttons::OkCancel);
        return;
    }
    accept();
}

// QDialog sends Escape and a request to close the window here, so the empty body keeps it open;
// accept does not pass through reject.
void TFrmLotesyCaducidades::reject()
{
    // No way out but "Guardar" with the lots captured.
}
