/*
 * Edits the additional barcodes of one product in a grid bound to a dataset. Mostrar chooses the
 * product by reopening the same query with another parameter, and rows saved afterwards take their
 * product from Prod. New rows come from the button or from Enter, which saves the current row
 * before adding the next. Deleting a stored code goes around the dataset, through the catalogue's
 * own deletion, and the grid is then reread.
 */
#include "products/CodigosDeBarraExtras.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BorradoCatalogo.h"
#include "platform/ui/ListControls.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmCodigosDeBarraExtras* FrmCodigosDeBarraExtras = nullptr;

TFrmCodigosDeBarraExtras::TFrmCodigosDeBarraExtras(QWidget* parent)
    : QDialog(parent)
    , QCodigosDeBarras(ConexionPrincipal())
    , enlace_(QCodigosDeBarras)
{
    setObjectName(QStringLiteral("FrmCodigosDeBarraExtras"));
    setWindowTitle(QStringLiteral("Códigos de Barras Extra"));
    resize(340, 400);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(ui::addDeleteBar(this, BtnAgregar, BtnBorrar));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    raiz->addWidget(DBGrid1, 1);

    QCodigosDeBarras.setSql(QStringLiteral("SELECT Id, Producto, Codigo FROM tbl_app_CodigosDeBarras WHERE Producto = :codigo"));
    // Product 0 only lets the query open so that the grid has columns to bind; Mostrar puts in the
    // real product.
    QCodigosDeBarras.setParam(QStringLiteral("codigo"), 0);
    QCodigosDeBarras.setUpdateTable(QStringLiteral("tbl_app_CodigosDeBarras"), {QStringLiteral("Id")});
    // The lambda reads Prod when a row is posted, not now, so one handler serves whichever product
    // Mostrar set last.
    NumerarAlGuardar(QCodigosDeBarras, TConsecutivo::ConsecutivoCodigosDeBarras,
                     [this](db::Dataset& d) { d.setFieldValue(QStringLiteral("Producto"), Prod); });
    QCodigosDeBarras.open();
    enlace_.bindEditableGrid(DBGrid1, {QStringLiteral("Codigo")});
    ui::keepColumnWidths(DBGrid1, {{0, 220}});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);

    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCodigosDeBarraExtras::AcAgregarExecute));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCodigosDeBarraExtras::AcBorrarExecute));
    EnterGuardaRenglon(DBGrid1, [this] { guardarYAgregar(); });
}

int TFrmCodigosDeBarraExtras::Mostrar(int producto)
{
    // Prod and the query parameter have to change together: one stamps the rows saved, the other
    // selects the rows shown. Otherwise a code typed while product 12 is listed would be stored
    // under another product.
    Prod = producto;
    QCodigosDeBarras.close();
    QCodigosDeBarras.setParam(QStringLiteral("codigo"), producto);
    QCodigosDeBarras.open();
    return ui::showModal(this);
}

void TFrmCodigosDeBarraExtras::AcAgregarExecute()
{
    DBGrid1->setFocus();
    // A row that cannot be saved stays as typed, without a message.
    try {
        QCodigosDeBarras.append();
    } catch (const std::exception&) {
    }
}

void TFrmCodigosDeBarraExtras::guardarYAgregar()
{
    // Nothing is caught here, unlike in AcAgregarExecute: when the post throws, the append is
    // skipped and the typed row stays current.
    QCodigosDeBarras.post();
    QCodigosDeBarras.append();
}

void TFrmCodigosDeBarraExtras::AcBorrarExecute()
{
    // A row still being inserted has nothing stored to delete, so it is dropped without asking.
    if (QCodigosDeBarras.state() == db::DatasetState::Insert) {
        QCodigosDeBarras.cancel();
        return;
    }
    if (QCodigosDeBarras.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer borrar el código?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Edits pending on a stored row are discarded first, so they cannot be posted later against a
    // row that no longer exists.
    QCodigosDeBarras.cancel();
    BorrarDelCatalogo(QCodigosDeBarras.database(), TCatalogoDeProductos::CodigosDeBarras,
                      static_cast<int>(QCodigosDeBarras.fieldByName(QStringLiteral("Id")).asInteger()));
    // The dataset did not make this deletion itself, so only rereading takes the row out of the
    // grid.
    QCodigosDeBarras.refresh();
}

bool TFrmCodigosDeBarraExtras::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != DBGrid1 || evento->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(evento)->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The key deletes as the button does, queue row included: the cloud must not keep a
        // code the shop deleted.
        ui::guard(this, [this] { AcBorrarExecute(); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

// QDialog's accept and reject both end in done, so the pending row is settled here however the
// dialog is closed.
void TFrmCodigosDeBarraExtras::done(int resultado)
{
    // An empty row left by "Agregar" or Enter goes; a typed one is saved when it can be.
    if (QCodigosDeBarras.isEditing()) {
        if (QCodigosDeBarras.isModified())
            ui::guard(this, [this] { QCodigosDeBarras.post(); });
        QCodigosDeBarras.cancel();
    }
    QDialog::done(resultado);
}
